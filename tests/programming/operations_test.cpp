// Read, write and verify of a whole pager against the simulated pager on the simulated clock,
// with the editors and the dialog replaced by recorders.
#include "programming/operations.h"

#include <gtest/gtest.h>

#include <functional>

#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "common/clock.h"
#include "link/link.h"
#include "link/sim_pager.h"

namespace rv617 {
namespace {

// Stands in for the editor windows. It holds the image by reference, so it sees what Programmer
// puts into the image, and it decodes the six capcode boxes from it when built and on each
// init_ctl.
class FakeEditors : public EditorView {
  public:
    explicit FakeEditors(PagerImage& image) : image_(image) { read_capcode(); }
    void init_ctl() override {
        ++decodes;
        read_capcode();
    }
    std::string capcode_text(int i) override { return boxes[static_cast<std::size_t>(i)]; }
    void set_capcode_text(int i, const std::string& t) override {
        boxes[static_cast<std::size_t>(i)] = t;
    }
    void read_capcode() override { boxes = rv617::read_capcode(image_); }
    void select_band_after_read() override { ++band_selections; }
    bool modify_mode() override { return modify; }

    std::array<std::string, 6> boxes;
    int decodes = 0;
    int band_selections = 0;
    // Drives modify_mode(); true makes a write refuse to start.
    bool modify = false;

  private:
    PagerImage& image_;
};

// Records every progress bar start, position and status text in the order they come.
class FakeProgress : public ProgressView {
  public:
    void progress_start(int maximum, int position, BarColour colour) override {
        starts.push_back({maximum, position, colour});
    }
    void progress(int position) override { positions.push_back(position); }
    void status(const std::string& text) override { statuses.push_back(text); }

    struct Start {
        int maximum, position;
        BarColour colour;
    };
    std::vector<Start> starts;
    std::vector<int> positions;
    std::vector<std::string> statuses;
};

class Operations : public ::testing::Test {
  protected:
    // Members are built in declaration order, so clock, host, link_state and the pager exist
    // before the Link and Programmer that refer to them. The pager and the image both start from
    // build_defaults, so an untouched image verifies against the pager.
    Operations()
        : pager(clock, build_defaults().bytes()),
          link(pager, clock, host, link_state),
          image(build_defaults()),
          editors(image),
          programmer(link, state, image, host, editors, progress) {}

    std::vector<std::string> texts() const { return host.texts(); }

