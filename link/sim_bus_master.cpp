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

// Time runs on from where the bus last stood, so that the work of simulating a byte hides inside
// its bus time instead of adding to it.
void SimBusMaster::take(int periods) {
    deadline_ns_ = std::max(deadline_ns_, clock_.now_ns()) + periods * period_ns_;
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
