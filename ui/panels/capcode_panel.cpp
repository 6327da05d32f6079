/*
 * Builds the capcode part of "Code and Features" and connects it to the capcode and function-bit
 * editors. Each capcode box is an EntryBox with four hooks. Focus-in clears it. Enter moves the
 * focus to background_. Each key release hands the text to capcode_key_release. Focus-out rewrites
 * all six boxes from the image, so after leaving a box it shows what the image holds. Each
 * function-bit group has a button that opens the modal Form5 and four read-outs filled by
 * read_summaries. The two type lists write the image on choice, while the auto-increase boxes
 * change only ProgramState.
 */
#include "ui/panels/capcode_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "editors/capcode.h"
#include "editors/function_bits.h"
#include "ui/dialogs/form5_dialog.h"
#include "ui/widgets/choice.h"
#include "ui/widgets/design_layout.h"
#include "ui/widgets/entry_box.h"
#include "ui/widgets/focus_order.h"
#include "ui/widgets/readout.h"

namespace rv617 {
namespace {

// Ordinal words for the tips of boxes 0 to 5; kCapcodeCount must not exceed 6.
const char* const kOrdinal[6] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};

// The text stays empty here; set_readout fills it, and read_summaries later overwrites it.
QLabel* summary_box(QWidget* root, const QString& name, const QString& tip, const QString& what) {
    auto* l = make_placed<QLabel>(root, name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(tip);
    l->setAccessibleName(what);
    l->setAccessibleDescription(tip);
    return l;
}

}  // namespace

CapcodePanel::CapcodePanel(QWidget* root, QWidget* background, PagerImage& image,
                           ProgramState& state, Host& host, QObject* parent)
    : QObject(parent),
      root_(root),
      background_(background),
      image_(image),
      state_(state),
      host_(host) {
    for (int i = 0; i < kCapcodeCount; ++i) {
        // For example, i = 0 gives the label "Label10_0" captioned "Cap #1" and the box
        // "txtAddr_0" with the tip "Please input 1st Capcode( 7 Dec digits between 8 and …".
        const QString tip = QString("Please input %1 Capcode( 7 Dec digits between 8 and %2 )")
                                .arg(kOrdinal[i])
                                .arg(kCapcodeMax);
        auto* label =
            make_placed<QLabel>(root, QString("Label10_%1").arg(i), QString("Cap #%1").arg(i + 1));
        label->setToolTip(tip);
        auto* box = make_placed<EntryBox>(root, QString("txtAddr_%1").arg(i));
        box->setToolTip(tip);
        box->setAccessibleName(label->text());
        box->setAccessibleDescription(tip);
        label->setBuddy(box);
        // Clearing on focus-in is undone by the focus-out read_capcode if nothing new was stored.
        box->on_focus_in = [box] { box->clear(); };
        // Only Enter is consumed (true). Moving the focus to background_ then triggers
        // on_focus_out and so read_capcode. Other keys return false and reach the box.
        box->on_key_press = [this](QKeyEvent* e) {
            if (!is_enter(e)) return false;
            background_->setFocus();
            return true;
        };
        box->on_key_release = [this, i] { key_released(i); };
        box->on_focus_out = [this] { read_capcode(); };
        txtAddr_[static_cast<std::size_t>(i)] = box;
    }

    const QString enTip = "Function Bit( A B C D ) Enable Control: V=Enable,  - =Disable";
    const QString priTip = "Function Bit( A B C D ) Priority Alert Control:  V=Enable,  - =Disable";
    const QString dispTip =
        "Function Bit( A B C D ) Message Display:  N=standard Numeric,  P=PRC Numeric,  "
        "A=Alpha-numeric,  I= Ideo-graphic";
    const QString typeTip =
        "Function Bit( A B C D ) Message Type:  P = Personal,  1 = Mail Drop 1 ...... 5 = Mail "
        "Drop 5";
    for (int g = 0; g < kFunctionGroups; ++g) {
        const QString n = QString::number(g);
        // group_capcode maps the group to its capcode number for the accessible names; for
        // example, group 3 is capcode 1.
        const QString cap = QString("capcode %1").arg(group_capcode(g));
        auto* button = make_placed<QPushButton>(root, "cmdFunc_" + n, QString("Fun. Bit"));
        button->setToolTip("Click to set function bit( A B C D ) message control.");
        button->setAccessibleName("Fun. Bit " + cap);
        connect(button, &QPushButton::clicked, this, [this, g] { open_function_bits(g); });
        make_placed<QLabel>(root, "Label_En_" + n, QString("En:"));
        make_placed<QLabel>(root, "Label_Pri_" + n, QString("Priority:"));
        make_placed<QLabel>(root, "Label_Disp_" + n, QString("Disp:"));
        make_placed<QLabel>(root, "Label_Type_" + n, QString("Type:"));
        tlblFunEn_[g] = summary_box(root, "tlblFunEn_" + n, enTip, "En: " + cap);
        tlblPri_[g] = summary_box(root, "tlblPri_" + n, priTip, "Priority: " + cap);
        tlblDisp_[g] = summary_box(root, "tlblDisp_" + n, dispTip, "Disp: " + cap);
        tlblType_[g] = summary_box(root, "tlblType_" + n, typeTip, "Type: " + cap);

        // Starts hidden; update_note shows it when disable_note_shown is true for the group.
        auto* note = make_placed<QLabel>(root, "EnToolTip_" + n, QString(kDisableNotes[g]));
        note->setStyleSheet("color: rgb(192, 0, 0);");
        note->setFont(QFont("Arial", 8));
        note->hide();
        EnToolTip_[g] = note;
    }

    // k = 0 and k = 1 are the lists of capcodes 5 and 6, as their accessible names "Capcode 5
    // type" and "Capcode 6 type" show.
    for (int k = 0; k < 2; ++k) {
        const QString n = QString::number(k);
        auto* label = make_placed<QLabel>(root, "Label_cboType_" + n, QString("Type:"));
        label->setToolTip("Message Type");
        auto* list = make_placed<QComboBox>(root, "cboType_" + n);
        for (const char* item : kMessageTypeItems) list->addItem(item);
        list->setCurrentIndex(-1);
        list->setToolTip("Message Type");
        list->setAccessibleName(QString("Capcode %1 type").arg(5 + k));
        label->setBuddy(list);
        // Choosing the shown entry stores it too: the pager gets what the screen shows.
        on_choice(list, this, [this, k](int index) { store_cap_type(image_, k, index); });
        cboType_[static_cast<std::size_t>(k)] = list;
    }

    auto* frame = make_placed<QGroupBox>(root, "fraAuto", QString("Auto Increase 1 After Write"));
    frame->setAccessibleName(frame->title());
    auto* auto1 = make_placed<QCheckBox>(root, "optAuto1", QString("1st Capcode Auto Increase"));
    auto1->setToolTip("1st capcode always increments by one after writed");
    auto1->setAccessibleName(auto1->text());
    auto* auto2 = make_placed<QCheckBox>(root, "optAuto2", QString("2nd Capcode Auto Increase"));
    auto2->setToolTip("2nd capcode always increments by one after writed");
    auto2->setAccessibleName(auto2->text());
    // These switches change only state_, never the image.
    connect(auto1, &QCheckBox::toggled, this, [this](bool on) { state_.auto_inc1 = on; });
    connect(auto2, &QCheckBox::toggled, this, [this](bool on) { state_.auto_inc2 = on; });
}

void CapcodePanel::read_capcode() {
    const auto texts = rv617::read_capcode(image_);
    for (int i = 0; i < kCapcodeCount; ++i)
        txtAddr_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(texts[i]));
}

