/*
 * Declares every setting once, in dump order, as Setting values built by small helpers. flag_of,
 * choice_of and number_of read bit or byte fields through the Number codec, bytes_of spans a whole
 * region with a given codec, and letters_of gathers one place for each function bit. declare adds
 * them to one vector and then patches some of them with views, limits, aliases, fallbacks and
 * effects. all_settings builds that vector on first use and hands out a span over it; find_setting
 * and setting look names up in it by a linear scan.
 */
#include <stdexcept>
#include <tuple>

#include "settings/setting.h"

namespace rv617 {
namespace {

// The pager accepts capcodes of 21 bits.
constexpr Range kCapcodeRange{0, mm::kCapcodeMax};
// The three bands' frequencies, in units of 100 Hz.
const std::vector<Range> kFrequencyRanges = {{1300000, 1800000}, {4000000, 4990000}, {9290000, 9320000}};

// Flags keep the default Number codec. bits_place builds the mask from width and bit, so width 1
// at bit 3 gives 0x08, and the flag reads 0 or 1.
Setting flag_of(std::string name, std::string title, BitField f) {
    Setting s;
    s.name = std::move(name);
    s.title = std::move(title);
    s.kind = SettingKind::Flag;
    s.place = bits_place(f);
    return s;
}

// The span refers to the choice list without owning it, so the list must outlive the static vector
// of all_settings.
Setting choice_of(std::string name, std::string title, Place place, std::span<const Choice> choices) {
    Setting s;
    s.name = std::move(name);
    s.title = std::move(title);
    s.kind = SettingKind::Choice;
    s.place = place;
    s.choices = choices;
    return s;
}

Setting number_of(std::string name, std::string title, Place place, std::vector<Range> limits = {},
                  NumberText text = NumberText::Decimal) {
    Setting s;
    s.name = std::move(name);
    s.title = std::move(title);
    s.kind = SettingKind::Number;
    s.place = place;
    s.limits = std::move(limits);
    s.number_text = text;
    return s;
}

// A region is taken whole, every byte with mask 0xFF, so extent gives the full region for any
// codec except PromptSlot.
Setting bytes_of(std::string name, std::string title, SettingKind kind, Codec codec, Region r) {
    Setting s;
    s.name = std::move(name);
    s.title = std::move(title);
    s.kind = kind;
    s.codec = codec;
    s.place = {r.first, r.length, 0xFF};
    return s;
}

Region of(DigitField f) {
    return {f.address, f.length};
}

// Manual Alert Override sets the personal alert to continuous or to 8 seconds. Re-deriving only
// makes the length agree with the bit: a cleared bit keeps 2, 16 or 32 seconds.
bool length_agrees(std::uint8_t stored, std::size_t override_bit) {
    // Example: with the bit cleared, a stored 0x10 stays, while a stored 0xFF is rewritten to
    // by_value[0], 0x08. With the bit set, only 0xFF stays.
    return override_bit ? stored == 0xFF : stored != 0xFF;
}

// The four letters of one kind of function bit of capcode 1..4: A to D.
Setting letters_of(std::string kind, std::string title, int capcode) {
    // The layout comes from the capcode's function group, so each capcode's letters land in its
    // own group's bytes.
    const mm::FunctionGroupLayout l = mm::function_group(mm::function_group_of_capcode(capcode));
    Setting s;
    s.name = "function_" + kind + "_" + std::to_string(capcode);
    s.title = "function bit " + title + " of capcode " + std::to_string(capcode);
    s.kind = SettingKind::Text;
    s.codec = Codec::Letters;
    // Element order is letter order, A first. Enables count from bit 0 up (A = 0x01), priorities
    // from bit 7 down (A = 0x80). Displays take a nibble each, two letters to a byte, A being the
    // high nibble of the first byte. Types take a whole byte each, and any kind not named above
    // falls to the types layout.
    for (int bit = 0; bit < mm::kFunctionBits; ++bit) {
        if (kind == "enables") {
            s.elements.push_back({l.enable_address, 1, 1u << bit});
        } else if (kind == "priorities") {
            s.elements.push_back({l.priority_address, 1, 0x80u >> bit});
        } else if (kind == "displays") {
            s.elements.push_back({l.display_address + bit / 2, 1, bit % 2 == 0 ? 0xF0u : 0x0Fu});
        } else {
            s.elements.push_back({l.type_address + bit, 1, 0xFF});
        }
    }
    if (kind == "enables") s.choices = kFunctionEnableChoices;
    if (kind == "priorities") s.choices = kFunctionPriorityChoices;
    if (kind == "displays") {
        // 4 shows as "I" too; the pager has nothing above it, shown as "A" as the window repairs it.
        static constexpr std::array<Alias, 1> kIdeo = {{{4, 3}}};
        s.choices = kFunctionDisplayChoices;
        s.aliases = kIdeo;
        // The fallback is a position in kFunctionDisplayChoices, not a code.
        s.fallback = 2;
    }
    if (kind == "types") {
        s.choices = kMessageTypeChoices;
        s.number_text = NumberText::TypeLetter;
    }
    // place holds the first element, so code that reads only a setting's place reads letter A.
    // extent goes through every element.
    s.place = s.elements.front();
    return s;
}

std::vector<Setting> declare() {
    std::vector<Setting> all;
    // add returns a reference into the vector, which the next emplace_back may move. Each patch on
    // the returned setting must therefore be made before the next add.
    auto add = [&all](Setting s) -> Setting& { return all.emplace_back(std::move(s)); };

    // Identity.
    add(bytes_of("id_model", "pager model", SettingKind::Text, Codec::Text, mm::kIdModel));
    add(bytes_of("id_board", "board version", SettingKind::Text, Codec::Text, mm::kIdBoard));
    add(bytes_of("id_software", "software version", SettingKind::Text, Codec::Text, mm::kIdSoftware));
    add(number_of("written_mark", "written mark", byte_place(mm::kWrittenMark)));
    add(bytes_of("signature_head", "signature at the start", SettingKind::Text, Codec::Hex, mm::kSignatureHead));
    add(bytes_of("signature_tail", "signature at the end", SettingKind::Text, Codec::Hex, mm::kSignatureTail));

    // Capcodes and function bits.
    for (int i = 0; i < mm::kCapcodes; ++i) {
        const std::string n = std::to_string(i + 1);
        // The record's mask covers 23 bits over three bytes, leaving the top bit of the first byte
        // outside the setting; limits further hold the value to kCapcodeRange.
        add(number_of("capcode_record_" + n, "capcode " + n, {mm::capcode_record(i), 3, 0x7FFFFF},
                      {kCapcodeRange}, NumberText::Capcode));
        add(flag_of("capcode_enable_" + n, "capcode " + n + " enabled", mm::capcode_enable(i)));
    }
    // Function letters are declared for capcodes 1 to kFunctionGroups: four settings each, all
    // built by letters_of.
    for (int capcode = 1; capcode <= mm::kFunctionGroups; ++capcode) {
        add(letters_of("enables", "enables", capcode));
        add(letters_of("priorities", "priority alerts", capcode));
        add(letters_of("displays", "displays", capcode));
        add(letters_of("types", "message types", capcode));
    }
    // k 0 and 1 name capcodes 5 and 6.
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::to_string(5 + k);
        add(choice_of("cap" + n + "_message_type", "message type of capcode " + n,
                      byte_place(mm::cap56_message_type(k)), kMessageTypeChoices));
    }

