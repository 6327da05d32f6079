/*
 * Maps every byte of the prompt regions through a per-language table of pager and editor code
 * pairs: editor to pager before a write or verify, and back after. table_for picks the table from
 * the language byte. The codes 5, 6 and 8 are the ones kLanguageChoices gives Spanish, French and
 * German, and any other code gives an empty table, so both directions then leave the image
 * untouched. Both public functions share translate and differ only in which column of a pair they
 * match and which they return.
 */
#include "programming/char_translation.h"

#include <array>
#include <cstdint>
#include <span>

namespace rv617 {
namespace {

// One character in both encodings; a byte that matches no pair passes through unchanged.
struct CodePair {
    std::uint8_t pager;
    std::uint8_t editor;
};

constexpr std::array<CodePair, 10> kSpanish = {{{35, 161},
                                                {91, 199},
                                                {92, 209},
                                                {93, 186},
                                                {94, 170},
                                                {96, 191},
                                                {123, 231},
                                                {124, 241},
                                                {125, 220},
                                                {126, 252}}};
constexpr std::array<CodePair, 9> kFrench = {{{35, 163},
                                              {64, 224},
                                              {91, 176},
                                              {92, 231},
                                              {93, 167},
                                              {123, 233},
                                              {124, 249},
                                              {125, 232},
                                              {126, 175}}};
constexpr std::array<CodePair, 8> kGerman = {
    {{64, 167}, {91, 196}, {92, 214}, {93, 220}, {123, 228}, {124, 246}, {125, 252}, {126, 223}}};

std::span<const CodePair> table_for(const PagerImage& image) {
    switch (image.get(mm::kTranslationLanguage)) {
        case 5:
            return kSpanish;
        case 6:
            return kFrench;
        case 8:
            return kGerman;
        default:
            return {};
    }
}

// Every byte of both regions, attribute and length bytes included, is mapped on its own.
template <typename Map>
void translate(PagerImage& image, Map map) {
    const std::span<const CodePair> table = table_for(image);
    if (table.empty()) return;
    for (const Region& r : mm::kPromptRegions)
        for (std::uint8_t& b : image.region(r)) b = map(table, b);
}

}  // namespace

void to_pager_chars(PagerImage& image) {
    translate(image, [](std::span<const CodePair> t, std::uint8_t b) {
        // The first pair whose editor code matches wins: with the Spanish table 199 becomes 91,
        // while 91 itself is no editor code there and stays 91.
        for (const auto& p : t)
            if (p.editor == b) return p.pager;
        return b;
    });
}

void from_pager_chars(PagerImage& image) {
    translate(image, [](std::span<const CodePair> t, std::uint8_t b) {
        // The reverse lookup: with the Spanish table 91 becomes 199 again.
        for (const auto& p : t)
            if (p.pager == b) return p.editor;
        return b;
    });
}

}  // namespace rv617
