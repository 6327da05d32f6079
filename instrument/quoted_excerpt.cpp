#include "instrument/quoted_excerpt.h"

namespace rv617 {

std::string excerpt(std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == max_chars) return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
    }
    return std::string(text);
}

std::string quoted_excerpt(std::string_view text, std::size_t max_chars) {
    return "\"" + excerpt(text, max_chars) + "\"";
}

}  // namespace rv617
