// Bytes on the two-wire bus and the EEPROM transfers, against the simulated pager.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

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
    // the pause is answered: one START per page, and one for the poll after the last page.
    EXPECT_EQ(pager.starts() - starts_before, 65);
    link.bus_stop();
    EXPECT_FALSE(state.op_error);
    EXPECT_EQ(pager.memory(), image);
    // 64 pages, the first without a STOP and pause before it; the last is followed by a STOP,
    // the pause and a poll, so the write cycle is over when the write returns.
    EXPECT_EQ(pager.write_cycles(), 64);
    EXPECT_EQ(clock.slept_ms(), 64 * Link::kPagePauseMs);
    EXPECT_FALSE(pager.busy());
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
    EXPECT_EQ(clock.slept_ms(), 3 * Link::kPagePauseMs);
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

// Every fault of the simulated pager against each of the three operations. Each cell ends either
// with exactly one failure message and op_error set, or with a correct outcome: a read that gives
// the bytes the pager sends, a write whose verify succeeds with the pager holding the image, a
// verify that succeeds. The caller's STOP always leaves the master's lines released.
enum class Op { Read, Write, Verify };

// Bytes each operation puts on the bus before its last data byte is done, on a good pager: a read
// 64 x (select, word address, read select, 16 data); a write 64 x (select, word address, 16 data)
// and the last page's poll; a verify select, word address, read select and 1024 data.
constexpr std::uint64_t kReadBytes = 64 * 19;
constexpr std::uint64_t kWriteBytes = 64 * 18 + 1;
constexpr std::uint64_t kVerifyBytes = 3 + 1024;

// Where the verify's (or the read's) last page begins, counted from the operation's first byte.
std::uint64_t last_page_offset(Op op) {
    switch (op) {
        case Op::Read:
            return 63 * 19 + 3;
        case Op::Write:
            return kWriteBytes + 3 + 1008;
        case Op::Verify:
            return 3 + 1008;
    }
    return 0;
}

std::uint64_t end_offset(Op op) {
    switch (op) {
        case Op::Read:
            return kReadBytes;
        case Op::Write:
            return kWriteBytes + kVerifyBytes;
        case Op::Verify:
            return kVerifyBytes;
    }
    return 0;
}

using Outcome = std::optional<std::string>;  // the failure message, or nullopt for correct
constexpr auto kCorrect = std::nullopt;

struct FaultRow {
    const char* name;
    std::function<void(SimulatedPager&, Op)> arm;  // called with bytes_seen() at the start
    Outcome read, write, verify;
    bool bus_idles = true;  // false where a stuck line keeps the bus from idling

    const Outcome& expected(Op op) const {
        return op == Op::Read ? read : op == Op::Write ? write : verify;
    }
};

// A pager memory and an image whose last page is erased, as unused areas are: bytes a pulled
// pager sends (all ones) then look like good data there.
PagerMemory erased_tail(PagerMemory m) {
    std::fill(m.end() - 16, m.end(), 0xFF);
    return m;
}

class FaultTest : public SimLinkTest,
                  public ::testing::WithParamInterface<std::tuple<FaultRow, Op>> {};

TEST_P(FaultTest, EndsWithAFailureOrACorrectOutcome) {
    const auto& [row, op] = GetParam();
    pager.memory() = erased_tail(pattern_image(1));
    const PagerMemory reference = pager.memory();
    const PagerMemory image = erased_tail(pattern_image(5));
    row.arm(pager, op);
    // What the pager sends when read: its memory as armed, with a flipped bit where one is set.
    PagerMemory sent = pager.memory();
    if (pager.faults.flip_address) sent[*pager.faults.flip_address] ^= pager.faults.flip_mask;

    PagerMemory read{};
    switch (op) {
        case Op::Read:
            link.block_read(read, 0, 1023);
            link.bus_stop();
            break;
        case Op::Write:
            write_and_verify(image);
            break;
        case Op::Verify:
            link.block_verify(reference, 0, 1023);
            link.bus_stop();
            break;
    }

    const Outcome& expected = row.expected(op);
    if (expected) {
        EXPECT_EQ(host.texts(), std::vector<std::string>{*expected});
        EXPECT_TRUE(state.op_error);
    } else {
        EXPECT_FALSE(state.op_error);
        if (op == Op::Read) {
            EXPECT_TRUE(host.messages.empty()) << host.texts().front();
            EXPECT_EQ(read, sent);
        } else {
            EXPECT_EQ(host.texts(), std::vector<std::string>{"Verify Success!"});
            EXPECT_EQ(pager.memory(), op == Op::Write ? image : reference);
        }
    }
    EXPECT_EQ(state.port.shadow, kLinesReleased);
    EXPECT_EQ(pager.inp(0x378), kLinesReleased) << "the master has let go of both lines";
    // A stuck line looks to the EEPROM like a START without end; only the free lines can idle.
    if (row.bus_idles) {
        EXPECT_TRUE(pager.idle());
        EXPECT_TRUE(pager.scl() && pager.sda());
        for (const auto& v : pager.violations()) ADD_FAILURE() << v.what;
    }
}

