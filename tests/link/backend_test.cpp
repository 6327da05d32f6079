// Choosing the backend, and what the ppdev backend tells the operator when a port is out of reach.
#include "link/backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "link/bus_trace.h"
#include "link/direct_port_io.h"
#include "link/ppdev_port_io.h"
#include "common/unprivileged.h"
#include "link_fixture.h"

namespace rv617::test {
namespace {

using B = LinkOptions::Backend;

// Each test gets a fresh directory made by mkdtemp, and TearDown removes it with everything in it.
// The tests build fake proc and dev trees inside it, so PpdevPortIo can be pointed at them instead
// of the real system.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the name must be a writable array
        // rather than a pointer to a literal.
        char name[] = "/tmp/rv617-backend-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Parent directories are made first, so a nested fake file such as proc/parport0/base-addr
    // takes one call. The stream is a temporary, so the file is closed and flushed by the end of
    // the statement.
    void write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::filesystem::path dir;
};

using FactoryTest = TempDirTest;

// With both a sim file and a trace file, the simulated pager is wrapped in a BusTrace. That is why
// backend.io and backend.pager are different objects here.
TEST_F(FactoryTest, SimulatedPagerWithTraceRunsEndToEnd) {
    SimClock clock;
    RecordingHost host;
    LinkState state;
    LinkOptions options;
    options.backend = B::Simulated;
    options.sim_file = (dir / "pager.bin").string();
    options.trace_file = (dir / "bus.vcd").string();
    {
        LinkBackend backend = make_port_io(options, clock, pattern_image(6));
        ASSERT_NE(backend.pager, nullptr);
        EXPECT_NE(static_cast<PortIo*>(backend.pager), backend.io.get()) << "wrapped in the trace";
        EXPECT_NE(dynamic_cast<BusTrace*>(backend.io.get()), nullptr);
        Link link(*backend.io, clock, host, state);
        ASSERT_TRUE(link.find_board());
        // Reading one byte back and comparing it with pattern_image(6) shows the pager holds the
        // image passed to make_port_io.
        EXPECT_EQ(link.eep_read1(0x3E1), pattern_image(6)[0x3E1]);
    }
    // The sim file holds the whole pager memory, 1024 bytes, the same range that the 0..1023 block
    // operations cover.
    EXPECT_EQ(std::filesystem::file_size(dir / "pager.bin"), 1024u);
    EXPECT_GT(std::filesystem::file_size(dir / "bus.vcd"), 100u);
}

TEST_F(FactoryTest, EachBackendIsMadeAsAsked) {
    SimClock clock;
    LinkOptions options;
    options.backend = B::Ppdev;
    // A Ppdev backend is made even with no devices present; only its type is checked here.
    EXPECT_NE(dynamic_cast<PpdevPortIo*>(make_port_io(options, clock, {}).io.get()), nullptr);
    options.backend = B::Simulated;
    const LinkBackend sim = make_port_io(options, clock, {});
    // With no trace file, nothing wraps the pager, so the pager and the io are the same object.
    EXPECT_EQ(static_cast<PortIo*>(sim.pager), sim.io.get());
}

TEST_F(FactoryTest, PortsNamedByTheOperator) {
    SimClock clock;
    LinkOptions options;
    options.backend = B::Simulated;
    options.port = "0xD010";
    const LinkBackend sim = make_port_io(options, clock, {});
    EXPECT_EQ(sim.pager->base(), 0xD010);
    EXPECT_EQ(sim.only_port, std::optional<std::uint16_t>(0xD010));
    options.port = "/dev/parport1";
    // A /dev/parport path cannot name a port of the simulated backend, so make_port_io throws.
    EXPECT_THROW(make_port_io(options, clock, {}), std::runtime_error);

    // Accepted forms are 0x plus hex digits of either case up to 0xFFFF, or /dev/parport followed
    // by a number. Bare decimal, an empty hex part, 0x10000, a missing number and other device
    // names are all refused.
    for (const char* good : {"0x378", "0xd010", "/dev/parport0", "/dev/parport12"})
        EXPECT_TRUE(is_port_text(good)) << good;
    for (const char* bad : {"", "0x", "0x10000", "378", "/dev/parport", "/dev/lp0", "0xZZ"})
        EXPECT_FALSE(is_port_text(bad)) << bad;
}

// Only the first number on each base-addr line is the base: 888 is 0x378, and 1912 is ignored.
// 53264 is 0xD010 and 632 is 0x278. parport10 must come after parport2, which a sort by name would
// not give.
TEST_F(FactoryTest, KernelPortsByNumberAndDevice) {
    const auto proc = dir / "proc";
    write(proc / "parport0" / "base-addr", "888\t1912\n");
    write(proc / "parport2" / "base-addr", "53264\n");  // 0xD010, an add-in card
    write(proc / "parport10" / "base-addr", "632\n");
    PpdevPortIo io(proc.string(), "/dev");
    const std::vector<SystemPort> ports = io.system_ports();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].base, 0x378);
    EXPECT_EQ(ports[0].device, "/dev/parport0");
    EXPECT_EQ(ports[1].base, 0xD010);
    EXPECT_EQ(ports[2].device, "/dev/parport10");  // by number, not by name
    // base_of_device goes from a device path back to its base through the same proc entries, so
    // parport3, which has none, gives nullopt.
    EXPECT_EQ(io.base_of_device("/dev/parport2"), std::optional<std::uint16_t>(0xD010));
    EXPECT_EQ(io.base_of_device("/dev/parport3"), std::nullopt);
}

