// What the prompt pages say beside each prompt: the captions of the standard and Russian pages,
// their tips, and the order in which both pages set out their rows.
#pragma once

#include <array>
#include <string_view>

namespace rv617 {

inline constexpr int kPromptBoxes = 31;  // box 0 is the logo, boxes 1..30 the standard page
inline constexpr int kPageRows = 30;     // rows of either page; row r edits box r + 1

// Caption of box i (1..30) on the standard page, exactly as shown (trailing blanks included).
std::string_view standard_caption(int box);
// Caption of row r (0..29) on the Russian page.
std::string_view russian_caption(int row);

inline constexpr std::string_view kLargeBoxTip = " Large Font ( Less than 17 characters ) ";
inline constexpr std::string_view kSmallBoxTip = " Small Font ( Less than 19 characters ) ";
inline constexpr std::string_view kRussianRowTip =
    " Small Font ( Less than 19 characters ).  Please use the Russian Keyboard to input.";
inline constexpr std::string_view kLogoTip = "Power up prompt.";

// Rows from top to bottom: left column first, then right column, 15 each.
inline constexpr int kRowsPerColumn = 15;
const std::array<int, kPageRows>& page_row_order();

}  // namespace rv617
