/*
 * Checks the table that ties each window control, by name and index, to a bit field of the pager
 * image, and the decode_field and encode_field functions that move values between the two. Lists
 * decode a stored code to an entry index, or to no value when the code has no entry, and encode
 * writes the entry's code. Check boxes decode to 0 or 1, and ChkN boxes are inverted. Several
 * cases show that encoding one field also rewrites other bytes while bits outside the field
 * survive.
 */
#include "ui/panels/field_bindings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rv617 {
namespace {

// Fails the test with the control and index when no binding matches, then dereferences the result.
const FieldBinding& binding(std::string_view control, int index) {
    const FieldBinding* b = find_binding(control, index);
    EXPECT_NE(b, nullptr) << control << index;
    return *b;
}

TEST(FieldMap, HoldsThirtyDistinctBindingsThatFitTheirBytes) {
    ASSERT_EQ(field_map().size(), 30u);
    std::set<std::string> names;
    for (const auto& b : field_map()) {
        // Name and index are joined into one key, so "chkCtl" and 21 give "chkCtl21"; thirty
        // distinct keys mean no pair is bound twice.
        names.insert(std::string(b.control) + std::to_string(b.index));
        EXPECT_GE(b.address, 0);
        EXPECT_LE(b.address, 0x3FF);
        // Keeps each field inside one byte, so a 2-bit field may start at bit 6 at the latest.
        EXPECT_LE(b.bit + b.width, 8);
        const bool list = b.kind != FieldKind::Chk && b.kind != FieldKind::ChkN;
        // List kinds need their entries, and check kinds must have none.
        EXPECT_EQ(list, !b.items.empty()) << b.control << b.index;
    }
    EXPECT_EQ(names.size(), 30u);
}

TEST(FieldMap, BaudDecodesAndEncodesWithItsTimingBytes) {
    const auto& baud = binding("cboCtl", 9);
    PagerImage img;
    img[0x375] = 0x3C;
    // 0x3C has bits 4 and 5 both set, which is code 3, and code 3 is entry 2.
    EXPECT_EQ(decode_field(baud, img), 2);  // "1200 bps"
    encode_field(baud, 0, img);             // "2400 bps"
    // Entry 0 writes code 1 into bits 4 and 5, turning 0x3C into 0x1C, and also rewrites the
    // timing bytes 0x372 and 0x373.
    EXPECT_EQ(img[0x375], 0x1C);
    EXPECT_EQ(img[0x372], 5);
    EXPECT_EQ(img[0x373], 0x1F);
    encode_field(baud, 1, img);  // " 512 bps"
    EXPECT_EQ(img.get_bits(0x375, 4, 2), 2);
    EXPECT_EQ(img[0x372], 1);
    EXPECT_EQ(img[0x373], 7);

    img[0x375] = 0x0C;  // baud code 0 has no entry
    EXPECT_EQ(decode_field(baud, img), -1);
    // -1 means no selection, so the byte keeps its unknown code.
    encode_field(baud, -1, img);  // no selection writes nothing
    EXPECT_EQ(img[0x375], 0x0C);
}

TEST(FieldMap, InvertedCheckBoxes) {
    PagerImage img;
    img[0x039] = 0x65;
    // 0x65 is 0110 0101 in binary; the ChkN boxes show 1 for a clear bit, and the plain box shows
    // 1 for a set one.
    EXPECT_EQ(decode_field(binding("chkCtl", 21), img), 1);  // bit 3 = 0
    EXPECT_EQ(decode_field(binding("chkCtl", 2), img), 1);   // bit 4 = 0
    EXPECT_EQ(decode_field(binding("chkCtl", 18), img), 0);  // bit 5 = 1
    EXPECT_EQ(decode_field(binding("chkCtl", 6), img), 1);   // plain, bit 6 = 1
    encode_field(binding("chkCtl", 21), 0, img);
    // Unchecking the inverted box sets bit 3, so 0x65 becomes 0x6D.
    EXPECT_EQ(img[0x039], 0x6D);
}

TEST(FieldMap, FurtherEffectsOfManualAlertOverrideAndDiscardError) {
    PagerImage img;
    const auto& override_box = binding("chkCtl", 17);
    encode_field(override_box, 1, img);
    EXPECT_EQ(img.get_bits(0x03B, 7, 1), 1);
    // Besides its own bit 7 of 0x03B, the override rewrites the whole of byte 0x0D0.
    EXPECT_EQ(img[0x0D0], 0xFF);
    encode_field(override_box, 0, img);
    EXPECT_EQ(img.get_bits(0x03B, 7, 1), 0);
    EXPECT_EQ(img[0x0D0], 0x08);

    const auto& discard = binding("chkCtl", 18);
    img[0x375] = 0x30;
    encode_field(discard, 1, img);
    EXPECT_EQ(img.get_bits(0x039, 5, 1), 0);
    EXPECT_EQ(img[0x376], 0x1F);
    // Discard also rewrites 0x376 and bits of 0x375: starting from 0x30, switching it on gives
    // 0x34 and switching it off gives 0x3C.
    EXPECT_EQ(img[0x375], 0x34);
    encode_field(discard, 0, img);
    EXPECT_EQ(img.get_bits(0x039, 5, 1), 1);
    EXPECT_EQ(img[0x376], 0x18);
    EXPECT_EQ(img[0x375], 0x3C);
}

TEST(FieldMap, LogoFont) {
    const auto& logo = binding("cboLogo", -1);
    PagerImage img;
    struct Case {
        std::uint8_t stored;
        std::optional<int> shown;
    };
    for (Case c :
         {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, std::nullopt}, Case{9, std::nullopt}}) {
        // The upper bits stay 0xA0, so only the low bits change between cases.
        img[0x03F] = static_cast<std::uint8_t>(0xA0 | c.stored);
        EXPECT_EQ(decode_field(logo, img), c.shown) << int(c.stored);
    }
    img[0x03F] = 0xA1;
    // Stored 1 already shows as entry 0, yet encoding entry 0 writes 0, so re-selecting the entry
    // changes the byte.
    encode_field(logo, 0, img);  // re-selecting "Large Font" stores 0
    EXPECT_EQ(img[0x03F], 0xA0);
    encode_field(logo, 1, img);
    EXPECT_EQ(img[0x03F], 0xA2);
}

