// The bus trace: a VCD file that decodes back into the bytes that went over the bus.
#include "link/bus_trace.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "link_fixture.h"

namespace rv617::test {
namespace {

struct Vcd {
    std::string header;
    std::vector<std::int64_t> stamps;
    std::int64_t last_change = 0;
    // Decoded two-wire traffic: "S", "P", or a byte in hex followed by + (ack) or - (no ack).
    std::vector<std::string> traffic;
    int samples = 0;
};

// A small two-wire decoder over the VCD, as a logic-analyser program would run it.
Vcd decode(const std::string& path) {
    Vcd vcd;
    std::ifstream in(path);
    std::string line;
    bool body = false;
    int scl = 1, sda = 1, bits = 0, value = 0;
    std::int64_t now = 0;
    while (std::getline(in, line)) {
        if (!body) {
            vcd.header += line + "\n";
            if (line.find("$enddefinitions") != std::string::npos) body = true;
            continue;
        }
        if (line.empty() || line[0] == '$') continue;
        if (line[0] == '#') {
            now = std::stoll(line.substr(1));
            vcd.stamps.push_back(now);
            continue;
        }
        if (line.size() != 2) continue;
        const char id = line[1];
        if (line[0] == 'x') continue;
        const int level = line[0] - '0';
        vcd.last_change = now;
        if (id == 's') {
            ++vcd.samples;
        } else if (id == 'd') {
            if (scl && level != sda) {
                vcd.traffic.push_back(level ? "P" : "S");
                bits = 0;
                value = 0;
            }
            sda = level;
        } else if (id == 'c') {
            if (!scl && level) {  // rising clock: sample the data line
                if (bits < 8) {
                    value = value * 2 + sda;
                    ++bits;
                } else {
                    char text[8];
                    std::snprintf(text, sizeof text, "%02X%c", value, sda ? '-' : '+');
                    vcd.traffic.push_back(text);
                    bits = 0;
                    value = 0;
                }
            }
            scl = level;
        }
    }
    return vcd;
}

class BusTraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-trace-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        file = (dir / "bus.vcd").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string file;
    SimClock clock;
    RecordingHost host;
    LinkState state;
};

TEST_F(BusTraceTest, RandomReadDecodesFromTheTrace) {
    SimulatedPager pager(clock, pattern_image(2));
    const std::uint8_t expected = pager.memory()[0x123];
    {
        BusTrace trace(pager, clock, file);
        Link link(trace, clock, host, state);
        ASSERT_TRUE(link.find_board());
        EXPECT_EQ(link.eep_read1(0x123), expected);
        clock.advance_ns(1'000'000);
    }
    const Vcd vcd = decode(file);
    EXPECT_NE(vcd.header.find("$timescale 1us $end"), std::string::npos);
    EXPECT_NE(vcd.header.find("$var wire 1 c scl $end"), std::string::npos);
    EXPECT_NE(vcd.header.find("$var wire 1 d sda $end"), std::string::npos);
    EXPECT_NE(vcd.header.find("sda_sampled"), std::string::npos);

    char data[8];
    std::snprintf(data, sizeof data, "%02X-", expected);
    // The probe's three STOPs, then the random read with its own STOP.
    EXPECT_EQ(vcd.traffic,
              (std::vector<std::string>{"P", "P", "P", "S", "A2+", "23+", "S", "A3+", data, "P"}));
    for (std::size_t i = 1; i < vcd.stamps.size(); ++i) EXPECT_GT(vcd.stamps[i], vcd.stamps[i - 1]);
    EXPECT_GT(vcd.stamps.back(), vcd.last_change) << "a final timestamp after the last edge";
    EXPECT_EQ(vcd.stamps.back(), clock.now_ns() / 1000);
    EXPECT_EQ(vcd.samples, 1 /* probe */ + 3 /* acknowledges */ + 8 /* data bits */);
}

std::string hex_ack(std::uint8_t value, bool ack) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%c", value, ack ? '+' : '-');
    return text;
}

// A full write and verify of a good pager, decoded from the trace: 64 page writes, each closed by
// a STOP; after the last page its pause and one poll; the caller's STOP; the verify's single
// sequential read; the check that the pager still answers; the caller's STOP.
TEST_F(BusTraceTest, FullWriteAndVerifyDecodesPageByPage) {
    SimulatedPager pager(clock, pattern_image(1));
    const PagerMemory image = pattern_image(6);
    std::vector<std::int64_t> stop_after_last_page;
    {
        BusTrace trace(pager, clock, file);
        Link link(trace, clock, host, state);
        ASSERT_TRUE(link.find_board());
        ASSERT_TRUE(link.block_write(image, 0, 1023));
        link.bus_stop();
        ASSERT_TRUE(link.block_verify(image, 0, 1023));
        link.bus_stop();
    }
    std::vector<std::string> expected{"P", "P", "P"};
    for (int page = 0; page < 64; ++page) {
        const int a = page * 16;
        expected.push_back("S");
        expected.push_back(hex_ack(control_byte(a), true));
        expected.push_back(hex_ack(static_cast<std::uint8_t>(a & 0xFF), true));
        for (int i = 0; i < 16; ++i) expected.push_back(hex_ack(image[a + i], true));
        expected.push_back("P");
    }
    for (const char* t : {"S", "A6+", "P", "P", "S", "A0+", "00+", "S", "A1+"}) {
        expected.push_back(t);
    }
    for (int a = 0; a < 1024; ++a) expected.push_back(hex_ack(image[a], a != 1023));
    for (const char* t : {"P", "S", "A6+", "P", "P"}) expected.push_back(t);

    const Vcd vcd = decode(file);
    EXPECT_EQ(vcd.traffic, expected);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Verify Success!"});
    EXPECT_EQ(pager.write_cycles(), 64);
    EXPECT_EQ(clock.slept_ms(), 64 * Link::kPagePauseMs);
}

TEST_F(BusTraceTest, TimestampsAreMicrosecondsOfTheClock) {
    SimulatedPager pager(clock, pattern_image());
    {
        BusTrace trace(pager, clock, file);
        trace.out(0x378, 0xFE);
        clock.advance_ns(1'234'000);
        trace.out(0x378, 0xFC);
        trace.finish();
        trace.out(0x378, 0xFE);  // after finish: reaches the port, not the file
        EXPECT_FALSE(pager.sda());
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str().substr(text.str().find("$enddefinitions"));
    EXPECT_NE(body.find("0d\n#1234\n1d\n#1235\n"), std::string::npos) << body;
}

TEST_F(BusTraceTest, UnwritableFileIsRefused) {
    SimulatedPager pager(clock, pattern_image());
    EXPECT_THROW(BusTrace(pager, clock, (dir / "no" / "bus.vcd").string()), std::runtime_error);
}

}  // namespace
}  // namespace rv617::test
