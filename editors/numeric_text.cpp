#include "editors/numeric_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rv617 {

std::optional<double> parse_numeric(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::string_view body = text.substr(pos);
    int digits = 0;
    int points = 0;
    for (char c : body) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;

    // from_chars ignores the C locale, unlike strtod, which a Qt application switches to the
    // desktop's locale. It wants a digit before a trailing point, so give it one.
    std::string plain(body);
    if (plain.back() == '.') plain += '0';
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (end != plain.data() + plain.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too many digits for a double: a huge integer part becomes infinity, which every range
        // check downstream refuses; a vanishing fraction becomes zero.
        const std::string_view whole = body.substr(0, body.find('.'));
        value = whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc{}) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double round_half_even(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::optional<std::int32_t> to_int32(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = round_half_even(value);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

}  // namespace rv617
