// The keyboard's path through a window laid out from design rectangles (Tab row by row from the
// top, left to right within a row), and the focus given back when a dialog or message box closes.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace rv617 {

// Controls whose tops lie within this many twips of the first control of a row share the row.
inline constexpr int kSameRowTwips = 120;

// The controls that Tab reaches under root, in the order order_tab_chain gives them: the children
// of each container sorted into rows by their design rectangles (twips, relative to the
// container; the geometry of a child without one), left to right within a row; a container's own
// controls come where the container stands. Controls inside a control (the thumb of a slider) and
// other windows are not counted.
QList<QWidget*> design_tab_order(QWidget* root);

// Makes Qt's Tab chain follow design_tab_order (Shift+Tab goes the other way). Hidden and disabled
// controls stay in the chain; Qt passes over them.
void order_tab_chain(QWidget* root);

// Gives the focus back, when it goes out of scope, to the control that had it when it was made
// (or to `to`), once a dialog or message box in between has closed: that control's window is
// activated again and the control gets the focus as a window that comes back gives it, so a text
// box being edited goes on with its entry. Nothing happens when that control is gone, hidden or
// disabled by then.
class FocusReturn {
  public:
    FocusReturn();
    explicit FocusReturn(QWidget* to);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

  private:
    QPointer<QWidget> to_;
};

}  // namespace rv617
