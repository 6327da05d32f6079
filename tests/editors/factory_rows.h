// The rows of the factory image that the capcode, function-bit and frequency editors read, so the
// tests start from the bytes a new pager holds.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "image/pager_image.h"

namespace rv617::test {

// Writes "AA BB ..." starting at address.
inline void put_hex(PagerImage& image, int address, const std::string& hex) {
    std::istringstream in(hex);
    unsigned byte = 0;
    while (in >> std::hex >> byte) image[address++] = static_cast<std::uint8_t>(byte);
}

inline PagerImage factory_rows() {
    static const std::vector<std::pair<int, std::string>> rows = {
        {0x020, "50 50 40 00 00 00 00 00 00 00 00 00 5A 96 F2 22"},
        {0x030, "22 22 22 22 22 22 26 00 00 65 40 4E 40 04 50 00"},
        {0x0E0, "13 0D 0F 11 13 15 17 19 1B 04 A3 20 FF FF 22 22"},
        {0x350, "18 18 00 00 00 00 00 00 FF FF FF FF 00 00 00 00"},
        {0x360, "92 D6 87 12 D6 80 12 D6 81 12 D6 82 12 D6 83 12"},
        {0x370, "D6 84 02 11 40 3C 18 08 3A 0C 00 00 06 02 09 05"},
        {0x380, "77 77 81 8B FF FF 03 FF FF FF FF FF 0F 0F 0F 00"},
        {0x390, "01 05 03 00 00 00 00 00 00 28 01 00 CD A0 FF FF"},
        {0x3A0, "00 00 00 00 00 00 00 00 05 05 05 05 06 07 00 FF"},
    };
    PagerImage image;
    for (const auto& [address, hex] : rows) put_hex(image, address, hex);
    return image;
}

// Bytes [address, address + count) as "AA BB ...", for readable failures.
inline std::string hex_at(const PagerImage& image, int address, int count) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += digits[image[address + i] >> 4];
        out += digits[image[address + i] & 0xF];
    }
    return out;
}

}  // namespace rv617::test
