#include "editors/alerts.h"

#include "image/memory_map.h"

namespace rv617 {
namespace {

constexpr std::array<std::uint8_t, 5> kPersonalLengths = {2, 8, 16, 32, 255};
constexpr std::uint8_t kContinuous = 255;
// Stored length of the mail-drop entries "Beep", "1 sec", "16 sec" (entries 1..3).
constexpr std::array<std::uint8_t, 3> kMailLengths = {0, 1, 16};
constexpr std::array<std::uint8_t, 5> kToneCodes = {1, 4, 5, 6, 32};

std::optional<std::string> personal_readout(std::uint8_t v) {
    switch (v) {
        case 2:
            return "02";
        case 8:
            return "08";
        case 16:
            return "16";
        case 32:
            return "32";
        case kContinuous:
            return "CT";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> mail_readout(std::uint8_t v) {
    switch (v) {
        case 0:
            return "BP";
        case 1:
            return "01";
        case 16:
            return "16";
        default:
            return std::nullopt;
    }
}

int personal_index(std::uint8_t v) {
    for (std::size_t i = 0; i < kPersonalLengths.size(); ++i)
        if (kPersonalLengths[i] == v) return static_cast<int>(i);
    return -1;
}

int mail_index(std::uint8_t v) {
    for (std::size_t i = 0; i < kMailLengths.size(); ++i)
        if (kMailLengths[i] == v) return static_cast<int>(i) + 1;
    return -1;
}

bool mail_enabled(const PagerImage& image, int drop) {
    return image.get(mm::mail_drop_enable(drop)) != 0;
}

// Timer lists: entry 0 "disable", entries 1..4 the four times of a two-bit field.
int read_timer(const PagerImage& image, BitField enable, BitField time) {
    return image.get(enable) ? image.get(time) + 1 : 0;
}

void set_timer(PagerImage& image, BitField enable, BitField time, int index) {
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
    out[0] = personal_readout(image.get(mm::kPersonalAlert));
    for (int i = 0; i < kMailDrops; ++i) {
        auto& r = out[static_cast<std::size_t>(i) + 1];
        r = mail_enabled(image, i) ? mail_readout(image.get(mm::mail_drop_alert(i)))
                                   : std::optional<std::string>("--");
    }
    return out;
}

AlertDialogView open_alert_dialog(PagerImage& image) {
    AlertDialogView view;
    view.personal = personal_index(image.get(mm::kPersonalAlert));
    if (view.personal >= 0) set_personal_alert(image, view.personal);
    for (int i = 0; i < kMailDrops; ++i) {
        const int index =
            mail_enabled(image, i) ? mail_index(image.get(mm::mail_drop_alert(i))) : 0;
        view.mail[static_cast<std::size_t>(i)] = index;
        if (index >= 0) set_mail_alert(image, i, index);
    }
    return view;
}

void set_personal_alert(PagerImage& image, int index) {
    if (index < 0 || index >= static_cast<int>(kPersonalLengths.size())) return;
    const std::uint8_t length = kPersonalLengths[static_cast<std::size_t>(index)];
    image.set(mm::kPersonalAlert, length);
    image.set(mm::kManualAlertOverride, length == kContinuous ? 1 : 0);
}

void set_mail_alert(PagerImage& image, int drop, int index) {
    if (drop < 0 || drop >= kMailDrops || index < 0 || index > 3) return;
    if (index == 0) {
        image.set(mm::mail_drop_enable(drop), 0);
        return;
    }
    image.set(mm::mail_drop_enable(drop), 1);
    image.set(mm::mail_drop_alert(drop), kMailLengths[static_cast<std::size_t>(index) - 1]);
}

MenuView read_menu(const PagerImage& image) {
    MenuView view;
    view.disabled.fill(true);
    for (int i = 0; i < mm::kPagerMenu.length; ++i) {
        const std::uint8_t code = image.get(mm::pager_menu_byte(i));
        if (code >= kMenuCodeFirst && code < kMenuCodeFirst + kMenuEntries)
            view.disabled[static_cast<std::size_t>(code - kMenuCodeFirst)] = false;
    }
    view.tone_visible = view.disabled[0];
    return view;
}

MenuView store_menu(PagerImage& image, const std::array<bool, kMenuEntries>& disabled) {
    int n = mm::kPagerMenu.length - 1;
    for (int b = kMenuEntries - 1; b >= 0; --b) {
        if (disabled[static_cast<std::size_t>(b)]) continue;
        image.set(mm::pager_menu_byte(n), static_cast<std::uint8_t>(kMenuCodeFirst + b));
        --n;
    }
    for (; n >= 0; --n) image.set(mm::pager_menu_byte(n), kMenuEmpty);
    return {disabled, disabled[0]};
}

std::optional<MenuView> menu_box_changed(PagerImage& image, const ProgramState& state,
                                         const std::array<bool, kMenuEntries>& disabled) {
    if (state.in_decode) return std::nullopt;
    return store_menu(image, disabled);
}

int tone_index(std::uint8_t code) {
    if (code == 32) return 4;
    if (code >= 4 && code <= 7) return code - 3;
    return 0;
}

std::uint8_t tone_code(int index) {
    if (index < 0 || index >= static_cast<int>(kToneCodes.size())) return kToneCodes[0];
    return kToneCodes[static_cast<std::size_t>(index)];
}

int read_tone(const PagerImage& image) {
    return tone_index(image.get(mm::kAlertTone));
}

void set_tone(PagerImage& image, int index) {
    if (index < 0 || index >= static_cast<int>(kToneCodes.size())) return;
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
    for (std::size_t i = 0; i < kBatteryItems.size(); ++i)
        if (kBatteryItems[i].value == value) return static_cast<int>(i);
    return -1;
}

bool battery_in_order(const PagerImage& image) {
    return image.get(mm::kBatteryLow) < image.get(mm::kBatteryMed) &&
           image.get(mm::kBatteryMed) < image.get(mm::kBatteryHigh);
}

bool set_battery_level(PagerImage& image, int k, int index, Host& host) {
    if (k < 0 || k >= kBatteryLists || index < 0 || index >= static_cast<int>(kBatteryItems.size()))
        return false;
    image.set(mm::battery_level(k), kBatteryItems[static_cast<std::size_t>(index)].value);
    image.set(mm::kBatteryLowCopy, image.get(mm::kBatteryLow));
    if (battery_in_order(image)) return false;
    host.tell(kBatteryOrderError, Icon::Critical);
    return true;
}

std::array<int, kBatteryLists> read_BatLev(PagerImage& image,
                                           const std::array<int, kBatteryLists>& shown,
                                           Host& host) {
    std::array<int, kBatteryLists> out = shown;
    for (int k = 0; k < kBatteryLists; ++k) {
        const int index = battery_index(image.get(mm::battery_level(k)));
        auto& current = out[static_cast<std::size_t>(k)];
        if (index < 0 || index == current) continue;
        current = index;
        set_battery_level(image, k, index, host);
    }
    return out;
}

}  // namespace rv617
