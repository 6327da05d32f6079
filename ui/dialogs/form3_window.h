// The "Russian Keyboard" window: one key per letter of the pager's Russian font, each showing the
// same picture as the glyph cells of the Russian prompt page. It stays on top of all windows.
#pragma once

#include <QWidget>
#include <array>

class QToolButton;

namespace rv617 {

class Form3 : public QWidget {
    Q_OBJECT
  public:
    // A tool window of `owner`, kept on top of all windows; it deletes itself when closed.
    explicit Form3(QWidget* owner);

    // The key area, which keeps the keyboard focus between key presses.
    QWidget* key_area() const { return Picture1_; }
    // The key of code (nullptr for a code without a key).
    QToolButton* key(int code) const;

  signals:
    void key_pressed(int code);

  private:
    QWidget* Picture1_ = nullptr;
    std::array<QToolButton*, 128> Command1_{};
};

}  // namespace rv617
