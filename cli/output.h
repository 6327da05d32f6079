// What the command line prints on standard output, safe for any bytes: JSON whose texts (file
// names included) are valid UTF-8, and lines of text with control characters escaped, so one
// setting is always one line.
#pragma once

#include <string>
#include <string_view>

#include "settings/values.h"

namespace rv617 {

// The document, indented by 2; bytes that are not UTF-8 become U+FFFD.
std::string json_text(const Json& doc);

// The text with control characters (C0, DEL and C1) as \xNN and a backslash as \\.
std::string escaped(std::string_view utf8);

}  // namespace rv617
