// The image a factory-fresh pager holds: the default blocks with the English prompt texts.
#pragma once

#include "image/pager_image.h"

namespace rv617 {

// Builds the default pager image (the selection of the first band and the logo are start-up's).
PagerImage build_defaults();

}  // namespace rv617
