/*
 * Converts between the menu entries' disabled flags and the packed menu bytes of the image.
 */
#include "settings/pager_menu.h"

namespace rv617 {

MenuEntries disabled_menu_entries(const PagerImage& image) {
    MenuEntries disabled;
    disabled.fill(true);
    for (std::uint8_t code : image.region(mm::kPagerMenu)) {
        const int b = choice_index(kMenuChoices, code);
        if (b >= 0) disabled[static_cast<std::size_t>(b)] = false;
    }
    return disabled;
}

void store_menu_entries(PagerImage& image, const MenuEntries& disabled) {
    int n = mm::kPagerMenu.length - 1;
    // Enabled codes fill from the last byte backwards, highest entry first: with only entries 0
    // and 3 enabled, the last two bytes are 16, 19 and the rest 0xFF.
    for (int b = kMenuEntries - 1; b >= 0; --b) {
        if (disabled[static_cast<std::size_t>(b)]) continue;
        image.set(mm::pager_menu_byte(n), static_cast<std::uint8_t>(kMenuChoices[static_cast<std::size_t>(b)].code));
        --n;
    }
    for (; n >= 0; --n) image.set(mm::pager_menu_byte(n), kMenuEmpty);
}

}  // namespace rv617
