// The program's own pictures, drawn rather than shipped: the splash picture, the pager emblem of
// the About window and the texture of the main window's background.
#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace rv617 {

// The splash picture, filling r.
void draw_splash_picture(QPainter& p, const QRectF& r);
// A pager with its display and the radio waves it listens to, fitted into r.
void draw_pager_emblem(QPainter& p, const QRectF& r);
// The 100 x 100-pixel background tile; its edges meet seamlessly when tiled.
const QImage& background_texture();

}  // namespace rv617
