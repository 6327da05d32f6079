// Every kind of board, simulated over the one simulated pager: the same table leaves the same
// bytes, the fault cases of the parallel-port board give the same outcomes on each kind, and what
// each adapter kind has of its own (an I2C adapter's limits and errnos, several CH341As,
// unplugging).
#include <gtest/gtest.h>
#include <linux/i2c.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <tuple>

#include "link/board.h"
#include "link/ch341_bus.h"
#include "link/i2c_bus.h"
#include "link/sim_ch341.h"
#include "link/sim_i2c_adapter.h"
#include "link_fixture.h"

namespace rv617::test {
namespace {

using Kind = LinkOptions::Board;
// The three board kinds that every parameterised test below runs on.
constexpr Kind kKinds[] = {Kind::Parport, Kind::I2cDev, Kind::Ch341a};

// Gives each kind's test-name suffix; the final return is reached only for a value outside the
// enum.
std::string kind_name(Kind k) {
    switch (k) {
        case Kind::Parport:
            return "Parport";
        case Kind::I2cDev:
            return "I2c";
        case Kind::Ch341a:
            return "Ch341a";
    }
    return "";
}

// i2c_device is set for every kind but is only meaningful to the I2cDev board. khz stays 0 unless
// a test passes a rate.
LinkOptions simulated(Kind kind, int khz = 0) {
    LinkOptions o;
    o.backend = LinkOptions::Backend::Simulated;
    o.board = kind;
    o.i2c_device = "/dev/i2c-1";
    o.khz = khz;
    return o;
}

// A simulated board of one kind on the simulated clock, found, its search's messages cleared.
struct Rig {
    // clock and host are declared before board, so both exist when the board's constructor is
    // given references to them. The pager starts out holding pattern_image(1).
    explicit Rig(Kind kind, int khz = 0)
        : board(simulated(kind, khz), clock, host, pattern_image(1)) {}
    // A failing ASSERT here returns only from find, not from the calling test. Clearing the
    // messages leaves later text checks to see only what the operation under test reported.
    void find() {
        ASSERT_TRUE(board.link().find_board()) << board.name();
        host.messages.clear();
    }
    // The verify runs only when the write set no op_error, so a failed write leaves exactly one
    // message. A bus_stop ends each pass.
    void write_and_verify(const PagerMemory& image) {
        link().block_write(image, 0, 1023);
        link().bus_stop();
        if (!board.state().op_error) {
            link().block_verify(image, 0, 1023);
            link().bus_stop();
        }
    }
    PagerLink& link() { return board.link(); }
    SimulatedPager& pager() { return *board.pager(); }