// A trace file in a directory that does not exist must fail with the file's name in the message. A
// 3-byte sim file, shorter than the pager memory, must also throw.
TEST_F(FactoryTest, BadFilesAreReportedByName) {
    SimClock clock;
    LinkOptions options;
    options.backend = B::Simulated;
    options.trace_file = (dir / "none" / "bus.vcd").string();
    try {
        make_port_io(options, clock, {});
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bus.vcd"), std::string::npos);
    }
    write(dir / "short.bin", "abc");
    options.trace_file.clear();
    options.sim_file = (dir / "short.bin").string();
    EXPECT_THROW(make_port_io(options, clock, {}), std::runtime_error);
}

// The reasons reach the operator as the detail text of "The Board is not responding!".
struct PpdevCase {
    const char* name;
    // make_proc builds the fake proc tree, and make_device puts an empty regular file at
    // dev/parport0. detail_contains is the text the warning's detail must hold.
    bool make_proc;
    bool make_device;
    const char* detail_contains;
};

// Combines the temporary-directory fixture with the per-case parameter.
class PpdevProblemTest : public TempDirTest, public ::testing::WithParamInterface<PpdevCase> {};

TEST_P(PpdevProblemTest, FindBoardGivesTheReasonAsDetail) {
    const PpdevCase& c = GetParam();
    const auto proc = dir / "proc";
    const auto dev = dir / "dev";
    std::filesystem::create_directories(dev);
    if (c.make_proc) {
        write(proc / "parport0" / "base-addr", "888\t1912\n");
        write(proc / "default" / "timeslice", "200\n");
    }
    // An empty regular file exists under the device name but is no parallel port, so opening it as
    // one fails.
    if (c.make_device) write(dev / "parport0", "");  // not a parallel port device
    PpdevPortIo io(proc.string(), dev.string());
    SimClock clock;
    RecordingHost host;
    LinkState state;
    Link link(io, clock, host, state);

    EXPECT_FALSE(link.find_board());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The Board is not responding!");
    EXPECT_EQ(host.messages[0].icon, Icon::Warning);
    EXPECT_NE(host.messages[0].detail.find(c.detail_contains), std::string::npos)
        << host.messages[0].detail;
    // A newline in the detail would mean a reason was reported more than once.
    EXPECT_EQ(host.messages[0].detail.find('\n'), std::string::npos) << "each reason once";
    EXPECT_EQ(io.inp(0x379), 0xFF) << "an unreachable port reads as all ones";
    if (c.make_proc) {
        // The base 0x378 maps to port 0 only when the fake proc tree lists it; 0x278 is never
        // listed, in any case.
        EXPECT_EQ(io.port_number(0x378), std::optional<int>(0));
    }
    EXPECT_EQ(io.port_number(0x278), std::nullopt);
}

