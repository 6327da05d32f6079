// Every named setting of a pager image as a name, a value and the bits it occupies: what the
// window's editors show, decoded without a window, for the command line's dump and diff. The
// names are those of the memory map (mm::kContrast is "contrast", mm::capcode_record(0) is
// "capcode_record_1"); indexed settings count as the window does (capcodes and mail drops from 1,
// prompt slots from 0, the logo).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "image/pager_image.h"

namespace rv617 {

struct ReportField {
    std::string name;
    nlohmann::ordered_json value;  // a number, text, true/false or a list of texts
    std::string text;              // the value as a line of the dump shows it
    // The bits the setting reads: address and mask, one entry per byte.
    std::vector<std::pair<int, std::uint8_t>> bits;
};

// The settings in a fixed order (identity, capcodes and function bits, frequency, options,
// alerts and status, prompts). The names, their order and their bits do not depend on the image,
// so the reports of two images line up entry by entry.
std::vector<ReportField> report_image(const PagerImage& image);

// "freq_mod_disabled" for "kFreqModDisabled": a memory-map name as the report spells it.
std::string report_name(std::string_view map_name);

struct FieldDifference {
    std::string name;
    nlohmann::ordered_json a, b;
    std::string text_a, text_b;
};
struct ByteDifference {
    int address;
    std::uint8_t a, b;
};
struct ImageDifferences {
    std::vector<FieldDifference> fields;
    // Bytes that differ in bits that none of the fields above reads: bits no setting names, or
    // bits of a setting that shows the same either way (text after a prompt's length).
    std::vector<ByteDifference> bytes;
    bool empty() const { return fields.empty() && bytes.empty(); }
};
ImageDifferences diff_images(const PagerImage& a, const PagerImage& b);

}  // namespace rv617
