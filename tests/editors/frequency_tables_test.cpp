/*
 * Checks the per-band tables against fixed data: each band index gives a list item text, a
 * frequency range, a PLL multiplier, an error message, spacing choices with their default
 * frequency, and the spacing-code table. Indices outside the tables are checked too: some calls
 * throw std::out_of_range and others return an empty optional.
 */
#include "editors/frequency_tables.h"

#include <gtest/gtest.h>

namespace rv617 {
namespace {

// The range bounds are the MHz figures of the item text times 10000, so "400-499MHz" gives 4000000
// to 4990000. The message carries the same two numbers, and its irregular spacing is compared byte
// for byte.
TEST(Bands, RangeAndMessageComeFromTheItemText) {
    const struct {
        int band;
        const char* item;
        std::int32_t lo, hi;
        std::uint8_t mult;
        const char* message;
    } cases[] = {
        {0, "130-180MHz", 1300000, 1800000, 2,
         "Frequency setting error(1300000 < = Frequency < =1800000 )"},
        {1, "400-499MHz", 4000000, 4990000, 3,
         "Frequency setting error(4000000 < = Frequency < =4990000 )"},
        {2, "929-932MHz", 9290000, 9320000, 5,
         "Frequency setting error(9290000 < = Frequency < =9320000 )"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(band_info(c.band).item, c.item);
        EXPECT_EQ(band_range(c.band).lo, c.lo);
        EXPECT_EQ(band_range(c.band).hi, c.hi);
        EXPECT_EQ(band_info(c.band).pll_mult, c.mult);
        EXPECT_EQ(frequency_range_message(c.band), c.message);
    }
    // Bands are only 0 to 2. Both an index above the table (3) and a negative one (-1) throw
    // rather than clamp.
    EXPECT_THROW(band_info(3), std::out_of_range);
    EXPECT_THROW(band_range(-1), std::out_of_range);
}

// Choices 0 and 1 of a band are fixed spacings, each with a code, and choice 2 is Auto. Each
// choice also loads a default frequency: band 0 at 6.25 kHz moves it from 1530000 to 1530125,
// while both fixed spacings of band 1 keep 4620000.
TEST(Bands, SpacingChoicesLoadTheirDefaults) {
    const struct {
        int band, choice;
        bool automatic;
        float khz;
        std::uint8_t code;
        std::int32_t frequency;
    } cases[] = {
        {0, 0, false, 5.0f, 0, 1530000},  {0, 1, false, 6.25f, 1, 1530125},
        {0, 2, true, 0.0f, 0, 1530000},   {1, 0, false, 10.0f, 2, 4620000},
        {1, 1, false, 12.5f, 3, 4620000}, {1, 2, true, 0.0f, 0, 4620000},
    };
    for (const auto& c : cases) {
        const auto s = spacing_choice(c.band, c.choice);
        ASSERT_TRUE(s.has_value()) << c.band << "/" << c.choice;
        EXPECT_EQ(s->automatic, c.automatic);
        EXPECT_EQ(s->frequency, c.frequency);
        // Auto rows hold 0 for kHz and code, so the spacing is compared only for the fixed
        // choices.
        if (!c.automatic) {
            EXPECT_EQ(s->spacing.khz, c.khz);
            EXPECT_EQ(s->spacing.code, c.code);
        }
    }
    // Band 2 has no spacing list, so even choice 0 of it is empty. A choice index above 2 or below
    // 0 is empty for any band.
    EXPECT_FALSE(spacing_choice(2, 0).has_value());
    EXPECT_FALSE(spacing_choice(0, 3).has_value());
    EXPECT_FALSE(spacing_choice(0, -1).has_value());
}

TEST(Bands, SpacingListsAndBaudDefaults) {
    const BandInfo& b0 = band_info(0);
    const BandInfo& b1 = band_info(1);
    EXPECT_STREQ(b0.spacing_items[0], "5K");
    EXPECT_STREQ(b0.spacing_items[1], "6.25K");
    EXPECT_STREQ(b0.spacing_items[2], "Auto");
    EXPECT_STREQ(b1.spacing_items[0], "10K");
    EXPECT_STREQ(b1.spacing_items[1], "12.5K");
    EXPECT_STREQ(b1.spacing_items[2], "Auto");
    // The band whose list starts at 5K opens on choice 0, and the band whose list starts at 10K
    // opens on choice 1 (12.5K).
    EXPECT_EQ(b0.start_choice, 0);
    EXPECT_EQ(b1.start_choice, 1);
    EXPECT_FALSE(band_info(2).has_spacing_list);
}

// Codes 0 to 6 decode in table order, so code 6 is 2.5 kHz and sits after 25. Code 7 and anything
// above it, up to 0xFF, decode to nothing.
TEST(SpacingCodes, DecodeTable) {
    const float khz[] = {5.0f, 6.25f, 10.0f, 12.5f, 20.0f, 25.0f, 2.5f};
    for (std::uint8_t code = 0; code < 7; ++code) EXPECT_EQ(spacing_of_code(code), khz[code]);
    EXPECT_FALSE(spacing_of_code(7).has_value());
    EXPECT_FALSE(spacing_of_code(0xFF).has_value());
}

}  // namespace
}  // namespace rv617