// No proc tree suggests loading both modules, and a proc tree without a device suggests only
// ppdev. A device that is not a port is named with its base, which is 888, that is 0x378. The
// lambda makes each case's name the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Reasons, PpdevProblemTest,
    ::testing::Values(PpdevCase{"NoParportDriver", false, false, "modprobe parport_pc ppdev"},
                      PpdevCase{"NoPpdevModule", true, false, "modprobe ppdev"},
                      PpdevCase{"NotAPortDevice", true, true, "/parport0 (port 0x378)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A device the operator may not open is named with its owner, group and mode, so the operator
// knows which group to join. Run as an unprivileged user: root opens anything.
TEST_F(FactoryTest, PermissionProblemNamesOwnerGroupAndMode) {
    namespace fs = std::filesystem;
    write(dir / "proc/parport0/base-addr", "888\t1912\n");
    write(dir / "dev/parport0", "");
    // Directories are 0755 so the unprivileged user can reach the proc file and get as far as
    // opening the device. base-addr is 0444 so it stays readable.
    for (const fs::path& p : {dir, dir / "proc", dir / "proc/parport0", dir / "dev"})
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir / "proc/parport0/base-addr",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Mode 0600 lets only the test's own user open the device, so the other user's open is
    // refused.
    fs::permissions(dir / "dev/parport0", fs::perms::owner_read | fs::perms::owner_write);
    // find_board runs inside as_unprivileged, and the detail text is brought back out as the
    // lambda's result. "no message" makes the checks below fail with readable output when nothing
    // was reported.
    const std::string detail = test::as_unprivileged([this] {
        PpdevPortIo io((dir / "proc").string(), (dir / "dev").string());
        SimClock clock;
        RecordingHost host;
        LinkState state;
        Link link(io, clock, host, state);
        link.find_board();
        return host.messages.empty() ? std::string("no message") : host.messages[0].detail;
    });
    // The owner is looked up the same way the message is expected to name it: the user name, or
    // the numeric uid when there is no passwd entry.
    struct stat st {};
    ASSERT_EQ(::stat((dir / "dev/parport0").c_str(), &st), 0);
    const passwd* pw = ::getpwuid(st.st_uid);
    const std::string owner = pw ? pw->pw_name : std::to_string(st.st_uid);
    EXPECT_NE(detail.find("Permission denied on " + (dir / "dev/parport0").string() + " (owner " +
                          owner),
              std::string::npos)
        << detail;
    EXPECT_NE(detail.find("mode 0600): add your user to that group"), std::string::npos) << detail;
}

// The refusal text carries the system's error text for the errno. Only EPERM adds the hint about
// root, and the port is written in hex.
TEST(DirectIo, RefusalSaysWhatTheSystemAnswered) {
    const std::string perm = direct_io_refusal(0x378, EPERM);
    EXPECT_NE(perm.find("Operation not permitted"), std::string::npos) << perm;
    EXPECT_NE(perm.find("needs root"), std::string::npos) << perm;
    const std::string nosys = direct_io_refusal(0x378, ENOSYS);
    EXPECT_NE(nosys.find("Function not implemented"), std::string::npos) << nosys;
    EXPECT_EQ(nosys.find("root"), std::string::npos) << nosys;
    EXPECT_NE(nosys.find("0x378"), std::string::npos) << nosys;
}

}  // namespace
}  // namespace rv617::test
