// The state of one board's link that outlives a transfer: the parallel port in use, the ports
// the last search looked at, and how the last transfer ended. Each board owns one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace rv617 {

inline constexpr int kEepromSize = 1024;
inline constexpr int kPageSize = 16;
// Base addresses of the parallel ports, in the order the board is looked for.
inline constexpr std::array<std::uint16_t, 3> kCandidatePorts{0x378, 0x278, 0x3BC};

// Data register values. Each set bit pulls a line low through the board; bits 2..7 stay set.
inline constexpr std::uint8_t kLinesReleased = 0xFC;

// The parallel-port side of the link, one for the whole run.
struct PortLink {
    std::uint16_t data_port = kCandidatePorts[0];
    std::uint16_t status_port = kCandidatePorts[0] + 1;
    std::uint8_t shadow = kLinesReleased;  // last byte the line operations wrote
    std::int32_t loop_count = 0;           // busy-loop iterations of about 25 us
};

// One port looked at by the last board search, and what came of it.
struct PortProbe {
    std::uint16_t base;
    std::string device;   // what serves it, when the system said
    bool answered;        // the board answered there
    std::string problem;  // why the port could not be used, when something stood in the way
};

// State of the link and of the operation in progress. The board owns it.
struct LinkState {
    PortLink port;
    // Look for the board at this base address only (the operator named the port).
    std::optional<std::uint16_t> only_port;
    // The ports the last find_board looked at, in order.
    std::vector<PortProbe> probes;
    bool op_error = false;  // the last transfer failed (cleared by the caller or by a block write)
    // The message the last transfer ended with: "Verify Success!" or the error it showed.
    std::string outcome;
    // Asked between two pages of a block write: true stops the write there, a page whole in the
    // pager (the operator interrupted a production run twice). Empty: never.
    std::function<bool()> stop_between_pages;
    // The bytes the last block write had sent when it stopped.
    int bytes_written = 0;
};

}  // namespace rv617
