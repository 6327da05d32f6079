// Reading the operator's typed numbers and turning them into integers the way the pager tool always
// has: nearest integer, halves to even.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rv617 {

// What counts as a number in an entry box: an optional sign ('+' or '-'), then decimal digits with
// at most one decimal point ('.') anywhere among them, and at least one digit in all. So "12",
// "-3", "+4.5", "12." and ".5" are numbers; "", "-", ".", "1e5", " 12", "1,5", "&H1F" and "12a"
// are not. No spaces, no exponent, no thousands separators, no hexadecimal: the boxes take plain
// decimal numbers, and the point is always '.', whatever the desktop's locale says.
std::optional<double> parse_numeric(std::string_view text);
inline bool is_numeric(std::string_view text) {
    return parse_numeric(text).has_value();
}

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double round_half_even(double value);

// round_half_even, then a signed 32-bit integer; nothing when the result does not fit (where the
// old tool would have stopped with an overflow).
std::optional<std::int32_t> to_int32(double value);

}  // namespace rv617
