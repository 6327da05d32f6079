// The instrument configuration file: where it lives, what it may say, and what a bad line does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "instrument/gpib_address.h"
#include "instrument/instrument_config.h"

namespace rv617::test {
namespace {

using K = InterfaceConfig::Kind;

// A non-empty first argument gets "rv617t/instruments.ini" appended. A null or empty one falls
// back to the home folder's ".config". With neither argument the path is "".
TEST(ConfigPath, XdgFirstThenHome) {
    EXPECT_EQ(instrument_config_path("/x", "/home/u"), "/x/rv617t/instruments.ini");
    EXPECT_EQ(instrument_config_path("", "/home/u"), "/home/u/.config/rv617t/instruments.ini");
    EXPECT_EQ(instrument_config_path(nullptr, "/home/u"), "/home/u/.config/rv617t/instruments.ini");
    EXPECT_EQ(instrument_config_path(nullptr, nullptr), "");
}

// One section per backend. Keys parse with or without spaces around "=", with surrounding
// whitespace trimmed, and lines that are blank or start with ";" or "#" are skipped.
TEST(ConfigParse, EveryBackend) {
    const auto c = parse_instrument_config(
        "; lab setup\n"
        "[gpib0]\n"
        "backend = linux-gpib\n"
        "board = 2\n"
        "\n"
        "[gateway]\n"
        "backend=vxi11\n"
        "host=10.0.0.5\n"
        "[lan]\n"
        "  backend = prologix-lan  \n"
        "  host = prologix.local\n"
        "  port = 4000\n"
        "[usb]\n"
        "# the adapter on the bench\n"
        "backend = prologix-usb\n"
        "device = /dev/ttyUSB0\n"
        "[sim]\n"
        "backend = sim\n"
        "file = /tmp/lines.txt\n"
        "[sdr]\n"
        "backend = pocsag\n"
        "file = /tmp/page.CS8\n"
        "sample-rate = 2400000\n",
        "instruments.ini");
    // Keys left unset take their defaults, such as library "libgpib.so.0" for linux-gpib.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c.at("gpib0").kind, K::LinuxGpib);
    EXPECT_EQ(c.at("gpib0").board, 2);
    EXPECT_EQ(c.at("gpib0").library, "libgpib.so.0");
    EXPECT_EQ(c.at("gateway").kind, K::Vxi11);
    EXPECT_EQ(c.at("gateway").host, "10.0.0.5");
    EXPECT_EQ(c.at("lan").kind, K::PrologixLan);
    EXPECT_EQ(c.at("lan").host, "prologix.local");
    EXPECT_EQ(c.at("lan").port, 4000);
    EXPECT_EQ(c.at("usb").kind, K::PrologixUsb);
    EXPECT_EQ(c.at("usb").device, "/dev/ttyUSB0");
    EXPECT_EQ(c.at("sim").kind, K::Simulated);
    EXPECT_EQ(c.at("sim").file, "/tmp/lines.txt");
    EXPECT_EQ(c.at("sdr").kind, K::Pocsag);
    EXPECT_EQ(c.at("sdr").file, "/tmp/page.CS8");
    EXPECT_EQ(c.at("sdr").sample_rate, 2400000);
    // A pocsag section without sample-rate gets 2000000.
    EXPECT_EQ(parse_instrument_config("[w]\nbackend=pocsag\nfile=p.wav\n", "f").at("w").sample_rate,
              2000000);
    // A prologix-lan section without port gets 1234.
    EXPECT_EQ(parse_instrument_config("[lan]\nbackend=prologix-lan\nhost=h\n", "f").at("lan").port,
              1234);
}

// The example in README.md ("Test pages and the signal generator"), copied as it stands there.
constexpr const char* kReadmeExample = R"ini([gpib0]
backend = linux-gpib      ; board = 0, library = libgpib.so.0 (loaded when needed)

[lan]
backend = prologix-lan    ; Prologix GPIB-ETHERNET
host = 192.168.1.50       ; port = 1234

[usb]
backend = prologix-usb    ; Prologix GPIB-USB
device = /dev/ttyUSB0

[gateway]
backend = vxi11           ; a LAN/GPIB gateway (E5810A and the like), device name gpib0,<addr>
host = 192.168.1.60

[bench]
backend = sim             ; the simulated generator
file = /tmp/8648a.txt

[sdr]
backend = pocsag          ; the virtual generator: pages rendered into a signal file
file = /tmp/page.cs8      ; .wav, .cs8 or .cu8
sample-rate = 2000000     ; of an IQ file, 22050 to 100000000 (2000000 without it)
)ini";

// Every trailing "; ..." comment is dropped, even one that contains "=". port comes out as 1234
// from the default, because "port = 1234" there sits inside a comment.
TEST(ConfigParse, TheReadmeExampleReadsAsItSays) {
    const auto c = parse_instrument_config(kReadmeExample, "instruments.ini");
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c.at("gpib0").kind, K::LinuxGpib);
    EXPECT_EQ(c.at("gpib0").board, 0);
    EXPECT_EQ(c.at("gpib0").library, "libgpib.so.0");
    EXPECT_EQ(c.at("lan").kind, K::PrologixLan);
    EXPECT_EQ(c.at("lan").host, "192.168.1.50");
    EXPECT_EQ(c.at("lan").port, 1234);
    EXPECT_EQ(c.at("usb").kind, K::PrologixUsb);
    EXPECT_EQ(c.at("usb").device, "/dev/ttyUSB0");
    EXPECT_EQ(c.at("gateway").kind, K::Vxi11);
    EXPECT_EQ(c.at("gateway").host, "192.168.1.60");
    EXPECT_EQ(c.at("bench").kind, K::Simulated);
    EXPECT_EQ(c.at("bench").file, "/tmp/8648a.txt");
    EXPECT_EQ(c.at("sdr").kind, K::Pocsag);
    EXPECT_EQ(c.at("sdr").file, "/tmp/page.cs8");
    EXPECT_EQ(c.at("sdr").sample_rate, 2000000);
}

