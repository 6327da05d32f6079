/*
 * Handles the contrast byte for the slider: stores a move and returns its preview grey, clamps an
 * incoming byte to 1..8, and marks the contrast as touched when the slider's value differs from
 * contrast_ref, the byte last decoded.
 */
#include "editors/contrast.h"

namespace rv617 {

int contrast_changed(PagerImage& image, int value) {
    image.set(mm::kContrast, static_cast<std::uint8_t>(value));
    // Value 3 gives 80 - 30 = 50.
    return 80 - 10 * value;
}

void contrast_note_touch(ProgramState& state, int value) {
    if (value != state.contrast_ref) state.contrast_touched = true;
}

int contrast_shown(std::uint8_t stored) {
    if (stored < kContrastMin) return kContrastMin;
    if (stored > kContrastMax) return kContrastMax;
    return stored;
}

void normalise_contrast(PagerImage& image, ProgramState& state) {
    const std::uint8_t d = image.get(mm::kContrast);
    state.contrast_ref = d;
    const int shown = contrast_shown(d);
    // A byte already in 1..8 is left alone and contrast_touched keeps its value.
    if (shown == d) return;
    image.set(mm::kContrast, static_cast<std::uint8_t>(shown));
    state.contrast_touched = true;
}

int contrast_decode_grey(std::uint8_t d) {
    // From 52 up, 5 x d would pass 255; the grey for 8 is 80 - 80 = 0.
    if (d > 51) return 80 - 10 * kContrastMax;
    return 5 * d;
}

}  // namespace rv617
