/*
 * Builds a factory image by copying the default configuration block, the default upper block and
 * the English set's prompt region A over a freshly constructed PagerImage, in that order.
 */
#include "editors/factory_image.h"

#include <algorithm>

#include "editors/prompt_tables.h"
#include "image/default_blocks.h"

namespace rv617 {

PagerImage build_defaults() {
    PagerImage image;
    auto& b = image.bytes();
    std::copy(kDefaultConfigBlock.begin(), kDefaultConfigBlock.end(),
              b.begin() + kConfigBlockStart);
    std::copy(kDefaultUpperBlock.begin(), kDefaultUpperBlock.end(), b.begin() + kUpperBlockStart);
    const LanguageSet& english = language_sets()[static_cast<int>(Language::English)];
    std::copy(english.block_a.begin(), english.block_a.end(), b.begin() + mm::kPromptRegionA.first);
    return image;
}

}  // namespace rv617
