// picTabBack: the main window's background, under the tab strip and the pages. It is tiled with
// the program's texture, and takes the keyboard focus whenever the mouse moves over it, so that a
// box being edited is left (and checks its entry) as the operator heads for another control.
#pragma once

#include <QWidget>

namespace rv617 {

class TabBackground : public QWidget {
  public:
    explicit TabBackground(QWidget* parent = nullptr);

    // The tile positions for a window client area of w x h pixels: one per tile, from the top
    // left, one more than fits in each direction so the right and bottom edges are covered.
    static QList<QPoint> tiles(int w, int h);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

}  // namespace rv617
