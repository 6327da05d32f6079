/*
 * Converts a setting's bytes in the pager image to the value a person reads and back, with one
 * branch per codec: number, digits, text, hex, letters, menu and prompt slot. show builds the JSON
 * value and its line of text. give takes either that plain value, which goes to give_plain, or an
 * object holding "stored", which goes to give_stored. Either way the result is nothing on success
 * and a reason otherwise. dump_value joins them: it shows a setting, gives the shown value back to
 * a copy of the image, and keeps the plain form only when that round trip leaves the bytes
 * unchanged. The helpers format numbers, hex and quoted choice lists for both the displays and the
 * error messages.
 */
#include "settings/values.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/cp1252.h"
#include "settings/pager_menu.h"
#include "settings/prompt_slot.h"
#include "settings/russian_glyphs.h"

namespace rv617 {
namespace {

// Strips only spaces, not tabs or other whitespace, from both ends; an all-space input gives an
// empty string.
std::string trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Equal when the two texts match after trimming and per-byte ASCII lower-casing, so " Off" equals
// "off"; the sizes are compared first so std::equal never reads past y.
bool same_words(std::string_view a, std::string_view b) {
    const std::string x = trimmed(a), y = trimmed(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) ==
                      std::tolower(static_cast<unsigned char>(q));
           });
}

// Uppercase two-digit pairs joined by single spaces, e.g. {0x05, 0xAB} gives "05 AB"; an empty
// span gives "". buf holds two digits and the terminator.
std::string hex_bytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

