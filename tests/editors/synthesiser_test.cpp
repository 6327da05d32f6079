/*
 * Tests the synthesiser helpers. detect_spacing picks a channel raster for a frequency. SetFreqPLL
 * writes seven frequency digits and divider words at 0x390-0x39D, and read_pll and read_freq turn
 * those bytes back into display text and the spacing in ProgramState. The spacing code at 0x397
 * maps 5, 6.25, 10, 12.5, 20, 25 and 2.5 kHz to 0 through 6; in the non-detecting cases it stays
 * 00. Errors either throw or report through the host and set cmd_veto.
 */
#include "editors/synthesiser.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"
#include "hex_bytes.h"

namespace rv617 {
namespace {

TEST(DetectSpacing, CoarsestRasterFromTwentyOnePointFourMegahertz) {
    const struct {
        double f;
        float khz;
        int code;  // -1: no raster
    } cases[] = {
        {1530000, 12.5f, 3},
        {4620000, 12.5f, 3},
        {1530125, 12.5f, 3},
        {1530100, 10.0f, 2},
        {1530062.5, 6.25f, 1},
        {1530050, 5.0f, 0},
        {1530025, 2.5f, 6},
        {1530030, 0, -1},
        {1530001, 0, -1},
        {1530000.25, 12.5f, 3},  // 2D = 2632000.5 rounds to even, onto the
                                 // raster
        {1530000.75, 0, -1},     // 2D = 2632001.5 rounds to 2632002, off it
    };
    for (const auto& c : cases) {
        // The cases fit a test of 2 x (f - 214000), rounded half to even, against the coarsest
        // spacing first. For example, 1530100 - 214000 = 1316100 is a whole number of 10 kHz steps
        // of 100 units but not of 12.5 kHz steps of 125, so the code is 2.
        const auto s = detect_spacing(c.f);
        if (c.code < 0) {
            EXPECT_FALSE(s.has_value()) << c.f;
            continue;
        }
        ASSERT_TRUE(s.has_value()) << c.f;
        EXPECT_EQ(s->khz, c.khz) << c.f;
        EXPECT_EQ(s->code, c.code) << c.f;
    }
}

// SetFreqPLL with a given multiplier and spacing, and the bytes 0x390-0x39D it leaves.
TEST(SetFreqPLL, DigitsAndDividerWords) {
    // In every case 0x399 equals 100 x multiplier / spacing in kHz (2 x 100 / 5 = 40 = 0x28).
    // 0x39B-0x39D hold twice (f - 214000) / spacing: 1530075 at 5 kHz gives 1316075 / 50 =
    // 26321.5, rounded to 26322, doubled to 52644 = 0xCDA4.
    const struct {
        std::uint8_t mult;
        float khz;
        std::int32_t freq;
        const char* bytes;  // 0x390-0x39D; 0x397 and 0x398 are the factory's 00 00
    } cases[] = {
        {2, 5.0f, 1530000, "01 05 03 00 00 00 00 00 00 28 01 00 CD A0"},
        {2, 6.25f, 1530125, "01 05 03 00 01 02 05 00 00 20 01 00 A4 84"},
        {3, 10.0f, 4620000, "04 06 02 00 00 00 00 00 00 1E 01 01 58 38"},
        {3, 12.5f, 4620000, "04 06 02 00 00 00 00 00 00 18 01 01 13 60"},
        {5, 12.5f, 9310125, "09 03 01 00 01 02 05 00 00 28 01 02 38 82"},
        {2, 12.5f, 1530000, "01 05 03 00 00 00 00 00 00 10 01 00 52 40"},
        {2, 2.5f, 1530025, "01 05 03 00 00 02 05 00 00 50 01 01 9B 42"},
        // N = L / S lands on a half: 26320.5 goes down to even, 26321.5 up.
        {2, 5.0f, 1530025, "01 05 03 00 00 02 05 00 00 28 01 00 CD A0"},
        {2, 5.0f, 1530075, "01 05 03 00 00 07 05 00 00 28 01 00 CD A4"},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        ProgramState state;
        RecordingHost host;
        state.pll_mult = c.mult;
        state.chan_spacing = c.khz;
        EXPECT_EQ(SetFreqPLL(image, state, c.freq, false, "", host), SetFreqResult::Stored);
        EXPECT_EQ(hex_at(image, 0x390, 14), c.bytes) << c.freq << " at " << c.khz;
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST(SetFreqPLL, BandTwoDefaultsAreWhatTheComputationGives) {
    // Built without build_defaults(), so the compared bytes can only match if the computation
    // itself produces them.
    PagerImage image;
    ProgramState state;
    RecordingHost host;
    state.pll_mult = 5;
    state.chan_spacing = 12.5f;
    SetFreqPLL(image, state, 9310125, false, "", host);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(image[0x390 + static_cast<int>(i)], kBand2FrequencyBytes[i]);
    for (std::size_t i = 1; i < 6; ++i)  // 0x399 on; 0x398 is not a word byte
        EXPECT_EQ(image[0x398 + static_cast<int>(i)], kBand2SynthBytes[i]);
}

TEST(SetFreqPLL, AutoDetectsFromTheBoxTextAndWritesTheCode) {
    PagerImage image = build_defaults();
    ProgramState state;
    RecordingHost host;
    // With detection on, the spacing is parsed from the box text and stored in state, and its code
    // (06 for 2.5 kHz) is written at 0x397.
    ASSERT_EQ(SetFreqPLL(image, state, 1530025, true, "1530025", host), SetFreqResult::Stored);
    EXPECT_EQ(state.chan_spacing, 2.5f);
    EXPECT_EQ(hex_at(image, 0x390, 14), "01 05 03 00 00 02 05 06 00 50 01 01 9B 42");

    // The box's text decides the spacing, the argument the frequency.
    ASSERT_EQ(SetFreqPLL(image, state, 1530000, true, "1530100", host), SetFreqResult::Stored);
    EXPECT_EQ(state.chan_spacing, 10.0f);
    EXPECT_EQ(hex_at(image, 0x390, 8), "01 05 03 00 00 00 00 02");
    EXPECT_FALSE(state.cmd_veto);
}

TEST(SetFreqPLL, AutoWithoutRasterChangesNothingAndVetoes) {
    for (const char* text : {"1530030", "abc", ""}) {
        PagerImage image = build_defaults();
        const PagerImage before = image;
        ProgramState state;
        RecordingHost host;
        // Text off the raster, non-numeric or empty all end alike. The image and the 5 kHz default
        // spacing are unchanged, cmd_veto is set and one warning is shown.
        EXPECT_EQ(SetFreqPLL(image, state, 1530030, true, text, host), SetFreqResult::SpacingError)
            << text;
        EXPECT_EQ(image, before);
        EXPECT_EQ(state.chan_spacing, 5.0f);
        EXPECT_TRUE(state.cmd_veto);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "Channel Spacing Error!");
        EXPECT_EQ(host.messages[0].icon, Icon::Warning);
    }
}

TEST(SetFreqPLL, FrequencyMustFitSevenDigits) {
    PagerImage image = build_defaults();
    const PagerImage before = image;
    ProgramState state;
    RecordingHost host;
    // The frequency must fit the seven digit bytes, 0 to 9999999, and a zero spacing throws a
    // logic error; none of these throws may touch the image.
    EXPECT_THROW(SetFreqPLL(image, state, -1, false, "", host), std::invalid_argument);
    EXPECT_THROW(SetFreqPLL(image, state, 10000000, false, "", host), std::invalid_argument);
    state.chan_spacing = 0.0f;
    EXPECT_THROW(SetFreqPLL(image, state, 1530000, false, "", host), std::logic_error);
    EXPECT_EQ(image, before);
}

TEST(ReadPll, ReadOutsAndSpacingFromTheStoredCode) {
    const struct {
        const char* bytes;  // 0x397-0x39D
        std::uint8_t mult;
        const char *mutl, *r, *n, *channel;
        float khz;
    } cases[] = {
        {"00 00 28 01 00 CD A0", 2, "2", "2801", "CDA0", "5KHz", 5.0f},
        {"01 00 20 01 00 A4 84", 2, "2", "2001", "A484", "6.25KHz", 6.25f},
        {"03 00 10 01 00 52 40", 2, "2", "1001", "5240", "12.5KHz", 12.5f},
        {"06 00 50 01 01 9B 42", 2, "2", "5001", "19B42", "2.5KHz", 2.5f},
        {"03 00 28 01 02 38 82", 5, "5", "2801", "23882", "12.5KHz", 12.5f},
        {"02 00 1E 01 01 58 38", 3, "3", "1E01", "15838", "10KHz", 10.0f},
        {"04 00 00 00 00 00 00", 3, "3", "0", "0", "20KHz", 20.0f},
        {"05 00 00 01 00 00 02", 3, "3", "1", "2", "25KHz", 25.0f},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        put_hex(image, 0x397, c.bytes);
        ProgramState state;
        state.pll_mult = c.mult;
        // read_pll also sets state.chan_spacing from the code at 0x397. r and n are the divider
        // bytes in hex without leading zeros, so all-zero bytes read as "0".
        const PllReadout p = read_pll(image, state);
        EXPECT_EQ(p.mutl, c.mutl) << c.bytes;
        EXPECT_EQ(p.r, c.r) << c.bytes;
        EXPECT_EQ(p.n, c.n) << c.bytes;
        EXPECT_EQ(p.channel, c.channel) << c.bytes;
        EXPECT_EQ(state.chan_spacing, c.khz) << c.bytes;
    }
}

TEST(ReadPll, UnknownCodeKeepsTheSpacing) {
    PagerImage image = build_defaults();
    // 0xFF is no known code, so the label is built from the spacing already in state.
    image[0x397] = 0xFF;
    ProgramState state;
    state.chan_spacing = 6.25f;
    EXPECT_EQ(read_pll(image, state).channel, "6.25KHz");
    EXPECT_EQ(state.chan_spacing, 6.25f);
}

TEST(ReadFreq, StoredDigitsWithoutLeadingZeros) {
    const struct {
        const char* digits;
        const char* text;
    } cases[] = {
        {"01 05 03 00 00 00 00", "1530000"},   {"09 03 01 00 01 02 05", "9310125"},
        {"00 00 00 01 02 03 04", "1234"},      {"00 00 00 00 00 00 00", "0"},
        {"FF FF FF FF FF FF FF", "283333305"},  // an erased pager: no crash, no wrap
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        // Each digit byte is weighted by its decimal place without a check that it is below 10, so
        // seven 0xFF bytes give 255 x 1111111 = 283333305.
        put_hex(image, 0x390, c.digits);
        ProgramState state;
        const FreqDisplay d = read_freq(image, state);
        EXPECT_EQ(d.freq, c.text) << c.digits;
        EXPECT_EQ(d.pll.r, "2801");
    }
}

}  // namespace
}  // namespace rv617
