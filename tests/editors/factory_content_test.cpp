/*
 * Checks the image built by build_defaults against known bytes and prompt slots, and the
 * per-language prompt tables against chosen slots. Each prompt slot is an attribute byte, a length
 * byte and 18 characters of space-padded text; slots 0 to 28 sit at 0x14-byte steps from 0x100 and
 * the last two at 0x3B0 and 0x3C4.
 */
#include <gtest/gtest.h>

#include <string>

#include "editors/factory_image.h"
#include "editors/prompt_tables.h"

namespace rv617 {
namespace {

using namespace std::string_literals;

// slot_of copies kSlotSize bytes from an image address, slot builds the expected bytes, and
// set_slot takes slot k from a language's block A below kBlockASlots and from block B after it.
std::string slot_of(const PagerImage& img, int address) {
    return std::string(img.bytes().begin() + address, img.bytes().begin() + address + kSlotSize);
}
std::string slot(std::uint8_t attr, std::uint8_t len, const std::string& text) {
    return std::string{char(attr), char(len)} + text;
}
std::string set_slot(Language lang, int k) {
    const LanguageSet& s = language_sets()[static_cast<int>(lang)];
    const std::uint8_t* p = k < kBlockASlots ? s.block_a.data() + kSlotSize * k
                                             : s.block_b.data() + kSlotSize * (k - kBlockASlots);
    return std::string(p, p + kSlotSize);
}

TEST(FactoryImage, KeyBytesOfTheDefaultImage) {
    const PagerImage img = build_defaults();
    struct Row {
        int address;
        std::string bytes;
    };
    // Each row is compared byte for byte from its address, and a failure prints that address in
    // hex.
    const Row rows[] = {
        {0x000, "\x55\xAA\xAA\x55\x00\x01\x42\x04"s},
        {0x0F8,
         "\xFF"
         "QUILTEX"s},
        {0x358, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00"s},
        {0x360, "\x92\xD6\x87\x12\xD6\x80\x12\xD6\x81\x12\xD6\x82\x12\xD6\x83\x12\xD6\x84"s},
        {0x372, "\x02\x11\x40\x3C\x18"s},
        {0x390, "\x01\x05\x03\x00\x00\x00\x00\x00\x00\x28\x01\x00\xCD\xA0"s},
        {0x3E0, "\x01RV617V1.0V3.81\xFF"s},
        {0x3F0, "RV-617OK\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s},
    };
    for (const auto& r : rows)
        EXPECT_EQ(std::string(img.bytes().begin() + r.address,
                              img.bytes().begin() + r.address + static_cast<long>(r.bytes.size())),
                  r.bytes)
            << std::hex << r.address;
    EXPECT_EQ(img[0x3FF], 0xFF);
    EXPECT_EQ(img[0x0FF], 0x58);
    EXPECT_EQ(img[0x343], 0x20);
    EXPECT_EQ(img[0x344], 0x00);
}

TEST(FactoryImage, EnglishPromptSlots) {
    const PagerImage img = build_defaults();
    EXPECT_EQ(slot_of(img, 0x100), slot(0x05, 6, "VESPER            "));
    EXPECT_EQ(slot_of(img, 0x114), slot(0x04, 8, "NO PAGES          "));
    EXPECT_EQ(slot_of(img, 0x330), slot(0x46, 8, "ZOOM OUT          "));
    EXPECT_EQ(slot_of(img, 0x3C4), slot(0x46, 9, "CHIRP OFF         "));
    // The upper block's last two slots are the English block B.
    EXPECT_EQ(slot_of(img, 0x3B0), set_slot(Language::English, 29));
    EXPECT_EQ(slot_of(img, 0x3C4), set_slot(Language::English, 30));
}

// Adjacent string literals split the text after a hex escape so the letters that follow are not
// read as more hex digits of that escape, as in German slots 2, 25 and 27.
TEST(LanguageSets, SlotsThatATranscriptionSlipWouldBreak) {
    struct Case {
        Language lang;
        int slot;
        std::string expected;
    };
    const Case cases[] = {
        {Language::German, 0, slot(0x05, 8, "VESPER            ")},
        {Language::German, 2,
         slot(0x45, 11,
              "Men\xFC/zur\xFC"
              "ck       ")},
        {Language::German, 25,
         slot(0x43, 15,
              "\xD6"
              "ffentl. Nachr.   ")},
        {Language::German, 19, slot(0x25, 11, "Uhr stellen       ")},
        {Language::German, 27,
         slot(0x45, 10,
              "Vergr\xF6\xDF"
              "ern        ")},
        {Language::German, 13, slot(0x00, 7, "Nur TonLY         ")},
        {Language::French, 3, slot(0x44, 12, "VERROUILLAGESAJE  ")},
        {Language::French, 25, slot(0x41, 18, "ZONE BOITE LETTRES")},
        {Language::Spanish, 1, slot(0x05, 11, "SIN MESAJES       ")},
        {Language::Spanish, 30, slot(0x45, 10, "TIMBRE OFF        ")},
        {Language::Russian, 1, slot(0x03, 18, "   HET COOap-i    ")},
        {Language::Russian, 13, slot(0x05, 17, "  TOHAjtH. BsgOB  ")},
        {Language::Russian, 30, slot(0x43, 18, "    hHm. BsKj     ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(set_slot(c.lang, c.slot), c.expected)
            << "language " << int(c.lang) << " slot " << c.slot;
}

TEST(LanguageSets, RussianLengthsAndCodeRange) {
    for (int k = 0; k < kPromptSlotCount; ++k) {
        const std::string s = set_slot(Language::Russian, k);
        // Slot 0 has length 6, slot 13 has 17 and every other slot 18, and every text byte must be
        // printable ASCII from 0x20 to 0x7E.
        const int expected_len = k == 0 ? 6 : k == 13 ? 17 : 18;
        EXPECT_EQ(static_cast<std::uint8_t>(s[1]), expected_len) << k;
        for (int i = 2; i < kSlotSize; ++i) {
            EXPECT_GE(static_cast<std::uint8_t>(s[i]), 0x20);
            EXPECT_LE(static_cast<std::uint8_t>(s[i]), 0x7E);
        }
    }
}

TEST(LanguageSets, SlotAddressesAndFonts) {
    // Slot k up to 28 is at 0x100 + 0x14 × k, so slot 28 is 0x330, while slots 29 and 30 jump to
    // the upper block.
    EXPECT_EQ(prompt_slot_address(0), 0x100);
    EXPECT_EQ(prompt_slot_address(28), 0x330);
    EXPECT_EQ(prompt_slot_address(29), 0x3B0);
    EXPECT_EQ(prompt_slot_address(30), 0x3C4);
    // Slots 0, 13 and 26 use font 1, slots 2 and 30 font 0.
    EXPECT_EQ(prompt_slot_font(0), 1);
    EXPECT_EQ(prompt_slot_font(2), 0);
    EXPECT_EQ(prompt_slot_font(13), 1);  // 0x204 TONE ONLY
    EXPECT_EQ(prompt_slot_font(26), 1);  // 0x308
    EXPECT_EQ(prompt_slot_font(30), 0);
}

}  // namespace
}  // namespace rv617
