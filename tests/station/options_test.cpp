// The options of the window and the command line, parsed by the one parser they share.
#include "station/options.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <optional>
#include <vector>

namespace rv617 {
namespace {

using B = LinkOptions::Backend;

// Sends command-line words through add_station_options, plus add_table_argument for the window's
// file, and parse_command_line on a fresh CLI::App. It then checks the ParseOutcome and the
// StationOptions fields. proceed says whether the program goes on. When it stops, exit_code is 2
// for a refused word and 0 for --help or --version. Refusals go to stderr and help or version text
// to stdout, and the tests capture both. OptionCase and BoardCase are table rows: the words given,
// whether they are taken, and the link settings expected afterwards.
struct OptionCase {
    const char* arg;
    // taken is the proceed value expected.
    bool taken;
    // Refused words leave the backend at Ppdev in every case here, the same as when only --trace
    // is given.
    B backend;
    std::string sim_file;
    std::string trace_file;
};

class OptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTest, ParsesLinkOptions) {
    const OptionCase& c = GetParam();
    StationOptions options;
    // A new App and StationOptions per case, because the parser keeps state from a parse and the
    // options are bound to this struct.
    CLI::App app("test", "rv617t");
    add_station_options(app, options);
    // argc 2: the program name and the one word under test.
    const char* argv[] = {"rv617t", c.arg};
    testing::internal::CaptureStderr();
    const ParseOutcome out = parse_command_line(app, 2, argv);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.proceed, c.taken) << c.arg;
    if (!c.taken) {
        EXPECT_EQ(out.exit_code, 2);
        // One line naming the problem, then the hint.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        EXPECT_NE(err.find(kUsageHint), std::string::npos);
    }
    // Checked after a refusal too, so a refused word must not have half-filled the link settings.
    EXPECT_EQ(options.link.backend, c.backend);
    EXPECT_EQ(options.link.sim_file, c.sim_file);
    EXPECT_EQ(options.link.trace_file, c.trace_file);
}

// --simulate takes an optional value after '=', so a bare --simulate is taken with no file, while
// --trace is refused without its value. --simulated is refused rather than read as --simulate. A
// lone file name is refused because add_table_argument is not called here.
INSTANTIATE_TEST_SUITE_P(
    Args, OptionTest,
    ::testing::Values(OptionCase{"--simulate", true, B::Simulated, "", ""},
                      OptionCase{"--simulate=pager.bin", true, B::Simulated, "pager.bin", ""},
                      OptionCase{"--direct-io", true, B::Direct, "", ""},
                      OptionCase{"--trace=bus.vcd", true, B::Ppdev, "", "bus.vcd"},
                      OptionCase{"--simulated", false, B::Ppdev, "", ""},
                      OptionCase{"--trace", false, B::Ppdev, "", ""},
                      OptionCase{"file.tbl", false, B::Ppdev, "", ""}));

TEST(Options, HelpAndVersionStopWithSuccess) {
    for (const char* arg : {"--help", "--version"}) {
        StationOptions options;
        CLI::App app("RV617T", "rv617t");
        // The version flag is added before the station options.
        app.set_version_flag("--version", version_text("rv617t"));
        add_station_options(app, options);
        const char* argv[] = {"rv617t", arg};
        testing::internal::CaptureStdout();
        const ParseOutcome out = parse_command_line(app, 2, argv);
        const std::string text = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(out.proceed) << arg;
        EXPECT_EQ(out.exit_code, 0) << arg;
        // Help must show the optional-value form "--simulate [=FILE]", and --version must print
        // the version text.
        EXPECT_NE(text.find(std::string(arg) == "--help" ? "--simulate [=FILE]" : "3.81"),
                  std::string::npos)
            << text;
        // The help speaks the options' own language, not the parser's notation.
        EXPECT_EQ(text.find("{}"), std::string::npos) << text;
        EXPECT_EQ(text.find("PORT:PORT"), std::string::npos) << text;
    }
}

TEST(Options, PortInEitherForm) {
    // A device path and a hexadecimal address are both taken for --port; "lpt1" is refused.
    for (const char* arg : {"--port=/dev/parport1", "--port=0xD010", "--port=lpt1"}) {
        StationOptions options;
        CLI::App app("test", "rv617t");
        add_station_options(app, options);
        const char* argv[] = {"rv617t", arg};
        testing::internal::CaptureStderr();
        const ParseOutcome out = parse_command_line(app, 2, argv);
        testing::internal::GetCapturedStderr();
        const bool good = std::string(arg) != "--port=lpt1";
        EXPECT_EQ(out.proceed, good) << arg;
        if (good) {
            // substr(7) strips "--port=", so the port must be stored exactly as given.
            EXPECT_EQ(options.link.port, std::string(arg).substr(7)) << arg;
        }
    }
}

