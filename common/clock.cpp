/*
 * Implements the two clocks. SteadyClock reads std::chrono::steady_clock and measures millis and
 * now_ns from the moment it was built. SimClock keeps its own nanosecond time: every counter or
 * millisecond read moves it on by a fixed step, and every positive sleep by exactly the time
 * asked.
 */
#include "common/clock.h"

#include <chrono>
#include <thread>

namespace rv617 {

namespace {
std::int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SteadyClock::SteadyClock() : start_ns_(steady_ns()) {}

std::optional<std::int64_t> SteadyClock::counter_frequency() {
    // The counter returns nanoseconds, so it ticks a billion times a second.
    return 1'000'000'000;
}

std::int64_t SteadyClock::counter() {
    return steady_ns();
}

std::uint32_t SteadyClock::millis() {
    // The cast to 32 bits makes millis wrap about 49.7 days after construction.
    return static_cast<std::uint32_t>((steady_ns() - start_ns_) / 1'000'000);
}

void SteadyClock::sleep_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t SteadyClock::now_ns() const {
    return steady_ns() - start_ns_;
}

std::optional<std::int64_t> SimClock::counter_frequency() {
    if (!has_counter_) return std::nullopt;
    return kCounterHz;
}

std::int64_t SimClock::counter() {
    ++counter_reads_;
    now_ns_ += counter_step_ns_;
    // Ticks are 100 ns. With the default 1000 ns step, the first read moves time to 1000 ns and
    // returns 10.
    return now_ns_ / (1'000'000'000 / kCounterHz);
}

std::uint32_t SimClock::millis() {
    ++millis_reads_;
    now_ns_ += millis_step_ns_;
    return static_cast<std::uint32_t>(now_ns_ / 1'000'000);
}

void SimClock::sleep_ms(int ms) {
    // Zero or negative sleeps neither move time nor count as slept.
    if (ms <= 0) return;
    slept_ms_ += ms;
    now_ns_ += static_cast<std::int64_t>(ms) * 1'000'000;
}

}  // namespace rv617
