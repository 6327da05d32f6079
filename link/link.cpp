// The board on the parallel port: line operations, START/STOP, the board probe and the waits.
#include "link/link.h"

#include <algorithm>

namespace rv617 {

void Link::write_data(std::uint8_t value) {
    io_.out(state_.port.data_port, value);
}

void Link::scl_high() {
    state_.port.shadow &= static_cast<std::uint8_t>(~kSclBit);
    write_data(state_.port.shadow);
}

void Link::scl_low() {
    state_.port.shadow |= kSclBit;
    write_data(state_.port.shadow);
}

void Link::sda_high() {
    state_.port.shadow &= static_cast<std::uint8_t>(~kSdaBit);
    write_data(state_.port.shadow);
}

void Link::sda_low() {
    state_.port.shadow |= kSdaBit;
    write_data(state_.port.shadow);
}

std::uint8_t Link::read_status() {
    return io_.inp(state_.port.status_port);
}

// The values are written as they stand, whatever the shadow held, so this also serves as a
// repeated START in the middle of a transfer.
void Link::bus_start() {
    write_data(0xFC);  // both lines released
    bit_delay();
    write_data(0xFE);  // data falls while the clock is high: START
    bit_delay();
    write_data(0xFF);  // clock low as well, ready for the first bit
    state_.port.shadow = 0xFF;
    bit_delay();
}

void Link::stop() {
    write_data(0xFF);  // both lines low
    bit_delay();
    write_data(0xFE);  // clock released
    bit_delay();
    write_data(0xFC);  // data rises while the clock is high: STOP, bus idle
    state_.port.shadow = 0xFC;
    bit_delay();
}

bool Link::probe_port(std::uint16_t base) {
    stop();
    wait_ms(kProbeWaitMs);
    stop();
    wait_ms(kProbeWaitMs);
    scl_low();
    // The data line is pulled and released through the register itself, not the shadow.
    io_.out(base, static_cast<std::uint8_t>(io_.inp(base) | kSdaBit));
    wait_ms(kProbeWaitMs);
    io_.out(base, static_cast<std::uint8_t>(io_.inp(base) & ~kSdaBit));
    wait_ms(kProbeWaitMs);
    // The board feeds the released data line back as a low status bit; an empty port reads all
    // ones and so fails here.
    const bool answers = (io_.inp(static_cast<std::uint16_t>(base + 1)) & kSdaLowStatus) == 0;
    stop();
    return answers;
}

BoardSearch Link::search() {
    // Start afresh, so a port that was out of reach last time (permissions, a module) is tried
    // again and the reasons given are those of this search.
    io_.release();
    state_.port.shadow = kLinesReleased;
    state_.probes.clear();
    std::vector<SystemPort> order;
    const std::vector<SystemPort> system = io_.system_ports();
    auto device_of = [&system](std::uint16_t base) {
        for (const SystemPort& p : system)
            if (p.base == base) return p.device;
        return std::string();
    };
    if (state_.only_port) {
        order.push_back({*state_.only_port, device_of(*state_.only_port)});
    } else {
        for (std::uint16_t candidate : kCandidatePorts)
            order.push_back({candidate, device_of(candidate)});
        // Then the ports the three fixed addresses miss: add-in cards, in the system's order.
        for (const SystemPort& p : system)
            if (std::find(kCandidatePorts.begin(), kCandidatePorts.end(), p.base) ==
                kCandidatePorts.end())
                order.push_back(p);
    }
    std::size_t known = 0;  // problem lines already put down to earlier ports
    for (const SystemPort& p : order) {
        state_.port.data_port = p.base;
        const bool answered = probe_port(p.base);
        const std::string all = io_.access_problems();
        std::string mine = all.size() > known ? all.substr(known) : std::string();
        if (!mine.empty() && mine.front() == '\n') mine.erase(0, 1);
        known = all.size();
        state_.probes.push_back({p.base, p.device, answered, mine});
        if (answered) {
            state_.port.data_port = p.base;
            state_.port.status_port = static_cast<std::uint16_t>(p.base + 1);
            return {true, {}};
        }
    }
    std::string detail = io_.access_problems();
    io_.release();
    return {false, std::move(detail)};
}

void Link::bit_delay() {
    const std::optional<std::int64_t> frequency = clock_.counter_frequency();
    if (!frequency || *frequency <= 0) {
        loop_delay();
        return;
    }
    const std::int64_t start = clock_.counter();
    for (;;) {
        const double elapsed_us = static_cast<double>(clock_.counter() - start) * 1'000'000.0 /
                                  static_cast<double>(*frequency);
        if (elapsed_us > kBitDelayUs) return;
    }
}

// calibrate and loop_delay must do the same work per iteration, or the count measured by
// one would not fit the other. The counter is volatile so the compiler cannot fold the loop away.
void Link::calibrate() {
    constexpr std::uint32_t kThresholdMs = 25;
    volatile std::int32_t iterations = 0;
    const std::uint32_t t0 = clock_.millis();
    std::uint32_t elapsed = 0;
    while (elapsed <= kThresholdMs) {
        iterations = iterations + 1;
        if (iterations % 1000 == 0) elapsed = clock_.millis() - t0;
    }
    state_.port.loop_count = iterations / 1000;
}

std::int32_t Link::loop_delay() {
    volatile std::int32_t iterations = 0;
    while (iterations <= state_.port.loop_count) {
        iterations = iterations + 1;
        if (iterations % 1000 == 0) (void)clock_.millis();
    }
    return iterations;
}

// The millisecond clock truncates, so a difference of ms ticks can be up to one tick short of ms
// milliseconds; waiting for one tick more makes the wait never shorter than asked.
void Link::wait_ms(int ms) {
    if (ms <= 0) return;
    const std::uint32_t t0 = clock_.millis();
    while (clock_.millis() - t0 <= static_cast<std::uint32_t>(ms)) host_.yield_once();
}

}  // namespace rv617