TEST(Options, InstrumentOptions) {
    StationOptions options;
    CLI::App app("test", "rv617t");
    add_station_options(app, options);
    // The sim: prefix fills sim_file, and --instrument-trace fills trace_file.
    const char* argv[] = {"rv617t", "--instrument=sim:lines.txt", "--instrument-trace=io.log"};
    EXPECT_TRUE(parse_command_line(app, 3, argv).proceed);
    EXPECT_EQ(options.instrument.sim_file, "lines.txt");
    EXPECT_EQ(options.instrument.trace_file, "io.log");

    StationOptions named;
    CLI::App app2("test", "rv617t");
    add_station_options(app2, named);
    // A name given as a separate word after --instrument fills name.
    const char* argv2[] = {"rv617t", "--instrument", "lan"};
    EXPECT_TRUE(parse_command_line(app2, 3, argv2).proceed);
    EXPECT_EQ(named.instrument.name, "lan");

    StationOptions rendered;
    CLI::App app4("test", "rv617t");
    add_station_options(app4, rendered);
    const char* argv4[] = {"rv617t", "--instrument=pocsag:page.cs8"};
    EXPECT_TRUE(parse_command_line(app4, 2, argv4).proceed);
    EXPECT_EQ(rendered.instrument.pocsag_file, "page.cs8");

    // An empty sim: file and a pocsag: file other than .cs8 are both refused with exit code 2.
    for (const char* refused : {"--instrument=sim:", "--instrument=pocsag:page.iq"}) {
        StationOptions bad;
        CLI::App app3("test", "rv617t");
        add_station_options(app3, bad);
        const char* argv3[] = {"rv617t", refused};
        testing::internal::CaptureStderr();
        EXPECT_EQ(parse_command_line(app3, 2, argv3).exit_code, 2) << refused;
        testing::internal::GetCapturedStderr();
    }
}

TEST(Options, SimulatorAndDirectIoExcludeEachOther) {
    StationOptions options;
    CLI::App app("test", "rv617t");
    add_station_options(app, options);
    const char* argv[] = {"rv617t", "--simulate", "--direct-io"};
    testing::internal::CaptureStderr();
    // Giving both backends is refused outright rather than settled by their order.
    EXPECT_EQ(parse_command_line(app, 3, argv).exit_code, 2);
    testing::internal::GetCapturedStderr();
}

// The window alone takes a table to open at start-up; the options keep their meaning around it,
// and a second file is refused.
TEST(Options, TheWindowTakesATable) {
    const struct {
        std::vector<const char*> args;
        bool taken;
        std::optional<std::string> table;
        bool simulated;
    } cases[] = {
        {{"pager.tbl"}, true, "pager.tbl", false},
        {{"--simulate", "pager.tbl"}, true, "pager.tbl", true},
        {{"pager.tbl", "--simulate=mem.bin"}, true, "pager.tbl", true},
        {{}, true, std::nullopt, false},
        {{"a.tbl", "b.tbl"}, false, "a.tbl", false},
    };
    for (const auto& c : cases) {
        StationOptions options;
        CLI::App app("test", "rv617t");
        add_station_options(app, options);
        // Only this test adds the table argument; without it a bare file name is refused, as
        // OptionCase's file.tbl shows.
        add_table_argument(app, options);
        std::vector<const char*> argv{"rv617t"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        testing::internal::CaptureStderr();
        const ParseOutcome out =
            parse_command_line(app, static_cast<int>(argv.size()), argv.data());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.proceed, c.taken) << argv.size();
        // After the refused second file, the table and backend are not checked.
        if (!c.taken) continue;
        EXPECT_EQ(options.table, c.table);
        EXPECT_EQ(options.link.backend == B::Simulated, c.simulated);
    }
    // The help names the argument.
    StationOptions options;
    CLI::App app("test", "rv617t");
    add_station_options(app, options);
    add_table_argument(app, options);
    // The help must name the argument's FILE placeholder and say it stands in place of
    // default.tbl.
    EXPECT_NE(app.help().find("FILE"), std::string::npos);
    EXPECT_NE(app.help().find("in place of default.tbl"), std::string::npos);
}

}  // namespace
}  // namespace rv617

