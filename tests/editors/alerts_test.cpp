/*
 * Checks how the alert, pager-menu, tone, timer and battery editors map list entries to bytes of a
 * pager image. Each case starts from build_defaults(), sets bytes with put_hex or indexing, and
 * then compares what a read shows or what a change stores, usually with hex_at. Reading is
 * expected to write nothing. Storing is expected to change only its own bits, leaving neighbouring
 * bits and bytes as they were. normalise and derive_effects are used to show which bytes follow
 * others, such as the battery copy at 0x380 and the personal length at 0x0D0.
 */
#include "editors/alerts.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"
#include "hex_bytes.h"
#include "editors/normalise.h"
#include "settings/setting.h"

namespace rv617 {
namespace {

// A read-out without a value means the editor leaves its display unchanged. It is shown as
// "<kept>" so whole rows compare as text.
std::vector<std::string> shown(const AlertReadouts& r) {
    std::vector<std::string> out;
    for (const auto& s : r) out.push_back(s.value_or("<kept>"));
    return out;
}

// Bits 7 to 3 of 0x037 enable mail drops 1 to 5, and 0x0D0 to 0x0D5 hold the personal length and
// the five drop lengths. For example, 0xA8 sets bits 7, 5 and 3, which gives drops 1, 3 and 5.
// Drop 1 has length 00 and shows BP, drop 3 has 0x10 and shows 16, and drops 2 and 4 show "--".
// The personal read-out ignores the enables.
TEST(AlertLengths, ReadoutsOfPersonalAndMailDrops) {
    const struct {
        std::uint8_t enables;  // 0x037
        const char* lengths;   // 0x0D0..0x0D5
        std::vector<std::string> readouts;
    } cases[] = {
        {0xF8, "02 00 01 10 00 01", {"02", "BP", "01", "16", "BP", "01"}},
        {0x00, "08 00 01 10 00 01", {"08", "--", "--", "--", "--", "--"}},
        {0xA8, "10 00 01 10 00 01", {"16", "BP", "--", "16", "--", "01"}},
        {0xF8, "20 10 10 10 10 10", {"32", "16", "16", "16", "16", "16"}},
        {0xF8, "FF 00 00 00 00 00", {"CT", "BP", "BP", "BP", "BP", "BP"}},
        // Values without a short form leave their read-out as it was.
        {0xF8, "05 02 08 FF 20 07", {"<kept>", "<kept>", "<kept>", "<kept>", "<kept>", "<kept>"}},
        {0x00, "00 02 08 FF 20 07", {"<kept>", "--", "--", "--", "--", "--"}},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        image[0x037] = c.enables;
        put_hex(image, 0x0D0, c.lengths);
        EXPECT_EQ(shown(read_Alert(image)), c.readouts) << c.lengths;
    }
}

// The personal list's entries 0 to 4 store 2, 8, 16, 32 and 255. Bit 7 of 0x03B is set only for
// entry 4, and its other seven bits must survive each change.
TEST(AlertLengths, PersonalListStoresLengthAndContinuousBit) {
    PagerImage image = build_defaults();
    image[0x0D0] = 255;
    image[0x03B] |= 0x80;
    EXPECT_EQ(read_Alert(image)[0], "CT");
    const std::uint8_t others = image[0x03B] & 0x7F;
    const std::uint8_t lengths[] = {2, 8, 16, 32, 255};
    for (int i : {1, 0, 2, 3, 4, 1}) {
        set_personal_alert(image, i);
        EXPECT_EQ(image[0x0D0], lengths[i]);
        EXPECT_EQ(image[0x03B] >> 7, i == 4 ? 1 : 0) << i;
        EXPECT_EQ(image[0x03B] & 0x7F, others);
    }
    EXPECT_EQ(read_Alert(image)[0], "08");  // "8 sec" after "continuos" clears bit 7 again
}

TEST(AlertLengths, MailDropDisableKeepsTheStoredLength) {
    PagerImage image = build_defaults();
    image[0x037] = 0xF8;
    image[0x0D3] = 16;
    // The mail entries are 0 for Disable, 1 for Beep (length 0), 2 for 1 sec and 3 for 16 sec.
    // Disable clears only the enable bit, so 0x0D3 keeps 16.
    set_mail_alert(image, 2, 0);  // mail drop 3 "Disable"
    EXPECT_EQ(image[0x037], 0xD8);
    EXPECT_EQ(image[0x0D3], 16);
    EXPECT_EQ(read_Alert(image)[3], "--");
    set_mail_alert(image, 2, 2);  // "1 sec"
    EXPECT_EQ(image[0x037], 0xF8);
    EXPECT_EQ(image[0x0D3], 1);
    EXPECT_EQ(read_Alert(image)[3], "01");
    set_mail_alert(image, 4, 1);  // mail drop 5 "Beep": bit 3
    EXPECT_EQ(image[0x0D5], 0);
    set_mail_alert(image, 0, 3);  // mail drop 1 "16 sec": bit 7
    EXPECT_EQ(image[0x0D1], 16);
    EXPECT_EQ(image[0x037], 0xF8);
    // Only the drop lengths changed: drop 1 became 16, drop 3 became 1 and drop 5 became 0. The
    // two lengths that were not set stay as they were.
    EXPECT_EQ(hex_at(image, 0x0D1, 5), "10 00 01 00 00");
}

TEST(AlertLengths, OpeningTheDialogSelectsAndMakesTheBitAgree) {
    PagerImage image = build_defaults();
    image[0x037] = 0x68;  // drops 2, 3 and 5 enabled
    put_hex(image, 0x0D0, "FF 01 10 07 00 01");
    image[0x03B] &= 0x7F;  // continuous length but bit 7 clear
    const PagerImage before = image;
    const AlertDialogView v = open_alert_dialog(image);
    EXPECT_EQ(v.personal, 4);
    // Drop 1 is disabled, so it selects Disable despite its length of 1. Drop 2 holds 0x10, which
    // is 16 sec (index 3). Drop 5 holds 1, which is 1 sec (index 2).
    const std::array<int, 5> mail = {0, 3, -1, 0, 2};  // drop 3 holds 7: no entry
    EXPECT_EQ(v.mail, mail);
    EXPECT_EQ(image[0x03B], before[0x03B] | 0x80);
    // The expected bit-7 change is undone so the comparison can prove that no other byte moved.
    image[0x03B] = before[0x03B];
    EXPECT_EQ(image, before);  // nothing else changes

    image[0x0D0] = 9;  // no entry: the bit is left alone
    image[0x03B] |= 0x80;
    EXPECT_EQ(open_alert_dialog(image).personal, -1);
    EXPECT_EQ(image[0x03B] >> 7, 1);
}

TEST(AlertLengths, OverrideBoxAndDialogAgree) {
    const Setting& override_bit = setting("manual_alert_override");
    // The operator checks or clears "Manual Alert Override".
    auto operator_sets = [&override_bit](PagerImage& image, int bit) {
        // store_number writes the box's bit. apply_effects then sets 0x0D0 to 255 when the bit is
        // checked, or to 8 when it is cleared.
        store_number(override_bit, image, static_cast<std::uint32_t>(bit));
        apply_effects(override_bit, image);
    };
    PagerImage image = build_defaults();
    operator_sets(image, 1);
    EXPECT_EQ(image[0x0D0], 0xFF);
    EXPECT_EQ(open_alert_dialog(image).personal, 4);
    operator_sets(image, 0);
    EXPECT_EQ(image[0x0D0], 0x08);
    EXPECT_EQ(open_alert_dialog(image).personal, 1);

    // Re-deriving from the bit makes the length agree without losing a dialog length.
    const struct {
        std::uint8_t length;
        int bit;
        std::uint8_t after;
    } decodes[] = {{16, 0, 16}, {2, 0, 2}, {32, 0, 32}, {255, 0, 8}, {16, 1, 255}, {255, 1, 255}};
    for (const auto& d : decodes) {
        image[0x0D0] = d.length;
        store_number(override_bit, image, static_cast<std::uint32_t>(d.bit));
        derive_effects(image);
        EXPECT_EQ(image[0x0D0], d.after) << int(d.length) << " " << d.bit;
    }
    set_personal_alert(image, 2);
    derive_effects(image);
    EXPECT_EQ(image[0x0D0], 16);
}

// The seven menu entries have codes 0x10 to 0x16. The enabled codes are packed towards the end in
// order, and 0xFF fills the front. In every case, tone_visible is true exactly when entry 0 is
// disabled.
TEST(PagerMenu, PackingTowardsTheEnd) {
    const struct {
        std::array<bool, 7> disabled;
        const char* bytes;
        bool tone;
    } cases[] = {
        {{}, "10 11 12 13 14 15 16", false},
        {{false, false, true}, "FF 10 11 13 14 15 16", false},
        {{true, false, false, false, false, false, true}, "FF FF 11 12 13 14 15", true},
        {{true, true, true, true, true, true, true}, "FF FF FF FF FF FF FF", true},
        {{false, true, true, true, true, true, true}, "FF FF FF FF FF FF 10", false},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        const MenuView v = store_menu(image, c.disabled);
        EXPECT_EQ(hex_at(image, 0x0C0, 7), c.bytes);
        // 0x0C7 holds 0x17 in the factory image and must survive every store to the seven-byte
        // list.
        EXPECT_EQ(image[0x0C7], 0x17);  // the byte after the list is not touched
        EXPECT_EQ(v.tone_visible, c.tone);
        const MenuView back = read_menu(image);
        EXPECT_EQ(back.disabled, c.disabled) << c.bytes;
        EXPECT_EQ(back.tone_visible, c.tone);
    }
}

TEST(PagerMenu, DecodeSkipsBytesThatNameNoEntry) {
    PagerImage image = build_defaults();
    put_hex(image, 0x0C0, "00 0F 17 FE 12 16 80");
    const MenuView v = read_menu(image);
    // Only 0x12 and 0x16 are menu codes, so only entries 2 and 6 are enabled. 0x00, 0x0F, 0x17,
    // 0xFE and 0x80 are skipped.
    const std::array<bool, 7> disabled = {true, true, false, true, true, true, false};
    EXPECT_EQ(v.disabled, disabled);
    EXPECT_TRUE(v.tone_visible);
    EXPECT_EQ(hex_at(image, 0x0C0, 7), "00 0F 17 FE 12 16 80");  // reading writes nothing
}

TEST(PagerMenu, BoxChangesDuringADecodeStoreNothing) {
    PagerImage image = build_defaults();
    ProgramState state;
    state.in_decode = true;
    // During a decode, the box change returns no view and leaves both the list bytes and the
    // in_decode flag unchanged.
    EXPECT_FALSE(menu_box_changed(image, state, {true}));
    EXPECT_TRUE(state.in_decode);
    EXPECT_EQ(hex_at(image, 0x0C0, 7), "10 11 12 13 14 15 16");
    state.in_decode = false;
    EXPECT_TRUE(menu_box_changed(image, state, {true})->tone_visible);
    EXPECT_EQ(hex_at(image, 0x0C0, 7), "FF 11 12 13 14 15 16");
}

TEST(AlertTone, DecodeAndChange) {
    const struct {
        std::uint8_t stored;
        int index;
    } cases[] = {{1, 0},  {4, 1}, {5, 2}, {6, 3},    {7, 4},
                 {32, 4}, {0, 0}, {2, 0}, {0xFF, 0}, {0xED, 0}};
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        image[0x0F7] = c.stored;
        EXPECT_EQ(read_tone(image), c.index) << int(c.stored);
    }
    PagerImage image = build_defaults();
    image[0x0F7] = 6;
    EXPECT_EQ(read_tone(image), 3);  // "Tone 4"
    set_tone(image, 4);              // "Vibration"
    // Vibration is stored as 32, not 7, although both read back as index 4.
    EXPECT_EQ(image[0x0F7], 32);
    for (int i = 0; i < 4; ++i) {
        set_tone(image, i);
        EXPECT_EQ(tone_index(image[0x0F7]), i);
    }
}

TEST(Timers, LockoutAndOutOfRange) {
    PagerImage image = build_defaults();
    image[0x03C] = 0x0A;
    // Bit 3 of 0x03C enables the lockout, and bits 0 and 1 hold the time. 0x0A has bit 3 set and
    // time 2, which shows as entry 3. Entry k stores bit 3 plus k-1.
    EXPECT_EQ(read_lockout(image), 3);  // "120 seconds"
    set_lockout(image, 0);              // "disable": the time stays
    EXPECT_EQ(image[0x03C], 0x02);
    EXPECT_EQ(read_lockout(image), 0);
    set_lockout(image, 4);
    EXPECT_EQ(image[0x03C], 0x0B);
    set_lockout(image, 1);
    EXPECT_EQ(image[0x03C], 0x08);

    image[0x03D] = 0xF0;
    EXPECT_EQ(read_out_of_range(image), 0);
    for (int k = 1; k <= 4; ++k) {
        set_out_of_range(image, k);
        // In 0x03D, bit 3 is the enable and bits 1 and 2 hold k-1. The upper bits from 0xF0 are
        // kept.
        EXPECT_EQ(image[0x03D], 0xF8 | ((k - 1) << 1));
        EXPECT_EQ(read_out_of_range(image), k);
    }
    set_out_of_range(image, 0);  // "Disable" keeps "10 min" in bits 1-2
    // Clearing bit 3 of 0xFE gives 0xF6. The time from entry 4 stays in bits 1 and 2.
    EXPECT_EQ(image[0x03D], 0xF6);
    EXPECT_EQ(image[0x03C], 0x08);  // the other byte untouched
}

TEST(Battery, DefaultsPassAndLowAboveMedRaisesTheBox) {
    PagerImage image = build_defaults();
    RecordingHost host;
    // 0x381 to 0x383 hold Low, Med and High, and 0x380 is a copy of Low. 119, 129 and 139 are
    // entries 8, 6 and 4. Passing -1 as the previous selections means the read reports no changed
    // list.
    EXPECT_EQ(hex_at(image, 0x380, 4), "77 77 81 8B");
    const auto shown = read_BatLev(image, {-1, -1, -1}, host);
    EXPECT_EQ(shown, (std::array<int, 3>{8, 6, 4}));  // "1.19V", "1.29V", "1.39V"
    EXPECT_TRUE(host.messages.empty());

    // Low 129 equals Med 129, so the order check fails and returns true after one critical box.
    // The copy at 0x380 follows the new Low.
    EXPECT_TRUE(set_battery_level(image, 0, 6, host));  // "1.29V" for Low
    EXPECT_EQ(image[0x381], 129);
    EXPECT_EQ(image[0x380], 129);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kBatteryOrderError);
    EXPECT_EQ(host.messages[0].icon, Icon::Critical);
    EXPECT_EQ(host.messages[0].title, "RV617T");