// "55 AA AA 55" (spaces optional between bytes) as bytes; nothing when it is not hexadecimal.
std::optional<std::vector<std::uint8_t>> parse_hex(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::string digits;
    for (char c : text) {
        // Spaces may fall anywhere, even inside a byte: "5 5AA" reads as "55AA".
        if (c == ' ') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits += c;
    }
    // An odd digit count cannot form whole bytes. An empty or all-space text passes here and
    // yields an empty vector, not nothing.
    if (digits.size() % 2) return std::nullopt;
    // Each pair is read in base 16, e.g. "AA" gives 170.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Joins each choice's trimmed text, or its readout when readouts is set, in quotes with ", "
// between; used only to build error messages.
std::string quoted_list(std::span<const Choice> choices, bool readouts) {
    std::string out;
    for (const Choice& c : choices)
        out += (out.empty() ? "" : ", ") + std::string("\"") +
               trimmed(readouts ? c.readout : c.text) + "\"";
    return out;
}

// Formats a stored number by the setting's NumberText. Worked cases: Capcode 1234 gives "0001234";
// Frequency 1520000 gives "1520000 (152.0000 MHz)"; Volts 135 gives "1.35V"; TypeLetter 12 gives
// "A" (12 - 2 in hex). Decimal falls through to std::to_string.
std::string number_text(const Setting& s, std::int64_t v) {
    char buf[48];
    switch (s.number_text) {
        case NumberText::Capcode:
            std::snprintf(buf, sizeof buf, "%07lld", static_cast<long long>(v));
            return buf;
        case NumberText::Frequency:
            std::snprintf(buf, sizeof buf, "%lld (%lld.%04lld MHz)", static_cast<long long>(v),
                          static_cast<long long>(v / 10000), static_cast<long long>(v % 10000));
            return buf;
        case NumberText::HexWord:
            std::snprintf(buf, sizeof buf, "%llX", static_cast<long long>(v));
            return buf;
        case NumberText::Volts:
            std::snprintf(buf, sizeof buf, "%lld.%02lldV", static_cast<long long>(v / 100),
                          static_cast<long long>(v % 100));
            return buf;
        case NumberText::TypeLetter:
            // 255 is shown as "G". Every other value has 2 subtracted and is cut to a byte before
            // printing, so 1 prints as "FF".
            if (v == 255) return "G";
            std::snprintf(buf, sizeof buf, "%X",
                          static_cast<unsigned>(static_cast<std::uint8_t>(v - 2)));
            return buf;
        case NumberText::Decimal:
            break;
    }
    return std::to_string(v);
}

// Wraps a Place in a throwaway Setting because stored_number takes a Setting; only the probe's
// place is set, all its other fields keep their defaults.
std::uint32_t element_value(const PagerImage& image, const Place& e) {
    Setting probe;
    probe.place = e;
    return stored_number(probe, image);
}

// The writing twin of element_value, using the same throwaway-Setting probe.
void store_element(PagerImage& image, const Place& e, std::uint32_t v) {
    Setting probe;
    probe.place = e;
    store_number(probe, image, v);
}

// Looks the code up among the choices and aliases and returns that choice's readout. An unmatched
// TypeLetter code is shown as its number_text; any other unmatched code uses the fallback choice,
// and "?" when fallback is negative.
std::string letter(const Setting& s, std::uint32_t code) {
    int i = choice_index(s.choices, code, s.aliases);
    if (i < 0 && s.number_text == NumberText::TypeLetter) return number_text(s, code);
    if (i < 0) i = s.fallback;
    return i < 0 ? "?" : std::string(s.choices[static_cast<std::size_t>(i)].readout);
}

// The prompt language byte decides which table prompt slots are read and written with.
bool russian_prompts(const PagerImage& image) {
    return choice_index(kLanguageChoices, image.get(mm::kPromptLanguage)) == kRussianIndex;
}

// The logo slot, and every slot when the language is not Russian, decode as CP1252. Otherwise the
// text is rebuilt as p.lead spaces followed by each code's Russian glyph, and a code with no glyph
// becomes a space.
std::string prompt_text(const Setting& s, const PagerImage& image) {
    const PromptText p = decode_prompt(image, s.slot);
    if (!russian_prompts(image) || s.slot == mm::kLogoPrompt) return cp1252_to_utf8(p.shown());
    std::string text(static_cast<std::size_t>(p.lead), ' ');
    for (unsigned char c : p.text) {
        const std::string glyph = russian_glyph(c);
        text += glyph.empty() ? " " : glyph;
    }
    return text;
}

// The codes of a text in the pager's Russian font: each letter's first code.
std::optional<std::string> russian_codes(const std::string& utf8) {
    std::string out;
    // Each code point is encoded back to UTF-8 so it can be compared with the strings
    // russian_glyph returns. For example, 0x410 is below 0x800 and takes two bytes, 0xD0 0x90.
    for (char32_t c : utf8_decode(utf8)) {
        std::string letter;
        if (c < 0x80) {
            letter = std::string(1, static_cast<char>(c));
        } else {
            char buf[5] = {};
            if (c < (1u << 11)) {  // two bytes of UTF-8
                buf[0] = static_cast<char>(0xC0 | (c >> 6));
                buf[1] = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                buf[0] = static_cast<char>(0xE0 | (c >> 12));
                buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                buf[2] = static_cast<char>(0x80 | (c & 0x3F));
            }
            letter = buf;
        }
        // A space is kept as a space without any font lookup.
        if (letter == " ") {
            out += ' ';
            continue;
        }
        // Searches codes 1 to 255 in order, so code 0 is never produced and the lowest code that
        // draws a letter wins. A single letter with no glyph makes the whole text fail.
        int found = -1;
        for (int code = 1; code < 256 && found < 0; ++code)
            if (russian_glyph(code) == letter) found = code;
        if (found < 0) return std::nullopt;
        out += static_cast<char>(found);
    }
    return out;
}

using Outcome = std::optional<std::string>;

// A whole number of zero or more, however the JSON holds it.
bool is_count(const Json& v) {
    // Accepts unsigned JSON numbers and signed integers that are not negative; floating-point
    // numbers, even whole ones like 3.0, are rejected.
    return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

// The "stored" form has two shapes. The Number codec takes a count up to largest_stored(s). Every
// other codec takes a hex text of an exact byte count, and its error message shows a zero pattern
// of that size, e.g. "00 00 00".
Outcome give_stored(const Setting& s, PagerImage& image, const Json& stored) {
    if (s.codec == Codec::Number) {
        if (!is_count(stored))
            return "\"stored\" takes a whole number from 0 to " + std::to_string(largest_stored(s));
        const auto v = stored.get<std::uint64_t>();
        if (v > largest_stored(s))
            return std::to_string(v) + " does not fit: \"stored\" holds 0 to " +
                   std::to_string(largest_stored(s));
        store_number(s, image, static_cast<std::uint32_t>(v));
        return std::nullopt;
    }
    // Letters take one byte per element; every other codec takes the full length of its place.
    const std::size_t want = s.codec == Codec::Letters ? s.elements.size()
                                                       : static_cast<std::size_t>(s.place.length);
    const auto bytes = stored.is_string() ? parse_hex(stored.get<std::string>()) : std::nullopt;
    if (!bytes || bytes->size() != want)
        return "\"stored\" takes " + std::to_string(want) + " bytes in hexadecimal (\"" +
               hex_bytes(std::vector<std::uint8_t>(want, 0)) + "\")";
    // Every element is checked against its own largest value before any is stored, so one byte out
    // of range leaves the image untouched.
    if (s.codec == Codec::Letters) {
        for (std::size_t i = 0; i < want; ++i) {
            Setting probe;
            probe.place = s.elements[i];
            if ((*bytes)[i] > largest_stored(probe))
                return "\"stored\" element " + std::to_string(i + 1) + " holds 0 to " +
                       std::to_string(largest_stored(probe));
        }
        for (std::size_t i = 0; i < want; ++i) store_element(image, s.elements[i], (*bytes)[i]);
        return std::nullopt;
    }
    // Hex, Text, Digits, Menu and PromptSlot settings in stored form get their raw bytes copied
    // over the place's region without further checks.
    std::copy(bytes->begin(), bytes->end(),
              image.region(Region{s.place.address, s.place.length}).begin());
    return std::nullopt;
}

// v passes when it lies inside any one range, ends included. With no limits the only range is 0 to
// largest. On failure every range is listed, joined by " or ", e.g. "3000000 is outside 0 to
// 2097151".
Outcome in_limits(const Setting& s, std::int64_t v, std::int64_t largest) {
    std::vector<Range> ranges = s.limits;
    if (ranges.empty()) ranges.push_back({0, largest});
    for (const Range& r : ranges)
        if (v >= r.min && v <= r.max) return std::nullopt;
    std::string allowed;
    for (const Range& r : ranges)
        allowed += (allowed.empty() ? "" : " or ") + std::to_string(r.min) + " to " +
                   std::to_string(r.max);
    return std::to_string(v) + " is outside " + allowed;
}

Outcome give_plain(const Setting& s, PagerImage& image, const Json& value) {
    switch (s.codec) {
        case Codec::Number:
            // A flag takes only a JSON boolean, stored as 1 or 0; a 0 or 1 number is rejected.
            if (s.kind == SettingKind::Flag) {
                if (!value.is_boolean()) return "expected true or false";
                store_number(s, image, value.get<bool>() ? 1 : 0);
                return std::nullopt;
            }
            // A choice matches by its text (trimmed, ignoring case) or by its numeric code, and
            // the first match in list order is stored. A value of the wrong JSON type gets a
            // different message from a value of the right type that matches no choice.
            if (s.kind == SettingKind::Choice) {
                for (std::size_t i = 0; i < s.choices.size(); ++i) {
                    const Choice& c = s.choices[i];
                    if ((value.is_string() && same_words(value.get<std::string>(), c.text)) ||
                        (is_count(value) && value.get<std::uint64_t>() == c.code)) {
                        store_number(s, image, c.code);
                        return std::nullopt;
                    }
                }
                if (!value.is_string() && !is_count(value))
                    return "expected one of " + quoted_list(s.choices, false);
                return value.dump() + " is not one of " + quoted_list(s.choices, false);
            }
            // A plain number must be a JSON integer inside in_limits, which defaults to 0 to
            // largest_stored. Only after that check is it cast to 32 bits.
            if (!value.is_number_integer()) return "expected a whole number";
            if (auto why = in_limits(s, value.get<std::int64_t>(), largest_stored(s))) return why;
            store_number(s, image, static_cast<std::uint32_t>(value.get<std::int64_t>()));
            return std::nullopt;
        case Codec::Digits: {
            const DigitField f{s.place.address, s.place.length};
            if (s.kind == SettingKind::Number) {
                if (!value.is_number_integer()) return "expected a whole number";
                // largest ends as 10 to the power of the length, so a 3-digit field accepts 0 to
                // 999 unless the setting's own limits say otherwise.
                std::int64_t largest = 1;
                for (int i = 0; i < f.length; ++i) largest *= 10;
                if (auto why = in_limits(s, value.get<std::int64_t>(), largest - 1)) return why;
                image.set(f, static_cast<std::uint32_t>(value.get<std::int64_t>()));
                return std::nullopt;
            }
            // A digit text must be exactly length ASCII digits. Each digit is stored as its value
            // in its own byte, so "042" becomes 00 04 02.
            const std::string want = std::to_string(f.length) + " digits";
            if (!value.is_string()) return "expected " + want + " as a text";
            const std::string t = value.get<std::string>();
            if (t.size() != static_cast<std::size_t>(f.length) ||
                !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return "expected " + want + ", got " + value.dump();
            for (int i = 0; i < f.length; ++i)
                image[f.address + i] = static_cast<std::uint8_t>(t[static_cast<std::size_t>(i)] - '0');
            return std::nullopt;
        }
        case Codec::Text: {
            if (!value.is_string()) return "expected a text";
            // The text must convert to CP1252 exactly and fill the place exactly; a shorter text
            // is rejected, not padded.
            const auto bytes = utf8_to_cp1252_exact(value.get<std::string>());
            if (!bytes) return value.dump() + " has a character the pager cannot show";
            if (bytes->size() != static_cast<std::size_t>(s.place.length))
                return "expected " + std::to_string(s.place.length) + " characters, got " +
                       value.dump();
            std::copy(bytes->begin(), bytes->end(),
                      image.region(Region{s.place.address, s.place.length}).begin());
            return std::nullopt;
        }
        case Codec::Hex: {
            // Same hex parsing as the stored form, sized to place.length.
            const auto bytes = value.is_string() ? parse_hex(value.get<std::string>()) : std::nullopt;
            if (!bytes || bytes->size() != static_cast<std::size_t>(s.place.length))
                return "expected " + std::to_string(s.place.length) +
                       " bytes in hexadecimal, like \"" +
                       hex_bytes(std::vector<std::uint8_t>(static_cast<std::size_t>(s.place.length), 0)) +
                       "\"";
            std::copy(bytes->begin(), bytes->end(),
                      image.region(Region{s.place.address, s.place.length}).begin());
            return std::nullopt;
        }
        case Codec::Letters: {
            const std::size_t n = s.elements.size();
            // The size check counts bytes, so each element needs one single-byte character.
            if (!value.is_string() || value.get<std::string>().size() != n)
                return "expected " + std::to_string(n) + " letters from " +
                       quoted_list(s.choices, true);
            const std::string t = value.get<std::string>();
            std::vector<std::uint32_t> codes;
            for (char c : t) {
                const Choice* hit = nullptr;
                // Each character is matched against every readout, ignoring case; when several
                // readouts match, the last one in the list wins.
                for (const Choice& ch : s.choices)
                    if (same_words(std::string(1, c), ch.readout)) hit = &ch;
                if (!hit)
                    return "'" + std::string(1, c) + "' is not one of " + quoted_list(s.choices, true);
                codes.push_back(hit->code);
            }
            // The codes are all collected before any element is written, so a bad letter leaves
            // the image untouched.
            for (std::size_t i = 0; i < n; ++i) store_element(image, s.elements[i], codes[i]);
            return std::nullopt;
        }
        case Codec::Menu: {
            if (!value.is_array()) return "expected a list of entries from " + quoted_list(s.choices, false);
            // Entries the list does not name stay enabled, so an empty list enables all. A name
            // given twice only marks its entry twice.
            MenuEntries disabled{};
            for (const Json& entry : value) {
                int hit = -1;
                for (std::size_t b = 0; b < s.choices.size(); ++b)
                    if (entry.is_string() && same_words(entry.get<std::string>(), s.choices[b].text))
                        hit = static_cast<int>(b);
                if (hit < 0)
                    return entry.dump() + " is not one of " + quoted_list(s.choices, false);
                disabled[static_cast<std::size_t>(hit)] = true;
            }
            store_menu_entries(image, disabled);
            return std::nullopt;
        }
        case Codec::PromptSlot: {
            if (!value.is_string()) return "expected a text";
            const std::string utf8 = value.get<std::string>();
            const bool russian = russian_prompts(image) && s.slot != mm::kLogoPrompt;
            // The table used matches prompt_text, so a prompt written here reads back the same
            // way.
            const auto bytes = russian ? russian_codes(utf8) : utf8_to_cp1252_exact(utf8);
            if (!bytes)
                return value.dump() + (russian ? " has a letter the pager's Russian font lacks"
                                               : " has a character the pager cannot show");
            // lead counts the leading spaces, capped at 15. "   AB" gives lead 3 and text "AB".
            // Twenty spaces give lead 15 and a text of five spaces, because an all-space text
            // counts its whole length as lead before the cap.
            const std::size_t lead = std::min<std::size_t>(bytes->find_first_not_of(' ') == std::string::npos
                                                               ? bytes->size()
                                                               : bytes->find_first_not_of(' '),
                                                           15);
            const std::string text = bytes->substr(lead);
            if (text.size() > static_cast<std::size_t>(mm::kSlotTextLength))
                return "has " + std::to_string(text.size()) +
                       " characters after its leading spaces; a prompt holds 18";
            // Writes lead, then length, then the text bytes. Slot bytes past text.size() keep
            // whatever they held before.
            image.set(mm::prompt_lead(s.slot), static_cast<std::uint8_t>(lead));
            image.set(mm::prompt_length(s.slot), static_cast<std::uint8_t>(text.size()));
            std::copy(text.begin(), text.end(), image.region(mm::prompt_text(s.slot)).begin());
            return std::nullopt;
        }
    }
    // Reached only when the codec matches no case above.
    return "cannot be given";
}

}  // namespace

ShownValue show(const Setting& s, const PagerImage& image) {
    ShownValue out;
    switch (s.codec) {
        case Codec::Number: {
            const std::uint32_t v = stored_number(s, image);
            if (s.kind == SettingKind::Flag) {
                out.value = v != 0;
                out.text = v ? "on" : "off";
            } else if (s.kind == SettingKind::Choice) {
                // A matched choice shows its trimmed text. An unmatched Volts value shows its
                // formatted voltage as both value and text. Any other unmatched value shows the
                // raw number.
                if (const Choice* c = shown_choice(s, image)) {
                    out.value = trimmed(c->text);
                    out.text = trimmed(c->text);
                } else if (s.number_text == NumberText::Volts) {
                    out.text = number_text(s, v);
                    out.value = out.text;
                } else {
                    out.value = v;
                    out.text = std::to_string(v);
                }
            } else {
                out.value = v;
                out.text = number_text(s, v);
            }
            return out;
        }
        case Codec::Digits: {
            const DigitField f{s.place.address, s.place.length};
            if (s.kind == SettingKind::Number) {
                out.value = stored_digits(s, image);
                out.text = number_text(s, stored_digits(s, image));
                return out;
            }
            // Each byte from 0 to 9 becomes its digit and any other byte becomes '?'. give rejects
            // a text holding '?', so dump_value falls back to the stored form for such a field.
            std::string digits;
            for (std::uint8_t d : image.region(Region{f.address, f.length}))
                digits += d <= 9 ? static_cast<char>('0' + d) : '?';
            out.value = digits;
            out.text = digits;
            return out;
        }
        case Codec::Text: {
            const auto bytes = image.region(Region{s.place.address, s.place.length});
            out.text = cp1252_to_utf8(std::string(bytes.begin(), bytes.end()));
            out.value = out.text;
            return out;
        }
        case Codec::Hex:
            out.text = hex_bytes(image.region(Region{s.place.address, s.place.length}));
            out.value = out.text;
            return out;
        case Codec::Letters:
            for (const Place& e : s.elements) out.text += letter(s, element_value(image, e));
            out.value = out.text;
            return out;
        case Codec::Menu: {
            // The value lists the names of the disabled entries; when none is disabled the text
            // reads "none" and the value is an empty array.
            const MenuEntries disabled = disabled_menu_entries(image);
            out.value = Json::array();
            for (std::size_t b = 0; b < disabled.size(); ++b)
                if (disabled[b]) {
                    out.value.push_back(std::string(s.choices[b].text));
                    out.text += (out.text.empty() ? "" : ", ") + std::string(s.choices[b].text);
                }
            if (out.text.empty()) out.text = "none";
            return out;
        }
        case Codec::PromptSlot:
            out.value = prompt_text(s, image);
            out.text = "\"" + out.value.get<std::string>() + "\"";
            return out;
    }
    // Reached only for a codec outside the switch, leaving an empty value and text.
    return out;
}

std::optional<std::string> give(const Setting& s, PagerImage& image, const Json& value) {
    // Only "stored" and "shown" keys are allowed, and "shown" is ignored, so an object written by
    // dump_value can be given back unchanged.
    if (value.is_object()) {
        for (const auto& [key, v] : value.items())
            if (key != "stored" && key != "shown")
                return "unknown key \"" + key + "\" (a value given as an object holds \"stored\")";
        if (!value.contains("stored")) return "a value given as an object needs \"stored\"";
        return give_stored(s, image, value.at("stored"));
    }
    return give_plain(s, image, value);
}

// Number settings give the raw number. Letters give one byte per element, each cut to 8 bits.
// Every other codec gives the hex of its region.
Json stored_form(const Setting& s, const PagerImage& image) {
    if (s.codec == Codec::Number) return stored_number(s, image);
    if (s.codec == Codec::Letters) {
        std::vector<std::uint8_t> codes;
        for (const Place& e : s.elements) codes.push_back(static_cast<std::uint8_t>(element_value(image, e)));
        return hex_bytes(codes);
    }
    return hex_bytes(image.region(Region{s.place.address, s.place.length}));
}

// Gives the shown value to a copy of the image and keeps the plain form only when give succeeds
// and the copy still equals the image. For example, a digit field holding 0x0A shows "?", which
// give rejects, so it is dumped as {"stored": ..., "shown": ...}.
Json dump_value(const Setting& s, const PagerImage& image) {
    const ShownValue shown = show(s, image);
    PagerImage again = image;
    if (!give(s, again, shown.value) && again == image) return shown.value;
    Json out = Json::object();
    out["stored"] = stored_form(s, image);
    out["shown"] = shown.value;
    return out;
}

}  // namespace rv617
