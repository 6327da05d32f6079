/*
 * Builds the field map once from a constant table. Each row ties a named setting to a check box or
 * list, and gives its page, caption, tip, optional visibility rule and capcode number.
 * decode_field, encode_field and field_visible translate between a control's value and the image
 * through the setting functions. ChkN rows are inverted: a checked box means the setting's flag is
 * clear.
 */
#include "ui/panels/field_bindings.h"

#include <bit>
#include <vector>

namespace rv617 {
namespace {

constexpr std::string_view kDisplayTip = "Message Display";
constexpr std::string_view kPriorityTip = "Priority Alert Control";
constexpr std::string_view kBaudTip =
    "You can select the range of frequency and all settings will load default value.";
constexpr Page C = Page::CodeAndFeatures;
constexpr Page S = Page::AlertsAndStatus;
// Rows with this rule are shown only while the control cboCtl_3 decodes to index 1.
constexpr VisibleWhen kWhileDirect{"cboCtl", 3, 1};  // "Paging Disp Mode" shows "Direct"

// One table row; capcode stays 0 for rows not tied to a capcode box.
struct Row {
    std::string_view setting;
    FieldKind kind;
    std::string_view control;
    int index;
    std::string_view caption;
    std::string_view tip;
    Page page;
    VisibleWhen visible_when = {};
    int capcode = 0;
};

using enum FieldKind;
// clang-format off
constexpr Row kRows[] = {
    {"cap6_display",           Cbo,  "cboCtl",  7, "Display:", kDisplayTip, C},
    {"cap5_display",           Cbo,  "cboCtl",  1, "Display:", kDisplayTip, C},
    {"freq_mod_disabled",      ChkN, "chkCtl",  4, "Frequency Modification Enable", "", S},
    {"password_required",      Chk,  "chkCtl",  5, "Password Required Enable", "", S},
    {"direct_show_lamp",       Chk,  "chkCtl", 20, "Direct Show Lamp On", "", S, kWhileDirect},
    {"duplicate_msg_disabled", ChkN, "chkCtl", 21, "Duplicate Msg Enable", "", S},
    {"counter_out_disabled",   ChkN, "chkCtl",  2, "Counter Out Enable", "", S},
    {"keep_error_messages",    ChkN, "chkCtl", 18, "Discard Error Message", "", S},
    {"lowcell_alert",          Chk,  "chkCtl",  6, "Lowcell Alert Enable",
        "The pager emits an alert when it enters a low-battery contion.", S},
    {"display_source",         Chk,  "chkCtl",  0, "Display Source Enable", "", S},
    {"vibration_and_beep",     Chk,  "chkCtl", 22, "Vibration And Beep", "", S},
    {"long_message",           Chk,  "chkCtl",  1, "Long Message Control",
        "Enable : 2000words   Disable:300 words", S},
    {"date_format",            Cbo,  "cboCtl",  6, "Date Display Method", "", S},
    {"paging_disp_mode",       Cbo,  "cboCtl",  3, "Paging Disp Mode", "", S},
    {"air_program",            Chk,  "chkCtl", 19, "Air Program Enable", "", S},
    {"password_modification",  Chk,  "chkCtl",  7, "Password Modification Enable ", "", S},
    {"manual_alert_override",  Chk,  "chkCtl", 17, "Manual Alert Override", "", S},
    {"reminder_duration",      Cbo,  "cboCtl",  4, "Reminder Duration Control", "", S},
    {"manual_write_disabled",  ChkN, "chkCtl", 16, "Manual Write Enable", "", S},
    {"logo_font",              Lng,  "cboLogo", -1, "Logo Font", "", S},
    {"capcode_enable_1", Chk, "chkCtl", 10, "ON", "Enable or disable the 1st Capcode( address )", C, {}, 1},
    {"capcode_enable_2", Chk, "chkCtl", 11, "ON", "Enable or disable the 2nd Capcode( address )", C, {}, 2},
    {"capcode_enable_3", Chk, "chkCtl", 12, "ON", "Enable or disable the 3rd Capcode( address )", C, {}, 3},
    {"capcode_enable_4", Chk, "chkCtl", 13, "ON", "Enable or disable the 4th Capcode( address )", C, {}, 4},
    {"capcode_enable_5", Chk, "chkCtl", 14, "ON", "Enable or disable the 5th Capcode( address )", C, {}, 5},
    {"capcode_enable_6", Chk, "chkCtl", 15, "ON", "Enable or disable the 6th Capcode( address )", C, {}, 6},
    {"polarity",               Cbo,     "cboCtl", 5, "Pager Signal Polarity", "", S},
    {"baud_code",              CboBaud, "cboCtl", 9, "POCSAG Signal Baud Rate", kBaudTip, C},
    {"cap5_priority",          Chk,  "chkCtl",  8, "Priority   ", kPriorityTip, C},
    {"cap6_priority",          Chk,  "chkCtl",  9, "Priority   ", kPriorityTip, C},
};
// clang-format on

// What a screen reader calls a control where its caption does not tell it apart (the six "ON"
// boxes, the two "Priority" boxes and "Display:" lists), and descriptions of a control's own where
// its tip is another's (the baud list shows the band list's tip).
struct Spoken {
    // Matches Row::setting. An empty name or description leaves the caption-derived name or the
    // tip in place.
    std::string_view setting;
    std::string_view name;
    std::string_view description = {};
};
constexpr Spoken kSpoken[] = {
    {"capcode_enable_1", "Capcode 1 enabled"},
    {"capcode_enable_2", "Capcode 2 enabled"},
    {"capcode_enable_3", "Capcode 3 enabled"},
    {"capcode_enable_4", "Capcode 4 enabled"},
    {"capcode_enable_5", "Capcode 5 enabled"},
    {"capcode_enable_6", "Capcode 6 enabled"},
    {"cap5_priority", "Capcode 5 priority"},
    {"cap6_priority", "Capcode 6 priority"},
    {"cap5_display", "Capcode 5 display"},
    {"cap6_display", "Capcode 6 display"},
    {"baud_code", "", "The bit rate of the POCSAG signal the pager receives."},
};

// The caption as a name: without the blanks around it and a closing colon.
std::string_view caption_name(std::string_view caption) {
    while (!caption.empty() && caption.back() == ' ') caption.remove_suffix(1);
    // Only one colon is removed, after the trailing blanks. For example, "Priority   " becomes
    // "Priority", "Display:" becomes "Display" and "Password Modification Enable " loses its last
    // blank.
    if (!caption.empty() && caption.back() == ':') caption.remove_suffix(1);
    while (!caption.empty() && caption.front() == ' ') caption.remove_prefix(1);
    return caption;
}

// The address, bit and width come from the setting's place mask. For example, mask 0x30 gives bit
// = 4 (lowest set bit) and width = 2 (set-bit count). The string_views point into constant
// literals, so they never dangle.
std::vector<FieldBinding> bind() {
    std::vector<FieldBinding> out;
    for (const Row& r : kRows) {
        FieldBinding b;
        b.setting = &setting(r.setting);
        const Place& p = b.setting->place;
        b.address = p.address;
        b.bit = std::countr_zero(p.mask);
        b.width = std::popcount(p.mask);
        b.kind = r.kind;
        b.control = r.control;
        b.index = r.index;
        b.caption = r.caption;
        b.tip = r.tip;
        b.page = r.page;
        b.items = b.setting->choices;
        b.visible_when = r.visible_when;
        b.capcode = r.capcode;
        b.name = caption_name(r.caption);
        b.description = r.tip;
        // Each row scans all of kSpoken, and any matching entry overrides the name or description
        // it supplies.
        for (const Spoken& s : kSpoken) {
            if (s.setting != r.setting) continue;
            if (!s.name.empty()) b.name = s.name;
            if (!s.description.empty()) b.description = s.description;
        }
        out.push_back(b);
    }
    return out;
}

bool is_check_box(const FieldBinding& b) {
    return b.kind == FieldKind::Chk || b.kind == FieldKind::ChkN;
}

}  // namespace

// The static vector is built on the first call and never changes afterwards. Pointers and
// references to its elements, such as those BoundFields keeps and captures, therefore stay valid
// for the rest of the program.
std::span<const FieldBinding> field_map() {
    static const std::vector<FieldBinding> bindings = bind();
    return bindings;
}

// A linear search that returns the first row with this control and index, or null.
const FieldBinding* find_binding(std::string_view control, int index) {
    for (const FieldBinding& b : field_map())
        if (b.control == control && b.index == index) return &b;
    return nullptr;
}

// Chk gives 1 when the flag is set, and ChkN gives 0 when it is set. A list gives its chosen
// index. A baud list whose stored number is 0, with no matching entry, gives -1, which shows an
// empty selection. Anything else without an entry gives nullopt.
std::optional<int> decode_field(const FieldBinding& b, const PagerImage& image) {
    const Setting& s = *b.setting;
    if (b.kind == FieldKind::Chk) return flag(s, image) ? 1 : 0;
    if (b.kind == FieldKind::ChkN) return flag(s, image) ? 0 : 1;
    const int i = chosen_index(s, image);
    if (i >= 0) return i;
    if (b.kind == FieldKind::CboBaud && stored_number(s, image) == 0) return -1;
    return std::nullopt;
}

void encode_field(const FieldBinding& b, int value, PagerImage& image) {
    // Returning here also skips apply_effects, so the image is left untouched.
    if (value < 0) return;  // a list with nothing selected stores nothing
    const Setting& s = *b.setting;
    if (is_check_box(b)) {
        // For example, a checked ChkN box (value 1) gives true != true, so it stores 0; unchecked,
        // it stores 1.
        const bool set = (value != 0) != (b.kind == FieldKind::ChkN);
        store_number(s, image, set ? 1 : 0);
    } else {
        // An index past the setting's choices stores nothing and also skips apply_effects.
        if (value >= static_cast<int>(s.choices.size())) return;
        store_choice(s, image, value);
    }
    apply_effects(s, image);
}

// A rule naming an unknown control leaves the control visible. If the other control's value has no
// entry, it is hidden.
bool field_visible(const FieldBinding& b, const PagerImage& image) {
    if (b.visible_when.control.empty()) return true;
    const FieldBinding* other = find_binding(b.visible_when.control, b.visible_when.index);
    if (!other) return true;
    const std::optional<int> shown = decode_field(*other, image);
    return shown && *shown == b.visible_when.value;
}

}  // namespace rv617
