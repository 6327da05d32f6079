// Bytes on the two-wire bus and the EEPROM transfers, against the simulated pager.
#include <gtest/gtest.h>

#include <functional>

#include "link_fixture.h"

namespace rv617::test {
namespace {

std::vector<int> steps(int from, int to, int step) {
    std::vector<int> out;
    for (int a = from; a <= to; a += step) out.push_back(a);
    return out;
}

using EepromTest = SimLinkTest;

TEST_F(EepromTest, FullWriteReadAndVerifyRoundTrip) {
    const PagerMemory image = pattern_image(7);
    ASSERT_NE(pager.memory(), image);

    std::vector<int> write_progress;
    const int starts_before = pager.starts();
    EXPECT_TRUE(link.block_write(image, 0, 1023, [&](int a) { write_progress.push_back(a); }));
    // The STOP that starts a page's write cycle comes before the pause, so the first poll after
    // the pause is answered: one START per page.
    EXPECT_EQ(pager.starts() - starts_before, 64);
    link.bus_stop();
    EXPECT_FALSE(state.op_error);
    EXPECT_EQ(pager.memory(), image);
    // 64 pages, the first without a STOP and pause before it, and a STOP after the last byte.
    EXPECT_EQ(pager.write_cycles(), 64);
    EXPECT_EQ(clock.slept_ms(), 63 * Link::kPagePauseMs);
    EXPECT_EQ(write_progress, steps(0, 1008, 16));
    EXPECT_TRUE(host.messages.empty());

    PagerMemory read{};
    std::vector<int> read_progress;
    EXPECT_TRUE(link.block_read(read, 0, 1023, [&](int a) { read_progress.push_back(a); }));
    link.bus_stop();
    EXPECT_EQ(read, image);
    EXPECT_EQ(read_progress, steps(15, 1007, 16));

    std::vector<int> verify_progress;
    EXPECT_TRUE(link.block_verify(image, 0, 1023, [&](int a) { verify_progress.push_back(a); }));
    link.bus_stop();
    EXPECT_EQ(verify_progress, steps(0, 1008, 16));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Verify Success!"});
    EXPECT_EQ(host.messages[0].icon, Icon::None);
    EXPECT_FALSE(state.op_error);

    EXPECT_TRUE(pager.violations().empty()) << pager.violations().front().what;
    EXPECT_TRUE(pager.idle());
}

TEST_F(EepromTest, WriteStartingInsideAPageSendsAShortFirstPage) {
    const PagerMemory before = pager.memory();
    const PagerMemory image = pattern_image(3);
    std::vector<int> progress;
    EXPECT_TRUE(link.block_write(image, 5, 40, [&](int a) { progress.push_back(a); }));
    link.bus_stop();
    EXPECT_EQ(progress, (std::vector<int>{16, 32}));
    EXPECT_EQ(pager.write_cycles(), 3);  // 5..15, 16..31, 32..40
    EXPECT_EQ(clock.slept_ms(), 2 * Link::kPagePauseMs);
    for (int a = 0; a < 1024; ++a) {
        const bool inside = a >= 5 && a <= 40;
        EXPECT_EQ(pager.memory()[a], inside ? image[a] : before[a]) << a;
    }
    EXPECT_TRUE(pager.violations().empty());
}

// Ranges that do not end on a page boundary: each page closes with a missing acknowledge, so
// a last byte that opens a page, or a range of one byte, must be addressed anew.
TEST_F(EepromTest, ReadOfAnyRangeGivesTheRightBytes) {
    const PagerMemory& mem = pager.memory();
    for (auto [first, last] :
         {std::pair{0, 0}, {0, 16}, {7, 7}, {15, 16}, {20, 47}, {1000, 1023}}) {
        PagerMemory read{};
        read.fill(0x5A);
        EXPECT_TRUE(link.block_read(read, first, last)) << first << ".." << last;
        link.bus_stop();
        for (int a = 0; a < 1024; ++a) {
            EXPECT_EQ(read[a], a >= first && a <= last ? mem[a] : 0x5A)
                << first << ".." << last << " at " << a;
        }
    }
    EXPECT_TRUE(pager.violations().empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EepromTest, RangeOutsideTheArrayIsRefused) {
    PagerMemory buf{};
    std::vector<std::uint8_t> small(100);
    EXPECT_THROW(link.block_write(buf, 0, 1024), std::invalid_argument);
    EXPECT_THROW(link.block_read(buf, 10, 9), std::invalid_argument);
    EXPECT_THROW(link.block_verify(buf, -1, 15), std::invalid_argument);
    EXPECT_THROW(link.block_read(small, 0, 1023), std::invalid_argument);
    EXPECT_THROW(link.eep_read1(1024), std::invalid_argument);
    EXPECT_EQ(pager.bytes_seen(), 0u) << "nothing reaches the bus";
}

TEST_F(EepromTest, RandomReadFromEveryBlock) {
    for (int a : {0x000, 0x0FF, 0x100, 0x2A5, 0x3FF}) {
        EXPECT_EQ(link.eep_read1(a), pager.memory()[a]) << a;
        EXPECT_TRUE(pager.idle()) << "the random read ends with its own STOP";
    }
    EXPECT_FALSE(state.op_error);
    EXPECT_TRUE(pager.violations().empty());
}

TEST_F(EepromTest, FailedRandomReadReturnsZeroAndSetsOpError) {
    pager.memory()[0x0E9] = 0x77;
    pager.faults.refuse_selects = 1000;
    EXPECT_EQ(link.eep_read1(0x0E9), 0);
    EXPECT_TRUE(state.op_error);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Read error!"});
    EXPECT_EQ(host.messages[0].icon, Icon::None);
    EXPECT_EQ(pager.starts(), 10);
    EXPECT_FALSE(pager.idle()) << "no STOP of its own after a failure";
    link.bus_stop();
    EXPECT_TRUE(pager.idle());
}

// Nine refusals are within the allowed attempts only when the tenth attempt is not reached.
struct SelectCase {
    int refusals;
    bool answers;
};

class SelectTest : public SimLinkTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectTest, DeviceGetsNineChances) {
    pager.faults.refuse_selects = GetParam().refusals;
    const int starts_before = pager.starts();
    EXPECT_EQ(link.select_device(0x123), GetParam().answers);
    EXPECT_EQ(pager.starts() - starts_before, std::min(GetParam().refusals + 1, 10));
    link.bus_stop();
}

TEST_P(SelectTest, EachReadingTransferSaysReadErrorWhenTheSelectFails) {
    const bool answers = GetParam().answers;
    const std::vector<std::string> expected{answers ? "" : "Read error!"};
    const std::vector<std::function<void()>> transfers{
        [&] { link.eep_read1(0x10); },
        [&] {
            PagerMemory read{};
            link.block_read(read, 0, 1023);
        },
        [&] { link.block_verify(pager.memory(), 0, 1023); },
    };
    for (const auto& transfer : transfers) {
        host.messages.clear();
        state.op_error = false;
        pager.faults.refuse_selects = GetParam().refusals;
        transfer();
        link.bus_stop();
        EXPECT_EQ(state.op_error, !answers);
        if (answers) {
            for (const auto& text : host.texts()) EXPECT_NE(text, "Read error!");
        } else {
            EXPECT_EQ(host.texts(), std::vector<std::string>{"Read error!"});
        }
        EXPECT_TRUE(pager.idle());
    }
}

INSTANTIATE_TEST_SUITE_P(Attempts, SelectTest,
                         ::testing::Values(SelectCase{0, true}, SelectCase{8, true},
                                           SelectCase{9, false}, SelectCase{20, false}));

TEST_F(EepromTest, VerifyDifferingOnlyInTheLastByteReadsEverythingFirst) {
    PagerMemory reference = pager.memory();
    reference[1023] ^= 0x40;
    std::vector<int> progress;
    const auto seen_before = pager.bytes_seen();
    EXPECT_FALSE(link.block_verify(reference, 0, 1023, [&](int a) { progress.push_back(a); }));
    link.bus_stop();
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Verify Error!"});
    EXPECT_TRUE(state.op_error);
    EXPECT_EQ(pager.bytes_seen() - seen_before, 3u + 1024u);  // select, address, select, data
    EXPECT_EQ(progress, steps(0, 1008, 16));
    EXPECT_TRUE(pager.idle());
}

TEST_F(EepromTest, VerifyStopsAtTheFirstDifference) {
    PagerMemory reference = pager.memory();
    reference[100] ^= 0x01;
    reference[200] ^= 0x01;
    const auto seen_before = pager.bytes_seen();
    EXPECT_FALSE(link.block_verify(reference, 0, 1023));
    EXPECT_TRUE(pager.idle()) << "the verify ends its own read with a STOP";
    link.bus_stop();
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Verify Error!"});
    // Bytes 0..100 compared, one more read without acknowledge to end the read.
    EXPECT_EQ(pager.bytes_seen() - seen_before, 3u + 101u + 1u);
    EXPECT_TRUE(pager.violations().empty());
}

TEST_F(EepromTest, VerifyClearsAnEarlierError) {
    state.op_error = true;
    EXPECT_TRUE(link.block_verify(pager.memory(), 0, 1023));
    EXPECT_FALSE(state.op_error);
}

TEST_F(EepromTest, PollingWaitsOutASlowWriteCycle) {
    pager.faults.write_cycle_us = 40'000;  // longer than the page pause, shorter than the limit
    const PagerMemory image = pattern_image(9);
    EXPECT_TRUE(link.block_write(image, 0, 63));
    link.bus_stop();
    EXPECT_EQ(pager.memory()[63], image[63]);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_GE(clock.now_ns(), 3 * 40'000'000);
}

TEST_F(EepromTest, PollingGivesUpAfterFiveHundredMilliseconds) {
    pager.faults.refuse_selects = 1'000'000;
    std::vector<int> progress;
    const std::int64_t t0 = clock.now_ns();
    EXPECT_FALSE(link.block_write(pattern_image(), 0, 1023, [&](int a) { progress.push_back(a); }));
    const std::int64_t took = clock.now_ns() - t0;
    EXPECT_GT(took, 500'000'000);
    EXPECT_LT(took, 503'000'000);
    EXPECT_EQ(progress, std::vector<int>{0}) << "progress comes before the poll's result";
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Write error!"});
    EXPECT_TRUE(state.op_error);
    link.bus_stop();
    EXPECT_TRUE(pager.idle());
}

// Each fault ends the write operation (write, then verify when the write went through) or the
// read with the message it should, and the caller's STOP leaves the bus idle.
struct FaultCase {
    const char* name;
    std::function<void(SimulatedPager&)> arm;
    bool reading;  // run a block read instead of write + verify
    std::vector<std::string> messages;
    bool bus_idles = true;  // false where a stuck line keeps the bus from idling
};

class FaultTest : public SimLinkTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, EndsWithItsMessageAndAnIdleBus) {
    const FaultCase& c = GetParam();
    c.arm(pager);
    if (c.reading) {
        PagerMemory read{};
        link.block_read(read, 0, 1023);
        link.bus_stop();
    } else {
        write_and_verify(pattern_image(5));
    }
    EXPECT_EQ(host.texts(), c.messages);
    EXPECT_TRUE(state.op_error);
    EXPECT_EQ(state.port.shadow, kLinesReleased);
    EXPECT_EQ(pager.inp(0x378), kLinesReleased) << "the master has let go of both lines";
    // A stuck line looks to the EEPROM like a START without end; only the free lines can idle.
    if (c.bus_idles) {
        EXPECT_TRUE(pager.idle());
        EXPECT_TRUE(pager.scl() && pager.sda());
        for (const auto& v : pager.violations()) ADD_FAILURE() << v.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(
        FaultCase{"NoAckOfTheWordAddress",
                  [](SimulatedPager& p) { p.faults.nack_byte = p.bytes_seen() + 1; },
                  false,
                  {"Write error!"}},
        FaultCase{"NoAckOfADataByte",
                  [](SimulatedPager& p) { p.faults.nack_byte = p.bytes_seen() + 2 + 300; },
                  false,
                  {"Write error!"}},
        FaultCase{"NoAckOfASelectWhileWriting",
                  [](SimulatedPager& p) { p.faults.refuse_selects = 1'000'000; },
                  false,
                  {"Write error!"}},
        FaultCase{"NoAckOfASelectWhileReading",
                  [](SimulatedPager& p) { p.faults.refuse_selects = 10; },
                  true,
                  {"Read error!"}},
        FaultCase{"ClockStuckLow",
                  [](SimulatedPager& p) { p.faults.stuck = SimFaults::Stuck::SclLow; },
                  false,
                  {"Write error!"},
                  false},
        FaultCase{"DataStuckLow",
                  [](SimulatedPager& p) { p.faults.stuck = SimFaults::Stuck::SdaLow; },
                  false,
                  {"Verify Error!"},
                  false},
        FaultCase{"FlippedBitOnRead",
                  [](SimulatedPager& p) {
                      p.faults.flip_address = 700;
                      p.faults.flip_mask = 0x10;
                  },
                  false,
                  {"Verify Error!"}},
        FaultCase{"PagerRemovedWhileWriting",
                  [](SimulatedPager& p) { p.faults.remove_after_bytes = p.bytes_seen() + 300; },
                  false,
                  {"Write error!"}},
        FaultCase{
            "PagerRemovedWhileVerifying",
            // 64 pages of 18 bytes are written; the verify loses the pager after 500 bytes
            [](SimulatedPager& p) { p.faults.remove_after_bytes = p.bytes_seen() + 64 * 18 + 500; },
            false,
            {"Verify Error!"}},
        FaultCase{"PagerRemovedWhileReading",
                  [](SimulatedPager& p) { p.faults.remove_after_bytes = p.bytes_seen() + 200; },
                  true,
                  {"Read error!"}},
        FaultCase{"WriteCycleBeyondThePollingLimit",
                  [](SimulatedPager& p) { p.faults.write_cycle_us = 600'000; },
                  false,
                  {"Write error!"}},
        // The verify right after the write has only its ten select attempts (under 8 ms) to
        // wait out the last page's write cycle.
        FaultCase{"WriteCycleLongerThanTheVerifyWaits",
                  [](SimulatedPager& p) { p.faults.write_cycle_us = 20'000; },
                  false,
                  {"Read error!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes and reads keep every clock phase at 25 us or more even on a clock that reads coarsely.
TEST_F(EepromTest, NoViolationOnACoarseCounter) {
    clock.set_read_steps(10'000, 10'000);
    const PagerMemory image = pattern_image(2);
    write_and_verify(image);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Verify Success!"});
    EXPECT_TRUE(pager.violations().empty());
}

}  // namespace
}  // namespace rv617::test
