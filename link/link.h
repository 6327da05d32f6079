// The pager link: the board on the parallel port, the two-wire bus driven through it, and the
// EEPROM transfers the programming operations use. One Link binds the platform seams to the
// program-wide link state; it keeps no state of its own, so it is cheap to make where needed.
//
// Messages. The transfers show their own bus-failure and result messages through Host, at the
// point of the bus sequence where they arise ("Read error!", "Write error!", "Verify Error!",
// "Verify Success!", all OK boxes without icon), and record failure in LinkState::op_error.
// find_board shows "The Board is not responding!" (warning icon) when no candidate port answers;
// its detail text names what kept the ports out of reach when that is something the operator can
// fix. A transfer that fails may leave the bus without a STOP: the caller sends bus_stop() after
// every transfer, failed or not.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/host.h"
#include "common/clock.h"
#include "link/port_io.h"

namespace rv617 {

inline constexpr int kEepromSize = 1024;
inline constexpr int kPageSize = 16;
// Base addresses of the parallel ports, in the order the board is looked for.
inline constexpr std::array<std::uint16_t, 3> kCandidatePorts{0x378, 0x278, 0x3BC};

// Data register values. Each set bit pulls a line low through the board; bits 2..7 stay set.
inline constexpr std::uint8_t kLinesReleased = 0xFC;
inline constexpr std::uint8_t kSclBit = 0x01;
inline constexpr std::uint8_t kSdaBit = 0x02;
// Status register bit that reads 1 while the data line is low.
inline constexpr std::uint8_t kSdaLowStatus = 0x08;

// The parallel-port side of the link, one for the whole run.
struct PortLink {
    std::uint16_t data_port = kCandidatePorts[0];
    std::uint16_t status_port = kCandidatePorts[0] + 1;
    std::uint8_t shadow = kLinesReleased;  // last byte the line operations wrote
    std::int32_t loop_count = 0;           // busy-loop iterations of about 25 us
};

// Program-wide state of the link and of the operation in progress. The programming layer owns it.
// One port looked at by the last board search, and what came of it.
struct PortProbe {
    std::uint16_t base;
    std::string device;   // what serves it, when the system said
    bool answered;        // the board answered there
    std::string problem;  // why the port could not be used, when something stood in the way
};

struct LinkState {
    PortLink port;
    // Look for the board at this base address only (the operator named the port).
    std::optional<std::uint16_t> only_port;
    // The ports the last find_board looked at, in order.
    std::vector<PortProbe> probes;
    bool op_error = false;  // the last transfer failed (cleared by the caller or by a block write)
    // The message the last transfer ended with: "Verify Success!" or the error it showed.
    std::string outcome;
};

// Receives the EEPROM address a transfer has reached.
using Progress = std::function<void(int address)>;

// Device-select byte for writing at an EEPROM address: 1010, address bits 10..8, R/W = 0.
constexpr std::uint8_t control_byte(int address) {
    return static_cast<std::uint8_t>(0xA0 | ((address & 0x700) >> 7));
}

class Link {
  public:
    Link(PortIo& io, Clock& clock, Host& host, LinkState& state)
        : io_(io), clock_(clock), host_(host), state_(state) {}

    LinkState& state() { return state_; }
    PortLink& port() { return state_.port; }

    // --- Board and lines -------------------------------------------------------------------
    // Probes the candidate ports in order, then every other port the system has (ascending N),
    // or only LinkState::only_port when it is set, and selects the first where the board answers.
    // Shows "The Board is not responding!" and returns false when none does.
    bool find_board();
    // True when the board answers at this base address (four 50 ms waits).
    bool probe_port(std::uint16_t base);
    // Release (high) or pull (low) one line: one bit of the shadow, written at once, no wait.
    void scl_high();
    void scl_low();
    void sda_high();
    void sda_low();
    // The status register; bit 3 (kSdaLowStatus) is set while the data line is low.
    std::uint8_t read_status();
    // START (also as repeated START) and STOP, each with its bit delays.
    void bus_start();
    void bus_stop();
    // Gives the port back to the system between operations (ppdev releases its claim).
    void release_port() { io_.release(); }

    // --- Waits -----------------------------------------------------------------------------
    // Spins for more than 25 us on the high-resolution counter, or runs loop_delay without one.
    void bit_delay();
    // Measures the busy loop against the millisecond clock and sets the loop count.
    void calibrate_delay();
    // Busy loop of loop count + 1 iterations; returns the iterations run.
    std::int32_t loop_delay();
    // Waits at least ms milliseconds, yielding to the event loop meanwhile; 0 or less returns
    // at once.
    void wait_ms(int ms);

    // --- Bytes -----------------------------------------------------------------------------
    // Sends a byte MSB first; true when the receiver acknowledged.
    bool send_byte(std::uint8_t value);
    // Receives a byte; last = true leaves the acknowledge out (end of a read).
    std::uint8_t recv_byte(bool last);
    // START and select byte for writing, up to ten times; true when acknowledged in time.
    bool select_device(int address);

    // --- EEPROM transfers ------------------------------------------------------------------
    // Random read of one byte. When the select, the word address or the read select is not
    // acknowledged: "Read error!", op_error set, returns 0, no STOP.
    std::uint8_t eep_read1(int address);
    // Writes source[first..last] page by page with acknowledge polling. Clears op_error first.
    // Progress at every page start that is a multiple of 16. The last page, too, gets the page
    // pause and a poll (then STOP), so the pager has finished writing when this returns true.
    // On failure: "Write error!", op_error set, returns false, no STOP.
    bool block_write(std::span<const std::uint8_t> source, int first, int last,
                     const Progress& progress = {});
    // Reads first..last into destination, one sequential read per page. Progress at the last
    // byte of each page (not for last itself). Every page's select, word address and read select
    // must be acknowledged, and after the final STOP the pager must still answer a select
    // (pager_answers). On failure: "Read error!", op_error set, returns false. Does not clear
    // op_error.
    bool block_read(std::span<std::uint8_t> destination, int first, int last,
                    const Progress& progress = {});
    // Reads first..last in one sequential read and compares with reference, stopping at the
    // first difference. Clears op_error first. Shows "Verify Error!" at a difference; "Read
    // error!" when the select, word address or read select is not acknowledged, or when the
    // pager no longer answers after the last byte; otherwise "Verify Success!". Progress at
    // multiples of 16.
    bool block_verify(std::span<const std::uint8_t> reference, int first, int last,
                      const Progress& progress = {});

    // Timing of the EEPROM write: pause after each page, and the acknowledge-polling limit.
    static constexpr int kPagePauseMs = 10;
    static constexpr std::uint32_t kPollLimitMs = 500;
    static constexpr double kBitDelayUs = 25.0;
    static constexpr int kProbeWaitMs = 50;
    static constexpr int kSelectAttempts = 10;

  private:
    // Select, word address, repeated START and read select; false unless all were acknowledged.
    bool address_for_reading(int address);
    // START, one select that must be acknowledged, STOP; then the data line must read high.
    bool pager_answers(int address);
    // START and selects until one is acknowledged (true) or kPollLimitMs have passed.
    bool poll_ready(int address);
    void write_data(std::uint8_t value);
    void fail(const char* message);

    PortIo& io_;
    Clock& clock_;
    Host& host_;
    LinkState& state_;
};

}  // namespace rv617
