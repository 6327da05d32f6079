// The bytes the program derives or repairs in a pager image, in one step. Showing an image writes
// nothing into it; this step is run where an image comes into the program or goes out of it:
// at start-up, after File Open and after a Read (the window and the command line alike), in the
// write's own preparation, and by the command line before write, verify and page. So the window
// and the command line put the same bytes into a pager.
//
// What it does, in this order:
//   - the bytes that follow a setting (baud timing bytes, error filter and error handling with
//     "Discard Error Message", the personal alert length with "Manual Alert Override", as far as
//     the length disagrees with the bit) are derived from it;
//   - a logo font stored as 1 (shown as "Large Font") becomes 0, the code the list stores;
//   - display types above 4 of the function bits become 2 ("Alpha");
//   - the copy of the low battery level (0x380) follows the level, when a battery list shows an
//     entry for the image;
//   - the alert tone takes the code of the entry the tone list shows for it (the factory 0xED and
//     any other code without an entry become 1, "Tone 1"; 7 becomes 32, "Vibration"), as the
//     list's own choice stores it;
//   - the contrast takes the slider's range 1..8; contrast_ref becomes the stored byte, and a byte
//     outside the range sets contrast_touched (the write then gives every pager the image's
//     contrast).
#pragma once

#include "common/program_state.h"
#include "image/pager_image.h"

namespace rv617 {

void normalise(PagerImage& image, ProgramState& state);

}  // namespace rv617
