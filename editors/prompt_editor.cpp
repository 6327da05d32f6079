/*
 * Applies the prompt editor's rules to a PagerImage: it copies factory slots from language_sets,
 * chooses box formats, reloads every prompt on a language change, and edits the Russian page's
 * glyph-row text fields in place. The Russian page's selection is one int, 20 * row + column,
 * which glyph_cursor_valid checks and press_glyph_key advances.
 */
#include "editors/prompt_editor.h"

#include <algorithm>

#include "editors/prompt_captions.h"
#include "editors/prompt_encode.h"
#include "editors/prompt_tables.h"

namespace rv617 {
namespace {

// The factory bytes of slot k in a language set.
const std::uint8_t* factory_slot(const LanguageSet& set, int k) {
    // Slots below kPromptSlotsA sit in block_a; the rest restart at offset 0 of block_b.
    return k < mm::kPromptSlotsA ? set.block_a.data() + mm::kSlotSize * k
                                 : set.block_b.data() + mm::kSlotSize * (k - mm::kPromptSlotsA);
}

void copy_slot(PagerImage& image, const LanguageSet& set, int k) {
    const std::uint8_t* from = factory_slot(set, k);
    auto to = image.region(mm::prompt_slot_bytes(k));
    // The whole slot is copied, so the attribute and length bytes go back to their factory values
    // along with the text.
    std::copy(from, from + mm::kSlotSize, to.begin());
}

}  // namespace

std::array<std::uint8_t, mm::kSlotTextLength> glyph_row(const PagerImage& image, int row) {
    std::array<std::uint8_t, mm::kSlotTextLength> codes{};
    const auto field = image.region(mm::prompt_text(mm::glyph_row_prompt(row)));
    std::copy(field.begin(), field.end(), codes.begin());
    return codes;
}

BoxFormat prompt_box_format(int language_index, int font_class) {
    // Only English (index 0) gets a large box; large-font lines of other languages get the
    // 21-character box.
    if (language_index == 0 && font_class == 1) return {true, 16, 17, kLargeBoxTip};
    return {false, 21, 22, kSmallBoxTip};
}

std::optional<BoxFormat> logo_box_format(int list_index) {
    if (list_index == 0) return BoxFormat{true, 16, 17, kLargeBoxTip};
    if (list_index == 1) return BoxFormat{false, 21, 22, kSmallBoxTip};
    return std::nullopt;
}

std::optional<BoxFormat> apply_logo_font(PagerImage& image, int list_index) {
    const auto format = logo_box_format(list_index);
    // Large stores 0 and Small stores 2; with no selection the stored byte is left as it was.
    if (format) image.set(mm::kLogoFont, format->large ? 0 : 2);
    return format;
}

void store_start_up_logo(PagerImage& image, ProgramState& state) {
    // The logo box is small only when the stored font selects "Small Font".
    const int max = image.get(mm::kLogoFont) == 2 ? kSmallPromptLength : kLargePromptLength;
    store_prompt(image, mm::kLogoPrompt, align_center("VESPER", max));
    state.prompts_ready = true;
}

std::uint8_t language_code(int index) {
    return static_cast<std::uint8_t>(kLanguageChoices.at(static_cast<std::size_t>(index)).code);
}

std::optional<int> language_index_for_code(int code) {
    const int i = choice_index(kLanguageChoices, static_cast<std::uint32_t>(code));
    if (i < 0) return std::nullopt;
    return i;
}

std::optional<int> stored_language_index(const PagerImage& image) {
    return language_index_for_code(image.get(mm::kPromptLanguage));
}

bool change_language(PagerImage& image, ProgramState& state, int index) {
    // This test comes before the index test, so an out-of-range index during a decode still lowers
    // the flag.
    if (state.in_decode) {
        state.in_decode = false;
        return false;
    }
    if (index < 0 || index >= kLanguageCount) return false;
    image.set(mm::kLogoMode, 2);  // every language set holds a logo text
    image.set(mm::kTranslationLanguage, language_code(index));
    image.set(mm::kPromptLanguage, language_code(index));
    const LanguageSet& set = language_sets()[static_cast<std::size_t>(index)];
    std::ranges::copy(set.block_a, image.region(mm::kPromptRegionA).begin());
    std::ranges::copy(set.block_b, image.region(mm::kPromptRegionB).begin());
    return true;
}

bool load_default_prompt(PagerImage& image, int language_index, int k) {
    if (language_index < 0 || language_index >= kRussianIndex) return false;
    if (k < 0 || k >= mm::kPromptSlots) return false;
    copy_slot(image, language_sets()[static_cast<std::size_t>(language_index)], k);
    return true;
}

void align_glyph_row(PagerImage& image, int row, GlyphAlign how) {
    auto field = image.region(mm::prompt_text(mm::glyph_row_prompt(row)));
    std::string s(field.begin(), field.end());
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    std::string t;
    switch (how) {
        case GlyphAlign::Left:
            t = first == std::string::npos ? std::string() : s.substr(first);
            break;
        case GlyphAlign::Center: {
            const std::string core =
                first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
            // A 10-character core gets (18 - 10) / 2 = 4 leading spaces; the resize below adds the
            // trailing 4.
            t = std::string((kGlyphColumns - core.size()) / 2, ' ') + core;
            break;
        }
        case GlyphAlign::Right: {
            const std::string core =
                last == std::string::npos ? std::string() : s.substr(0, last + 1);
            t = std::string(kGlyphColumns - core.size(), ' ') + core;
            break;
        }
    }
    // Pads the Left and Center results with trailing spaces so that all 18 bytes are rewritten.
    t.resize(kGlyphColumns, ' ');
    std::copy(t.begin(), t.end(), field.begin());
}

void load_default_glyph_row(PagerImage& image, int row) {
    copy_slot(image, language_sets()[kRussianIndex], mm::glyph_row_prompt(row));
}

bool glyph_cursor_valid(int cursor) {
    // The sign test matters because -1 / 20 is 0 in C++. Columns 18 and 19 of each stride are
    // gaps: 37 is row 1, column 17, 38 is invalid, and 600 is row 30, off the grid.
    return cursor >= 0 && cursor / kGlyphStride < kPageRows &&
           cursor % kGlyphStride < kGlyphColumns;
}

GlyphKey press_glyph_key(PagerImage& image, int cursor, bool modify_mode, std::uint8_t code) {
    GlyphKey key{false, cursor};
    if (!modify_mode || !glyph_cursor_valid(cursor)) return key;
    const int row = cursor / kGlyphStride;
    const int column = cursor % kGlyphStride;
    image.region(mm::prompt_text(mm::glyph_row_prompt(row)))[static_cast<std::size_t>(column)] =
        code;
    key.stored = true;
    // At the last column the cursor stays, so the next key overwrites the same cell: 57 (row 2,
    // column 17) remains 57.
    if (column + 1 < kGlyphColumns) key.cursor = cursor + 1;
    return key;
}

}  // namespace rv617
