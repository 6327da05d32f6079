/*
 * Builds the alert controls of the main window in the containers the design table names, and ties
 * them to the alert editors that read and write the pager image. The constructor connects each
 * list's choice, and each menu box's toggle, straight to a function that writes the image. The
 * read_ methods go the other way: they show the image and mostly block signals, so showing writes
 * nothing. The alert-length dialog is modal. Each time its read-outs are refreshed,
 * override_changed is emitted.
 */
#include "ui/panels/alerts_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/dialogs/form6_dialog.h"
#include "ui/widgets/choice.h"
#include "ui/widgets/design_layout.h"
#include "ui/widgets/focus_order.h"
#include "ui/widgets/readout.h"

namespace rv617 {
namespace {

// Caption per read-out, indexed like lblLength_: 0 is the personal alert and 1 to kMailDrops are
// the mail drops. The six initialisers mean this only compiles while kMailDrops is at most 5.
const char* const kReadoutCaptions[1 + kMailDrops] = {"P", "M1", "M2", "M3", "M4", "M5"};

// The caption doubles as the accessible name, because a group box title is all a screen reader
// gets for the frame.
QGroupBox* frame(QWidget* root, const char* name, const QString& caption) {
    auto* box = make_placed<QGroupBox>(root, name, caption);
    box->setAccessibleName(caption);
    return box;
}

// The label is named "Label_" + name so the design table can place it apart from the list. The
// list starts with no selection (-1) until a decode fills it. A tip goes on the label and the list
// only when it is non-empty.
template <typename Items>
QComboBox* labelled_list(QWidget* root, const QString& name, const QString& caption,
                         const Items& items, const QString& tip = {}) {
    auto* label = make_placed<QLabel>(root, "Label_" + name, caption);
    auto* list = make_placed<QComboBox>(root, name);
    for (const auto& item : items) list->addItem(item);
    list->setCurrentIndex(-1);
    list->setAccessibleName(caption.trimmed());
    label->setBuddy(list);
    if (!tip.isEmpty()) {
        label->setToolTip(tip);
        list->setToolTip(tip);
        list->setAccessibleDescription(tip);
    }
    return list;
}

// Shows a selection that the core has already handled.
void show_selection(QComboBox* list, int index) {
    // Blocks the list's signals for this scope, so the on_choice handler does not write the shown
    // index back into the image. An index of -1 clears the selection.
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(index);
}

}  // namespace

AlertsPanel::AlertsPanel(QWidget* root, PagerImage& image, ProgramState& state, Host& host,
                         QObject* parent)
    : QObject(parent), image_(image), state_(state), host_(host), root_(root) {
    // "Code and Features": the read-outs and the dialog button.
    frame(root, "fraAlert", "Message Alert Length( P:Personal   M:Mail Drop )");
    auto* personal = make_placed<QLabel>(root, "lblPersonal", QString(" P"));
    personal->setToolTip("Personal Alert Selection");
    // i = 0 reuses lblPersonal as the caption. Each i > 0 creates its own caption; for example, i
    // = 2 makes object "lblMail_1" captioned "M2". The value labels are lblLength_0 to
    // lblLength_5.
    for (int i = 0; i <= kMailDrops; ++i) {
        QLabel* caption = personal;
        if (i > 0) {
            caption =
                make_placed<QLabel>(root, QString("lblMail_%1").arg(i - 1), QString("M%1").arg(i));
            caption->setToolTip(QString("Mail Drop %1 Alert Selection").arg(i));
        }
        auto* value = make_placed<QLabel>(root, QString("lblLength_%1").arg(i));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setAlignment(Qt::AlignCenter);
        value->setToolTip(caption->toolTip());
        value->setAccessibleDescription(caption->toolTip());
        // The read-out starts empty and is filled by read_Alert.
        set_readout(value, kReadoutCaptions[i], QString());
        caption->setBuddy(value);
        lblLength_[static_cast<std::size_t>(i)] = value;
    }
    auto* button = make_placed<QPushButton>(root, "cmdAlert", QString("Msg  Alert\nLength Set"));
    button->setAccessibleName("Msg Alert Length Set");
    connect(button, &QPushButton::clicked, this, &AlertsPanel::open_alert_dialog);

    // "Alerts and Status": the pager menu and the tone list.
    frame(root, "fraMenu", "Menu Of Pager");
    // Every box runs the same handler, which rereads all boxes, so the order of toggles does not
    // matter.
    for (int b = 0; b < kMenuEntries; ++b) {
        auto* box = make_placed<QCheckBox>(root, QString("chkMenu_%1").arg(b),
                                           QString(kMenuCaptions[static_cast<std::size_t>(b)]));
        box->setAccessibleName(box->text());
        connect(box, &QCheckBox::toggled, this, &AlertsPanel::menu_box_toggled);
        chkMenu_[static_cast<std::size_t>(b)] = box;
    }
    // Hidden until show_menu receives a view whose tone_visible is set.
    cboTone_ = make_placed<QComboBox>(root, "cboTone");
    for (const char* item : kToneItems) cboTone_->addItem(item);
    cboTone_->setCurrentIndex(-1);
    cboTone_->setAccessibleName("Alert tone");
    cboTone_->hide();
    on_choice(cboTone_, this, [this](int i) { set_tone(image_, i); });

    // The timers and the battery gauge, in the frame "Alerts and Status".
    cboORC_ = labelled_list(
        root, "cboORC", "Out-of Service", kOutOfRangeItems,
        "When out of range for the time selected, the Out-of-Range indicator displays on the "
        "pager LCD and an alerts is generated.");
    on_choice(cboORC_, this, [this](int i) { set_out_of_range(image_, i); });
    cboSLC_ = labelled_list(
        root, "cboSLC", "Sequential Lockout Control", kLockoutItems,
        "The pager ignores duplicate transmissions that occur within the selected time period.");
    on_choice(cboSLC_, this, [this](int i) { set_lockout(image_, i); });
    // One Latin-1 list, built from the Choice texts, serves all the battery lists.
    QStringList levels;
    for (const Choice& item : kBatteryItems)
        levels << QString::fromLatin1(item.text.data(), static_cast<int>(item.text.size()));
    for (int k = 0; k < kBatteryLists; ++k) {
        QComboBox* list = labelled_list(root, QString("cboBatLev_%1").arg(k),
                                        kBatteryLabels[static_cast<std::size_t>(k)], levels);
        // k is captured by value, so each list writes its own gauge index k.
        on_choice(list, this, [this, k](int i) { set_battery_level(image_, k, i, host_); });
        cboBatLev_[static_cast<std::size_t>(k)] = list;
    }
}

void AlertsPanel::read_timers() {
    show_selection(cboSLC_, rv617::read_lockout(image_));
    show_selection(cboORC_, rv617::read_out_of_range(image_));
}

// setChecked below is not signal-blocked, so each box whose state changes emits toggled and runs
// menu_box_toggled. state_.in_decode stays raised over that whole span, and menu_box_changed
// receives it through state_.
void AlertsPanel::read_menu() {
    state_.in_decode = true;
    const MenuView view = rv617::read_menu(image_);
    // A checked box means the menu entry is disabled.
    for (int b = 0; b < kMenuEntries; ++b)
        chkMenu_[static_cast<std::size_t>(b)]->setChecked(
            view.disabled[static_cast<std::size_t>(b)]);
    show_menu(view);
    show_selection(cboTone_, read_tone(image_));
    state_.in_decode = false;
}

// Gathers all boxes at once, with checked meaning disabled. The tone list's visibility changes
// only when menu_box_changed returns a view.
void AlertsPanel::menu_box_toggled() {
    std::array<bool, kMenuEntries> disabled{};
    for (int b = 0; b < kMenuEntries; ++b)
        disabled[static_cast<std::size_t>(b)] = chkMenu_[static_cast<std::size_t>(b)]->isChecked();
    if (const auto view = menu_box_changed(image_, state_, disabled)) show_menu(*view);
}

void AlertsPanel::show_menu(const MenuView& view) {
    cboTone_->setVisible(view.tone_visible);
}

// The indices the lists show now are passed in, so the core can compare them with the image. The
// indices it returns are then shown without firing the lists' handlers.
void AlertsPanel::read_BatLev() {
    std::array<int, kBatteryLists> shown{};
    for (int k = 0; k < kBatteryLists; ++k)
        shown[static_cast<std::size_t>(k)] =
            cboBatLev_[static_cast<std::size_t>(k)]->currentIndex();
    const auto after = rv617::read_BatLev(image_, shown, host_);
    for (int k = 0; k < kBatteryLists; ++k)
        show_selection(cboBatLev_[static_cast<std::size_t>(k)], after[static_cast<std::size_t>(k)]);
}

// Only read-outs for which the core returned text are rewritten; the others keep what they showed.
void AlertsPanel::read_Alert() {
    const AlertReadouts r = rv617::read_Alert(image_);
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i]) set_readout(lblLength_[i], kReadoutCaptions[i], QString::fromStdString(*r[i]));
}

// FocusReturn lives until the method returns. The connection to the stack-held dialog lasts only
// as long as the dialog does, so each open makes a fresh one.
void AlertsPanel::open_alert_dialog() {
    const FocusReturn back;
    Form6 dialog(image_, root_->window());
    // Opening made the continuous bit agree with the personal length.
    read_Alert();
    emit override_changed();
    connect(&dialog, &Form6::alerts_changed, this, [this] {
        read_Alert();
        emit override_changed();
    });
    dialog.exec();
}

}  // namespace rv617
