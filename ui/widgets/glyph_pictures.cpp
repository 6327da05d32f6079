/*
 * Draws each glyph picture once per code and size and keeps it in QPixmapCache. glyph_picture
 * refuses sizes under 2 pixels and calls draw only on a cache miss. draw fills the display colour,
 * frames codes with no key, and leaves a blank for an empty or space glyph.
 */
#include "ui/widgets/glyph_pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmapCache>

#include "settings/russian_glyphs.h"

namespace rv617 {
namespace {

const QColor kInk(0x20, 0x24, 0x20);

QPixmap draw(int code, QSize size) {
    QPixmap pm(size);
    pm.fill(kGlyphDisplayColour);
    QPainter p(&pm);
    if (!has_russian_key(code)) {
        // No letter in the pager's font: an empty framed cell.
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        p.drawRect(QRectF(1.5, 1.5, size.width() - 3.0, size.height() - 3.0));
        return pm;
    }
    const QString letter = QString::fromStdString(russian_glyph(code));
    if (letter.isEmpty() || letter == " ") return pm;
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    // The letter is 72% of the cell height, at least 6 pixels: a cell 20 high gives 14.
    font.setPixelSize(std::max(6, static_cast<int>(size.height() * 0.72)));
    const QFontMetricsF fm(font);
    const double room = size.width() - 1.0;
    // Wide letters are squeezed to fit: room 19 and an advance of 38 give sx = 0.5.
    const double sx = fm.horizontalAdvance(letter) > room ? room / fm.horizontalAdvance(letter) : 1;
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(kInk);
    // Moving the origin to the centre before scaling keeps a squeezed letter centred.
    p.translate(size.width() / 2.0, 0);
    p.scale(sx, 1);
    // Capitals centred in the cell; every glyph shares that baseline, so signs sit where the
    // pager puts them.
    const double baseline = (size.height() + fm.capHeight()) / 2.0;
    p.drawText(QPointF(-fm.horizontalAdvance(letter) / 2.0, baseline), letter);
    return pm;
}

}  // namespace

QPixmap glyph_picture(int code, QSize size) {
    if (size.width() < 2 || size.height() < 2) return QPixmap();
    const QString key =
        QString("rv617-glyph-%1-%2x%3").arg(code).arg(size.width()).arg(size.height());
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        pm = draw(code, size);
        QPixmapCache::insert(key, pm);
    }
    return pm;
}

}  // namespace rv617
