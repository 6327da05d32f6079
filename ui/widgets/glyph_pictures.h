// Pictures of the pager's Russian font for the glyph cells and the keyboard keys, drawn at run
// time from a Cyrillic-capable font so that both show the same letters.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace rv617 {

// The pager's grey-green display, behind every glyph.
inline const QColor kGlyphDisplayColour{0xD6, 0xDE, 0xC6};

// The picture of code at the given size: the letter on the pager's display colours, a blank for
// code 0 and the space, and an empty framed cell for a code that has no key.
QPixmap glyph_picture(int code, QSize size);

}  // namespace rv617
