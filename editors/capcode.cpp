/*
 * Reads, formats and stores capcodes as three-byte records, and checks typed text before storing
 * it. A record holds the value in the low 7 bits of its first byte followed by two more bytes. Bit
 * 7 of the first byte is not part of the value and is kept on every store.
 */
#include "editors/capcode.h"

#include <stdexcept>

#include "editors/numeric_text.h"

namespace rv617 {

int capcode_address(int box) {
    if (box < 0 || box >= kCapcodeCount) throw std::out_of_range("capcode box out of range");
    return mm::capcode_record(box);
}

std::uint32_t capcode_value(const PagerImage& image, int box) {
    const int a = capcode_address(box);
    // Example: bytes 0x81 0x00 0x05 give (0x01 << 16) | 5 = 65541, with bit 7 left out.
    return (static_cast<std::uint32_t>(image[a] & 0x7F) << 16) |
           (static_cast<std::uint32_t>(image[a + 1]) << 8) | image[a + 2];
}

std::string capcode_text(std::uint32_t value) {
    std::string digits = std::to_string(value);
    // Padded to seven digits: 65541 becomes "0065541".
    if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
    return digits;
}

std::array<std::string, kCapcodeCount> read_capcode(const PagerImage& image) {
    std::array<std::string, kCapcodeCount> texts;
    for (int i = 0; i < kCapcodeCount; ++i) texts[i] = capcode_text(capcode_value(image, i));
    return texts;
}

void store_capcode(PagerImage& image, int box, std::uint32_t value) {
    if (value > kCapcodeMax) throw std::out_of_range("capcode value out of range");
    const int a = capcode_address(box);
    // Keeps bit 7 of the first byte, and value >> 16 fills the bits below it.
    image[a] = static_cast<std::uint8_t>((image[a] & 0x80) | (value >> 16));
    image[a + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    image[a + 2] = static_cast<std::uint8_t>(value & 0xFF);
}

CapcodeEntry capcode_key_release(PagerImage& image, int box, std::string_view text, Host& host) {
    capcode_address(box);  // a bad box is a programming error, whatever the text
    // Empty text stores nothing and shows no message.
    if (text.empty()) return CapcodeEntry::Nothing;
    const auto value = parse_numeric(text);
    if (!value) {
        host.tell(kCapcodeNotNumeric, Icon::Warning);
        return CapcodeEntry::NotNumeric;
    }
    // A negative value or one above kCapcodeMax gives a warning and leaves the image unchanged.
    if (*value < 0.0 || *value > static_cast<double>(kCapcodeMax)) {
        host.tell(kCapcodeOutOfRange, Icon::Warning);
        return CapcodeEntry::OutOfRange;
    }
    // In 0..2097151 before rounding, so the rounded value is too.
    store_capcode(image, box, static_cast<std::uint32_t>(round_half_even(*value)));
    return CapcodeEntry::Stored;
}

}  // namespace rv617
