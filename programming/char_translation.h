// Translation of the prompt regions between the editor's characters (Windows-1252) and the codes
// of the pager's national fonts (Spanish, French, German), by the language code in 0x03A.
#pragma once

#include "image/pager_image.h"

namespace rv617 {

// Editor characters to pager codes, before a write or verify.
void to_pager_chars(PagerImage& image);
// Pager codes to editor characters, after a read and after a write or verify.
void from_pager_chars(PagerImage& image);

}  // namespace rv617