// A ";" or "#" starts a comment only after a space or tab. Joined to the value, as in "gw;1" or
// "gw;", it stays part of the value. A section header may carry a comment too.
TEST(ConfigParse, ACommentStartsAtSemicolonOrHashAfterASpace) {
    struct Case {
        const char* line;
        const char* host;
    };
    for (const Case& c :
         {Case{"host = gw ; the gateway", "gw"}, Case{"host = gw\t# the gateway", "gw"},
          Case{"host = gw;1", "gw;1"}, Case{"host = gw#1", "gw#1"}, Case{"host=gw;", "gw;"}}) {
        const auto config = parse_instrument_config(
            std::string("[lan]   ; a section with a comment\nbackend = vxi11\n") + c.line + "\n",
            "f");
        EXPECT_EQ(config.at("lan").host, c.host) << c.line;
    }
    // A value that is nothing but a comment counts as empty, and an empty host is an error.
    EXPECT_THROW(parse_instrument_config("[lan]\nbackend = vxi11\nhost = ; none\n", "f"),
                 InstrumentConfigError);
}

// The input is a 3,000,000-character run placed where each error quotes it: a line with no "=", a
// backend value, a key, and a section named twice. The quote is cut to exactly 60 characters plus
// a three-byte marker. Finding no run of 61 shows the cut is not longer, and the whole message
// stays under 200 bytes.
TEST(ConfigParse, QuotedInputIsCutInTheMessage) {
    const std::string huge(3'000'000, 'x');
    for (const std::string& text :
         {huge + "\n", "[a]\nbackend = " + huge + "\n", "[a]\n" + huge + " = 1\n",
          "[" + huge + "]\n[" + huge + "]\n"}) {
        try {
            parse_instrument_config(text, "f");
            // Reached only if no error was thrown.
            FAIL();
        } catch (const InstrumentConfigError& e) {
            const std::string message = e.what();
            EXPECT_LT(message.size(), 200u) << message.substr(0, 200);
            EXPECT_NE(message.find(std::string(60, 'x') + "\xE2\x80\xA6"), std::string::npos)
                << message;
            EXPECT_EQ(message.find(std::string(61, 'x')), std::string::npos) << message;
        }
    }
}

