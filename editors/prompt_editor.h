// The prompt editor's rules without any window: what a prompt box shows for a slot, how big a box
// is for a language and font class, the prompt language list, Load Default, and the Russian page
// (glyph rows, their alignment and the keyboard keys).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/program_state.h"
#include "image/memory_map.h"
#include "image/pager_image.h"
#include "settings/choices.h"
#include "settings/prompt_slot.h"

namespace rv617 {

// --- Decode -------------------------------------------------------------------------------------
// The 18 codes of glyph row r (0..29), which the Russian page shows as pictures.
std::array<std::uint8_t, mm::kSlotTextLength> glyph_row(const PagerImage& image, int row);

// --- Box format ---------------------------------------------------------------------------------
struct BoxFormat {
    bool large = false;     // bold, for the pager's large-font lines
    int max_length = 21;    // characters the operator may type
    int width_spaces = 22;  // the box is as wide as this many spaces of its font
    std::string_view tip;   // tip of the box's caption
};
// Large only for English and a large-font line (font class 1); every other language uses the
// small font on every line.
BoxFormat prompt_box_format(int language_index, int font_class);

// Logo font list (index 0 "Large Font", 1 "Small Font"): the logo box's format; nothing when the
// list has no valid selection.
std::optional<BoxFormat> logo_box_format(int list_index);
// The operator chose a logo font: stores it into the image and gives the box's format. Fitting
// the boxes after a decode or a resize uses logo_box_format and leaves the image alone (a stored
// 1, also read as "Large Font", becomes 0 in normalise(), as the list's own choice stores it).
std::optional<BoxFormat> apply_logo_font(PagerImage& image, int list_index);

// Start-up: the logo "VESPER" centred in the logo box (16 or 21 characters by the stored logo
// font) and stored as when the box is left; then the prompt editor is ready.
void store_start_up_logo(PagerImage& image, ProgramState& state);

// --- Language list ------------------------------------------------------------------------------
inline constexpr auto kLanguageNames = choice_texts(kLanguageChoices);
// Code written to the image for list index i, and the index a stored code selects.
std::uint8_t language_code(int index);
std::optional<int> language_index_for_code(int code);
// The list's entry for the image (0x03E), if it names one.
std::optional<int> stored_language_index(const PagerImage& image);

// A change of the language list. While a decode sets the list (`in_decode` raised) this lowers
// the flag and changes nothing; otherwise it records the language and loads its whole prompt set,
// the logo included. True when the set was loaded.
bool change_language(PagerImage& image, ProgramState& state, int index);

// "Load Default" of the standard page for box k (0..30): the slot's factory content in the
// current language; nothing for Russian, whose prompts are edited on the glyph page. True when
// copied.
bool load_default_prompt(PagerImage& image, int language_index, int k);

// --- Russian page -------------------------------------------------------------------------------
inline constexpr int kGlyphColumns = mm::kSlotTextLength;
inline constexpr int kGlyphStride = 20;  // glyph_cursor = 20 * row + column

enum class GlyphAlign { Left, Center, Right };
// Aligns the 18-byte field of row r as characters; the length and attribute stay.
void align_glyph_row(PagerImage& image, int row, GlyphAlign how);
// Row r's slot back to its factory Russian content (all 20 bytes).
void load_default_glyph_row(PagerImage& image, int row);

struct GlyphKey {
    bool stored = false;
    int cursor = 0;  // the selected cell after the key
};
// Keyboard key `code` with cell `cursor` selected: in Modify Mode the code goes into that cell and
// the selection moves right, but not past the last column. A cursor off the grid stores nothing.
GlyphKey press_glyph_key(PagerImage& image, int cursor, bool modify_mode, std::uint8_t code);

bool glyph_cursor_valid(int cursor);

}  // namespace rv617
