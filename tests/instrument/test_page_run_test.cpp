// The test-page run on the simulated generator and the simulated clock: which slots are sent,
// the pause between pages, the boxes, and what a failing call does.
#include "instrument/test_page_run.h"

#include <gtest/gtest.h>

#include "instrument/sim_generator.h"

namespace rv617::test {
namespace {

// Nanoseconds in one millisecond, used to compare the generator's time_ns stamps.
constexpr std::int64_t kMs = 1'000'000;

// Fixture with six capcodes and no slot enabled until a test turns some on, run against the
// simulated generator, host and clock.
class RunTest : public ::testing::Test {
  protected:
    // The generator gets the fixture's clock, which is declared before it and so built first. Line
    // stamps and sleeps then share one time base.
    RunTest() : generator({}, &clock) {
        // Slot n is capcodes[n-1]; slot 6 already holds 1234567.
        request.capcodes = {"1000001", "1000002", "1000003", "1000004", "1000005", "1234567"};
        // The frequency text is scaled when sent: 4620000 becomes FREQ:CW 462000000HZ.
        request.frequency = "4620000";
        request.baud_index = 2;
        request.polarity_index = 0;
        request.gpib_address = "19";
    }
    TestPageResult run() { return run_test_pages(request, generator, host, clock); }
    // The slot each sent page was addressed to, from its "CAPn:" message line.
    std::vector<int> slots_received() const {
        std::vector<int> slots;
        for (const auto& l : generator.lines())
            if (l.bytes.rfind("PAG:POCS:MESS:DEF 'CAP", 0) == 0) slots.push_back(l.bytes[22] - '0');
        return slots;
    }

