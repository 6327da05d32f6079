// Address texts of GPIB devices: "gpib0,19" is the device at primary address 19 on the interface
// gpib0; "gpib0,19,2" adds secondary address 2.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rv617 {

// The 8648A's address when the operator names none.
inline constexpr int kDefaultGpibAddress = 19;

struct GpibAddress {
    std::string interface;  // "gpib0"
    int board = 0;          // the number at the end of the interface name
    int primary = 0;        // 0..30
    int secondary = -1;     // 0..30, or -1 for none
};

// The address, or nothing when the text is not "<name><board>,<primary>[,<secondary>]" with
// addresses 0 to 30 (blanks around the numbers are allowed).
std::optional<GpibAddress> parse_gpib_address(std::string_view text);

// "gpib0,19" / "gpib0,19,2" again.
std::string format_gpib_address(const GpibAddress& address);

}  // namespace rv617
