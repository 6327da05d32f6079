/*
 * Checks the function-bit editors of the four capcode groups. Each group has an enable byte, a
 * priority byte, two display bytes holding four nibbles and four type bytes, and the tests pin
 * their addresses. Summaries turn these into four-character strings and the disable notes depend
 * on the enable bits alone. The dialog functions first open a group into a view, then each setter
 * writes one byte at once. Most tests start from build_defaults() and compare the whole image
 * before and after, which proves that reads write nothing and that each setter touches only its
 * own byte.
 */
#include "editors/function_bits.h"

#include <gtest/gtest.h>

#include <functional>

#include "editors/factory_image.h"
#include "hex_bytes.h"

namespace rv617 {
namespace {

// Groups and capcodes are rotated: group 3 is capcode 1, and groups 0 to 2 are capcodes 2 to 4.
// Groups 0 to 2 keep enable and priority in the same byte, their display pairs sit two bytes apart
// from 0x02F, and their type blocks sit four bytes apart from 0x3A0. Group 3 uses its own
// addresses elsewhere.
TEST(FunctionBits, StorageOfEachGroup) {
    const struct {
        int group, capcode, enable, priority, display, type;
    } cases[] = {
        {3, 1, 0x0ED, 0x38F, 0x0EE, 0x35C},
        {0, 2, 0x38C, 0x38C, 0x02F, 0x3A0},
        {1, 3, 0x38D, 0x38D, 0x031, 0x3A4},
        {2, 4, 0x38E, 0x38E, 0x033, 0x3A8},
    };
    for (const auto& c : cases) {
        const FunctionGroupLayout l = function_group_layout(c.group);
        EXPECT_EQ(l.enable_address, c.enable) << c.group;
        EXPECT_EQ(l.priority_address, c.priority) << c.group;
        EXPECT_EQ(l.display_address, c.display) << c.group;
        EXPECT_EQ(l.type_address, c.type) << c.group;
        // The mapping is checked both ways, so group_capcode and capcode_group must stay inverses
        // for all four groups.
        EXPECT_EQ(group_capcode(c.group), c.capcode);
        EXPECT_EQ(capcode_group(c.capcode), c.group);
    }
    // Capcode 5 belongs to no group and gives an empty optional, whereas an out-of-range group
    // index throws.
    EXPECT_FALSE(capcode_group(5).has_value());
    EXPECT_THROW(function_group_layout(4), std::out_of_range);
}

// In the factory image every group has at least one enable set and no priority, so no disable note
// shows. Group 2's types read as all '3'.
TEST(FunctionBits, FactorySummaries) {
    PagerImage image = build_defaults();
    const PagerImage before = image;
    const FunctionSummaries s = read_function_summaries(image);
    EXPECT_EQ(s.display, (GroupTexts{"AAAA", "AAAA", "AAAA", "AAAA"}));
    EXPECT_EQ(s.type, (GroupTexts{"PPPP", "PPPP", "3333", "PPPP"}));
    EXPECT_EQ(s.enable, (GroupTexts{"vvvv", "vvvv", "vvvv", "vvvv"}));
    EXPECT_EQ(s.priority, (GroupTexts{"----", "----", "----", "----"}));
    EXPECT_EQ(image, before);
    EXPECT_EQ(read_disable_notes(image), (std::array<bool, 4>{false, false, false, false}));
}

// Each display nibble is a type from 0 to 4. A nibble above 4 is shown as 2 ('A'), but only
// repair_display_types writes that back. For example, "5F 8C" reads "AAAA" and is repaired to "22
// 22", while in "74 44" only the 7 is replaced, giving "24 44". In "01 23" the letters are N, P, A
// and I, and in "40 32" nibble 4 also shows as I.
TEST(FunctionBits, DisplaySummaryRepairsNibblesAboveFour) {
    const struct {
        const char* bytes;  // the two display bytes of capcode 3 (group 1)
        const char* letters;
        const char* after;
    } cases[] = {
        {"22 22", "AAAA", "22 22"}, {"01 23", "NPAI", "01 23"}, {"74 44", "AIII", "24 44"},
        {"5F 8C", "AAAA", "22 22"}, {"40 32", "INIA", "40 32"},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        put_hex(image, 0x031, c.bytes);
        EXPECT_EQ(read_Disp(image)[1], c.letters) << c.bytes;  // shown as after the repair
        EXPECT_EQ(hex_at(image, 0x031, 2), c.bytes) << c.bytes;  // showing writes nothing
        repair_display_types(image);
        EXPECT_EQ(hex_at(image, 0x031, 2), c.after) << c.bytes;
        EXPECT_EQ(read_Disp(image)[1], c.letters) << c.bytes;
    }
}

// Code 0 is Personal ('P', index 0), and codes 3 to 7 are mail drops '1' to '5' with indices 1 to
// 5. Code 255 shows 'G' and has no index. Any other code shows as value minus 2, written as a hex
// byte: 8 gives "6", 0x12 gives "10", and 1 wraps to "FF".
TEST(FunctionBits, MessageTypeCodes) {
    const struct {
        std::uint8_t value;
        const char* letter;
        int index;
    } cases[] =
        {
            {0, "P", 0},  {3, "1", 1},      {4, "2", 2},    {5, "3", 3},
            {6, "4", 4},  {7, "5", 5},      {255, "G", -1}, {2, "0", -1},
            {8, "6", -1}, {0x12, "10", -1}, {1, "FF", -1},  // below the mail drops; shown as a
                                                            // byte, not a negative number
        };
    for (const auto& c : cases) {
        EXPECT_EQ(message_type_letter(c.value), c.letter) << int(c.value);
        EXPECT_EQ(message_type_index(c.value), c.index) << int(c.value);
    }
    const std::uint8_t codes[] = {0, 3, 4, 5, 6, 7};
    // message_type_code is the inverse of the index mapping for 0 to 5. Index 6 throws.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(message_type_code(i), codes[i]);
    EXPECT_THROW(message_type_code(6), std::out_of_range);
}

// Group 3's type bytes start at 0x35C. Bytes 00 03 07 FF read as P, 1, 5 and G.
TEST(FunctionBits, TypeSummary) {
    PagerImage image = build_defaults();
    put_hex(image, 0x35C, "00 03 07 FF");
    EXPECT_EQ(read_Type(image)[3], "P15G");
}

// In the shared byte of groups 0 to 2, the low nibble holds enables and the high nibble holds
// priorities. 0xF0 therefore turns off every enable of group 0 while switching on all of its
// priorities, and only group 0's note appears. That note names capcode #2 because of the rotation.
TEST(FunctionBits, AllEnablesOffShowsTheNote) {
    PagerImage image = build_defaults();
    image[0x38C] = 0xF0;
    EXPECT_EQ(read_FunEn(image)[0], "----");
    EXPECT_EQ(read_Pri(image)[0], "vvvv");
    const auto notes = read_disable_notes(image);
    EXPECT_EQ(notes, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_STREQ(kDisableNotes[0], " Note:Capcode #2 will be disable");
}

TEST(FunctionBits, NoteFollowsOnlyTheFunctionEnables) {
    PagerImage image = build_defaults();
    image[0x0ED] = 0xF0;  // capcode 1: upper bits set, function enables off
    // 0xF0 leaves bits 0 to 3 of capcode 1's enable byte clear, so the note shows even though
    // other bits are set.
    EXPECT_TRUE(disable_note_shown(image, 3));
    EXPECT_STREQ(kDisableNotes[3], " Note:Capcode #1 will be disable");
    // Bit 3 is enable D. One enable bit is enough to hide the note.
    image[0x0ED] = 0x08;  // D alone enabled
    EXPECT_FALSE(disable_note_shown(image, 3));
    image[0x366] &= 0x7F;  // disabling capcode 3 itself does not show its note
    EXPECT_FALSE(disable_note_shown(image, 1));
}

// Priorities are read from bit 7 down (A is bit 7), whereas enables are read from bit 0 up (A is
// bit 0). So 0x05 in the low nibble reads "v-v-", not "-v-v".
TEST(FunctionBits, PriorityBitsRunFromBitSevenDown) {
    PagerImage image = build_defaults();
    image[0x38F] = 0xA6;  // capcode 1 A and C; bits 1-2 belong to capcodes 5 and 6
    EXPECT_EQ(read_Pri(image)[3], "v-v-");
    image[0x38E] = 0x5F;
    EXPECT_EQ(read_Pri(image)[2], "-v-v");
    EXPECT_EQ(read_FunEn(image)[2], "vvvv");
    image[0x38D] = 0x05;
    EXPECT_EQ(read_FunEn(image)[1], "v-v-");
}

// The two capcode-type list entries live at 0x3AC and 0x3AD and use the message-type codes. List
// index 5 stores 7 and index 1 stores 3.
TEST(CapcodeTypeList, DecodeAndStore) {
    PagerImage image = build_defaults();
    EXPECT_EQ(read_cap_type(image, 0), 4);  // 06: Mail Drop 4
    EXPECT_EQ(read_cap_type(image, 1), 5);  // 07: Mail Drop 5

    store_cap_type(image, 1, 0);
    EXPECT_EQ(image[0x3AD], 0);
    store_cap_type(image, 1, 5);  // "Mail Drop 5"
    EXPECT_EQ(image[0x3AD], 7);
    store_cap_type(image, 0, 1);
    EXPECT_EQ(image[0x3AC], 3);

    // Any code without a list index reads -1. Storing -1 leaves whatever byte was there, so an
    // unknown value survives an empty selection.
    for (std::uint8_t stray : {1, 2, 8, 0xFF}) {
        image[0x3AC] = stray;
        EXPECT_EQ(read_cap_type(image, 0), -1) << int(stray);
        store_cap_type(image, 0, -1);  // what an empty selection reports
        EXPECT_EQ(image[0x3AC], stray);
    }
    // Only list indices 0 and 1 exist. Index 2 throws.
    EXPECT_THROW(read_cap_type(image, 2), std::out_of_range);
}

// Opening a group records it in state.fun_group and builds a view without writing. In the view,
// nibble 4 and the type codes 02 and FF map to -1, because they have no list entry. Enable byte
// 0x05 gives A and C, and priority 0x40 (bit 6) gives B.
TEST(FunctionBitsDialog, OpeningShowsTheGroupAndChangesNothing) {
    PagerImage image = build_defaults();
    put_hex(image, 0x0EE, "14 03");        // capcode 1 displays: P, I(4), N, I
    put_hex(image, 0x35C, "00 07 02 FF");  // Personal, Mail Drop 5, two without an entry
    image[0x0ED] = 0x05;
    image[0x38F] = 0x40;
    const PagerImage before = image;
    ProgramState state;

    const FunctionBitsView v = open_function_bits(image, state, 3);
    EXPECT_EQ(state.fun_group, 3);
    EXPECT_EQ(v.capcode_label, "#1");
    EXPECT_EQ(v.enable, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(v.priority, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(v.display, (std::array<int, 4>{1, -1, 0, 3}));
    EXPECT_EQ(v.type, (std::array<int, 4>{0, 5, -1, -1}));
    EXPECT_EQ(image, before);

    // Labels follow the rotation: group 0 is "#2" and group 2 is "#4". Each open overwrites
    // fun_group.
    EXPECT_EQ(open_function_bits(image, state, 0).capcode_label, "#2");
    EXPECT_EQ(open_function_bits(image, state, 2).capcode_label, "#4");
    EXPECT_EQ(state.fun_group, 2);
}

// Each setter must write exactly one byte. The loop checks that byte, puts its old value back and
// then compares the whole image, so a write anywhere else fails the case.
TEST(FunctionBitsDialog, EachChangeIsStoredAtOnce) {
    using Change = std::function<void(PagerImage&)>;
    const struct {
        const char* what;
        Change change;
        int address;
        std::uint8_t after;
    } cases[] = {
        {"capcode 1 enable C off", [](PagerImage& i) { set_function_enable(i, 3, 2, false); },
         0x0ED, 0xFB},
        {"capcode 2 enable A off", [](PagerImage& i) { set_function_enable(i, 0, 0, false); },
         0x38C, 0x0E},
        {"capcode 1 priority A on", [](PagerImage& i) { set_function_priority(i, 3, 0, true); },
         0x38F, 0x80},
        {"capcode 3 priority D on", [](PagerImage& i) { set_function_priority(i, 1, 3, true); },
         0x38D, 0x1F},
        {"capcode 4 display D Ideo", [](PagerImage& i) { set_function_display(i, 2, 3, 3); }, 0x034,
         0x23},
        {"capcode 1 display A PRC", [](PagerImage& i) { set_function_display(i, 3, 0, 1); }, 0x0EE,
         0x12},
        {"capcode 2 display C Numeric", [](PagerImage& i) { set_function_display(i, 0, 2, 0); },
         0x030, 0x02},
        {"capcode 2 type B Mail Drop 5", [](PagerImage& i) { set_function_type(i, 0, 1, 5); },
         0x3A1, 0x07},
        {"capcode 4 type A Personal", [](PagerImage& i) { set_function_type(i, 2, 0, 0); }, 0x3A8,
         0x00},
        {"capcode 1 type D Mail Drop 1", [](PagerImage& i) { set_function_type(i, 3, 3, 1); },
         0x35F, 0x03},
        {"no display selection", [](PagerImage& i) { set_function_display(i, 1, 0, -1); }, 0x031,
         0x22},
        {"no type selection", [](PagerImage& i) { set_function_type(i, 1, 0, -1); }, 0x3A4, 0x00},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        const PagerImage before = image;
        c.change(image);
        EXPECT_EQ(image[c.address], c.after) << c.what;
        image[c.address] = before[c.address];
        EXPECT_EQ(image, before) << c.what << ": another byte changed";
    }
}

// Setter writes show straight away in the summaries and the notes. Group 1 loses all its enables
// and so gains its note, even though one of its priorities is now set.
TEST(FunctionBitsDialog, ChangesFeedTheSummariesAndTheNote) {
    PagerImage image = build_defaults();
    for (int bit = 0; bit < 4; ++bit) set_function_enable(image, 1, bit, false);
    set_function_priority(image, 1, 1, true);
    set_function_display(image, 1, 1, 0);
    set_function_type(image, 1, 2, 4);
    EXPECT_EQ(read_FunEn(image)[1], "----");
    EXPECT_EQ(read_Pri(image)[1], "-v--");
    EXPECT_EQ(read_Disp(image)[1], "ANAA");
    EXPECT_EQ(read_Type(image)[1], "PP4P");
    EXPECT_EQ(read_disable_notes(image), (std::array<bool, 4>{false, true, false, false}));
}

}  // namespace
}  // namespace rv617
