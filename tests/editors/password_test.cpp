/*
 * Checks the four-digit password, stored as one decimal digit per byte at 0x37C to 0x37F.
 * read_pass joins the decimal values of the four bytes without padding. pass_key_release either
 * stores the entry right-aligned with leading zeros, refuses it with one of two messages and
 * leaves the image alone, or does nothing when the box is empty.
 */
#include "editors/password.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"

namespace rv617 {
namespace {

// Returns the four stored password bytes, in image order, for comparison with the expected digits.
std::array<int, 4> digits(const PagerImage& image) {
    return {image[0x37C], image[0x37D], image[0x37E], image[0x37F]};
}

TEST(Password, ReadShowsEachByteInDecimal) {
    PagerImage image;
    EXPECT_EQ(read_pass(image), "0000");
    image[0x37C] = 1;
    image[0x37F] = 9;
    EXPECT_EQ(read_pass(image), "1009");
    // Bytes above 9 are not clamped: 1, 10, 255 and 9 read as "1102559", seven characters.
    image[0x37D] = 10;
    image[0x37E] = 255;
    EXPECT_EQ(read_pass(image), "1102559");
}

// Shorter entries are padded on the left, so "72" stores 0, 0, 7, 2. A leading space is accepted,
// so " 12" stores 0, 0, 1, 2.
TEST(Password, EachValidEntryIsStoredWithLeadingZeros) {
    PagerImage image;
    const struct {
        const char* text;
        std::array<int, 4> stored;
    } cases[] = {
        {"7", {0, 0, 0, 7}},    {"72", {0, 0, 7, 2}},   {"725", {0, 7, 2, 5}},
        {"7250", {7, 2, 5, 0}}, {"0000", {0, 0, 0, 0}}, {" 12", {0, 0, 1, 2}},
        {"9999", {9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        const PassEntry e = pass_key_release(image, c.text);
        EXPECT_EQ(e.result, PassEntry::Result::Stored) << c.text;
        EXPECT_EQ(digits(image), c.stored) << c.text;
    }
}

// The message depends on the text itself, not just its character set. "1e5" and "-1" are out of
// range, while "1e2", "0e99" and "-0" are not numeric. Every refusal must leave the image byte for
// byte unchanged.
TEST(Password, RefusalsKeepTheImage) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"-1", kPassOutOfRange},   {"-123", kPassOutOfRange}, {"12345", kPassOutOfRange},
        {"1e5", kPassOutOfRange},  {"+12", kPassNotNumeric},  {"1.5", kPassNotNumeric},
        {"12.", kPassNotNumeric},  {"1e2", kPassNotNumeric},  {"a", kPassNotNumeric},
        {"12a", kPassNotNumeric},  {"1 2", kPassNotNumeric},  {"-", kPassNotNumeric},
        {"   ", kPassNotNumeric},  {"-0", kPassNotNumeric},   {"e5", kPassNotNumeric},
        {"0e99", kPassNotNumeric},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        const PagerImage before = image;
        const PassEntry e = pass_key_release(image, c.text);
        EXPECT_EQ(e.result, PassEntry::Result::Refused) << c.text;
        ASSERT_NE(e.message, nullptr) << c.text;
        EXPECT_STREQ(e.message, c.message) << c.text;
        EXPECT_EQ(image, before) << c.text;
    }
}

// An empty box is its own result rather than a refusal, so no message is expected and nothing is
// written.
TEST(Password, EmptyBoxDoesNothing) {
    PagerImage image = build_defaults();
    const PagerImage before = image;
    EXPECT_EQ(pass_key_release(image, "").result, PassEntry::Result::Empty);
    EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace rv617
