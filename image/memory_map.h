// Every location of the pager's EEPROM that the program knows, named by meaning, in one place.
// Code elsewhere reads and writes the image through these names (PagerImage's typed accessors);
// no other folder spells an address. Grouped by region, in address order within a group.
#pragma once

#include <array>
#include <cstdint>

namespace rv617 {

// A bit field inside one byte: `width` bits from `bit` upward.
struct BitField {
    int address;
    int bit;
    int width;
};

// A whole byte.
struct ByteField {
    int address;
};

// A big-endian number of `length` bytes (2 or 3).
struct WordField {
    int address;
    int length;
};

// `length` consecutive bytes, each holding one decimal digit as its value 0-9.
struct DigitField {
    int address;
    int length;
};

// A run of bytes: [first, first + length).
struct Region {
    int first;
    int length;
    constexpr int last() const { return first + length - 1; }
    constexpr bool contains(int address) const {
        return address >= first && address < first + length;
    }
};

namespace mm {

// --- Whole memory -----------------------------------------------------------------------------
inline constexpr Region kWhole{0x000, 1024};

// --- Identification and signatures ---------------------------------------------------------------
// Model (5 characters, "RV617"), board version (4), software version (5).
inline constexpr Region kIdBlock{0x3E1, 14};
inline constexpr Region kIdModel{0x3E1, 5};
inline constexpr Region kIdBoard{0x3E6, 4};
inline constexpr Region kIdSoftware{0x3EA, 5};
inline constexpr char kModelName[] = "RV617";
// Bytes a read pager must share with the image in memory.
inline constexpr Region kSignatureHead{0x000, 4};
inline constexpr Region kSignatureTail{0x3F0, 8};
// Set to 1 before every write.
inline constexpr ByteField kWrittenMark{0x3E0};

// --- Configuration block, option bytes 0x035-0x03F ---------------------------------------------
inline constexpr ByteField kOptions35{0x035};
inline constexpr BitField kCap6Display{0x035, 0, 4};
inline constexpr BitField kCap5Display{0x035, 4, 4};
inline constexpr BitField kFreqModDisabled{0x036, 0, 1};  // 0 = frequency modification enabled
inline constexpr BitField kPasswordRequired{0x036, 1, 1};
inline constexpr BitField kDirectShowLamp{0x036, 3, 1};
// Alert of mail drop i (0..4) enabled: bit 7 - i.
constexpr BitField mail_drop_enable(int i) {
    return {0x037, 7 - i, 1};
}
inline constexpr BitField kDuplicateMsgDisabled{0x039, 3, 1};
inline constexpr BitField kCounterOutDisabled{0x039, 4, 1};
inline constexpr BitField kKeepErrorMessages{0x039, 5, 1};
inline constexpr BitField kLowcellAlert{0x039, 6, 1};
inline constexpr BitField kDisplaySource{0x039, 7, 1};
inline constexpr BitField kTranslationLanguage{0x03A, 0, 4};  // selects the character translation
inline constexpr BitField kVibrationAndBeep{0x03A, 5, 1};
inline constexpr BitField kLogoMode{0x03B, 0, 2};  // 0 no logo, 2 every language set has one
inline constexpr BitField kLongMessage{0x03B, 2, 1};
inline constexpr BitField kDateFormat{0x03B, 3, 1};
inline constexpr BitField kPagingDispMode{0x03B, 4, 1};
inline constexpr BitField kAirProgram{0x03B, 5, 1};
inline constexpr BitField kPasswordModification{0x03B, 6, 1};
inline constexpr BitField kManualAlertOverride{0x03B, 7, 1};  // personal alert continuous
inline constexpr BitField kLockoutTime{0x03C, 0, 2};
inline constexpr BitField kTwoLineMode{0x03C, 2, 1};
inline constexpr BitField kLockoutEnable{0x03C, 3, 1};
inline constexpr BitField kReminderDuration{0x03C, 6, 2};
inline constexpr BitField kOutOfRangeTime{0x03D, 1, 2};
inline constexpr BitField kOutOfRangeEnable{0x03D, 3, 1};
inline constexpr BitField kManualWriteDisabled{0x03D, 4, 1};
inline constexpr BitField kPromptLanguage{0x03E, 0, 4};  // read back into the language list
inline constexpr BitField kLogoFont{0x03F, 0, 4};

// --- Alerts, menu, contrast, tone -----------------------------------------------------------
inline constexpr Region kPagerMenu{0x0C0, 7};  // codes 16..22 packed towards the end, 0xFF empty
constexpr ByteField pager_menu_byte(int i) {
    return {kPagerMenu.first + i};
}
inline constexpr ByteField kPersonalAlert{0x0D0};
// Alert length of mail drop i (0..4).
constexpr ByteField mail_drop_alert(int i) {
    return {0x0D1 + i};
}
inline constexpr ByteField kContrast{0x0E9};
inline constexpr ByteField kAlertTone{0x0F7};

// --- Prompt slots ---------------------------------------------------------------------------
// A slot is 20 bytes: attribute (flags high, leading spaces low), length, 18 text bytes.
inline constexpr int kSlotSize = 20;
inline constexpr int kSlotTextLength = 18;
inline constexpr Region kPromptRegionA{0x100, 29 * kSlotSize};  // slots 0..28, 0x100-0x343
inline constexpr Region kPromptRegionB{0x3B0, 2 * kSlotSize};   // slots 0x3B0, 0x3C4
inline constexpr int kPromptSlotsA = 29;
inline constexpr int kPromptSlotsB = 2;
inline constexpr int kPromptSlots = kPromptSlotsA + kPromptSlotsB;
// First byte of prompt slot k: 0..28 in region A, 29 and 30 in region B.
constexpr int prompt_slot(int k) {
    return k < kPromptSlotsA ? kPromptRegionA.first + kSlotSize * k
                             : kPromptRegionB.first + kSlotSize * (k - kPromptSlotsA);
}
inline constexpr int kLogoSlot = 0x100;
// Both text regions, in the order the character translation walks them.
inline constexpr std::array<Region, 2> kPromptRegions{kPromptRegionA, kPromptRegionB};

// --- Prompt editor: the parts of one slot, and the rows of the Russian glyph page --------------
// Attribute low nibble: spaces shown before the text; high nibble: flags the editor carries.
constexpr BitField prompt_lead(int k) {
    return {prompt_slot(k), 0, 4};
}
constexpr ByteField prompt_attribute(int k) {
    return {prompt_slot(k)};
}
constexpr ByteField prompt_length(int k) {
    return {prompt_slot(k) + 1};
}
// The 18-byte text field; only the first `length` bytes are shown by the pager.
constexpr Region prompt_text(int k) {
    return {prompt_slot(k) + 2, kSlotTextLength};
}
constexpr Region prompt_slot_bytes(int k) {
    return {prompt_slot(k), kSlotSize};
}
inline constexpr int kLogoPrompt = 0;  // slot 0 is the power-up logo
// Row r (0..29) of the Russian page edits prompt r + 1.
inline constexpr int kGlyphRows = kPromptSlots - 1;
constexpr int glyph_row_prompt(int r) {
    return r + 1;
}

// --- Capcodes and function bits ----------------------------------------------------------------
inline constexpr int kCapcodes = 6;
// A POCSAG capcode has 21 bits.
inline constexpr std::uint32_t kCapcodeMax = 0x1FFFFF;  // 2097151
// Capcode box i (0..5 for capcodes 1..6): three big-endian bytes, bit 7 of the first = enabled,
// value = (byte 0 AND 0x7F) * 65536 + byte 1 * 256 + byte 2.
constexpr int capcode_record(int i) {
    return 0x360 + 3 * i;
}
constexpr BitField capcode_enable(int i) {
    return {capcode_record(i), 7, 1};
}
inline constexpr Region kCapcodeRecords{0x360, 3 * kCapcodes};

// The function-bit records of capcodes 1 to 4. Group 3 is capcode 1, groups 0..2 capcodes 2..4.
inline constexpr int kFunctionGroups = 4;
inline constexpr int kFunctionBits = 4;  // A, B, C, D
constexpr int function_group_of_capcode(int capcode) {  // capcode 1..4
    return capcode == 1 ? 3 : capcode - 2;
}
struct FunctionGroupLayout {
    int enable_address;    // bits 0, 1, 2, 3 = A, B, C, D enabled
    int priority_address;  // bits 7, 6, 5, 4 = priority of A, B, C, D
    int display_address;   // A = high nibble, B = low nibble; C and D likewise in the next byte
    int type_address;      // four bytes: message types of A to D
};
constexpr FunctionGroupLayout function_group(int group) {
    if (group == 3) return {0x0ED, 0x38F, 0x0EE, 0x35C};
    return {0x38C + group, 0x38C + group, 0x02F + 2 * group, 0x3A0 + 4 * group};
}
// Function-enable byte of capcode box i (0..3), bits 0..3.
constexpr BitField function_enables(int box) {
    return {box == 0 ? 0x0ED : 0x38B + box, 0, 4};
}
// Priority of capcodes 5 and 6.
inline constexpr BitField kCap5Priority{0x38F, 1, 1};
inline constexpr BitField kCap6Priority{0x38F, 2, 1};
// Message types of capcodes 5 and 6 (k = 0, 1).
constexpr ByteField cap56_message_type(int k) {
    return {0x3AC + k};
}

// --- Signal, baud, error handling, password ----------------------------------------------------
inline constexpr ByteField kBaudTimingA{0x372};
inline constexpr ByteField kBaudTimingB{0x373};
inline constexpr BitField kPolarity{0x374, 7, 1};
inline constexpr BitField kErrorHandling{0x375, 2, 2};
inline constexpr BitField kBaudCode{0x375, 4, 2};  // 1 = 2400, 2 = 512, 3 = 1200 bit/s
inline constexpr ByteField kErrorFilter{0x376};
inline constexpr DigitField kPassword{0x37C, 4};  // one digit per byte, as the operator types

// --- Battery gauge -----------------------------------------------------------------------------
inline constexpr ByteField kBatteryLowCopy{0x380};  // follows kBatteryLow
inline constexpr ByteField kBatteryLow{0x381};      // hundredths of a volt
inline constexpr ByteField kBatteryMed{0x382};
inline constexpr ByteField kBatteryHigh{0x383};
// Threshold k: 0 Low, 1 Med, 2 High.
constexpr ByteField battery_level(int k) {
    return {0x381 + k};
}

// --- Frequency and synthesiser -----------------------------------------------------------------
inline constexpr DigitField kFrequency{0x390, 7};  // 100 Hz units, most significant digit first
inline constexpr ByteField kBandDigit{0x390};      // first digit: 1, 4 or 9 names the band
inline constexpr ByteField kSpacingCode{0x397};
inline constexpr Region kSynthBlock{0x398, 6};   // written whole by the 929-932 MHz defaults
inline constexpr WordField kRefWord{0x399, 2};   // R * 2 + 1
inline constexpr WordField kMainWord{0x39B, 3};  // N * 2
// The band bytes the 929-932 MHz defaults replace: frequency, spacing code and synthesiser.
inline constexpr Region kBandBlock{0x390, 14};

}  // namespace mm
}  // namespace rv617