    SimClock clock;
    SimulatedPager pager;
    RecordingHost host;
    LinkState link_state;
    Link link;
    ProgramState state;
    PagerImage image;
    FakeEditors editors;
    FakeProgress progress;
    Programmer programmer;
};

// With no auto increase, start writes and verifies in one go and returns false, since no dialog is
// left waiting.
TEST_F(Operations, WriteWithoutAutoIncreaseWritesThenVerifies) {
    image[0x200] = 0x5A;
    image[0x0E9] = 0x07;
    pager.memory()[0x0E9] = 0x02;  // this pager's own contrast is kept
    EXPECT_FALSE(programmer.start(PagerOp::Write));
    EXPECT_EQ(texts(), std::vector<std::string>{"Verify Success!"});
    // The pager's contrast is read before the write and copied into the image and contrast_ref, so
    // the written image matches the pager.
    EXPECT_EQ(image[0x0E9], 0x02);
    EXPECT_EQ(state.contrast_ref, 0x02);
    // The write leaves 1 at 0x3E0 in the image and in the pager.
    EXPECT_EQ(image[0x3E0], 1);
    EXPECT_EQ(pager.memory(), image.bytes());
    EXPECT_TRUE(pager.violations().empty());
    EXPECT_TRUE(pager.idle());
    ASSERT_EQ(progress.starts.size(), 2u);
    EXPECT_EQ(progress.starts[0].maximum, 1007);
    EXPECT_EQ(progress.starts[0].colour, BarColour::Highlight);
    EXPECT_EQ(progress.starts[1].colour, BarColour::Purple);
    EXPECT_EQ(progress.statuses,
              (std::vector<std::string>{"Writing Now.......", "Verifying Now....."}));
    EXPECT_EQ(progress.positions.front(), 0);
}

// Once contrast_touched is set, the image's contrast at 0x0E9 replaces the pager's.
TEST_F(Operations, TouchedContrastIsWrittenFromTheImage) {
    state.contrast_touched = true;
    image[0x0E9] = 0x06;
    pager.memory()[0x0E9] = 0x02;
    programmer.start(PagerOp::Write);
    EXPECT_EQ(pager.memory()[0x0E9], 0x06);
}

// Bit 7 of 0x360, 0x363 and 0x366 enables capcodes 1 to 3. A capcode whose function bits are all
// clear goes out with bit 7 cleared; the 0xF0 at 0x38C shows that the high nibble does not count
// as a function bit.
TEST_F(Operations, CapcodeWithoutFunctionBitsIsWrittenDisabled) {
    image[0x0ED] &= 0xF0;  // capcode 1: no function bit enabled
    image[0x363] |= 0x80;  // capcode 2 enabled, but its bits are off too
    image[0x38C] = 0xF0;
    image[0x366] |= 0x80;  // capcode 3 enabled with a bit on: stays
    image[0x38D] = 0x01;
    programmer.start(PagerOp::Write);
    EXPECT_EQ(pager.memory()[0x360] & 0x80, 0);
    EXPECT_EQ(pager.memory()[0x363] & 0x80, 0);
    EXPECT_EQ(pager.memory()[0x366] & 0x80, 0x80);
    // The editors are decoded again after the image was changed for the write.
    EXPECT_GE(editors.decodes, 1);
}

TEST_F(Operations, ModifyModeRefusesToWrite) {
    editors.modify = true;
    const auto before = pager.memory();
    EXPECT_FALSE(programmer.start(PagerOp::Write));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Modify Mode can not write! Please check!");
    EXPECT_EQ(host.messages[0].icon, Icon::Warning);
    EXPECT_EQ(pager.memory(), before);
}

// With an auto increase on, start only opens the dialog and returns true, and each write_cycle()
// is one Write press.
TEST_F(Operations, AutoIncreaseOfTheFirstCapcode) {
    state.auto_inc1 = true;
    store_capcode(image, 0, 1234);
    editors.read_capcode();
    EXPECT_TRUE(programmer.start(PagerOp::Write));  // the dialog waits for Write presses
    EXPECT_TRUE(host.messages.empty());
    programmer.write_cycle();
    EXPECT_EQ(texts(), std::vector<std::string>{"Verify Success!"});
    // 1234 is 0x04D2, so the pager holds 0x04, 0xD2, while the image moves on to 1235, 0x04D3,
    // shown with seven digits as "0001235".
    EXPECT_EQ(pager.memory()[0x361], 0x04);  // the pager got 1234
    EXPECT_EQ(pager.memory()[0x362], 0xD2);
    EXPECT_EQ(image[0x360], 0x80);  // enable bit as before
    EXPECT_EQ(image[0x361], 0x04);
    EXPECT_EQ(image[0x362], 0xD3);
    EXPECT_EQ(editors.boxes[0], "0001235");
}

// 2097151 is the largest capcode, so capcode 1 is left as it is and a warning follows the first
// message, while capcode 2 still goes up by one to 1234561.
TEST_F(Operations, BothIncreasesWithTheFirstCapcodeAtItsLargest) {
    state.auto_inc1 = state.auto_inc2 = true;
    store_capcode(image, 0, 2097151);
    editors.read_capcode();
    programmer.write_cycle();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "Capcode 1 > 2097151 so can not be increase!");
    EXPECT_EQ(host.messages[1].icon, Icon::Warning);
    EXPECT_EQ(capcode_value(image, 0), 2097151u);
    EXPECT_EQ(capcode_value(image, 1), 1234561u);
    EXPECT_EQ(editors.boxes[1], "1234561");
}

// The board is pulled after 200 bytes: the write fails, no verify runs, and capcode 1 keeps its
// default of 1234567.
TEST_F(Operations, FailedWriteSkipsVerifyAndIncrease) {
    state.auto_inc1 = true;
    pager.faults.remove_after_bytes = 200;
    programmer.write_cycle();
    EXPECT_EQ(texts(), std::vector<std::string>{"Write error!"});
    EXPECT_EQ(capcode_value(image, 0), 1234567u);
    EXPECT_TRUE(programmer.op_error());
}

// The contrast read comes first; when selects are refused it fails, nothing is written and no
// progress bar starts.
TEST_F(Operations, ContrastReadFailureWritesNothing) {
    pager.faults.refuse_selects = 100;
    const auto before = pager.memory();
    image[0x200] = 0x11;
    programmer.write_cycle();
    EXPECT_EQ(texts(), std::vector<std::string>{"Read error!"});
    EXPECT_EQ(pager.memory(), before);
    EXPECT_TRUE(progress.starts.empty());
}

// A read takes the pager's bytes into the image, translates German pager code 91 into 196, and
// asks the editors once to pick the band.
TEST_F(Operations, ReadAcceptsThePagerAndTranslates) {
    auto& m = pager.memory();
    m[0x390] = 4;
    m[0x03A] = (m[0x03A] & 0xF0) | 8;  // German
    m[0x120] = 91;                     // pager code of Ä
    EXPECT_FALSE(programmer.start(PagerOp::Read));
    EXPECT_EQ(texts(), std::vector<std::string>{"Read success!"});
    EXPECT_EQ(image[0x390], 4);
    EXPECT_EQ(image[0x120], 196);
    EXPECT_EQ(editors.band_selections, 1);
    EXPECT_EQ(state.contrast_ref, m[0x0E9]);
    // The read bar runs to 991 in purple.
    EXPECT_EQ(progress.starts.at(0).maximum, 991);
    EXPECT_EQ(progress.starts.at(0).colour, BarColour::Purple);
    EXPECT_EQ(progress.statuses, std::vector<std::string>{"Reading Now......."});
    EXPECT_TRUE(pager.idle());
}

// Each case damages one byte. The read itself succeeds, then the check rejects the data with a
// message without an icon, and the image goes back to the defaults.
TEST_F(Operations, ReadRejections) {
    struct Case {
        const char* name;
        int address;
        std::uint8_t value;
        const char* message;
    };
    const Case cases[] = {
        {"signature", 0x002, 0x00, "The data in this pager is wrong!"},
        {"tail signature", 0x3F7, 0x00, "The data in this pager is wrong!"},
        {"two-line mode", 0x03C, 0x44,
         "The pager is two line mode so it can not use this program!"},
    };
    for (const auto& c : cases) {
        pager.memory() = build_defaults().bytes();
        pager.memory()[static_cast<std::size_t>(c.address)] = c.value;
        // 0x200 differs from the defaults, so a missing restore would show in the image
        // comparison.
        pager.memory()[0x200] = 0x77;
        image = build_defaults();
        host.messages.clear();
        EXPECT_FALSE(programmer.eep_readall(0, 1023)) << c.name;
        link.bus_stop();
        EXPECT_EQ(texts(), (std::vector<std::string>{"Read success!", c.message})) << c.name;
        EXPECT_EQ(host.messages[1].icon, Icon::None);
        EXPECT_EQ(image, build_defaults()) << c.name;  // the backup is back
        EXPECT_FALSE(programmer.op_error()) << c.name;
    }
}

// The 14 identity bytes from 0x3E1 split into five for the model, four for the PCB and five for
// the software: "XY999", "V2.1", "V4.00". Another model stops the read before any page, leaving
// the image untouched and setting op_error.
TEST_F(Operations, ReadOfAnotherModelReadsNoPage) {
    const char id[] = "XY999V2.1V4.00";
    for (int i = 0; i < 14; ++i) pager.memory()[static_cast<std::size_t>(0x3E1 + i)] = id[i];
    EXPECT_FALSE(programmer.start(PagerOp::Read));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "This pager is not RV-617 !\r\n\r\nIt is XY999 ( PCB V2.1, Software V4.00 )");
    EXPECT_EQ(host.messages[0].icon, Icon::Warning);
    EXPECT_TRUE(progress.starts.empty());
    EXPECT_EQ(image, build_defaults());
    EXPECT_TRUE(programmer.op_error());
}

