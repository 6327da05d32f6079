// The virtual generator: test pages rendered into .wav and IQ files and decoded by multimon-ng
// (IQ through a small FM discriminator here), the pages of an "All" run, the refusals that end a
// run, the trace note and the text file beside the signal.
#include "instrument/pocsag_generator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "instrument/instrument_backend.h"
#include "instrument/page_commands.h"
#include "instrument/test_page_run.h"

namespace rv617::test {
namespace {

namespace fs = std::filesystem;
using pocsag::MessageType;

// One page as multimon-ng printed it.
struct Decoded {
    // The rate, address, function and text of one decoded line. The function starts at -1 so an
    // unfilled value never equals a real 0-3.
    int rate = 0;
    std::uint32_t capcode = 0;
    int function = -1;
    std::string text;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of decoded pages.
    bool operator==(const Decoded&) const = default;
};

// Gives gtest a readable form of each page, such as POCSAG1200 1234567 f0 "CAP1:1234567", when
// vectors differ.
std::ostream& operator<<(std::ostream& o, const Decoded& d) {
    return o << "POCSAG" << d.rate << " " << d.capcode << " f" << d.function << " \"" << d.text
             << "\"";
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Skips the 44-byte header of a plain PCM WAV file and joins byte pairs little-endian into 16-bit
// samples. A lone trailing byte is dropped by the i + 1 bound.
std::vector<std::int16_t> wav_samples(const fs::path& p) {
    const std::string bytes = read_file(p);
    std::vector<std::int16_t> out;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    return out;
}

// FM discriminator: the phase step between IQ samples, scaled so the set deviation gives
// +-16384, averaged down to the 22050 Hz that multimon-ng takes.
std::vector<std::int16_t> discriminate(const fs::path& p, bool unsigned_iq, int rate,
                                       double deviation_hz) {
    const std::string bytes = read_file(p);
    // This is the phase step per sample at full deviation. At 250000 samples/s and 4500 Hz it is
    // 2π·4500/250000, about 0.113 rad. Dividing each step by it gives ±1 at ±deviation.
    const double full = 2.0 * M_PI * deviation_hz / rate;
    std::vector<std::int16_t> out;
    std::complex<double> last(0, 0);
    double sum = 0;
    std::size_t count = 0;
    std::size_t next = 1;
    const std::size_t samples = bytes.size() / 2;
    for (std::size_t n = 0; n < samples; ++n) {
        auto value = [&](std::size_t k) {
            const auto b = static_cast<std::uint8_t>(bytes[k]);
            // cu8 bytes are centred on 128; cs8 bytes are read as signed.
            return unsigned_iq ? b - 128.0 : static_cast<std::int8_t>(b) * 1.0;
        };
        const std::complex<double> z(value(2 * n), value(2 * n + 1));
        // A zero sample, as in the silent lead-in, or the zero start value of last yields step 0
        // instead of an undefined angle.
        const double step =
            (std::abs(z) > 0 && std::abs(last) > 0) ? std::arg(z * std::conj(last)) : 0;
        last = z;
        sum += step / full;
        ++count;
        // Output sample k covers input samples up to (k+1) * rate / 22050.
        if ((n + 1) * 22050 >= next * static_cast<std::size_t>(rate)) {
            out.push_back(static_cast<std::int16_t>(std::lround(16384.0 * sum / count)));
            sum = 0;
            count = 0;
            ++next;
        }
    }
    return out;
}

// Default options with only the signal file set, as the run tests pass to make_instrument_io.
InstrumentOptions rendering(const std::string& file) {
    InstrumentOptions o;
    o.pocsag_file = file;
    return o;
}

class PocsagGeneratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the name must be a writable array. Each test
        // gets its own directory, which TearDown removes.
        char name[] = "/tmp/rv617-pocsag-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // Six capcodes for slots 1-6. Frequency box 4620000 becomes 462000000 Hz, baud index 2 is
        // 1200 bps and polarity index 0 is NORM.
        request.capcodes = {"1000001", "1000002", "1000003", "1000004", "1000005", "1234567"};
        request.frequency = "4620000";
        request.baud_index = 2;
        request.polarity_index = 0;
        request.gpib_address = "19";
    }
    void TearDown() override { fs::remove_all(dir); }

