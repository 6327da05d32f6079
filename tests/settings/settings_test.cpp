// The settings' declarations (one name each, inside the 1024 bytes, no two sharing a bit unless
// declared as views), the values a person reads and gives, and the way from a dump's JSON back
// to the same bytes, with each kind of refusal.
#include "settings/setting.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "common/table_corpus.h"
#include "editors/factory_image.h"
#include "settings/report.h"
#include "settings/values.h"

namespace rv617 {
namespace {

// Checks the settings' declarations, the values dump and show give for them, how give writes a
// value or refuses it, and how encode_json rebuilds an image from dump JSON. Declarations are
// checked through all_settings() and extent(), which yields (address, mask) pairs. Writes are
// judged by XOR-ing the image before and after and masking with those pairs. The encode tests send
// dump_json through JSON text and back into encode_json over the factory image. Refusals are
// compared as exact strings and must leave every byte untouched, so any change to a message's
// wording breaks these tests.
TEST(Settings, EachNameOnceEachBitOnceInsideTheImage) {
    std::set<std::string> names;
    std::map<std::pair<int, int>, std::string> owner;  // (address, bit) -> setting
    for (const Setting& s : all_settings()) {
        EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
        EXPECT_FALSE(s.title.empty()) << s.name;
        // extent gives the bytes and bit masks a setting occupies; an empty extent would mean a
        // setting that stores nothing.
        const Bits bits = extent(s);
        EXPECT_FALSE(bits.empty()) << s.name;
        for (const auto& [address, mask] : bits) {
            ASSERT_GE(address, 0) << s.name;
            // ASSERT rather than EXPECT: once an address falls outside the image, the rest of this
            // setting's checks mean nothing.
            ASSERT_LT(address, PagerImage::kSize) << s.name;
            for (int bit = 0; bit < 8; ++bit) {
                if (!(mask & (1 << bit))) continue;
                // emplace keeps the first owner of a bit. A second claim is allowed only when one
                // of the two settings is declared as a view of the other, in either direction.
                const auto [it, fresh] = owner.emplace(std::pair{address, bit}, s.name);
                if (fresh) continue;
                const Setting& other = setting(it->second);
                EXPECT_TRUE(s.view_of == other.name || other.view_of == s.name)
                    << s.name << " and " << other.name << " share bit " << bit << " of "
                    << address;
            }
        }
        if (!s.view_of.empty()) {
            // A view must point to a setting that exists.
            EXPECT_NE(find_setting(s.view_of), nullptr) << s.name;
        }
        // Effects must also write inside the image.
        for (const Effect& e : s.effects) EXPECT_LT(e.target.address, PagerImage::kSize);
    }
}

TEST(Settings, ShownValuesAndTheirStoredForm) {
    PagerImage image = build_defaults();
    image.set(mm::kBatteryLow, 123);  // no list entry
    image.set(mm::kLogoFont, 1);      // shown as "Large Font", which stores 0
    image.set(mm::kContrast, 20);     // outside the slider's 1..8
    // The dumped form is a plain value where the stored and shown values coincide. It is an object
    // with "stored" and "shown" where they differ: a listed name for a stored code, a stored
    // number with no list entry, or a number outside the slider's range.
    const struct {
        const char* name;
        Json dumped;
        const char* text;
    } cases[] = {
        {"capcode_record_1", 1234567, "1234567"},
        {"capcode_record_2", 1234560, "1234560"},
        {"capcode_enable_2", false, "off"},
        {"frequency", 1530000, "1530000 (153.0000 MHz)"},  // the first band's defaults
        {"band_digit", "130-180MHz", "130-180MHz"},
        {"baud_code", "1200 bps", "1200 bps"},
        {"ref_word", 0x2801, "2801"},
        {"alert_tone", {{"stored", 0xED}, {"shown", "Tone 1"}}, "Tone 1"},
        {"battery_low", {{"stored", 123}, {"shown", "1.23V"}}, "1.23V"},
        {"logo_font", {{"stored", 1}, {"shown", "Large Font"}}, "Large Font"},
        {"contrast", {{"stored", 20}, {"shown", 20}}, "20"},
        {"signature_tail", "52 56 2D 36 31 37 4F 4B", "52 56 2D 36 31 37 4F 4B"},
        {"function_displays_1", "AAAA", "AAAA"},
        {"pager_menu", Json::array(), "none"},
        {"password", "6295", "6295"},
        {"prompt_0", "     VESPER", "\"     VESPER\""},
    };
    // Both forms are read from the same image, so dump and show must decode the same stored value.
    for (const auto& c : cases) {
        const Setting& s = setting(c.name);
        EXPECT_EQ(dump_value(s, image), c.dumped) << c.name;
        EXPECT_EQ(show(s, image).text, c.text) << c.name;
    }
}

TEST(Settings, GivingAValueWritesOnlyItsBitsOrSaysWhyNot) {
    const struct {
        const char* name;
        // A plain number is held to the shown range, while an object's "stored" number is held
        // only to what its bits can hold. So 3000000 is refused for capcode_record_3 when plain
        // but taken as stored, and 9000000 is too big even stored.
        Json value;
        // List names match without regard to case or surrounding spaces, as " 512 BPS " and "set
        // alert disable" show. A number given for a list is taken or refused too: 1 is accepted
        // and 0 is refused, with the list spelled out.
        const char* refusal;  // empty: taken
    } cases[] = {
        {"capcode_record_3", 42, ""},
        {"capcode_record_3", 3000000, "3000000 is outside 0 to 2097151"},
        {"capcode_record_3", {{"stored", 3000000}}, ""},
        {"capcode_record_3", {{"stored", 9000000}}, "9000000 does not fit: \"stored\" holds 0 to 8388607"},
        {"capcode_record_3", "42", "expected a whole number"},
        {"capcode_enable_3", 1, "expected true or false"},
        {"baud_code", "512 bps", ""},
        {"baud_code", " 512 BPS ", ""},
        {"baud_code", 1, ""},
        {"baud_code", "9600 bps",
         "\"9600 bps\" is not one of \"2400 bps\", \"512 bps\", \"1200 bps\""},
        {"baud_code", 0, "0 is not one of \"2400 bps\", \"512 bps\", \"1200 bps\""},
        {"frequency", 4625000, ""},
        {"frequency", 2000000, "2000000 is outside 1300000 to 1800000 or 4000000 to 4990000 or "
                               "9290000 to 9320000"},
        {"contrast", 9, "9 is outside 1 to 8"},
        {"password", "12a4", "expected 4 digits, got \"12a4\""},
        {"id_model", "RV61", "expected 5 characters, got \"RV61\""},
        {"signature_head", "55 AA", "expected 4 bytes in hexadecimal, like \"00 00 00 00\""},
        {"function_types_2", "P1G?", "'G' is not one of \"P\", \"1\", \"2\", \"3\", \"4\", \"5\""},
        {"pager_menu", Json::array({"Zoom In Disable", "set alert disable"}), ""},
        {"pager_menu", Json::array({"Zoom Out Disable"}),
         "\"Zoom Out Disable\" is not one of \"Set Alert Disable\", \"Pager Off Disable\", "
         "\"Auto Sleep Disable\", \"Set Alarm Disable\", \"Set Time Disable\", \"Set Scroll "
         "Disable\", \"Zoom In Disable\""},
        {"prompt_7", "   HELLO", ""},
        {"prompt_7", "THIS TEXT IS FAR TOO LONG",
         "has 25 characters after its leading spaces; a prompt holds 18"},
        {"prompt_7", "\u20AC \u0416", "\"\u20AC \u0416\" has a character the pager cannot show"},
        {"alert_tone", {{"stored", 7}, {"extra", 1}}, "unknown key \"extra\" (a value given as an object holds \"stored\")"},
    };
    for (const auto& c : cases) {
        const Setting& s = setting(c.name);
        PagerImage image = build_defaults();
        // The copy lets a refusal be shown to leave every byte as it was.
        const PagerImage before = image;
        const auto refusal = give(s, image, c.value);
        // value_or("") turns a successful give, which returns no refusal, into the empty string
        // the table uses for taken.
        EXPECT_EQ(refusal.value_or(""), c.refusal) << c.name << " " << c.value.dump();
        if (refusal) {
            EXPECT_EQ(image, before) << c.name;
            continue;
        }
        // Only the setting's own bits changed.
        std::array<std::uint8_t, PagerImage::kSize> own{};
        // own collects, for each address, the union of the setting's masks.
        for (const auto& [address, mask] : extent(s)) own[static_cast<std::size_t>(address)] |= mask;
        // XOR finds the changed bits and ~own keeps only those outside the setting. With a mask of
        // 0x0F, for example, a change of 0x30 would still show.
        for (int a = 0; a < PagerImage::kSize; ++a)
            EXPECT_EQ((image[a] ^ before[a]) & ~own[static_cast<std::size_t>(a)], 0)
                << c.name << " changed " << a;
    }
    // On a single image, pager_menu and prompt_7 are written and read back through show, so the
    // stored form must decode to the same value that was given.
    PagerImage image = build_defaults();
    ASSERT_FALSE(give(setting("pager_menu"), image, Json::array({"Zoom In Disable"})));
    EXPECT_EQ(show(setting("pager_menu"), image).value, Json::array({"Zoom In Disable"}));
    ASSERT_FALSE(give(setting("prompt_7"), image, "   HELLO"));
    EXPECT_EQ(show(setting("prompt_7"), image).value, "   HELLO");
}

// dump --json, then encode over the factory image, gives the same bytes; through the text of
// the JSON too (numbers, escapes, characters outside ASCII).
TEST(Encode, DumpThenEncodeGivesTheSameBytesForEveryTableOfTheCorpus) {
    const PagerImage factory = build_defaults();
    // The dump is pretty-printed and reparsed, so the JSON's text form, with its numbers, escapes
    // and non-ASCII characters, is part of the round trip.
    for (const auto& [name, table] : testing::table_corpus(300)) {
        const Json doc = Json::parse(dump_json(table, factory).dump(2));
        // Encoding starts from the factory image, the base given to dump_json, and must reproduce
        // the table byte for byte.
        PagerImage image = factory;
        const auto refusal = encode_json(doc, image);
        ASSERT_FALSE(refusal) << name << ": " << *refusal;
        ASSERT_EQ(image, table) << name << "\n" << doc.dump(1);
    }
}

TEST(Encode, SettingsLeftOutKeepTheBase) {
    PagerImage base = build_defaults();
    // Contrast and the byte at 0x350 are moved away from the defaults, so finding them unchanged
    // later proves encode_json works over the image it is given.
    base.set(mm::kContrast, 7);
    base[0x350] = 0x77;  // no setting lives there
    PagerImage image = base;
    ASSERT_FALSE(encode_json(Json::parse(R"({"fields": {"capcode_record_1": 8, "polarity": "Invert"}})"),
                             image));
    // 8 is shown as seven digits with leading zeros.
    EXPECT_EQ(show(setting("capcode_record_1"), image).text, "0000008");
    // "Invert" is stored as 1.
    EXPECT_EQ(image.get(mm::kPolarity), 1);
    EXPECT_EQ(image.get(mm::kContrast), 7);
    EXPECT_EQ(image[0x350], 0x77);
}

TEST(Encode, RefusalsNameTheSettingAndChangeNothing) {
    // Each case starts from a fresh factory image, and the second check proves a refusal changed
    // none of the 1024 bytes.
    const struct {
        const char* json;
        // A misspelt name gets a closest-name suggestion, and field errors start with the field's
        // name. Given with a frequency, band_digit must agree with it: 4625000 is shown as
        // 462.5000 MHz, which lies outside 130-180MHz.
        const char* refusal;
    } cases[] = {
        {R"([1, 2])", "expected a JSON object with \"fields\""},
        {R"({"fields": {"capcode_recrod_1": 5}})",
         "unknown setting \"capcode_recrod_1\" (did you mean \"capcode_record_1\"?)"},
        {R"({"capcode_record_1": 5})",
         "\"capcode_record_1\" is a setting: settings go inside \"fields\""},
        {R"({"feilds": {}})", "unknown key \"feilds\" (expected \"fields\" and \"other_bytes\")"},
        {R"({"fields": {"contrast": "dark"}})", "contrast: expected a whole number"},
        {R"({"fields": {"capcode_record_2": 2097152}})",
         "capcode_record_2: 2097152 is outside 0 to 2097151"},
        {R"({"fields": {"polarity": "Inverted"}})",
         "polarity: \"Inverted\" is not one of \"Normal\", \"Invert\""},
        {R"({"fields": {"frequency": 4625000, "band_digit": "130-180MHz"}})",
         "band_digit: \"130-180MHz\" does not agree with frequency (4625000 (462.5000 MHz)); "
         "change frequency or leave band_digit out"},
        {R"({"other_bytes": {"0x400": "00"}})",
         "other_bytes: \"0x400\" is not an address of the 1024 bytes"},
        {R"({"other_bytes": {"0x3FF": "00 01"}})",
         "other_bytes 0x3FF: runs past the end of the 1024 bytes"},
        {R"({"other_bytes": {"0x040": "zz"}})",
         "other_bytes 0x040: expected bytes in hexadecimal, like \"01 00 FF\""},
    };
    for (const auto& c : cases) {
        PagerImage image = build_defaults();
        EXPECT_EQ(encode_json(Json::parse(c.json), image).value_or(""), c.refusal) << c.json;
        EXPECT_EQ(image, build_defaults()) << c.json;
    }
    // The same frequency with a band_digit that agrees is taken, so the refusal above comes from
    // the mismatch and not from giving both.
    PagerImage image = build_defaults();
    EXPECT_FALSE(encode_json(
        Json::parse(R"({"fields": {"frequency": 4625000, "band_digit": "400-499MHz"}})"), image));
}

}  // namespace
}  // namespace rv617
