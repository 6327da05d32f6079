/*
 * Exercises the six three-byte capcode boxes from 0x360: decoding a box to a value and seven-digit
 * text, storing a value with the enable bit kept, and the per-key entry rule that stores, refuses
 * with a warning or ignores what was typed. Bit 7 of each box's first byte is the enable flag and
 * the lower 23 bits are the value.
 */
#include "editors/capcode.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"
#include "hex_bytes.h"

namespace rv617 {
namespace {

// The value drops bit 7 of the first byte, so 92 D6 87 becomes 0x12D687, which is 1234567, and the
// text is zero-padded to seven digits, so 8 shows as 0000008.
TEST(Capcode, ValueAndSevenDigitForm) {
    const struct {
        const char* bytes;
        std::uint32_t value;
        const char* text;
    } cases[] = {
        {"92 D6 87", 1234567, "1234567"},  // enabled capcode 1 of a new pager
        {"12 D6 80", 1234560, "1234560"},  // disabled
        {"00 00 08", 8, "0000008"},
        {"00 00 00", 0, "0000000"},
        {"9F FF FF", 2097151, "2097151"},
        {"FF FF FF", 0x7FFFFF, "8388607"},  // bits 5-6 set by a foreign image still decode
    };
    for (const auto& c : cases) {
        PagerImage image;
        // Box k starts at 0x360 + 3k, so box 4 is at 0x36C.
        put_hex(image, 0x36C, c.bytes);  // capcode 5
        EXPECT_EQ(capcode_value(image, 4), c.value) << c.bytes;
        EXPECT_EQ(read_capcode(image)[4], c.text) << c.bytes;
    }
}

// In the factory image only box 0 has its enable bit set (0x92), and the values run 1234567, then
// 1234560 up to 1234564.
TEST(Capcode, FactoryBoxes) {
    const auto texts = read_capcode(build_defaults());
    const std::array<std::string, 6> expected = {"1234567", "1234560", "1234561",
                                                 "1234562", "1234563", "1234564"};
    EXPECT_EQ(texts, expected);
}

TEST(Capcode, StoringKeepsTheEnableBitAndTouchesOnlyItsBox) {
    PagerImage image = build_defaults();
    const PagerImage before = image;
    store_capcode(image, 0, 2097151);
    EXPECT_EQ(hex_at(image, 0x360, 3), "9F FF FF");
    store_capcode(image, 1, 8);
    EXPECT_EQ(hex_at(image, 0x363, 3), "00 00 08");
    // Every byte outside boxes 0 and 1 must still match the image from before both stores.
    for (int a = 0; a < PagerImage::kSize; ++a) {
        if (a >= 0x360 && a < 0x366) continue;
        EXPECT_EQ(image[a], before[a]) << a;
    }
    // Zero clears every value bit but leaves the enable bit, so box 0 reads 80 00 00.
    store_capcode(image, 0, 0);
    EXPECT_EQ(hex_at(image, 0x360, 3), "80 00 00");
    // 2097152 is one past the largest value 2097151 (0x1FFFFF), and box indices run 0 to 5.
    EXPECT_THROW(store_capcode(image, 0, 2097152), std::out_of_range);
    EXPECT_THROW(store_capcode(image, 6, 1), std::out_of_range);
}

// Each row is one key release in box 0: the box's text, what the rule decided, and capcode 1 as
// the boxes show it afterwards (a refusal redisplays the image).
struct Keystroke {
    const char* text;
    CapcodeEntry outcome;
    const char* shown;
};

// One image carries through every keystroke, so each row starts from what the previous row left;
// each refusal must add exactly one warning titled RV617T, while stored and ignored keys add none.
void type_into_box0(const std::vector<Keystroke>& keys) {
    PagerImage image = build_defaults();
    RecordingHost host;
    std::vector<std::string> expected_messages;
    for (const auto& k : keys) {
        EXPECT_EQ(capcode_key_release(image, 0, k.text, host), k.outcome) << k.text;
        EXPECT_EQ(read_capcode(image)[0], k.shown) << k.text;
        EXPECT_EQ(image[0x360] & 0x80, 0x80) << "enable bit lost at " << k.text;
        if (k.outcome == CapcodeEntry::NotNumeric) expected_messages.push_back(kCapcodeNotNumeric);
        if (k.outcome == CapcodeEntry::OutOfRange) expected_messages.push_back(kCapcodeOutOfRange);
    }
    EXPECT_EQ(host.texts(), expected_messages);
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.icon, Icon::Warning);
        EXPECT_EQ(m.title, "RV617T");
    }
}

TEST(CapcodeEntry, TypingPastTheLargestCapcodeKeepsTheLastValidPrefix) {
    type_into_box0({
        {"2", CapcodeEntry::Stored, "0000002"},
        {"20", CapcodeEntry::Stored, "0000020"},
        {"209", CapcodeEntry::Stored, "0000209"},
        {"2097", CapcodeEntry::Stored, "0002097"},
        {"20971", CapcodeEntry::Stored, "0020971"},
        {"209715", CapcodeEntry::Stored, "0209715"},
        {"2097152", CapcodeEntry::OutOfRange, "0209715"},
    });
}

TEST(CapcodeEntry, ALetterIsRefusedAndTheNumberBeforeItStays) {
    type_into_box0({
        {"1", CapcodeEntry::Stored, "0000001"},
        {"12", CapcodeEntry::Stored, "0000012"},
        {"12a", CapcodeEntry::NotNumeric, "0000012"},
    });
}

TEST(CapcodeEntry, TheLargestCapcodeIsStored) {
    type_into_box0({
        {"2097151", CapcodeEntry::Stored, "2097151"},
    });
}

TEST(CapcodeEntry, EmptyTextAndEditingKeysDoNothing) {
    type_into_box0({
        {"", CapcodeEntry::Nothing, "1234567"},
        {"5", CapcodeEntry::Stored, "0000005"},
        {"", CapcodeEntry::Nothing, "0000005"},  // backspace over the last digit
    });
}

// A lone sign is not a number, -0 stores zero, any negative value is out of range, halves round to
// even, the unrounded value is range-checked so 2097151.4 is refused, and a leading space is not
// numeric.
TEST(CapcodeEntry, SignsFractionsAndRounding) {
    type_into_box0({
        {"-", CapcodeEntry::NotNumeric, "1234567"},  // a lone minus is not a number
        {"-0", CapcodeEntry::Stored, "0000000"},
        {"-1", CapcodeEntry::OutOfRange, "0000000"},
        {"-0.1", CapcodeEntry::OutOfRange, "0000000"},
        {"12.5", CapcodeEntry::Stored, "0000012"},  // halves to even
        {"13.5", CapcodeEntry::Stored, "0000014"},
        {"+7", CapcodeEntry::Stored, "0000007"},
        {"2097150.5", CapcodeEntry::Stored, "2097150"},
        {"2097151.4", CapcodeEntry::OutOfRange, "2097150"},  // the range is checked before rounding
        {"99999999999999999999", CapcodeEntry::OutOfRange, "2097150"},
        {" 1", CapcodeEntry::NotNumeric, "2097150"},
    });
}

// Box 5 starts disabled (12 D6 84), so storing 2097151 writes 1F FF FF with bit 7 still clear.
TEST(CapcodeEntry, DisabledCapcodeStaysDisabled) {
    PagerImage image = build_defaults();
    RecordingHost host;
    EXPECT_EQ(capcode_key_release(image, 5, "2097151", host), CapcodeEntry::Stored);
    EXPECT_EQ(hex_at(image, 0x36F, 3), "1F FF FF");
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace rv617
