#include "editors/prompt_encode.h"

#include <algorithm>

#include "image/memory_map.h"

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
    if (text.size() - lead_total > static_cast<std::size_t>(mm::kSlotTextLength))
        return PromptStore::TooLong;

    // The attribute holds at most 15 leading spaces; more go into the text itself.
    int lead = static_cast<int>(lead_total);
    std::string extra;
    if (lead > 14) {
        extra.assign(static_cast<std::size_t>(lead - 15), ' ');
        lead = 15;
    }
    image.set(mm::prompt_lead(k), static_cast<std::uint8_t>(lead));  // the flag bits stay

    std::string t = extra + trim(text);
    if (t.empty()) {
        t = " ";
        if (k == mm::kLogoPrompt) image.set(mm::kLogoMode, 0);  // no logo
    } else if (k == mm::kLogoPrompt) {
        image.set(mm::kLogoMode, 2);
    }
    // The extra spaces and the text together never pass the 18-byte field (a box holds at most
    // 21 characters, so only text set from outside can get here): keep what fits.
    if (t.size() > static_cast<std::size_t>(mm::kSlotTextLength)) t.resize(mm::kSlotTextLength);
    image.set(mm::prompt_length(k), static_cast<std::uint8_t>(t.size()));
    // Bytes after the new text keep their old values.
    std::copy(t.begin(), t.end(), image.region(mm::prompt_text(k)).begin());
    return PromptStore::Stored;
}

bool leave_prompt_box(PagerImage& image, Host& host, int k, const std::string& text) {
    if (store_prompt(image, k, text) == PromptStore::Stored) return true;
    host.tell(kPromptTooLong);
    return false;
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
