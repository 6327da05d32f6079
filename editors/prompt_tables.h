// Factory prompt texts of the five languages and the geometry of the pager's prompt slots.
#pragma once

#include <array>
#include <cstdint>

namespace rv617 {

inline constexpr int kSlotSize = 20;  // attribute, length, 18 text bytes
inline constexpr int kSlotTextSize = 18;
inline constexpr int kPromptSlotCount = 31;
inline constexpr int kBlockASlots = 29;  // 0x100 + 20 k, k = 0..28
inline constexpr int kBlockAStart = 0x100;
inline constexpr int kBlockASize = 580;
inline constexpr int kBlockBStart = 0x3B0;  // slots 0x3B0 and 0x3C4
inline constexpr int kBlockBSize = 40;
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