TEST_F(Operations, BlankPagerIsNamedInReadableCharacters) {
    // An erased pager shows 0xFF in each identity field, printed as ÿ, the Latin-1 character for
    // 0xFF.
    pager.memory().fill(0xFF);
    EXPECT_FALSE(programmer.start(PagerOp::Read));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "This pager is not RV-617 !\r\n\r\nIt is ÿÿÿÿÿ ( PCB ÿÿÿÿ, Software ÿÿÿÿÿ )");
}

// Pulling the board after 300 bytes, during the page reads, fails the read and restores the image.
TEST_F(Operations, FailedBlockReadRestoresTheImage) {
    pager.faults.remove_after_bytes = 300;
    EXPECT_FALSE(programmer.start(PagerOp::Read));
    EXPECT_EQ(texts(), std::vector<std::string>{"Read error!"});
    EXPECT_EQ(image, build_defaults());
    EXPECT_TRUE(programmer.op_error());
}

// A read that loses bytes on the way fails and puts the image back, whatever the bytes looked
// like. The read starts with 14 random reads of four bytes each (select, word address, read
// select, data), then reads 64 pages of 19 bytes.
TEST_F(Operations, ReadThatLosesBytesRestoresTheImage) {
    // kPages counts the 56 bytes of the 14 random reads of four bytes each.
    constexpr std::uint64_t kPages = 14 * 4;
    struct Case {
        const char* name;
        std::function<void(SimulatedPager&)> arm;
    };
    const Case cases[] = {
        {"read select of page 5 not taken",
         [](SimulatedPager& p) { p.faults.nack_byte = p.bytes_seen() + kPages + 5 * 19 + 2; }},
        {"pulled out during the last page",
         [](SimulatedPager& p) {
             // Page 63 is the last: 3 header bytes (select, address, read select) and 4 of its 16
             // data bytes get through.
             p.faults.remove_after_bytes = p.bytes_seen() + kPages + 63 * 19 + 3 + 4;
         }},
        {"pulled out after the last byte",
         [](SimulatedPager& p) {
             // 64 × 19 = 1216: the board goes only after every byte of the last page was taken.
             p.faults.remove_after_bytes = p.bytes_seen() + kPages + 64 * 19;
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh pager and link so that a fault armed in one case does not reach
        // the next; the 0x5A at 0x200 makes any partial read visible in the image.
        SimulatedPager fresh(clock, build_defaults().bytes());
        fresh.memory()[0x200] = 0x5A;
        Link fresh_link(fresh, clock, host, link_state);
        Programmer p(fresh_link, state, image, host, editors, progress);
        // The board is found before the fault is armed, so the probe's bytes are already included
        // in bytes_seen().
        ASSERT_TRUE(fresh_link.find_board());
        host.messages.clear();
        c.arm(fresh);
        EXPECT_FALSE(p.eep_readall(0, 1023)) << c.name;
        fresh_link.bus_stop();
        EXPECT_EQ(texts(), std::vector<std::string>{"Read error!"}) << c.name;
        EXPECT_EQ(image, build_defaults()) << c.name;
        EXPECT_TRUE(p.op_error()) << c.name;
    }
}

// A pager that takes the slowest write cycle its family allows still verifies after a write.
TEST_F(Operations, WriteToASlowPagerVerifies) {
    // 10,000 us is twice the default write cycle.
    pager.faults.write_cycle_us = 10'000;
    image[0x3FF] = 0x42;
    EXPECT_FALSE(programmer.start(PagerOp::Write));
    EXPECT_EQ(texts(), std::vector<std::string>{"Verify Success!"});
    EXPECT_EQ(pager.memory(), image.bytes());
}

TEST_F(Operations, VerifyAloneAndNoBoard) {
    EXPECT_FALSE(programmer.start(PagerOp::Verify));
    EXPECT_EQ(texts(), std::vector<std::string>{"Verify Success!"});
    host.messages.clear();
    // Flipping bit 0 of the image's last byte is enough for the verify to fail.
    image[0x3FF] ^= 1;
    programmer.start(PagerOp::Verify);
    EXPECT_EQ(texts(), std::vector<std::string>{"Verify Error!"});

    host.messages.clear();
    // With the data line stuck low, the board probe fails, so verify ends before any comparison.
    pager.faults.stuck = SimFaults::Stuck::SdaLow;
    EXPECT_FALSE(programmer.start(PagerOp::Verify));
    EXPECT_EQ(texts(), std::vector<std::string>{"The Board is not responding!"});
}

}  // namespace
}  // namespace rv617
