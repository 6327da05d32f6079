/*
 * Drives the frequency frame's core through a fixture that stands in for the window, keeping the
 * image, program state, a recording host, the band list's index and the last decoded display.
 * select_band and select_spacing pass a list change to band_change or spacing_change and redecode
 * only when the update asks for a refresh, and leave hands typed text to freq_focus_out. The tests
 * cover the defaults each band and spacing loads, the one-shot decode flag, entry checks on
 * leaving and on each key, the veto a refused entry raises, and the helpers used after an image is
 * replaced.
 */
#include "editors/frequency_editor.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"
#include "hex_bytes.h"
#include "settings/setting.h"

namespace rv617 {
namespace {

// The frequency frame of the window, reduced to what the core decides: the band list's index and
// the decode that init_ctl runs after a change.
class FrequencyFrame : public ::testing::Test {
  protected:
    PagerImage image = build_defaults();
    ProgramState state;
    RecordingHost host;
    // Mirrors the band list's index; select_spacing passes it on, so changing it directly changes
    // which band's list a spacing index refers to.
    int band = 0;
    FreqDisplay shown;

    FrequencyUpdate select_band(int b) {
        band = b;
        FrequencyUpdate u = band_change(image, state, b, host);
        // Only an update with refresh set redecodes, so shown keeps the previous display when a
        // change is swallowed.
        if (u.refresh) shown = read_freq(image, state);
        return u;
    }
    FrequencyUpdate select_spacing(int index) {
        FrequencyUpdate u = spacing_change(image, state, band, index, host);
        if (u.refresh) shown = read_freq(image, state);
        return u;
    }
    FreqLeave leave(const char* text) { return freq_focus_out(image, state, band, text, host); }
};

// Band 0 is the factory band: selecting it writes nothing, offers 5K, 6.25K and Auto with 5K
// selected, sets multiplier 2 and shows 1530000.
TEST_F(FrequencyFrame, StartUpBandZeroLeavesTheFactoryBytes) {
    const PagerImage before = image;
    const FrequencyUpdate u = select_band(0);
    EXPECT_EQ(image, before);
    EXPECT_TRUE(u.refresh);
    EXPECT_EQ(u.spacing_items, (std::vector<std::string>{"5K", "6.25K", "Auto"}));
    EXPECT_EQ(u.spacing_selection, 0);
    EXPECT_EQ(u.spacing_list_visible, true);
    EXPECT_EQ(u.freq_mod_visible, true);
    EXPECT_FALSE(u.refocus_freq);
    EXPECT_EQ(state.pll_mult, 2);
    EXPECT_EQ(state.spacing_choice_b0, 0);
    EXPECT_EQ(state.spacing_choice_b1, 0);
    EXPECT_EQ(shown.freq, "1530000");
    EXPECT_TRUE(host.messages.empty());
}

// Each choice is reached from every band, so the words computed with the previous band's
// multiplier while the lists fill must never be what stays.
TEST_F(FrequencyFrame, BandAndSpacingChoicesLoadTheirDefaults) {
    // Band 1 starts on 12.5K, index 1 of its list, and band 2 has no list; Auto on band 0 loads
    // code 3 with R 1001 at 1530000.
    const struct {
        int band;
        int spacing;        // -1: the band's start choice
        const char* bytes;  // 0x390-0x39D
        const char *r, *n, *mutl, *channel, *freq;
        bool freq_mod_disabled;  // 0x036 bit 0
    } cases[] = {
        {0, -1, "01 05 03 00 00 00 00 00 00 28 01 00 CD A0", "2801", "CDA0", "2", "5KHz", "1530000",
         false},
        {0, 1, "01 05 03 00 01 02 05 01 00 20 01 00 A4 84", "2001", "A484", "2", "6.25KHz",
         "1530125", false},
        {0, 2, "01 05 03 00 00 00 00 03 00 10 01 00 52 40", "1001", "5240", "2", "12.5KHz",
         "1530000", true},
        {1, 0, "04 06 02 00 00 00 00 02 00 1E 01 01 58 38", "1E01", "15838", "3", "10KHz",
         "4620000", false},
        {1, -1, "04 06 02 00 00 00 00 03 00 18 01 01 13 60", "1801", "11360", "3", "12.5KHz",
         "4620000", false},
        {1, 2, "04 06 02 00 00 00 00 03 00 18 01 01 13 60", "1801", "11360", "3", "12.5KHz",
         "4620000", true},
        {2, -1, "09 03 01 00 01 02 05 03 00 28 01 02 38 82", "2801", "23882", "5", "12.5KHz",
         "9310125", false},
    };
    // Each case is reached after each band with Auto picked there, so bytes that band's multiplier
    // produced while the lists refilled must be overwritten.
    for (const auto& c : cases) {
        for (int previous = 0; previous < kBandCount; ++previous) {
            SCOPED_TRACE(::testing::Message() << "band " << c.band << " choice " << c.spacing
                                              << " after band " << previous);
            image = build_defaults();
            state = ProgramState{};
            select_band(previous);
            select_spacing(2);  // leave an Auto behind where there is a list
            select_band(c.band);
            if (c.spacing >= 0) select_spacing(c.spacing);
            // 0x390-0x396 hold the seven frequency digits, 0x397 the spacing code (0 for 5 kHz, 1
            // for 6.25, 2 for 10, 3 for 12.5), 0x399-0x39A the R word shown as four hex digits,
            // and 0x39B-0x39D the N word shown without a leading zero, so 01 58 38 reads 15838.
            EXPECT_EQ(hex_at(image, 0x390, 14), c.bytes);
            EXPECT_EQ(shown.freq, c.freq);
            EXPECT_EQ(shown.pll.r, c.r);
            EXPECT_EQ(shown.pll.n, c.n);
            EXPECT_EQ(shown.pll.mutl, c.mutl);
            EXPECT_EQ(shown.pll.channel, c.channel);
            // In these cases bit 0 of 0x036 is set only when Auto was the last choice.
            EXPECT_EQ(image.get_bits(0x036, 0, 1), c.freq_mod_disabled ? 1 : 0);
            EXPECT_TRUE(host.messages.empty());
        }
    }
}

// The baud is set to index 1 first, so the band change must replace it: band 1 loads 1200 bps with
// timing 2 and 17, band 2 loads 2400 bps with 5 and 31, the bytes store_baud writes for indices 2
// and 0.
TEST_F(FrequencyFrame, BandChangesLoadTheBaudAndShowTheLists) {
    store_choice(setting("baud_code"), image, 1);  // " 512 bps"
    apply_effects(setting("baud_code"), image);
    FrequencyUpdate u = select_band(1);
    // The rate field holds the baud index plus one.
    EXPECT_EQ((image.get_bits(0x375, 4, 2) - 1), 2);  // "1200 bps"
    EXPECT_EQ(image[0x372], 2);
    EXPECT_EQ(image[0x373], 17);
    EXPECT_EQ(u.spacing_items, (std::vector<std::string>{"10K", "12.5K", "Auto"}));
    EXPECT_EQ(u.spacing_selection, 1);
    EXPECT_EQ(u.spacing_list_visible, true);
    EXPECT_EQ(state.spacing_choice_b0, 1);
    EXPECT_EQ(state.spacing_choice_b1, 1);

    // Band 2 has no list, so its list is hidden and empty, pll_mult becomes 5, only the band 0
    // choice drops back to 0, and chan_spacing 12.5 comes from the stored code 3.
    u = select_band(2);
    EXPECT_EQ((image.get_bits(0x375, 4, 2) - 1), 0);  // "2400 bps"
    EXPECT_EQ(image[0x372], 5);
    EXPECT_EQ(image[0x373], 31);
    EXPECT_EQ(image[0x398], 0);
    EXPECT_TRUE(u.spacing_items.empty());
    EXPECT_EQ(u.spacing_list_visible, false);
    EXPECT_EQ(u.freq_mod_visible, true);
    EXPECT_EQ(state.pll_mult, 5);
    EXPECT_EQ(state.spacing_choice_b0, 0);
    EXPECT_EQ(state.spacing_choice_b1, 1);
    EXPECT_EQ(state.chan_spacing, 12.5f);  // from the stored code, by the decode
}

// Auto fills the text box with the band's default frequency and hides modification without
// replacing the list items; choosing a fixed spacing again shows modification, returns no text and
// clears bit 0 of 0x036.
TEST_F(FrequencyFrame, AutoChoiceShowsTheDefaultAndHidesModification) {
    select_band(0);
    FrequencyUpdate u = select_spacing(2);
    EXPECT_EQ(u.txt_freq, "1530000");
    EXPECT_EQ(u.freq_mod_visible, false);
    EXPECT_FALSE(u.refocus_freq);
    EXPECT_TRUE(u.spacing_items.empty());  // the lists keep their items
    EXPECT_EQ(state.spacing_choice_b0, 2);
    EXPECT_EQ(state.spacing_choice_b1, 2);

    u = select_spacing(0);  // back to a fixed spacing enables modification again
    EXPECT_EQ(u.freq_mod_visible, true);
    EXPECT_FALSE(u.txt_freq.has_value());
    EXPECT_EQ(image.get_bits(0x036, 0, 1), 0);

    select_band(1);
    EXPECT_EQ(select_spacing(2).txt_freq, "4620000");
}

// in_decode marks a list change made by the decode itself: the next band or spacing change is
// ignored, clears the flag and leaves the image and multiplier as they were.
TEST_F(FrequencyFrame, DecodeSelectionsAreSwallowedOnce) {
    select_band(0);
    const PagerImage before = image;
    state.in_decode = true;
    FrequencyUpdate u = select_band(2);
    EXPECT_FALSE(u.refresh);
    EXPECT_FALSE(state.in_decode);
    EXPECT_EQ(image, before);
    EXPECT_EQ(state.pll_mult, 2);

    state.in_decode = true;
    u = select_spacing(1);
    EXPECT_FALSE(u.refresh);
    EXPECT_FALSE(state.in_decode);
    EXPECT_EQ(image, before);

    // select_band(2) moved the fixture's band while the image stayed on band 0, so it is set back;
    // index 1 then means 6.25K and stores code 1 at 0x397.
    band = 0;
    EXPECT_TRUE(select_spacing(1).refresh);  // the next change acts again
    EXPECT_EQ(image[0x397], 1);
}

TEST_F(FrequencyFrame, NoSelectionOrNoListLoadsNothing) {
    select_band(0);
    PagerImage before = image;
    // -1 is no selection; band 2 has no list, so index 0 there loads nothing, while spacing index
    // 3 or band 3 lies outside the lists and throws.
    EXPECT_FALSE(select_spacing(-1).refresh);
    EXPECT_EQ(image, before);

    select_band(2);
    before = image;
    select_spacing(0);
    EXPECT_EQ(image, before);
    EXPECT_THROW(select_spacing(3), std::out_of_range);
    EXPECT_THROW(select_band(3), std::out_of_range);
}

// Typing into txtFreq and leaving it, band 0 at 5 kHz.
TEST_F(FrequencyFrame, EntriesAtFiveKilohertz) {
    // Band 0 accepts 1300000 to 1800000 on a raster of 50 units, so 1530050 passes and 1530030
    // fails; 1800001 breaks both rules but gets the range message, so the range is checked first.
    const struct {
        const char* text;
        FreqEntry outcome;
        const char* message;  // nullptr: none
        const char* digits;   // 0x390-0x396 afterwards
    } cases[] = {
        {"1800000", FreqEntry::Stored, nullptr, "01 08 00 00 00 00 00"},
        {"1300000", FreqEntry::Stored, nullptr, "01 03 00 00 00 00 00"},
        {"1530050", FreqEntry::Stored, nullptr, "01 05 03 00 00 05 00"},
        {"1530030", FreqEntry::OffRaster, "Channel Spacing Error!", "01 05 03 00 00 00 00"},
        {"1800001", FreqEntry::OutOfRange,
         "Frequency setting error(1300000 < = Frequency < =1800000 )", "01 05 03 00 00 00 00"},
        {"1299999", FreqEntry::OutOfRange,
         "Frequency setting error(1300000 < = Frequency < =1800000 )", "01 05 03 00 00 00 00"},
        {"-1530000", FreqEntry::OutOfRange,
         "Frequency setting error(1300000 < = Frequency < =1800000 )", "01 05 03 00 00 00 00"},
        {"99999999999", FreqEntry::OutOfRange,  // beyond 32 bits: refused, not an overflow
         "Frequency setting error(1300000 < = Frequency < =1800000 )", "01 05 03 00 00 00 00"},
        {"15a", FreqEntry::NotNumeric, "Please insert a decimal numeric!", "01 05 03 00 00 00 00"},
        {"-", FreqEntry::NotNumeric, "Please insert a decimal numeric!", "01 05 03 00 00 00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        image = build_defaults();
        state = ProgramState{};
        host.messages.clear();
        select_band(0);
        const PagerImage before = image;
        const FreqLeave r = leave(c.text);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(hex_at(image, 0x390, 7), c.digits);
        // A refusal shows one warning, asks for refocus, raises cmd_veto and leaves the image
        // untouched; an accepted entry keeps the veto down and returns a display of the typed
        // text.
        if (c.message) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message);
            EXPECT_EQ(host.messages[0].icon, Icon::Warning);
            EXPECT_TRUE(r.refocus());
            EXPECT_TRUE(state.cmd_veto);
            EXPECT_EQ(image, before);
        } else {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_FALSE(r.refocus());
            EXPECT_FALSE(state.cmd_veto);
            ASSERT_TRUE(r.display.has_value());
            EXPECT_EQ(r.display->freq, c.text);
        }
    }
}

// Accepting 1800000 rewrites the bytes from 0x397: code 0 for 5 kHz, R 2801 and N F7D0.
TEST_F(FrequencyFrame, AcceptedEntryStoresTheWords) {
    select_band(0);
    const FreqLeave r = leave("1800000");
    EXPECT_EQ(hex_at(image, 0x397, 7), "00 00 28 01 00 F7 D0");
    ASSERT_TRUE(r.display.has_value());
    EXPECT_EQ(r.display->pll.n, "F7D0");
    EXPECT_EQ(r.display->pll.channel, "5KHz");
}

// With Auto, 1530025 fits a 2.5 kHz raster, so code 6, R 5001 and N 19B42 are stored; 1530030 is
// then refused as off raster with the image unchanged.
TEST_F(FrequencyFrame, AutoEntryDetectsTwoPointFiveKilohertz) {
    select_band(0);
    select_spacing(2);
    FreqLeave r = leave("1530025");
    EXPECT_EQ(r.outcome, FreqEntry::Stored);
    EXPECT_EQ(hex_at(image, 0x390, 14), "01 05 03 00 00 02 05 06 00 50 01 01 9B 42");
    ASSERT_TRUE(r.display.has_value());
    EXPECT_EQ(r.display->pll.channel, "2.5KHz");
    EXPECT_EQ(r.display->pll.r, "5001");
    EXPECT_EQ(r.display->pll.n, "19B42");

    const PagerImage before = image;
    r = leave("1530030");
    EXPECT_EQ(r.outcome, FreqEntry::OffRaster);
    EXPECT_EQ(image, before);
    EXPECT_TRUE(state.cmd_veto);
    EXPECT_EQ(host.texts(), (std::vector<std::string>{"Channel Spacing Error!"}));
}

TEST_F(FrequencyFrame, OtherBandsUseTheirRangeAndRaster) {
    const struct {
        int band, spacing;  // spacing -1: the start choice
        const char* text;
        FreqEntry outcome;
    } cases[] = {
        {1, 0, "4620050", FreqEntry::OffRaster},  // 10 kHz
        {1, 0, "4620100", FreqEntry::Stored},
        {1, -1, "4620125", FreqEntry::Stored},  // 12.5 kHz
        {1, 2, "4620050", FreqEntry::Stored},   // Auto finds 5 kHz
        {1, -1, "1530000", FreqEntry::OutOfRange},
        {1, -1, "4990000", FreqEntry::Stored},
        {2, -1, "9310100", FreqEntry::OffRaster},  // 12.5 kHz from the stored code
        {2, -1, "9310000", FreqEntry::Stored},
        {2, -1, "9320001", FreqEntry::OutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "band " << c.band << " " << c.text);
        image = build_defaults();
        state = ProgramState{};
        host.messages.clear();
        select_band(c.band);
        if (c.spacing >= 0) select_spacing(c.spacing);
        EXPECT_EQ(leave(c.text).outcome, c.outcome);
    }
    // Messages are cleared for each case, so only the last case's range message remains, which
    // gives band 2 the range 9290000 to 9320000.
    EXPECT_EQ(
        host.texts(),
        (std::vector<std::string>{"Frequency setting error(9290000 < = Frequency < =9320000 )"}));
}

// Leaving with empty text after a refusal is the Empty outcome: it lowers the veto, redisplays the
// stored 1530000 and adds no message; a key press also lowers a veto left by an off-raster entry.
TEST_F(FrequencyFrame, EmptyEntryAndKeyPressLowerTheVeto) {
    select_band(0);
    leave("1800001");
    ASSERT_TRUE(state.cmd_veto);
    const FreqLeave r = leave("");  // refocused, emptied and left again
    EXPECT_EQ(r.outcome, FreqEntry::Empty);
    EXPECT_FALSE(state.cmd_veto);
    ASSERT_TRUE(r.display.has_value());
    EXPECT_EQ(r.display->freq, "1530000");
    EXPECT_EQ(host.messages.size(), 1u);  // only the range message

    leave("1530030");
    ASSERT_TRUE(state.cmd_veto);
    freq_key_press(state);
    EXPECT_FALSE(state.cmd_veto);
}

// While typing, partial numbers including a trailing point pass silently; text that is not a
// number brings a warning and a redisplay of the stored frequency and N, with no change to the
// image and no veto.
TEST_F(FrequencyFrame, KeyReleaseRefusesWhatIsNotANumber) {
    select_band(0);
    for (const char* ok : {"", "1", "153", "1530000", "1530000."})
        EXPECT_FALSE(freq_key_release(image, state, ok, host).has_value()) << ok;
    EXPECT_TRUE(host.messages.empty());

    const PagerImage before = image;
    for (const char* bad : {"12a", "-", "1 "}) {
        const auto shown_again = freq_key_release(image, state, bad, host);
        ASSERT_TRUE(shown_again.has_value()) << bad;
        EXPECT_EQ(shown_again->freq, "1530000");
        EXPECT_EQ(shown_again->pll.n, "CDA0");
    }
    EXPECT_EQ(image, before);
    EXPECT_FALSE(state.cmd_veto);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, "Please insert a decimal numeric!");
    EXPECT_EQ(host.messages[0].icon, Icon::Warning);
}

