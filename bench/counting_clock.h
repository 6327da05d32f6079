// What the benchmarks run the boards with: the steady clock, counting the parallel-port board's bit
// delays (one frequency query each, asked anew every time) and its sleeps; and a host that keeps
// only the last message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/host.h"

namespace rv617 {

class CountingClock final : public Clock {
  public:
    std::optional<std::int64_t> counter_frequency() override {
        ++bit_delays;
        return inner.counter_frequency();
    }
    std::int64_t counter() override { return inner.counter(); }
    std::uint32_t millis() override { return inner.millis(); }
    void sleep_ms(int ms) override {
        ++sleeps;
        inner.sleep_ms(ms);
    }
    std::int64_t now_ns() const override { return inner.now_ns(); }
    void wait_until_ns(std::int64_t t) override { inner.wait_until_ns(t); }

    SteadyClock inner;
    long bit_delays = 0;
    long sleeps = 0;
};

class QuietHost final : public Host {
  public:
    Answer show(const Message& m) override {
        last = m.text;
        return Answer::Ok;
    }
    void yield_once() override {}
    std::string last;
};

}  // namespace rv617
