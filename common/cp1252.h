// Image bytes shown as text: the pager's characters are Windows-1252 bytes, the program's texts
// UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace rv617 {

// Each byte as its Windows-1252 character, in UTF-8 (the five unassigned bytes as the C1
// control of the same number).
std::string cp1252_to_utf8(std::string_view bytes);

}  // namespace rv617
