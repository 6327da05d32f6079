// The pager's Russian font as letters: which character each code of the Russian prompt set shows,
// and which codes the on-screen Russian keyboard has a key for.
#pragma once

#include <cstdint>
#include <string>

namespace rv617 {

// Codes 0 and 32..126 except 94: the keys of the Russian keyboard.
bool has_russian_key(int code);
inline constexpr int kRussianKeyCount = 95;

// The character (UTF-8) that code shows in the pager's Russian font: Cyrillic capitals for the
// Latin look-alikes and the lower-case codes, ASCII for digits and signs; empty for code 0 (a
// blank) and for codes without a key.
std::string russian_glyph(int code);

// What a screen reader says for the key of code: the letter, or a word for a blank.
std::string russian_key_name(int code);

}  // namespace rv617
