// Shared pieces of the link tests: a port recorder, an empty port space, and a fixture with the
// simulated pager on the simulated clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/host.h"
#include "common/clock.h"
#include "link/link.h"
#include "link/sim_pager.h"

namespace rv617::test {

// Every access that passes through, with the time it happened.
struct PortAccess {
    std::uint16_t port;
    std::uint8_t value;
    bool write;
    std::int64_t time_ns;
};

class RecordingPort final : public PortIo {
  public:
    RecordingPort(PortIo& inner, const Clock& clock) : inner_(inner), clock_(clock) {}
    std::vector<SystemPort> system_ports() override { return inner_.system_ports(); }
    std::uint8_t inp(std::uint16_t port) override {
        const std::uint8_t v = inner_.inp(port);
        log.push_back({port, v, false, clock_.now_ns()});
        return v;
    }
    void out(std::uint16_t port, std::uint8_t value) override {
        log.push_back({port, value, true, clock_.now_ns()});
        inner_.out(port, value);
    }
    std::vector<std::uint8_t> writes_to(std::uint16_t port) const {
        std::vector<std::uint8_t> out;
        for (const auto& a : log)
            if (a.write && a.port == port) out.push_back(a.value);
        return out;
    }
    bool touched(std::uint16_t base) const {
        for (const auto& a : log)
            if (a.port >= base && a.port <= base + 2) return true;
        return false;
    }
    std::vector<PortAccess> log;

  private:
    PortIo& inner_;
    const Clock& clock_;
};

// A machine with no board anywhere: every address reads as all ones.
class EmptyPorts final : public PortIo {
  public:
    std::uint8_t inp(std::uint16_t) override { return 0xFF; }
    void out(std::uint16_t, std::uint8_t) override {}
};

// A link on a machine without a board, every port access recorded: for the line operations and
// bus conditions, which need no pager to answer.
struct RecordedEmptyLink {
    SimClock clock;
    RecordingHost host;
    LinkState state;
    EmptyPorts empty;
    RecordingPort port{empty, clock};
    Link link{port, clock, host, state};
};

inline PagerMemory pattern_image(int seed = 0) {
    PagerMemory m{};
    for (std::size_t i = 0; i < m.size(); ++i) {
        m[i] = static_cast<std::uint8_t>((i * 37 + 11 + static_cast<std::size_t>(seed)) ^ (i >> 4));
    }
    return m;
}

// The board with a pager on 0x378, already found, messages of the search cleared.
class SimLinkTest : public ::testing::Test {
  protected:
    SimLinkTest() : pager(clock, pattern_image(1)), link(pager, clock, host, state) {}

    void SetUp() override {
        ASSERT_TRUE(link.find_board());
        host.messages.clear();
        host.yields = 0;
    }

    // Write then verify, each followed by a STOP, as the write operation runs them.
    void write_and_verify(const PagerMemory& image) {
        link.block_write(image, 0, 1023);
        link.bus_stop();
        if (!state.op_error) {
            link.block_verify(image, 0, 1023);
            link.bus_stop();
        }
    }

    SimClock clock;
    RecordingHost host;
    LinkState state;
    SimulatedPager pager;
    Link link;
};

}  // namespace rv617::test
