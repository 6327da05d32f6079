/*
 * Translates the alert, menu, tone, timer and battery controls to and from the pager image. Read
 * functions only look at the image and return list indices or read-outs. Set functions write the
 * matching bit fields, often more than one: a personal length also sets the override bit, and a
 * mail or timer entry also sets or clears an enable bit. Opening the alert dialog runs the setters
 * for what it selects. Battery changes report an out-of-order set through the Host.
 */
#include "editors/alerts.h"

#include "image/memory_map.h"

namespace rv617 {
namespace {

// The personal length whose choice sets kManualAlertOverride in set_personal_alert.
constexpr std::uint8_t kContinuous = 255;

// The read-out of a stored length, when its list has an entry for it.
std::optional<std::string> readout(std::span<const Choice> lengths, std::uint8_t v) {
    // A stored value without a list entry gives nothing, so the read-out keeps its current text.
    if (const Choice* c = find_choice(lengths, v)) return std::string(c->readout);
    return std::nullopt;
}

int personal_index(std::uint8_t v) {
    return choice_index(kPersonalAlertChoices, v);
}

// The mail-drop dialog list's entry: 1..3 after its "Disable".
int mail_index(std::uint8_t v) {
    const int i = choice_index(kMailAlertChoices, v);
    // Shifted past the dialog's leading "Disable" entry; a value without an entry stays -1.
    return i < 0 ? -1 : i + 1;
}

bool mail_enabled(const PagerImage& image, int drop) {
    return image.get(mm::mail_drop_enable(drop)) != 0;
}

// Timer lists: entry 0 "disable", entries 1..4 the four times of a two-bit field.
int read_timer(const PagerImage& image, BitField enable, BitField time) {
    // Example: enable set with time field 2 gives entry 3; enable clear gives 0 whatever the time
    // field holds.
    return image.get(enable) ? image.get(time) + 1 : 0;
}

void set_timer(PagerImage& image, BitField enable, BitField time, int index) {
    // An index outside 0..4 changes nothing.
    if (index < 0 || index > 4) return;
    if (index == 0) {
        image.set(enable, 0);
        return;
    }
    image.set(enable, 1);
    image.set(time, static_cast<std::uint8_t>(index - 1));
}

}  // namespace

AlertReadouts read_Alert(const PagerImage& image) {
    AlertReadouts out;
    out[0] = readout(kPersonalAlertChoices, image.get(mm::kPersonalAlert));
    for (int i = 0; i < kMailDrops; ++i) {
        auto& r = out[static_cast<std::size_t>(i) + 1];
        // A disabled drop shows "--" whatever length it stores.
        r = mail_enabled(image, i) ? readout(kMailAlertChoices, image.get(mm::mail_drop_alert(i)))
                                   : std::optional<std::string>("--");
    }
    return out;
}

AlertDialogView open_alert_dialog(PagerImage& image) {
    AlertDialogView view;
    view.personal = personal_index(image.get(mm::kPersonalAlert));
    // Runs the setter so that the override bit is brought into line with the stored length.
    if (view.personal >= 0) set_personal_alert(image, view.personal);
    for (int i = 0; i < kMailDrops; ++i) {
        const int index =
            mail_enabled(image, i) ? mail_index(image.get(mm::mail_drop_alert(i))) : 0;
        view.mail[static_cast<std::size_t>(i)] = index;
        // A disabled drop gets index 0, which clears its enable bit again and leaves the stored
        // length as it is.
        if (index >= 0) set_mail_alert(image, i, index);
    }
    return view;
}

void set_personal_alert(PagerImage& image, int index) {
    if (index < 0 || index >= static_cast<int>(kPersonalAlertChoices.size())) return;
    const auto length =
        static_cast<std::uint8_t>(kPersonalAlertChoices[static_cast<std::size_t>(index)].code);
    image.set(mm::kPersonalAlert, length);
    // The override bit is 1 only for the length 255.
    image.set(mm::kManualAlertOverride, length == kContinuous ? 1 : 0);
}

void set_mail_alert(PagerImage& image, int drop, int index) {
    if (drop < 0 || drop >= kMailDrops || index < 0 || index > 3) return;
    if (index == 0) {
        image.set(mm::mail_drop_enable(drop), 0);
        return;
    }
    image.set(mm::mail_drop_enable(drop), 1);
    image.set(mm::mail_drop_alert(drop),
              static_cast<std::uint8_t>(kMailAlertChoices[static_cast<std::size_t>(index) - 1].code));
}

MenuView read_menu(const PagerImage& image) {
    MenuView view;
    view.disabled = disabled_menu_entries(image);
    // The tone list is shown only while the first entry's box is checked.
    view.tone_visible = view.disabled[0];
    return view;
}

MenuView store_menu(PagerImage& image, const std::array<bool, kMenuEntries>& disabled) {
    store_menu_entries(image, disabled);
    return {disabled, disabled[0]};
}

std::optional<MenuView> menu_box_changed(PagerImage& image, const ProgramState& state,
                                         const std::array<bool, kMenuEntries>& disabled) {
    // Stores nothing during a decode; state is only read here, so in_decode keeps its value.
    if (state.in_decode) return std::nullopt;
    return store_menu(image, disabled);
}

int tone_index(std::uint8_t code) {
    const int i = choice_index(kToneChoices, code, kToneAliases);
    return i < 0 ? 0 : i;  // any other code sounds the first tone
}

std::uint8_t tone_code(int index) {
    // An index outside the list falls back to the first tone.
    if (index < 0 || index >= static_cast<int>(kToneChoices.size())) index = 0;
    return static_cast<std::uint8_t>(kToneChoices[static_cast<std::size_t>(index)].code);
}

int read_tone(const PagerImage& image) {
    return tone_index(image.get(mm::kAlertTone));
}

void set_tone(PagerImage& image, int index) {
    if (index < 0 || index >= static_cast<int>(kToneChoices.size())) return;
    image.set(mm::kAlertTone, tone_code(index));
}

int read_lockout(const PagerImage& image) {
    return read_timer(image, mm::kLockoutEnable, mm::kLockoutTime);
}

int read_out_of_range(const PagerImage& image) {
    return read_timer(image, mm::kOutOfRangeEnable, mm::kOutOfRangeTime);
}

void set_lockout(PagerImage& image, int index) {
    set_timer(image, mm::kLockoutEnable, mm::kLockoutTime, index);
}

void set_out_of_range(PagerImage& image, int index) {
    set_timer(image, mm::kOutOfRangeEnable, mm::kOutOfRangeTime, index);
}

int battery_index(std::uint8_t value) {
    return choice_index(kBatteryChoices, value);
}

bool battery_in_order(const PagerImage& image) {
    return image.get(mm::kBatteryLow) < image.get(mm::kBatteryMed) &&
           image.get(mm::kBatteryMed) < image.get(mm::kBatteryHigh);
}

bool set_battery_level(PagerImage& image, int k, int index, Host& host) {
    if (k < 0 || k >= kBatteryLists || index < 0 || index >= static_cast<int>(kBatteryItems.size()))
        return false;
    image.set(mm::battery_level(k),
              static_cast<std::uint8_t>(kBatteryChoices[static_cast<std::size_t>(index)].code));
    // The low-level copy is refreshed on every change, even when list k is Med or High.
    image.set(mm::kBatteryLowCopy, image.get(mm::kBatteryLow));
    // When the thresholds are in order, no box is shown. Otherwise the new value stays stored
    // anyway.
    if (battery_in_order(image)) return false;
    host.tell(kBatteryOrderError, Icon::Critical);
    return true;
}

std::array<int, kBatteryLists> read_BatLev(const PagerImage& image,
                                           const std::array<int, kBatteryLists>& shown,
                                           Host& host) {
    std::array<int, kBatteryLists> out = shown;
    for (int k = 0; k < kBatteryLists; ++k) {
        const int index = battery_index(image.get(mm::battery_level(k)));
        auto& current = out[static_cast<std::size_t>(k)];
        // Values without an entry and unchanged selections are skipped, so only lists that change
        // can raise the box.
        if (index < 0 || index == current) continue;
        current = index;
        if (!battery_in_order(image)) host.tell(kBatteryOrderError, Icon::Critical);
    }
    return out;
}

bool battery_copy_follows(const PagerImage& image) {
    for (int k = 0; k < kBatteryLists; ++k)
        if (battery_index(image.get(mm::battery_level(k))) >= 0) return true;
    return false;
}

}  // namespace rv617
