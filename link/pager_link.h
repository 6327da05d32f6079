// The EEPROM transfers the programming operations use, over any board's bus (link/pager_bus.h):
// the board search with its message, a random read, and the block write, read and verify with
// their checks. The same transfers and messages serve every board.
//
// Messages. The transfers show their own bus-failure and result messages through Host, at the
// point of the transfer where they arise ("Read error!", "Write error!", "Verify Error!",
// "Verify Success!", all OK boxes without icon), and record failure in LinkState::op_error.
// find_board shows "The Board is not responding!" (warning icon) when the board cannot be
// reached; its detail text says why when that is something the operator can fix. A transfer that
// fails may leave the bus without a STOP: the caller sends bus_stop() after every transfer,
// failed or not.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "common/clock.h"
#include "common/host.h"
#include "link/link_state.h"
#include "link/pager_bus.h"

namespace rv617 {

// Receives the EEPROM address a transfer has reached.
using Progress = std::function<void(int address)>;

// Device-select byte for writing at an EEPROM address: 1010, address bits 10..8, R/W = 0.
constexpr std::uint8_t control_byte(int address) {
    return static_cast<std::uint8_t>(0xA0 | ((address & 0x700) >> 7));
}

class PagerLink {
  public:
    PagerLink(PagerBus& bus, Clock& clock, Host& host, LinkState& state)
        : bus_(bus), clock_(clock), host_(host), state_(state) {}

    LinkState& state() { return state_; }
    PagerBus& bus() { return bus_; }

    // Looks for the board; shows "The Board is not responding!" and returns false when it cannot
    // be reached.
    bool find_board();
    // A STOP on the bus (after every transfer).
    void bus_stop() { bus_.stop(); }
    // Gives the board back to the system between operations.
    void release_port() { bus_.release(); }
    // Measures the board's timing (once at start-up).
    void calibrate_delay() { bus_.calibrate(); }

    // Random read of one byte. When the select, the word address or the read select is not
    // acknowledged: "Read error!", op_error set, returns 0, no STOP.
    std::uint8_t eep_read1(int address);
    // Writes source[first..last] page by page with acknowledge polling. Clears op_error first.
    // Progress at every page start that is a multiple of 16. The last page, too, gets the page
    // pause and a poll (then STOP), so the pager has finished writing when this returns true.
    // On failure: "Write error!", op_error set, returns false, no STOP. When
    // LinkState::stop_between_pages says so between two pages, the write ends there after the last
    // page's write cycle, with op_error set and the outcome naming the bytes written (no message).
    bool block_write(std::span<const std::uint8_t> source, int first, int last,
                     const Progress& progress = {});
    // Reads first..last into destination, one sequential read per page. Progress at the last
    // byte of each page (not for last itself). Every page's select, word address and read select
    // must be acknowledged, and after the final STOP the pager must still answer a select
    // (PagerBus::answers). On failure: "Read error!", op_error set, returns false. Does not clear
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

  private:
    // Polls for the end of the last page's write cycle: the board's pause, then polling, the two
    // together as long on every board.
    BusResult wait_for_write_cycle(int address);
    std::uint32_t poll_limit_ms();
    void fail(const char* message);

    PagerBus& bus_;
    Clock& clock_;
    Host& host_;
    LinkState& state_;
};

}  // namespace rv617
