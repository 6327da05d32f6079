/*
 * Installs one accessibility factory that picks an interface for each widget from dynamic
 * properties set by the helpers at the end. A widget marked ignored reports itself invisible. A
 * widget given a role gets RoleAccessible, whose selected and shown states come from properties.
 * Any other combo box gets ListAccessible, with its popup view as the only child. Other widgets
 * get nullptr, so Qt's own interfaces apply. Qt keeps an interface once made, so setting the role
 * or the ignored mark drops it and the next query comes back through the factory.
 */
#include "ui/widgets/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

namespace rv617 {
namespace {

constexpr const char* kRole = "rv617AccessibleRole";
constexpr const char* kSelected = "rv617AccessibleSelected";
constexpr const char* kShown = "rv617AccessibleShown";
constexpr const char* kIgnored = "rv617AccessibleIgnored";

// A list: named by its label, its entry as the value, the popup's list as its one child.
class ListAccessible : public QAccessibleWidget {
  public:
    explicit ListAccessible(QComboBox* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return list()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only the popup view is a child; anything else gives -1, matching child().
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded follows the popup view's visibility, so it is true while the list is dropped
        // down.
        s.expanded = list()->view()->isVisible();
        s.editable = list()->isEditable();
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        // Show-menu and press both toggle the popup; any other action name is ignored.
        if (action != showMenuAction() && action != pressAction()) return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

// A widget with a role given by set_accessible_role and the states set beside it.
class RoleAccessible : public QAccessibleWidget {
  public:
    RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant selected = widget()->property(kSelected);
        // An unset property leaves the item not selectable; once set, true or false, it is
        // selectable.
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        }
        // Shown overrides an invisible state from Qt so the reader still offers the widget, and it
        // is then reported as not focusable.
        if (widget()->property(kShown).toBool()) {
            s.invisible = false;
            s.focusable = false;
        }
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // A button without an accessible name is named by its text with mnemonic markers
            // removed, so "&Left" reads "Left".
            if (auto* b = qobject_cast<QAbstractButton*>(widget());
                b && widget()->accessibleName().isEmpty())
                return b->text().remove('&');
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> c = children();
        return index >= 0 && index < c.size() ? QAccessible::queryAccessibleInterface(c[index])
                                              : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Indexes the filtered list, so windows and ignored children give -1, matching
        // childCount().
        return child ? static_cast<int>(children().indexOf(child->object())) : -1;
    }
    QStringList actionNames() const override {
        const QAccessible::Role r = role();
        if (r == QAccessible::PageTab || r == QAccessible::ListItem) return {pressAction()};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        // Buttons are clicked. Other widgets get a left-button press at their centre, delivered
        // directly with no matching release.
        if (auto* b = qobject_cast<QAbstractButton*>(widget())) return b->click();
        const QPointF at = QRectF(widget()->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, widget()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget(), &press);
    }

  private:
    // The child widgets a screen reader is offered: not windows, not the ignored ones.
    QList<QWidget*> children() const {
        QList<QWidget*> out;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !w->property(kIgnored).toBool()) out.append(w);
        }
        return out;
    }
};

// A widget a screen reader passes over: it reports itself as not showing.
class IgnoredAccessible : public QAccessibleWidget {
  public:
    explicit IgnoredAccessible(QWidget* w) : QAccessibleWidget(w) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    // The ignored mark is checked before the role, so an ignored widget with a role still reports
    // itself invisible.
    if (w->property(kIgnored).toBool()) return new IgnoredAccessible(w);
    const QVariant role = w->property(kRole);
    if (role.isValid()) return new RoleAccessible(w, static_cast<QAccessible::Role>(role.toInt()));
    if (auto* list = qobject_cast<QComboBox*>(w)) return new ListAccessible(list);
    // Returning nullptr leaves the widget to Qt's built-in interfaces.
    return nullptr;
}

// An interface made before the widget's role was given (Qt makes one when a constructor reports
// the widget's text) is dropped, so the next question gets one of the right kind.
void forget_interface(QWidget* w) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void tell_state(QWidget* w, void (*mark)(QAccessible::State&)) {
    // Nothing is sent when no assistive client is listening.
    if (!QAccessible::isActive()) return;
    // A default State has every flag false; mark sets only the flag naming the state that changed.
    QAccessible::State changed;
    mark(changed);
    QAccessibleStateChangeEvent event(w, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void install_accessibility() {
    // A function-local static is initialised only once, so the factory is installed at most once
    // however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void set_accessible_role(QWidget* w, QAccessible::Role role) {
    w->setProperty(kRole, static_cast<int>(role));
    forget_interface(w);
}

void set_accessible_selected(QWidget* w, bool selected) {
    const QVariant before = w->property(kSelected);
    w->setProperty(kSelected, selected);
    // An event is sent only when the value was already set and now differs; the first assignment
    // is silent.
    if (before.isValid() && before.toBool() != selected)
        tell_state(w, [](QAccessible::State& s) { s.selected = true; });
}

void set_accessible_shown(QWidget* w, bool shown) {
    // No interface is dropped, because RoleAccessible reads this property each time its state is
    // asked.
    w->setProperty(kShown, shown);
}

void set_accessible_ignored(QWidget* w, bool ignored) {
    w->setProperty(kIgnored, ignored);
    forget_interface(w);
}

}  // namespace rv617
