// The prompt boxes show the slot bytes as Windows-1252 characters; these convert between those
// bytes and Unicode code points without losing a byte in either direction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rv617 {

// The character a slot byte shows. Bytes that Windows-1252 leaves undefined keep their own value
// (a C1 control), so that a decode and a store give back the same byte.
char32_t cp1252_to_unicode(std::uint8_t byte);
// The byte a typed character is stored as, or nothing when Windows-1252 has no such character.
std::optional<std::uint8_t> unicode_to_cp1252(char32_t c);

// Whole texts: bytes to UTF-8, and UTF-8 to bytes (characters without a byte become '?').
std::string cp1252_to_utf8(const std::string& bytes);
std::string utf8_to_cp1252(const std::string& utf8);

}  // namespace rv617
