// The "Alerts and Status" page: lists, options, contrast and password, the prompts frame, battery gauge and pager menu.
// Where each control sits at the design size (twips, relative to its container).
#include "ui/page_designs.h"

namespace rv617 {
namespace {

// clang-format off
// name, container, left, top, width, height (twips), font size (0 = inherited)
const DesignRect kRows[] = {
    // "Alerts and Status": lists on top, the option check boxes below in three columns.
    {"fraStatus", "picSet2", 60, 30, 9165, 3520, 9},
    {"Label_cboCtl_3", "fraStatus", 150, 300, 2750, 300, 9},
    {"cboCtl_3", "fraStatus", 2950, 270, 1600, 315, 9},
    {"Label_cboCtl_4", "fraStatus", 150, 660, 2750, 300, 9},
    {"cboCtl_4", "fraStatus", 2950, 630, 1600, 315, 9},
    {"Label_cboCtl_5", "fraStatus", 4700, 300, 2400, 300, 9},
    {"cboCtl_5", "fraStatus", 7185, 270, 1800, 315, 9},
    {"chkCtl_0", "fraStatus", 150, 1100, 2600, 255, 9},
    {"chkCtl_6", "fraStatus", 150, 1400, 2600, 255, 9},
    {"chkCtl_2", "fraStatus", 150, 1700, 2600, 255, 9},
    {"chkCtl_21", "fraStatus", 150, 2000, 2600, 255, 9},
    {"chkCtl_18", "fraStatus", 150, 2300, 2600, 255, 9},
    {"chkCtl_1", "fraStatus", 2800, 1100, 2700, 255, 9},
    {"chkCtl_22", "fraStatus", 2800, 1400, 2700, 255, 9},
    {"chkCtl_17", "fraStatus", 2800, 1700, 2700, 255, 9},
    {"chkCtl_19", "fraStatus", 2800, 2000, 2700, 255, 9},
    {"chkCtl_20", "fraStatus", 2800, 2300, 2700, 255, 9},
    {"chkCtl_4", "fraStatus", 5550, 1100, 3550, 255, 9},
    {"chkCtl_5", "fraStatus", 5550, 1400, 3550, 255, 9},
    {"chkCtl_7", "fraStatus", 5550, 1700, 3550, 255, 9},
    // Screen contrast and the pager password, in the band across the foot of the frame.
    {"Label16", "fraStatus", 150, 3080, 1600, 255, 9},
    {"Slider1", "fraStatus", 1785, 3095, 1020, 225, 9},
    {"lblValue", "fraStatus", 2865, 3080, 180, 255, 9},
    {"lblContrast", "fraStatus", 3060, 3080, 700, 255, 9},
    {"Label6_7", "fraStatus", 4380, 3080, 2700, 255, 9},
    {"txtPass", "fraStatus", 7185, 3040, 600, 315, 9},
    {"fraManualWrite", "picSet2", 60, 3600, 3000, 800, 9},
    {"chkCtl_16", "fraManualWrite", 150, 330, 2750, 255, 9},
    // "Prompts": the logo with its alignment buttons and font, the prompt language, the date.
    {"fraPrompts", "picSet2", 3160, 3600, 3000, 2450, 9},
    {"Label_txtPrompt_0", "fraPrompts", 150, 200, 2700, 200, 8},
    {"txtPrompt_0", "fraPrompts", 150, 400, 2700, 300, 9},
    {"optLeft_1", "fraPrompts", 150, 730, 900, 260, 8},
    {"optCenter_1", "fraPrompts", 1070, 730, 940, 260, 8},
    {"optRight_1", "fraPrompts", 2030, 730, 900, 260, 8},
    {"Label_cboLogo", "fraPrompts", 150, 1080, 1300, 240, 8},
    {"cboLogo", "fraPrompts", 1450, 1040, 1450, 300, 9},
    {"Label_cboLng", "fraPrompts", 150, 1390, 2700, 200, 8},
    {"cboLng", "fraPrompts", 150, 1590, 1450, 300, 9},
    {"Label_cboCtl_6", "fraPrompts", 150, 1940, 2700, 200, 8},
    {"cboCtl_6", "fraPrompts", 150, 2140, 1450, 300, 9},

    // "Alerts and Status": out-of-range beside the reminder list, the battery gauge in the third
    // column under its check boxes, sequential lockout under the first column. The band from
    // 3000 to 3480 across the frame is left for the screen contrast and the pager password.
    {"Label_cboORC",     "fraStatus", 4700,  660, 2400, 300, 9},
    {"cboORC",           "fraStatus", 7185,  630, 1800, 315, 9},
    {"Label_cboBatLev_0", "fraStatus", 5550, 2030, 2400, 300, 8},
    {"cboBatLev_0",      "fraStatus", 8000, 2000, 1100, 315, 9},
    {"Label_cboBatLev_1", "fraStatus", 5550, 2360, 2400, 300, 8},
    {"cboBatLev_1",      "fraStatus", 8000, 2330, 1100, 315, 9},
    {"Label_cboBatLev_2", "fraStatus", 5550, 2690, 2400, 300, 8},
    {"cboBatLev_2",      "fraStatus", 8000, 2660, 1100, 315, 9},
    {"Label_cboSLC",     "fraStatus",  150, 2690, 2780, 300, 8},
    {"cboSLC",           "fraStatus", 2950, 2660, 1600, 315, 9},
    // The pager menu beside the prompts frame.
    {"fraMenu",   "picSet2", 6260, 3600, 2965, 2450, 9},
    {"chkMenu_0", "fraMenu",  150,  240, 2700, 255, 9},
    {"chkMenu_1", "fraMenu",  150,  495, 2700, 255, 9},
    {"chkMenu_2", "fraMenu",  150,  750, 2700, 255, 9},
    {"chkMenu_3", "fraMenu",  150, 1005, 2700, 255, 9},
    {"chkMenu_4", "fraMenu",  150, 1260, 2700, 255, 9},
    {"chkMenu_5", "fraMenu",  150, 1515, 2700, 255, 9},
    {"chkMenu_6", "fraMenu",  150, 1770, 2700, 255, 9},
    {"cboTone",   "fraMenu",  450, 2060, 1500, 315, 9},
};
// clang-format on

}  // namespace

const DesignTable kStatusPageDesign{kRows};

}  // namespace rv617
