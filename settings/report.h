// A whole image as its settings: the report behind dump and diff, the JSON a dump writes and the
// way back from that JSON to bytes (encode).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "settings/values.h"

namespace rv617 {

struct ReportField {
    std::string name;
    Json value;        // what the window shows
    std::string text;  // the value as a line of the dump shows it
    Bits bits;         // the bits the setting may own (the same whatever the image holds)
};
// Every setting of the image, in the order they are declared.
std::vector<ReportField> report_image(const PagerImage& image);

struct FieldDifference {
    std::string name;
    Json a, b;
    std::string text_a, text_b;
};
struct ByteDifference {
    int address;
    std::uint8_t a, b;
};
struct ImageDifferences {
    std::vector<FieldDifference> fields;
    // Bytes that differ in bits no differing setting explains: bits no setting names, or bits of a
    // setting that shows the same either way (text after a prompt's length).
    std::vector<ByteDifference> bytes;
    bool empty() const { return fields.empty() && bytes.empty(); }
};
ImageDifferences diff_images(const PagerImage& a, const PagerImage& b);

// {"fields": {name: value}, "other_bytes": {"0x040": "01 00 03 88", ...}}: each setting as
// dump_value writes it, then the runs of bytes that hold bits no setting reads and that differ
// from `base` (the factory image), so that encoding the JSON over `base` gives the image back.
Json dump_json(const PagerImage& image, const PagerImage& base);

// The other way: the JSON's "other_bytes" (whole bytes) and then its "fields" written over
// `image`, which holds the base. A setting left out keeps the base's bits. A view of another
// setting (the band of the frequency) is not written but must agree with it. Nothing is changed
// when the JSON does not fit: the result is then one line naming the setting and the reason.
std::optional<std::string> encode_json(const Json& doc, PagerImage& image);

}  // namespace rv617
