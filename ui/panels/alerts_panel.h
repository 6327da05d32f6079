// The alert controls of the main window: on "Code and Features" the alert-length read-outs with
// the button of the alert-length dialog; on "Alerts and Status" the pager menu boxes with the tone
// list, the out-of-range and sequential-lockout lists and the three battery-gauge lists.
#pragma once

#include <QObject>
#include <array>

#include "common/host.h"
#include "common/program_state.h"
#include "editors/alerts.h"
#include "image/pager_image.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace rv617 {

class AlertsPanel : public QObject {
    Q_OBJECT
  public:
    // Creates the controls under root, in the containers the design table names.
    AlertsPanel(QWidget* root, PagerImage& image, ProgramState& state, Host& host,
                QObject* parent = nullptr);

    // Decode steps of the main window, in the places it calls them:
    // the lockout and out-of-range lists;
    void read_timers();
    // the menu boxes and the tone list (with in_decode set for the boxes);
    void read_menu();
    // the battery lists (a set out of order raises the error box once per changed list);
    void read_BatLev();
    // the six alert-length read-outs.
    void read_Alert();

    // "Msg  Alert / Length Set": the alert-length dialog, modal.
    void open_alert_dialog();

  signals:
    // The dialog changed the continuous bit of the personal alert ("Manual Alert Override").
    void override_changed();

  private:
    void menu_box_toggled();
    void show_menu(const MenuView& view);

    PagerImage& image_;
    ProgramState& state_;
    Host& host_;
    QWidget* root_;
    std::array<QLabel*, 1 + kMailDrops> lblLength_{};
    std::array<QCheckBox*, kMenuEntries> chkMenu_{};
    QComboBox* cboTone_ = nullptr;
    QComboBox* cboSLC_ = nullptr;
    QComboBox* cboORC_ = nullptr;
    std::array<QComboBox*, kBatteryLists> cboBatLev_{};
};

}  // namespace rv617
