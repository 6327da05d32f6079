/*
 * Decodes every named setting of a pager image into a list of report entries without a window.
 * report_image runs six section builders in a fixed order on a copy of the image. Each builder
 * appends entries through Report::add, and each entry holds a decoded value, a dump text and the
 * byte masks the setting reads. diff_images builds two such reports and pairs their entries by
 * position. It lists each entry whose value differs, then each byte whose changed bits lie outside
 * the masks of those differing entries.
 */
#include "editors/image_report.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

#include "common/cp1252.h"
#include "common/program_state.h"
#include "editors/alerts.h"
#include "editors/capcode.h"
#include "editors/frequency_editor.h"
#include "editors/frequency_tables.h"
#include "editors/function_bits.h"
#include "editors/prompt_editor.h"
#include "editors/russian_glyphs.h"
#include "editors/synthesiser.h"
#include "image/field_map.h"

namespace rv617 {
namespace {

using Json = nlohmann::ordered_json;

// A memory-map entry with the name it has in image/memory_map.h.
#define RV617_NAMED(x) \
    { #x, mm::x }

// Pairs a memory-map spelling with its bit field; bound_options turns the spelling into the report
// name, so "kCap5Display" becomes "cap5_display".
struct NamedBits {
    const char* name;
    BitField field;
};
// The bound options of the field map, by their memory-map names.
const std::array<NamedBits, 24> kBoundNames = {{
    RV617_NAMED(kCap5Display),
    RV617_NAMED(kCap6Display),
    RV617_NAMED(kCap5Priority),
    RV617_NAMED(kCap6Priority),
    RV617_NAMED(kBaudCode),
    RV617_NAMED(kPolarity),
    RV617_NAMED(kFreqModDisabled),
    RV617_NAMED(kPasswordRequired),
    RV617_NAMED(kPasswordModification),
    RV617_NAMED(kDirectShowLamp),
    RV617_NAMED(kDuplicateMsgDisabled),
    RV617_NAMED(kCounterOutDisabled),
    RV617_NAMED(kKeepErrorMessages),
    RV617_NAMED(kLowcellAlert),
    RV617_NAMED(kDisplaySource),
    RV617_NAMED(kVibrationAndBeep),
    RV617_NAMED(kLongMessage),
    RV617_NAMED(kDateFormat),
    RV617_NAMED(kPagingDispMode),
    RV617_NAMED(kAirProgram),
    RV617_NAMED(kManualAlertOverride),
    RV617_NAMED(kReminderDuration),
    RV617_NAMED(kManualWriteDisabled),
    RV617_NAMED(kLogoFont),
}};

// The dump text of a value that has none of its own. Strings pass through, booleans become
// "on"/"off", and arrays are joined with ", " ("none" when empty). Anything else is its JSON dump,
// so 12 becomes "12".
std::string text_of(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "on" : "off";
    if (v.is_array()) {
        if (v.empty()) return "none";
        std::string out;
        for (const auto& e : v) out += (out.empty() ? "" : ", ") + text_of(e);
        return out;
    }
    return v.dump();
}

// Splits hundredths into volts and hundredths: 345 gives "3.45V", 5 gives "0.05V".
std::string hundredths_volts(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.%02dV", v / 100, v % 100);
    return buf;
}

// Collects the entries in call order; that order is the report's order, and diff_images relies on
// it.
class Report {
  public:
    std::vector<ReportField> fields;

    void add(std::string name, Json value, std::vector<std::pair<int, std::uint8_t>> bits,
             std::string text = {}) {
        // An explicit text wins; the frequency, PLL words and prompts pass one so the dump shows
        // more than the stored value.
        if (text.empty()) text = text_of(value);
        fields.push_back({std::move(name), std::move(value), std::move(text), std::move(bits)});
    }
    // Mask of width bits shifted up by bit: width 2 at bit 3 gives 0b11 << 3 = 0x18, one entry for
    // the single byte.
    static std::vector<std::pair<int, std::uint8_t>> of(BitField f) {
        return {{f.address, static_cast<std::uint8_t>(((1u << f.width) - 1u) << f.bit)}};
    }
    static std::vector<std::pair<int, std::uint8_t>> of(ByteField f) { return {{f.address, 0xFF}}; }
    // Every byte from first to last inclusive, each with the full mask 0xFF.
    static std::vector<std::pair<int, std::uint8_t>> of(Region r) {
        std::vector<std::pair<int, std::uint8_t>> out;
        for (int a = r.first; a <= r.last(); ++a) out.push_back({a, 0xFF});
        return out;
    }
    static std::vector<std::pair<int, std::uint8_t>> of(WordField f) {
        return of(Region{f.address, f.length});
    }
    static std::vector<std::pair<int, std::uint8_t>> of(DigitField f) {
        return of(Region{f.address, f.length});
    }
};

// The raw bytes of a text region are code page 1252; they are converted so the JSON value is
// UTF-8.
std::string cp1252_text(const PagerImage& image, Region r) {
    const auto bytes = image.region(r);
    return cp1252_to_utf8(std::string(bytes.begin(), bytes.end()));
}

void identity(Report& r, const PagerImage& image) {
    r.add("id_model", cp1252_text(image, mm::kIdModel), Report::of(mm::kIdModel));
    r.add("id_board", cp1252_text(image, mm::kIdBoard), Report::of(mm::kIdBoard));
    r.add("id_software", cp1252_text(image, mm::kIdSoftware), Report::of(mm::kIdSoftware));
    r.add("written_mark", image.get(mm::kWrittenMark), Report::of(mm::kWrittenMark));
    // Signatures are reported as spaced upper-case hex such as "0A FF". The text is also the
    // value, so any changed byte shows as a difference.
    for (const auto& [name, region] : {std::pair{"signature_head", mm::kSignatureHead},
                                       std::pair{"signature_tail", mm::kSignatureTail}}) {
        std::string text;
        for (std::uint8_t b : image.region(region)) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02X", b);
            text += (text.empty() ? "" : " ") + std::string(buf);
        }
        r.add(name, text, Report::of(region));
    }
}

// Takes a writable image because reading the function summaries can rewrite display nibbles;
// report_image passes its own copy.
void capcodes(Report& r, PagerImage& image) {
    for (int i = 0; i < mm::kCapcodes; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::uint32_t value = capcode_value(image, i);
        auto bits = Report::of(Region{mm::capcode_record(i), 3});
        // The top bit of the record's first byte is left out of this mask, so a change in that bit
        // alone is not explained by the record entry.
        bits.front().second = 0x7F;  // the enable bit is the "ON" box's
        r.add("capcode_record_" + n, value, bits, capcode_text(value));
        r.add("capcode_enable_" + n, image.get(mm::capcode_enable(i)) != 0,
              Report::of(mm::capcode_enable(i)));
    }
    // The summaries beside capcodes 1 to 4, as the window shows them. Reading the display
    // summary repairs display types the pager does not have, as the window's decode does.
    const FunctionSummaries s = read_function_summaries(image);
    // Walks capcodes 1 to 4 and maps each to its group (capcode 1 is group 3), so the names carry
    // the capcode number. The dereference relies on capcode_group giving a group for 1 to 4.
    for (int capcode = 1; capcode <= kFunctionGroups; ++capcode) {
        const int g = *capcode_group(capcode);
        const auto i = static_cast<std::size_t>(g);
        const FunctionGroupLayout l = function_group_layout(g);
        const std::string n = std::to_string(capcode);
        // Enables take the low nibble and priorities the high nibble of their bytes. Displays span
        // two bytes, and types span four bytes, one per bit A-D.
        r.add("function_enables_" + n, s.enable[i], {{l.enable_address, 0x0F}});
        r.add("function_priorities_" + n, s.priority[i], {{l.priority_address, 0xF0}});
        r.add("function_displays_" + n, s.display[i], Report::of(Region{l.display_address, 2}));
        r.add("function_types_" + n, s.type[i], Report::of(Region{l.type_address, 4}));
    }
    for (int k = 0; k < 2; ++k) {
        const int index = read_cap_type(image, k);
        const ByteField f = mm::cap56_message_type(k);
        // A stored value with a list entry shows that entry's text. Any other value, such as 2,
        // has index -1 and is reported as the raw byte.
        const Json v = index >= 0 ? Json(kMessageTypeItems[static_cast<std::size_t>(index)])
                                  : Json(image.get(f));
        r.add("cap" + std::to_string(5 + k) + "_message_type", v, Report::of(f));
    }
}

void frequency(Report& r, const PagerImage& image) {
    // A default ProgramState, because the frequency helpers take one; it is dropped when the
    // section ends.
    ProgramState state;
    const std::optional<int> band = band_from_stored_frequency(image, state);
    // The band's list item when the stored frequency maps to a band, else the raw band digit.
    r.add("band_digit", band ? Json(band_info(*band).item) : Json(image.get(mm::kBandDigit)),
          Report::of(mm::kBandDigit));
    const FreqDisplay shown = read_freq(image, state);
    const std::int64_t f = stored_frequency(image);
    char mhz[32];
    // The stored frequency counts units of 0.0001 MHz, so 1530125 prints "153.0125 MHz" after the
    // shown text.
    std::snprintf(mhz, sizeof mhz, "%s (%lld.%04lld MHz)", shown.freq.c_str(),
                  static_cast<long long>(f / 10000), static_cast<long long>(f % 10000));
    r.add("frequency", f, Report::of(mm::kFrequency), mhz);
    const std::uint8_t code = image.get(mm::kSpacingCode);
    const std::optional<float> khz = spacing_of_code(code);
    // The spacing's text when the code maps to one, else the raw code.
    r.add("spacing_code", khz ? Json(spacing_text(*khz)) : Json(code),
          Report::of(mm::kSpacingCode));
    // The PLL words keep their raw numbers as values, while the dump shows the reference and main
    // texts the frequency display computes.
    r.add("ref_word", image.get(mm::kRefWord), Report::of(mm::kRefWord), shown.pll.r);
    r.add("main_word", image.get(mm::kMainWord), Report::of(mm::kMainWord), shown.pll.n);
    r.add("baud_timing_a", image.get(mm::kBaudTimingA), Report::of(mm::kBaudTimingA));
    r.add("baud_timing_b", image.get(mm::kBaudTimingB), Report::of(mm::kBaudTimingB));
}

// Strips spaces at both ends only, so " Large Font " becomes "Large Font".
std::string trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

void bound_options(Report& r, const PagerImage& image) {
    // Finds the field_map binding with the same address, bit and width; if several match, the last
    // one is kept.
    for (const NamedBits& n : kBoundNames) {
        const FieldBinding* b = nullptr;
        for (const FieldBinding& candidate : field_map())
            if (candidate.address == n.field.address && candidate.bit == n.field.bit &&
                candidate.width == n.field.width)
                b = &candidate;
        const std::uint8_t stored = image.get(n.field);
        Json v = stored;
        // Checkbox bindings report a boolean (any non-zero byte is on). List bindings report the
        // trimmed item text when the decoded index is within the items. Unbound fields and
        // undecodable values keep the raw number.
        if (b && (b->kind == FieldKind::Chk || b->kind == FieldKind::ChkN)) {
            v = stored != 0;
        } else if (b) {
            const std::optional<int> index = decode_field(*b, image);
            if (index && *index >= 0 && *index < static_cast<int>(b->items.size()))
                v = trimmed(b->items[static_cast<std::size_t>(*index)].text);
        }
        r.add(report_name(n.name), v, Report::of(n.field));
    }
    // Settings outside the named table, reported as raw bytes, and one as a boolean.
    r.add("error_handling", image.get(mm::kErrorHandling), Report::of(mm::kErrorHandling));
    r.add("error_filter", image.get(mm::kErrorFilter), Report::of(mm::kErrorFilter));
    r.add("two_line_mode", image.get(mm::kTwoLineMode) != 0, Report::of(mm::kTwoLineMode));
}

// The alert-length dialog's entry for a stored length; the value itself when it has none.
template <std::size_t N>
Json alert_entry(int stored, const std::array<const char*, N>& items,
                 const std::array<int, N>& values) {
    // Linear search of two parallel arrays; the first equal value gives its item, and a length
    // with no entry is reported as the number itself.
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == stored) return items[i];
    return stored;
}

void alerts_and_status(Report& r, const PagerImage& image) {
    // The five lengths pair one-to-one with kPersonalItems, so 16 reports the third item.
    r.add("personal_alert",
          alert_entry(image.get(mm::kPersonalAlert), kPersonalItems, {2, 8, 16, 32, 255}),
          Report::of(mm::kPersonalAlert));
    // The lengths of the mail drops' list after its "Disable".
    const std::array<const char*, 3> mail_lengths = {kMailAlertItems[1], kMailAlertItems[2],
                                                     kMailAlertItems[3]};
    // Stored lengths 0, 1 and 16 map to list entries 1, 2 and 3; a stored 1 reports
    // kMailAlertItems[2].
    for (int i = 0; i < kMailDrops; ++i) {
        const std::string n = std::to_string(i + 1);
        r.add("mail_drop_enable_" + n, image.get(mm::mail_drop_enable(i)) != 0,
              Report::of(mm::mail_drop_enable(i)));
        // The stored length stays while the drop's alert is disabled: shown all the same.
        r.add("mail_drop_alert_" + n,
              alert_entry(image.get(mm::mail_drop_alert(i)), mail_lengths, {0, 1, 16}),
              Report::of(mm::mail_drop_alert(i)));
    }

    const MenuView menu = read_menu(image);
    // The menu is reported as the captions of its disabled entries; with none disabled the list is
    // empty and the dump shows "none".
    Json disabled = Json::array();
    for (std::size_t b = 0; b < kMenuCaptions.size(); ++b)
        if (menu.disabled[b]) disabled.push_back(kMenuCaptions[b]);
    r.add("pager_menu", disabled, Report::of(mm::kPagerMenu));
    r.add("alert_tone", kToneItems[static_cast<std::size_t>(read_tone(image))],
          Report::of(mm::kAlertTone));

    // The enable bits as settings of their own; the times as their list entries (entry 0 of
    // either list is the disabled state, so a time t is entry t + 1).
    r.add("lockout_enable", image.get(mm::kLockoutEnable) != 0, Report::of(mm::kLockoutEnable));
    r.add("lockout_time", kLockoutItems[image.get(mm::kLockoutTime) + 1u],
          Report::of(mm::kLockoutTime));
    r.add("out_of_range_enable", image.get(mm::kOutOfRangeEnable) != 0,
          Report::of(mm::kOutOfRangeEnable));
    r.add("out_of_range_time", kOutOfRangeItems[image.get(mm::kOutOfRangeTime) + 1u],
          Report::of(mm::kOutOfRangeTime));

    // The low level's copy is reported on its own, so a copy that no longer follows the level
    // shows up in a diff.
    for (const auto& [name, f] :
         {std::pair{"battery_low", mm::kBatteryLow}, std::pair{"battery_med", mm::kBatteryMed},
          std::pair{"battery_high", mm::kBatteryHigh},
          std::pair{"battery_low_copy", mm::kBatteryLowCopy}}) {
        // The list's entry, or the value in the same form when the list has none.
        const int index = battery_index(image.get(f));
        // A byte of 250 without a list entry reads "2.50V".
        r.add(name,
              index >= 0 ? std::string(kBatteryItems[static_cast<std::size_t>(index)].text)
                         : hundredths_volts(image.get(f)),
              Report::of(f));
    }
    r.add("contrast", image.get(mm::kContrast), Report::of(mm::kContrast));

    std::string digits;
    // Each password byte 0..9 becomes its digit and anything else '?', so bytes 1, 2, 0x0A give
    // "12?".
    for (std::uint8_t d : image.region(Region{mm::kPassword.address, mm::kPassword.length}))
        digits += d <= 9 ? static_cast<char>('0' + d) : '?';
    r.add("password", digits, Report::of(mm::kPassword));
}

void prompts(Report& r, const PagerImage& image) {
    const std::optional<int> language = stored_language_index(image);
    r.add("prompt_language",
          language ? Json(std::string(kLanguageNames[static_cast<std::size_t>(*language)]))
                   : Json(image.get(mm::kPromptLanguage)),
          Report::of(mm::kPromptLanguage));
    r.add("translation_language", image.get(mm::kTranslationLanguage),
          Report::of(mm::kTranslationLanguage));
    r.add("logo_mode", image.get(mm::kLogoMode), Report::of(mm::kLogoMode));
    // Under "Russian" the prompts after the logo are codes of the pager's Russian font.
    const bool russian = language == kRussianIndex;
    for (int k = 0; k < mm::kPromptSlots; ++k) {
        const PromptText p = decode_prompt(image, k);
        std::string text;
        if (russian && k != mm::kLogoPrompt) {
            // The lead becomes spaces, then each code becomes its glyph. Codes without a glyph
            // become a single space, so the text keeps one character per code.
            text.assign(static_cast<std::size_t>(p.lead), ' ');
            for (unsigned char c : p.text) {
                const std::string glyph = russian_glyph(c);
                text += glyph.empty() ? " " : glyph;
            }
        } else {
            text = cp1252_to_utf8(p.shown());
        }
        // The dump quotes the text so leading and trailing spaces stay visible.
        r.add("prompt_" + std::to_string(k), text, Report::of(mm::prompt_slot_bytes(k)),
              "\"" + text + "\"");
    }
}

}  // namespace

