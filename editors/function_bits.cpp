/*
 * Reads and writes the function-bit settings of the four capcode groups and the message types of
 * capcodes 5 and 6. Each group's addresses come from its layout: enable bits in bits 0 to 3 of one
 * byte, priority bits in bits 7 down to 4 of another, display types in nibbles of two bytes and
 * message types in four consecutive bytes. The read_ functions turn every group into letter
 * strings for the summaries; open_function_bits and the set_ functions serve the dialog one group
 * at a time.
 */
#include "editors/function_bits.h"

#include <cstdio>
#include <stdexcept>

namespace rv617 {

namespace {

void check_group(int group) {
    if (group < 0 || group >= kFunctionGroups)
        throw std::out_of_range("function group out of range");
}

void check_bit(int bit) {
    if (bit < 0 || bit >= kFunctionBits) throw std::out_of_range("function bit out of range");
}

// Display nibble of function bit A..D: A and C in the high nibbles, B and D in the low ones.
int display_byte(const FunctionGroupLayout& l, int bit) {
    // Bit 0 (A) is the high nibble of display_address, bit 1 (B) its low nibble, bit 2 (C) the
    // high nibble of the next byte, bit 3 (D) that byte's low nibble.
    return l.display_address + bit / 2;
}
int display_shift(int bit) {
    return bit % 2 == 0 ? 4 : 0;
}

}  // namespace

FunctionGroupLayout function_group_layout(int group) {
    check_group(group);
    return mm::function_group(group);
}

int group_capcode(int group) {
    check_group(group);
    // Groups 0, 1 and 2 belong to capcodes 2, 3 and 4, group 3 to capcode 1.
    return group == 3 ? 1 : group + 2;
}

std::optional<int> capcode_group(int capcode) {
    // Only capcodes 1 to 4 have a group; 5 and 6 give nothing.
    if (capcode < 1 || capcode > kFunctionGroups) return std::nullopt;
    return mm::function_group_of_capcode(capcode);
}

std::string message_type_letter(std::uint8_t value) {
    if (value == 0) return "P";
    if (value == 255) return "G";
    char buf[4];
    // The subtraction wraps in 8 bits: 2 gives "0", 12 gives "A", 1 gives "FF".
    std::snprintf(buf, sizeof buf, "%X",
                  static_cast<unsigned>(static_cast<std::uint8_t>(value - 2)));
    return buf;
}

int message_type_index(std::uint8_t value) {
    return choice_index(kMessageTypeChoices, value);
}

std::uint8_t message_type_code(int index) {
    if (index < 0 || index >= static_cast<int>(kMessageTypeChoices.size()))
        throw std::out_of_range("message type index out of range");
    return static_cast<std::uint8_t>(kMessageTypeChoices[static_cast<std::size_t>(index)].code);
}

char display_type_letter(std::uint8_t nibble) {
    switch (nibble) {
        case 0:
            return 'N';
        case 1:
            return 'P';
        case 2:
            return 'A';
        case 3:
        case 4:
            return 'I';
        default:
            // Nibbles above 4 throw; read_Disp maps them to 2 before calling.
            throw std::out_of_range("display type without a letter");
    }
}

int display_type_index(std::uint8_t nibble) {
    // The nibble is itself the list position; one past the list gives -1.
    return nibble < kDisplayTypeItems.size() ? nibble : -1;
}

GroupTexts read_FunEn(const PagerImage& image) {
    GroupTexts out;
    for (int g = 0; g < kFunctionGroups; ++g) {
        const int a = function_group_layout(g).enable_address;
        for (int bit = 0; bit < kFunctionBits; ++bit)
            out[g] += image.get_bits(a, bit, 1) ? 'v' : '-';
    }
    return out;
}

GroupTexts read_Pri(const PagerImage& image) {
    GroupTexts out;
    for (int g = 0; g < kFunctionGroups; ++g) {
        const int a = function_group_layout(g).priority_address;
        for (int bit = 0; bit < kFunctionBits; ++bit)
            out[g] += image.get_bits(a, 7 - bit, 1) ? 'v' : '-';
    }
    return out;
}

GroupTexts read_Disp(const PagerImage& image) {
    GroupTexts out;
    for (int g = 0; g < kFunctionGroups; ++g) {
        const FunctionGroupLayout l = function_group_layout(g);
        for (int bit = 0; bit < kFunctionBits; ++bit) {
            const std::uint8_t nibble = image.get_bits(display_byte(l, bit), display_shift(bit), 4);
            // A nibble above 4 shows as A, the value repair_display_types stores for it.
            out[g] += display_type_letter(nibble > 4 ? 2 : nibble);
        }
    }
    return out;
}

void repair_display_types(PagerImage& image) {
    for (int g = 0; g < kFunctionGroups; ++g) {
        const FunctionGroupLayout l = function_group_layout(g);
        for (int bit = 0; bit < kFunctionBits; ++bit) {
            const int a = display_byte(l, bit);
            const int shift = display_shift(bit);
            // Rewrites only the bad 4-bit field with 2, leaving its neighbouring nibble as it was.
            if (image.get_bits(a, shift, 4) > 4) image.put_bits(a, shift, 2, 4);
        }
    }
}

GroupTexts read_Type(const PagerImage& image) {
    GroupTexts out;
    for (int g = 0; g < kFunctionGroups; ++g) {
        const int a = function_group_layout(g).type_address;
        // Type bytes of bits A to D are consecutive, one letter each.
        for (int bit = 0; bit < kFunctionBits; ++bit) out[g] += message_type_letter(image[a + bit]);
    }
    return out;
}

FunctionSummaries read_function_summaries(const PagerImage& image) {
    FunctionSummaries s;
    s.display = read_Disp(image);
    s.type = read_Type(image);
    s.enable = read_FunEn(image);
    s.priority = read_Pri(image);
    return s;
}

namespace {
int cap_type_address(int k) {
    // Only 0 and 1 are valid, one for each of capcodes 5 and 6.
    if (k < 0 || k > 1) throw std::out_of_range("capcode 5/6 type list out of range");
    return mm::cap56_message_type(k).address;
}
}  // namespace

int read_cap_type(const PagerImage& image, int k) {
    return message_type_index(image[cap_type_address(k)]);
}

void store_cap_type(PagerImage& image, int k, int list_index) {
    const int a = cap_type_address(k);
    // The address check runs first, so a bad k throws even when the list has no selection; -1 then
    // stores nothing.
    if (list_index < 0) return;
    image[a] = message_type_code(list_index);
}

FunctionBitsView open_function_bits(const PagerImage& image, ProgramState& state, int group) {
    const FunctionGroupLayout l = function_group_layout(group);
    // Records the open group in the program state before the view is built.
    state.fun_group = static_cast<std::uint8_t>(group);
    FunctionBitsView v;
    v.capcode_label = "#" + std::to_string(group_capcode(group));
    for (int bit = 0; bit < kFunctionBits; ++bit) {
        v.enable[bit] = image.get_bits(l.enable_address, bit, 1) != 0;
        v.priority[bit] = image.get_bits(l.priority_address, 7 - bit, 1) != 0;
        v.display[bit] =
            display_type_index(image.get_bits(display_byte(l, bit), display_shift(bit), 4));
        v.type[bit] = message_type_index(image[l.type_address + bit]);
    }
    return v;
}

void set_function_enable(PagerImage& image, int group, int bit, bool on) {
    check_bit(bit);
    image.put_bits(function_group_layout(group).enable_address, bit, on ? 1 : 0, 1);
}

void set_function_priority(PagerImage& image, int group, int bit, bool on) {
    check_bit(bit);
    image.put_bits(function_group_layout(group).priority_address, 7 - bit, on ? 1 : 0, 1);
}

void set_function_display(PagerImage& image, int group, int bit, int list_index) {
    check_bit(bit);
    const FunctionGroupLayout l = function_group_layout(group);
    // The group and bit are checked before the -1 return, so a bad group throws even with no
    // selection.
    if (list_index < 0) return;
    if (list_index >= static_cast<int>(kDisplayTypeItems.size()))
        throw std::out_of_range("display type index out of range");
    image.put_bits(display_byte(l, bit), display_shift(bit), static_cast<std::uint8_t>(list_index),
                   4);
}

void set_function_type(PagerImage& image, int group, int bit, int list_index) {
    check_bit(bit);
    const FunctionGroupLayout l = function_group_layout(group);
    if (list_index < 0) return;
    image[l.type_address + bit] = message_type_code(list_index);
}

bool disable_note_shown(const PagerImage& image, int group) {
    // The note shows when all four enable bits (the low nibble) are clear; the byte's upper four
    // bits are ignored.
    return (image[function_group_layout(group).enable_address] & 0x0F) == 0;
}

std::array<bool, kFunctionGroups> read_disable_notes(const PagerImage& image) {
    std::array<bool, kFunctionGroups> shown{};
    for (int g = 0; g < kFunctionGroups; ++g) shown[g] = disable_note_shown(image, g);
    return shown;
}

}  // namespace rv617
