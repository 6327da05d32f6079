// The window's thirty simple option controls and the settings they edit: which control shows
// which setting, how (a check box, an inverted check box, a list), its caption, tip, page and
// visibility rule. The values come from the settings' declarations.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "image/pager_image.h"
#include "settings/setting.h"

namespace rv617 {

enum class FieldKind {
    Chk,      // check box: checked means the flag is set
    ChkN,     // inverted check box: checked means the flag is clear
    Cbo,      // list: its entries are the setting's choices, in order
    CboBaud,  // the baud list: a stored 0 shows no selection
    Lng,      // the logo-font list: a stored 1 shows "Large Font"
};

enum class Page { CodeAndFeatures, AlertsAndStatus };

// A control shown only while another bound control shows a given value (0/1 or a list index).
struct VisibleWhen {
    std::string_view control;  // empty: always shown
    int index = -1;
    int value = 0;
};

// One bound control. The bit field it edits is the BitField it extends.
struct FieldBinding : BitField {
    const Setting* setting = nullptr;
    FieldKind kind = FieldKind::Chk;
    std::string_view control;  // control array name: "chkCtl", "cboCtl" or "cboLogo"
    int index = -1;            // index in that array, -1 for a single control
    std::string_view caption;  // check-box caption or the text of the list's label
    std::string_view tip;
    Page page = Page::CodeAndFeatures;
    std::span<const Choice> items{};  // lists only: the setting's choices
    VisibleWhen visible_when{};
    int capcode = 0;  // the "ON" box of capcode 1..6; 0 for other fields
    // What a screen reader calls the control and tells of it: the caption, or a name of its own
    // where captions repeat ("Capcode 1 enabled" for an "ON" box); the tip, or a description of
    // its own where the tip belongs to another control.
    std::string_view name;
    std::string_view description;
};

// All thirty bindings, in the order the window decodes them.
std::span<const FieldBinding> field_map();
// The binding of control `name(index)`, or nullptr.
const FieldBinding* find_binding(std::string_view control, int index);

// What the control shows for the image: 0/1 for a check box, the list index for a list. Empty
// when a list has no entry for the stored value; a stored 0 in the baud field gives -1.
std::optional<int> decode_field(const FieldBinding& b, const PagerImage& image);

// The operator changed a control to `value` (0/1, or a list index; -1 = no selection writes
// nothing): the setting takes it, and the bytes that follow it are written.
void encode_field(const FieldBinding& b, int value, PagerImage& image);

// Whether the control of binding b is shown for the image (its visibility rule).
bool field_visible(const FieldBinding& b, const PagerImage& image);

}  // namespace rv617
