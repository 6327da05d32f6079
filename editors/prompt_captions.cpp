/*
 * Holds the fixed caption texts of the standard and Russian prompt pages and the row layout both
 * pages share. Lookups check their index and throw std::out_of_range instead of reading past a
 * table.
 */
#include "editors/prompt_captions.h"

#include <stdexcept>

namespace rv617 {
namespace {

// clang-format off
constexpr std::array<std::string_view, kPageRows> kStandard = {
    "NO PAGES ------->", "UP OR ESCAPE --->", "MESSAGE LOCK --->", "MESSAGE UNLOCK ->",
    "DELETE --------->", "DELETE ALL ----->", "MOVE TO MEMO --->", "SET SCROLL ----->",
    "SET TIME ------->", "SET ALARM ------>", "SET ALERT ------>", "PAGER OFF ------>",
    "TONE ONLY ------> ", "SLEEP ----------> ", "SILENT --------->", "PAGER OFF ? ---->",
    "DELETE? -------->", "DELETE ALL ? --->", "TIME SET ------->", "ALARM SET ------>",
    "SCROLL SET ----->", "AUTO SLEEP SET ->", "START END ------>", "MESSAGE AREA --->",
    "MAIL DROP AREA ->", "SILENT & BEEP -->", "ZOOM IN -------->", "ZOOM OUT ------->",
    "CHIRP ON ------->", "CHIRP OFF------->"};

// Indexed by row (0..29), whereas kStandard is reached through box - 1.
constexpr std::array<std::string_view, kPageRows> kRussian = {
    "NO PAGES ------", "MENU OR ESCAPE ", "MESSAGE LOCK --", "MESSAGE UNLOCK ",
    "MESSAGE DELETE ", "DELETE ALL ----", "MOVE TO MEMO --", "SET SCROLL ----",
    "SET TIME ------", "SET ALARM -----", "SET ALERT -----", "PAGER OFF -----",
    "TONE ONLY -----", "SLEEP ---------", "SILENT --------", "PAGER OFF ? ---",
    "DELETE ? ------", "DELETE ALL ? --", "TIME SET ------", "ALARM SET -----",
    "SCROLL SET ----", "AUTO SLEEP SET ", "START END -----", "MESSAGE AREA --",
    "MAIL DROP AREA", "SLIENT & BEEP -", "ZOOM IN -------", "ZOOM OUT ------",
    "CHIRP ON ------", "CHIRP OFF -----"};

// The large-font lines come first in each column.
constexpr std::array<int, kPageRows> kOrder = {
    0, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9,
    17, 18, 19, 20, 22, 25, 10, 11, 21, 23, 24, 26, 27, 28, 29};
// clang-format on

}  // namespace

std::string_view standard_caption(int box) {
    // Box 1 reads kStandard[0]; box 0, the logo, has no caption here and throws.
    if (box < 1 || box > kPageRows) throw std::out_of_range("prompt box");
    return kStandard[static_cast<std::size_t>(box - 1)];
}

std::string_view russian_caption(int row) {
    if (row < 0 || row >= kPageRows) throw std::out_of_range("glyph row");
    return kRussian[static_cast<std::size_t>(row)];
}

// The first 15 entries are the left column. Rows 0 and 12-16 lead it, and rows 17-20, 22 and 25
// lead the right one; their slots (row + 1) are the ones prompt_slot_font marks large. The
// reference is to a static array.
const std::array<int, kPageRows>& page_row_order() {
    return kOrder;
}

}  // namespace rv617
