#include "ui/widgets/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdint>

namespace rv617 {

void draw_pager_emblem(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The emblem is designed on a 100 x 80 grid and scaled into r, keeping its proportions.
    const double s = std::min(r.width() / 100.0, r.height() / 80.0);
    p.translate(r.center().x() - 50 * s, r.center().y() - 40 * s);
    p.scale(s, s);

    // Radio waves from the upper left.
    QPen wave(QColor(255, 192, 128, 200), 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    for (int i = 0; i < 3; ++i) {
        const double d = 14 + 10 * i;
        p.drawArc(QRectF(18 - d, 18 - d, 2 * d, 2 * d), 300 * 16, 120 * 16);
    }

    // The pager body with its clip and keys.
    QLinearGradient body(30, 28, 30, 76);
    body.setColorAt(0, QColor(74, 84, 98));
    body.setColorAt(1, QColor(34, 40, 50));
    p.setPen(QPen(QColor(18, 22, 28), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(30, 28, 66, 48), 9, 9);
    // Display.
    QLinearGradient lcd(38, 35, 38, 57);
    lcd.setColorAt(0, QColor(196, 222, 170));
    lcd.setColorAt(1, QColor(150, 184, 126));
    p.setBrush(lcd);
    p.setPen(QPen(QColor(20, 26, 20), 1));
    p.drawRoundedRect(QRectF(37, 35, 52, 22), 2.5, 2.5);
    // Text lines on the display.
    p.setPen(QPen(QColor(40, 56, 36), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(42, 42), QPointF(72, 42));
    p.drawLine(QPointF(42, 49), QPointF(82, 49));
    // Keys.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 192, 128));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(48 + 15 * i, 67), 3.6, 3.6);
    p.restore();
}

void draw_splash_picture(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(22, 44, 82));
    sky.setColorAt(0.55, QColor(18, 70, 104));
    sky.setColorAt(1, QColor(10, 36, 58));
    p.fillRect(r, sky);

    // A soft glow behind the title.
    QRadialGradient glow(QPointF(r.center().x(), r.top() + r.height() * 0.38), r.width() * 0.55);
    glow.setColorAt(0, QColor(255, 255, 255, 46));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r, glow);

    // Faint code words running across the lower part: the paging signal.
    p.setPen(Qt::NoPen);
    std::uint32_t bits = 0x7CD215D8u;  // the POCSAG synchronisation word
    const double cell = r.width() / 64.0;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 64; ++i) {
            const bool one = (bits >> (31 - (i + 7 * row) % 32)) & 1u;
            p.setBrush(QColor(120, 200, 230, one ? 70 : 26));
            p.drawRect(QRectF(r.left() + i * cell, r.bottom() - (row + 1) * cell * 1.6 - 6,
                              cell * 0.7, cell));
        }

    // An accent line under the product name.
    p.setPen(QPen(QColor(255, 192, 128), 1.5));
    const double y = r.top() + r.height() * 0.49;
    p.drawLine(QPointF(r.left() + r.width() * 0.12, y), QPointF(r.right() - r.width() * 0.12, y));

    draw_pager_emblem(p, QRectF(r.right() - r.width() * 0.27, r.top() + r.height() * 0.04,
                                r.width() * 0.24, r.height() * 0.22));
    p.restore();
}

const QImage& background_texture() {
    static const QImage tile = [] {
        QImage img(100, 100, QImage::Format_RGB32);
        // A quiet woven texture: two gentle cross-hatch ripples over a warm grey, with a little
        // deterministic grain; every ripple has a period that divides 100, so the tile repeats
        // without seams.
        std::uint32_t seed = 0x2468ACE1u;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = static_cast<int>((seed >> 24) % 7) - 3;
                const int weave = ((x + y) % 10 < 5 ? 3 : -3) + ((x - y + 100) % 20 < 10 ? 2 : -2);
                const int v = 214 + weave + grain;
                img.setPixel(x, y, qRgb(v + 4, v + 2, v - 4));
            }
        return img;
    }();
    return tile;
}

}  // namespace rv617
