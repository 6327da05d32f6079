// Pager bytes turned into UTF-8 text for messages and boxes.
#include "common/cp1252.h"

#include <gtest/gtest.h>

namespace rv617 {
namespace {

TEST(Cp1252, EachByteIsItsCharacter) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"RV617", "RV617"},
        {"\xFF\xFF", "ÿÿ"},
        {"\xC4\xD6\xDC\xDF", "ÄÖÜß"},
        {"\x80\x9F", "€Ÿ"},
        {"\x81", "\xC2\x81"},  // unassigned: the C1 control of the same number
        {std::string("\0A", 2), std::string("\0A", 2)},
    };
    for (const Case& c : cases) EXPECT_EQ(cp1252_to_utf8(c.bytes), c.utf8) << c.utf8;
}

TEST(Cp1252, TypedTextBackToBytes) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);  // every byte comes back
    struct Case {
        std::string utf8, bytes;
    };
    const Case cases[] = {
        {"Menü/zurück",
         "Men\xFC/zur\xFC"
         "ck"},
        {"€", "\x80"},
        {"Ж", "?"},  // Cyrillic has no Windows-1252 byte
        {"😀", "?"},  // nor has an emoji
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_cp1252(c.utf8), c.bytes) << c.utf8;
    EXPECT_FALSE(unicode_to_cp1252(0x0416));
}

}  // namespace
}  // namespace rv617