struct BadCase {
    const char* text;
    const char* message;
};

class ConfigMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(ConfigMalformed, NamesFileAndLine) {
    try {
        parse_instrument_config(GetParam().text, "/home/u/.config/rv617t/instruments.ini");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const InstrumentConfigError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            std::string("/home/u/.config/rv617t/instruments.ini, line ") + GetParam().message);
    }
}

// Numbers are range-checked: board 0 to 15, port 1 to 65535, sample-rate 22050 to 100000000.
// "board = x" fails the same check as an out-of-range number, and a repeated section is reported
// on the line of its second header.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigMalformed,
    ::testing::Values(
        BadCase{"[gpib0]\nbackend = linux-gpib\nboard 1\n",
                "3: expected \"[name]\" or \"key = value\", found \"board 1\""},
        BadCase{"backend = sim\n", "1: \"backend = sim\" comes before any [section]"},
        BadCase{"[gpib0\n", "1: a section name must end with \"]\""},
        BadCase{"[ ]\n", "1: empty section name"},
        BadCase{"[a]\nbackend=sim\nfile=x\n[a]\n", "4: section [a] appears twice"},
        BadCase{"[a]\nbackend = gpib\n",
                "2: unknown backend \"gpib\" (linux-gpib, vxi11, prologix-lan, prologix-usb, sim "
                "or pocsag)"},
        BadCase{"[a]\nbackend = vxi11\nhots = x\n", "3: unknown key \"hots\""},
        BadCase{"[a]\nbackend = linux-gpib\nboard = x\n", "3: board must be a number from 0 to 15"},
        BadCase{"[a]\nbackend = prologix-lan\nhost=h\nport = 70000\n",
                "4: port must be a number from 1 to 65535"},
        BadCase{"[a]\nbackend =\n", "2: \"backend\" has no value"},
        BadCase{"\n[a]\nhost = x\n", "2: [a] names no backend"},
        BadCase{"[a]\nbackend = vxi11\n", "1: [a] needs a host"},
        BadCase{"[a]\nbackend = prologix-usb\n", "1: [a] needs a device"},
        BadCase{"[a]\nbackend = sim\n", "1: [a] needs a file"},
        BadCase{"[a]\nbackend = pocsag\n", "1: [a] needs a file"},
        BadCase{"[a]\nbackend = pocsag\nfile = page.iq\n",
                "1: [a] file must end in .wav, .cs8 or .cu8"},
        BadCase{"[a]\nbackend = pocsag\nfile = p.cs8\nsample-rate = 8000\n",
                "4: sample-rate must be a number from 22050 to 100000000"}));

// path names a file inside a fresh temporary directory, and it does not exist until write is
// called.
class ConfigFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-instr-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        path = (dir / "instruments.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // std::ofstream truncates, so each write replaces the whole file.
    void write(const std::string& text) { std::ofstream(path) << text; }
    std::filesystem::path dir;
    std::string path;
};

// With no file, the default section yields linux-gpib on board 0. Asking for a named section still
// throws, since there is no section to find.
TEST_F(ConfigFile, NoFileMeansLinuxGpibBoardZero) {
    const InterfaceConfig c = choose_interface(path, "");
    EXPECT_EQ(c.kind, K::LinuxGpib);
    EXPECT_EQ(c.board, 0);
    EXPECT_THROW(choose_interface(path, "lan"), InstrumentConfigError);
}

