/*
 * Checks the contrast byte at 0x0E9: moving the slider stores the value and returns a grey
 * preview, decoding clamps the byte into the slider's range while remembering the raw byte as the
 * reference, and a value other than the reference marks the setting touched.
 */
#include "editors/contrast.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"

namespace rv617 {
namespace {

TEST(Contrast, MoveStoresTheValueAndPreviewsDarkerForMore) {
    PagerImage image = build_defaults();
    // The preview grey is 80 minus ten times the value: 1 gives 70, 4 gives 40 and 8 gives 0.
    const struct { int value, grey; } cases[] = {{1, 70}, {4, 40}, {8, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(contrast_changed(image, c.value), c.grey);
        EXPECT_EQ(image[0x0E9], c.value);
    }
}

TEST(Contrast, DecodeKeepsTheByteAsReferenceAndPreviewsFiveTimesIt) {
    PagerImage image = build_defaults();
    ProgramState state;
    normalise_contrast(image, state);
    EXPECT_EQ(image[0x0E9], 4);
    EXPECT_EQ(state.contrast_ref, 4);
    EXPECT_FALSE(state.contrast_touched);
    const struct {
        int d, grey;
    } cases[] = {{0, 0}, {4, 20}, {8, 40}, {51, 255}, {52, 0}, {255, 0}};
    for (const auto& c : cases) EXPECT_EQ(contrast_decode_grey(std::uint8_t(c.d)), c.grey) << c.d;
}

TEST(Contrast, ABytePastTheSliderIsStoredAsTheSliderShowsItAndCountsAsTheOperators) {
    const struct {
        std::uint8_t stored, kept;
        bool touched;
    } cases[] = {{0, 1, true}, {1, 1, false}, {8, 8, false}, {9, 8, true}, {200, 8, true}};
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        image[0x0E9] = c.stored;
        ProgramState state;
        normalise_contrast(image, state);
        EXPECT_EQ(image[0x0E9], c.kept) << int(c.stored);
        EXPECT_EQ(state.contrast_ref, c.stored);
        EXPECT_EQ(state.contrast_touched, c.touched) << int(c.stored);
    }
}

TEST(Contrast, TouchedOnlyByAValueOtherThanTheReference) {
    ProgramState state;
    state.contrast_ref = 4;
    contrast_note_touch(state, 4);
    EXPECT_FALSE(state.contrast_touched);
    contrast_note_touch(state, 5);
    EXPECT_TRUE(state.contrast_touched);
    contrast_note_touch(state, 4);  // stays set for the rest of the run
    EXPECT_TRUE(state.contrast_touched);
}

}  // namespace
}  // namespace rv617