TEST(FieldMap, StoredValueWithoutListEntryIsLeftAlone) {
    PagerImage img;
    img[0x035] = 0x47;  // display nibbles 4 and 7: neither has an entry
    EXPECT_EQ(decode_field(binding("cboCtl", 1), img), std::nullopt);
    EXPECT_EQ(decode_field(binding("cboCtl", 7), img), std::nullopt);
    EXPECT_EQ(img[0x035], 0x47);
    encode_field(binding("cboCtl", 7), 2, img);
    // Encoding entry 2 replaces only the low nibble, 7 becoming 2; the high nibble 4 stays even
    // though it has no entry either.
    EXPECT_EQ(img[0x035], 0x42);
}

TEST(FieldMap, ReminderAndCapcodeEnable) {
    PagerImage img;
    img[0x03C] = 0xFF;
    encode_field(binding("cboCtl", 4), 2, img);  // "10 minutes"
    // Encoding entry 2 clears bit 6 alone, so 0xFF becomes 0xBF.
    EXPECT_EQ(img[0x03C], 0xBF);
    img[0x363] = 0x12;
    encode_field(binding("chkCtl", 11), 1, img);
    // The enable is bit 7 of 0x363, so 0x12 becomes 0x92.
    EXPECT_EQ(img[0x363], 0x92);
    EXPECT_EQ(decode_field(binding("chkCtl", 11), img), 1);
}

}  // namespace
}  // namespace rv617
