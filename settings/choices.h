// The lists of the pager's settings: for each stored code, the entry a list shows, the short form a
// read-out shows, and a number programs need of it (a baud rate's bits per second, an alert's
// seconds). The window's lists, the dump, encode, the production log and the test pages all take
// their entries from here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace rv617 {

struct Choice {
    std::uint32_t code;             // what the pager stores
    std::string_view text;          // the list's entry
    std::string_view readout = {};  // the short form a read-out or summary shows
    int fact = 0;                   // bits per second, seconds, ...
};

// A stored code that a list shows as one of its entries although the entry stores another code.
struct Alias {
    std::uint32_t code;
    std::uint32_t shown_as;  // the code of the entry shown
};

// --- Code and Features ---------------------------------------------------------------------------
// Message display of capcodes 5 and 6.
inline constexpr std::array<Choice, 4> kDisplayChoices = {
    {{0, "STD Numeric"}, {1, "PRC Numeric"}, {2, "Alpha"}, {3, "Ideo"}}};
// Baud rate: the code and the rate.
inline constexpr std::array<Choice, 3> kBaudChoices = {
    {{1, "2400 bps", "2400", 2400}, {2, " 512 bps", "512", 512}, {3, "1200 bps", "1200", 1200}}};
// The two timing bytes that go with each baud code.
struct BaudTiming {
    std::uint8_t code;
    std::uint8_t timing_a;
    std::uint8_t timing_b;
};
inline constexpr std::array<BaudTiming, 3> kBaudTiming = {{{1, 5, 0x1F}, {2, 1, 0x07}, {3, 2, 0x11}}};
// The baud rate a test page is sent at when the table names none.
inline constexpr int kDefaultPageBaud = 1200;

// The band a stored frequency's first digit names.
inline constexpr std::array<Choice, 3> kBandChoices = {
    {{1, "130-180MHz"}, {4, "400-499MHz"}, {9, "929-932MHz"}}};
// Channel spacing by its stored code; fact: the spacing in Hz.
inline constexpr std::array<Choice, 7> kSpacingCodeChoices = {{{0, "5KHz", {}, 5000},
                                                           {1, "6.25KHz", {}, 6250},
                                                           {2, "10KHz", {}, 10000},
                                                           {3, "12.5KHz", {}, 12500},
                                                           {4, "20KHz", {}, 20000},
                                                           {5, "25KHz", {}, 25000},
                                                           {6, "2.5KHz", {}, 2500}}};

// Function bits A to D of capcodes 1 to 4 (the summaries show the read-out).
inline constexpr std::array<Choice, 2> kFunctionEnableChoices = {
    {{0, "Disable", "-"}, {1, "Enable", "v"}}};
inline constexpr std::array<Choice, 2> kFunctionPriorityChoices = {
    {{0, "Disable", "-"}, {1, "Enable", "v"}}};
inline constexpr std::array<Choice, 4> kFunctionDisplayChoices = {
    {{0, "Numeric", "N"}, {1, "PRC Num", "P"}, {2, "Alpha", "A"}, {3, "Ideo", "I"}}};
// Message type of a function bit, and of capcodes 5 and 6.
inline constexpr std::array<Choice, 6> kMessageTypeChoices = {{{0, "Personal", "P"},
                                                               {3, "Mail Drop 1", "1"},
                                                               {4, "Mail Drop 2", "2"},
                                                               {5, "Mail Drop 3", "3"},
                                                               {6, "Mail Drop 4", "4"},
                                                               {7, "Mail Drop 5", "5"}}};

// --- Alerts and Status ---------------------------------------------------------------------------
inline constexpr std::array<Choice, 2> kDateChoices = {{{0, "dd-mm-yy"}, {1, "mm-dd-yy"}}};
inline constexpr std::array<Choice, 2> kDispModeChoices = {{{0, "Page Count"}, {1, "Direct"}}};
inline constexpr std::array<Choice, 4> kReminderChoices = {
    {{0, "Disable"}, {1, "2 minutes"}, {2, "10 minutes"}, {3, "60 minutes"}}};
inline constexpr std::array<Choice, 2> kPolarityChoices = {{{0, "Normal"}, {1, "Invert"}}};
inline constexpr std::array<Choice, 2> kLogoFontChoices = {{{0, "Large Font"}, {2, "Small Font"}}};
inline constexpr std::array<Alias, 1> kLogoFontAliases = {{{1, 0}}};  // 1 is read as Large

