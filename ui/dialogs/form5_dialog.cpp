/*
 * Builds the modal function-bit dialog of one capcode group. It reads the group's current settings
 * once through open_function_bits, then creates four framed sets of controls, one control per bit
 * A to D in each. Each control writes its setting into the pager image through its store function
 * as soon as it changes, then emits summaries_changed, so the dialog keeps no pending edits and OK
 * only closes it. The handlers rely on the image reference and group number held in the members.
 */
#include "ui/dialogs/form5_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "editors/function_bits.h"
#include "ui/widgets/accessibility.h"

namespace rv617 {
namespace {
// Indexed by bit number 0 to 3, so every bit passed to the helpers below must stay in that range.
const char* const kBitNames[4] = {"Fun. Bit A", "Fun. Bit B", "Fun. Bit C", "Fun. Bit D"};
}

Form5::Form5(PagerImage& image, ProgramState& state, int group, QWidget* parent)
    : QDialog(parent), image_(image), group_(group) {
    setObjectName("Form5");
    install_accessibility();
    setWindowTitle("Capcode Function Bit Setting");
    setModal(true);

    // The view is a snapshot taken once; the controls are set from it and are never refreshed from
    // the image afterwards.
    const FunctionBitsView view = open_function_bits(image, state, group);

    auto* title = new QLabel("Capcode Function Bit Setting", this);
    title->setFont(QFont("Arial", 12, QFont::Bold));
    auto* which =
        new QLabel("Capcode   Function Bit " + QString::fromStdString(view.capcode_label), this);
    which->setObjectName("lblCapcode");

    auto* enable = new QGroupBox("Enable Control", this);
    auto* priority = new QGroupBox("Priority Alert Control", this);
    auto* display = new QGroupBox("Message Display", this);
    auto* type = new QGroupBox("Message Type", this);
    auto* enGrid = new QVBoxLayout(enable);
    auto* priGrid = new QVBoxLayout(priority);
    auto* dispGrid = new QGridLayout(display);
    auto* typeGrid = new QGridLayout(type);

    // One check box per function bit; a change goes into the image at once.
    auto add_check = [this](QGroupBox* frame, QVBoxLayout* column, const QString& name,
                            const QString& what, int bit, bool checked,
                            void (*store)(PagerImage&, int, int, bool)) {
        // For bit 1 in the enable frame this gives the caption "Fun. Bit B" and the accessible
        // name "Enable Fun. Bit B".
        auto* box = new QCheckBox(kBitNames[bit], frame);
        box->setObjectName(name);
        box->setAccessibleName(what + " " + kBitNames[bit]);
        box->setChecked(checked);
        column->addWidget(box);
        // Connected only after setChecked, so the opening state stores nothing. The lambda holds
        // this, so the image must outlive the dialog.
        connect(box, &QCheckBox::toggled, this, [this, bit, store](bool on) {
            store(image_, group_, bit, on);
            emit summaries_changed();
        });
    };
    // One list per function bit, ignored while the dialog fills itself.
    auto add_list = [this](QGroupBox* frame, QGridLayout* grid, const QString& name,
                           const QString& what, int bit, std::span<const char* const> items,
                           int index, void (*store)(PagerImage&, int, int, int)) {
        auto* list = new QComboBox(frame);
        list->setObjectName(name);
        for (const char* item : items) list->addItem(item);
        // The index comes from the view and must be a valid position in items.
        list->setCurrentIndex(index);
        list->setAccessibleName(what + " " + kBitNames[bit]);
        auto* label = new QLabel(kBitNames[bit], frame);
        label->setBuddy(list);
        // The bit number is also the grid row: bit 2 puts "Fun. Bit C" and its list on row 2.
        grid->addWidget(label, bit, 0);
        grid->addWidget(list, bit, 1);
        connect(list, &QComboBox::currentIndexChanged, this, [this, bit, store](int i) {
            if (loading_) return;
            store(image_, group_, bit, i);
            emit summaries_changed();
        });
    };

    // While this is set, an index change stores nothing, so filling the lists cannot write the
    // opening values back into the image.
    loading_ = true;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i);
        add_check(enable, enGrid, "chkFunEn_" + n, "Enable", i, view.enable[i],
                  set_function_enable);
        add_check(priority, priGrid, "chkPri_" + n, "Priority", i, view.priority[i],
                  set_function_priority);
        add_list(display, dispGrid, "cboDisp_" + n, "Message Display", i, kDisplayTypeItems,
                 view.display[i], set_function_display);
        add_list(type, typeGrid, "cboType_" + n, "Message Type", i, kMessageTypeItems, view.type[i],
                 set_function_type);
    }
    loading_ = false;

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    // Enter closes the dialog. There is no cancel because every change is already stored.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // A two-by-two grid: enable and priority on the top row, display and type below them.
    auto* grid = new QGridLayout;
    grid->addWidget(enable, 0, 0);
    grid->addWidget(priority, 0, 1);
    grid->addWidget(display, 1, 0);
    grid->addWidget(type, 1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(title);
    outer->addWidget(which);
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    outer->addLayout(buttons);
}

}  // namespace rv617
