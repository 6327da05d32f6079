/*
 * Checks the conversion between Windows-1252 bytes and Unicode or UTF-8 used for prompt text.
 * Every byte must survive both directions, and characters with no Windows-1252 byte become '?'.
 */
#include "editors/prompt_text.h"

#include <gtest/gtest.h>

namespace rv617 {
namespace {

TEST(PromptText, EveryByteComesBack) {
    for (int b = 0; b < 256; ++b) {
        const char32_t c = cp1252_to_unicode(static_cast<std::uint8_t>(b));
        ASSERT_EQ(unicode_to_cp1252(c), b) << b;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

TEST(PromptText, Characters) {
    struct Case {
        std::string utf8, bytes;
    };
    const Case cases[] = {
        {"Men\xC3\xBC/zur\xC3\xBC"
         "ck",
         "Men\xFC/zur\xFC"
         "ck"},  // German ü
        {"\xC3\x96"
         "ffentl.",
         "\xD6"
         "ffentl."},
        {"\xE2\x82\xAC", "\x80"},   // euro sign
        {"\xD0\x96", "?"},          // Cyrillic has no Windows-1252 byte
        {"\xF0\x9F\x98\x80", "?"},  // nor has an emoji
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_cp1252(c.utf8), c.bytes) << c.utf8;
    EXPECT_FALSE(unicode_to_cp1252(0x0416));
    EXPECT_EQ(cp1252_to_unicode(0x9F), 0x0178u);
    // A byte with no assigned Windows-1252 character, such as 0x81, maps to the code point of the
    // same number, so the round trip still holds.
    EXPECT_EQ(cp1252_to_unicode(0x81), 0x81u);
}

}  // namespace
}  // namespace rv617
