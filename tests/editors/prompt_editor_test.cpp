/*
 * Checks the prompt slots of the image. Each slot holds an attribute byte, a length byte and an
 * 18-byte text field, 20 bytes in all. Slot 0 at 0x100 is the logo, slots 1 to 28 follow every 20
 * bytes from 0x114, and slots 29 and 30 sit in a second region at 0x3B0 and 0x3C4. The tests cover
 * decoding and storing, box formats by language and font, language changes that load whole default
 * sets, the glyph page that maps rows 0 to 29 onto prompts 1 to 30, and the start-up logo.
 */
#include "editors/prompt_editor.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"
#include "editors/prompt_captions.h"
#include "editors/prompt_encode.h"
#include "editors/prompt_tables.h"
#include "hex_bytes.h"

namespace rv617 {
namespace {

// Returns the 18-byte text field of prompt k, without its attribute and length bytes.
std::string field(const PagerImage& image, int k) {
    const auto f = image.region(mm::prompt_text(k));
    return std::string(f.begin(), f.end());
}

// The lead comes only from the attribute: 0x44 gives 4 and 0x40 gives 0, so the 0x40 bit adds no
// indent. The text is exactly `length` bytes long, so "00 03 41 42 43 44" drops the trailing D.
// Bytes pass through with no charset conversion.
TEST(PromptDecode, SlotsAsTheBoxesShowThem) {
    struct Case {
        const char* what;
        const char* hex;  // attribute, length, text bytes
        int lead;
        std::string text;
    };
    const Case cases[] = {
        {"indent from the attribute", "05 06 56 45 53 50 45 52 20 20", 5, "VESPER"},
        {"flag bits are not spaces", "44 02 41 42 43", 4, "AB"},
        {"length 0", "40 00 41 42", 0, ""},
        {"text past the length is not shown", "00 03 41 42 43 44", 0, "ABC"},
        {"Windows-1252 bytes pass unchanged", "01 03 E4 DF 80", 1, "\xE4\xDF\x80"},
    };
    for (const Case& c : cases) {
        PagerImage image = build_defaults();
        put_hex(image, mm::prompt_slot(3), c.hex);
        const PromptText p = decode_prompt(image, 3);
        EXPECT_EQ(p.lead, c.lead) << c.what;
        EXPECT_EQ(p.text, c.text) << c.what;
        EXPECT_EQ(p.shown(), std::string(static_cast<std::size_t>(c.lead), ' ') + c.text) << c.what;
    }
}

// A length of 255 is cut to the 18-byte field. Storing the shown text back must write only within
// the slot and must leave a length of 18 or less.
TEST(PromptDecode, LengthAboveTheFieldShowsTheFieldOnly) {
    // The last slot of region B ends at 0x3D7; a length of 255 there must not reach 0x3D8 and on.
    for (int k : {1, 28, 30}) {
        PagerImage image = build_defaults();
        image.set(mm::prompt_length(k), 0xFF);
        const PromptText p = decode_prompt(image, k);
        EXPECT_EQ(p.text.size(), 18u) << k;
        EXPECT_EQ(p.text, field(image, k)) << k;
        // Leaving the box stores the shown text: the slot stays within its 18 bytes.
        const PagerImage before = image;
        EXPECT_EQ(store_prompt(image, k, p.shown()), PromptStore::Stored);
        for (int a = 0; a < PagerImage::kSize; ++a) {
            if (!mm::prompt_slot_bytes(k).contains(a)) {
                ASSERT_EQ(image[a], before[a]) << a;
            }
        }
        EXPECT_LE(image.get(mm::prompt_length(k)), 18);
    }
}

// A glyph row is the text field of a prompt, starting two bytes into the slot, and it ignores the
// length byte. With length 3, column 17 at 0x114+19 is still read.
TEST(PromptDecode, GlyphRowsAreTheTextFieldsOfPrompts1To30) {
    PagerImage image;
    image.set(mm::prompt_length(1), 3);
    image[0x114 + 2] = 'H';
    image[0x114 + 19] = 'Z';
    image[0x3C4 + 2] = 'w';
    EXPECT_EQ(glyph_row(image, 0)[0], 'H');
    EXPECT_EQ(glyph_row(image, 0)[17], 'Z');
    EXPECT_EQ(glyph_row(image, 29)[0], 'w');
    EXPECT_EQ(mm::prompt_slot(mm::glyph_row_prompt(28)), 0x3B0);
    EXPECT_EQ(mm::prompt_slot(mm::glyph_row_prompt(27)), 0x330);
}

// The Large format (at most 16 characters, 17 columns) is used only for language 0 with font 1.
// Every other pair uses 21 characters in 22 columns. Language 3 keeps the English small tip, while
// languages 1, 2 and 4 use kSmallBoxTip.
TEST(PromptFormat, LargeOnlyForEnglishLargeLines) {
    struct Case {
        int language, font;
        bool large;
        int max, spaces;
        std::string_view tip;
    };
    const Case cases[] = {
        {0, 1, true, 16, 17, " Large Font ( Less than 17 characters ) "},
        {0, 0, false, 21, 22, " Small Font ( Less than 19 characters ) "},
        {3, 1, false, 21, 22, " Small Font ( Less than 19 characters ) "},
        {1, 1, false, 21, 22, kSmallBoxTip},
        {2, 1, false, 21, 22, kSmallBoxTip},
        {4, 1, false, 21, 22, kSmallBoxTip},
    };
    for (const Case& c : cases) {
        const BoxFormat f = prompt_box_format(c.language, c.font);
        EXPECT_EQ(f.large, c.large) << c.language << "/" << c.font;
        EXPECT_EQ(f.max_length, c.max);
        EXPECT_EQ(f.width_spaces, c.spaces);
        EXPECT_EQ(f.tip, c.tip);
    }
}

// List index 0 (Large) stores font 0 and index 1 (Small) stores font 2. Both keep the high nibble:
// 0xA1 becomes 0xA0 and then 0xA2. An empty selection of -1 returns nothing and writes nothing.
TEST(PromptFormat, LogoFontList) {
    PagerImage image = build_defaults();
    image[0x03F] = 0xA1;
    auto large = apply_logo_font(image, 0);
    ASSERT_TRUE(large);
    EXPECT_TRUE(large->large);
    EXPECT_EQ(large->max_length, 16);
    EXPECT_EQ(image[0x03F], 0xA0);  // the high nibble stays
    auto small = apply_logo_font(image, 1);
    ASSERT_TRUE(small);
    EXPECT_FALSE(small->large);
    EXPECT_EQ(small->max_length, 21);
    EXPECT_EQ(small->width_spaces, 22);
    EXPECT_EQ(image[0x03F], 0xA2);
    EXPECT_FALSE(apply_logo_font(image, -1));
    EXPECT_EQ(image[0x03F], 0xA2);
    EXPECT_EQ(logo_box_format(0)->max_length, 16);
    EXPECT_EQ(logo_box_format(1)->width_spaces, 22);
    EXPECT_FALSE(logo_box_format(2));
}

// List indices map to language codes 0, 5, 6, 8 and 3. Codes outside that set have no index.
TEST(PromptLanguage, CodesBothWays) {
    const int codes[] = {0, 5, 6, 8, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(language_code(i), codes[i]);
        EXPECT_EQ(language_index_for_code(codes[i]), i);
    }
    for (int code : {1, 2, 4, 7, 9, 15}) EXPECT_FALSE(language_index_for_code(code)) << code;
}

// Index 3 is code 8. It is merged into the low bits of 0x03A and 0x03E, so 0x20 becomes 0x28 and
// 0x50 becomes 0x58, and the logo mode bits of 0x03B become 2. Blocks A and B are overwritten in
// full, which wipes the edited prompt 5.
TEST(PromptLanguage, GermanLoadsTheWholeSet) {
    PagerImage image = build_defaults();
    ProgramState state;
    image[0x03A] = 0x20;  // vibration-and-beep bit stays
    image[0x03B] = 0xF0;  // logo mode 0, other options set
    image[0x03E] = 0x50;
    store_prompt(image, 5, "EDITED");
    ASSERT_TRUE(change_language(image, state, 3));
    EXPECT_EQ(image[0x03A], 0x28);
    EXPECT_EQ(image[0x03E], 0x58);
    EXPECT_EQ(image[0x03B], 0xF2);
    const LanguageSet& german = language_sets()[3];
    EXPECT_TRUE(
        std::equal(german.block_a.begin(), german.block_a.end(), image.bytes().begin() + 0x100));
    EXPECT_TRUE(
        std::equal(german.block_b.begin(), german.block_b.end(), image.bytes().begin() + 0x3B0));
    EXPECT_EQ(hex_at(image, 0x100, 2), "05 08");  // the logo too: two trailing spaces count
    EXPECT_EQ(stored_language_index(image), 3);
}

// While in_decode is set, the first language change is ignored and clears the flag. This covers an
// image whose stored language (code 8, index 3) differs from its texts.
TEST(PromptLanguage, DecodeFlagSwallowsOneChange) {
    PagerImage image = build_defaults();
    image[0x03E] = 8;  // an image read from a German pager, English texts still in it
    const PagerImage before = image;
    ProgramState state;
    state.in_decode = true;
    EXPECT_EQ(stored_language_index(image), 3);
    EXPECT_FALSE(change_language(image, state, 3));
    EXPECT_FALSE(state.in_decode);
    EXPECT_EQ(image, before);
    // The next change is the operator's.
    EXPECT_TRUE(change_language(image, state, 0));
    EXPECT_EQ(image[0x03E], 0);
}

// On an all-zero image, every index writes both language bytes and logo mode 2, and region A
// equals that language's block A.
TEST(PromptLanguage, EveryLanguageCodeAndSet) {
    for (int i = 0; i < 5; ++i) {
        PagerImage image;
        ProgramState state;
        ASSERT_TRUE(change_language(image, state, i));
        EXPECT_EQ(image.get(mm::kTranslationLanguage), language_code(i));
        EXPECT_EQ(image.get(mm::kPromptLanguage), language_code(i));
        EXPECT_EQ(image.get(mm::kLogoMode), 2);
        const LanguageSet& set = language_sets()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(image.same(mm::kPromptRegionA, [&] {
            PagerImage x;
            std::copy(set.block_a.begin(), set.block_a.end(), x.bytes().begin() + 0x100);
            return x;
        }()));
    }
    PagerImage image;
    ProgramState state;
    // Indices 5 and -1 are refused, and the image stays all zero.
    EXPECT_FALSE(change_language(image, state, 5));
    EXPECT_FALSE(change_language(image, state, -1));
    EXPECT_EQ(image, PagerImage());
}

// Only the 20 bytes of slot k are copied from the language's block. Filling the image with 0xEE
// shows that the bytes just before the slot and just after it stay untouched.
TEST(PromptLanguage, LoadDefaultTakesTheSlotFromBlockAOrB) {
    struct Case {
        int language, k, address;
        const char* first_bytes;  // attribute, length, first letters
    };
    const Case cases[] = {
        {0, 0, 0x100, "05 06 56"},   // logo
        {3, 1, 0x114, "03 0F 4B"},   // "Keine Nachricht"
        {1, 28, 0x330, "46 08 5A"},  // last slot of block A
        {2, 29, 0x3B0, "42 11 41"},  // block B: "AVEC MODE DISCRET"
        {3, 30, 0x3C4, "44 0D 4B"},  // "Kurz-Piep aus"
    };
    for (const Case& c : cases) {
        PagerImage image;
        std::fill(image.bytes().begin(), image.bytes().end(), 0xEE);
        EXPECT_TRUE(load_default_prompt(image, c.language, c.k));
        EXPECT_EQ(hex_at(image, c.address, 3), c.first_bytes) << c.k;
        EXPECT_EQ(image[c.address - 1], 0xEE);  // neighbours untouched
        EXPECT_EQ(image[c.address + 20], 0xEE);
    }
    PagerImage image = build_defaults();
    const PagerImage before = image;
    // The Russian set has no default prompts, so loading one fails and writes nothing.
    EXPECT_FALSE(load_default_prompt(image, kRussianIndex, 3));
    EXPECT_EQ(image, before);
}

// Row 4 is prompt 5, whose slot is at 0x164 and text at 0x166. Centring trims the text and splits
// the spare columns, with an odd spare going right: ten letters get 4 spaces each side, and "ABC"
// gets 7 spaces left and 8 right. A blank or full row stays as it is.
TEST(GlyphPage, AlignmentInsideTheField) {
    struct Case {
        GlyphAlign how;
        std::string before, after;
    };
    const std::string ten = "ABCDEFGHIJ";
    const Case cases[] = {
        {GlyphAlign::Center, ten + std::string(8, ' '), "    " + ten + "    "},
        {GlyphAlign::Center, " " + ten + "       ", "    " + ten + "    "},
        {GlyphAlign::Center, "  ABC            ", "       ABC        "},
        {GlyphAlign::Left, "   HET COOap-i    ", "HET COOap-i       "},
        {GlyphAlign::Right, "   HET COOap-i    ", "       HET COOap-i"},
        {GlyphAlign::Right, std::string(18, ' '), std::string(18, ' ')},
        {GlyphAlign::Center, std::string(18, ' '), std::string(18, ' ')},
        {GlyphAlign::Left, std::string(18, 'Q'), std::string(18, 'Q')},
    };
    for (const Case& c : cases) {
        PagerImage image;
        put_hex(image, 0x164, "43 12");
        std::string before = c.before;
        before.resize(18, ' ');
        std::copy(before.begin(), before.end(), image.bytes().begin() + 0x166);
        align_glyph_row(image, 4, c.how);
        EXPECT_EQ(field(image, 5), c.after) << c.before;
        EXPECT_EQ(hex_at(image, 0x164, 2), "43 12");  // attribute and length stay
    }
}

// Loading a default row writes the slot's attribute and length as well as its text (03 12 for row
// 0). The logo slot at 0x100 is not touched.
TEST(GlyphPage, LoadDefaultRow) {
    PagerImage image = build_defaults();
    load_default_glyph_row(image, 0);
    EXPECT_EQ(hex_at(image, 0x114, 2), "03 12");
    EXPECT_EQ(field(image, 1), "   HET COOap-i    ");
    load_default_glyph_row(image, 28);
    EXPECT_EQ(field(image, 29), "     hHm. BKj     ");
    load_default_glyph_row(image, 29);
    EXPECT_EQ(field(image, 30), "    hHm. BsKj     ");
    EXPECT_EQ(hex_at(image, 0x100, 2), "05 06");
}

// The cursor is row times 20 plus column. Only columns 0 to 17 of rows 0 to 29 are on the grid. In
// Modify mode the key code is stored at the text byte, and the cursor moves right unless it is
// already in column 17. Cursor 17 lands on 0x114+2+17, which is 0x127.
TEST(GlyphPage, KeysStoreOnlyInModifyMode) {
    struct Case {
        const char* what;
        int cursor;
        bool modify;
        bool stored;
        int address;  // where the code lands (-1: nowhere)
        int cursor_after;
    };
    const Case cases[] = {
        {"last column keeps the cursor", 17, true, true, 0x127, 17},
        {"first column moves right", 0, true, true, 0x116, 1},
        {"row 29 column 16", 20 * 29 + 16, true, true, 0x3C4 + 18, 20 * 29 + 17},
        {"Write Mode stores nothing", 5, false, false, -1, 5},
        {"column 18 is off the grid", 18, true, false, -1, 18},
        {"row 30 is off the grid", 600, true, false, -1, 600},
        {"negative", -1, true, false, -1, -1},
    };
    for (const Case& c : cases) {
        PagerImage image = build_defaults();
        const PagerImage before = image;
        const GlyphKey k = press_glyph_key(image, c.cursor, c.modify, 65);
        EXPECT_EQ(k.stored, c.stored) << c.what;
        EXPECT_EQ(k.cursor, c.cursor_after) << c.what;
        // Every byte is checked, so exactly one address (or none) may differ, and it must hold the
        // key code 65.
        for (int a = 0; a < PagerImage::kSize; ++a)
            EXPECT_EQ(image[a], a == c.address ? 65 : before[a]) << c.what << " at " << a;
    }
}

TEST(PromptCaptions, BothPages) {
    // Captions are compared byte for byte, trailing spaces included.
    EXPECT_EQ(standard_caption(13), "TONE ONLY ------> ");
    EXPECT_EQ(standard_caption(30), "CHIRP OFF------->");
    EXPECT_EQ(russian_caption(24), "MAIL DROP AREA");
    EXPECT_EQ(russian_caption(25), "SLIENT & BEEP -");
    std::array<int, kPageRows> seen{};
    // page_row_order must visit every one of the kPageRows rows exactly once. Position 15 shows
    // row 17.
    for (int r : page_row_order()) ++seen[static_cast<std::size_t>(r)];
    for (int n : seen) EXPECT_EQ(n, 1);
    EXPECT_EQ(page_row_order()[15], 17);
}

}  // namespace
}  // namespace rv617

namespace rv617 {
namespace {

// Font codes 0 and 1 both give lead 5 for the six-letter logo, and code 2 gives lead 7. Length and
// text stay as they are. The call also sets logo mode 2 and marks the prompts as ready in state.
TEST(PromptStartUp, CentredLogoByTheStoredFont) {
    struct Case {
        int font;
        const char* slot;
    };
    const Case cases[] = {{0, "05 06 56 45 53 50 45 52"},
                          {1, "05 06 56 45 53 50 45 52"},
                          {2, "07 06 56 45 53 50 45 52"}};
    for (const Case& c : cases) {
        PagerImage image = build_defaults();
        image.set(mm::kLogoFont, static_cast<std::uint8_t>(c.font));
        image.set(mm::kLogoMode, 0);
        ProgramState state;
        store_start_up_logo(image, state);
        EXPECT_EQ(hex_at(image, 0x100, 8), c.slot) << c.font;
        EXPECT_EQ(image.get(mm::kLogoMode), 2);
        EXPECT_TRUE(state.prompts_ready);
    }
}

}  // namespace
}  // namespace rv617
