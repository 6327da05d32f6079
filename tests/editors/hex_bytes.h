// Bytes of the image as "AA BB ...", so a test reads like a memory dump.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "image/pager_image.h"

namespace rv617 {

inline void put_hex(PagerImage& image, int address, const std::string& hex) {
    std::istringstream in(hex);
    unsigned byte = 0;
    while (in >> std::hex >> byte) image[address++] = static_cast<std::uint8_t>(byte);
}

// The bytes from an address as "AA BB ...".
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

}  // namespace rv617
