// The thirty simple option fields of the pager image and the controls that edit them: where each
// lives (address, bit, width), how a control shows it (kind, list items), and the generic decode
// (image to control value) and encode (control change to image, with its further effects).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "image/pager_image.h"

namespace rv617 {

enum class FieldKind {
    Chk,      // check box: checked means field = 1
    ChkN,     // inverted check box: checked means field = 0
    Cbo,      // list: the list index is the field value
    CboBaud,  // list: field value = list index + 1
    Lng,      // logo-font list: "Large Font" 0 (0 or 1 read as Large), "Small Font" 2
};

enum class Page { CodeAndFeatures, AlertsAndStatus };

struct ListItem {
    std::string_view text;
    std::uint8_t value;
};

struct FieldBinding {
    int address;
    int bit;
    int width;
    FieldKind kind;
    std::string_view control;  // control array name: "chkCtl", "cboCtl" or "cboLogo"
    int index;                 // index in that array, -1 for a single control
    std::string_view caption;  // check-box caption or the text of the list's label
    std::string_view tip;
    Page page;
    std::span<const ListItem> items;  // lists only
};

// All thirty bindings, in the order the window decodes them.
std::span<const FieldBinding> field_map();
// The binding of control `name(index)`, or nullptr.
const FieldBinding* find_binding(std::string_view control, int index);

// What the control shows for the image: 0/1 for a check box, the list index for a list. Empty
// when a list has no entry for the stored value (the control is then left as it is); a stored 0
// in the baud field gives -1, no selection.
std::optional<int> decode_field(const FieldBinding& b, const PagerImage& image);

// Writes a control's new value (0/1, or a list index; -1 = no selection writes nothing) into the
// image, then applies the further effects of that control.
void encode_field(const FieldBinding& b, int value, PagerImage& image);

// Baud code (1 = 2400, 2 = 512, 3 = 1200 bit/s) and the two timing bytes at 0x372 and 0x373.
struct BaudTiming {
    std::uint8_t code;
    std::uint8_t timing_a;
    std::uint8_t timing_b;
};
std::span<const BaudTiming> baud_table();  // in list order: "2400 bps", " 512 bps", "1200 bps"
void store_baud(PagerImage& image, int list_index);

// "Direct Show Lamp On" is shown only while "Paging Disp Mode" is "Direct" (list index 1).
inline bool direct_show_lamp_visible(int paging_disp_mode_index) {
    return paging_disp_mode_index == 1;
}

}  // namespace rv617