// Arms the fault at this many bytes after the operation's first.
std::uint64_t at(const SimulatedPager& p, std::uint64_t offset) {
    return p.bytes_seen() + offset;
}

const FaultRow kFaultRows[] = {
    {"SelectRefusedThreeTimes", [](SimulatedPager& p, Op) { p.faults.refuse_selects = 3; },
     kCorrect, kCorrect, kCorrect},
    // The write's polling waits for it; the reading transfers give up at the tenth attempt.
    {"SelectAnsweredOnTheTenthAttempt", [](SimulatedPager& p, Op) { p.faults.refuse_selects = 9; },
     "Read error!", kCorrect, "Read error!"},
    {"SelectNeverAnswered", [](SimulatedPager& p, Op) { p.faults.refuse_selects = 1'000'000; },
     "Read error!", "Write error!", "Read error!"},
    {"FirstWordAddressNotTaken", [](SimulatedPager& p, Op) { p.faults.nack_byte = at(p, 1); },
     "Read error!", "Write error!", "Read error!"},
    // Reading: the read select of the first page. Writing: the first data byte.
    {"ThirdByteNotTaken", [](SimulatedPager& p, Op) { p.faults.nack_byte = at(p, 2); },
     "Read error!", "Write error!", "Read error!"},
    // Reading: the read select of page 10. Writing: a data byte. Verifying: a byte the pager
    // sends, which it cannot refuse.
    {"ReadSelectOfPageTenNotTaken",
     [](SimulatedPager& p, Op) { p.faults.nack_byte = at(p, 10 * 19 + 2); }, "Read error!",
     "Write error!", kCorrect},
    // The word address of page 10 in a read.
    {"WordAddressOfPageTenNotTaken",
     [](SimulatedPager& p, Op) { p.faults.nack_byte = at(p, 10 * 19 + 1); }, "Read error!",
     "Write error!", kCorrect},
    // Writing: a data byte of page 16. Reading: a byte the pager sends.
    {"DataByteNotTaken", [](SimulatedPager& p, Op) { p.faults.nack_byte = at(p, 2 + 300); },
     kCorrect, "Write error!", kCorrect},
    {"ClockStuckLow", [](SimulatedPager& p, Op) { p.faults.stuck = SimFaults::Stuck::SclLow; },
     "Read error!", "Write error!", "Read error!", false},
    // Every acknowledge reads as given and every byte as zero; the bus never comes free.
    {"DataStuckLow", [](SimulatedPager& p, Op) { p.faults.stuck = SimFaults::Stuck::SdaLow; },
     "Read error!", "Verify Error!", "Verify Error!", false},
    // A read gives what the pager sends; comparing finds the difference.
    {"FlippedBitOnRead",
     [](SimulatedPager& p, Op) {
         p.faults.flip_address = 700;
         p.faults.flip_mask = 0x10;
     },
     kCorrect, "Verify Error!", "Verify Error!"},
    {"PagerRemovedEarly", [](SimulatedPager& p, Op) { p.faults.remove_after_bytes = at(p, 300); },
     "Read error!", "Write error!", "Verify Error!"},
    // The verify after a write loses the pager after 500 of its bytes.
    {"PagerRemovedWhileVerifyingAWrite",
     [](SimulatedPager& p, Op) { p.faults.remove_after_bytes = at(p, kWriteBytes + 500); },
     kCorrect,  // a read or verify alone is over before then
     "Verify Error!", kCorrect},
    // Pulled out during the last page, which holds other bytes than the erased ones the image
    // expects: the rest reads as all ones, which matches the image.
    {"PagerRemovedDuringTheLastPage",
     [](SimulatedPager& p, Op op) {
         std::fill(p.memory().end() - 8, p.memory().end(), 0x00);
         p.faults.remove_after_bytes = at(p, last_page_offset(op) + 8);
     },
     "Read error!", "Read error!", "Read error!"},
    {"PagerRemovedAfterTheLastByte",
     [](SimulatedPager& p, Op op) { p.faults.remove_after_bytes = at(p, end_offset(op)); },
     "Read error!", "Read error!", "Read error!"},
    {"WriteCycleBeyondThePollingLimit",
     [](SimulatedPager& p, Op) { p.faults.write_cycle_us = 600'000; }, kCorrect, "Write error!",
     kCorrect},
    // The slowest the 24C08 family allows, and slower: the last page waits like the others.
    {"WriteCycleOfTenMilliseconds", [](SimulatedPager& p, Op) { p.faults.write_cycle_us = 10'000; },
     kCorrect, kCorrect, kCorrect},
    {"WriteCycleOfTwentyMilliseconds",
     [](SimulatedPager& p, Op) { p.faults.write_cycle_us = 20'000; }, kCorrect, kCorrect, kCorrect},
};

std::string cell_name(const ::testing::TestParamInfo<std::tuple<FaultRow, Op>>& info) {
    static constexpr const char* kOps[] = {"Read", "Write", "Verify"};
    return std::string(std::get<0>(info.param).name) + "_" +
           kOps[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         ::testing::Combine(::testing::ValuesIn(kFaultRows),
                                            ::testing::Values(Op::Read, Op::Write, Op::Verify)),
                         cell_name);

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
