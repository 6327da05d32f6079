// The pager image: the program's one copy of the pager's 1024-byte EEPROM, and the two bit-field
// primitives through which almost every option is read and written.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "image/memory_map.h"

namespace rv617 {

class PagerImage {
  public:
    static constexpr int kSize = mm::kWhole.length;
    static constexpr int kUpper = kSize - 1;  // highest address, 0x3FF
    using Bytes = std::array<std::uint8_t, kSize>;

    PagerImage() = default;
    explicit PagerImage(const Bytes& bytes) : bytes_(bytes) {}

    // Addresses outside 0x000-0x3FF are a programming error: they throw std::out_of_range in
    // every build rather than reading or corrupting memory next to the image.
    std::uint8_t& operator[](int address);
    std::uint8_t operator[](int address) const;

    // (image[address] >> bit) & (2^width - 1).
    std::uint8_t get_bits(int address, int bit, int width) const;
    // Clears `width` bits from `bit` upward, then ORs in value << bit. The value is not masked:
    // callers pass values that fit. No other byte changes.
    void put_bits(int address, int bit, std::uint8_t value, int width);

    // Typed access by the names of image/memory_map.h.
    std::uint8_t get(BitField f) const { return get_bits(f.address, f.bit, f.width); }
    void set(BitField f, std::uint8_t value) { put_bits(f.address, f.bit, value, f.width); }
    std::uint8_t get(ByteField f) const { return (*this)[f.address]; }
    void set(ByteField f, std::uint8_t value) { (*this)[f.address] = value; }
    // Big-endian; set keeps the low length * 8 bits of value.
    std::uint32_t get(WordField f) const;
    void set(WordField f, std::uint32_t value);
    // The digits as one decimal number; set writes the low `length` decimal digits of value.
    std::uint32_t get(DigitField f) const;
    void set(DigitField f, std::uint32_t value);
    std::span<std::uint8_t> region(Region r);
    std::span<const std::uint8_t> region(Region r) const;
    // True when both images hold the same bytes in r.
    bool same(Region r, const PagerImage& other) const;

    const Bytes& bytes() const { return bytes_; }
    Bytes& bytes() { return bytes_; }

    bool operator==(const PagerImage&) const = default;

  private:
    static void check(int address);
    Bytes bytes_{};
};

}  // namespace rv617
