// The thirty simple option fields of the pager image and the controls that edit them: where each
// lives (address, bit, width), how a control shows it (kind, list items), and the generic decode
// (image to control value) and encode (control change to image, with its further effects).
#pragma once

#include <array>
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

// A further write that follows a bound control's value: target := by_value[value], where value
// is 0/1 for a check box (checked = 1) and the list index for a list.
struct FieldEffect {
    BitField target;
    std::array<std::uint8_t, 3> by_value;
    // When set, a decode leaves the target as it is while this accepts the stored target for the
    // control's value (the write is for the operator's change, not for re-deriving).
    bool (*decode_keeps)(std::uint8_t stored, int value) = nullptr;
};

// A control shown only while another bound control shows a given value (0/1 or a list index).
struct VisibleWhen {
    std::string_view control;  // empty: always shown
    int index = -1;
    int value = 0;
};

// One bound control. The field it edits is the BitField it extends (address, bit, width).
struct FieldBinding : BitField {
    FieldKind kind;
    std::string_view control;  // control array name: "chkCtl", "cboCtl" or "cboLogo"
    int index;                 // index in that array, -1 for a single control
    std::string_view caption;  // check-box caption or the text of the list's label
    std::string_view tip;
    Page page;
    std::span<const ListItem> items{};       // lists only
    std::span<const FieldEffect> effects{};  // further writes on every change
    VisibleWhen visible_when{};
    int capcode = 0;  // the "ON" box of capcode 1..6; 0 for other fields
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
// image, then applies the further effects of that control. `decoding`: the value comes from a
// decode of the image, not from the operator (see FieldEffect::decode_keeps).
void encode_field(const FieldBinding& b, int value, PagerImage& image, bool decoding = false);

// Baud code (1 = 2400, 2 = 512, 3 = 1200 bit/s), the two timing bytes that go with it, and the rate.
struct BaudTiming {
    std::uint8_t code;
    std::uint8_t timing_a;
    std::uint8_t timing_b;
    int bits_per_second;
};
std::span<const BaudTiming> baud_table();  // in list order: "2400 bps", " 512 bps", "1200 bps"
// Stores the baud of a list index (code and timing bytes); an index outside the list does nothing.
void store_baud(PagerImage& image, int list_index);
// Stores a baud code (1..3) with its timing bytes.
void store_baud_code(PagerImage& image, std::uint8_t code);

// Whether the control of binding b is shown for the image (its visibility rule).
bool field_visible(const FieldBinding& b, const PagerImage& image);

// Re-derives the further effects of every bound field from the stored values, as a full decode
// of the window leaves them; for a run without the window (command line).
void derive_field_effects(PagerImage& image);

}  // namespace rv617
