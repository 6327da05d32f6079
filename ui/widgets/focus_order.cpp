/*
 * Builds a Tab order from design positions. The children of each container are grouped into rows
 * by their top edge, and each row is sorted from left to right. A control that takes Tab focus
 * joins the list; any other is entered, so its own children are ordered the same way.
 * order_tab_chain links the list with setTabOrder, and FocusReturn gives the focus back when it is
 * destroyed.
 */
#include "ui/widgets/focus_order.h"

#include <QApplication>
#include <algorithm>

#include "common/twips.h"

namespace rv617 {
namespace {

QRect design_of(const QWidget* w) {
    const QVariant v = w->property("designRect");
    // A control with no recorded design rectangle uses its pixel geometry converted to twips, so
    // every sort compares one unit.
    if (v.isValid()) return v.toRect();
    const QRect g = w->geometry();
    return {g.left() * kTwipsPerPixel, g.top() * kTwipsPerPixel, g.width() * kTwipsPerPixel,
            g.height() * kTwipsPerPixel};
}

bool takes_tab(const QWidget* w) {
    // True for TabFocus, StrongFocus and WheelFocus, which all include the Tab bit.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void collect(QWidget* container, QList<QWidget*>& out) {
    QList<QWidget*> children;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow()) children.append(w);
    }
    // The stable sort keeps creation order among controls with equal tops.
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
        return design_of(a).top() < design_of(b).top();
    });
    // Rows from the top: a row takes every control that starts near its first one.
    QList<QWidget*> ordered;
    for (qsizetype first = 0; first < children.size();) {
        const int top = design_of(children[first]).top();
        qsizetype end = first;
        // A row is measured from its first control, not chained; with k = kSameRowTwips, tops of
        // 100, 100 + k and 100 + 2k give two controls in one row, and the third starts a new row.
        while (end < children.size() && design_of(children[end]).top() <= top + kSameRowTwips)
            ++end;
        QList<QWidget*> row = children.mid(first, end - first);
        std::stable_sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) {
            return design_of(a).left() < design_of(b).left();
        });
        ordered.append(row);
        first = end;
    }
    for (QWidget* w : ordered) {
        // A control without Tab focus, such as a frame or a label, is entered; a label has no
        // children and adds nothing.
        if (takes_tab(w))
            out.append(w);
        else
            collect(w, out);
    }
}

}  // namespace

QList<QWidget*> design_tab_order(QWidget* root) {
    QList<QWidget*> out;
    collect(root, out);
    return out;
}

void order_tab_chain(QWidget* root) {
    const QList<QWidget*> order = design_tab_order(root);
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// The focus widget at construction time is the one given back.
FocusReturn::FocusReturn() : to_(QApplication::focusWidget()) {}

FocusReturn::FocusReturn(QWidget* to) : to_(to) {}

FocusReturn::~FocusReturn() {
    if (!to_ || !to_->isVisible() || !to_->isEnabled()) return;
    QWidget* window = to_->window();
    // The window is activated first so the focus lands in the active window. The
    // ActiveWindowFocusReason lets an EntryBox suspended by a window switch resume its entry
    // instead of starting a new one.
    if (QApplication::activeWindow() != window) window->activateWindow();
    to_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace rv617