    SimClock clock;
    RecordingHost host;
    Board board;
};

class EveryKind : public ::testing::TestWithParam<Kind> {};

// 64 write cycles is 1024 bytes written in 16-byte pages.
TEST_P(EveryKind, TheSameTableLeavesTheSameBytes) {
    Rig rig(GetParam());
    rig.find();
    const PagerMemory image = pattern_image(7);
    rig.write_and_verify(image);
    EXPECT_EQ(rig.host.texts(), std::vector<std::string>{"Verify Success!"});
    EXPECT_EQ(rig.pager().memory(), image);
    EXPECT_EQ(rig.pager().write_cycles(), 64);
    PagerMemory read{};
    std::vector<int> progress;
    EXPECT_TRUE(rig.link().block_read(read, 0, 1023, [&](int a) { progress.push_back(a); }));
    rig.link().bus_stop();
    EXPECT_EQ(read, image);
    EXPECT_EQ(progress.size(), 63u);
    EXPECT_EQ(rig.link().eep_read1(0x3E1), image[0x3E1]);
    EXPECT_FALSE(rig.board.state().op_error);
    EXPECT_TRUE(rig.pager().idle());
    for (const auto& v : rig.pager().violations()) ADD_FAILURE() << v.what;
}

// The slow pager gets the same time on every board: the parallel port's pause and polling limit
// added up, from the STOP that ends a page.
TEST_P(EveryKind, ASlowWriteCycleIsWaitedOut) {
    Rig rig(GetParam());
    rig.find();
    // A 400 ms write cycle must pass without a message, while the fault table's 600 ms row fails.
    // Bytes 0..47 are three pages, and byte 47 checks the last one.
    rig.pager().faults.write_cycle_us = 400'000;
    const PagerMemory image = pattern_image(4);
    EXPECT_TRUE(rig.link().block_write(image, 0, 47));
    rig.link().bus_stop();
    EXPECT_EQ(rig.pager().memory()[47], image[47]);
    EXPECT_TRUE(rig.host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Boards, EveryKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return kind_name(info.param); });

// --- The fault cases of the parallel-port board on every kind --------------------------------
// Faults are armed by what a byte is (the nth word address, read select, data byte) rather than
// by its place on the bus, since each kind frames its transactions its own way.
enum class Op { Read, Write, Verify };
using Outcome = std::optional<std::string>;
// An empty outcome means the operation must succeed: no error message and no op_error.
constexpr auto kCorrect = std::nullopt;

// arm sets faults on the pager after the board is found. The three outcomes are the expected
// message for each operation. bus_idles is false for the stuck-line rows, where the lines cannot
// return high.
struct FaultRow {
    const char* name;
    std::function<void(SimulatedPager&)> arm;
    Outcome read, write, verify;
    bool bus_idles = true;

