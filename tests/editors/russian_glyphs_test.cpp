/*
 * Checks how pager character codes are shown as Russian letters. The tests cover which codes have
 * a key on the Russian keyboard, the names of special keys, and that factory prompt bytes read
 * back as the expected Russian words. as_letters joins the glyph string of each code, so one byte
 * can yield a multi-byte UTF-8 letter.
 */
#include "settings/russian_glyphs.h"

#include <gtest/gtest.h>

#include "editors/prompt_tables.h"

namespace rv617 {
namespace {

std::string as_letters(const std::string& codes) {
    std::string out;
    for (char c : codes) out += russian_glyph(static_cast<unsigned char>(c));
    return out;
}

TEST(RussianGlyphs, KeysOfTheKeyboard) {
    int keys = 0;
    for (int code = 0; code < 256; ++code) keys += has_russian_key(code) ? 1 : 0;
    EXPECT_EQ(keys, kRussianKeyCount);
    for (int code : {1, 31, 94, 127, 128, 255}) {
        EXPECT_FALSE(has_russian_key(code)) << code;
        // A code without a key gives an empty glyph, so it simply drops out of as_letters output.
        EXPECT_EQ(russian_glyph(code), "") << code;
    }
    EXPECT_TRUE(has_russian_key(0));
    EXPECT_EQ(russian_key_name(0), "Blank");
    EXPECT_EQ(russian_key_name(' '), "Space");
    EXPECT_EQ(russian_glyph('7'), "7");
}

TEST(RussianGlyphs, FactoryPromptsReadAsRussian) {
    struct Case {
        std::string codes, russian;
    };
    const Case cases[] = {
        {"HET", "НЕТ"},
        {"MEHv BKj/BsKj", "МЕНЮ ВКЛ/ВЫКЛ"},
        {"gAqhTA COOaq-i", "ЗАЩИТА СООБЩ-Й"},
        {"CHwThE gAqhTs", "СНЯТИЕ ЗАЩИТЫ"},
        {"YdAjhTt BCE", "УДАЛИТЬ ВСЕ"},
        {"BsKj. kEidfEP", "ВЫКЛ. ПЕЙДЖЕР"},
        {"YCT. aYdhjtHhK", "УСТ. БУДИЛЬНИК"},
        {"HAoAjO KOHEn", "НАЧАЛО КОНЕЦ"},
        {"BhaPAnhw", "ВИБРАЦИЯ"},
        {"kEPhOd MOjo-w", "ПЕРИОД МОЛЧ-Я"},
        {"hHm.", "ИНФ."},
    };
    for (const Case& c : cases) EXPECT_EQ(as_letters(c.codes), c.russian) << c.codes;

    const LanguageSet& russian = language_sets()[4];
    // Codes 22 to 39 of block_a in language set 4 are one 18-character factory prompt, spaces
    // included.
    const std::string first(russian.block_a.begin() + 22, russian.block_a.begin() + 40);
    EXPECT_EQ(as_letters(first), "   НЕТ СООБШ-Й    ");
}

}  // namespace
}  // namespace rv617
