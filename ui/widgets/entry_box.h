// A text box that reports what the editors' entry rules react to: getting the focus from the
// operator, each key press and release, and losing the focus to another control of the window.
// Focus that only leaves for another window (a message box, another program) and comes back is
// not reported, as the entry is not over; focus that arrives with the window's activation after a
// click into the box is a new entry like any other.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

namespace rv617 {

class EntryBox : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

    std::function<void()> on_focus_in;
    // Return true to swallow the key.
    std::function<bool(QKeyEvent*)> on_key_press;
    std::function<void()> on_key_release;
    std::function<void()> on_focus_out;

  protected:
    static bool window_switch(Qt::FocusReason r) {
        return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
    }
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        const bool resumed = suspended_ && window_switch(e->reason());
        suspended_ = false;
        if (!resumed && on_focus_in) on_focus_in();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        if (window_switch(e->reason())) {
            suspended_ = true;
            return;
        }
        suspended_ = false;
        if (on_focus_out) on_focus_out();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (on_key_press && on_key_press(e)) return;
        QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        QLineEdit::keyReleaseEvent(e);
        if (!e->isAutoRepeat() && on_key_release) on_key_release();
    }

  private:
    bool suspended_ = false;  // the window lost the focus while this box had it
};

inline bool is_enter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace rv617