// An empty name picks [gpib0] whatever backend it names. A missing section is reported together
// with the file path.
TEST_F(ConfigFile, Gpib0ByDefaultAnotherSectionByName) {
    write("[gpib0]\nbackend=prologix-usb\ndevice=/dev/ttyUSB1\n[lan]\nbackend=vxi11\nhost=gw\n");
    EXPECT_EQ(choose_interface(path, "").kind, K::PrologixUsb);
    EXPECT_EQ(choose_interface(path, "lan").kind, K::Vxi11);
    try {
        choose_interface(path, "bench");
        FAIL();
    } catch (const InstrumentConfigError& e) {
        EXPECT_EQ(std::string(e.what()), path + " has no section [bench]");
    }
}

// A directory at the path must raise an error with the system's reason, not count as a missing
// file, whichever name is asked for.
TEST_F(ConfigFile, APathThatIsNoRegularFileIsNamedNotTakenForMissing) {
    std::filesystem::create_directory(path);
    for (const char* name : {"", "lan"}) {
        try {
            choose_interface(path, name);
            FAIL() << "a folder taken for no file";
        } catch (const InstrumentConfigError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot read the instrument configuration " + path + ": Is a directory");
        }
    }
}

// With an empty name and no [gpib0] in the file, the choice falls back to linux-gpib.
TEST_F(ConfigFile, FileWithoutGpib0FallsBackToLinuxGpib) {
    write("[lan]\nbackend=vxi11\nhost=gw\n");
    EXPECT_EQ(choose_interface(path, "").kind, K::LinuxGpib);
}

// The bad port value lies in [lan], yet asking for the default section still throws, because the
// whole file is parsed before a section is chosen.
TEST_F(ConfigFile, MalformedFileIsRefusedWhicheverSectionIsWanted) {
    write("[gpib0]\nbackend=linux-gpib\n[lan]\nbackend=vxi11\nhost=gw\nport=x=y\n");
    EXPECT_THROW(choose_interface(path, ""), InstrumentConfigError);
}

// secondary -1 means none. The numbers are checked only for cases with valid set.
struct AddressCase {
    const char* text;
    bool valid;
    int board = 0, primary = 0, secondary = -1;
};

class GpibAddressText : public ::testing::TestWithParam<AddressCase> {};

TEST_P(GpibAddressText, Parses) {
    const AddressCase& c = GetParam();
    const auto a = parse_gpib_address(c.text);
    ASSERT_EQ(a.has_value(), c.valid) << c.text;
    if (!a) return;
    // The interface text is rebuilt from the board number, so "gpib1,0" must give "gpib1".
    EXPECT_EQ(a->interface, "gpib" + std::to_string(c.board));
    EXPECT_EQ(a->board, c.board);
    EXPECT_EQ(a->primary, c.primary);
    EXPECT_EQ(a->secondary, c.secondary);
}

// Primary addresses go from 0 to 30: 30 passes and 31 fails. Spaces around a number are allowed. A
// secondary is optional, but a comma must be followed by a number. Trailing letters, a sign, a
// missing board digit, a missing "gpib" prefix and a missing comma are all refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, GpibAddressText,
    ::testing::Values(
        AddressCase{"gpib0,19", true, 0, 19, -1}, AddressCase{"gpib1,0", true, 1, 0, -1},
        AddressCase{"gpib0, 7 ", true, 0, 7, -1}, AddressCase{"gpib0,5,2", true, 0, 5, 2},
        AddressCase{"gpib0,30", true, 0, 30, -1}, AddressCase{"gpib0,", false},
        AddressCase{"gpib0,31", false}, AddressCase{"gpib0,1a", false},
        AddressCase{"gpib0,-1", false}, AddressCase{"gpib0,5,", false},
        AddressCase{"gpib,5", false}, AddressCase{"0,5", false}, AddressCase{"gpib0", false}));

}  // namespace
}  // namespace rv617::test
