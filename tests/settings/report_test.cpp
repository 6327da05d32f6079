// The image report behind dump and diff: names, a layout that does not depend on the image, the
// Russian prompts, and differences that no shown value explains.
#include "settings/report.h"

#include <gtest/gtest.h>

#include <set>

#include "editors/factory_image.h"
#include "editors/prompt_editor.h"
#include "settings/russian_glyphs.h"

namespace rv617 {
namespace {

// Checks the image report that dump and diff rest on. The tests look at four things: the positions
// the report gives each name against the memory map, a name and bit layout that stays the same
// whatever the image holds, Russian prompts rendered glyph by glyph, and diff_images sorting
// changes into named fields and leftover bytes. Each test builds its images from build_defaults()
// or a filled PagerImage. It then checks the report against values read back through the map or
// decode_prompt.
TEST(ImageReport, NamesFollowTheMemoryMap) {
    const std::pair<Place, const char*> cases[] = {
        {bits_place(mm::kFreqModDisabled), "freq_mod_disabled"},
        {bits_place(mm::kCap6Display), "cap6_display"},
        {Place{mm::kIdModel.first, mm::kIdModel.length}, "id_model"},
        {bits_place(mm::kBaudCode), "baud_code"},
    };
    // Address, length and mask are compared one by one, so a failure shows which part of the place
    // drifted.
    for (const auto& [map, report] : cases) {
        const Place& p = setting(report).place;
        EXPECT_EQ(p.address, map.address) << report;
        EXPECT_EQ(p.length, map.length) << report;
        EXPECT_EQ(p.mask, map.mask) << report;
    }
}

TEST(ImageReport, SameNamesAndBitsWhateverTheImageHolds) {
    PagerImage blank;
    // With 0xFF in every byte the image differs from the defaults, so any name or bit set that
    // followed the contents would differ between a and b.
    blank.bytes().fill(0xFF);
    const auto a = report_image(build_defaults());
    const auto b = report_image(blank);
    ASSERT_EQ(a.size(), b.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].bits, b[i].bits) << a[i].name;
        // insert returns false for a repeated name, so this also proves the report lists each name
        // once.
        EXPECT_TRUE(names.insert(a[i].name).second) << "twice: " << a[i].name;
    }
    EXPECT_TRUE(names.contains("prompt_30") && names.contains("capcode_enable_6"));
}

TEST(ImageReport, RussianPromptsAreTheirGlyphsTheLogoStaysText) {
    PagerImage image = build_defaults();
    ProgramState state;
    ASSERT_TRUE(change_language(image, state, kRussianIndex));
    std::string prompt1, logo;
    for (const ReportField& f : report_image(image)) {
        if (f.name == "prompt_1") prompt1 = f.value.get<std::string>();
        if (f.name == "prompt_0") logo = f.value.get<std::string>();
        if (f.name == "prompt_language") {
            EXPECT_EQ(f.value, "Russian");
        }
    }
    // The expected text is built on its own: the lead count of spaces, then each stored byte
    // through russian_glyph, with a byte that has no glyph becoming one space. For example, a lead
    // of 2 and three bytes with glyphs gives two spaces and then the three glyphs.
    std::string expected(static_cast<std::size_t>(decode_prompt(image, 1).lead), ' ');
    for (unsigned char c : decode_prompt(image, 1).text)
        expected += russian_glyph(c).empty() ? " " : russian_glyph(c);
    EXPECT_EQ(prompt1, expected);
    // shown() is the plain decoding, so the logo must come out with no glyph mapping.
    EXPECT_EQ(logo, decode_prompt(image, 0).shown());
}

TEST(ImageReport, DifferencesNoShownValueExplainsAreBytes) {
    const PagerImage a = build_defaults();
    PagerImage b = a;
    // A bit of an option byte that no setting reads, and text after a prompt's length.
    b[mm::kFreqModDisabled.address] ^= 0x04;
    b[mm::prompt_text(3).first + mm::kSlotTextLength - 1] ^= 0x01;
    // Contrast moves by one, a change a named field explains, so it must appear as a field and not
    // as a byte.
    b.set(mm::kContrast, static_cast<std::uint8_t>(a.get(mm::kContrast) + 1));
    const ImageDifferences d = diff_images(a, b);
    ASSERT_EQ(d.fields.size(), 1u);
    EXPECT_EQ(d.fields[0].name, "contrast");
    ASSERT_EQ(d.bytes.size(), 2u);
    EXPECT_EQ(d.bytes[0].address, mm::kFreqModDisabled.address);
    EXPECT_EQ(d.bytes[1].address, mm::prompt_text(3).first + mm::kSlotTextLength - 1);
    // An image compared with itself yields neither fields nor bytes.
    EXPECT_TRUE(diff_images(a, a).empty());
}

}  // namespace
}  // namespace rv617