// The first stored digit at 0x390 chooses the band and multiplier: 1 gives band 0 and 2, 4 gives
// band 1 and 3, 9 gives band 2 and 5; any other digit returns no band and leaves pll_mult at the
// marker 7.
TEST(BandFromStoredFrequency, FirstDigitPicksBandAndMultiplier) {
    const struct {
        std::uint8_t digit;
        int band;  // -1: unchanged
        std::uint8_t mult;
    } cases[] = {{1, 0, 2},  {4, 1, 3},  {9, 2, 5},    {0, -1, 7},
                 {2, -1, 7}, {5, -1, 7}, {0xFF, -1, 7}};
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        image[0x390] = c.digit;
        ProgramState state;
        state.pll_mult = 7;  // a marker: unchanged means untouched
        const auto band = band_from_stored_frequency(image, state);
        EXPECT_EQ(band.value_or(-1), c.band) << int(c.digit);
        EXPECT_EQ(state.pll_mult, c.mult) << int(c.digit);
    }
}

// After a replaced image selected its band: the band's own spacing list, shown where the band
// has one, on "Auto" while that is in effect, else on the stored spacing (no entry for a spacing
// the band does not list). Nothing is loaded.
TEST(SpacingListsForBand, ShowTheBandsEntriesOnTheStoredSpacing) {
    const struct {
        int band;
        std::uint8_t stored_code;
        std::uint8_t choice;
        std::optional<bool> visible;
        std::vector<std::string> items;
        int selection;
    } cases[] = {
        {0, 0, 0, true, {"5K", "6.25K", "Auto"}, 0},
        {0, 1, 0, true, {"5K", "6.25K", "Auto"}, 1},
        {1, 3, 0, true, {"10K", "12.5K", "Auto"}, 1},
        {1, 2, 1, true, {"10K", "12.5K", "Auto"}, 0},
        {1, 0, 1, true, {"10K", "12.5K", "Auto"}, -1},  // 5 kHz is no entry of this band
        {1, 3, 2, true, {"10K", "12.5K", "Auto"}, 2},   // Auto in effect
        {2, 3, 0, false, {}, -1},
        {-1, 3, 0, std::nullopt, {}, -1},
    };
    // The stored code picks the entry: on band 1, code 3 is 12.5K at index 1 and code 2 is 10K at
    // index 0, code 0 has no entry and gives -1, and choice 2 selects Auto whatever is stored;
    // band 2 hides the list and band -1 leaves visibility unset.
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        image.set(mm::kSpacingCode, c.stored_code);
        const PagerImage before = image;
        ProgramState state;
        state.spacing_choice_b0 = state.spacing_choice_b1 = c.choice;
        const FrequencyUpdate u = spacing_lists_for_band(image, state, c.band);
        EXPECT_EQ(u.spacing_list_visible, c.visible) << c.band << " " << int(c.stored_code);
        EXPECT_EQ(u.spacing_items, c.items) << c.band;
        if (!c.items.empty()) {
            EXPECT_EQ(u.spacing_selection, c.selection) << c.band << " " << int(c.stored_code);
        }
        // Only the lists are computed: there is no refresh and no write to the image.
        EXPECT_FALSE(u.refresh);
        EXPECT_EQ(image, before);
    }
}

}  // namespace
}  // namespace rv617
