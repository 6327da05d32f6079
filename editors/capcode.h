// The six capcodes (21-bit paging addresses) in the pager image: their values, the seven-digit form
// the capcode boxes show, and the rule that stores what the operator types, keystroke by keystroke.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/host.h"
#include "image/pager_image.h"

namespace rv617 {

inline constexpr int kCapcodeCount = mm::kCapcodes;
inline constexpr std::uint32_t kCapcodeMax = mm::kCapcodeMax;
inline constexpr const char* kCapcodeNotNumeric = "Please insert a numeric!";
inline const std::string kCapcodeOutOfRange =
    "Please insert a number between 0000007 to " + std::to_string(kCapcodeMax);

// First of the three big-endian bytes of capcode box i (0..5 for capcodes 1..6): 0x360 + 3i. Bit 7
// of that byte is the enable bit, which belongs to the "ON" box, not to the value.
int capcode_address(int box);

// (byte 0 AND 0x7F) * 65536 + byte 1 * 256 + byte 2.
std::uint32_t capcode_value(const PagerImage& image, int box);
// Seven decimal digits with leading zeros: 8 -> "0000008".
std::string capcode_text(std::uint32_t value);
// The texts of the six capcode boxes, box 0 first.
std::array<std::string, kCapcodeCount> read_capcode(const PagerImage& image);

// Stores value (0..kCapcodeMax) into box's bytes and keeps the enable bit.
void store_capcode(PagerImage& image, int box, std::uint32_t value);

enum class CapcodeEntry {
    Nothing,     // empty box: nothing to do
    Stored,      // a valid (partial) number: already in the image
    NotNumeric,  // "Please insert a numeric!" was shown
    OutOfRange,  // "Please insert a number between 0000007 to 2097151" was shown
};

// Run after every key release in capcode box i with the box's text. A number from 0 to 2097151
// (see parse_numeric) is rounded to an integer, halves to even, and stored at once, so each
// keystroke of a valid partial number updates the image. Anything else is refused with a warning
// box; the image still holds the last valid value. After a refusal the caller shows read_capcode
// in all six boxes and puts the focus back into box i.
//
// Values 1 to 7 are accepted although the warning names 0000007 and the tips name 8 as the least
// capcode: the rule runs on every keystroke, and refusing small values would refuse the first
// digit of nearly every capcode typed.
CapcodeEntry capcode_key_release(PagerImage& image, int box, std::string_view text, Host& host);

}  // namespace rv617
