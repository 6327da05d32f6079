// Function bits A-D of capcodes 1 to 4 (enable, priority alert, display type, message type), the
// message types of capcodes 5 and 6, the four-letter summaries beside capcodes 1 to 4, the
// function-bit dialog's operations and the "will be disable" notes.
//
// Capcodes 1 to 4 are addressed by group: group 3 is capcode 1, groups 0, 1 and 2 are capcodes 2,
// 3 and 4 (the index of the "Fun. Bit" buttons, the summary boxes and the notes).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/program_state.h"
#include "image/pager_image.h"
#include "settings/choices.h"

namespace rv617 {

inline constexpr int kFunctionGroups = mm::kFunctionGroups;
inline constexpr int kFunctionBits = mm::kFunctionBits;

// Items of the message-type lists (dialog and capcodes 5/6) and of the dialog's display lists.
inline constexpr auto kMessageTypeItems = choice_texts(kMessageTypeChoices);
inline constexpr auto kDisplayTypeItems = choice_texts(kFunctionDisplayChoices);
// Notes by group: shown while a capcode has all four function bits disabled.
inline constexpr std::array<const char*, kFunctionGroups> kDisableNotes = {
    " Note:Capcode #2 will be disable", " Note:Capcode #3 will be disable",
    " Note:Capcode #4 will be disable", " Note:Capcode #1 will be disable"};

// Where one group keeps its function bits (the memory map's layout, checked group).
using FunctionGroupLayout = mm::FunctionGroupLayout;
FunctionGroupLayout function_group_layout(int group);

// Capcode number (1..4) of a group, and the group of capcode 1..4 (nothing for 5 and 6).
int group_capcode(int group);
std::optional<int> capcode_group(int capcode);

// Message type byte: 0 Personal, 3..7 Mail Drop 1..5, 255 shown "G".
//   Summary character(s): "P" for 0, "G" for 255, else the upper-case hexadecimal of value - 2
//   taken as a byte (so 3 -> "1", 0x12 -> "10", and the invalid 1 -> "FF").
std::string message_type_letter(std::uint8_t value);
//   List index for a stored value: 0 -> 0, 3..7 -> 1..5; -1 (no selection) for every other value,
//   2 included, so that showing a stray value can never write "Personal" back over it.
int message_type_index(std::uint8_t value);
//   Value stored for a list index 0..5: 0 for "Personal", index + 2 for the mail drops.
std::uint8_t message_type_code(int index);

// Display type nibble: "N" 0, "P" 1, "A" 2, "I" 3 or 4. Values above 4 are repaired to 2 by
// repair_display_types (normalise), and shown as "A" until then.
char display_type_letter(std::uint8_t nibble);
// List index of a nibble in the dialog's display lists; -1 (no selection) for 4 and above.
int display_type_index(std::uint8_t nibble);

using GroupTexts = std::array<std::string, kFunctionGroups>;
// The summary boxes of the four groups (index = group), four characters A-D each.
GroupTexts read_FunEn(const PagerImage& image);  // "v" enabled, "-" disabled
GroupTexts read_Pri(const PagerImage& image);    // "v" priority alert, "-" none
GroupTexts read_Disp(const PagerImage& image);
// Rewrites every display nibble above 4 to 2 ("Alpha"): the pager has no such display type and
// the summary has no letter for it. Part of normalise().
void repair_display_types(PagerImage& image);
GroupTexts read_Type(const PagerImage& image);

// All four summaries, read in the decode order (display, type, enable, priority).
struct FunctionSummaries {
    GroupTexts display, type, enable, priority;
};
FunctionSummaries read_function_summaries(const PagerImage& image);

// Message-type lists of capcode 5 (k = 0, byte 0x3AC) and capcode 6 (k = 1, byte 0x3AD).
int read_cap_type(const PagerImage& image, int k);              // list index, -1 = no selection
void store_cap_type(PagerImage& image, int k, int list_index);  // -1 (no selection): nothing

// The function-bit dialog for one group. What it shows when opened; -1 = no selection.
struct FunctionBitsView {
    std::string capcode_label;  // "#1" for group 3, "#2".."#4" for groups 0..2
    std::array<bool, kFunctionBits> enable{};
    std::array<bool, kFunctionBits> priority{};
    std::array<int, kFunctionBits> display{};
    std::array<int, kFunctionBits> type{};
};
// The "Fun. Bit" button: makes group the current group (fun_group) and returns what the dialog
// shows. Reads only; the image is untouched.
FunctionBitsView open_function_bits(const PagerImage& image, ProgramState& state, int group);
// A change in the dialog, stored at once (bit 0..3 = A..D). A list index of -1 (no selection)
// stores nothing. Afterwards the caller refreshes the matching summary (read_FunEn, read_Pri,
// read_Disp or read_Type).
void set_function_enable(PagerImage& image, int group, int bit, bool on);
void set_function_priority(PagerImage& image, int group, int bit, bool on);
void set_function_display(PagerImage& image, int group, int bit, int list_index);
void set_function_type(PagerImage& image, int group, int bit, int list_index);

// The note of a group is shown while its four enable flags are all 0; the capcode's own enable bit
// does not matter.
bool disable_note_shown(const PagerImage& image, int group);
std::array<bool, kFunctionGroups> read_disable_notes(const PagerImage& image);

}  // namespace rv617