// Alert lengths: the alert-length dialog's entries, the read-outs and the seconds.
inline constexpr std::array<Choice, 5> kPersonalAlertChoices = {{{2, "2 sec", "02", 2},
                                                                 {8, "8 sec", "08", 8},
                                                                 {16, "16 sec", "16", 16},
                                                                 {32, "32 sec", "32", 32},
                                                                 {255, "continuos", "CT", 0}}};
inline constexpr std::array<Choice, 3> kMailAlertChoices = {
    {{0, "Beep", "BP", 0}, {1, "1 sec", "01", 1}, {16, "16 sec", "16", 16}}};
// The tone of the alert; 7 is another code of the vibration.
inline constexpr std::array<Choice, 5> kToneChoices = {
    {{1, "Tone 1"}, {4, "Tone 2"}, {5, "Tone 3"}, {6, "Tone 4"}, {32, "Vibration"}}};
inline constexpr std::array<Alias, 1> kToneAliases = {{{7, 32}}};

// The pager menu's entries that the operator may disable; entry b has the code 16 + b.
inline constexpr int kMenuEntries = 7;
inline constexpr std::array<Choice, kMenuEntries> kMenuChoices = {{{16, "Set Alert Disable"},
                                                                   {17, "Pager Off Disable"},
                                                                   {18, "Auto Sleep Disable"},
                                                                   {19, "Set Alarm Disable"},
                                                                   {20, "Set Time Disable"},
                                                                   {21, "Set Scroll Disable"},
                                                                   {22, "Zoom In Disable"}}};
inline constexpr std::uint8_t kMenuEmpty = 0xFF;

// Sequential lockout and out-of-range times (each has its enable bit beside it).
inline constexpr std::array<Choice, 4> kLockoutTimeChoices = {
    {{0, "30 seconds", {}, 30}, {1, "60 seconds", {}, 60}, {2, "120 seconds", {}, 120},
     {3, "175 seconds", {}, 175}}};
inline constexpr std::array<Choice, 4> kOutOfRangeTimeChoices = {
    {{0, "1 min", {}, 60}, {1, "2 min", {}, 120}, {2, "5 min", {}, 300}, {3, "10 min", {}, 600}}};

// Battery gauge thresholds in hundredths of a volt.
inline constexpr std::array<Choice, 13> kBatteryChoices = {{{158, "1.58V"},
                                                            {153, "1.53V"},
                                                            {148, "1.48V"},
                                                            {143, "1.43V"},
                                                            {139, "1.39V"},
                                                            {134, "1.34V"},
                                                            {129, "1.29V"},
                                                            {124, "1.24V"},
                                                            {119, "1.19V"},
                                                            {114, "1.14V"},
                                                            {109, "1.09V"},
                                                            {105, "1.05V"},
                                                            {100, "1.00V"}}};

// --- Prompts -------------------------------------------------------------------------------------
inline constexpr std::array<Choice, 5> kLanguageChoices = {
    {{0, "English"}, {5, "Spainish"}, {6, "French"}, {8, "German"}, {3, "Russian"}}};
inline constexpr int kRussianIndex = 4;

// --- Lists built from these entries -------------------------------------------------------------
// The entries' texts, in order, for a list that shows them.
template <std::size_t N>
constexpr std::array<const char*, N> choice_texts(const std::array<Choice, N>& choices) {
    std::array<const char*, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = choices[i].text.data();
    return out;
}
// The same after an entry of the list's own (a "Disable" that clears an enable bit).
template <std::size_t N>
constexpr std::array<const char*, N + 1> choice_texts_after(const char* first,
                                                            const std::array<Choice, N>& choices) {
    std::array<const char*, N + 1> out{first};
    for (std::size_t i = 0; i < N; ++i) out[i + 1] = choices[i].text.data();
    return out;
}

// --- Looking up ----------------------------------------------------------------------------------
// The position of the entry that stores code (or that an alias shows it as); -1 for none.
int choice_index(std::span<const Choice> choices, std::uint32_t code,
                 std::span<const Alias> aliases = {});
// The entry of a code, or nullptr.
const Choice* find_choice(std::span<const Choice> choices, std::uint32_t code);

}  // namespace rv617
