// The command lines that make the HP 8648A send one POCSAG test page, and the texts they carry,
// built from the values shown in the main window. Pure: no I/O, so every byte can be checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv617 {

// What one page carries, in the forms the generator takes.
struct PageTexts {
    std::string frequency;  // "462000000HZ"
    std::string capcode;    // the capcode text exactly as shown
    std::string baud;       // "2400", "512" or "1200"
    std::string message;    // "CAP2:1234567"
    std::string type;       // "ALPH"
    std::string polarity;   // "NORM" or "INV"
};

inline constexpr const char* kMessageType = "ALPH";

// The frequency box's text (units of 100 Hz) read as a decimal number, times 100, rounded to
// the nearest integer (halves to even), in decimal followed by "HZ": "1530000" gives
// "153000000HZ". Nothing when the text is not a number or the result leaves the signed 32-bit
// range.
std::optional<std::string> frequency_text(std::string_view freq_box);

// The rate of the baud list's entry (index 0: "2400", 1: "512", 2: "1200"); with none selected
// (-1): "1200".
std::string baud_text(int list_index);
// Polarity list index 0: "NORM", any other: "INV".
std::string polarity_text(int list_index);
// "CAP" + slot + ":" + capcode text.
std::string page_message(int slot, std::string_view capcode);

// Characters (not bytes) of a UTF-8 text.
std::size_t character_count(std::string_view utf8);

// The twelve command lines of one page, each ending in a line feed that is part of what is sent.
std::vector<std::string> page_commands(const PageTexts& page);

}  // namespace rv617
