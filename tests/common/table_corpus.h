// A corpus of table files for tests that hold two paths to the same bytes: the factory image,
// each language set, a table with every list at an unusual entry, tables with each byte that
// normalise() repairs set to a value it repairs, and random images that keep the identity and
// signature bytes (and one-line mode) so that a pager holding them can be read back.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "editors/prompt_editor.h"
#include "editors/prompt_tables.h"
#include "image/memory_map.h"

namespace rv617::testing {

struct CorpusTable {
    std::string name;
    PagerImage image;
};

inline std::vector<CorpusTable> table_corpus(int random_tables, unsigned seed = 617) {
    std::vector<CorpusTable> out;
    const PagerImage factory = build_defaults();
    out.push_back({"factory", factory});

    for (int language = 0; language < kLanguageCount; ++language) {
        PagerImage t = factory;
        ProgramState state;
        change_language(t, state, language);
        out.push_back({"language " + std::to_string(language), t});
    }

    {
        // Every list at an entry other than the factory's, most at their last.
        PagerImage t = factory;
        t.set(mm::kCap5Display, 3);
        t.set(mm::kCap6Display, 1);
        t.set(mm::kDateFormat, 1);
        t.set(mm::kPagingDispMode, 1);
        t.set(mm::kReminderDuration, 3);
        t.set(mm::kPolarity, 1);
        t.set(mm::kBaudCode, 2);  // " 512 bps", timing bytes still those of 1200
        t.set(mm::kLogoFont, 2);
        t.set(mm::kAlertTone, 6);
        t.set(mm::kLockoutEnable, 1);
        t.set(mm::kLockoutTime, 3);
        t.set(mm::kOutOfRangeEnable, 1);
        t.set(mm::kOutOfRangeTime, 3);
        t.set(mm::kBatteryLow, 100);
        t.set(mm::kBatteryMed, 153);
        t.set(mm::kBatteryHigh, 158);
        t.set(mm::kPersonalAlert, 32);
        t.set(mm::mail_drop_alert(4), 1);
        t.set(mm::mail_drop_enable(4), 1);
        t.set(mm::cap56_message_type(0), 7);
        t.set(mm::cap56_message_type(1), 3);
        t.set(mm::kKeepErrorMessages, 0);
        t.set(mm::kManualAlertOverride, 1);
        t.set(mm::kContrast, 8);
        store_capcode(t, 0, kCapcodeMax);
        store_capcode(t, 5, 8);
        t.set(mm::capcode_enable(5), 1);
        out.push_back({"unusual entries", t});
    }

    // Each repair on its own.
    auto repaired = [&](const char* name, auto change) {
        PagerImage t = factory;
        change(t);
        out.push_back({std::string("repairs ") + name, t});
    };
    repaired("baud timing", [](PagerImage& t) { t.set(mm::kBaudTimingA, 0x33); });
    repaired("error filter", [](PagerImage& t) {
        t.set(mm::kErrorFilter, 0x1F);
        t.set(mm::kErrorHandling, 1);
    });
    repaired("personal alert", [](PagerImage& t) {
        t.set(mm::kManualAlertOverride, 1);
        t.set(mm::kPersonalAlert, 16);
    });
    repaired("continuous without override", [](PagerImage& t) { t.set(mm::kPersonalAlert, 255); });
    repaired("logo font 1", [](PagerImage& t) { t.set(mm::kLogoFont, 1); });
    repaired("display types", [](PagerImage& t) {
        t[mm::function_group(1).display_address] = 0x7F;
        t[mm::function_group(3).display_address + 1] = 0x95;
    });
    repaired("battery copy", [](PagerImage& t) { t.set(mm::kBatteryLowCopy, 0x70); });
    repaired("contrast 0", [](PagerImage& t) { t.set(mm::kContrast, 0); });
    repaired("contrast 200", [](PagerImage& t) { t.set(mm::kContrast, 200); });
    repaired("alert tone", [](PagerImage& t) { t.set(mm::kAlertTone, 7); });

    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < random_tables; ++n) {
        PagerImage t;
        for (auto& b : t.bytes()) b = static_cast<std::uint8_t>(byte(random));
        for (const Region r : {mm::kIdBlock, mm::kSignatureHead, mm::kSignatureTail})
            std::copy(factory.region(r).begin(), factory.region(r).end(), t.region(r).begin());
        t.set(mm::kTwoLineMode, 0);
        out.push_back({"random " + std::to_string(n), t});
    }
    return out;
}

}  // namespace rv617::testing
