// The arithmetic of the slider control ctlEBSlider, without any drawing: its properties with their
// write rules, where the thumb and the groove sit on the track, what a click or a drag step on the
// track makes of the value, and the saved form of the properties. Lengths are in twips (15 to a
// pixel); the widget converts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "common/twips.h"

namespace rv617 {

// A colour as the slider keeps it: 0xRRGGBB, or this code for the desktop's button face.
inline constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(0x8000000F);

// Bevel edge bits of BorderStyle.
enum SliderEdge : int { kRaisedOuter = 1, kSunkenOuter = 2, kRaisedInner = 4, kSunkenInner = 8 };

struct SliderRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const SliderRect&) const = default;
};
struct SliderLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const SliderLine&) const = default;
};

class SliderModel {
  public:
    static constexpr int kTwipsPerPixel = rv617::kTwipsPerPixel;
    // Defaults of a new slider, and what a saved slider falls back on.
    static constexpr std::int32_t kDefaultMin = 0, kDefaultMax = 100, kDefaultValue = 50,
                                  kDefaultSliderWidth = 315, kDefaultOrientation = 0,
                                  kDefaultBorderStyle = 0;

    // A new slider on a track of the given size (twips): the defaults, horizontal, no bevel.
    SliderModel(int track_width, int track_height);

    std::int32_t Min() const { return min_; }
    std::int32_t Max() const { return max_; }
    // Horizontal: the stored value; vertical: mirrored, so that the top end reads Max.
    std::int32_t value() const;
    std::int32_t stored_value() const { return value_; }
    std::int32_t SliderWidth() const { return slider_width_; }
    std::int32_t SliderColor() const { return slider_color_; }
    std::int32_t Orientation() const { return orientation_; }
    std::int32_t BorderStyle() const { return border_style_; }

    // A Min above Max is ignored; a Min equal to Max is taken. The value follows into range.
    void set_Min(std::int32_t v);
    // A Max not above Min is ignored. The value follows into range.
    void set_Max(std::int32_t v);
    // Clamped into Min..Max. A vertical slider stores the mirrored number, so that value()
    // returns what was written. The owner raises Changed after every write.
    void set_value(std::int32_t v);
    // Ignored unless shorter than the track along the slider's direction.
    void set_SliderWidth(std::int32_t v);
    void set_SliderColor(std::int32_t v) { slider_color_ = v; }
    void set_Orientation(std::int32_t v);
    void set_BorderStyle(std::int32_t v) { border_style_ = v; }

    // The control got a new size: the groove, the thumb across the track, then the thumb along it.
    void resize_track(int width, int height);
    // A click at c (twips along the track): the thumb moves there in whole pixels and the value
    // follows. The owner raises Changed after every click.
    void click(double c);
    // A drag step with the pointer at c_in_thumb (twips along the track, from the thumb's edge).
    void drag(double c_in_thumb);

    int track_width() const { return track_w_; }
    int track_height() const { return track_h_; }
    const SliderRect& thumb() const { return thumb_; }
    const SliderLine& groove() const { return groove_; }

    // Saved form: every property that differs from its default, by its key ("Min", "Max",
    // "Value", "SliderWidth", "SliderColor", "Orientation", "BorderStyle").
    using Properties = std::map<std::string, std::int32_t>;
    Properties save() const;
    // Min, Max, Value and SliderWidth are taken as saved; Orientation and BorderStyle go through
    // their writes; then the thumb is placed. Missing keys take the defaults.
    void load(const Properties& saved);

  private:
    int length() const { return orientation_ == 1 ? track_h_ : track_w_; }
    double along(const SliderRect& r) const { return orientation_ == 1 ? r.top : r.left; }
    void set_along(double p);
    void place_thumb();
    // Steps 1 to 3 and 5 of a click: thumb to whole pixels at c, then the value from scale s.
    void move_to(double c, double s);

    int track_w_, track_h_;
    std::int32_t min_ = kDefaultMin, max_ = kDefaultMax, value_ = kDefaultValue;
    std::int32_t slider_width_ = kDefaultSliderWidth;
    std::int32_t slider_color_ = kButtonFace;
    std::int32_t orientation_ = kDefaultOrientation, border_style_ = kDefaultBorderStyle;
    SliderRect thumb_{120, 0, 375, 375};  // the thumb as drawn before any property is applied
    SliderLine groove_;
};

}  // namespace rv617
