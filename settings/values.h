// A setting's value as a person reads and writes it: the value the window shows (a list entry, a
// number, a text), as JSON and as a line of text; and giving a setting a value, with the reason
// when the value does not fit.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "settings/setting.h"

namespace rv617 {

using Json = nlohmann::ordered_json;

struct ShownValue {
    Json value;        // true/false, a list entry, a number, a text, or a list of entries
    std::string text;  // the value as a line of text shows it
};
// What the setting shows for the image, as the window's editors show it.
ShownValue show(const Setting& s, const PagerImage& image);

// Gives the setting a value: a value as show() gives it, or {"stored": ...} for the bits
// themselves (a number for a setting of up to four bytes, else its bytes in hexadecimal).
// Nothing is written when the value does not fit; the result is then why ("expected a number",
// "3000000 is outside 0 to 2097151", ...).
std::optional<std::string> give(const Setting& s, PagerImage& image, const Json& value);

// The value a dump writes so that giving it back restores the setting's bits: the shown value
// where that does, else {"stored": ..., "shown": ...}.
Json dump_value(const Setting& s, const PagerImage& image);

// The bits themselves, as the "stored" form spells them.
Json stored_form(const Setting& s, const PagerImage& image);

}  // namespace rv617
