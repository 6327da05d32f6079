// The function-bit dialog of one of capcodes 1 to 4: enable, priority alert, message display and
// message type of the function bits A to D, each change stored in the image at once.
#pragma once

#include <QDialog>

#include "common/program_state.h"
#include "image/pager_image.h"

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
};

}  // namespace rv617
