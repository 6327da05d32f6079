// Factory prompt texts of the five languages and the geometry of the pager's prompt slots.
#pragma once

#include <array>
#include <cstdint>

#include "image/memory_map.h"

namespace rv617 {

// The slot geometry of the memory map, under the names the prompt code uses.
inline constexpr int kSlotSize = mm::kSlotSize;  // attribute, length, 18 text bytes
inline constexpr int kSlotTextSize = mm::kSlotTextLength;
inline constexpr int kPromptSlotCount = mm::kPromptSlots;
inline constexpr int kBlockASlots = mm::kPromptSlotsA;
inline constexpr int kBlockASize = mm::kPromptRegionA.length;
inline constexpr int kBlockBSize = mm::kPromptRegionB.length;
inline constexpr int kLanguageCount = 5;

enum class Language { English = 0, Spanish = 1, French = 2, German = 3, Russian = 4 };

struct LanguageSet {
    std::array<std::uint8_t, kBlockASize> block_a{};
    std::array<std::uint8_t, kBlockBSize> block_b{};
};

// Indexed by Language. English, Spanish, French and German hold Windows-1252 codes; Russian holds
// the codes of the pager's own Russian font.
const std::array<LanguageSet, kLanguageCount>& language_sets();

// Address of prompt slot k (0..30) and its font class (1 large, 0 small).
int prompt_slot_address(int k);
int prompt_slot_font(int k);

}  // namespace rv617