namespace rv617 {
namespace {

// --board in each form, and against the options that only the parallel-port board takes.
struct BoardCase {
    std::vector<const char*> args;
    bool taken;
    LinkOptions::Board board;
    std::string detail;  // the i2c device, the CH341A named, or the port
    // khz is the clock given after '@', and 0 when none is given.
    int khz;
};

class BoardOptionTest : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardOptionTest, ChoosesTheBoard) {
    const BoardCase& c = GetParam();
    StationOptions options;
    CLI::App app("test", "rv617t");
    add_station_options(app, options);
    std::vector<const char*> argv{"rv617t"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    testing::internal::CaptureStderr();
    const ParseOutcome out = parse_command_line(app, static_cast<int>(argv.size()), argv.data());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.proceed, c.taken) << c.args[0] << err;
    if (!c.taken) {
        EXPECT_EQ(out.exit_code, 2);
        // The refusal must name --board, even when the clash is with another option such as
        // --port, --direct-io or --trace.
        EXPECT_NE(err.find("--board"), std::string::npos) << err;
        return;
    }
    EXPECT_EQ(options.link.board, c.board);
    // Which field holds the detail depends on the board: i2c_device, ch341 or port.
    const std::string detail = c.board == LinkOptions::Board::I2cDev   ? options.link.i2c_device
                               : c.board == LinkOptions::Board::Ch341a ? options.link.ch341
                                                                       : options.link.port;
    EXPECT_EQ(detail, c.detail);
    EXPECT_EQ(options.link.khz, c.khz);
}

using K = LinkOptions::Board;
// Forms are KIND, KIND:DETAIL and KIND:DETAIL@KHZ, and --simulate alone keeps the parallel-port
// board. i2c:/dev/i2c-3@400 is taken with --simulate but refused without it. parport:DETAIL with a
// --port is taken only when both name the same port, as /dev/parport1 does and 0x278 against 0x378
// does not.
INSTANTIATE_TEST_SUITE_P(
    Args, BoardOptionTest,
    ::testing::Values(
        BoardCase{{"--simulate"}, true, K::Parport, "", 0},
        BoardCase{{"--board=parport"}, true, K::Parport, "", 0},
        BoardCase{{"--board=parport:0xD010"}, true, K::Parport, "0xD010", 0},
        BoardCase{{"--board=parport:/dev/parport1", "--port=/dev/parport1"},
                  true,
                  K::Parport,
                  "/dev/parport1",
                  0},
        BoardCase{{"--board=i2c:/dev/i2c-3"}, true, K::I2cDev, "/dev/i2c-3", 0},
        BoardCase{{"--board=i2c:/dev/i2c-3@400", "--simulate"}, true, K::I2cDev, "/dev/i2c-3", 400},
        BoardCase{{"--board=ch341a"}, true, K::Ch341a, "", 0},
        BoardCase{{"--board=ch341a:3-7@750"}, true, K::Ch341a, "3-7", 750},
        BoardCase{{"--board=ch341a:A1B2"}, true, K::Ch341a, "A1B2", 0},
        // Refused: unknown kinds and forms, a clock the board cannot run at, and options of the
        // parallel-port board given with another.
        BoardCase{{"--board=usb"}, false, K::Parport, "", 0},
        BoardCase{{"--board=i2c:/dev/ttyS0"}, false, K::Parport, "", 0},
        BoardCase{{"--board=i2c:"}, false, K::Parport, "", 0},
        BoardCase{{"--board=ch341a@300"}, false, K::Parport, "", 0},
        BoardCase{{"--board=parport@100"}, false, K::Parport, "", 0},
        BoardCase{{"--board=parport:lpt1"}, false, K::Parport, "", 0},
        BoardCase{{"--board=i2c:/dev/i2c-3@400"}, false, K::Parport, "", 0},
        BoardCase{{"--board=ch341a", "--port=0x378"}, false, K::Parport, "", 0},
        BoardCase{{"--board=ch341a", "--direct-io"}, false, K::Parport, "", 0},
        BoardCase{{"--board=i2c:/dev/i2c-1", "--trace=bus.vcd"}, false, K::Parport, "", 0},
        BoardCase{{"--board=parport:0x278", "--port=0x378"}, false, K::Parport, "", 0}));

}  // namespace
}  // namespace rv617
