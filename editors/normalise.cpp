/*
 * Rewrites an image to the bytes its editors would store: derived effects, logo font, display
 * types, battery copy, alert tone, then contrast.
 */
#include "editors/normalise.h"

#include "editors/alerts.h"
#include "editors/contrast.h"
#include "editors/function_bits.h"
#include "settings/setting.h"

namespace rv617 {

void normalise(PagerImage& image, ProgramState& state) {
    derive_effects(image);

    const Setting& logo_font = setting("logo_font");
    // Storing the shown index writes back the list's own code; nothing is stored when no entry
    // shows.
    if (const int shown = chosen_index(logo_font, image); shown >= 0)
        store_choice(logo_font, image, shown);

    repair_display_types(image);

    if (battery_copy_follows(image)) image.set(mm::kBatteryLowCopy, image.get(mm::kBatteryLow));

    image.set(mm::kAlertTone, tone_code(read_tone(image)));

    normalise_contrast(image, state);
}

}  // namespace rv617
