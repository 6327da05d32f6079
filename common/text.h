// Small text helpers every layer may use: hexadecimal digits, a time as strftime formats it, and
// the known word nearest to a mistyped one.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace rv617 {

// v in upper-case hexadecimal, at least digits long: hex_digits(0x3E1, 3) is "3E1".
std::string hex_digits(int v, int digits);

// when as strftime formats it (up to 63 characters).
std::string format_time(const std::tm& when, const char* format);

// The known word nearest to a mistyped one (fewest single-character edits; the first of equals),
// for "did you mean ...". Empty when known is.
std::string nearest_name(std::string_view word, const std::vector<std::string>& known);

}  // namespace rv617
