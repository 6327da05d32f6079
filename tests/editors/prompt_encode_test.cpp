/*
 * Tests how prompt text is packed into a slot of the pager image and how the alignment helpers pad
 * it. store_prompt returns a PromptStore result. leave_prompt_box gives the same bytes where the
 * cases overlap, reports a refusal through the host and returns whether it stored. The expected
 * bytes show the slot layout: a first byte whose low four bits count the leading spaces, then a
 * length byte, then the text. Slot 0 also sets the logo-mode bits at 0x03B.
 */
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
    // Only 15 of the 17 spaces fit the count nibble (0x4F keeps the upper 4 from 0x44). The other
    // two spaces are stored as text with ABC, giving length 05.
    EXPECT_EQ(hex_at(image, 0x128, 7), "4F 05 20 20 41 42 43");
}

TEST(PromptEncode, EmptyLogoAndTooLongText) {
    PagerImage image = build_defaults();
    EXPECT_EQ(store_prompt(image, 0, ""), PromptStore::Stored);
    EXPECT_EQ(hex_at(image, 0x100, 3), "00 01 20");
    EXPECT_EQ(image.get_bits(0x03B, 0, 2), 0);

    const PagerImage before = image;
    // The 18-character limit counts only what follows the leading spaces, so two spaces plus 19
    // letters are refused, and a refusal leaves every byte as it was.
    EXPECT_EQ(store_prompt(image, 1, "  ABCDEFGHIJKLMNOPQRS"), PromptStore::TooLong);
    EXPECT_EQ(image, before);
}

TEST(PromptEncode, LeavingABox) {
    struct Case {
        const char* what;
        int k;
        std::string text;
        bool stored;
        const char* slot;  // the first bytes of the slot afterwards
        int logo_mode;     // 0x03B bits 0-1 afterwards
    };
    const Case cases[] = {
        {"start-up logo", 0, "     VESPER", true, "05 06 56 45 53 50 45 52", 2},
        {"cleared logo", 0, "", true, "00 01 20", 0},
        {"17 spaces and ABC", 2, std::string(17, ' ') + "ABC", true, "4F 05 20 20 41 42 43", 1},
        {"18 after the spaces", 3, "   ABCDEFGHIJKLMNOPQR", true, "43 12 41 42", 1},
        {"19 after the spaces", 3, " ABCDEFGHIJKLMNOPQRS", false, "44 0C 4D 45", 1},
        {"flag bits stay", 22, "  X", true, "42 01 58", 1},
        {"bytes after the text stay", 1, "AB", true, "00 02 41 42 20 50 41 47", 1},
        {"only spaces", 4, std::string(16, ' '), true, "4F 01 20", 1},
        {"all blank past 15", 0, std::string(20, ' '), true, "0F 05 20 20 20 20 20", 2},
    };
    for (const Case& c : cases) {
        PagerImage image = build_defaults();
        // Logo mode starts at 1 so each case shows whether leaving the box moved it; only the slot
        // 0 cases change it.
        image.set(mm::kLogoMode, 1);
        RecordingHost host;
        const PagerImage before = image;
        EXPECT_EQ(leave_prompt_box(image, host, c.k, c.text), c.stored) << c.what;
        const std::string expect = c.slot;
        // Each expected byte takes three characters except the last. So (size + 1) / 3 is the byte
        // count: "00 01 20" has 8 characters, and (8 + 1) / 3 = 3.
        EXPECT_EQ(hex_at(image, mm::prompt_slot(c.k), static_cast<int>(expect.size() + 1) / 3),
                  expect)
            << c.what;
        EXPECT_EQ(image.get(mm::kLogoMode), c.logo_mode) << c.what;
        if (c.stored) {
            EXPECT_TRUE(host.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, "Can not exceed 18 characters exclude left space!");
            EXPECT_EQ(host.messages[0].icon, Icon::None);
            EXPECT_EQ(host.messages[0].buttons, Buttons::Ok);
            EXPECT_EQ(image, before);
        }
    }
}

TEST(PromptEncode, Alignment) {
    EXPECT_EQ(align_left("  AB  "), "AB");
    // The text is trimmed before padding. " AB " centred in 21 becomes AB with (21 - 2) / 2 = 9.5
    // rounded down to 9 spaces in front and none behind.
    EXPECT_EQ(align_center(" AB ", 21), std::string(9, ' ') + "AB");
    EXPECT_EQ(align_right("AB", 16), std::string(14, ' ') + "AB");
    EXPECT_EQ(align_center(std::string(20, 'X'), 16), std::string(20, 'X'));
    EXPECT_EQ(align_right(std::string(20, 'X'), 16), std::string(20, 'X'));
    EXPECT_EQ(align_center("VESPER", 16), "     VESPER");   // (16 - 6) / 2
    EXPECT_EQ(align_center("VESPERS", 16), "    VESPERS");  // 4.5 rounds down
    EXPECT_EQ(align_center("", 21), std::string(10, ' '));
}

}  // namespace
}  // namespace rv617
