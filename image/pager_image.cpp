/*
 * Implements the bounds-checked byte access of the pager image and the field codecs built on it.
 * Every getter and setter reaches the bytes through operator[], which calls check first, so an
 * address outside 0..kUpper throws std::out_of_range before any byte is read or changed. Bit
 * fields are read and written in place inside one byte, word fields are big-endian, and digit
 * fields hold one decimal digit per byte. region hands out a span only after checking both its
 * ends, and same compares two images over one region.
 */
#include "image/pager_image.h"

#include <algorithm>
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
    // The whole field must sit inside one byte: bit 6 with width 4 would reach bit 9 and throws.
    if (bit < 0 || width < 1 || bit + width > 8) throw std::out_of_range("bit field out of byte");
    // Example: byte 0xB5, bit 4, width 2 gives 0xB5 >> 4 = 0x0B, then 0x0B & 3 = 3.
    return static_cast<std::uint8_t>(((*this)[address] >> bit) & ((1u << width) - 1u));
}

void PagerImage::put_bits(int address, int bit, std::uint8_t value, int width) {
    if (bit < 0 || width < 1 || bit + width > 8) throw std::out_of_range("bit field out of byte");
    // Example: bit 3, width 2 gives mask 3 << 3 = 0x18.
    const unsigned mask = ((1u << width) - 1u) << bit;
    std::uint8_t& b = (*this)[address];
    // Bits of value above width are ORed in too, so the caller keeps value below 2^width.
    b = static_cast<std::uint8_t>((b & ~mask) | (static_cast<unsigned>(value) << bit));
}

std::uint32_t PagerImage::get(WordField f) const {
    std::uint32_t v = 0;
    // The first byte is the most significant: bytes 0x01 0x02 0x03 read as 0x010203.
    for (int i = 0; i < f.length; ++i) v = (v << 8) | (*this)[f.address + i];
    return v;
}

void PagerImage::set(WordField f, std::uint32_t value) {
    // Writes from the last byte backwards, so the low byte lands at the highest address and bits
    // above length * 8 are dropped.
    for (int i = f.length - 1; i >= 0; --i) {
        (*this)[f.address + i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

std::uint32_t PagerImage::get(DigitField f) const {
    std::uint32_t v = 0;
    // Digits 1, 4, 6 read as 146.
    for (int i = 0; i < f.length; ++i) v = v * 10 + (*this)[f.address + i];
    return v;
}

void PagerImage::set(DigitField f, std::uint32_t value) {
    // Example: 1234 with length 3 writes 2, 3, 4; the leading 1 is dropped.
    for (int i = f.length - 1; i >= 0; --i) {
        (*this)[f.address + i] = static_cast<std::uint8_t>(value % 10);
        value /= 10;
    }
}

std::span<std::uint8_t> PagerImage::region(Region r) {
    // Both ends are checked so the subspan below never reaches past the array.
    check(r.first);
    check(r.last());
    return std::span<std::uint8_t>(bytes_).subspan(static_cast<std::size_t>(r.first),
                                                   static_cast<std::size_t>(r.length));
}

std::span<const std::uint8_t> PagerImage::region(Region r) const {
    check(r.first);
    check(r.last());
    return std::span<const std::uint8_t>(bytes_).subspan(static_cast<std::size_t>(r.first),
                                                         static_cast<std::size_t>(r.length));
}

bool PagerImage::same(Region r, const PagerImage& other) const {
    const auto a = region(r);
    const auto b = other.region(r);
    // Both spans come from the same Region, so they have the same length.
    return std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace rv617
