// A prompt slot as the pager shows it: the leading spaces its attribute holds, then the first
// `length` bytes of its text field.
#pragma once

#include <string>

#include "image/pager_image.h"

namespace rv617 {

// A slot as a box shows it: `lead` spaces, then the text bytes (Windows-1252). A stored length
// above 18 shows the whole 18-byte field and no more.
struct PromptText {
    int lead = 0;
    std::string text;
    std::string shown() const { return std::string(static_cast<std::size_t>(lead), ' ') + text; }
};
PromptText decode_prompt(const PagerImage& image, int k);

}  // namespace rv617