    // Frequency and synthesiser.
    add(choice_of("band_digit", "band", byte_place(mm::kBandDigit), kBandChoices)).view_of =
        "frequency";
    {
        // The frequency is held as decimal digits in units of 100 Hz and limited to the three
        // bands: 1530000 is 153.0000 MHz, inside the first band. band_digit, declared just before
        // as its view, shares these bits, so setting_at skips it and encode only checks that it
        // agrees.
        Setting& f = add(bytes_of("frequency", "frequency", SettingKind::Number, Codec::Digits, of(mm::kFrequency)));
        f.limits = kFrequencyRanges;
        f.number_text = NumberText::Frequency;
    }
    add(choice_of("spacing_code", "channel spacing", byte_place(mm::kSpacingCode), kSpacingCodeChoices));
    // The divider words are masked numbers without limits, written as hexadecimal in text.
    add(number_of("ref_word", "reference divider word", {mm::kRefWord.address, 2, 0xFFFF}, {},
                  NumberText::HexWord));
    add(number_of("main_word", "main divider word", {mm::kMainWord.address, 3, 0xFFFFFF}, {},
                  NumberText::HexWord));
    // Both timing bytes are also targets of baud_code's effects, so a baud change rewrites them.
    add(number_of("baud_timing_a", "first baud timing byte", byte_place(mm::kBaudTimingA)));
    add(number_of("baud_timing_b", "second baud timing byte", byte_place(mm::kBaudTimingB)));

