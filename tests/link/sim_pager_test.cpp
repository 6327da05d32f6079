// The simulated pager as a 24C08 on the board: what it stores, what it answers, what it checks.
#include "link/sim_pager.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/unprivileged.h"
#include "link_fixture.h"

namespace rv617::test {
namespace {

using SimPagerTest = SimLinkTest;

// In the data register a set bit pulls its line low: bit 1 is the data line and bit 0 the clock,
// so 0xFE holds data low with the clock high, and 0xFD holds the clock low with data released. The
// status values 0x08 and 0x00 are what the board reports for these two line states.
TEST_F(SimPagerTest, BoardInvertsBothDirections) {
    pager.out(0x378, 0xFE);  // data pulled low
    EXPECT_EQ(pager.inp(0x379), 0x08);
    EXPECT_FALSE(pager.sda());
    EXPECT_TRUE(pager.scl());
    pager.out(0x378, 0xFD);  // clock pulled low, data released
    EXPECT_EQ(pager.inp(0x379), 0x00);
    EXPECT_FALSE(pager.scl());
    EXPECT_EQ(pager.inp(0x378), 0xFD) << "the data register reads back";
    pager.out(0x378, 0xFC);
    // The board sits only at 0x378, so the status ports of the other two fixed bases read 0xFF,
    // like an empty port.
    EXPECT_EQ(pager.inp(0x279), 0xFF) << "no board there";
    EXPECT_EQ(pager.inp(0x3BD), 0xFF);
}

// A page write starting at 0x21E fills a 16-byte buffer whose address wraps within 0x210–0x21F, so
// 20 data bytes overwrite the first four again.
TEST_F(SimPagerTest, PageBufferWrapsInsideItsPage) {
    PagerMemory expected = pager.memory();
    link.bus_start();
    ASSERT_TRUE(link.send_byte(control_byte(0x21E)));
    ASSERT_TRUE(link.send_byte(0x1E));
    for (int n = 0; n < 20; ++n) {
        ASSERT_TRUE(link.send_byte(static_cast<std::uint8_t>(n + 1)));
        // Worked numbers: n=0 goes to 0x21E, n=1 to 0x21F, n=2 wraps to 0x210, and n=17 gives
        // (0xE+17)&0xF = 15, landing on 0x21F again, so the last byte written to each address
        // wins.
        expected[0x210 + ((0xE + n) & 0xF)] = static_cast<std::uint8_t>(n + 1);
    }
    EXPECT_EQ(pager.memory(), pattern_image(1)) << "nothing is stored before the STOP";
    link.bus_stop();
    EXPECT_EQ(pager.memory(), expected);
    // The whole page, wrap included, is stored by one write cycle at the STOP.
    EXPECT_EQ(pager.write_cycles(), 1);
    EXPECT_TRUE(pager.violations().empty());
}

// A repeated START ends the write without a STOP, so the buffered byte 0x99 is thrown away and no
// write cycle starts.
TEST_F(SimPagerTest, PageWithoutStopIsDropped) {
    link.bus_start();
    link.send_byte(control_byte(0x40));
    link.send_byte(0x40);
    link.send_byte(0x99);
    link.bus_start();  // repeated START instead of STOP
    link.bus_stop();
    EXPECT_EQ(pager.memory(), pattern_image(1));
    EXPECT_EQ(pager.write_cycles(), 0);
    EXPECT_FALSE(pager.busy());
}

// A select and a word address with no data byte before the STOP store nothing.
TEST_F(SimPagerTest, AddressOnlyWriteStartsNoWriteCycle) {
    link.bus_start();
    link.send_byte(control_byte(0x155));
    link.send_byte(0x55);
    link.bus_stop();
    EXPECT_EQ(pager.write_cycles(), 0);
    // ...but sets the address counter, which a read select continues from.
    link.bus_start();
    // 0xA1 has its block bits clear, yet the byte comes from 0x155 in block 1, so the read follows
    // the address counter and not the block bits of the read select; true ends the read after this
    // byte.
    ASSERT_TRUE(link.send_byte(0xA1));
    EXPECT_EQ(link.recv_byte(true), pager.memory()[0x155]);
    link.bus_stop();
}

// The parameter is a write cycle length in microseconds; 0 keeps the pager's default.
class WriteCycleTest : public SimLinkTest, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(WriteCycleTest, NoAcknowledgeUntilTheWriteCycleIsOver) {
    const std::int64_t cycle_us = GetParam();
    if (cycle_us) pager.faults.write_cycle_us = cycle_us;
    // The default is 5,000 us, which gives length_ns = 5,000,000.
    const std::int64_t length_ns = pager.faults.write_cycle_us * 1000;
    link.bus_start();
    link.send_byte(control_byte(0x80));
    link.send_byte(0x80);
    link.send_byte(0x42);
    const std::int64_t before_stop = clock.now_ns();
    link.bus_stop();
    EXPECT_EQ(pager.memory()[0x80], 0x42);
    EXPECT_TRUE(pager.busy());
    link.bus_start();
    // While the write cycle runs, the pager does not acknowledge a select.
    EXPECT_FALSE(link.send_byte(control_byte(0)));
    link.bus_stop();
    // The STOP condition falls within the stop sequence; the cycle runs its length from there.
    ASSERT_LT(clock.now_ns(), before_stop + length_ns);
    // Moves the clock to exactly before_stop + length_ns; the cycle began a little after
    // before_stop, so the pager must still be busy here and free 100 us later.
    clock.advance_ns(before_stop + length_ns - clock.now_ns());
    EXPECT_TRUE(pager.busy());
    clock.advance_ns(100'000);
    EXPECT_FALSE(pager.busy());
    link.bus_start();
    EXPECT_TRUE(link.send_byte(control_byte(0)));
    link.bus_stop();
}

// 0 tests the default, and 2,000 and 12,000 test cycles shorter and longer than it.
INSTANTIATE_TEST_SUITE_P(Lengths, WriteCycleTest,
                         ::testing::Values(0 /* the 5 ms default */, 2'000, 12'000));

TEST_F(SimPagerTest, DefaultWriteCycleIsFiveMilliseconds) {
    EXPECT_EQ(pager.faults.write_cycle_us, 5'000);
}

// A sequential read runs on across pages and blocks and wraps from 1023 to 0.
TEST_F(SimPagerTest, SequentialReadRunsOnAndWraps) {
    // 0x00E crosses a 16-byte page, 0x0FE crosses into block 1 at 0x100, and 0x3FD wraps: 0x3FD,
    // 0x3FE, 0x3FF, 0x000, 0x001.
    for (int start : {0x00E, 0x0FE, 0x3FD}) {
        link.bus_start();
        ASSERT_TRUE(link.send_byte(control_byte(start)));
        link.send_byte(static_cast<std::uint8_t>(start & 0xFF));
        link.bus_start();
        // Setting bit 0 of the same control byte turns it into the read select after the repeated
        // START.
        link.send_byte(static_cast<std::uint8_t>(control_byte(start) | 1));
        for (int n = 0; n < 5; ++n) {
            // The fifth byte, n == 4, is read with true, which ends the read.
            EXPECT_EQ(link.recv_byte(n == 4), pager.memory()[(start + n) & 1023])
                << start << "+" << n;
        }
        link.bus_stop();
    }
    EXPECT_TRUE(pager.violations().empty());
}

// One device select byte and whether the pager acknowledges it.
struct SelectByte {
    std::uint8_t byte;
    bool answers;
};

class DeviceSelectTest : public SimLinkTest, public ::testing::WithParamInterface<SelectByte> {};

// The upper nibble must be 1010 and bit 3 clear; bits 1 and 2 may take any value (0xA6, 0xA7),
// while 0xA8 (bit 3 set) and 0xB0 (upper nibble 1011) get no answer.
TEST_P(DeviceSelectTest, AnswersOnlyTo1010WithA2Low) {
    link.bus_start();
    EXPECT_EQ(link.send_byte(GetParam().byte), GetParam().answers);
    // A pager sending data holds the line; end the read before the STOP.
    if (GetParam().answers && (GetParam().byte & 1)) link.recv_byte(true);
    link.bus_stop();
    // Each case, answered or not, must leave the pager back at idle after the STOP.
    EXPECT_TRUE(pager.idle());
}

INSTANTIATE_TEST_SUITE_P(Bytes, DeviceSelectTest,
                         ::testing::Values(SelectByte{0xA0, true}, SelectByte{0xA6, true},
                                           SelectByte{0xA7, true}, SelectByte{0xA8, false},
                                           SelectByte{0xAE, false}, SelectByte{0xB0, false},
                                           SelectByte{0x50, false}, SelectByte{0x00, false}));

// Raw register writes with the time before each, to break the rules on purpose.
struct Step {
    // The raw byte written to the data register at 0x378.
    std::uint8_t value;
    std::int64_t after_us;  // time passed before this write
};

// A named sequence of raw steps and the violation kinds it must record, in order.
struct RuleCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<BusViolation::Kind> expected;
};

class BusRuleTest : public ::testing::TestWithParam<RuleCase> {};

// The steps bypass Link and write straight to the pager, so the order and spacing of line changes
// are exactly what the case lists.
TEST_P(BusRuleTest, RecordsWhatTheMasterDidWrong) {
    SimClock clock;
    SimulatedPager pager(clock, pattern_image());
    for (const Step& s : GetParam().steps) {
        // The step's delay is advanced before its write, so the first step's 0 writes at time
        // zero.
        clock.advance_ns(s.after_us * 1000);
        pager.out(0x378, s.value);
    }
    std::vector<BusViolation::Kind> kinds;
    for (const auto& v : pager.violations()) kinds.push_back(v.kind);
    EXPECT_EQ(kinds, GetParam().expected);
}

using K = BusViolation::Kind;
// START: FC FE FF, then bits as (data, clock high, clock low).
INSTANTIATE_TEST_SUITE_P(
    Rules, BusRuleTest,
    ::testing::Values(
        RuleCase{"StopInTheMiddleOfAByte",
                 {{0xFC, 0},
                  {0xFE, 30},
                  {0xFF, 30},
                  {0xFD, 30},
                  {0xFC, 30},
                  {0xFD, 30},
                  {0xFF, 30},
                  {0xFE, 30},
                  {0xFC, 30}},
                 {K::StartStopMidByte}},
        RuleCase{"ShortClockHigh",
                 {{0xFC, 0}, {0xFE, 30}, {0xFF, 30}, {0xFD, 30}, {0xFC, 30}, {0xFD, 10}},
                 {K::ShortClockPhase}},
        RuleCase{
            "ShortClockLow", {{0xFC, 0}, {0xFE, 30}, {0xFF, 30}, {0xFE, 20}}, {K::ShortClockPhase}},
        RuleCase{"BothLinesInOneWrite",
                 {{0xFC, 0}, {0xFE, 30}, {0xFF, 30}, {0xFC, 30}},
                 {K::BothLinesChanged}},
        RuleCase{"StartInTheMiddleOfAByte",
                 {{0xFC, 0},
                  {0xFE, 30},
                  {0xFF, 30},
                  {0xFD, 30},
                  {0xFC, 30},
                  {0xFD, 30},
                  {0xFC, 30},
                  {0xFE, 30}},
                 {K::StartStopMidByte}},
        RuleCase{"BothLinesWhileIdleIsFine", {{0xFC, 0}, {0xFF, 30}, {0xFE, 30}, {0xFC, 30}}, {}},
        RuleCase{"FastClockWhileIdleIsFine", {{0xFC, 0}, {0xFD, 1}, {0xFC, 1}, {0xFD, 1}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A clean master: nine clocks of a byte and a STOP give no violation.
TEST_F(SimPagerTest, WholeByteThenStopIsClean) {
    // A START, a full byte with its acknowledge clock and a STOP, all through Link, give no
    // violation.
    link.bus_start();
    link.send_byte(0xA0);
    link.bus_stop();
    EXPECT_TRUE(pager.violations().empty());
}

// Each test gets its own folder from mkdtemp, and TearDown removes it together with whatever the
// test left in it.
class MemoryFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-sim-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        file = (dir / "pager.bin").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Reads the memory file back and expects exactly 1024 bytes, the size of a pager image.
    PagerMemory read_file() const {
        PagerMemory m{};
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(m.data()), m.size());
        EXPECT_EQ(in.gcount(), 1024);
        return m;
    }
    // Truncates the file and writes the given bytes at any length, which lets tests build files of
    // the wrong size.
    void write_file(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }

    std::filesystem::path dir;
    std::string file;
    SimClock clock;
    RecordingHost host;
    LinkState state;
};

// Without a file, the pager starts from the image it is given and writes the file out after each
// write cycle.
TEST_F(MemoryFileTest, MissingFileStartsFromTheFactoryImageAndSavesEveryWriteCycle) {
    const PagerMemory factory = pattern_image(4);
    {
        SimulatedPager pager(clock, factory, file);
        EXPECT_EQ(pager.memory(), factory);
        Link link(pager, clock, host, state);
        ASSERT_TRUE(link.find_board());
        PagerMemory image = factory;
        image[0x3E0] = 1;
        // 0x3E0–0x3EF is one 16-byte page, so one write cycle follows at the STOP.
        link.block_write(image, 0x3E0, 0x3EF);
        link.bus_stop();
        // On disk before the program ends, so a kill loses nothing.
        EXPECT_EQ(read_file(), image);
        pager.memory()[5] = 0xEE;  // changed behind the bus: saved at the end
    }
    PagerMemory expected = factory;
    expected[0x3E0] = 1;
    expected[5] = 0xEE;
    // After the pager is destroyed, the file holds both the bus write and the change made directly
    // in memory.
    EXPECT_EQ(read_file(), expected);
    // No temporary files left beside it.
    int entries = 0;
    // Only pager.bin may remain in the folder.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

// An existing file takes the place of the image passed to the constructor.
TEST_F(MemoryFileTest, ExistingFileIsLoaded) {
    const PagerMemory stored = pattern_image(9);
    write_file(std::vector<std::uint8_t>(stored.begin(), stored.end()));
    SimulatedPager pager(clock, pattern_image(0), file);
    EXPECT_EQ(pager.memory(), stored);
}

TEST_F(MemoryFileTest, FileOfTheWrongSizeIsRefusedAndLeftAlone) {
    // Empty, one byte short, one byte over and twice the size are all refused, and the file keeps
    // its size.
    for (std::size_t size : {0u, 1023u, 1025u, 2048u}) {
        write_file(std::vector<std::uint8_t>(size, 0x33));
        EXPECT_THROW(SimulatedPager(clock, pattern_image(), file), std::runtime_error) << size;
        EXPECT_EQ(std::filesystem::file_size(file), size);
    }
}

// The error text must name the path and say that it is a folder.
TEST_F(MemoryFileTest, AFolderIsRefusedByName) {
    try {
        SimulatedPager pager(clock, pattern_image(), dir.string());
        ADD_FAILURE() << "a folder was taken as the memory file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos) << e.what();
    }
}

// A memory file that could not be kept is found out at start, before any write the operator
// would believe kept.
TEST_F(MemoryFileTest, FileThatCannotBeKeptIsRefusedAtStart) {
    // The message ends with the system's reason text after the path.
    const std::string missing_folder = (dir / "missing-dir" / "pager.bin").string();
    try {
        SimulatedPager pager(clock, pattern_image(), missing_folder);
        ADD_FAILURE() << "started without a folder for its memory";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "The pager memory file " + missing_folder +
                                             " can not be kept: No such file or directory");
    }
    // A FIFO is refused as well.
    ASSERT_EQ(::mkfifo((dir / "fifo.bin").c_str(), 0644), 0);
    EXPECT_THROW(SimulatedPager(clock, pattern_image(), (dir / "fifo.bin").string()),
                 std::runtime_error);

    // As an ordinary user: a folder of someone else, and a read-only file of the user's own.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another owner";
    // The rest runs as an ordinary user: a root-owned 0755 folder where that user cannot create
    // pager.bin, and a 0444 file owned by that user in a folder of their own.
    const Unprivileged me = unprivileged_user();
    ::chmod(dir.c_str(), 0755);
    std::filesystem::create_directories(dir / "mine");
    ASSERT_EQ(::chown((dir / "mine").c_str(), me.uid, me.gid), 0);
    const PagerMemory stored = pattern_image(3);
    const std::string read_only = (dir / "mine" / "pager.bin").string();
    file = read_only;
    write_file(std::vector<std::uint8_t>(stored.begin(), stored.end()));
    ASSERT_EQ(::chown(read_only.c_str(), me.uid, me.gid), 0);
    ::chmod(read_only.c_str(), 0444);
    // Both paths must give the same message form with "Permission denied".
    for (const std::string& f : {(dir / "pager.bin").string(), read_only}) {
        // as_unprivileged runs the lambda as that user and returns its text, either "started" or
        // the error.
        const std::string result = as_unprivileged([&] {
            try {
                SimClock c;
                SimulatedPager pager(c, pattern_image(), f);
                return std::string("started");
            } catch (const std::runtime_error& e) {
                return std::string(e.what());
            }
        });
        EXPECT_EQ(result, "The pager memory file " + f + " can not be kept: Permission denied");
    }
    // file now names the read-only file, which the refused starts left as it was.
    EXPECT_EQ(read_file(), stored);
}

// A save that fails later (the folder removed under the running program) tells its reason once.
TEST_F(MemoryFileTest, LaterFailedSaveIsToldOnce) {
    // The file sits in a subfolder so that removing the subfolder makes every later save fail.
    std::filesystem::create_directories(dir / "sub");
    file = (dir / "sub" / "pager.bin").string();
    SimulatedPager pager(clock, pattern_image(), file);
    // With a host set, a failed save shows the host a warning.
    pager.report_to(&host);
    Link link(pager, clock, host, state);
    ASSERT_TRUE(link.find_board());
    std::filesystem::remove_all(dir / "sub");
    const PagerMemory image = pattern_image(8);
    // 64 bytes are four 16-byte pages, so four write cycles and four saves fail, yet only one
    // message is shown.
    link.block_write(image, 0, 63);  // four write cycles, four failed saves
    link.bus_stop();
    EXPECT_EQ(pager.write_cycles(), 4);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The pager memory file [" + file + "] can not be written: No such file or directory");
    EXPECT_EQ(host.messages[0].icon, Icon::Warning);
    // save() reports failure through its return value and keeps the reason in save_error().
    EXPECT_FALSE(pager.save());
    EXPECT_NE(pager.save_error().find("No such file or directory"), std::string::npos);

    // Once saves work again, a new failure is told again.
    std::filesystem::create_directories(dir / "sub");
    // A successful save clears the told state, so the failure at the next save is told again and
    // makes a second message.
    EXPECT_TRUE(pager.save());
    std::filesystem::remove_all(dir / "sub");
    EXPECT_FALSE(pager.save());
    EXPECT_EQ(host.messages.size(), 2u);
    pager.report_to(nullptr);
}

// Through a symbolic link the pager loads the target and saves into the target, and the link stays
// a link.
TEST_F(MemoryFileTest, LinkHasItsTargetWritten) {
    std::filesystem::create_directories(dir / "real");
    const PagerMemory stored = pattern_image(2);
    file = (dir / "real" / "pager.bin").string();
    write_file(std::vector<std::uint8_t>(stored.begin(), stored.end()));
    const std::string link_path = (dir / "pager-link.bin").string();
    // The relative target is resolved against the folder that holds the link.
    ASSERT_EQ(::symlink("real/pager.bin", link_path.c_str()), 0);
    {
        SimulatedPager pager(clock, pattern_image(0), link_path);
        EXPECT_EQ(pager.memory(), stored);
        pager.memory()[7] = 0x42;
        EXPECT_TRUE(pager.save());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link_path));
    PagerMemory expected = stored;
    expected[7] = 0x42;
    EXPECT_EQ(read_file(), expected);
}

}  // namespace
}  // namespace rv617::test