    // multimon-ng over 22050 Hz samples; only pages with a message (-e), as alphanumeric or
    // numeric. Alphanumeric fill shows as trailing <NUL>, numeric fill as trailing spaces: both
    // are taken off.
    std::vector<Decoded> multimon(const std::vector<std::int16_t>& samples, int rate,
                                  MessageType type, bool invert) {
        const fs::path raw = dir / "decode.raw";
        {
            std::ofstream out(raw, std::ios::binary);
            for (std::int16_t s : samples) {
                const char b[2] = {static_cast<char>(s & 0xFF), static_cast<char>((s >> 8) & 0xFF)};
                out.write(b, 2);
            }
        }
        // The rate picks the POCSAG decoder, and inverted decoding adds -i. stderr is merged so
        // that any diagnostic also reaches the line check below and fails the test.
        const std::string command = std::string("multimon-ng -q -e -t raw -c -a POCSAG") +
                                    std::to_string(rate) + " -f " +
                                    (type == MessageType::Numeric ? "numeric" : "alpha") +
                                    (invert ? " -i " : " ") + raw.string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        if (pipe) {
            EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
        }
        // Captures the rate, address, function digit, alphabet and text. The regex is static, so
        // it is compiled once.
        static const std::regex line(
            R"(POCSAG(\d+): Address: +(\d+) +Function: +(\d) +(Alpha|Numeric): +(.*))");
        std::vector<Decoded> pages;
        std::istringstream in(output);
        for (std::string l; std::getline(in, l);) {
            std::smatch m;
            // Every printed line must be a page; anything else is reported and the rest is still
            // parsed.
            if (!std::regex_match(l, m, line)) {
                ADD_FAILURE() << "multimon-ng printed: " << l;
                continue;
            }
            std::string text = m[5];
            // Repeated fill is removed: "CAP1:8<NUL><NUL>" becomes "CAP1:8".
            while (text.size() >= 5 && text.compare(text.size() - 5, 5, "<NUL>") == 0)
                text.resize(text.size() - 5);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            pages.push_back({std::stoi(m[1]), static_cast<std::uint32_t>(std::stoul(m[2])),
                             std::stoi(m[3]), text});
        }
        return pages;
    }

    // The twelve lines of a page with this type and function, straight to the generator.
    PageFailure send(PocsagGenerator& g, PageTexts page, int function = 0) {
        auto lines = page_commands(page);
        // The code line, index 9, is rebuilt so the page carries the requested function instead of
        // 0.
        lines[9] = "PAG:POCS:CODE " + page.capcode + ";FUNC " + std::to_string(function) + "\n";
        PageFailure failure;
        CheckedIo io(g);
        // Errors from CheckedIo arrive as InstrumentError. Its number and text become the result,
        // and a default PageFailure with number 0 means the page went through.
        try {
            const int h = io.open("gpib0,19");
            for (const auto& l : lines) io.write(h, l, true);
            io.close(h);
        } catch (const InstrumentError& e) {
            failure = {e.number(), e.text()};
        }
        // cleanup runs whether or not the writes failed, before the result is returned.
        g.cleanup();
        return failure;
    }

