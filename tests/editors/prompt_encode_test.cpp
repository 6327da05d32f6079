#include "editors/prompt_encode.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"
#include "hex_bytes.h"

namespace rv617 {
namespace {

TEST(PromptEncode, CentredLogoAtStartUp) {
    PagerImage image = build_defaults();
    image[0x03B] = 0x4C;  // logo mode bits 0-1 = 0
    const std::string centred = align_center("VESPER", kLargePromptLength);
    EXPECT_EQ(centred, "     VESPER");
    EXPECT_EQ(store_prompt(image, 0, centred), PromptStore::Stored);
    EXPECT_EQ(hex_at(image, 0x100, 8), "05 06 56 45 53 50 45 52");
    EXPECT_EQ(image.get_bits(0x03B, 0, 2), 2);
}

TEST(PromptEncode, LeadingSpacesBeyondFifteenGoIntoTheText) {
    PagerImage image = build_defaults();
    image[0x128] = 0x44;
    EXPECT_EQ(store_prompt(image, 2, std::string(17, ' ') + "ABC"), PromptStore::Stored);
    EXPECT_EQ(hex_at(image, 0x128, 7), "4F 05 20 20 41 42 43");
}

TEST(PromptEncode, EmptyLogoAndTooLongText) {
    PagerImage image = build_defaults();
    EXPECT_EQ(store_prompt(image, 0, ""), PromptStore::Stored);
    EXPECT_EQ(hex_at(image, 0x100, 3), "00 01 20");
    EXPECT_EQ(image.get_bits(0x03B, 0, 2), 0);

    const PagerImage before = image;
    EXPECT_EQ(store_prompt(image, 1, "  ABCDEFGHIJKLMNOPQRS"), PromptStore::TooLong);
    EXPECT_EQ(image, before);
}

TEST(PromptEncode, Alignment) {
    EXPECT_EQ(align_left("  AB  "), "AB");
    EXPECT_EQ(align_center(" AB ", 21), std::string(9, ' ') + "AB");
    EXPECT_EQ(align_right("AB", 16), std::string(14, ' ') + "AB");
    EXPECT_EQ(align_center(std::string(20, 'X'), 16), std::string(20, 'X'));
}

}  // namespace
}  // namespace rv617
