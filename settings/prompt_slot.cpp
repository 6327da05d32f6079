/*
 * Builds a slot's PromptText from its lead byte and text field, copying min(stored length,
 * kSlotTextLength) bytes so the copy stays inside the field.
 */
#include "settings/prompt_slot.h"

#include <algorithm>

namespace rv617 {

PromptText decode_prompt(const PagerImage& image, int k) {
    PromptText p;
    p.lead = image.get(mm::prompt_lead(k));
    const int length = std::min<int>(image.get(mm::prompt_length(k)), mm::kSlotTextLength);
    const auto field = image.region(mm::prompt_text(k));
    p.text.assign(field.begin(), field.begin() + length);
    return p;
}

}  // namespace rv617
