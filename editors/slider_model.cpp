/*
 * Keeps the slider's properties and derives from them, in twips, where the groove and thumb lie on
 * the track. Every write that can move the thumb ends in place_thumb, which maps the stored value
 * onto the travel, that is the track length minus the thumb. Click and drag go the other way
 * through move_to: a position becomes a whole-pixel thumb offset, and that offset becomes a value.
 * A vertical slider stores its value mirrored within Min..Max, which value() and set_value() undo.
 */
#include "editors/slider_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editors/numeric_text.h"

namespace rv617 {

namespace {

// Narrows a 64-bit sum back to the int32 range, since Max + Min - value can leave it, for example
// with Max = INT32_MAX, Min = 1 and value 0.
std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

SliderModel::SliderModel(int track_width, int track_height)
    : track_w_(track_width), track_h_(track_height) {
    // set_Orientation also re-applies SliderWidth, which is refused when the default 315 is not
    // shorter than the track, and then lays out the groove and the thumb.
    set_Orientation(kDefaultOrientation);
    set_BorderStyle(kDefaultBorderStyle);
    place_thumb();
}

std::int32_t SliderModel::value() const {
    if (orientation_ != 1) return value_;
    // Example: with Min 0 and Max 100, a stored 30 reads 70 on a vertical slider.
    return clamp32(std::int64_t{max_} + min_ - value_);
}

void SliderModel::set_Min(std::int32_t v) {
    // A Min equal to Max is accepted; place_thumb and move_to then return early instead of
    // dividing by a zero span.
    if (v > max_) return;
    min_ = v;
    if (value_ < min_) value_ = min_;
    place_thumb();
}

void SliderModel::set_Max(std::int32_t v) {
    if (v <= min_) return;
    max_ = v;
    if (value_ > max_) value_ = max_;
    place_thumb();
}

void SliderModel::set_value(std::int32_t v) {
    v = std::clamp(v, min_, max_);
    // Mirrored like the read, so that a vertical slider reads back what was written.
    value_ = orientation_ == 1 ? clamp32(std::int64_t{max_} + min_ - v) : v;
    place_thumb();
}

void SliderModel::set_SliderWidth(std::int32_t v) {
    if (orientation_ == 1) {
        if (v >= track_h_) return;
        thumb_.height = v;
        thumb_.width = track_w_;
    } else {
        if (v >= track_w_) return;
        thumb_.width = v;
        thumb_.height = track_h_;
    }
    slider_width_ = v;
    place_thumb();
}

void SliderModel::set_Orientation(std::int32_t v) {
    orientation_ = v;
    set_SliderWidth(slider_width_);
    resize_track(track_w_, track_h_);
}

void SliderModel::resize_track(int width, int height) {
    track_w_ = width;
    track_h_ = height;
    // One pixel in from the right and bottom edges, so the groove and thumb clear the bevel.
    const double w = width - kTwipsPerPixel;
    const double h = height - kTwipsPerPixel;
    if (orientation_ == 1) {
        groove_ = {w / 2, double(kTwipsPerPixel), w / 2, h - kTwipsPerPixel};
        thumb_.left = 0;
        thumb_.width = w;
        thumb_.height = slider_width_;
    } else {
        groove_ = {double(kTwipsPerPixel), h / 2, w - kTwipsPerPixel, h / 2};
        thumb_.top = 0;
        thumb_.height = h;
        thumb_.width = slider_width_;
    }
    place_thumb();
}

void SliderModel::set_along(double p) {
    (orientation_ == 1 ? thumb_.top : thumb_.left) = p;
}

void SliderModel::place_thumb() {
    if (max_ == min_) return;
    const double span = double(max_) - double(min_);
    // Example: on a horizontal track 1500 wide with SliderWidth 315, Min 0, Max 100 and stored
    // value 50, the thumb sits (1500 - 315) / 100 * 50 = 592.5 twips from the left. The stored
    // value is used, so a vertical slider's mirrored number sets the offset.
    set_along((length() - slider_width_) / span * (double(value_) - min_));
}

void SliderModel::move_to(double c, double s) {
    // With a single value, or no room for the thumb to travel, a position names no value: the
    // thumb and the value stay.
    if (max_ == min_ || !(s > 0)) return;
    // Centres the thumb on c. Example: with c = 700 and SliderWidth 315, 542.5 rounds to 542 and
    // truncates to 36 pixels, which is 540 twips; with s = 1185 / 100 = 11.85 the value becomes 0
    // + round(45.57) = 46.
    const double t = round_half_even(c - slider_width_ / 2.0);
    // Whole pixels, cut toward zero.
    double p = std::trunc(t / kTwipsPerPixel) * kTwipsPerPixel;
    if (p < 0)
        p = 0;
    else if (length() - slider_width_ < p)
        p = round_half_even(length() - slider_width_);
    set_along(p);
    const double v = double(min_) + round_half_even(p / s);
    // A thumb of another size than SliderWidth (one that was refused) could reach past Max.
    value_ = static_cast<std::int32_t>(std::clamp(v, double(min_), double(max_)));
}

void SliderModel::click(double c) {
    const double span = double(max_) - double(min_);
    const double room = orientation_ == 1 ? track_h_ - slider_width_ : track_w_ - thumb_.width;
    move_to(c, room / span);
}

void SliderModel::drag(double c_in_thumb) {
    const double span = double(max_) - double(min_);
    // The pointer's offset within the thumb is added to the thumb's current start, which gives the
    // position on the track.
    move_to(along(thumb_) + c_in_thumb, (length() - slider_width_) / span);
}

SliderModel::Properties SliderModel::save() const {
    Properties out;
    // Only values that differ from their defaults are written, so a slider left at its defaults
    // saves as an empty map.
    auto keep = [&out](const char* key, std::int32_t v, std::int32_t def) {
        if (v != def) out[key] = v;
    };
    keep("Min", min_, kDefaultMin);
    keep("Max", max_, kDefaultMax);
    keep("Value", value_, kDefaultValue);
    keep("SliderWidth", slider_width_, kDefaultSliderWidth);
    keep("SliderColor", slider_color_, kButtonFace);
    keep("Orientation", orientation_, kDefaultOrientation);
    keep("BorderStyle", border_style_, kDefaultBorderStyle);
    return out;
}

void SliderModel::load(const Properties& saved) {
    auto get = [&saved](const char* key, std::int32_t def) {
        const auto it = saved.find(key);
        return it == saved.end() ? def : it->second;
    };
    min_ = get("Min", kDefaultMin);
    max_ = get("Max", kDefaultMax);
    value_ = get("Value", kDefaultValue);
    slider_width_ = get("SliderWidth", kDefaultSliderWidth);
    slider_color_ = get("SliderColor", kButtonFace);
    // BorderStyle is set first and Orientation last, because set_Orientation re-applies
    // SliderWidth against the track and recomputes the groove and the thumb. Min, Max and Value
    // are taken without the range checks of their setters.
    set_BorderStyle(get("BorderStyle", kDefaultBorderStyle));
    set_Orientation(get("Orientation", kDefaultOrientation));
    place_thumb();
}

}  // namespace rv617