    // Options.
    add(choice_of("cap5_display", "display of capcode 5", bits_place(mm::kCap5Display), kDisplayChoices));
    add(choice_of("cap6_display", "display of capcode 6", bits_place(mm::kCap6Display), kDisplayChoices));
    add(flag_of("cap5_priority", "priority alert of capcode 5", mm::kCap5Priority));
    add(flag_of("cap6_priority", "priority alert of capcode 6", mm::kCap6Priority));
    {
        Setting& baud = add(choice_of("baud_code", "baud rate", bits_place(mm::kBaudCode), kBaudChoices));
        std::vector<std::uint8_t> a, b;
        // by_value is indexed by choice position, so kBaudTiming must list its timings in the
        // order of kBaudChoices.
        for (const BaudTiming& t : kBaudTiming) {
            a.push_back(t.timing_a);
            b.push_back(t.timing_b);
        }
        baud.effects = {{byte_place(mm::kBaudTimingA), a}, {byte_place(mm::kBaudTimingB), b}};
    }
    add(choice_of("polarity", "signal polarity", bits_place(mm::kPolarity), kPolarityChoices));
    add(flag_of("freq_mod_disabled", "frequency modification disabled", mm::kFreqModDisabled));
    add(flag_of("password_required", "password required", mm::kPasswordRequired));
    add(flag_of("password_modification", "password modification", mm::kPasswordModification));
    add(flag_of("direct_show_lamp", "direct show lamp", mm::kDirectShowLamp));
    add(flag_of("duplicate_msg_disabled", "duplicate messages disabled", mm::kDuplicateMsgDisabled));
    add(flag_of("counter_out_disabled", "counter out disabled", mm::kCounterOutDisabled));
    // Discarding error messages switches the pager's error handling with it.
    add(flag_of("keep_error_messages", "error messages kept", mm::kKeepErrorMessages)).effects = {
        {byte_place(mm::kErrorFilter), {0x1F, 0x18}}, {bits_place(mm::kErrorHandling), {1, 3}}};
    add(flag_of("lowcell_alert", "low-battery alert", mm::kLowcellAlert));
    add(flag_of("display_source", "display source", mm::kDisplaySource));
    add(flag_of("vibration_and_beep", "vibration and beep", mm::kVibrationAndBeep));
    add(flag_of("long_message", "long messages", mm::kLongMessage));
    add(choice_of("date_format", "date display", bits_place(mm::kDateFormat), kDateChoices));
    add(choice_of("paging_disp_mode", "paging display mode", bits_place(mm::kPagingDispMode),
                  kDispModeChoices));
    add(flag_of("air_program", "air programming", mm::kAirProgram));
    // A set bit writes 0xFF to the personal alert and a cleared bit writes 0x08. apply_effects
    // always writes; derive_effects spares a length that length_agrees accepts.
    add(flag_of("manual_alert_override", "manual alert override", mm::kManualAlertOverride))
        .effects = {{byte_place(mm::kPersonalAlert), {0x08, 0xFF}, length_agrees}};
    add(choice_of("reminder_duration", "reminder duration", bits_place(mm::kReminderDuration),
                  kReminderChoices));
    add(flag_of("manual_write_disabled", "manual write disabled", mm::kManualWriteDisabled));
    // The codes in kLogoFontAliases report the position of the entry they are shown as.
    add(choice_of("logo_font", "logo font", bits_place(mm::kLogoFont), kLogoFontChoices)).aliases =
        kLogoFontAliases;
    // error_handling and error_filter are also targets of keep_error_messages. A cleared flag
    // writes 0x1F to the filter and 1 to the handling bits; a set flag writes 0x18 and 3.
    add(number_of("error_handling", "error handling", bits_place(mm::kErrorHandling)));
    add(number_of("error_filter", "error filter", byte_place(mm::kErrorFilter)));
    add(flag_of("two_line_mode", "two-line mode", mm::kTwoLineMode));

