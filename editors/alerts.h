// Alert behaviour and status options that need more than one bound bit field: the personal and
// mail-drop alert lengths (read-outs and the alert-length dialog), the pager menu entries that can
// be disabled, the alert tone, the sequential-lockout and out-of-range timers and the three
// battery-gauge thresholds. Each function returns what the window must show; the window only
// moves values between its controls and these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/host.h"
#include "common/program_state.h"
#include "image/pager_image.h"
#include "settings/choices.h"
#include "settings/pager_menu.h"

namespace rv617 {

inline constexpr int kMailDrops = 5;

// --- Alert lengths ----------------------------------------------------------------------------

// The six read-outs: index 0 the personal alert, 1..5 mail drops 1..5. Empty: the read-out keeps
// what it shows (a stored value without a short form).
using AlertReadouts = std::array<std::optional<std::string>, 1 + kMailDrops>;
// Personal: 2 "02", 8 "08", 16 "16", 32 "32", 255 "CT". Mail drop: "--" while its alert is
// disabled, else 0 "BP", 1 "01", 16 "16".
AlertReadouts read_Alert(const PagerImage& image);

// The alert-length dialog's lists: the personal lengths; "Disable" and the mail-drop lengths.
inline constexpr auto kPersonalItems = choice_texts(kPersonalAlertChoices);
inline constexpr auto kMailAlertItems = choice_texts_after("Disable", kMailAlertChoices);

// What the dialog selects when it opens (-1: the list keeps no selection).
struct AlertDialogView {
    int personal = -1;
    std::array<int, kMailDrops> mail{-1, -1, -1, -1, -1};
};
// Opening the dialog selects the stored lengths, and each selection is a change of its list: the
// change handling runs for it here, so the continuous bit (bit 7 of 0x03B) comes to agree with the
// personal length. The dialog then shows the returned selections without handling them again.
AlertDialogView open_alert_dialog(PagerImage& image);
// The personal list changed (0..4). Stores the length and the continuous bit.
void set_personal_alert(PagerImage& image, int index);
// The list of mail drop `drop` (0..4) changed. "Disable" clears the drop's enable bit only; the
// stored length stays for when the alert is enabled again.
void set_mail_alert(PagerImage& image, int drop, int index);

// --- Pager menu and tone ----------------------------------------------------------------------

inline constexpr auto kMenuCaptions = choice_texts(kMenuChoices);

// Which "... Disable" boxes are checked, and whether the tone list is shown (only while "Set
// Alert Disable" is checked).
struct MenuView {
    std::array<bool, kMenuEntries> disabled{};
    bool tone_visible = false;
};
// The boxes from 0x0C0..0x0C6: every box checked, then each stored code 16..22 clears its box;
// other bytes name no entry and are skipped.
MenuView read_menu(const PagerImage& image);
// A box changed: the codes of the entries left enabled go in ascending order towards 0x0C6, the
// leading bytes get 0xFF. Returns what the window shows afterwards.
MenuView store_menu(PagerImage& image, const std::array<bool, kMenuEntries>& disabled);

inline constexpr auto kToneItems = choice_texts(kToneChoices);
// List index of a stored tone: 1 "Tone 1", 4..6 "Tone 2".."Tone 4", 7 and 32 "Vibration", any
// other value "Tone 1".
int tone_index(std::uint8_t code);
// Code stored for a list index: 1, 4, 5, 6, 32.
std::uint8_t tone_code(int index);
// The entry shown for the stored tone. Showing writes nothing; normalise() stores the code of
// that entry (the factory 0xED becomes 1).
int read_tone(const PagerImage& image);
// The tone list changed.
void set_tone(PagerImage& image, int index);

// A box changed, as the operator sees it. While a decode is under way (in_decode) the change is
// the decode's own and nothing happens (the flag stays set); otherwise the list is stored.
std::optional<MenuView> menu_box_changed(PagerImage& image, const ProgramState& state,
                                         const std::array<bool, kMenuEntries>& disabled);

// --- Sequential lockout and out-of-range timers ----------------------------------------------

// Entry 0 clears the enable bit; the others are the stored times.
inline constexpr auto kLockoutItems = choice_texts_after("disable", kLockoutTimeChoices);
inline constexpr auto kOutOfRangeItems = choice_texts_after("Disable", kOutOfRangeTimeChoices);
// Entry 0 while the enable bit is clear, else the stored time + 1.
int read_lockout(const PagerImage& image);
int read_out_of_range(const PagerImage& image);
// Entry 0 clears the enable bit only (the time stays); entry k sets it and stores time k - 1.
void set_lockout(PagerImage& image, int index);
void set_out_of_range(PagerImage& image, int index);

// --- Battery gauge ----------------------------------------------------------------------------

inline constexpr int kBatteryLists = 3;  // 0 Low, 1 Med, 2 High
inline constexpr std::array<const char*, kBatteryLists> kBatteryLabels = {
    "Battery Gauge Level-Low", "Battery Gauge Level-Med", "Battery Gauge Level-High"};
inline constexpr const auto& kBatteryItems = kBatteryChoices;  // hundredths of a volt
inline constexpr const char* kBatteryOrderError =
    "Waring ! You must let ( Level-High > Level-Med > Level-Low ).";

// Entry of a stored threshold, -1 when none has that value.
int battery_index(std::uint8_t value);
// True when Low < Med < High.
bool battery_in_order(const PagerImage& image);
// List k changed to entry `index`: stores the threshold, copies Low to 0x380, and shows the
// critical error box when the thresholds are out of order. The value stays stored either way.
// Returns whether the box was shown.
bool set_battery_level(PagerImage& image, int k, int index, Host& host);
// The decode: selects each list's entry for its stored threshold (a value without an entry keeps
// the list as it is). A list whose selection changes tells the order check's box when the
// thresholds are out of order, so a set out of order raises the box once for each such list.
// `shown` is what the lists show now (-1 for nothing); returns what they show afterwards. The
// image is only read: the copy of the low level follows it in normalise().
std::array<int, kBatteryLists> read_BatLev(const PagerImage& image,
                                           const std::array<int, kBatteryLists>& shown, Host& host);
// Whether showing the image selects an entry in a battery list: the copy of the low level then
// follows it, as every change of a battery list makes it.
bool battery_copy_follows(const PagerImage& image);

}  // namespace rv617
