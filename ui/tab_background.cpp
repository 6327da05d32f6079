#include "ui/tab_background.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/widgets/artwork.h"

namespace rv617 {

TabBackground::TabBackground(QWidget* parent) : QWidget(parent) {
    setObjectName("picTabBack");
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QList<QPoint> TabBackground::tiles(int w, int h) {
    const QSize t = background_texture().size();
    QList<QPoint> out;
    for (int i = 0; i <= w / t.width(); ++i)
        for (int j = 0; j <= h / t.height(); ++j) out.append(QPoint(i * t.width(), j * t.height()));
    return out;
}

void TabBackground::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QImage& tile = background_texture();
    // The tiles cover the window's client area.
    const QSize client = window()->size();
    for (const QPoint& at : tiles(client.width(), client.height()))
        if (e->rect().intersects(QRect(at, tile.size()))) p.drawImage(at, tile);
}

void TabBackground::mouseMoveEvent(QMouseEvent* e) {
    // Moves over a control of the window reach here when that control does not track the mouse;
    // only the background itself takes the focus.
    if (!childAt(e->position().toPoint()) && !hasFocus()) setFocus(Qt::MouseFocusReason);
    QWidget::mouseMoveEvent(e);
}

}  // namespace rv617
