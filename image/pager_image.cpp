#include "image/pager_image.h"

#include <stdexcept>
#include <string>

namespace rv617 {

void PagerImage::check(int address) {
    if (address < 0 || address > kUpper)
        throw std::out_of_range("pager image address out of range: " + std::to_string(address));
}

std::uint8_t& PagerImage::operator[](int address) {
    check(address);
    return bytes_[static_cast<std::size_t>(address)];
}

std::uint8_t PagerImage::operator[](int address) const {
    check(address);
    return bytes_[static_cast<std::size_t>(address)];
}

std::uint8_t PagerImage::get_bits(int address, int bit, int width) const {
    if (bit < 0 || width < 1 || bit + width > 8) throw std::out_of_range("bit field out of byte");
    return static_cast<std::uint8_t>(((*this)[address] >> bit) & ((1u << width) - 1u));
}

void PagerImage::put_bits(int address, int bit, std::uint8_t value, int width) {
    if (bit < 0 || width < 1 || bit + width > 8) throw std::out_of_range("bit field out of byte");
    const unsigned mask = ((1u << width) - 1u) << bit;
    std::uint8_t& b = (*this)[address];
    b = static_cast<std::uint8_t>((b & ~mask) | (static_cast<unsigned>(value) << bit));
}

}  // namespace rv617