    fs::path dir;
    SimClock clock;
    RecordingHost host;
    TestPageRequest request;
};

struct DecodeCase {
    int rate;
    bool inverted;
    MessageType type;
    int function;
    std::string capcode;
    std::string text;
};

// Joins the fixture's temporary directory and decoder with one DecodeCase per test.
class Decodes : public PocsagGeneratorTest, public ::testing::WithParamInterface<DecodeCase> {};

// The page must decode as exactly one page with the matching polarity, and as nothing with the
// opposite one.
TEST_P(Decodes, WavGivesCapcodeFunctionAndTextOnlyWithTheRightPolarity) {
    const DecodeCase& c = GetParam();
    const fs::path file = dir / "page.wav";
    PocsagGenerator g(file.string());
    // The frequency is already in instrument form, and the type and polarity words are those the
    // generator accepts.
    const PageTexts page{"153000000HZ",
                         c.capcode,
                         std::to_string(c.rate),
                         c.text,
                         c.type == MessageType::Numeric ? "NUM" : "ALPH",
                         c.inverted ? "INV" : "NORM"};
    ASSERT_EQ(send(g, page, c.function).number, 0);
    ASSERT_EQ(g.pages().size(), 1u);
    const auto samples = wav_samples(file);
    // The expected capcode is parsed from the text, so "0000000" is expected as 0.
    const Decoded expected{c.rate, static_cast<std::uint32_t>(std::stoul(c.capcode)), c.function,
                           c.text};
    EXPECT_EQ(multimon(samples, c.rate, c.type, c.inverted), std::vector<Decoded>{expected});
    EXPECT_EQ(multimon(samples, c.rate, c.type, !c.inverted), std::vector<Decoded>{});
}

// Each rate, polarity and alphabet combination appears once. The capcodes include 0, 8 and the top
// value 2097151.
INSTANTIATE_TEST_SUITE_P(
    RatesPolaritiesTypes, Decodes,
    ::testing::Values(
        DecodeCase{512, false, MessageType::Alphanumeric, 0, "1234567", "CAP1:1234567"},
        DecodeCase{512, true, MessageType::Alphanumeric, 1, "8", "CAP2:8"},
        DecodeCase{512, false, MessageType::Numeric, 2, "2097151", "0123456789"},
        DecodeCase{512, true, MessageType::Numeric, 3, "1000003", "-U 42"},
        DecodeCase{1200, false, MessageType::Alphanumeric, 3, "2097151", "CAP6:2097151"},
        DecodeCase{1200, true, MessageType::Alphanumeric, 0, "1000005",
                   "Hello, pager! 0123456789 abc XYZ"},
        DecodeCase{1200, false, MessageType::Numeric, 1, "0000000", "555-0100"},
        DecodeCase{1200, true, MessageType::Numeric, 0, "1234566", "1234567"},
        DecodeCase{2400, false, MessageType::Alphanumeric, 2, "0000015", "CAP3:0000015"},
        DecodeCase{2400, true, MessageType::Alphanumeric, 0, "1234567", "CAP1:1234567"},
        DecodeCase{2400, false, MessageType::Numeric, 0, "999999", "9876 54321"},
        DecodeCase{2400, true, MessageType::Numeric, 3, "1000004", "12-34"}),
    [](const auto& info) {
        // Names such as "512_inv_num" stay unique because no combination repeats.
        const DecodeCase& c = info.param;
        return std::to_string(c.rate) + (c.inverted ? "_inv_" : "_norm_") +
               (c.type == MessageType::Numeric ? "num" : "alpha");
    });

// 11025 samples is half a second at 22050 samples/s.
TEST_F(PocsagGeneratorTest, WavHasHalfASecondOfSilenceAroundThePage) {
    const fs::path file = dir / "page.wav";
    PocsagGenerator g(file.string());
    ASSERT_TRUE(
        send_page(g, "19", {"462000000HZ", "1234567", "512", "CAP1:1234567", "ALPH", "NORM"}));
    const std::string bytes = read_file(file);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const auto samples = wav_samples(file);
    EXPECT_EQ(bytes.size(), 44 + 2 * samples.size());
    const auto bits =
        pocsag::transmission_bits({1234567, 0, MessageType::Alphanumeric, "CAP1:1234567"});
    // The body is the ceiling of bits·22050/512, so a fraction of a sample counts as a whole one.
    const std::size_t body = (bits.size() * 22050 + 511) / 512;
    ASSERT_EQ(samples.size(), 11025 + body + 11025);
    for (std::size_t i = 0; i < 11025; ++i) {
        ASSERT_EQ(samples[i], 0) << i;
        ASSERT_EQ(samples[samples.size() - 1 - i], 0) << i;
    }
    // The first preamble bit is a 1: the negative level in the normal sense.
    EXPECT_EQ(samples[11025], -pocsag::kBasebandLevel);
    // The page starts after the half second of leading silence.
    EXPECT_DOUBLE_EQ(g.pages()[0].start_s, 0.5);
}

// Each IQ sample is two bytes, so the size is 2·(body + sample_rate): the body plus two half
// seconds of sample_rate/2 each. The discriminator uses 4500 Hz, the same as DEV 4.5KHZ in the
// page's lines.
TEST_F(PocsagGeneratorTest, IqFilesDecodeThroughAnFmDiscriminator) {
    struct IqCase {
        const char* file;
        int sample_rate;
        int rate;
        bool inverted;
        MessageType type;
        std::string text;
    };
    for (const IqCase& c :
         {IqCase{"page.cs8", pocsag::kDefaultIqRate, 2400, false, MessageType::Alphanumeric,
                 "CAP1:1234567"},
          IqCase{"page.cu8", 240000, 1200, true, MessageType::Numeric, "0123456789"},
          IqCase{"slow.cs8", 250000, 512, true, MessageType::Alphanumeric, "CAP5:1000005"}}) {
        const fs::path file = dir / c.file;
        PocsagGenerator g(file.string(), c.sample_rate);
        const PageTexts page{"462000000HZ",
                             "1234567",
                             std::to_string(c.rate),
                             c.text,
                             c.type == MessageType::Numeric ? "NUM" : "ALPH",
                             c.inverted ? "INV" : "NORM"};
        ASSERT_EQ(send(g, page, 1).number, 0) << c.file;
        // The extension decides how the discriminator reads the bytes: cu8 unsigned, cs8 signed.
        const bool cu8 = std::string(c.file).ends_with(".cu8");
        const auto bytes = fs::file_size(file);
        // Function 1 matches the function passed to send above.
        const auto bits = pocsag::transmission_bits({1234567, 1, c.type, c.text});
        const std::uint64_t body =
            (bits.size() * static_cast<std::uint64_t>(c.sample_rate) + c.rate - 1) / c.rate;
        EXPECT_EQ(bytes, 2 * (body + static_cast<std::uint64_t>(c.sample_rate)));  // 2 x 0.5 s
        const auto audio = discriminate(file, cu8, c.sample_rate, 4500.0);
        const Decoded expected{c.rate, 1234567, 1, c.text};
        EXPECT_EQ(multimon(audio, c.rate, c.type, c.inverted), std::vector<Decoded>{expected})
            << c.file;
        EXPECT_EQ(multimon(audio, c.rate, c.type, !c.inverted), std::vector<Decoded>{}) << c.file;
        // The frequency the file is meant for travels beside it.
        const std::string sidecar = read_file(g.sidecar_path());
        EXPECT_NE(sidecar.find("Frequency: 462000000 Hz\n"), std::string::npos) << sidecar;
        EXPECT_NE(sidecar.find(std::to_string(c.sample_rate) +
                               " samples/s, FM around the carrier at 0 Hz offset"),
                  std::string::npos)
            << sidecar;
    }
}

// count_index 1 is the All run, and enabled indexes 0 and 2 are slots 1 and 3. 66150 silent
// samples are the 3 s gap at 22050 samples/s.
TEST_F(PocsagGeneratorTest, AllRunWithSlotsOneAndThreeGivesTwoPagesThreeSecondsApart) {
    const fs::path file = dir / "run.wav";
    request.count_index = 1;
    request.enabled[0] = request.enabled[2] = true;
    const auto result = run_test_pages(
        request, [&] { return make_instrument_io(rendering(file.string())); }, host, clock);
    EXPECT_EQ(result.sent_slots, (std::vector<int>{1, 3}));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Transmit Success !"});
    const auto samples = wav_samples(file);
    EXPECT_EQ(multimon(samples, 1200, MessageType::Alphanumeric, false),
              (std::vector<Decoded>{{1200, 1000001, 0, "CAP1:1000001"},
                                    {1200, 1000003, 0, "CAP3:1000003"}}));
    // 0.5 s, page 1, 3 s, page 3, 0.5 s.
    const auto bits1 =
        pocsag::transmission_bits({1000001, 0, MessageType::Alphanumeric, "CAP1:1000001"});
    const auto bits3 =
        pocsag::transmission_bits({1000003, 0, MessageType::Alphanumeric, "CAP3:1000003"});
    // The body is the ceiling of bits·22050/1200 samples at 1200 bps.
    auto body = [](std::size_t n) { return (n * 22050 + 1199) / 1200; };
    EXPECT_EQ(samples.size(), 11025 + body(bits1.size()) + 66150 + body(bits3.size()) + 11025);
    for (std::size_t i = 0; i < 66150; ++i) ASSERT_EQ(samples[11025 + body(bits1.size()) + i], 0);
    const std::string sidecar = read_file(file.string() + ".txt");
    EXPECT_NE(sidecar.find("Page 1 at 0.500 s: 462000000 Hz, -60 dBm, 1200 bps, NORM, deviation "
                           "4500 Hz, capcode 1000001, function 0, alphanumeric \"CAP1:1000001\"\n"),
              std::string::npos)
        << sidecar;
    EXPECT_NE(sidecar.find("Page 2 at "), std::string::npos);
    // A new run starts the file afresh.
    request.enabled[2] = false;
    run_test_pages(
        request, [&] { return make_instrument_io(rendering(file.string())); }, host, clock);
    EXPECT_EQ(multimon(wav_samples(file), 1200, MessageType::Alphanumeric, false).size(), 1u);
}

// The options come from an ini file whose [sdr] section names the pocsag backend, the file and its
// own sample rate. The --instrument=sdr option then picks that section.
TEST_F(PocsagGeneratorTest, TraceReportsTheFileAndItsFrequency) {
    const fs::path file = dir / "page.cu8";
    const fs::path trace = dir / "io.log";
    request.enabled[0] = true;
    // The configured kind, at a sample rate of its own.
    InstrumentOptions options;
    options.config_file = (dir / "instruments.ini").string();
    std::ofstream(options.config_file)
        << "[sdr]\nbackend = pocsag\nfile = " << file.string() << "\nsample-rate = 240000\n";
    ASSERT_TRUE(parse_instrument_option("--instrument=sdr", options));
    ASSERT_TRUE(parse_instrument_option("--instrument-trace=" + trace.string(), options));
    run_test_pages(
        request, [&] { return make_instrument_io(options); }, host, clock);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Transmit Success !"});
    const std::string log = read_file(trace);
    // The note follows directly after the INIT:IMM write in the trace, and it names the frequency,
    // capcode, rate, polarity, start time and IQ format.
    const std::string note =
        "write 1 end=1 9 \"INIT:IMM\\n\" -> 0 written=9\nnote: page 1: "
        "462000000 Hz, capcode 1000001 function 0, 1200 bps NORM, at 0.500 s "
        "in " +
        file.string() +
        " (8-bit unsigned IQ (cu8), 240000 samples/s, "
        "carrier at 0 Hz offset)\n";
    EXPECT_NE(log.find(note), std::string::npos) << log;
}

struct RunRefusal {
    const char* name;
    std::string capcode;
    std::string frequency;
    std::string detail;
};

class RefusedRun : public PocsagGeneratorTest, public ::testing::WithParamInterface<RunRefusal> {};

// Slots 2 and 5 are enabled and slot 2 is broken, so the run stops at slot 2 before slot 5.
// Nothing is rendered: the file exists with size 0 and no text file is written.
TEST_P(RefusedRun, EndsWithTheErrorBoxAndRendersNothing) {
    const RunRefusal& c = GetParam();
    const fs::path file = dir / "page.wav";
    request.count_index = 1;
    request.enabled[1] = request.enabled[4] = true;
    request.capcodes[1] = c.capcode;
    request.frequency = c.frequency;
    const auto result = run_test_pages(
        request, [&] { return make_instrument_io(rendering(file.string())); }, host, clock);
    EXPECT_EQ(result.outcome, TestPageResult::Outcome::Failed);
    EXPECT_EQ(result.failed_slot, 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Capcode2Transmit Error!");
    // The detail carries the generator's own refusal text after the I/O error prefix.
    EXPECT_EQ(host.messages[0].detail, "I/O error 9: " + c.detail);
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_FALSE(fs::exists(file.string() + ".txt"));
}

// The frequency "0.5" is read as hundreds of hertz, giving 50 Hz, below the allowed range.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedRun,
    ::testing::Values(
        RunRefusal{"capcode_not_a_number", "12a4567", "4620000",
                   "Capcode \"12a4567\" is not a number"},
        RunRefusal{"capcode_empty", "", "4620000", "PAG:POCS:CODE needs a value"},
        RunRefusal{"capcode_too_big", "2097152", "4620000", "Capcode 2097152 is above 2097151"},
        RunRefusal{"capcode_huge", "99999999999", "4620000",
                   "Capcode 99999999999 is above 2097151"},
        // The capcode text ends the command early: the rest is a header it does not know.
        RunRefusal{"unknown_line", "123;X", "4620000", "Undefined header \"X\""},
        RunRefusal{"frequency_out_of_range", "1000002", "0.5",
                   "Frequency 50 Hz outside 100 kHz-4 GHz"}),
    [](const auto& info) { return std::string(info.param.name); });

// Slot 3's capcode 3000000 is above 2097151, but slot 1 was already rendered and still decodes.
TEST_F(PocsagGeneratorTest, RefusalAfterARenderedPageKeepsThatPage) {
    const fs::path file = dir / "page.wav";
    request.count_index = 1;
    request.enabled[0] = request.enabled[2] = true;
    request.capcodes[2] = "3000000";
    run_test_pages(
        request, [&] { return make_instrument_io(rendering(file.string())); }, host, clock);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Capcode3Transmit Error!");
    EXPECT_EQ(multimon(wav_samples(file), 1200, MessageType::Alphanumeric, false),
              (std::vector<Decoded>{{1200, 1000001, 0, "CAP1:1000001"}}));
}

struct LineRefusal {
    const char* name;
    std::vector<std::string> lines;  // replace the page's lines from the first
    std::size_t at;                  // index of the first replaced line
    std::string text;
};

class RefusedLine : public PocsagGeneratorTest,
                    public ::testing::WithParamInterface<LineRefusal> {};

// Lines go straight to the generator without CheckedIo, and the loop stops at the first nonzero
// return. The failing index must be the last replaced line. For length_before_message that is 7 +
// 5 - 1 = 11, the INIT:IMM line.
TEST_P(RefusedLine, FailsItsWriteWithNumberAndText) {
    const LineRefusal& c = GetParam();
    const fs::path file = dir / "page.cs8";
    PocsagGenerator g(file.string());
    auto lines = page_commands({"462000000HZ", "1234567", "1200", "CAP1:1234567", "ALPH", "NORM"});
    for (std::size_t i = 0; i < c.lines.size(); ++i) lines[c.at + i] = c.lines[i];
    const int h = g.open("gpib0,19");
    std::size_t written = 0;
    int failed_at = -1;
    for (std::size_t i = 0; i < lines.size() && failed_at < 0; ++i)
        if (g.write(h, lines[i], true, written) != 0) failed_at = static_cast<int>(i);
    EXPECT_EQ(failed_at, static_cast<int>(c.at + c.lines.size() - 1)) << c.name;
    EXPECT_EQ(g.last_error(), static_cast<int>(IoErrorCode::Refused));
    EXPECT_EQ(g.error_text(g.last_error()), c.text);
    EXPECT_TRUE(g.pages().empty());
    // A refused page leaves no page record and an empty signal file.
    EXPECT_EQ(fs::file_size(file), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLine,
    ::testing::Values(
        LineRefusal{"rate", {"PAG:POCS:RATE 9600\n"}, 5, "Rate \"9600\" is not 512, 1200 or 2400"},
        LineRefusal{"rate_blank",
                    {"PAG:POCS:RATE  512 bps\n"},
                    5,
                    "Rate \"512 bps\" is not 512, 1200 or 2400"},
        LineRefusal{"longer_than_length",
                    {"PAG:POCS:MESS:LENG 11\n"},
                    8,
                    "Message of 12 characters is longer than 11"},
        // The length came first; the longer message is caught when the page starts.
        LineRefusal{"length_before_message",
                    {"PAG:POCS:MESS:LENG 5\n", "PAG:POCS:MESS:DEF 'CAP1:1234567'\n",
                     "PAG:POCS:CODE 1234567;FUNC 0\n", "TRIG:COUNT 1\n", "INIT:IMM\n"},
                    7,
                    "Message of 12 characters is longer than 5"},
        LineRefusal{
            "unknown_header", {"PAG:POCS:BEEP ON\n"}, 2, "Undefined header \"PAG:POCS:BEEP\""},
        LineRefusal{"function", {"PAG:POCS:CODE 1234567;FUNC 4\n"}, 9, "Function \"4\" is not 0-3"},
        LineRefusal{"numeric_letters",
                    {"PAG:POCS:TYPE NUM\n", "PAG:POCS:MESS:DEF 'CAP1'\n"},
                    6,
                    "Message: \"C\" is not in the numeric alphabet"},
        LineRefusal{"unquoted_message",
                    {"PAG:POCS:MESS:DEF CAP1\n"},
                    7,
                    "Message \"CAP1\" is not one quoted text"},
        LineRefusal{"polarity", {"DM:POL REV\n"}, 4, "Polarity \"REV\" is not NORM or INV"},
        LineRefusal{"output_off",
                    {"POW:AMPL -60DBM;:OUTP:STAT OFF\n", "PAG:SEL POCS\n",
                     "DM:FORM FSK2;DEV 4.5KHZ;STAT ON\n", "DM:POL NORM\n", "PAG:POCS:RATE 1200\n",
                     "PAG:POCS:TYPE ALPH\n", "PAG:POCS:MESS:DEF 'CAP1:1234567'\n",
                     "PAG:POCS:MESS:LENG 12\n", "PAG:POCS:CODE 1234567;FUNC 0\n", "TRIG:COUNT 1\n",
                     "INIT:IMM\n"},
                    1,
                    "INIT:IMM with the RF output off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PocsagGeneratorTest, ReadsTheLinesLikeTheInstrument) {
    // Long forms, lower case, units such as "153.5mhz" = 153500000 Hz, and a line split across two
    // writes all reach the same state.
    PocsagGenerator g((dir / "page.wav").string());
    const int h = g.open("gpib0,19");
    std::size_t written = 0;
    // Long forms, lower case, a compound line, a line in two writes, and the root after ";:".
    for (const char* l :
         {"frequency:cw 153.5mhz;:power:amplitude -30 dbm\n", "OUTP:STAT 1\n",
          "PAGING:SELECT POCSAG\n", "DM:FORMAT FSK2;DEVIATION 4000HZ;STATE ON\n", "dm:pol inv\n",
          "PAG:POCS:RATE 2400;TYPE NUMERIC\n", "PAG:POCS:MESS:DEF \"12 34\";LENG 5\n"})
        ASSERT_EQ(g.write(h, l, true, written), 0) << l << g.error_text(g.last_error());
    // end false leaves the line open, so the next write completes "PAG:POCS:CODE 77;FUNC 2".
    ASSERT_EQ(g.write(h, "PAG:POCS:CODE 77", false, written), 0);
    ASSERT_EQ(g.write(h, ";FUNC 2\n", true, written), 0);
    const PocsagGeneratorState& s = g.state();
    EXPECT_EQ(s.frequency_hz, 153500000);
    EXPECT_EQ(s.amplitude_dbm, -30.0);
    EXPECT_TRUE(s.output_on && s.pocsag_selected && s.fsk2 && s.modulation_on && s.inverted);
    EXPECT_EQ(s.deviation_hz, 4000.0);
    EXPECT_EQ(s.rate, 2400);
    EXPECT_EQ(s.type, MessageType::Numeric);
    EXPECT_EQ(s.message, "12 34");
    EXPECT_EQ(s.length, 5);
    EXPECT_EQ(s.capcode, 77u);
    EXPECT_EQ(s.function, 2);
    EXPECT_TRUE(g.pages().empty());
    // TRIG:COUN 2 makes one page record with two transmissions, and both decode.
    ASSERT_EQ(g.write(h, "TRIG:COUN 2;:INIT:IMM\n", true, written), 0);
    ASSERT_EQ(g.pages().size(), 1u);
    EXPECT_EQ(g.pages()[0].transmissions, 2);
    EXPECT_EQ(multimon(wav_samples(dir / "page.wav"), 2400, MessageType::Numeric, true),
              (std::vector<Decoded>{{2400, 77, 2, "12 34"}, {2400, 77, 2, "12 34"}}));
}

TEST_F(PocsagGeneratorTest, FileThatCannotBeWritten) {
    // A .bin extension and a missing directory both make the constructor throw.
    EXPECT_THROW(PocsagGenerator((dir / "page.bin").string()), std::runtime_error);
    EXPECT_THROW(PocsagGenerator((dir / "missing" / "page.wav").string()), std::runtime_error);
    request.enabled[0] = true;
    // In a run the same failure stops before any page and reaches the host as one message with the
    // system's reason.
    run_test_pages(
        request,
        [&] { return make_instrument_io(rendering((dir / "missing" / "p.wav").string())); }, host,
        clock);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The instrument cannot be used; no test page was sent.\nCannot write the signal "
              "file " +
                  (dir / "missing" / "p.wav").string() + ": No such file or directory");
}

}  // namespace
}  // namespace rv617::test
