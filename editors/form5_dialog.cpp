/*
 * Builds the modal dialog for one function group. open_function_bits reads the group's four bits
 * into a view and records the group in the program state; the constructor fills the check boxes
 * and lists from that view. Each control's handler then writes its one setting through the
 * function_bits setters and emits summaries_changed, so the image is up to date after every click
 * and nothing is applied at OK.
 */
#include "editors/form5_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/function_bits.h"

namespace rv617 {
namespace {
const char* const kBitNames[4] = {"Fun. Bit A", "Fun. Bit B", "Fun. Bit C", "Fun. Bit D"};
}

Form5::Form5(PagerImage& image, ProgramState& state, int group, QWidget* parent)
    : QDialog(parent), image_(image), group_(group) {
    setObjectName("Form5");
    setWindowTitle("Capcode Function Bit Setting");
    setModal(true);

    const FunctionBitsView view = open_function_bits(image, state, group);

    auto* title = new QLabel("Capcode Function Bit Setting", this);
    title->setFont(QFont("Arial", 12, QFont::Bold));
    // The label comes from group_capcode: group 0 shows "#2", group 3 shows "#1".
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

    loading_ = true;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i);
        auto* en = new QCheckBox(kBitNames[i], enable);
        en->setObjectName("chkFunEn_" + n);
        en->setAccessibleName(QString("Enable ") + kBitNames[i]);
        en->setChecked(view.enable[i]);
        enGrid->addWidget(en);
        // Connected only after setChecked, so filling the box from the view stores nothing; each
        // later toggle writes bit i of the enable byte at once.
        connect(en, &QCheckBox::toggled, this, [this, i](bool on) {
            set_function_enable(image_, group_, i, on);
            emit summaries_changed();
        });
        chkFunEn_[i] = en;

        auto* pri = new QCheckBox(kBitNames[i], priority);
        pri->setObjectName("chkPri_" + n);
        pri->setAccessibleName(QString("Priority ") + kBitNames[i]);
        pri->setChecked(view.priority[i]);
        priGrid->addWidget(pri);
        // Priority bit i lives at bit 7 - i of its byte; the setter does that mapping, the dialog
        // passes only i.
        connect(pri, &QCheckBox::toggled, this, [this, i](bool on) {
            set_function_priority(image_, group_, i, on);
            emit summaries_changed();
        });
        chkPri_[i] = pri;

        auto* disp = new QComboBox(display);
        disp->setObjectName("cboDisp_" + n);
        for (const char* item : kDisplayTypeItems) disp->addItem(item);
        // A stored nibble past the list gives index -1, which leaves the box with no selection
        // until the operator picks one.
        disp->setCurrentIndex(view.display[i]);
        disp->setAccessibleName(QString("Message Display ") + kBitNames[i]);
        auto* dl = new QLabel(kBitNames[i], display);
        dl->setBuddy(disp);
        dispGrid->addWidget(dl, i, 0);
        dispGrid->addWidget(disp, i, 1);
        // The setter returns on index -1, so a cleared selection stores nothing; any real index is
        // written as the nibble value itself.
        connect(disp, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (loading_) return;
            set_function_display(image_, group_, i, index);
            emit summaries_changed();
        });
        cboDisp_[i] = disp;

        auto* ty = new QComboBox(type);
        ty->setObjectName("cboType_" + n);
        for (const char* item : kMessageTypeItems) ty->addItem(item);
        // The stored type byte is turned into a list position; picking an item later stores that
        // item's code back, not the position.
        ty->setCurrentIndex(view.type[i]);
        ty->setAccessibleName(QString("Message Type ") + kBitNames[i]);
        auto* tl = new QLabel(kBitNames[i], type);
        tl->setBuddy(ty);
        typeGrid->addWidget(tl, i, 0);
        typeGrid->addWidget(ty, i, 1);
        connect(ty, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (loading_) return;
            // Writes one byte, the group's type address plus i.
            set_function_type(image_, group_, i, index);
            emit summaries_changed();
        });
        cboType_[i] = ty;
    }
    loading_ = false;

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    // OK only closes the dialog: every change was already stored by its own handler, so there is
    // nothing to apply or roll back.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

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
