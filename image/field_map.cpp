/*
 * Binds each pager option in the image to the dialog control that shows it, together with a
 * caption, a tip, a page, list items, side effects and a visibility condition. decode_field turns
 * a binding's stored bits into the control's value. encode_field stores a control value back and
 * then writes any effect bytes tied to that value. derive_field_effects reruns those effects over
 * the whole image. The baud helpers write the rate code and both timing bytes together.
 */
#include "image/field_map.h"

#include <array>

namespace rv617 {
namespace {

constexpr std::array<ListItem, 4> kDisplay = {
    {{"STD Numeric", 0}, {"PRC Numeric", 1}, {"Alpha", 2}, {"Ideo", 3}}};
constexpr std::array<ListItem, 2> kDate = {{{"dd-mm-yy", 0}, {"mm-dd-yy", 1}}};
constexpr std::array<ListItem, 2> kDispMode = {{{"Page Count", 0}, {"Direct", 1}}};
constexpr std::array<ListItem, 4> kReminder = {
    {{"Disable", 0}, {"2 minutes", 1}, {"10 minutes", 2}, {"60 minutes", 3}}};
constexpr std::array<ListItem, 2> kLogoFont = {{{"Large Font", 0}, {"Small Font", 2}}};
constexpr std::array<ListItem, 2> kPolarity = {{{"Normal", 0}, {"Invert", 1}}};

// Each rate's code with its two timing bytes; position i in kBaud and in kBaudEffects refers to
// entry i here.
constexpr std::array<BaudTiming, 3> kBaudTiming = {{{1, 5, 0x1F, 2400}, {2, 1, 0x07, 512}, {3, 2, 0x11, 1200}}};

constexpr std::string_view kDisplayTip = "Message Display";
constexpr std::string_view kPriorityTip = "Priority Alert Control";
constexpr std::string_view kBaudTip =
    "You can select the range of frequency and all settings will load default value.";

// The whole byte at a field's address, as an eight-bit field starting at bit 0.
constexpr BitField whole(ByteField b) {
    return {b.address, 0, 8};
}

// Manual Alert Override also sets the personal alert length: 8 seconds, or continuous. A decode
// only makes the length agree with the bit: a cleared bit keeps a stored 2, 16 or 32 seconds
// (set in the alert-length dialog) instead of turning it into 8.
constexpr bool length_agrees(std::uint8_t stored, int checked) {
    // True means the stored length already agrees with the bit and a decode leaves it alone: a
    // checked box keeps only 0xFF, an unchecked box keeps anything but 0xFF.
    return checked ? stored == 0xFF : stored != 0xFF;
}
// Indexed by the checkbox value: unchecked writes 0x08, checked writes 0xFF.
constexpr std::array<FieldEffect, 1> kOverrideEffects = {
    {{whole(mm::kPersonalAlert), {0x08, 0xFF}, length_agrees}}};
// Discarding error messages switches the pager's error handling with it (cleared, checked).
constexpr std::array<FieldEffect, 2> kDiscardEffects = {{
    {whole(mm::kErrorFilter), {0x18, 0x1F}},
    {mm::kErrorHandling, {3, 1}},
}};
// The baud list sets the timing bytes of the chosen rate.
constexpr std::array<FieldEffect, 2> kBaudEffects = {{
    {whole(mm::kBaudTimingA),
     {kBaudTiming[0].timing_a, kBaudTiming[1].timing_a, kBaudTiming[2].timing_a}},
    {whole(mm::kBaudTimingB),
     {kBaudTiming[0].timing_b, kBaudTiming[1].timing_b, kBaudTiming[2].timing_b}},
}};
constexpr std::array<ListItem, 3> kBaud = {{{"2400 bps", kBaudTiming[0].code},
                                            {" 512 bps", kBaudTiming[1].code},
                                            {"1200 bps", kBaudTiming[2].code}}};

using enum FieldKind;
constexpr Page C = Page::CodeAndFeatures;
constexpr Page S = Page::AlertsAndStatus;
// field_visible compares the decoded list index of cboCtl(3) with this value, not the stored byte.
constexpr VisibleWhen kWhileDirect{"cboCtl", 3, 1};  // "Paging Disp Mode" shows "Direct"
// An empty effect list, which fills the effects position in rows that go on to give a later
// member.
constexpr std::span<const FieldEffect> kNone{};

// clang-format off
const std::array<FieldBinding, 30> kFieldMap = {{
    {mm::kCap6Display,          Cbo,  "cboCtl",  7, "Display:", kDisplayTip, C, kDisplay},
    {mm::kCap5Display,          Cbo,  "cboCtl",  1, "Display:", kDisplayTip, C, kDisplay},
    {mm::kFreqModDisabled,      ChkN, "chkCtl",  4, "Frequency Modification Enable", "", S, {}},
    {mm::kPasswordRequired,     Chk,  "chkCtl",  5, "Password Required Enable", "", S, {}},
    {mm::kDirectShowLamp,       Chk,  "chkCtl", 20, "Direct Show Lamp On", "", S, {}, kNone, kWhileDirect},
    {mm::kDuplicateMsgDisabled, ChkN, "chkCtl", 21, "Duplicate Msg Enable", "", S, {}},
    {mm::kCounterOutDisabled,   ChkN, "chkCtl",  2, "Counter Out Enable", "", S, {}},
    {mm::kKeepErrorMessages,    ChkN, "chkCtl", 18, "Discard Error Message", "", S, {}, kDiscardEffects},
    {mm::kLowcellAlert,         Chk,  "chkCtl",  6, "Lowcell Alert Enable",
        "The pager emits an alert when it enters a low-battery contion.", S, {}},
    {mm::kDisplaySource,        Chk,  "chkCtl",  0, "Display Source Enable", "", S, {}},
    {mm::kVibrationAndBeep,     Chk,  "chkCtl", 22, "Vibration And Beep", "", S, {}},
    {mm::kLongMessage,          Chk,  "chkCtl",  1, "Long Message Control",
        "Enable : 2000words   Disable:300 words", S, {}},
    {mm::kDateFormat,           Cbo,  "cboCtl",  6, "Date Display Method", "", S, kDate},
    {mm::kPagingDispMode,       Cbo,  "cboCtl",  3, "Paging Disp Mode", "", S, kDispMode},
    {mm::kAirProgram,           Chk,  "chkCtl", 19, "Air Program Enable", "", S, {}},
    {mm::kPasswordModification, Chk,  "chkCtl",  7, "Password Modification Enable ", "", S, {}},
    {mm::kManualAlertOverride,  Chk,  "chkCtl", 17, "Manual Alert Override", "", S, {}, kOverrideEffects},
    {mm::kReminderDuration,     Cbo,  "cboCtl",  4, "Reminder Duration Control", "", S, kReminder},
    {mm::kManualWriteDisabled,  ChkN, "chkCtl", 16, "Manual Write Enable", "", S, {}},
    {mm::kLogoFont,             Lng,  "cboLogo", -1, "Logo Font", "", S, kLogoFont},
    {mm::capcode_enable(0), Chk, "chkCtl", 10, "ON", "Enable or disable the 1st Capcode( address )", C, {}, kNone, {}, 1},
    {mm::capcode_enable(1), Chk, "chkCtl", 11, "ON", "Enable or disable the 2nd Capcode( address )", C, {}, kNone, {}, 2},
    {mm::capcode_enable(2), Chk, "chkCtl", 12, "ON", "Enable or disable the 3rd Capcode( address )", C, {}, kNone, {}, 3},
    {mm::capcode_enable(3), Chk, "chkCtl", 13, "ON", "Enable or disable the 4th Capcode( address )", C, {}, kNone, {}, 4},
    {mm::capcode_enable(4), Chk, "chkCtl", 14, "ON", "Enable or disable the 5th Capcode( address )", C, {}, kNone, {}, 5},
    {mm::capcode_enable(5), Chk, "chkCtl", 15, "ON", "Enable or disable the 6th Capcode( address )", C, {}, kNone, {}, 6},
    {mm::kPolarity,             Cbo,     "cboCtl", 5, "Pager Signal Polarity", "", S, kPolarity},
    {mm::kBaudCode,             CboBaud, "cboCtl", 9, "POCSAG Signal Baud Rate", kBaudTip, C, kBaud, kBaudEffects},
    {mm::kCap5Priority,         Chk,  "chkCtl",  8, "Priority   ", kPriorityTip, C, {}},
    {mm::kCap6Priority,         Chk,  "chkCtl",  9, "Priority   ", kPriorityTip, C, {}},
}};
// clang-format on

bool is(const FieldBinding& b, std::string_view control, int index) {
    return b.control == control && b.index == index;
}

}  // namespace

std::span<const FieldBinding> field_map() {
    return kFieldMap;
}

// Linear search: the first binding with this control name and index wins, and nullptr means no
// field is bound to that control.
const FieldBinding* find_binding(std::string_view control, int index) {
    for (const auto& b : kFieldMap)
        if (is(b, control, index)) return &b;
    return nullptr;
}

std::span<const BaudTiming> baud_table() {
    return kBaudTiming;
}

void store_baud(PagerImage& image, int list_index) {
    // A list index outside the table stores nothing.
    if (list_index < 0 || list_index >= static_cast<int>(kBaudTiming.size())) return;
    store_baud_code(image, kBaudTiming[static_cast<std::size_t>(list_index)].code);
}

void store_baud_code(PagerImage& image, std::uint8_t code) {
    // The code and both timing bytes are written together; a code that is not in the table leaves
    // the image untouched.
    for (const BaudTiming& t : kBaudTiming) {
        if (t.code != code) continue;
        image.set(mm::kBaudCode, t.code);
        image.set(mm::kBaudTimingA, t.timing_a);
        image.set(mm::kBaudTimingB, t.timing_b);
        return;
    }
}

std::optional<int> decode_field(const FieldBinding& b, const PagerImage& image) {
    // A FieldBinding is read through its BitField part, the bits that the control stands for.
    const int v = image.get(static_cast<const BitField&>(b));
    switch (b.kind) {
        case FieldKind::Chk:
            return v;
        case FieldKind::ChkN:
            // Inverted: a cleared bit shows as checked.
            return v == 0 ? 1 : 0;
        case FieldKind::Cbo:
            // The stored bits are taken directly as the list index; a number past the end of the
            // list yields nullopt.
            if (v < static_cast<int>(b.items.size())) return v;
            return std::nullopt;
        case FieldKind::CboBaud:
            // Stored codes 1..3 become list indices 0..2, and 0 gives -1, meaning no selection.
            if (v <= static_cast<int>(b.items.size())) return v - 1;  // 0 -> no selection
            return std::nullopt;
        case FieldKind::Lng:
            // Both 0 and 1 show as Large Font, and 2 shows as Small Font.
            if (v == 0 || v == 1) return 0;
            if (v == 2) return 1;
            return std::nullopt;
    }
    return std::nullopt;
}

void encode_field(const FieldBinding& b, int value, PagerImage& image, bool decoding) {
    // This also skips the effects, so a list with no selection changes nothing.
    if (value < 0) return;  // a list with nothing selected stores nothing
    std::uint8_t stored = 0;
    switch (b.kind) {
        case FieldKind::Chk:
            stored = value ? 1 : 0;
            break;
        case FieldKind::ChkN:
            stored = value ? 0 : 1;
            break;
        case FieldKind::Cbo:
        case FieldKind::CboBaud:
        case FieldKind::Lng:
            if (value >= static_cast<int>(b.items.size())) return;
            // The item's own value is stored: for example, Logo Font index 1 stores 2, and a baud
            // index stores that rate's code.
            stored = b.items[static_cast<std::size_t>(value)].value;
            break;
    }
    image.set(static_cast<const BitField&>(b), stored);
    // Effects are indexed by the control's value, not by the bits stored. Checking Discard Error
    // Message (value 1) stores 0 in its ChkN bit, yet it writes the second entries, 0x1F and 1. An
    // effect with no entry for this value is skipped.
    for (const FieldEffect& e : b.effects) {
        if (static_cast<std::size_t>(value) >= e.by_value.size()) continue;
        // Only during a decode can decode_keeps veto the write; it is given the target's current
        // byte and the control value.
        if (decoding && e.decode_keeps && e.decode_keeps(image.get(e.target), value)) continue;
        image.set(e.target, e.by_value[static_cast<std::size_t>(value)]);
    }
}

bool field_visible(const FieldBinding& b, const PagerImage& image) {
    // A binding with no condition, or whose condition names an unbound control, is always shown;
    // otherwise it is shown only while the other control decodes to the required value.
    if (b.visible_when.control.empty()) return true;
    const FieldBinding* other = find_binding(b.visible_when.control, b.visible_when.index);
    if (!other) return true;
    const std::optional<int> shown = decode_field(*other, image);
    return shown && *shown == b.visible_when.value;
}

void derive_field_effects(PagerImage& image) {
    for (const FieldBinding& b : kFieldMap) {
        // Only bindings with effects are decoded and stored again, with decoding set so that
        // decode_keeps applies. A value that decodes to nothing, or to -1, writes nothing.
        if (b.effects.empty()) continue;
        if (const std::optional<int> v = decode_field(b, image))
            encode_field(b, *v, image, /*decoding=*/true);
    }
}

}  // namespace rv617
