// The pager password in the frame "Alerts and Status": the box txtPass with its caption. The box
// starts empty when entered, stores every valid keystroke at once, refuses anything else with a
// warning, and shows the four stored digits again when left.
#pragma once

#include <QObject>

#include "common/host.h"
#include "image/pager_image.h"

class QWidget;

namespace rv617 {

class EntryBox;

class PasswordField : public QObject {
    Q_OBJECT
  public:
    // Builds the controls under root; Enter in the box moves the focus to `background`.
    PasswordField(QWidget* root, QWidget* background, PagerImage& image, Host& host,
                  QObject* parent = nullptr);

    // The decode's step for the password: the stored digits into the box.
    void read_pass();

    EntryBox* box() const { return txtPass_; }

  private:
    void key_released();

    PagerImage& image_;
    Host& host_;
    EntryBox* txtPass_;
};

}  // namespace rv617
