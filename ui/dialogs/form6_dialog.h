// The alert-length dialog: the personal alert length and the alerts of the five mail drops, each
// change stored in the image at once (there is no cancel).
#pragma once

#include <QDialog>

#include "image/pager_image.h"

namespace rv617 {

class Form6 : public QDialog {
    Q_OBJECT
  public:
    // Opening selects the stored lengths and runs their change handling (the continuous bit comes
    // to agree with the personal length); the caller refreshes its read-outs afterwards.
    explicit Form6(PagerImage& image, QWidget* parent = nullptr);

  signals:
    // A length was stored: the main window refreshes its read-outs.
    void alerts_changed();

  private:
    PagerImage& image_;
};

}  // namespace rv617
