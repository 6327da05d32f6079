// The window's tab strip, mode options and the four pages stacked in it.
// Where each control sits at the design size (twips, relative to its container).
#include "ui/page_designs.h"

namespace rv617 {
namespace {

// clang-format off
// name, container, left, top, width, height (twips), font size (0 = inherited)
const DesignRect kRows[] = {
    // Tab strip and mode options on the background; the strip holds the tab buttons and the labels
    // under them.
    {"picTabs",      "picTabBack",  270,  60, 5748, 252, 9},
    {"EMoptCode",    "picTabs",       0,   0, 1908, 252, 9},
    {"EMoptStatus",  "picTabs",    1920,   0, 1908, 252, 9},
    {"EMoptPrompts", "picTabs",    3840,   0, 1908, 252, 9},
    {"Label14_0",    "picTabs",       0,   0, 1908, 252, 9},
    {"Label15_0",    "picTabs",    1920,   0, 1908, 252, 9},
    {"lblPEdit",     "picTabs",    3840,   0, 1908, 252, 9},
    {"ModifyOpt",    "picTabBack", 6180, 105, 1488, 204, 9},
    {"WriteOpt",     "picTabBack", 7755, 105, 1428, 204, 9},
    {"picSet1",      "picTabBack",  120, 315, 9285, 6075, 9},
    {"picSet2",      "picTabBack",  120, 315, 9285, 6075, 9},
    {"picSet5",      "picTabBack",  120, 315, 9285, 6075, 9},
    {"picSet6",      "picTabBack",  120, 315, 9285, 6075, 9},
};
// clang-format on

}  // namespace

const DesignTable kShellDesign{kRows};

}  // namespace rv617
