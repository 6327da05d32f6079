// A master on the simulated pager's bus other than the parallel-port board: START, STOP and bytes
// clocked straight onto the simulated 24C08's lines, each taking the time it takes at the bus
// clock (on the steady clock the time really passes, so a benchmark sees the bus's own speed).
// The simulated I2C adapters are built on it.
#pragma once

#include <cstdint>

#include "common/clock.h"
#include "link/sim_pager.h"

namespace rv617 {

class SimBusMaster {
  public:
    SimBusMaster(SimulatedPager& pager, Clock& clock, int khz);

    void set_khz(int khz);
    int khz() const { return khz_; }

    // START, or a repeated START in the middle of a transfer.
    void start();
    void stop();
    // Sends a byte MSB first; true when the receiver acknowledged.
    bool write_byte(std::uint8_t value);
    // Receives a byte, acknowledging it or not.
    std::uint8_t read_byte(bool acknowledge);
    // The clock line stayed low when released at some point since the last start(): something
    // holds it (a stuck line, or a device stretching the clock for ever).
    bool clock_held() const { return clock_held_; }

  private:
    void lines(bool scl_low, bool sda_low);
    // One clock pulse with the data line as given; returns the data line while the clock is high.
    bool pulse(bool sda_low);
    // Lets the time of this many clock periods pass on the bus.
    void take(int periods);

    SimulatedPager& pager_;
    Clock& clock_;
    int khz_;
    std::int64_t period_ns_;
    std::int64_t deadline_ns_ = 0;
    bool scl_low_ = false;
    bool sda_low_ = false;
    bool clock_held_ = false;
};

}  // namespace rv617
