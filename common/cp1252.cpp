/*
 * Converts between Windows-1252 bytes and UTF-8 text through code points. Bytes 0x80..0x9F go
 * through the 32-entry kHigh table, and every other byte is its own code point. append_utf8 writes
 * each code point as one to three UTF-8 bytes. The reverse path splits UTF-8 into code points with
 * utf8_decode and looks each one up with unicode_to_cp1252, either replacing characters that have
 * no byte or giving up on the first one.
 */
#include "common/cp1252.h"

#include <array>
#include <cstdint>

namespace rv617 {
namespace {

// 0x80-0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes one 16-bit code point, so it never needs the four-byte form. Example: U+00E9 is below
// 0x800, so it becomes 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void append_utf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    // Only a capacity hint: a Latin-1 byte takes at most two UTF-8 bytes, while a table entry may
    // take three.
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        append_utf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t{b});
    }
    return out;
}

std::optional<std::uint8_t> unicode_to_cp1252(char32_t c) {
    // In these ranges the code point and the byte are the same number. A code point in 0x80..0x9F
    // gets a byte only when the table holds it.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

std::u32string utf8_decode(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<std::uint8_t>(utf8[i++]);
        int extra = 0;
        char32_t c = b;
        // The lead byte fixes how many continuation bytes follow and which of its low bits carry
        // data. The loop below stops at the end of the text, so it never reads past it. Example:
        // C3 A9 gives extra 1 and c = 3, then (3 << 6) | 0x29 = 0xE9.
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
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            c = (c << 6) | (static_cast<std::uint8_t>(utf8[i]) & 0x3F);
        out.push_back(c);
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
    std::string out;
    for (char32_t c : utf8_decode(utf8))
        out.push_back(static_cast<char>(unicode_to_cp1252(c).value_or('?')));
    return out;
}

std::optional<std::string> utf8_to_cp1252_exact(std::string_view utf8) {
    std::string out;
    for (char32_t c : utf8_decode(utf8)) {
        const auto b = unicode_to_cp1252(c);
        // Stops at the first character without a byte; no partial text is returned.
        if (!b) return std::nullopt;
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

}  // namespace rv617
