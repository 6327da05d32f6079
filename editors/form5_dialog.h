// The function-bit dialog of one of capcodes 1 to 4: enable, priority alert, message display and
// message type of the function bits A to D, each change stored in the image at once.
#pragma once

#include <QDialog>
#include <array>

#include "common/program_state.h"
#include "image/pager_image.h"

class QCheckBox;
class QComboBox;

namespace rv617 {

class Form5 : public QDialog {
    Q_OBJECT
  public:
    Form5(PagerImage& image, ProgramState& state, int group, QWidget* parent = nullptr);

  signals:
    // A change was stored: the main window rebuilds its summaries.
    void summaries_changed();

  private:
    PagerImage& image_;
    int group_;
    bool loading_ = false;
    std::array<QCheckBox*, 4> chkFunEn_{}, chkPri_{};
    std::array<QComboBox*, 4> cboDisp_{}, cboType_{};
};

}  // namespace rv617
