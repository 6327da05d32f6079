/*
 * Turns the main window's values into the texts of one POCSAG test page and the command lines that
 * carry them to the generator. frequency_text converts the frequency box with exact integer
 * arithmetic. The list-index helpers map selections to rate and polarity words, and page_message
 * and character_count give the message and its length. page_commands puts a PageTexts into a fixed
 * order of twelve lines, with INIT:IMM last so the page is sent only after every setting.
 */
#include "instrument/page_commands.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "settings/choices.h"

namespace rv617 {

std::optional<std::string> frequency_text(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // An optional sign comes after trimming; a text of only "+", "-" or "." leaves both parts
    // empty and gives nothing.
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const auto point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    for (std::string_view part : {whole, fraction})
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;

    // Exact decimal arithmetic: hundreds from the whole part, then the first two fraction digits,
    // the rest decides the rounding.
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;
    // The whole-part digits are accumulated first. Stopping once the value passes 2^40 keeps the
    // following ×100 far from int64 overflow, and the 32-bit test below decides the real range.
    std::int64_t scaled = 0;
    for (char c : whole) {
        scaled = scaled * 10 + (c - '0');
        if (scaled > kLimit) return std::nullopt;
    }
    for (std::size_t i = 0; i < 2; ++i)
        scaled = scaled * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    // Rounding halves to even, worked: "12.345" gives 1234 with the rest "5" and nothing beyond,
    // and 1234 is even, so "1234HZ". "12.355" rounds 1235 up to 1236 because 1235 is odd, and
    // "12.3451" goes to 1235 because a digit beyond the 5 is not zero.
    if (fraction.size() > 2) {
        const std::string_view rest = fraction.substr(2);
        const int first = rest.front() - '0';
        const bool beyond = rest.find_first_not_of('0', 1) != std::string_view::npos;
        if (first > 5 || (first == 5 && (beyond || scaled % 2 == 1))) ++scaled;
    }
    if (negative) scaled = -scaled;
    // Sign is applied before the range test, so "-0" gives "0HZ" and the lower bound is the int32
    // minimum itself.
    if (scaled > std::numeric_limits<std::int32_t>::max() ||
        scaled < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return std::to_string(scaled) + "HZ";
}

// Any index outside the list, including -1 for no selection, falls back to the default rate
// instead of failing.
std::string baud_text(int list_index) {
    if (list_index < 0 || list_index >= static_cast<int>(kBaudChoices.size()))
        return std::to_string(kDefaultPageBaud);
    return std::to_string(kBaudChoices[static_cast<std::size_t>(list_index)].fact);
}

std::string polarity_text(int list_index) {
    // Index 0 only is normal; -1 and every other index give inverted.
    return list_index == 0 ? "NORM" : "INV";
}

std::string page_message(int slot, std::string_view capcode) {
    return "CAP" + std::to_string(slot) + ":" + std::string(capcode);
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is two bytes and counts
// once, so the count matches what the generator's MESS:LENG check counts.
std::size_t character_count(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The setup lines come first and INIT:IMM last, because the generator renders with whatever
// settings it holds when INIT:IMM arrives. MESS:DEF precedes MESS:LENG so the length check sees
// the new message. Function 0 and a trigger count of 1 are fixed here.
std::vector<std::string> page_commands(const PageTexts& p) {
    return {
        "FREQ:CW " + p.frequency + "\n",
        "POW:AMPL -60DBM;:OUTP:STAT ON\n",
        "PAG:SEL POCS\n",
        "DM:FORM FSK2;DEV 4.5KHZ;STAT ON\n",
        "DM:POL " + p.polarity + "\n",
        "PAG:POCS:RATE " + p.baud + "\n",
        "PAG:POCS:TYPE " + p.type + "\n",
        "PAG:POCS:MESS:DEF '" + p.message + "'\n",
        "PAG:POCS:MESS:LENG " + std::to_string(character_count(p.message)) + "\n",
        "PAG:POCS:CODE " + p.capcode + ";FUNC 0\n",
        "TRIG:COUNT 1\n",
        "INIT:IMM\n",
    };
}

}  // namespace rv617
