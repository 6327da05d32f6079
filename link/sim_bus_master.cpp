#include "link/sim_bus_master.h"

#include <algorithm>

namespace rv617 {

SimBusMaster::SimBusMaster(SimulatedPager& pager, Clock& clock, int khz)
    : pager_(pager), clock_(clock), khz_(khz), period_ns_(1'000'000 / khz) {
    // The adapter keeps its own bus timing; the 25 us rule is the parallel-port board's.
    pager_.set_min_clock_phase_ns(0);
}

void SimBusMaster::set_khz(int khz) {
    khz_ = khz;
    period_ns_ = 1'000'000 / khz;
}

// The bus keeps its own schedule: the work of simulating the lines runs alongside the bytes' bus
// time, as a real adapter's does in its hardware, instead of adding to it. Only after a pause
// longer than a byte (the program between transfers) does the schedule start again from now.
void SimBusMaster::take(int periods) {
    const std::int64_t now = clock_.now_ns();
    if (now - deadline_ns_ > 9 * period_ns_) deadline_ns_ = now;
    deadline_ns_ += periods * period_ns_;
    clock_.wait_until_ns(deadline_ns_);
}

void SimBusMaster::lines(bool scl_low, bool sda_low) {
    scl_low_ = scl_low;
    sda_low_ = sda_low;
    pager_.drive(scl_low, sda_low);
    if (!scl_low && !pager_.scl()) clock_held_ = true;
}

bool SimBusMaster::pulse(bool sda_low) {
    lines(true, sda_low);
    lines(false, sda_low);
    const bool sda = pager_.sda();
    lines(true, sda_low);
    return sda;
}

// One line changes at a time, as the bus rules want: data released while the clock is low, the
// clock released, then the data falls.
void SimBusMaster::start() {
    clock_held_ = false;
    if (scl_low_) lines(true, false);
    lines(false, false);
    lines(false, true);
    lines(true, true);
    take(1);
}

void SimBusMaster::stop() {
    lines(true, true);
    lines(false, true);
    lines(false, false);
    take(1);
}

bool SimBusMaster::write_byte(std::uint8_t value) {
    for (int bit = 7; bit >= 0; --bit) pulse(((value >> bit) & 1) == 0);
    const bool acknowledged = !pulse(false);
    take(9);
    return acknowledged;
}

std::uint8_t SimBusMaster::read_byte(bool acknowledge) {
    int value = 0;
    for (int bit = 0; bit < 8; ++bit) value = value * 2 + (pulse(false) ? 1 : 0);
    pulse(acknowledge);
    // The data line is let go again once the acknowledge has been clocked.
    lines(true, false);
    take(9);
    return static_cast<std::uint8_t>(value);
}

}  // namespace rv617
