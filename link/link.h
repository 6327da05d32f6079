// The programming board on the parallel port: the two-wire bus bit-banged through the port's
// data and status registers, with its bit delays and waits, as one PagerBus. One Link binds the
// platform seams to the board's LinkState; it keeps no state of its own, so it is cheap to make
// where needed. A Link is also the EEPROM transfers over itself (PagerLink), which is how its own
// tests and tools use it.
//
// find_board (PagerLink) shows "The Board is not responding!" (warning icon) when no candidate
// port answers; its detail text names what kept the ports out of reach when that is something
// the operator can fix.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/clock.h"
#include "common/host.h"
#include "link/link_state.h"
#include "link/pager_bus.h"
#include "link/pager_link.h"
#include "link/port_io.h"

namespace rv617 {

inline constexpr std::uint8_t kSclBit = 0x01;
inline constexpr std::uint8_t kSdaBit = 0x02;
// Status register bit that reads 1 while the data line is low.
inline constexpr std::uint8_t kSdaLowStatus = 0x08;

class Link final : public PagerBus, public PagerLink {
  public:
    Link(PortIo& io, Clock& clock, Host& host, LinkState& state)
        : PagerLink(static_cast<PagerBus&>(*this), clock, host, state),
          io_(io),
          clock_(clock),
          host_(host),
          state_(state) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    PortLink& port() { return state_.port; }

    // --- Board and lines -------------------------------------------------------------------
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
    void bus_stop() { stop(); }

    // --- Waits -----------------------------------------------------------------------------
    // Spins for more than 25 us on the high-resolution counter, or runs loop_delay without one.
    void bit_delay();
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

    // --- PagerBus ----------------------------------------------------------------------------
    // Probes the candidate ports in order, then every other port the system has (ascending N),
    // or only LinkState::only_port when it is set, and selects the first where the board answers.
    std::string name() const override { return "parallel-port board"; }
    BoardSearch search() override;
    // Gives the port back to the system between operations (ppdev releases its claim).
    void release() override { io_.release(); }
    // Measures the busy loop against the millisecond clock and sets the loop count.
    void calibrate() override;
    int page_pause_ms() const override { return kPagePauseMs; }
    // START and selects until one is acknowledged; the transaction stays open for write_page.
    BusResult poll_ready(int address, std::uint32_t limit_ms) override;
    BusResult write_page(int address, std::span<const std::uint8_t> bytes) override;
    BusResult read(int address, int count, const ByteSink& sink) override;
    // START, one select that must be acknowledged, STOP; then the data line must read high.
    bool answers(int address) override;
    // STOP with its bit delays.
    void stop() override;

    static constexpr double kBitDelayUs = 25.0;
    static constexpr int kProbeWaitMs = 50;

  private:
    void write_data(std::uint8_t value);

    PortIo& io_;
    Clock& clock_;
    Host& host_;
    LinkState& state_;
};

}  // namespace rv617