    // Alerts and status.
    add(choice_of("personal_alert", "personal alert length", byte_place(mm::kPersonalAlert),
                  kPersonalAlertChoices));
    // Mail drops 1 to 5, each an enable flag followed by its alert length.
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        add(flag_of("mail_drop_enable_" + n, "alert of mail drop " + n, mm::mail_drop_enable(i)));
        add(choice_of("mail_drop_alert_" + n, "alert length of mail drop " + n,
                      byte_place(mm::mail_drop_alert(i)), kMailAlertChoices));
    }
    {
        // The menu is a Choice kind over whole bytes; its Menu codec, not the Number one, decides
        // how those bytes map to kMenuChoices.
        Setting& menu = add(bytes_of("pager_menu", "pager menu entries disabled", SettingKind::Choice, Codec::Menu,
                                     mm::kPagerMenu));
        menu.choices = kMenuChoices;
    }
    {
        // Aliased codes show as their entry, and the fallback shows any remaining code as entry 0
        // while the byte keeps its code.
        Setting& tone =
            add(choice_of("alert_tone", "alert tone", byte_place(mm::kAlertTone), kToneChoices));
        tone.aliases = kToneAliases;
        tone.fallback = 0;  // any other code sounds "Tone 1"
    }
    add(flag_of("lockout_enable", "sequential lockout", mm::kLockoutEnable));
    add(choice_of("lockout_time", "sequential lockout time", bits_place(mm::kLockoutTime),
                  kLockoutTimeChoices));
    add(flag_of("out_of_range_enable", "out-of-range alert", mm::kOutOfRangeEnable));
    add(choice_of("out_of_range_time", "out-of-range time", bits_place(mm::kOutOfRangeTime),
                  kOutOfRangeTimeChoices));
    for (const auto& [name, title, f] :
         {std::tuple{"battery_low", "battery level low", mm::kBatteryLow},
          std::tuple{"battery_med", "battery level medium", mm::kBatteryMed},
          std::tuple{"battery_high", "battery level high", mm::kBatteryHigh},
          std::tuple{"battery_low_copy", "copy of the battery level low", mm::kBatteryLowCopy}}) {
        // Each battery level is a one-byte choice of kBatteryChoices shown in hundredths of a
        // volt; the copy of the low level is a setting of its own.
        add(choice_of(name, title, byte_place(f), kBatteryChoices)).number_text = NumberText::Volts;
    }
    // Contrast may only be given 1 to 8, though its byte can hold up to 255.
    add(number_of("contrast", "screen contrast", byte_place(mm::kContrast), {{1, 8}}));
    // The password uses the Digits codec, like the frequency, but is a Text kind, so it reads as
    // characters rather than as a number with limits.
    add(bytes_of("password", "pager password", SettingKind::Text, Codec::Digits, of(mm::kPassword)));

    // Prompts.
    add(choice_of("prompt_language", "prompt language", bits_place(mm::kPromptLanguage),
                  kLanguageChoices));
    add(number_of("translation_language", "character translation", bits_place(mm::kTranslationLanguage)));
    add(number_of("logo_mode", "logo mode", bits_place(mm::kLogoMode)));
    // One setting for each prompt slot, named prompt_0 onward; the slot at kLogoPrompt is titled
    // as the power-up logo. slot drives extent and covered, which read that slot's attribute,
    // length and text.
    for (int k = 0; k < mm::kPromptSlots; ++k) {
        Setting& p = add(bytes_of("prompt_" + std::to_string(k),
                                  k == mm::kLogoPrompt ? "power-up logo" : "prompt " + std::to_string(k),
                                  SettingKind::Text, Codec::PromptSlot, mm::prompt_slot_bytes(k)));
        p.slot = k;
    }
    return all;
}

}  // namespace

std::span<const Setting> all_settings() {
    // A function-local static builds the list on the first call only, so the declarations run once
    // and the span and pointers handed out stay valid for the rest of the program.
    static const std::vector<Setting> all = declare();
    return all;
}

const Setting* find_setting(std::string_view name) {
    // A linear scan, in which the first setting of a name wins.
    for (const Setting& s : all_settings())
        if (s.name == name) return &s;
    return nullptr;
}

const Setting& setting(std::string_view name) {
    if (const Setting* s = find_setting(name)) return *s;
    // Unlike find_setting, an unknown name throws here instead of returning nullptr.
    throw std::logic_error("no setting named " + std::string(name));
}

}  // namespace rv617
