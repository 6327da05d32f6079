// The board on the parallel port: probe order, line operations, START/STOP and the waits.
#include "link/link.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "link_fixture.h"

namespace rv617::test {
namespace {

struct ProbeCase {
    const char* name;
    std::optional<std::uint16_t> board;  // where the board sits; none: no board at all
    bool found;
    std::uint16_t data_port;
    std::uint16_t status_port;
    std::vector<std::uint16_t> touched;
    std::vector<std::uint16_t> untouched;
};

class ProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTest, SelectsTheFirstPortWhereTheBoardAnswers) {
    const ProbeCase& c = GetParam();
    SimClock clock;
    RecordingHost host;
    LinkState state;
    state.port.status_port = 0x1234;  // what a failed search must leave alone
    std::unique_ptr<PortIo> hardware;
    if (c.board) {
        hardware = std::make_unique<SimulatedPager>(clock, pattern_image(), "", *c.board);
    } else {
        hardware = std::make_unique<EmptyPorts>();
    }
    RecordingPort port(*hardware, clock);
    Link link(port, clock, host, state);

    EXPECT_EQ(link.find_board(), c.found);
    EXPECT_EQ(state.port.data_port, c.data_port);
    EXPECT_EQ(state.port.status_port, c.status_port);
    EXPECT_EQ(state.port.shadow, 0xFC);
    for (auto base : c.touched) EXPECT_TRUE(port.touched(base)) << std::hex << base;
    for (auto base : c.untouched) EXPECT_FALSE(port.touched(base)) << std::hex << base;
    if (c.found) {
        EXPECT_TRUE(host.messages.empty());
    } else {
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "The Board is not responding!");
        EXPECT_EQ(host.messages[0].icon, Icon::Warning);
        EXPECT_EQ(host.messages[0].buttons, Buttons::Ok);
    }
    // 200 ms of yielding waits per port probed, never less.
    EXPECT_GE(clock.now_ns(), static_cast<std::int64_t>(c.touched.size()) * 200'000'000);
    EXPECT_GT(host.yields, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Board, ProbeTest,
    ::testing::Values(ProbeCase{"On0x378", 0x378, true, 0x378, 0x379, {0x378}, {0x278, 0x3BC}},
                      ProbeCase{"On0x278", 0x278, true, 0x278, 0x279, {0x378, 0x278}, {0x3BC}},
                      ProbeCase{"On0x3BC", 0x3BC, true, 0x3BC, 0x3BD, {0x378, 0x278, 0x3BC}, {}},
                      ProbeCase{
                          "Absent", std::nullopt, false, 0x3BC, 0x1234, {0x378, 0x278, 0x3BC}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An add-in card's port is looked at after the three fixed addresses, each with its waits; the
// operator can also name the one port to use.
TEST(Probe, APortOfTheSystemBeyondTheFixedThree) {
    for (bool only : {false, true}) {
        SimClock clock;
        RecordingHost host;
        LinkState state;
        if (only) state.only_port = 0xD010;
        SimulatedPager board(clock, pattern_image(), "", 0xD010);
        RecordingPort port(board, clock);
        Link link(port, clock, host, state);
        ASSERT_TRUE(link.find_board()) << only;
        EXPECT_EQ(state.port.data_port, 0xD010);
        EXPECT_EQ(state.port.status_port, 0xD011);
        EXPECT_TRUE(host.messages.empty());
        std::vector<std::uint16_t> looked;
        for (const PortProbe& p : state.probes) looked.push_back(p.base);
        const std::vector<std::uint16_t> expected =
            only ? std::vector<std::uint16_t>{0xD010}
                 : std::vector<std::uint16_t>{0x378, 0x278, 0x3BC, 0xD010};
        EXPECT_EQ(looked, expected);
        EXPECT_TRUE(state.probes.back().answered);
        EXPECT_EQ(state.probes.back().device, "simulated board");
        EXPECT_EQ(port.touched(0x378), !only);
        EXPECT_GE(clock.now_ns(), static_cast<std::int64_t>(expected.size()) * 200'000'000);
    }
}

// The probe of an empty 0x378 writes its STOPs and line changes there before moving on.
TEST(Probe, EmptyPortGetsTheFullProbeSequence) {
    SimClock clock;
    RecordingHost host;
    LinkState state;
    SimulatedPager board(clock, pattern_image(), "", 0x278);
    RecordingPort port(board, clock);
    Link link(port, clock, host, state);
    ASSERT_TRUE(link.find_board());

    // STOP, STOP, clock low, data pulled (register read back as all ones), data released, STOP.
    const std::vector<std::uint8_t> expected{0xFF, 0xFE, 0xFC, 0xFF, 0xFE, 0xFC,
                                             0xFD, 0xFF, 0xFD, 0xFF, 0xFE, 0xFC};
    EXPECT_EQ(port.writes_to(0x378), expected);
    // On the board the register reads back what was written.
    const std::vector<std::uint8_t> on_board{0xFF, 0xFE, 0xFC, 0xFF, 0xFE, 0xFC,
                                             0xFD, 0xFF, 0xFD, 0xFF, 0xFE, 0xFC};
    EXPECT_EQ(port.writes_to(0x278), on_board);
    // Status of the empty port was read at 0x379 and found all ones.
    bool read_empty_status = false;
    for (const auto& a : port.log) {
        if (!a.write && a.port == 0x379) read_empty_status = a.value == 0xFF;
    }
    EXPECT_TRUE(read_empty_status);
}

// A board whose data line stays low (a short, a pager holding it) does not answer.
TEST(Probe, DataLineHeldLowFailsTheProbe) {
    SimClock clock;
    RecordingHost host;
    LinkState state;
    SimulatedPager board(clock, pattern_image());
    board.faults.stuck = SimFaults::Stuck::SdaLow;
    Link link(board, clock, host, state);
    EXPECT_FALSE(link.probe_port(0x378));
    EXPECT_FALSE(link.find_board());
    EXPECT_EQ(host.texts(), std::vector<std::string>{"The Board is not responding!"});
}

struct LineCase {
    const char* name;
    void (Link::*op)();
    std::uint8_t before;
    std::uint8_t after;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, ChangesOneBitOfTheShadowAndWritesIt) {
    const LineCase& c = GetParam();
    RecordedEmptyLink rig;
    auto& [clock, host, state, empty, port, link] = rig;
    state.port.data_port = 0x278;
    state.port.shadow = c.before;
    (link.*c.op)();
    EXPECT_EQ(state.port.shadow, c.after);
    EXPECT_EQ(port.writes_to(0x278), std::vector<std::uint8_t>{c.after});
    EXPECT_EQ(clock.now_ns(), 0) << "line operations do not wait";
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest,
                         ::testing::Values(LineCase{"SclHigh", &Link::scl_high, 0xFF, 0xFE},
                                           LineCase{"SclHighIdle", &Link::scl_high, 0xFC, 0xFC},
                                           LineCase{"SclLow", &Link::scl_low, 0xFC, 0xFD},
                                           LineCase{"SdaHigh", &Link::sda_high, 0xFF, 0xFD},
                                           LineCase{"SdaLow", &Link::sda_low, 0xFD, 0xFF}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SequenceCase {
    const char* name;
    void (Link::*op)();
    std::uint8_t shadow_before;
    std::vector<std::uint8_t> writes;
    std::uint8_t shadow_after;
};

class SequenceTest : public ::testing::TestWithParam<SequenceCase> {};

// The values stand on their own, whatever the shadow held, and a bit delay follows each.
TEST_P(SequenceTest, WritesItsValuesWithABitDelayAfterEach) {
    const SequenceCase& c = GetParam();
    RecordedEmptyLink rig;
    auto& [clock, host, state, empty, port, link] = rig;
    state.port.shadow = c.shadow_before;
    (link.*c.op)();
    EXPECT_EQ(port.writes_to(0x378), c.writes);
    EXPECT_EQ(state.port.shadow, c.shadow_after);
    ASSERT_EQ(port.log.size(), c.writes.size());
    for (std::size_t i = 1; i < port.log.size(); ++i) {
        EXPECT_GT(port.log[i].time_ns - port.log[i - 1].time_ns, 25'000);
    }
    EXPECT_GT(clock.now_ns() - port.log.back().time_ns, 25'000);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, SequenceTest,
    ::testing::Values(
        SequenceCase{"Start", &Link::bus_start, 0xFD, {0xFC, 0xFE, 0xFF}, 0xFF},
        SequenceCase{"RepeatedStart", &Link::bus_start, 0xFF, {0xFC, 0xFE, 0xFF}, 0xFF},
        SequenceCase{"Stop", &Link::bus_stop, 0xFD, {0xFF, 0xFE, 0xFC}, 0xFC},
        SequenceCase{"StopWhenIdle", &Link::bus_stop, 0xFC, {0xFF, 0xFE, 0xFC}, 0xFC}),
    [](const auto& info) { return std::string(info.param.name); });

class DelayTest : public ::testing::Test {
  protected:
    SimClock clock;
    RecordingHost host;
    LinkState state;
    EmptyPorts empty;
    Link link{empty, clock, host, state};
};

TEST_F(DelayTest, BitDelaySpinsOnTheCounterPastTwentyFiveMicroseconds) {
    link.bit_delay();
    EXPECT_GT(clock.now_ns(), 25'000);
    EXPECT_LE(clock.now_ns(), 27'000);  // one counter read (1 us) past the limit, no more
    EXPECT_GT(clock.counter_reads(), 25);
    EXPECT_EQ(clock.millis_reads(), 0);
    EXPECT_EQ(clock.slept_ms(), 0);
}

TEST_F(DelayTest, BitDelayOnACoarseCounterStillWaitsLongerThanTwentyFive) {
    clock.set_read_steps(10'000, 1'000);  // each read costs 10 us: 30 us is the first > 25
    link.bit_delay();
    EXPECT_EQ(clock.now_ns(), 40'000);  // start read + three reads of 10 us
}

TEST_F(DelayTest, WithoutACounterBitDelayRunsTheBusyLoop) {
    clock.set_has_counter(false);
    state.port.loop_count = 2'500;
    link.bit_delay();
    EXPECT_EQ(clock.counter_reads(), 0);
    EXPECT_EQ(clock.millis_reads(), 2);  // the loop reads the tick count every 1000 iterations
}

TEST_F(DelayTest, LoopDelayRunsLoopCountPlusOneIterations) {
    for (std::int32_t count : {0, 1, 999, 1'000, 2'599}) {
        state.port.loop_count = count;
        EXPECT_EQ(link.loop_delay(), count + 1) << count;
    }
}

// The count comes from the same loop as loop_delay: iterations per 25 ms over 1000.
TEST_F(DelayTest, CalibrationCountsIterationsOfTwentyFiveMilliseconds) {
    clock.set_read_steps(1'000, 10'000);
    link.calibrate_delay();
    // The first tick count (0) is read at 10 us; the loop stops at the read that shows 26 ms,
    // the 2599th, after 2,599,000 iterations.
    EXPECT_EQ(state.port.loop_count, 2'599);
    EXPECT_EQ(clock.counter_reads(), 0);
}

struct WaitCase {
    int ms;
    std::int64_t start_ns;  // where the clock stands; 999 us is just before a tick
};

class WaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTest, NeverShortAndYieldsMeanwhile) {
    const WaitCase& c = GetParam();
    SimClock clock;
    RecordingHost host;
    LinkState state;
    EmptyPorts empty;
    Link link(empty, clock, host, state);
    clock.advance_ns(c.start_ns);
    link.wait_ms(c.ms);
    const std::int64_t waited = clock.now_ns() - c.start_ns;
    if (c.ms <= 0) {
        EXPECT_EQ(waited, 0);
        EXPECT_EQ(host.yields, 0);
    } else {
        EXPECT_GE(waited, std::int64_t{c.ms} * 1'000'000);
        EXPECT_LE(waited, (std::int64_t{c.ms} + 2) * 1'000'000);
        EXPECT_GT(host.yields, 0);
        EXPECT_EQ(clock.slept_ms(), 0) << "a wait must not block the event loop";
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTest,
                         ::testing::Values(WaitCase{0, 0}, WaitCase{-5, 0}, WaitCase{1, 0},
                                           WaitCase{50, 0}, WaitCase{50, 999'000},
                                           WaitCase{50, 998'500}, WaitCase{1, 999'000}));

}  // namespace
}  // namespace rv617::test
