// Image bytes shown as text: the pager's characters are Windows-1252 bytes, the program's texts
// UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rv617 {

// Each byte as its Windows-1252 character, in UTF-8 (the five unassigned bytes as the C1
// control of the same number).
std::string cp1252_to_utf8(std::string_view bytes);

// The other way, for text the operator types into a prompt box: the byte of a character, or
// nothing when Windows-1252 has none; whole UTF-8 texts with '?' for such characters.
std::optional<std::uint8_t> unicode_to_cp1252(char32_t c);
std::string utf8_to_cp1252(std::string_view utf8);
// Nothing when a character has no byte.
std::optional<std::string> utf8_to_cp1252_exact(std::string_view utf8);
// The characters of a UTF-8 text; a byte that starts no sequence gives U+FFFD.
std::u32string utf8_decode(std::string_view utf8);

}  // namespace rv617