    const Outcome& expected(Op op) const {
        return op == Op::Read ? read : op == Op::Write ? write : verify;
    }
};

// The count is taken relative to the bytes of that role already seen, so nth 0 is the next such
// byte after arming, not the first since the rig was made.
void refuse(SimulatedPager& p, ByteRole role, std::uint64_t nth) {
    p.faults.refuse = RoleByte{role, p.role_count(role) + nth};
}
void remove_after(SimulatedPager& p, ByteRole role, std::uint64_t nth) {
    p.faults.remove_after = RoleByte{role, p.role_count(role) + nth};
}

// Sets the last 16 bytes, one page, to 0xFF.
PagerMemory erased_tail(PagerMemory m) {
    std::fill(m.end() - 16, m.end(), 0xFF);
    return m;
}

const FaultRow kFaultRows[] = {
    {"SelectRefusedThreeTimes", [](SimulatedPager& p) { p.faults.refuse_selects = 3; }, kCorrect,
     kCorrect, kCorrect},
    {"SelectAnsweredOnTheTenthAttempt", [](SimulatedPager& p) { p.faults.refuse_selects = 9; },
     "Read error!", kCorrect, "Read error!"},
    {"SelectNeverAnswered", [](SimulatedPager& p) { p.faults.refuse_selects = 1'000'000; },
     "Read error!", "Write error!", "Read error!"},
    {"FirstWordAddressNotTaken", [](SimulatedPager& p) { refuse(p, ByteRole::WordAddress, 0); },
     "Read error!", "Write error!", "Read error!"},
    // Writing: the verify's read select.
    {"FirstReadSelectNotTaken", [](SimulatedPager& p) { refuse(p, ByteRole::ReadSelect, 0); },
     "Read error!", "Read error!", "Read error!"},
    {"FirstDataByteNotTaken", [](SimulatedPager& p) { refuse(p, ByteRole::DataIn, 0); }, kCorrect,
     "Write error!", kCorrect},
    {"ReadSelectOfPageTenNotTaken", [](SimulatedPager& p) { refuse(p, ByteRole::ReadSelect, 10); },
     "Read error!", kCorrect, kCorrect},
    {"WordAddressOfPageTenNotTaken",
     [](SimulatedPager& p) { refuse(p, ByteRole::WordAddress, 10); }, "Read error!", "Write error!",
     kCorrect},
    {"DataByteNotTaken", [](SimulatedPager& p) { refuse(p, ByteRole::DataIn, 300); }, kCorrect,
     "Write error!", kCorrect},
    {"ClockStuckLow", [](SimulatedPager& p) { p.faults.stuck = SimFaults::Stuck::SclLow; },
     "Read error!", "Write error!", "Read error!", false},
    // Every acknowledge reads as given and every byte as zero.
    {"DataStuckLow", [](SimulatedPager& p) { p.faults.stuck = SimFaults::Stuck::SdaLow; },
     "Read error!", "Verify Error!", "Verify Error!", false},
    {"FlippedBitOnRead",
     [](SimulatedPager& p) {
         // Byte 700 reads back with bit 0x10 flipped. The test applies the same flip to what a
         // read must return, so a plain read succeeds while write and verify see the mismatch.
         p.faults.flip_address = 700;
         p.faults.flip_mask = 0x10;
     },
     kCorrect, "Verify Error!", "Verify Error!"},
    {"PagerRemovedEarly",
     [](SimulatedPager& p) { p.faults.remove_after_bytes = p.bytes_seen() + 300; }, "Read error!",
     "Write error!", "Verify Error!"},
    // A write sends the pager nothing to read back, so this falls into the verify after it.
    {"PagerRemovedAfterFiveHundredBytesSent",
     [](SimulatedPager& p) { remove_after(p, ByteRole::DataOut, 500); }, "Read error!",
     "Verify Error!", "Verify Error!"},
    // Pulled out during the last page, whose missing bytes read as the erased bytes expected.
    {"PagerRemovedDuringTheLastPage",
     [](SimulatedPager& p) {
         // The last eight bytes are zeroed after the test has copied the reference, so the pager's
         // contents no longer match the reference's erased tail.
         std::fill(p.memory().end() - 8, p.memory().end(), 0x00);
         remove_after(p, ByteRole::DataOut, 1015);
     },
     "Read error!", "Read error!", "Read error!"},
    {"PagerRemovedAfterTheLastByte",
     [](SimulatedPager& p) { remove_after(p, ByteRole::DataOut, 1023); }, "Read error!",
     "Read error!", "Read error!"},
    {"WriteCycleBeyondThePollingLimit",
     [](SimulatedPager& p) { p.faults.write_cycle_us = 600'000; }, kCorrect, "Write error!",
     kCorrect},
    {"WriteCycleOfTwentyMilliseconds", [](SimulatedPager& p) { p.faults.write_cycle_us = 20'000; },
     kCorrect, kCorrect, kCorrect},
};

// Each test is one row, one operation and one board kind: 18 rows by 3 operations by 3 kinds.
class FaultsOnEveryKind : public ::testing::TestWithParam<std::tuple<FaultRow, Op, Kind>> {};

TEST_P(FaultsOnEveryKind, GiveTheOutcomeOfTheParallelPort) {
    const auto& [row, op, kind] = GetParam();
    Rig rig(kind);
    rig.find();
    SimulatedPager& pager = rig.pager();
    // Every row starts from the same contents. reference is copied before arm, so a row that
    // changes memory does not change the reference.
    pager.memory() = erased_tail(pattern_image(1));
    const PagerMemory reference = pager.memory();
    const PagerMemory image = erased_tail(pattern_image(5));
    row.arm(pager);
    PagerMemory sent = pager.memory();
    // sent is what a successful read must return: the memory after arming, with any flipped bit
    // applied.
    if (pager.faults.flip_address) sent[*pager.faults.flip_address] ^= pager.faults.flip_mask;

    PagerMemory read{};
    switch (op) {
        case Op::Read:
            rig.link().block_read(read, 0, 1023);
            rig.link().bus_stop();
            break;
        case Op::Write:
            rig.write_and_verify(image);
            break;
        case Op::Verify:
            rig.link().block_verify(reference, 0, 1023);
            rig.link().bus_stop();
            break;
    }
    const Outcome& expected = row.expected(op);
    if (expected) {
        EXPECT_EQ(rig.host.texts(), std::vector<std::string>{*expected});
        EXPECT_TRUE(rig.board.state().op_error);
    } else {
        EXPECT_FALSE(rig.board.state().op_error);
        // A read is judged by its bytes. A write or verify must report "Verify Success!", with the
        // memory equal to the new image after a write or unchanged after a verify.
        if (op == Op::Read) {
            EXPECT_TRUE(rig.host.messages.empty()) << rig.host.texts().front();
            EXPECT_EQ(read, sent);
        } else {
            EXPECT_EQ(rig.host.texts(), std::vector<std::string>{"Verify Success!"});
            EXPECT_EQ(pager.memory(), op == Op::Write ? image : reference);
        }
    }
    // Unless the row stuck a line, the operation must leave the bus idle with both lines high and
    // no protocol violations.
    if (row.bus_idles) {
        EXPECT_TRUE(pager.idle());
        EXPECT_TRUE(pager.scl() && pager.sda());
        for (const auto& v : pager.violations()) ADD_FAILURE() << v.what;
    }
}

// Names each test Row_Op_Kind. kOps is indexed by the Op value, so it must stay in the order Read,
// Write, Verify.
std::string cell_name(const ::testing::TestParamInfo<std::tuple<FaultRow, Op, Kind>>& info) {
    static constexpr const char* kOps[] = {"Read", "Write", "Verify"};
    return std::string(std::get<0>(info.param).name) + "_" +
           kOps[static_cast<int>(std::get<1>(info.param))] + "_" +
           kind_name(std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultsOnEveryKind,
                         ::testing::Combine(::testing::ValuesIn(kFaultRows),
                                            ::testing::Values(Op::Read, Op::Write, Op::Verify),
                                            ::testing::ValuesIn(kKinds)),
                         cell_name);

// --- I2C adapters ----------------------------------------------------------------------------

// A simulated adapter and the bus over it, with the limits and errnos a test sets.
struct AdapterRig {
    // Unlike Rig, this runs find_board itself and returns false at the first step that fails.
    bool write_and_verify(const PagerMemory& image) {
        if (!link.find_board()) return false;
        link.block_write(image, 0, 1023);
        link.bus_stop();
        if (state.op_error) return false;
        const bool ok = link.block_verify(image, 0, 1023);
        link.bus_stop();
        return ok;
    }
    // The members are declared in the order they depend on each other: pager on clock, adapter on
    // pager, bus on adapter, link on bus. Reordering them would construct a member from one not
    // yet made.
    SimClock clock;
    RecordingHost host;
    LinkState state;
    SimulatedPager pager{clock, pattern_image(1)};
    SimI2cAdapter adapter{pager, clock, 400, "/dev/i2c-7 (test)"};
    I2cBus bus{adapter, clock, "I2C adapter /dev/i2c-7 (test)"};
    PagerLink link{bus, clock, host, state};
};

// Adapters as the tests need them: one that can only do SMBus, one that goes away.
class FakeAdapter final : public I2cAdapter {
  public:
    // Passes transfers through to the inner adapter but answers name, open and functionality
    // itself, so a test can change what the adapter claims.
    explicit FakeAdapter(I2cAdapter& inner) : inner_(inner) {}
    std::string name() const override { return "/dev/i2c-9 (fake)"; }
    std::string open() override { return {}; }
    std::uint64_t functionality() override { return functions; }
    int transfer(std::span<const I2cMessage> m) override {
        // The check uses the value before the decrement. With fail_after 40, the first 40
        // transfers pass and the 41st and all later ones give ENODEV without reaching the inner
        // adapter.
        if (fail_after && (*fail_after)-- <= 0) return ENODEV;
        return inner_.transfer(m);
    }
    // By default the fake claims plain I2C and the SMBus quick command.
    std::uint64_t functions = I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK;
    std::optional<int> fail_after;

  private:
    I2cAdapter& inner_;
};

// A page longer than the adapter's longest message goes as several writes, each with its own
// write cycle; a long read as several reads.
TEST(I2cAdapter, SplitsPagesAndReadsToTheLongestMessage) {
    // Worked through: longest 2 gives 1 byte per write and 16 pieces, 1024 cycles. 8 gives 7 bytes
    // and 3 pieces, 16 gives 15 bytes and 2 pieces, and 17 gives 16 bytes and 1 piece, 64 cycles.
    // The min with 17 keeps longer limits at one piece per page.
    for (std::size_t longest : {2u, 8u, 16u, 17u}) {
        AdapterRig rig;
        rig.adapter.limits.max_message = longest;
        const PagerMemory image = pattern_image(3);
        EXPECT_TRUE(rig.write_and_verify(image)) << longest;
        EXPECT_EQ(rig.pager.memory(), image) << longest;
        EXPECT_LE(rig.bus.max_read(), longest);
        // The word address and as many bytes as fit, in as few writes as the limit allows.
        const std::size_t per_write = std::min<std::size_t>(longest, 17) - 1;
        const int pieces = static_cast<int>((16 + per_write - 1) / per_write);
        EXPECT_EQ(rig.pager.write_cycles(), 64 * pieces) << longest;
        for (const auto& v : rig.pager.violations()) ADD_FAILURE() << v.what;
    }
}

// The real adapter's functionality already says zero-length messages are refused, so the bus polls
// by reading from the start and nothing is ever refused.
TEST(I2cAdapter, PollsByReadingWhereZeroLengthMessagesAreRefused) {
    AdapterRig rig;
    rig.adapter.limits.zero_length = false;
    const PagerMemory image = pattern_image(8);
    EXPECT_TRUE(rig.write_and_verify(image));
    EXPECT_EQ(rig.pager.memory(), image);
    EXPECT_TRUE(rig.bus.polls_by_reading());
    EXPECT_EQ(rig.adapter.refused(), 0) << "told by I2C_FUNCS, nothing was refused";

    // An adapter that claims the quick command but refuses it is found out on the first poll.
    AdapterRig liar;
    // The fake claims the quick command by default, but the adapter under it refuses it. The first
    // refusal must switch the bus to polling by reading, and there must be no second refusal.
    liar.adapter.limits.zero_length = false;
    FakeAdapter claims(liar.adapter);
    I2cBus bus(claims, liar.clock, "I2C adapter /dev/i2c-9 (fake)");
    PagerLink link(bus, liar.clock, liar.host, liar.state);
    ASSERT_TRUE(link.find_board());
    link.block_write(image, 0, 1023);
    EXPECT_TRUE(link.block_verify(image, 0, 1023));
    EXPECT_TRUE(bus.polls_by_reading());
    EXPECT_EQ(liar.adapter.refused(), 1);
}

// An adapter whose driver gives EREMOTEIO for every missing acknowledge (designware, bcm2835).
TEST(I2cAdapter, RemoteIoErrorsAreMissingAcknowledges) {
    // Both kinds of missing acknowledge come back as EREMOTEIO. Three refused selects must still
    // be waited out as ordinary missing acknowledges during polling. A refused word address
    // afterwards must give just "Read error!".
    AdapterRig rig;
    rig.adapter.address_nack = EREMOTEIO;
    rig.adapter.data_nack = EREMOTEIO;
    const PagerMemory image = pattern_image(2);
    rig.pager.faults.refuse_selects = 3;  // the first poll waits these out
    EXPECT_TRUE(rig.write_and_verify(image));
    rig.host.messages.clear();
    refuse(rig.pager, ByteRole::WordAddress, 0);
    PagerMemory read{};
    EXPECT_FALSE(rig.link.block_read(read, 0, 15));
    EXPECT_EQ(rig.host.texts(), std::vector<std::string>{"Read error!"});
}

TEST(I2cAdapter, AnSmbusOnlyAdapterIsNotABoard) {
    AdapterRig rig;
    FakeAdapter smbus(rig.adapter);
    // Without I2C_FUNC_I2C the adapter cannot run the plain I2C messages the bus needs, so
    // find_board must fail and name the adapter in the detail.
    smbus.functions = I2C_FUNC_SMBUS_BYTE_DATA | I2C_FUNC_SMBUS_I2C_BLOCK;
    I2cBus bus(smbus, rig.clock, "I2C adapter /dev/i2c-9 (fake)");
    PagerLink link(bus, rig.clock, rig.host, rig.state);
    EXPECT_FALSE(link.find_board());
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].text, "The Board is not responding!");
    EXPECT_NE(
        rig.host.messages[0].detail.find("I2C adapter /dev/i2c-9 (fake): the adapter does SMBus "
                                         "transfers only"),
        std::string::npos)
        << rig.host.messages[0].detail;
}

// A USB bridge pulled out mid-transfer fails the transfer at once, with its usual message.
TEST(I2cAdapter, AnAdapterGoneMidTransferFailsIt) {
    for (Op op : {Op::Read, Op::Write}) {
        AdapterRig rig;
        FakeAdapter gone(rig.adapter);
        // 40 transfers are enough to get through find_board, so the failure lands inside the block
        // operation.
        gone.fail_after = 40;
        I2cBus bus(gone, rig.clock, "I2C adapter /dev/i2c-9 (fake)");
        PagerLink link(bus, rig.clock, rig.host, rig.state);
        ASSERT_TRUE(link.find_board());
        const std::int64_t t0 = rig.clock.now_ns();
        PagerMemory buffer = pattern_image(6);
        if (op == Op::Read) {
            EXPECT_FALSE(link.block_read(buffer, 0, 1023));
        } else {
            EXPECT_FALSE(link.block_write(buffer, 0, 1023));
        }
        EXPECT_EQ(rig.host.texts(),
                  std::vector<std::string>{op == Op::Read ? "Read error!" : "Write error!"});
        // 400 ms is the write cycle that a successful wait must cover. The ENODEV failure must
        // come back well before that, instead of being polled until the limit.
        EXPECT_LT(rig.clock.now_ns() - t0, 400'000'000) << "no waiting out the polling limit";
    }
}

// --- CH341A ----------------------------------------------------------------------------------

struct Ch341Rig {
    // which picks one device by BUS-ADDR or serial; when empty, the only device plugged in is
    // used. bus is declared after usb, because it takes a reference to usb.
    explicit Ch341Rig(std::string which = {}, int khz = 100)
        : bus(usb, clock, std::move(which), khz) {}
    // Adds a simulated CH341A at the given USB bus number and address on top of a pager. The
    // returned reference lets the test set faults on it.
    SimCh341& plug(SimulatedPager& p, int bus_number, int address, std::string serial = {}) {
        return usb.add(p, clock, {bus_number, address, std::move(serial), {}});
    }
    SimClock clock;
    RecordingHost host;
    LinkState state;
    SimulatedPager first{clock, pattern_image(1)};
    SimulatedPager second{clock, pattern_image(2)};
    SimUsbSystem usb;
    Ch341Bus bus;
    PagerLink link{bus, clock, host, state};
};

TEST(Ch341a, SeveralAreToldApartByBusAndAddressOrSerial) {
    struct Case {
        const char* which;
        int pager;  // 0: none found
        const char* detail;
    };
    // With two devices plugged in, an empty choice is refused with a list of both. "3-9" and the
    // serial "B2" both pick the second, and an unknown "4-7" lists those present.
    const Case cases[] = {
        {"", 0,
         "Several CH341As are plugged in (3-7, 3-9 (serial B2)): name one with "
         "--board=ch341a:BUS-ADDR."},
        {"3-9", 2, ""},
        {"B2", 2, ""},
        {"3-7", 1, ""},
        {"4-7", 0, "No CH341A 4-7 is plugged in (there is 3-7, 3-9 (serial B2))."},
    };
    for (const Case& c : cases) {
        Ch341Rig rig(c.which);
        rig.plug(rig.first, 3, 7);
        rig.plug(rig.second, 3, 9, "B2");
        const bool found = rig.link.find_board();
        EXPECT_EQ(found, c.pager != 0) << c.which;
        if (!found) {
            ASSERT_EQ(rig.host.messages.size(), 1u);
            EXPECT_EQ(rig.host.messages[0].detail, c.detail);
            continue;
        }
        // The byte at 0x123 is compared with the chosen pager's memory, to show which device was
        // actually opened.
        SimulatedPager& mine = c.pager == 1 ? rig.first : rig.second;
        EXPECT_EQ(rig.link.eep_read1(0x123), mine.memory()[0x123]) << c.which;
    }
}

TEST(Ch341a, UnpluggedMidTransferIsTheErrorOfAPulledPager) {
    for (Op op : {Op::Read, Op::Write, Op::Verify}) {
        Ch341Rig rig;
        SimCh341& ch341 = rig.plug(rig.first, 1, 4);
        ASSERT_TRUE(rig.link.find_board());
        // The device goes away 20 packets after the search, so the block operation in progress
        // fails part way through.
        ch341.unplug_after_packets = ch341.packets() + 20;
        PagerMemory buffer = pattern_image(3);
        switch (op) {
            case Op::Read:
                EXPECT_FALSE(rig.link.block_read(buffer, 0, 1023));
                break;
            case Op::Write:
                EXPECT_FALSE(rig.link.block_write(buffer, 0, 1023));
                break;
            case Op::Verify:
                EXPECT_FALSE(rig.link.block_verify(rig.first.memory(), 0, 1023));
                break;
        }
        rig.link.bus_stop();
        EXPECT_EQ(rig.host.texts(),
                  std::vector<std::string>{op == Op::Write ? "Write error!" : "Read error!"});
        // Looked for again, it is gone.
        rig.host.messages.clear();
        // The second search must no longer find the device, and it reports the USB id it looks
        // for.
        EXPECT_FALSE(rig.link.find_board());
        EXPECT_EQ(rig.host.messages[0].detail, "No CH341A (USB 1a86:5512) is plugged in.");
    }
}

TEST(Ch341a, TheClockRateIsSetAndTheStreamIsWellFormed) {
    for (int khz : kCh341Speeds) {
        Ch341Rig rig("", khz);
        SimCh341& ch341 = rig.plug(rig.first, 1, 4);
        ASSERT_TRUE(rig.link.find_board());
        EXPECT_EQ(ch341.khz(), khz);
        // The image is seeded with the rate, so each rate writes its own contents, and a stale
        // image from another rate would not match.
        const PagerMemory image = pattern_image(khz);
        rig.link.block_write(image, 0, 1023);
        rig.link.bus_stop();
        EXPECT_TRUE(rig.link.block_verify(image, 0, 1023));
        rig.link.bus_stop();
        EXPECT_EQ(ch341.bad_packets(), 0);
        EXPECT_EQ(rig.first.memory(), image);
    }
}

TEST(Ch341a, ClaimedByAnotherProgramIsBusy) {
    Ch341Rig rig;
    // A device marked as claimed must be reported busy by its bus and address, rather than as not
    // plugged in.
    rig.plug(rig.first, 1, 4).claimed = true;
    EXPECT_FALSE(rig.link.find_board());
    EXPECT_EQ(rig.host.messages[0].detail,
              "CH341A 1-4: it is busy: another program has claimed it.");
}

}  // namespace
}  // namespace rv617::test
