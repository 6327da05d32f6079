// The receive frequency and the synthesiser divider words: the Auto spacing rule, the computation
// that stores frequency digits and words (SetFreqPLL), and their decode for the editor.
//
// Frequencies are in units of 100 Hz throughout (1530000 = 153.0000 MHz). The local oscillator runs
// 21.4 MHz below the channel against a 12.8 MHz reference times the band's multiplier.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/host.h"
#include "common/program_state.h"
#include "editors/frequency_tables.h"
#include "image/pager_image.h"

namespace rv617 {

inline constexpr const char* kChannelSpacingError = "Channel Spacing Error!";

// The Auto rule: the coarsest raster, counted from 21.4 MHz, that frequency f lies on. With
// D = f - 214000 the tests are, in order: 2D, D, 4D, D and 10D (each rounded to a signed 32-bit
// integer, halves to even) divisible by 250, 100, 250, 50 and 250, giving 12.5, 10, 6.25, 5 and
// 2.5 kHz. Nothing when none holds.
std::optional<ChannelSpacing> detect_spacing(double f);

// The Auto rule applied to the frequency box's text: on success chan_spacing and the spacing code
// (0x397) take the detected spacing. False, with nothing changed, for a text that is not a number
// or that lies on no raster.
bool apply_auto_spacing(PagerImage& image, ProgramState& state, std::string_view txt_freq);

enum class SetFreqResult {
    Stored,
    SpacingError,  // Auto found no raster: message shown, cmd_veto raised, image unchanged;
                   // the caller puts the focus back into the frequency box
};

// Stores freq (0..9999999, 100 Hz units; out of that range is a programming error) as seven digits
// at 0x390 and the divider words for it:
//   S = chan_spacing * 1000 (Hz), L = freq * 100 - 21400000 (Hz),
//   N = L / S and R = pll_mult * 12800000 / S, both rounded halves to even;
//   0x39B-0x39D = 2N (bits above 23 dropped), 0x399-0x39A = 2R + 1 (bits above 15 dropped).
// With auto_spacing the Auto rule is applied first to txt_freq (the frequency box's text, not
// freq) and sets chan_spacing and the spacing code; on failure "Channel Spacing Error!" is shown
// with the warning icon, cmd_veto is raised and nothing is stored. Without auto_spacing the
// spacing code is the caller's to write.
SetFreqResult SetFreqPLL(PagerImage& image, ProgramState& state, std::int32_t freq,
                         bool auto_spacing, std::string_view txt_freq, Host& host);

// Texts of the PLL strip.
struct PllReadout {
    std::string mutl;     // lblMUTL: pll_mult in decimal
    std::string r;        // lblPLLR: reference word, upper-case hex, no leading zeros
    std::string n;        // lblPLLN: main word, likewise
    std::string channel;  // lblCHANNEL(0) and (1): chan_spacing + "KHz", e.g. "6.25KHz"
};
// Decodes the words and the spacing code. chan_spacing takes the spacing of the stored code; an
// unknown code leaves it as it was.
PllReadout read_pll(const PagerImage& image, ProgramState& state);

// "5KHz", "6.25KHz", "12.5KHz", "2.5KHz": the shortest decimal form of the spacing.
std::string spacing_text(float khz);

// The frequency box's text (the stored digits as a number, no leading zeros) and the PLL strip.
struct FreqDisplay {
    std::string freq;
    PllReadout pll;
};
// Decodes the stored frequency, then read_pll.
FreqDisplay read_freq(const PagerImage& image, ProgramState& state);
// The stored digits as a number (digits above 9 in a foreign image are weighted all the same).
std::int64_t stored_frequency(const PagerImage& image);

}  // namespace rv617
