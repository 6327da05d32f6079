// Every setting the program knows in a pager image, declared once as data: its name, what kind of
// value it is, where its bits are and how they hold the value, its list entries and its limits.
// The window's bindings, the dump, diff and encode, the production log and the test pages read
// settings through these declarations; nothing here knows a window or a control.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/pager_image.h"
#include "settings/choices.h"

namespace rv617 {

// What a reader sees.
enum class SettingKind {
    Flag,    // on or off
    Choice,  // one entry of a list
    Number,  // a number with limits
    Text,    // characters
};

// How the bytes hold the value.
enum class Codec {
    Number,      // big-endian over `length` bytes, the bits of `mask`: a bit field, a byte, a word
    Digits,      // one decimal digit (0-9) a byte, most significant first
    Text,        // Windows-1252 characters
    Hex,         // bytes shown as hexadecimal
    Letters,     // one read-out letter for each element (function bits A to D)
    PromptSlot,  // a prompt slot: leading spaces in the attribute, the length, the text
    Menu,        // the pager menu: codes of the entries left enabled, packed towards the end
};

// How a number reads in a line of text.
enum class NumberText {
    Decimal,
    Capcode,    // seven digits, "0001000"
    Frequency,  // "1530000 (153.0000 MHz)"
    HexWord,    // upper-case hexadecimal, "29"
    Volts,      // hundredths of a volt, "1.24V"
    TypeLetter, // a message type without a list entry: "G" for 255, else hexadecimal of value - 2
};

// Where a value's bits are: `length` bytes from `address`; for the Number codec the bits of `mask`
// in those bytes read as one big-endian number.
struct Place {
    int address = 0;
    int length = 1;
    std::uint32_t mask = 0xFF;
};
constexpr Place bits_place(BitField f) {
    return {f.address, 1, ((1u << f.width) - 1u) << f.bit};
}
constexpr Place byte_place(ByteField f) {
    return {f.address, 1, 0xFF};
}

struct Range {
    std::int64_t min, max;
};

// A byte that follows a setting's value: target := by_value[v], where v is the flag's stored bit
// or the position of the chosen entry.
struct Effect {
    Place target;
    std::vector<std::uint8_t> by_value;
    // Set: re-deriving (not the operator's change) leaves the target alone while this accepts it.
    bool (*keeps)(std::uint8_t stored, std::size_t value) = nullptr;
};

struct Setting {
    std::string name;   // "capcode_record_1", as the dump and encode spell it
    std::string title;  // in words, for messages: "capcode 1"
    SettingKind kind = SettingKind::Number;
    Codec codec = Codec::Number;
    Place place;
    std::span<const Choice> choices{};
    std::span<const Alias> aliases{};
    int fallback = -1;  // the entry a code without one is shown as (the code stays)
    std::vector<Range> limits{};  // Number: the values a setting may be given (empty: any it holds)
    NumberText number_text = NumberText::Decimal;
    std::vector<Place> elements{};  // Letters: one place for each letter
    std::string view_of{};          // shares its bits with this setting on purpose
    std::vector<Effect> effects{};
    int slot = -1;  // PromptSlot: the prompt slot
};

// All settings, in the order the dump lists them.
std::span<const Setting> all_settings();
// The setting of a name, or nullptr.
const Setting* find_setting(std::string_view name);
// The setting of a name; a name the program does not declare is a programming error (throws).
const Setting& setting(std::string_view name);

// --- Stored values -----------------------------------------------------------------------------
// The number a Number-codec setting holds (bits of its mask, shifted down), and storing one
// (bits outside the mask stay).
std::uint32_t stored_number(const Setting& s, const PagerImage& image);
void store_number(const Setting& s, PagerImage& image, std::uint32_t value);
// The number a Digits-codec setting holds (its digits as one decimal number).
std::uint32_t stored_digits(const Setting& s, const PagerImage& image);
// The largest number the setting's bits can hold.
std::uint32_t largest_stored(const Setting& s);
// Flags: the bit.
bool flag(const Setting& s, const PagerImage& image);
// Choices: the position of the entry the image shows (aliases included, not the fallback);
// -1 for a code without an entry. Storing an entry by position writes its code.
int chosen_index(const Setting& s, const PagerImage& image);
void store_choice(const Setting& s, PagerImage& image, int index);
// The entry the image shows, the fallback for a code without one; nullptr when there is none.
const Choice* shown_choice(const Setting& s, const PagerImage& image);

// The bits a setting owns: (address, mask) a byte. `extent` is the most it can own; `covered` what
// the value shown for this image reads (a prompt's text ends at its length).
using Bits = std::vector<std::pair<int, std::uint8_t>>;
Bits extent(const Setting& s);
Bits covered(const Setting& s, const PagerImage& image);
// The text bytes prompt slot k shows: its length, at most the 18 bytes of the field.
std::size_t decode_length(const PagerImage& image, int k);

// The setting that owns bits of the byte at address among `changed` (views aside); nullptr for
// a byte no setting reads.
const Setting* setting_at(int address, std::uint8_t changed = 0xFF);

// Re-derives the bytes that follow the settings with effects from their stored values, as the
// window leaves them after showing an image (a target that keeps() accepts stays).
void derive_effects(PagerImage& image);
// Writes the effects of one setting for its current value, as an operator's change does.
void apply_effects(const Setting& s, PagerImage& image);

}  // namespace rv617
