// normalise(): each byte the program derives or repairs when an image comes in, and nothing else.
#include "editors/normalise.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/table_corpus.h"
#include "editors/factory_image.h"
#include "hex_bytes.h"

namespace rv617 {
namespace {

// Each case changes the factory image, and the expected result is that image with only the bytes
// from `address` replaced by `after`. normalise() must produce exactly that image, so a stray
// write anywhere else fails the case. For example, contrast 0 becomes 1 and 52 becomes 8, a
// battery byte of 0x70 becomes 77 77, and an override bit turns the length at 0x0D0 into 0xFF.
TEST(Normalise, RepairsEachByteItOwns) {
    const struct {
        const char* what;
        std::function<void(PagerImage&)> change;
        int address;
        const char* after;  // the bytes from address on after normalise
    } cases[] = {
        {"baud timing follows the code", [](PagerImage& t) { put_hex(t, 0x372, "33 44"); }, 0x372, "02 11"},
        {"512 bps timing", [](PagerImage& t) { t[0x375] = 0x2C; }, 0x372, "01 07"},
        {"no baud code derives nothing", [](PagerImage& t) { put_hex(t, 0x372, "33 44"); t[0x375] = 0x0C; }, 0x372, "33 44"},
        {"error filter of kept messages", [](PagerImage& t) { t[0x376] = 0x1F; t[0x375] = 0x34; }, 0x375, "3C 18"},
        {"error filter of discarded messages", [](PagerImage& t) { t[0x039] = 0x45; }, 0x375, "34 1F"},
        {"override sets continuous", [](PagerImage& t) { t[0x03B] |= 0x80; t[0x0D0] = 16; }, 0x0D0, "FF"},
        {"continuous without override", [](PagerImage& t) { t[0x0D0] = 0xFF; }, 0x0D0, "08"},
        {"a dialog length stays", [](PagerImage& t) { t[0x0D0] = 32; }, 0x0D0, "20"},
        {"logo font 1 is Large", [](PagerImage& t) { t[0x03F] = 0x51; }, 0x03F, "50"},
        {"logo font 3 has no entry", [](PagerImage& t) { t[0x03F] = 0x53; }, 0x03F, "53"},
        {"display types above 4", [](PagerImage& t) { put_hex(t, 0x031, "5F 84"); }, 0x031, "22 24"},
        {"battery copy", [](PagerImage& t) { t[0x380] = 0x70; }, 0x380, "77 77"},
        {"contrast 0", [](PagerImage& t) { t[0x0E9] = 0; }, 0x0E9, "01"},
        {"contrast 52", [](PagerImage& t) { t[0x0E9] = 52; }, 0x0E9, "08"},
        {"tone 7 is Vibration", [](PagerImage& t) { t[0x0F7] = 7; }, 0x0F7, "20"},
        {"tone without an entry is Tone 1", [](PagerImage& t) { t[0x0F7] = 2; }, 0x0F7, "01"},
        {"tone 4 stays", [](PagerImage& t) { t[0x0F7] = 4; }, 0x0F7, "04"},
        {"vibration stays", [](PagerImage& t) { t[0x0F7] = 32; }, 0x0F7, "20"},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        image[0x0F7] = 1;  // the factory tone's own repair is the case below
        c.change(image);
        // The expected image is built after the change and before normalise(), so the only
        // difference allowed is the case's own bytes.
        PagerImage expected = image;
        put_hex(expected, c.address, c.after);
        ProgramState state;
        normalise(image, state);
        // On failure, the two bytes at the case address are printed to show what normalise()
        // actually wrote.
        EXPECT_EQ(image, expected) << c.what << ": " << hex_at(image, c.address, 2);
    }
}

// On the untouched factory image, normalise() changes only the tone byte, and it leaves
// contrast_touched false. For every image in a corpus of 50 tables, a second pass with the same
// state must change nothing.
TEST(Normalise, RepairsOnlyTheToneOfTheFactoryImageAndTwiceIsOnce) {
    ProgramState state;
    PagerImage image = build_defaults();
    normalise(image, state);
    // The factory tone 0xED has no entry of its own: the list shows "Tone 1" and stores 1.
    PagerImage expected = build_defaults();
    expected[0x0F7] = 1;
    EXPECT_EQ(image, expected);
    EXPECT_FALSE(state.contrast_touched);
    for (const auto& [name, table] : testing::table_corpus(50)) {
        PagerImage once = table;
        ProgramState s;
        normalise(once, s);
        PagerImage twice = once;
        normalise(twice, s);
        EXPECT_EQ(twice, once) << name;
    }
}

}  // namespace
}  // namespace rv617
