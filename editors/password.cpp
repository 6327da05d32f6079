/*
 * Shows and stores the pager's four-digit password, one digit value per image byte.
 * pass_key_release parses with read_number, which also takes blanks and an exponent. It then
 * checks the range and demands plain digits before writing all four bytes.
 */
#include "editors/password.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "editors/numeric_text.h"

namespace rv617 {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A number as an operator may write one: blanks around it, an optional sign, digits with an
// optional decimal point, and an optional exponent ("1e3", "2.5E-1").
std::optional<double> read_number(std::string_view text) {
    // Only spaces are trimmed. The exponent follows the first e or E and needs at least one digit:
    // "2.5E-1" gives 2.5 × 10^-1 = 0.25, while "1e" and "e5" give nothing.
    text = trim_blanks(text);
    std::string_view mantissa = text;
    int exponent = 0;
    if (const auto e = text.find_first_of("eE"); e != std::string_view::npos) {
        mantissa = text.substr(0, e);
        std::string_view exp = text.substr(e + 1);
        const bool negative = !exp.empty() && exp[0] == '-';
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.remove_prefix(1);
        if (exp.empty()) return std::nullopt;
        for (char c : exp) {
            if (!digit(c)) return std::nullopt;
            // Capping at 1000 keeps the int from overflowing on a long exponent; pow then yields
            // infinity or 0.
            exponent = std::min(exponent * 10 + (c - '0'), 1000);  // far out of range already
        }
        if (negative) exponent = -exponent;
    }
    const std::optional<double> m = parse_numeric(mantissa);
    if (!m) return std::nullopt;
    return exponent == 0 || *m == 0 ? *m : *m * std::pow(10.0, exponent);
}

}  // namespace

std::string read_pass(const PagerImage& image) {
    std::string text;
    for (int i = 0; i < mm::kPassword.length; ++i)
        text += std::to_string(image[mm::kPassword.address + i]);
    return text;
}

PassEntry pass_key_release(PagerImage& image, std::string_view text) {
    if (text.empty()) return {};
    const std::optional<double> number = read_number(text);
    if (!number) return {PassEntry::Result::Refused, kPassNotNumeric};
    // The length counts the raw text. Range is judged before the digit scan, so "12345" is out of
    // range, while "1e3" and "+12" pass here and are refused as not numeric below.
    if (*number < 0 || text.size() > 4 || *number > 9999)
        return {PassEntry::Result::Refused, kPassOutOfRange};
    const std::string_view digits = trim_blanks(text);
    for (char c : digits)
        if (!digit(c)) return {PassEntry::Result::Refused, kPassNotNumeric};
    // digits has 1 to 4 characters here, so "7" becomes "0007" and the bytes 0, 0, 0, 7.
    const std::string padded = std::string(4 - digits.size(), '0') + std::string(digits);
    for (int i = 0; i < mm::kPassword.length; ++i)
        image[mm::kPassword.address + i] = static_cast<std::uint8_t>(padded[std::size_t(i)] - '0');
    return {PassEntry::Result::Stored, nullptr};
}

}  // namespace rv617
