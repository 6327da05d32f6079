/*
 * Tests the two-way character translation of a pager image. The low bits of byte 0x03A hold a
 * language code that picks the table: from_pager_chars turns pager codes into editor codes and
 * to_pager_chars turns them back. Only the regions 0x100–0x343 and 0x3B0–0x3D7 are translated, and
 * languages 0 and 3 leave those regions as they are.
 */
#include "programming/char_translation.h"

#include <gtest/gtest.h>

namespace rv617 {
namespace {

// Bit 5 is set along with the code, so language 8 gives 0x28 at 0x03A.
PagerImage with_language(int code) {
    PagerImage img;
    img[0x03A] = static_cast<std::uint8_t>(0x20 | code);  // other bits of the byte stay
    return img;
}

TEST(CharTranslation, TablesBothWays) {
    struct Case {
        int language;
        std::uint8_t pager;
        std::uint8_t editor;
    };
    // Each case pairs a language, the byte as the pager holds it, and the byte as the editor shows
    // it.
    const Case cases[] = {
        {5, 35, 161},  {5, 92, 209}, {5, 126, 252}, {6, 64, 224},  {6, 92, 231},
        {6, 126, 175}, {8, 91, 196}, {8, 92, 214},  {8, 126, 223}, {8, 64, 167},
    };
    for (const auto& c : cases) {
        PagerImage img = with_language(c.language);
        img[0x120] = c.pager;
        // 0x120 lies in the first translated region and 0x3D7 is the last byte of the second.
        img[0x3D7] = c.pager;
        from_pager_chars(img);
        EXPECT_EQ(img[0x120], c.editor) << c.language << " " << int(c.pager);
        EXPECT_EQ(img[0x3D7], c.editor);
        to_pager_chars(img);
        EXPECT_EQ(img[0x120], c.pager);
        EXPECT_EQ(img[0x3D7], c.pager);
    }
}

TEST(CharTranslation, OnlyThePromptRegionsOfTheThreeLanguages) {
    for (int language : {0, 3, 8}) {
        PagerImage img = with_language(language);
        // Each region bound is paired with its outside neighbour: 0x0FF/0x100, 0x343/0x344,
        // 0x3AF/0x3B0 and 0x3D7/0x3D8.
        for (int a : {0x0FF, 0x100, 0x343, 0x344, 0x3AF, 0x3B0, 0x3D7, 0x3D8}) img[a] = 91;
        from_pager_chars(img);
        const bool german = language == 8;
        EXPECT_EQ(img[0x0FF], 91);
        EXPECT_EQ(img[0x344], 91);
        EXPECT_EQ(img[0x3AF], 91);
        EXPECT_EQ(img[0x3D8], 91);
        for (int a : {0x100, 0x343, 0x3B0, 0x3D7}) EXPECT_EQ(img[a], german ? 196 : 91) << language;
    }
}

TEST(CharTranslation, EveryByteOfTheRegionIsMappedAlike) {
    // A 214 that the pager holds in an attribute byte survives the read but goes out as 92.
    PagerImage img = with_language(8);
    // 214 is the editor code that German gives to pager code 92.
    img[0x114] = 214;
    img[0x115] = 0x41;  // unmapped text stays
    from_pager_chars(img);
    EXPECT_EQ(img[0x114], 214);
    EXPECT_EQ(img[0x115], 0x41);
    to_pager_chars(img);
    EXPECT_EQ(img[0x114], 92);
}

}  // namespace
}  // namespace rv617