    SimClock clock;
    SimGenerator generator;
    RecordingHost host;
    TestPageRequest request;
};

TEST_F(RunTest, WorkedExampleReachesGpib0At19) {
    request.capcodes[1] = "1234567";
    request.enabled[1] = true;
    // count_index 1 sends every enabled slot. Only slot 2 is on, so this is one page of twelve
    // lines.
    request.count_index = 1;
    const auto result = run();
    EXPECT_EQ(result.outcome, TestPageResult::Outcome::Sent);
    ASSERT_EQ(generator.lines().size(), 12u);
    for (const auto& l : generator.lines()) {
        EXPECT_EQ(l.address, "gpib0,19");
        EXPECT_TRUE(l.end);
    }
    EXPECT_EQ(generator.lines()[0].bytes, "FREQ:CW 462000000HZ\n");
    EXPECT_EQ(generator.lines()[7].bytes, "PAG:POCS:MESS:DEF 'CAP2:1234567'\n");
    // 12 is the length of the message CAP2:1234567.
    EXPECT_EQ(generator.lines()[8].bytes, "PAG:POCS:MESS:LENG 12\n");
    // Open, timeout, twelve writes, close, cleanup: one complete sequence.
    const auto& calls = generator.calls();
    ASSERT_EQ(calls.size(), 16u);
    EXPECT_EQ(calls[0], "open gpib0,19");
    EXPECT_EQ(calls[1], "timeout 5000");
    EXPECT_EQ(calls[14], "close");
    EXPECT_EQ(calls[15], "cleanup");
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Transmit Success !"});
    EXPECT_EQ(host.messages[0].icon, Icon::None);
    // A single page has no pause after it.
    EXPECT_EQ(clock.slept_ms(), 0);
}

// One row of the table. enabled and sent are 1-based slot numbers, and pauses is how many 3000 ms
// waits fall between the sent pages, one fewer than their count.
struct SlotCase {
    const char* name;
    int count_index;
    std::vector<int> enabled;
    std::vector<int> sent;
    int pauses;
};

class SlotSelection : public RunTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotSelection, SendsEnabledSlotsUpToTheLast) {
    const SlotCase& c = GetParam();
    request.count_index = c.count_index;
    // Slot numbers are 1-based while enabled is indexed from 0.
    for (int slot : c.enabled) request.enabled[slot - 1] = true;
    const auto result = run();
    EXPECT_EQ(result.outcome, TestPageResult::Outcome::Sent);
    EXPECT_EQ(result.sent_slots, c.sent);
    EXPECT_EQ(slots_received(), c.sent);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Transmit Success !"});
    // Each pause is 3000 ms on the clock, waited in slices that let the window repaint.
    EXPECT_GE(clock.slept_ms(), 3000 * c.pauses);
    // 20 ms of slack allows for the last slice overrunning. Nothing but pauses is slept, as the
    // zero in the single-page test shows.
    EXPECT_LT(clock.slept_ms(), 3000 * c.pauses + 20);
    if (c.pauses > 0) {
        // Over a hundred host turns show that a pause is split up and not slept in one call.
        EXPECT_GT(host.yields, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotSelection,
    ::testing::Values(SlotCase{"OneWithSlot1Off", 0, {2, 3}, {}, 0},
                      SlotCase{"OneWithSlot1On", 0, {1, 2}, {1}, 0},
                      SlotCase{"AllWithNone", 1, {}, {}, 0},
                      SlotCase{"AllWithOneAndThree", 1, {1, 3}, {1, 3}, 1},
                      SlotCase{"AllWithSix", 1, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 5},
                      SlotCase{"NoneSelectedActsAsOne", -1, {1, 2}, {1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, PauseFallsBetweenPagesOnlyAndSkippedSlotsCostNothing) {
    request.count_index = 1;
    request.enabled[0] = request.enabled[2] = true;
    run();
    // Two pages of twelve lines each, so entries 11 and 12 are slot 1's last line and slot 3's
    // first.
    ASSERT_EQ(generator.lines().size(), 24u);
    const std::int64_t gap = generator.lines()[12].time_ns - generator.lines()[11].time_ns;
    EXPECT_GE(gap, 3000 * kMs);
    // The gap is the one 3000 ms pause plus under 20 ms of slicing.
    EXPECT_LT(gap, 3020 * kMs);
    // Nothing after the last page: the success box comes straight after it.
    EXPECT_LT(clock.now_ns() - generator.lines()[23].time_ns, 1 * kMs);
}

TEST_F(RunTest, FailingSlotEndsTheRunAndLaterSlotsAreNotTried) {
    request.count_index = 1;
    request.enabled[1] = request.enabled[4] = true;
    // Calls count from 1 across the run: open is 1 and timeout 2, so 3 is the first write of slot
    // 2, the first enabled slot.
    generator.fail_call(3, IoErrorCode::NoListener);  // the first write of slot 2
    const auto result = run();
    EXPECT_EQ(result.outcome, TestPageResult::Outcome::Failed);
    EXPECT_EQ(result.failed_slot, 2);
    // Slot 2 was the first slot tried, so nothing had been sent.
    EXPECT_TRUE(result.sent_slots.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    // The slot number sits between two fixed words, and the detail pairs the error number with the
    // backend's text.
    EXPECT_EQ(host.messages[0].text, "Capcode2Transmit Error!");
    EXPECT_EQ(host.messages[0].icon, Icon::None);
    EXPECT_EQ(host.messages[0].detail, "I/O error 3: No listener at the address (simulated)");
    // Cleaned up after the failure; slot 5 never opened.
    EXPECT_EQ(generator.calls().back(), "cleanup");
    EXPECT_EQ(generator.open_handles(), 0u);
    EXPECT_EQ(std::count(generator.calls().begin(), generator.calls().end(), "open gpib0,19"), 1);
    // No pause was reached because the failure came on the first page.
    EXPECT_EQ(clock.slept_ms(), 0);
}

TEST_F(RunTest, EmptyAddressIsTriedAndFailsOnTheFirstEnabledSlot) {
    // An empty address is not checked up front; it is joined into "gpib0," and the open fails
    // there.
    request.gpib_address = "";
    request.count_index = 1;
    request.enabled[2] = request.enabled[3] = true;
    run();
    EXPECT_EQ(generator.calls().front(), "open gpib0,");
    EXPECT_TRUE(generator.lines().empty());
    ASSERT_EQ(host.messages.size(), 1u);
    // The failure is charged to slot 3, the first enabled slot.
    EXPECT_EQ(host.messages[0].text, "Capcode3Transmit Error!");
    EXPECT_EQ(host.messages[0].detail, "I/O error 1: Invalid address \"gpib0,\"");
}

TEST_F(RunTest, AddressIsUsedAsTyped) {
    // Only address 7 answers on the simulated bus, and one page of twelve lines shows the typed
    // "7" reached it.
    generator.set_listeners({7});
    request.enabled[0] = true;
    request.gpib_address = "7";
    run();
    EXPECT_EQ(generator.lines().size(), 12u);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Transmit Success !"});
}

TEST_F(RunTest, SlotSixAtRate512Inverted) {
    request.count_index = 1;
    request.enabled[5] = true;
    request.baud_index = 1;
    // With baud_index 1 the rate line reads 512, and with polarity_index -1 the polarity line
    // reads INV.
    request.polarity_index = -1;
    // 1530000 becomes 153000000HZ, the same scaling as 4620000.
    request.frequency = "1530000";
    run();
    ASSERT_EQ(generator.lines().size(), 12u);
    EXPECT_EQ(generator.lines()[0].bytes, "FREQ:CW 153000000HZ\n");
    EXPECT_EQ(generator.lines()[4].bytes, "DM:POL INV\n");
    EXPECT_EQ(generator.lines()[5].bytes, "PAG:POCS:RATE 512\n");
    EXPECT_EQ(generator.lines()[7].bytes, "PAG:POCS:MESS:DEF 'CAP6:1234567'\n");
    EXPECT_EQ(generator.lines()[8].bytes, "PAG:POCS:MESS:LENG 12\n");
    EXPECT_EQ(generator.lines()[9].bytes, "PAG:POCS:CODE 1234567;FUNC 0\n");
}

TEST_F(RunTest, FrequencyThatIsNotANumberIsRefusedBeforeAnythingIsMade) {
    request.frequency = "46x0000";
    request.enabled[0] = true;
    bool made = false;
    // This overload takes a factory. The frequency is checked before the factory is called, so
    // made stays false.
    const auto result = run_test_pages(
        request,
        [&]() -> std::unique_ptr<InstrumentIo> {
            made = true;
            return std::make_unique<SimGenerator>();
        },
        host, clock);
    EXPECT_EQ(result.outcome, TestPageResult::Outcome::Refused);
    EXPECT_FALSE(made);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].icon, Icon::Warning);
    EXPECT_EQ(host.messages[0].text,
              "The frequency \"46x0000\" is not a number; no test page was sent.");
}

TEST_F(RunTest, BackendThatCannotBeMadeSendsNothing) {
    request.enabled[0] = true;
    const auto result = run_test_pages(
        request,
        []() -> std::unique_ptr<InstrumentIo> {
            // Whatever the factory throws is shown on a second line under the fixed text, and
            // nothing is sent.
            throw std::runtime_error("instruments.ini, line 3: unknown key \"hots\"");
        },
        host, clock);
    EXPECT_EQ(result.outcome, TestPageResult::Outcome::Refused);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The instrument cannot be used; no test page was sent.\n"
              "instruments.ini, line 3: unknown key \"hots\"");
}

// A backend whose calls fail without giving an error number.
class SilentFailure final : public InstrumentIo {
  public:
    bool fail_open = false;
    int open(const std::string&) override { return fail_open ? 0 : 1; }
    int set_timeout(int, int) override { return 0; }
    int write(int, std::string_view, bool, std::size_t&) override { return -1; }
    int close(int) override { return 0; }
    void cleanup() override { ++cleanups; }
    int last_error() override { return 0; }
    std::string error_text(int) override { return "should not be asked"; }
    int cleanups = 0;
};

// CheckedIo raises only when last_error is nonzero; with 0 it hands back the backend's -1 and 0
// unchanged.
TEST(CheckedIo, FailureWithoutErrorNumberPassesTheCheck) {
    SilentFailure io;
    CheckedIo checked(io);
    EXPECT_EQ(checked.write(1, "x", true), -1);
    io.fail_open = true;
    EXPECT_EQ(checked.open("gpib0,19"), 0);
}

TEST(CheckedIo, ErrorTextIsCutTo60Characters) {
    SimGenerator generator;
    // The first call, the open just below, fails with Timeout.
    generator.fail_call(1, IoErrorCode::Timeout);
    CheckedIo checked(generator);
    EXPECT_THROW(checked.open("gpib0,19"), InstrumentError);  // the chosen call fails
    try {
        // The second open fails on its own: an 80-digit address is invalid (error 1), and its
        // text, which repeats the address, is cut to kErrorTextMax.
        checked.open("gpib0," + std::string(80, '9'));
        FAIL() << "no error raised";
    } catch (const InstrumentError& e) {
        EXPECT_EQ(e.number(), 1);
        EXPECT_EQ(e.text().size(), CheckedIo::kErrorTextMax);
    }
}

// send_page turns a silent failure into number 0 with a fixed text naming the failed call, and
// still cleans up once.
TEST(SendPage, FailureWithoutErrorNumberStillFailsThePage) {
    SilentFailure io;
    PageFailure failure;
    EXPECT_FALSE(send_page(io, "19", PageTexts{}, &failure));
    EXPECT_EQ(failure.number, 0);
    EXPECT_EQ(failure.text, "The write failed without an error number.");
    EXPECT_EQ(io.cleanups, 1);
    io.fail_open = true;
    EXPECT_FALSE(send_page(io, "19", PageTexts{}, &failure));
    EXPECT_EQ(failure.text, "The open failed without an error number.");
}

}  // namespace
}  // namespace rv617::test
