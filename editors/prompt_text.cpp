/*
 * Converts prompt slot text between single Windows-1252 bytes and Unicode, either one character at
 * a time or as whole UTF-8 strings. Bytes below 0x80, and bytes from 0xA0 up, are their own code
 * points. Only 0x80..0x9F go through the kHigh table, whose zero entries make those bytes stand
 * for themselves, so every byte survives a decode followed by a store.
 */
#include "editors/prompt_text.h"

#include <array>

namespace rv617 {
namespace {

// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one code point in one to four UTF-8 bytes, chosen by its size; for example 0xE9 gives
// 0xC3 0xA9 (0xC0 | 3, then 0x80 | 0x29).
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < (1u << 11)) {  // two bytes
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t cp1252_to_unicode(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        const char32_t c = kHigh[byte - 0x80];
        return c ? c : byte;
    }
    return byte;
}

// A code point in 0x80..0x9F maps to itself only through a zero table entry; U+0080 finds none,
// because byte 0x80 stands for another character, so it has no byte.
std::optional<std::uint8_t> unicode_to_cp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    for (int i = 0; i < 32; ++i) {
        const char32_t mapped = kHigh[static_cast<std::size_t>(i)];
        if (mapped == c || (mapped == 0 && c == static_cast<char32_t>(0x80 + i)))
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::string cp1252_to_utf8(const std::string& bytes) {
    std::string out;
    for (char b : bytes) append_utf8(out, cp1252_to_unicode(static_cast<std::uint8_t>(b)));
    return out;
}

std::string utf8_to_cp1252(const std::string& utf8) {
    std::string out;
    // The lead byte sets how many continuation bytes follow and which of its low bits carry the
    // code point, and each continuation adds six bits. A sequence cut short by the end of the text
    // keeps the bits read so far. For example, 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9, stored as
    // byte 0xE9.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        int extra = 0;
        char32_t c = b;
        if (b >= 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else if (b >= 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if (b >= 0x80) {
            c = 0xFFFD;  // a stray continuation byte
        }
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            c = (c << 6) | (static_cast<std::uint8_t>(utf8[i]) & 0x3F);
        out += static_cast<char>(unicode_to_cp1252(c).value_or('?'));
    }
    return out;
}

}  // namespace rv617