    EXPECT_FALSE(set_battery_level(image, 0, 12, host));  // "1.00V": in order again
    EXPECT_EQ(hex_at(image, 0x380, 4), "64 64 81 8B");
    // Entry 0 is 158 (0x9E), and High moves to it. Low stays 100, so the order holds, no box
    // appears, and 0x380 stays 0x64.
    EXPECT_FALSE(set_battery_level(image, 2, 0, host));  // High "1.58V"; 0x380 follows Low
    EXPECT_EQ(hex_at(image, 0x380, 4), "64 64 81 9E");
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST(Battery, DecodeRaisesOncePerChangedListAndKeepsUnlisted) {
    RecordingHost host;
    PagerImage image = build_defaults();
    put_hex(image, 0x380, "00 8B 81 77");  // High < Med < Low
    // The previous selections were 8, 6 and 4. The new bytes give Low 0x8B (entry 4) and High 0x77
    // (entry 8), so those two lists changed and each raises a box. Med stays at entry 6.
    auto shown = read_BatLev(image, {8, 6, 4}, host);
    EXPECT_EQ(shown, (std::array<int, 3>{4, 6, 8}));
    EXPECT_EQ(host.messages.size(), 2u);  // Med did not change
    EXPECT_EQ(hex_at(image, 0x380, 4), "00 8B 81 77");  // showing writes nothing
    ProgramState state;
    normalise(image, state);
    EXPECT_EQ(hex_at(image, 0x380, 4), "8B 8B 81 77");  // the copy follows, values stay

    host.messages.clear();
    shown = read_BatLev(image, shown, host);  // nothing changes: no box
    EXPECT_TRUE(host.messages.empty());

    put_hex(image, 0x380, "55 78 81 FF");  // 120 and 255 have no entry
    shown = read_BatLev(image, {8, 6, 4}, host);
    // Low 0x78 and High 0xFF match no entry, and Med is unchanged, so every list keeps its
    // previous selection and no box is raised.
    EXPECT_EQ(shown, (std::array<int, 3>{8, 6, 4}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(hex_at(image, 0x380, 4), "55 78 81 FF");  // no selection change, nothing written

    // The copy follows the low level whenever a list shows an entry, listed or not the low one.
    normalise(image, state);
    EXPECT_EQ(hex_at(image, 0x380, 4), "78 78 81 FF");
    // 0x7F is not an entry either, so Low, Med and High all show none, and normalise leaves 0x380
    // unchanged.
    put_hex(image, 0x380, "55 78 7F FF");  // no list shows an entry: nothing to follow
    normalise(image, state);
    EXPECT_EQ(hex_at(image, 0x380, 4), "55 78 7F FF");
}

TEST(Battery, EntriesAndValues) {
    // The thirteen entries run from 1.58V down to 1.00V. Each stored value is the voltage times
    // 100, and battery_index maps each value back to its position.
    const char* texts[] = {"1.58V", "1.53V", "1.48V", "1.43V", "1.39V", "1.34V", "1.29V",
                           "1.24V", "1.19V", "1.14V", "1.09V", "1.05V", "1.00V"};
    const int values[] = {158, 153, 148, 143, 139, 134, 129, 124, 119, 114, 109, 105, 100};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(kBatteryItems[static_cast<std::size_t>(i)].text, texts[i]);
        EXPECT_EQ(kBatteryItems[static_cast<std::size_t>(i)].code, static_cast<std::uint32_t>(values[i]));
        EXPECT_EQ(battery_index(static_cast<std::uint8_t>(values[i])), i);
    }
    // A value outside the table, such as 0, gives -1 instead of an entry.
    EXPECT_EQ(battery_index(0), -1);
}

}  // namespace
}  // namespace rv617