// Every key release is checked against the image through the core. If the text is not numeric or
// out of range, all six boxes are rewritten from the image and the focus is put back in this box.
// Any other result leaves the typed text as it is.
void CapcodePanel::key_released(int box) {
    EntryBox* entry = txtAddr_[static_cast<std::size_t>(box)];
    const CapcodeEntry r = capcode_key_release(image_, box, entry->text().toStdString(), host_);
    if (r == CapcodeEntry::NotNumeric || r == CapcodeEntry::OutOfRange) {
        read_capcode();
        entry->setFocus(Qt::ActiveWindowFocusReason);  // back to the box, keeping what it shows
    }
}

void CapcodePanel::read_cap_types() {
    for (int k = 0; k < 2; ++k) {
        // A stored type without an entry shows no selection. Showing stores nothing.
        QComboBox* list = cboType_[static_cast<std::size_t>(k)];
        // The blocker keeps the shown index from reaching store_cap_type. An index of -1 shows no
        // selection.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(read_cap_type(image_, k));
    }
}

// One read of the image gives all four summaries of every group, so the read-outs always agree
// with each other.
void CapcodePanel::read_summaries() {
    const FunctionSummaries s = read_function_summaries(image_);
    for (int g = 0; g < kFunctionGroups; ++g) {
        const QString cap = QString("capcode %1").arg(group_capcode(g));
        set_readout(tlblDisp_[g], "Disp: " + cap, QString::fromStdString(s.display[g]));
        set_readout(tlblType_[g], "Type: " + cap, QString::fromStdString(s.type[g]));
        set_readout(tlblFunEn_[g], "En: " + cap, QString::fromStdString(s.enable[g]));
        set_readout(tlblPri_[g], "Priority: " + cap, QString::fromStdString(s.priority[g]));
    }
}

void CapcodePanel::update_notes() {
    for (int g = 0; g < kFunctionGroups; ++g) update_note(g);
}

void CapcodePanel::update_note(int group) {
    EnToolTip_[static_cast<std::size_t>(group)]->setVisible(disable_note_shown(image_, group));
}

// The box's raw text, with no check; box must be 0 to 5.
std::string CapcodePanel::capcode_text(int box) const {
    return txtAddr_[static_cast<std::size_t>(box)]->text().toStdString();
}

void CapcodePanel::set_capcode_text(int box, const std::string& text) {
    txtAddr_[static_cast<std::size_t>(box)]->setText(QString::fromStdString(text));
}

// Form5 is modal. Its summaries_changed refreshes the read-outs while it is open, but the disable
// notes are brought up to date only after exec returns.
void CapcodePanel::open_function_bits(int group) {
    const FocusReturn back;
    Form5 dialog(image_, state_, group, root_->window());
    connect(&dialog, &Form5::summaries_changed, this, &CapcodePanel::read_summaries);
    dialog.exec();
    update_notes();
}

}  // namespace rv617
