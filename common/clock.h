// Time for the bus: a high-resolution counter for the bit delays, a millisecond clock for the
// probe waits and the write polling, and a sleep for the page pause. The steady clock runs the
// program; the simulated clock lets tests and the simulated pager run without waiting.
#pragma once

#include <cstdint>
#include <optional>

namespace rv617 {

class Clock {
  public:
    virtual ~Clock() = default;

    // Ticks per second of the high-resolution counter, or nothing when the machine has none
    // (the bit delay then falls back to the calibrated busy loop).
    virtual std::optional<std::int64_t> counter_frequency() = 0;
    virtual std::int64_t counter() = 0;
    // Milliseconds since an arbitrary start; wraps like any 32-bit tick count.
    virtual std::uint32_t millis() = 0;
    // Blocks the thread; the event loop does not run meanwhile.
    virtual void sleep_ms(int ms) = 0;

    // Nanoseconds since an arbitrary start, for observers (the simulated pager, the bus trace)
    // that must not disturb the time they look at.
    virtual std::int64_t now_ns() const = 0;

    // Returns once now_ns() has reached t_ns, without giving up the processor: a sleep is far too
    // coarse for the microseconds a byte takes on a fast bus. The simulated adapters take their
    // bus time with it.
    virtual void wait_until_ns(std::int64_t t_ns) {
        while (now_ns() < t_ns) {
        }
    }
};

// std::chrono::steady_clock behind all of it.
class SteadyClock final : public Clock {
  public:
    SteadyClock();
    std::optional<std::int64_t> counter_frequency() override;
    std::int64_t counter() override;
    std::uint32_t millis() override;
    void sleep_ms(int ms) override;
    std::int64_t now_ns() const override;

  private:
    std::int64_t start_ns_;
};

// Deterministic time. Every read of the counter or the millisecond clock moves time on by a fixed
// step, so a loop that spins on the clock ends; a sleep moves it on by exactly the time asked.
// The millisecond clock truncates like a real tick count: read at 0.999 ms it still says 0.
class SimClock final : public Clock {
  public:
    static constexpr std::int64_t kCounterHz = 10'000'000;  // 100 ns ticks

    SimClock() = default;

    std::optional<std::int64_t> counter_frequency() override;
    std::int64_t counter() override;
    std::uint32_t millis() override;
    void sleep_ms(int ms) override;
    std::int64_t now_ns() const override { return now_ns_; }
    void wait_until_ns(std::int64_t t_ns) override {
        if (t_ns > now_ns_) now_ns_ = t_ns;
    }

    // Moves time on, as if the program had been busy elsewhere.
    void advance_ns(std::int64_t ns) { now_ns_ += ns; }
    // Cost of one counter read and of one millisecond-clock read.
    void set_read_steps(std::int64_t counter_ns, std::int64_t millis_ns) {
        counter_step_ns_ = counter_ns;
        millis_step_ns_ = millis_ns;
    }
    // A machine without a high-resolution counter.
    void set_has_counter(bool has) { has_counter_ = has; }

    std::int64_t counter_reads() const { return counter_reads_; }
    std::int64_t millis_reads() const { return millis_reads_; }
    std::int64_t slept_ms() const { return slept_ms_; }

  private:
    std::int64_t now_ns_ = 0;
    std::int64_t counter_step_ns_ = 1'000;
    std::int64_t millis_step_ns_ = 1'000;
    bool has_counter_ = true;
    std::int64_t counter_reads_ = 0;
    std::int64_t millis_reads_ = 0;
    std::int64_t slept_ms_ = 0;
};

}  // namespace rv617
