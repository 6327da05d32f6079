// The frequency frame's behaviour: band change, spacing change, the frequency box's entry rules
// and the band that a replaced image's stored frequency implies. Each call works on the image and
// the program state and tells the window what to show; the window fills lists, shows and hides
// controls, moves the focus and runs the full decode (init_ctl).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"
#include "common/program_state.h"
#include "editors/synthesiser.h"
#include "image/pager_image.h"

namespace rv617 {

inline constexpr const char* kFreqNotNumeric = "Please insert a decimal numeric!";

// What the window must do after a band or spacing change. Fields left empty mean "leave as is".
struct FrequencyUpdate {
    // The image was rewritten: run init_ctl (after the steps below).
    bool refresh = false;
    // Non-empty: clear both spacing lists, cboChannel(0) and cboChannel(1), add these items and
    // select spacing_selection in both, all with the lists' change handling blocked (the band
    // change has already done what those selections would do).
    std::vector<std::string> spacing_items;
    int spacing_selection = -1;
    // cboChannel(0). The panel holding cboChannel(1) is always hidden.
    std::optional<bool> spacing_list_visible;
    // chkCtl(4) "Frequency Modification Enable": hidden while the spacing is Auto.
    std::optional<bool> freq_mod_visible;
    // Put into txtFreq before the refresh (the Auto choice shows the default frequency it tests).
    std::optional<std::string> txt_freq;
    // Auto found no raster ("Channel Spacing Error!" was shown): focus back into txtFreq.
    bool refocus_freq = false;
};

// The band list (cboDft) changed to band 0..2. While in_decode is raised this only lowers it and
// returns an empty update (a decode selected the band; nothing is loaded). Otherwise the band's
// defaults are loaded: spacing choices reset, frequency, spacing code, divider words, frequency
// modification bit, baud code and timing bytes, pll_mult; the update says how to refill and show
// the spacing lists. As the lists are filled, each selection computes the words with the
// multiplier of the band being left; the final computation with the new band's multiplier is the
// one that stays.
FrequencyUpdate band_change(PagerImage& image, ProgramState& state, int band, Host& host);

// A spacing list (cboChannel(0) or (1)) changed; band = the band list's current index,
// selected_index = the list's new index (-1 = no selection, 0..2). While in_decode is raised this
// only lowers it. A choice always reloads the band's default frequency: a fixed spacing stores it
// with that spacing and enables frequency modification; "Auto" detects the spacing of the default
// frequency and disables frequency modification. Band 2 has no spacing list and loads nothing.
FrequencyUpdate spacing_change(PagerImage& image, ProgramState& state, int band, int selected_index,
                               Host& host);

// Frequency box (txtFreq). Getting the focus: the window empties the box (not when the focus
// merely comes back from a message box). Enter: swallowed, the focus moves to the tab background.

// Every key press in the box lowers cmd_veto.
void freq_key_press(ProgramState& state);

// After every key release, with the box's text. A non-empty text that is not a number (see
// parse_numeric) is refused with "Please insert a decimal numeric!": the result is the stored
// frequency and PLL strip to show again, and the focus stays in the box. Nothing otherwise.
std::optional<FreqDisplay> freq_key_release(const PagerImage& image, ProgramState& state,
                                            std::string_view text, Host& host);

enum class FreqEntry {
    Empty,       // nothing typed: cmd_veto lowered, stored frequency shown again
    Stored,      // frequency and words stored
    NotNumeric,  // "Please insert a decimal numeric!"
    OutOfRange,  // "Frequency setting error(...)"
    OffRaster,   // "Channel Spacing Error!"
};
struct FreqLeave {
    FreqEntry outcome;
    // Empty and Stored: show this in txtFreq and the PLL strip.
    std::optional<FreqDisplay> display;
    // The refusals: cmd_veto is raised, the image is unchanged and the focus goes back into the
    // box (which empties it).
    bool refocus() const { return !display.has_value(); }
};
// The box lost the focus; band = the band list's current index.
FreqLeave freq_focus_out(PagerImage& image, ProgramState& state, int band, std::string_view text,
                         Host& host);

// The spacing lists for the band that a replaced image selected (after a read, an open or the
// start-up's table), without loading anything: the band's items, the first list shown for bands
// 0 and 1 and hidden for band 2. Selected is "Auto" while that choice is in effect for the band
// (the frequency box then detects the spacing), else the fixed entry of the stored spacing, or
// no entry when the band has none for it. Nothing is shown differently for an unknown band.
FrequencyUpdate spacing_lists_for_band(const PagerImage& image, const ProgramState& state,
                                       int band);

// After a pager read or a table open replaced the image: the band its first frequency digit
// names (1 -> band 0, 4 -> band 1, 9 -> band 2), with pll_mult set to match. Nothing, and nothing
// changed, for any other digit. The caller raises in_decode before selecting the band so that
// band_change loads no defaults, then runs init_ctl.
std::optional<int> band_from_stored_frequency(const PagerImage& image, ProgramState& state);

}  // namespace rv617
