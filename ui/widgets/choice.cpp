#include "ui/widgets/choice.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QTimer>

namespace rv617 {
namespace {

// Watches the operator's input to one list (the list, its popup and the popup's viewport): a
// selection change made while that input is handled is followed by "activated" for the same
// entry, which must not run the handler a second time. Changes from code are not followed by it.
class ChoiceWatch : public QObject {
  public:
    ChoiceWatch(QComboBox* list, std::function<void(int)> handler)
        : QObject(list), list_(list), handler_(std::move(handler)) {
        list->installEventFilter(this);
        list->view()->installEventFilter(this);
        list->view()->viewport()->installEventFilter(this);
    }

    void changed(int index) {
        handled_ = input_ ? index : -2;
        handler_(index);
    }
    void activated(int index) {
        const bool already = handled_ == index;
        handled_ = -2;
        if (!already) handler_(index);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
            // The popup takes Enter as a pick already at the shortcut check before the key press.
            case QEvent::ShortcutOverride:
            case QEvent::Wheel:
                if (!input_) {
                    input_ = true;
                    // Over once this input has been handled.
                    QTimer::singleShot(0, this, [this] {
                        input_ = false;
                        handled_ = -2;
                    });
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    QComboBox* list_;
    std::function<void(int)> handler_;
    bool input_ = false;
    int handled_ = -2;
};

}  // namespace

void on_choice(QComboBox* list, QObject* context, std::function<void(int)> handler) {
    auto* watch = new ChoiceWatch(list, std::move(handler));
    QObject::connect(list, &QComboBox::currentIndexChanged, context,
                     [watch](int index) { watch->changed(index); });
    QObject::connect(list, &QComboBox::activated, context,
                     [watch](int index) { watch->activated(index); });
}

}  // namespace rv617