std::string report_name(std::string_view map_name) {
    // The leading 'k' is dropped only before an upper-case letter. Each later upper-case letter
    // becomes '_' plus its lower case, so "kIdModel" gives "id_model". Digits pass through
    // unchanged.
    if (map_name.size() > 1 && map_name[0] == 'k' &&
        std::isupper(static_cast<unsigned char>(map_name[1])))
        map_name.remove_prefix(1);
    std::string out;
    for (std::size_t i = 0; i < map_name.size(); ++i) {
        const auto c = static_cast<unsigned char>(map_name[i]);
        if (std::isupper(c)) {
            if (i > 0) out += '_';
            out += static_cast<char>(std::tolower(c));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::vector<ReportField> report_image(const PagerImage& image) {
    // The copy lets the capcode section repair display nibbles without touching the caller's
    // image.
    PagerImage copy = image;
    Report r;
    identity(r, copy);
    capcodes(r, copy);
    frequency(r, copy);
    bound_options(r, copy);
    alerts_and_status(r, copy);
    prompts(r, copy);
    return std::move(r.fields);
}

ImageDifferences diff_images(const PagerImage& a, const PagerImage& b) {
    ImageDifferences out;
    const std::vector<ReportField> ra = report_image(a);
    const std::vector<ReportField> rb = report_image(b);
    std::array<std::uint8_t, PagerImage::kSize> explained{};
    // Entries are paired by position, which works because every report has the same names in the
    // same order. Only values are compared, not texts.
    for (std::size_t i = 0; i < ra.size() && i < rb.size(); ++i) {
        if (ra[i].value == rb[i].value) continue;
        out.fields.push_back({ra[i].name, ra[i].value, rb[i].value, ra[i].text, rb[i].text});
        // Only differing entries explain bits; a setting that reads the same in both images
        // explains none of its bits.
        for (const auto& [address, mask] : ra[i].bits)
            explained[static_cast<std::size_t>(address)] |= mask;
    }
    for (int address = 0; address < PagerImage::kSize; ++address) {
        // A byte is listed when any changed bit is unexplained: changed 0x81 against explained
        // 0x7F leaves 0x80, so the byte appears.
        const auto changed = static_cast<std::uint8_t>(a[address] ^ b[address]);
        if (changed & ~explained[static_cast<std::size_t>(address)])
            out.bytes.push_back({address, a[address], b[address]});
    }
    return out;
}

}  // namespace rv617
