// The pager's screen contrast (1 to 8) as the slider edits it: what a move of the slider stores and
// previews, what a decode previews, and when the operator counts as having set a contrast of his
// own (the write then gives it to every pager instead of keeping each pager's own).
#pragma once

#include <cstdint>

#include "common/program_state.h"
#include "image/pager_image.h"

namespace rv617 {

inline constexpr int kContrastMin = 1;
inline constexpr int kContrastMax = 8;

// The slider moved to `value` (already in 1..8): the image takes it; the result is the preview's
// grey level, darker for a higher contrast (1 gives 70, 8 gives 0).
int contrast_changed(PagerImage& image, int value);
// After the handler's turn of the event loop: a value other than the one last decoded means the
// operator set the contrast.
void contrast_note_touch(ProgramState& state, int value);

// The contrast as an image comes into the program: contrast_ref takes the stored byte; a byte
// outside 1..8 is stored as the slider shows it (clamped) and counts as the operator's own
// contrast (contrast_touched). Part of normalise().
void normalise_contrast(PagerImage& image, ProgramState& state);
// The byte the slider shows for a stored byte: clamped to 1..8.
int contrast_shown(std::uint8_t stored);
// The preview grey after a decode of byte d (contrast_ref, the byte as it came): 5 x d. Bytes above 51 have no such grey level; the
// slider shows 8 for them and the image holds 8 after the decode, so they preview as 8 does.
int contrast_decode_grey(std::uint8_t d);

}  // namespace rv617
