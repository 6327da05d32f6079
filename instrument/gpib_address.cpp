/*
 * Parses and formats GPIB address texts. parse_gpib_address splits the text at its first comma,
 * requires the part before it to be letters followed by a board number of at most 99, then reads a
 * primary and an optional secondary address from 0 to 30 through small_number. format_gpib_address
 * rebuilds the text from the interface name and the addresses, leaving out a secondary of -1.
 */
#include "instrument/gpib_address.h"

#include <cctype>

namespace rv617 {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<int> small_number(std::string_view s, int max) {
    s = trim(s);
    // At most three digits keeps v from overflowing before the max check; signs and inner blanks
    // are refused. " 031 " reads as 31.
    if (s.empty() || s.size() > 3) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

}  // namespace

std::optional<GpibAddress> parse_gpib_address(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    GpibAddress a;
    const std::string_view name = trim(text.substr(0, comma));
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    // Example: "gpib0" stops with digits = 4, leaving board text "0"; an all-digit name or one
    // with no trailing digits is refused.
    if (digits == 0 || digits == name.size()) return std::nullopt;
    for (std::size_t i = 0; i < digits; ++i)
        if (!std::isalpha(static_cast<unsigned char>(name[i]))) return std::nullopt;
    const auto board = small_number(name.substr(digits), 99);
    if (!board) return std::nullopt;
    // The interface keeps the full name, board number included.
    a.interface = std::string(name);
    a.board = *board;

    std::string_view rest = text.substr(comma + 1);
    const auto second = rest.find(',');
    // With no second comma, substr(0, npos) takes the whole rest. In "gpib0,19,2,3" the secondary
    // text "2,3" fails small_number.
    const auto primary = small_number(rest.substr(0, second), 30);
    if (!primary) return std::nullopt;
    a.primary = *primary;
    if (second != std::string_view::npos) {
        const auto secondary = small_number(rest.substr(second + 1), 30);
        if (!secondary) return std::nullopt;
        a.secondary = *secondary;
    }
    return a;
}

std::string format_gpib_address(const GpibAddress& address) {
    // The board is not written on its own; it is already part of the interface name.
    std::string s = address.interface + "," + std::to_string(address.primary);
    if (address.secondary >= 0) s += "," + std::to_string(address.secondary);
    return s;
}

}  // namespace rv617
