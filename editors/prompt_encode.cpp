#include "editors/prompt_encode.h"

#include "editors/prompt_tables.h"

namespace rv617 {
namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

PromptStore store_prompt(PagerImage& image, int k, const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const std::size_t lead_total = first == std::string::npos ? text.size() : first;
    if (text.size() - lead_total > static_cast<std::size_t>(kSlotTextSize))
        return PromptStore::TooLong;

    // The attribute holds at most 15 leading spaces; more go into the text itself.
    int lead = static_cast<int>(lead_total);
    std::string extra;
    if (lead > 14) {
        extra.assign(static_cast<std::size_t>(lead - 15), ' ');
        lead = 15;
    }
    const int slot = prompt_slot_address(k);
    image[slot] = static_cast<std::uint8_t>(lead | (image[slot] & 0xF0));

    std::string t = extra + trim(text);
    if (trim(t).empty()) {
        t = " ";
        if (k == 0) image.set(mm::kLogoMode, 0);  // no logo
    } else if (k == 0) {
        image.set(mm::kLogoMode, 2);
    }
    // The extra spaces and the text together never pass the 18-byte field: keep what fits.
    if (t.size() > static_cast<std::size_t>(kSlotTextSize)) t.resize(kSlotTextSize);
    image[slot + 1] = static_cast<std::uint8_t>(t.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        image[slot + 2 + static_cast<int>(i)] = static_cast<std::uint8_t>(t[i]);
    return PromptStore::Stored;
}

std::string align_left(const std::string& text) {
    return trim(text);
}

std::string align_center(const std::string& text, int max_length) {
    const std::string t = trim(text);
    const int pad = (max_length - static_cast<int>(t.size())) / 2;
    return std::string(static_cast<std::size_t>(pad > 0 ? pad : 0), ' ') + t;
}

std::string align_right(const std::string& text, int max_length) {
    const std::string t = trim(text);
    const int pad = max_length - static_cast<int>(t.size());
    return std::string(static_cast<std::size_t>(pad > 0 ? pad : 0), ' ') + t;
}

}  // namespace rv617
