// The pager's four-digit password as the operator types it: one decimal digit per image byte, most
// significant first. Every key release that leaves a valid entry stores it at once (shorter entries
// with leading zero digits); anything else is refused with a warning and the stored digits stay.
#pragma once

#include <string>
#include <string_view>

#include "image/pager_image.h"

namespace rv617 {

inline constexpr const char* kPassNotNumeric = "Please insert a decimal numeric!";
inline constexpr const char* kPassOutOfRange = "Please insert a number between 0000 to 9999";

// The stored digits for the box: each byte in decimal, so a byte above 9 (from a table file or a
// pager) shows as two or three characters.
std::string read_pass(const PagerImage& image);

struct PassEntry {
    enum class Result { Empty, Stored, Refused } result = Result::Empty;
    const char* message = nullptr;  // the warning for a refused entry
};
// A key release in the box with `text` in it.
PassEntry pass_key_release(PagerImage& image, std::string_view text);

}  // namespace rv617
