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
constexpr std::array<ListItem, 3> kBaud = {{{"2400 bps", 1}, {" 512 bps", 2}, {"1200 bps", 3}}};

constexpr std::array<BaudTiming, 3> kBaudTiming = {{{1, 5, 0x1F}, {2, 1, 0x07}, {3, 2, 0x11}}};

constexpr std::string_view kDisplayTip = "Message Display";
constexpr std::string_view kPriorityTip = "Priority Alert Control";
constexpr std::string_view kBaudTip =
    "You can select the range of frequency and all settings will load default value.";

using enum FieldKind;
constexpr Page C = Page::CodeAndFeatures;
constexpr Page S = Page::AlertsAndStatus;

// clang-format off
const std::array<FieldBinding, 30> kFieldMap = {{
    {0x035, 0, 4, Cbo,     "cboCtl",  7, "Display:", kDisplayTip, C, kDisplay},
    {0x035, 4, 4, Cbo,     "cboCtl",  1, "Display:", kDisplayTip, C, kDisplay},
    {0x036, 0, 1, ChkN,    "chkCtl",  4, "Frequency Modification Enable", "", S, {}},
    {0x036, 1, 1, Chk,     "chkCtl",  5, "Password Required Enable", "", S, {}},
    {0x036, 3, 1, Chk,     "chkCtl", 20, "Direct Show Lamp On", "", S, {}},
    {0x039, 3, 1, ChkN,    "chkCtl", 21, "Duplicate Msg Enable", "", S, {}},
    {0x039, 4, 1, ChkN,    "chkCtl",  2, "Counter Out Enable", "", S, {}},
    {0x039, 5, 1, ChkN,    "chkCtl", 18, "Discard Error Message", "", S, {}},
    {0x039, 6, 1, Chk,     "chkCtl",  6, "Lowcell Alert Enable",
        "The pager emits an alert when it enters a low-battery contion.", S, {}},
    {0x039, 7, 1, Chk,     "chkCtl",  0, "Display Source Enable", "", S, {}},
    {0x03A, 5, 1, Chk,     "chkCtl", 22, "Vibration And Beep", "", S, {}},
    {0x03B, 2, 1, Chk,     "chkCtl",  1, "Long Message Control",
        "Enable : 2000words   Disable:300 words", S, {}},
    {0x03B, 3, 1, Cbo,     "cboCtl",  6, "Date Display Method", "", S, kDate},
    {0x03B, 4, 1, Cbo,     "cboCtl",  3, "Paging Disp Mode", "", S, kDispMode},
    {0x03B, 5, 1, Chk,     "chkCtl", 19, "Air Program Enable", "", S, {}},
    {0x03B, 6, 1, Chk,     "chkCtl",  7, "Password Modification Enable ", "", S, {}},
    {0x03B, 7, 1, Chk,     "chkCtl", 17, "Manual Alert Override", "", S, {}},
    {0x03C, 6, 2, Cbo,     "cboCtl",  4, "Reminder Duration Control", "", S, kReminder},
    {0x03D, 4, 1, ChkN,    "chkCtl", 16, "Manual Write Enable", "", S, {}},
    {0x03F, 0, 4, Lng,     "cboLogo", -1, "Logo Font", "", S, kLogoFont},
    {0x360, 7, 1, Chk,     "chkCtl", 10, "ON", "Enable or disable the 1st Capcode( address )", C, {}},
    {0x363, 7, 1, Chk,     "chkCtl", 11, "ON", "Enable or disable the 2nd Capcode( address )", C, {}},
    {0x366, 7, 1, Chk,     "chkCtl", 12, "ON", "Enable or disable the 3rd Capcode( address )", C, {}},
    {0x369, 7, 1, Chk,     "chkCtl", 13, "ON", "Enable or disable the 4th Capcode( address )", C, {}},
    {0x36C, 7, 1, Chk,     "chkCtl", 14, "ON", "Enable or disable the 5th Capcode( address )", C, {}},
    {0x36F, 7, 1, Chk,     "chkCtl", 15, "ON", "Enable or disable the 6th Capcode( address )", C, {}},
    {0x374, 7, 1, Cbo,     "cboCtl",  5, "Pager Signal Polarity", "", S, kPolarity},
    {0x375, 4, 2, CboBaud, "cboCtl",  9, "POCSAG Signal Baud Rate", kBaudTip, C, kBaud},
    {0x38F, 1, 1, Chk,     "chkCtl",  8, "Priority   ", kPriorityTip, C, {}},
    {0x38F, 2, 1, Chk,     "chkCtl",  9, "Priority   ", kPriorityTip, C, {}},
}};
// clang-format on

bool is(const FieldBinding& b, std::string_view control, int index) {
    return b.control == control && b.index == index;
}

}  // namespace

std::span<const FieldBinding> field_map() {
    return kFieldMap;
}

const FieldBinding* find_binding(std::string_view control, int index) {
    for (const auto& b : kFieldMap)
        if (is(b, control, index)) return &b;
    return nullptr;
}

std::span<const BaudTiming> baud_table() {
    return kBaudTiming;
}

void store_baud(PagerImage& image, int list_index) {
    if (list_index < 0 || list_index >= static_cast<int>(kBaudTiming.size())) return;
    const BaudTiming& t = kBaudTiming[static_cast<std::size_t>(list_index)];
    image.put_bits(0x375, 4, t.code, 2);
    image[0x372] = t.timing_a;
    image[0x373] = t.timing_b;
}

std::optional<int> decode_field(const FieldBinding& b, const PagerImage& image) {
    const int v = image.get_bits(b.address, b.bit, b.width);
    switch (b.kind) {
        case FieldKind::Chk:
            return v;
        case FieldKind::ChkN:
            return v == 0 ? 1 : 0;
        case FieldKind::Cbo:
            if (v < static_cast<int>(b.items.size())) return v;
            return std::nullopt;
        case FieldKind::CboBaud:
            if (v <= static_cast<int>(b.items.size())) return v - 1;  // 0 -> no selection
            return std::nullopt;
        case FieldKind::Lng:
            if (v == 0 || v == 1) return 0;
            if (v == 2) return 1;
            return std::nullopt;
    }
    return std::nullopt;
}

void encode_field(const FieldBinding& b, int value, PagerImage& image) {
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
            stored = b.items[static_cast<std::size_t>(value)].value;
            break;
    }
    image.put_bits(b.address, b.bit, stored, b.width);

    if (is(b, "chkCtl", 17)) {
        // Manual Alert Override also sets the personal alert length byte.
        image[0x0D0] = value ? 0xFF : 0x08;
    } else if (is(b, "chkCtl", 18)) {
        // Discarding error messages switches the pager's error handling with it.
        image[0x376] = value ? 0x1F : 0x18;
        image.put_bits(0x375, 2, value ? 1 : 3, 2);
    } else if (is(b, "cboCtl", 9)) {
        store_baud(image, value);
    }
}

}  // namespace rv617
