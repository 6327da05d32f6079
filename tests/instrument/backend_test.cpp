// Choosing the instrument backend from the options and the configuration, and the call trace.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "instrument/instrument_backend.h"
#include "instrument/instrument_trace.h"
#include "instrument/sim_generator.h"
#include "instrument/test_page_run.h"

namespace rv617::test {
namespace {

// Each case is one command-line argument, whether parse_instrument_option takes it, and the name,
// sim_file, trace_file and pocsag_file expected afterwards, with "" meaning the field stays empty.
struct OptionCase {
    const char* arg;
    bool taken;
    std::string name, sim_file, trace_file, pocsag_file;
};

class InstrumentOption : public ::testing::TestWithParam<OptionCase> {};

// Every case starts from a fresh InstrumentOptions, so the empty fields it expects show that a
// refused or unrelated argument sets nothing.
TEST_P(InstrumentOption, Parses) {
    const OptionCase& c = GetParam();
    InstrumentOptions o;
    EXPECT_EQ(parse_instrument_option(c.arg, o), c.taken) << c.arg;
    EXPECT_EQ(o.name, c.name);
    EXPECT_EQ(o.sim_file, c.sim_file);
    EXPECT_EQ(o.trace_file, c.trace_file);
    EXPECT_EQ(o.pocsag_file, c.pocsag_file);
}

// Refused here: "--instrument" without "=", an empty value, "sim:" with no path, an unrelated
// flag, and a pocsag file whose suffix is not .wav, .cs8 or .cu8 or that has nothing before the
// suffix. "p.WAV" is accepted, so the suffix check ignores case.
INSTANTIATE_TEST_SUITE_P(
    Args, InstrumentOption,
    ::testing::Values(OptionCase{"--instrument=lan", true, "lan", "", "", ""},
                      OptionCase{"--instrument=sim:/tmp/l.txt", true, "", "/tmp/l.txt", "", ""},
                      OptionCase{"--instrument-trace=io.log", true, "", "", "io.log", ""},
                      OptionCase{"--instrument=", false, "", "", "", ""},
                      OptionCase{"--instrument=sim:", false, "", "", "", ""},
                      OptionCase{"--instrument", false, "", "", "", ""},
                      OptionCase{"--instrument-trace=", false, "", "", "", ""},
                      OptionCase{"--simulate", false, "", "", "", ""},
                      OptionCase{"--instrument=pocsag:/tmp/p.cs8", true, "", "", "", "/tmp/p.cs8"},
                      OptionCase{"--instrument=pocsag:p.WAV", true, "", "", "", "p.WAV"},
                      OptionCase{"--instrument=pocsag:p.cu8", true, "", "", "", "p.cu8"},
                      OptionCase{"--instrument=pocsag:p.bin", false, "", "", "", ""},
                      OptionCase{"--instrument=pocsag:.wav", false, "", "", "", ""},
                      OptionCase{"--instrument=pocsag:", false, "", "", "", ""}));

// Each accepted --instrument choice clears the fields of the others. pocsag after sim empties
// sim_file, and a plain name after that empties both files.
TEST(InstrumentOption, LastChoiceWins) {
    InstrumentOptions o;
    parse_instrument_option("--instrument=sim:a", o);
    parse_instrument_option("--instrument=pocsag:p.wav", o);
    EXPECT_EQ(o.sim_file, "");
    EXPECT_EQ(o.pocsag_file, "p.wav");
    parse_instrument_option("--instrument=lan", o);
    EXPECT_EQ(o.name, "lan");
    EXPECT_EQ(o.sim_file, "");
    EXPECT_EQ(o.pocsag_file, "");
}

// Each test gets its own temporary directory, and config_file points into it. No test reads a real
// user configuration, and the file exists only where a test writes it.
class BackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable array. A null
        // return means no directory was made, and the ASSERT ends SetUp.
        char name[] = "/tmp/rv617-ibackend-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        options.config_file = (dir / "instruments.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the whole file as one string. A missing file reads as "", because inserting an empty
    // stream buffer yields no characters.
    std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    InstrumentOptions options;
    SimClock clock;
    RecordingHost host;
    // The immediately invoked lambda gives each test its own request, with one enabled capcode in
    // slot 0 at address 19. A test may edit it before running.
    TestPageRequest request = [] {
        TestPageRequest r;
        r.capcodes[0] = "1234567";
        r.enabled[0] = true;
        r.frequency = "4620000";
        r.gpib_address = "19";
        return r;
    }();
};

TEST_F(BackendTest, SimulatedGeneratorAppendsEveryLineToItsFile) {
    const auto file = dir / "lines.txt";
    ASSERT_TRUE(parse_instrument_option("--instrument=sim:" + file.string(), options));
    // Two runs each make their own backend through the factory lambda. The file must hold both
    // pages back to back, so the simulated generator appends to it rather than truncating it.
    for (int run = 0; run < 2; ++run)
        run_test_pages(
            request, [&] { return make_instrument_io(options); }, host, clock);
    // The lines from page_commands are joined with no separator, so each one already carries its
    // own line end.
    std::string expected;
    for (const auto& line :
         page_commands({"462000000HZ", "1234567", "1200", "CAP1:1234567", "ALPH", "INV"}))
        expected += line;
    EXPECT_EQ(read(file), expected + expected);
}

// The section is chosen by options.name rather than by an option path. The host gets exactly one
// success text. "FREQ:CW 462000000HZ\n" is 8 + 11 + 1 = 20 characters, so substr(0, 20) is exactly
// the first line the generator wrote.
TEST_F(BackendTest, ConfiguredSimulatedGeneratorByName) {
    const auto file = dir / "bench.txt";
    std::ofstream(options.config_file)
        << "[bench]\nbackend = sim\nfile = " << file.string() << "\n";
    options.name = "bench";
    run_test_pages(
        request, [&] { return make_instrument_io(options); }, host, clock);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Transmit Success !"});
    EXPECT_EQ(read(file).substr(0, 20), "FREQ:CW 462000000HZ\n");
}

TEST_F(BackendTest, MalformedConfigurationSendsNothing) {
    const auto file = dir / "lines.txt";
    std::ofstream(options.config_file)
        << "[gpib0]\nbackend = sim\nfile = " << file.string() << "\nbaud 9600\n";
    run_test_pages(
        request, [&] { return make_instrument_io(options); }, host, clock);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The instrument cannot be used; no test page was sent.\n" + options.config_file +
                  ", line 4: expected \"[name]\" or \"key = value\", found \"baud 9600\"");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(BackendTest, NoConfigurationFileUsesLinuxGpib) {
    // Whether or not linux-gpib is installed here, the run goes to it and fails as a page.
    request.gpib_address = "31";  // refused by any backend before it touches hardware
    run_test_pages(
        request, [&] { return make_instrument_io(options); }, host, clock);
    // The failure reaches the host as one page message. The text names the capcode slot, and the
    // detail carries the I/O error number and the reason.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Capcode1Transmit Error!");
    EXPECT_EQ(host.messages[0].detail, "I/O error 1: Invalid address \"gpib0,31\"");
}

// The sim path is set directly, without parse_instrument_option. The trace file wraps that backend
// and logs each call with its arguments and result. The log is cut where a 30-byte write begins,
// so the exact comparison covers the open (handle 1), the 5000 ms timeout and the 20-byte first
// write.
TEST_F(BackendTest, TraceLogsEveryCallWithItsBytes) {
    const auto trace = dir / "io.log";
    options.sim_file = (dir / "lines.txt").string();
    options.trace_file = trace.string();
    run_test_pages(
        request, [&] { return make_instrument_io(options); }, host, clock);
    const std::string log = read(trace);
    EXPECT_EQ(log.substr(0, log.find("write 1 end=1 30")),
              "open \"gpib0,19\" -> 1\n"
              "timeout 1 5000 -> 0\n"
              "write 1 end=1 20 \"FREQ:CW 462000000HZ\\n\" -> 0 written=20\n");
    // The page must end with the INIT:IMM write, then close, then cleanup, in that order.
    EXPECT_NE(log.find("write 1 end=1 9 \"INIT:IMM\\n\" -> 0 written=9\nclose 1 -> 0\ncleanup\n"),
              std::string::npos);
}

// fail_call makes the first call fail, so open returns 0. send_page then asks for the error number
// (2) and its text, and it never calls close because no handle was opened.
TEST_F(BackendTest, TraceShowsTheFailureAndItsErrorText) {
    const auto trace = dir / "io.log";
    auto sim = std::make_unique<SimGenerator>();
    sim->fail_call(1, IoErrorCode::NoInterface);
    InstrumentTrace io(std::move(sim), trace.string());
    EXPECT_FALSE(send_page(io, "19", PageTexts{}));
    EXPECT_EQ(read(trace),
              "open \"gpib0,19\" -> 0\n"
              "error number -> 2\n"
              "error text 2 -> \"No GPIB interface (simulated)\"\n"
              "cleanup\n");
    // quote_bytes writes bytes outside printable text as \x with two uppercase hex digits,
    // including an embedded zero byte, which the three-byte string keeps.
    EXPECT_EQ(quote_bytes(std::string("\x1B\x00\xFF", 3)), "\"\\x1B\\x00\\xFF\"");
}

// A sim file or a trace file in a folder that does not exist makes make_instrument_io throw at
// once, before any page is run.
TEST_F(BackendTest, UnwritableFilesAreReportedWhenTheBackendIsMade) {
    options.sim_file = (dir / "missing" / "lines.txt").string();
    EXPECT_THROW(make_instrument_io(options), std::runtime_error);
    options.sim_file = (dir / "lines.txt").string();
    options.trace_file = (dir / "missing" / "io.log").string();
    EXPECT_THROW(make_instrument_io(options), std::runtime_error);
}

}  // namespace
}  // namespace rv617::test
