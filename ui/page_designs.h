// The design tables of the main window, one for the window itself and one for each page that
// the design table places (the prompt pages record their grids themselves).
#pragma once

#include "ui/widgets/design_layout.h"

namespace rv617 {

extern const DesignTable kShellDesign;
extern const DesignTable kCodePageDesign;
extern const DesignTable kStatusPageDesign;

}  // namespace rv617
