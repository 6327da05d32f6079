// The "Code and Features" page: frequency, capcodes, auto increase, alert lengths and the synthesiser strip.
// Where each control sits at the design size (twips, relative to its container).
#include "ui/page_designs.h"

namespace rv617 {
namespace {

// clang-format off
// name, container, left, top, width, height (twips), font size (0 = inherited)
const DesignRect kRows[] = {
    // "Code and Features": frequency.
    {"fraFrequency",   "picSet1",        60,   30, 9165, 1020, 9},
    {"Label_cboDft",   "fraFrequency",  150,  300, 2550,  300, 9},
    {"cboDft",         "fraFrequency", 2750,  270, 1650,  315, 9},
    {"Label_txtFreq", "fraFrequency", 4450, 300, 2000, 300, 9},
    {"txtFreq", "fraFrequency", 6500, 270, 950, 315, 9},
    {"Label20", "fraFrequency", 7480, 300, 600, 300, 9},
    {"Label_cboCtl_9", "fraFrequency",  150,  660, 2550,  300, 9},
    {"cboCtl_9",       "fraFrequency", 2750,  630, 1650,  315, 9},
    {"Picture2",       "fraFrequency", 4600,  630, 4400,  330, 9},
    {"Label21_1",      "Picture2",        0,   30, 1000,  300, 9},
    {"cboChannel_1",   "Picture2",     1050,    0, 1200,  315, 9},
    {"lblCHANNEL_1",   "Picture2",     2350,   30, 1000,  300, 9},

    // "Code and Features": capcodes, one row each.
    {"fraCapcode",  "picSet1",     60, 1110, 9165, 2850, 9},
    {"Label10_0",   "fraCapcode", 120,  300,  700, 300, 9},
    {"Label10_1",   "fraCapcode", 120,  720,  700, 300, 9},
    {"Label10_2",   "fraCapcode", 120, 1140,  700, 300, 9},
    {"Label10_3",   "fraCapcode", 120, 1560,  700, 300, 9},
    {"Label10_4",   "fraCapcode", 120, 1980,  700, 300, 9},
    {"Label10_5",   "fraCapcode", 120, 2400,  700, 300, 9},
    {"txtAddr_0",   "fraCapcode", 830,  270, 1000, 315, 9},
    {"txtAddr_1",   "fraCapcode", 830,  690, 1000, 315, 9},
    {"txtAddr_2",   "fraCapcode", 830, 1110, 1000, 315, 9},
    {"txtAddr_3",   "fraCapcode", 830, 1530, 1000, 315, 9},
    {"txtAddr_4",   "fraCapcode", 830, 1950, 1000, 315, 9},
    {"txtAddr_5",   "fraCapcode", 830, 2370, 1000, 315, 9},
    {"chkCtl_10",   "fraCapcode", 1920,  285, 620, 285, 9},
    {"chkCtl_11",   "fraCapcode", 1920,  705, 620, 285, 9},
    {"chkCtl_12",   "fraCapcode", 1920, 1125, 620, 285, 9},
    {"chkCtl_13",   "fraCapcode", 1920, 1545, 620, 285, 9},
    {"chkCtl_14",   "fraCapcode", 1920, 1965, 620, 285, 9},
    {"chkCtl_15",   "fraCapcode", 1920, 2385, 620, 285, 9},
    // Capcodes 1 to 4 (groups 3, 0, 1, 2): function-bit button and summaries.
    {"cmdFunc_3",   "fraCapcode", 2600,  270, 1050, 315, 9},
    {"cmdFunc_0",   "fraCapcode", 2600,  690, 1050, 315, 9},
    {"cmdFunc_1",   "fraCapcode", 2600, 1110, 1050, 315, 9},
    {"cmdFunc_2",   "fraCapcode", 2600, 1530, 1050, 315, 9},
    {"Label_En_3", "fraCapcode", 3720, 300, 360, 300, 9},
    {"Label_En_0", "fraCapcode", 3720, 720, 360, 300, 9},
    {"Label_En_1", "fraCapcode", 3720, 1140, 360, 300, 9},
    {"Label_En_2", "fraCapcode", 3720, 1560, 360, 300, 9},
    {"tlblFunEn_3", "fraCapcode", 4080, 270, 560, 315, 9},
    {"tlblFunEn_0", "fraCapcode", 4080, 690, 560, 315, 9},
    {"tlblFunEn_1", "fraCapcode", 4080, 1110, 560, 315, 9},
    {"tlblFunEn_2", "fraCapcode", 4080, 1530, 560, 315, 9},
    {"Label_Pri_3", "fraCapcode", 4720, 300, 1000, 300, 9},
    {"Label_Pri_0", "fraCapcode", 4720, 720, 1000, 300, 9},
    {"Label_Pri_1", "fraCapcode", 4720, 1140, 1000, 300, 9},
    {"Label_Pri_2", "fraCapcode", 4720, 1560, 1000, 300, 9},
    {"tlblPri_3", "fraCapcode", 5760, 270, 560, 315, 9},
    {"tlblPri_0", "fraCapcode", 5760, 690, 560, 315, 9},
    {"tlblPri_1", "fraCapcode", 5760, 1110, 560, 315, 9},
    {"tlblPri_2", "fraCapcode", 5760, 1530, 560, 315, 9},
    {"Label_Disp_3", "fraCapcode", 6420, 300, 560, 300, 9},
    {"Label_Disp_0", "fraCapcode", 6420, 720, 560, 300, 9},
    {"Label_Disp_1", "fraCapcode", 6420, 1140, 560, 300, 9},
    {"Label_Disp_2", "fraCapcode", 6420, 1560, 560, 300, 9},
    {"tlblDisp_3", "fraCapcode", 7000, 270, 560, 315, 9},
    {"tlblDisp_0", "fraCapcode", 7000, 690, 560, 315, 9},
    {"tlblDisp_1", "fraCapcode", 7000, 1110, 560, 315, 9},
    {"tlblDisp_2", "fraCapcode", 7000, 1530, 560, 315, 9},
    {"Label_Type_3", "fraCapcode", 7660, 300, 560, 300, 9},
    {"Label_Type_0", "fraCapcode", 7660, 720, 560, 300, 9},
    {"Label_Type_1", "fraCapcode", 7660, 1140, 560, 300, 9},
    {"Label_Type_2", "fraCapcode", 7660, 1560, 560, 300, 9},
    {"tlblType_3", "fraCapcode", 8240, 270, 560, 315, 9},
    {"tlblType_0", "fraCapcode", 8240, 690, 560, 315, 9},
    {"tlblType_1", "fraCapcode", 8240, 1110, 560, 315, 9},
    {"tlblType_2", "fraCapcode", 8240, 1530, 560, 315, 9},
    // Capcodes 5 and 6: message type, display and priority in the same columns.
    {"Label_cboType_0", "fraCapcode", 2600, 2010, 560, 300, 9},
    {"Label_cboType_1", "fraCapcode", 2600, 2430, 560, 300, 9},
    {"cboType_0", "fraCapcode", 3160, 1950, 1650, 315, 9},
    {"cboType_1", "fraCapcode", 3160, 2370, 1650, 315, 9},
    {"Label_cboCtl_1", "fraCapcode", 4900, 2010, 880, 300, 9},
    {"Label_cboCtl_7", "fraCapcode", 4900, 2430, 880, 300, 9},
    {"cboCtl_1", "fraCapcode", 5800, 1950, 1500, 315, 9},
    {"cboCtl_7", "fraCapcode", 5800, 2370, 1500, 315, 9},
    {"chkCtl_8", "fraCapcode", 7450, 1965, 1500, 285, 9},
    {"chkCtl_9",        "fraCapcode", 7450, 2385, 1500, 285, 9},

    // "Code and Features": auto increase and the function-bit notes beside it.
    {"fraAuto",     "picSet1",  60, 4020, 4500, 800, 9},
    {"optAuto1",    "fraAuto", 150,  230, 4200, 255, 9},
    {"optAuto2",    "fraAuto", 150,  500, 4200, 255, 9},
    {"EnToolTip_3", "picSet1", 4700, 4060, 4500, 190, 8},
    {"EnToolTip_0", "picSet1", 4700, 4250, 4500, 190, 8},
    {"EnToolTip_1", "picSet1", 4700, 4440, 4500, 190, 8},
    {"EnToolTip_2", "picSet1", 4700, 4630, 4500, 190, 8},

    // "Code and Features": the synthesiser read-out strip.
    // The test-page strip at its left end.
    {"picPLL",       "picSet1",  60, 5650, 9165, 375, 9},
    {"Label4",       "picPLL",   30,   45, 1000, 285, 9},
    {"txtGPIB",      "picPLL", 1050,   30,  450, 315, 9},
    {"Command1",     "picPLL", 1550,   15, 1300, 345, 9},
    {"coNum",        "picPLL", 2900,   30,  800, 315, 9},
    {"Label21_0",    "picPLL", 3780,   45,  870, 285, 9},
    {"cboChannel_0", "picPLL", 4650,   30, 1000, 315, 9},
    {"lblCHANNEL_0", "picPLL", 5700,   45,  800, 285, 9},
    {"Label17",      "picPLL", 6530,   45,  270, 285, 9},
    {"lblPLLR",      "picPLL", 6800,   45,  520, 285, 9},
    {"Label18",      "picPLL", 7350,   45,  270, 285, 9},
    {"lblPLLN",      "picPLL", 7620,   45,  700, 285, 9},
    {"Label30",      "picPLL", 8340,   45,  560, 285, 9},
    {"lblMUTL",      "picPLL", 8900,   45,  240, 285, 9},

    // "Code and Features": the alert-length read-outs between the auto increase and the strip.
    {"fraAlert",      "picSet1",   60, 4880, 9165, 720, 9},
    {"lblPersonal",   "fraAlert",  200,  300,  330, 300, 9},
    {"lblLength_0",   "fraAlert",  560,  270,  450, 315, 9},
    {"lblMail_0",     "fraAlert", 1350,  300,  330, 300, 9},
    {"lblLength_1",   "fraAlert", 1710,  270,  450, 315, 9},
    {"lblMail_1",     "fraAlert", 2500,  300,  330, 300, 9},
    {"lblLength_2",   "fraAlert", 2860,  270,  450, 315, 9},
    {"lblMail_2",     "fraAlert", 3650,  300,  330, 300, 9},
    {"lblLength_3",   "fraAlert", 4010,  270,  450, 315, 9},
    {"lblMail_3",     "fraAlert", 4800,  300,  330, 300, 9},
    {"lblLength_4",   "fraAlert", 5160,  270,  450, 315, 9},
    {"lblMail_4",     "fraAlert", 5950,  300,  330, 300, 9},
    {"lblLength_5",   "fraAlert", 6310,  270,  450, 315, 9},
    {"cmdAlert",      "fraAlert", 7500,  150, 1500, 510, 9},
};
// clang-format on

}  // namespace

// kCodePageDesign wraps the kRows table. Each row names its container, and its left and top are
// measured from that container's top-left corner. So txtFreq, at left 6500 in fraFrequency, which
// sits at left 60 in picSet1, lands 6560 twips from picSet1's left edge. In every group the
// container's row comes before the rows placed in it. The frames stack down picSet1 without
// overlapping: fraFrequency ends at 30+1020=1050 and fraCapcode starts at 1110, and fraAlert runs
// from 4880 to 5600, below fraAuto's end at 4820 and above picPLL at 5650. Capcode rows step 420
// twips, with each edit box 30 twips above its label and 15 taller.
const DesignTable kCodePageDesign{kRows};

}  // namespace rv617
