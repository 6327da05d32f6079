#include "settings/russian_glyphs.h"

#include <array>
#include <string_view>

namespace rv617 {
namespace {

struct Glyph {
    char code;
    std::string_view letter;
};

// Read off the factory Russian prompts ("HET COOaq-i" is "НЕТ СООБЩ-Й", "YdAjhTt" is
// "УДАЛИТЬ"): capitals that look alike stand for themselves, the lower-case codes run through
// the rest of the alphabet in order.
// clang-format off
constexpr std::array<Glyph, 35> kGlyphs = {{
    {'A', "А"}, {'B', "В"}, {'C', "С"}, {'E', "Е"}, {'H', "Н"}, {'K', "К"}, {'M', "М"},
    {'O', "О"}, {'P', "Р"}, {'T', "Т"}, {'X', "Х"}, {'Y', "У"},
    {'a', "Б"}, {'b', "В"}, {'c', "Г"}, {'d', "Д"}, {'e', "Ё"}, {'f', "Ж"}, {'g', "З"},
    {'h', "И"}, {'i', "Й"}, {'j', "Л"}, {'k', "П"}, {'l', "У"}, {'m', "Ф"}, {'n', "Ц"},
    {'o', "Ч"}, {'p', "Ш"}, {'q', "Щ"}, {'r', "Ъ"}, {'s', "Ы"}, {'t', "Ь"}, {'u', "Э"},
    {'v', "Ю"}, {'w', "Я"},
}};
// clang-format on

}  // namespace

bool has_russian_key(int code) {
    return code == 0 || (code >= 32 && code <= 126 && code != 94);
}

std::string russian_glyph(int code) {
    if (!has_russian_key(code) || code == 0) return {};
    for (const Glyph& g : kGlyphs)
        if (g.code == static_cast<char>(code)) return std::string(g.letter);
    return std::string(1, static_cast<char>(code));
}

std::string russian_key_name(int code) {
    if (code == 0) return "Blank";
    if (code == ' ') return "Space";
    return russian_glyph(code);
}

}  // namespace rv617
