// The pager menu's entries that can be disabled, as the seven bytes at 0x0C0 keep them: the codes
// of the entries left enabled, in ascending order towards the last byte, 0xFF in front.
#pragma once

#include <array>

#include "image/pager_image.h"
#include "settings/choices.h"

namespace rv617 {

using MenuEntries = std::array<bool, kMenuEntries>;

// Every entry disabled, then each stored code of an entry enables it; other bytes name none.
MenuEntries disabled_menu_entries(const PagerImage& image);
// Packs the codes of the entries not disabled.
void store_menu_entries(PagerImage& image, const MenuEntries& disabled);

}  // namespace rv617
