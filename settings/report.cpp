/*
 * Turns an image into per-setting report fields, compares two images, and converts images to and
 * from a JSON document of settings plus raw bytes. The list from all_settings drives every pass.
 * The bits each setting covers decide which byte changes a setting already explains. Bytes changed
 * outside those bits appear as raw hex: single bytes in the comparison and runs in the dump.
 * encode_json applies such runs before the settings, so settings win where both touch a byte.
 */
#include "settings/report.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "common/text.h"

namespace rv617 {
namespace {

// For each address, the OR of the bits that any setting covers there in this image.
std::array<std::uint8_t, PagerImage::kSize> covered_masks(const PagerImage& image) {
    std::array<std::uint8_t, PagerImage::kSize> mask{};
    for (const Setting& s : all_settings())
        for (const auto& [address, bits] : covered(s, image)) mask[static_cast<std::size_t>(address)] |= bits;
    return mask;
}

std::optional<int> parse_address(const std::string& key) {
    // Accepts 0x followed by one to four hex digits, so the value stays within 0xFFFF and the
    // caller checks the range: "0x3E1" gives 3*256 + 14*16 + 1 = 993.
    if (key.size() < 3 || key.size() > 6 || key[0] != '0' || (key[1] != 'x' && key[1] != 'X'))
        return std::nullopt;
    int v = 0;
    for (std::size_t i = 2; i < key.size(); ++i) {
        const char c = key[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

std::vector<std::string> setting_names() {
    std::vector<std::string> names;
    for (const Setting& s : all_settings()) names.push_back(s.name);
    return names;
}

}  // namespace

std::vector<ReportField> report_image(const PagerImage& image) {
    std::vector<ReportField> out;
    for (const Setting& s : all_settings()) {
        ShownValue v = show(s, image);
        out.push_back({s.name, std::move(v.value), std::move(v.text), extent(s)});
    }
    return out;
}

ImageDifferences diff_images(const PagerImage& a, const PagerImage& b) {
    ImageDifferences out;
    const std::vector<ReportField> ra = report_image(a);
    const std::vector<ReportField> rb = report_image(b);
    std::array<std::uint8_t, PagerImage::kSize> explained{};
    // ra and rb come from the same settings list, so index i names the same setting in both.
    for (std::size_t i = 0; i < ra.size(); ++i) {
        if (ra[i].value == rb[i].value) continue;
        out.fields.push_back({ra[i].name, ra[i].value, rb[i].value, ra[i].text, rb[i].text});
        // Only the bits of settings whose values differ count as explained.
        for (const auto& [address, mask] : ra[i].bits) explained[static_cast<std::size_t>(address)] |= mask;
    }
    for (int address = 0; address < PagerImage::kSize; ++address) {
        const auto changed = static_cast<std::uint8_t>(a[address] ^ b[address]);
        // A byte is listed when it changes outside those bits: a = 0x12 and b = 0x13 with
        // explained 0x01 is not listed, but with explained 0x00 it is.
        if (changed & ~explained[static_cast<std::size_t>(address)])
            out.bytes.push_back({address, a[address], b[address]});
    }
    return out;
}

Json dump_json(const PagerImage& image, const PagerImage& base) {
    Json doc = Json::object();
    Json fields = Json::object();
    for (const Setting& s : all_settings()) fields[s.name] = dump_value(s, image);
    doc["fields"] = std::move(fields);

    const auto mask = covered_masks(image);
    Json other = Json::object();
    std::string run;
    int run_start = -1;
    auto close_run = [&] {
        if (run_start >= 0) other["0x" + hex_digits(run_start, 3)] = run;
        run.clear();
        run_start = -1;
    };
    for (int a = 0; a < PagerImage::kSize; ++a) {
        const auto i = static_cast<std::size_t>(a);
        // Bytes whose uncovered bits match base end the current run. A byte that differs is dumped
        // whole, covered bits included: changed bytes at 0x100 and 0x101 holding 0x12 and 0x34
        // give "0x100": "12 34".
        if (((image[a] ^ base[a]) & ~mask[i]) == 0) {
            close_run();
            continue;
        }
        if (run_start < 0) run_start = a;
        run += (run.empty() ? "" : " ") + hex_digits(image[a], 2);
    }
    // Flushes a run that reaches the last address.
    close_run();
    doc["other_bytes"] = std::move(other);
    return doc;
}

std::optional<std::string> encode_json(const Json& doc, PagerImage& image) {
    if (!doc.is_object()) return "expected a JSON object with \"fields\"";
    static const std::vector<std::string> kTop = {"file", "fields", "other_bytes"};
    // Any key other than file, fields and other_bytes stops the encode, with a hint when it names
    // a setting.
    for (const auto& [key, value] : doc.items()) {
        if (std::find(kTop.begin(), kTop.end(), key) != kTop.end()) continue;
        if (find_setting(key))
            return "\"" + key + "\" is a setting: settings go inside \"fields\"";
        return "unknown key \"" + key + "\" (expected \"fields\" and \"other_bytes\")";
    }
    // All changes go to out; image is assigned only at the end, so every error leaves it
    // untouched.
    PagerImage out = image;

    if (doc.contains("other_bytes")) {
        const Json& other = doc.at("other_bytes");
        if (!other.is_object()) return "other_bytes: expected an object of \"0xADDR\": \"hex bytes\"";
        for (const auto& [key, value] : other.items()) {
            const std::optional<int> first = parse_address(key);
            if (!first || *first >= PagerImage::kSize)
                return "other_bytes: \"" + key + "\" is not an address of the 1024 bytes";
            const std::string bytes = value.is_string() ? value.get<std::string>() : std::string();
            std::vector<std::uint8_t> parsed;
            std::string digits;
            bool ok = value.is_string();
            // Spaces may sit anywhere: "0 1FF" gives the digits 01FF and the bytes 0x01, 0xFF,
            // while "01 0" has an odd count and is refused.
            for (char c : bytes) {
                if (c == ' ') continue;
                if (!std::isxdigit(static_cast<unsigned char>(c))) ok = false;
                digits += c;
            }
            if (!ok || digits.empty() || digits.size() % 2)
                return "other_bytes " + key + ": expected bytes in hexadecimal, like \"01 00 FF\"";
            for (std::size_t i = 0; i < digits.size(); i += 2)
                parsed.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
            // The whole run must fit before any byte of it is stored.
            if (*first + static_cast<int>(parsed.size()) > PagerImage::kSize)
                return "other_bytes " + key + ": runs past the end of the 1024 bytes";
            for (std::size_t i = 0; i < parsed.size(); ++i) out[*first + static_cast<int>(i)] = parsed[i];
        }
    }

    const Json empty = Json::object();
    // A missing fields key counts as an empty object.
    const Json& fields = doc.contains("fields") ? doc.at("fields") : empty;
    if (!fields.is_object()) return "fields: expected an object of settings";
    // Every name is checked before any setting is applied.
    for (const auto& [name, value] : fields.items()) {
        if (!find_setting(name))
            return "unknown setting \"" + name + "\" (did you mean \"" +
                   nearest_name(name, setting_names()) + "\"?)";
    }
    for (const Setting& s : all_settings()) {
        // Settings first, in the settings list's order, with views skipped.
        if (!s.view_of.empty() || !fields.contains(s.name)) continue;
        if (auto why = give(s, out, fields.at(s.name))) return s.name + ": " + *why;
    }
    // A view says again what its setting says: it must agree with the bytes written.
    for (const Setting& s : all_settings()) {
        if (s.view_of.empty() || !fields.contains(s.name)) continue;
        // Applied to a copy: the view passes only when it leaves the bytes its settings wrote
        // unchanged.
        PagerImage check = out;
        if (auto why = give(s, check, fields.at(s.name))) return s.name + ": " + *why;
        if (!(check == out))
            return s.name + ": " + fields.at(s.name).dump() + " does not agree with " + s.view_of +
                   " (" + show(setting(s.view_of), out).text + "); change " + s.view_of +
                   " or leave " + s.name + " out";
    }
    image = out;
    return std::nullopt;
}

}  // namespace rv617
