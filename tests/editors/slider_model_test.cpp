#include "editors/slider_model.h"

#include <gtest/gtest.h>

namespace rv617 {
namespace {

// The main window's contrast slider: 1020 x 135 twips, 1..8, thumb 150 twips, as saved.
SliderModel contrast_slider() {
    SliderModel s(4440, 360);
    s.resize_track(1020, 135);
    s.load({{"Min", 1}, {"Max", 8}, {"Value", 8}, {"SliderWidth", 150}});
    return s;
}

TEST(SliderModel, NewSliderHasTheDefaultsAndSavesNothing) {
    SliderModel s(4440, 360);
    EXPECT_EQ(s.Min(), 0);
    EXPECT_EQ(s.Max(), 100);
    EXPECT_EQ(s.value(), 50);
    EXPECT_EQ(s.SliderWidth(), 315);
    EXPECT_EQ(s.SliderColor(), kButtonFace);
    EXPECT_EQ(s.Orientation(), 0);
    EXPECT_EQ(s.BorderStyle(), 0);
    // Thumb across the track less one pixel, at (4440 - 315) / 100 x 50.
    EXPECT_EQ(s.thumb(), (SliderRect{2062.5, 0, 315, 345}));
    EXPECT_EQ(s.groove(), (SliderLine{15, 172.5, 4410, 172.5}));
    EXPECT_TRUE(s.save().empty());
}

TEST(SliderModel, WritesFollowTheirRules) {
    struct Case {
        const char* what;
        void (*write)(SliderModel&);
        int min, max, value;
    };
    const Case cases[] = {
        {"value above Max", [](SliderModel& s) { s.set_value(12); }, 1, 8, 8},
        {"value below Min", [](SliderModel& s) { s.set_value(0); }, 1, 8, 1},
        {"value in range", [](SliderModel& s) { s.set_value(3); }, 1, 8, 3},
        {"Max equal to Min ignored", [](SliderModel& s) { s.set_Max(1); }, 1, 8, 8},
        {"Max below Min ignored", [](SliderModel& s) { s.set_Max(-5); }, 1, 8, 8},
        {"Max pulls the value down", [](SliderModel& s) { s.set_Max(4); }, 1, 4, 4},
        {"Min equal to Max taken", [](SliderModel& s) { s.set_Min(8); }, 8, 8, 8},
        {"Min above Max ignored", [](SliderModel& s) { s.set_Min(9); }, 1, 8, 8},
        {"Min pushes the value up",
         [](SliderModel& s) {
             s.set_value(2);
             s.set_Min(5);
         },
         5, 8, 5},
    };
    for (const Case& c : cases) {
        SliderModel s = contrast_slider();
        c.write(s);
        EXPECT_EQ(s.Min(), c.min) << c.what;
        EXPECT_EQ(s.Max(), c.max) << c.what;
        EXPECT_EQ(s.value(), c.value) << c.what;
    }
}

TEST(SliderModel, ThumbPlacementAndSizeRules) {
    SliderModel s = contrast_slider();
    EXPECT_EQ(s.thumb(), (SliderRect{870, 0, 150, 120}));
    s.set_value(4);  // (1020 - 150) / 7 x 3
    EXPECT_NEAR(s.thumb().left, 870.0 / 7 * 3, 1e-9);

    // A thumb not shorter than the track is refused; the thumb keeps its size.
    s.set_SliderWidth(1020);
    EXPECT_EQ(s.SliderWidth(), 150);
    EXPECT_EQ(s.thumb().width, 150);
    s.set_SliderWidth(300);
    EXPECT_EQ(s.SliderWidth(), 300);
    EXPECT_EQ(s.thumb().width, 300);
    EXPECT_EQ(s.thumb().height, 135);
    EXPECT_NEAR(s.thumb().left, 720.0 / 7 * 3, 1e-9);

    // With Min equal to Max the thumb stays where it is.
    const double before = s.thumb().left;
    s.set_Min(8);
    EXPECT_EQ(s.thumb().left, before);
}

TEST(SliderModel, ClickPutsTheThumbOnWholePixelsAndReadsTheValue) {
    // c: pointer along the track (twips); left: thumb afterwards; value afterwards.
    const struct {
        double c;
        double left;
        int value;
    } cases[] = {
        {0, 0, 1},          // very start: Min
        {1020, 870, 8},     // very end: Max
        {75, 0, 1},         // thumb centred on the pointer
        {89.5, 0, 1},       // t = 14.5 rounds to the even 14: still pixel 0
        {90.5, 15, 1},      // t = 16: one pixel in
        {447.857, 360, 4},  // t = 373 -> pixel 24; 360 / (870 / 7) = 2.9 -> 3 steps
        {600, 525, 5},      // t = 525; 4.22 steps
        {5000, 870, 8},     // past the end: the last place
        {-300, 0, 1},       // before the start (a press then a move out): the first place
    };
    for (const auto& c : cases) {
        SliderModel s = contrast_slider();
        s.click(c.c);
        EXPECT_EQ(s.thumb().left, c.left) << c.c;
        EXPECT_EQ(s.value(), c.value) << c.c;
    }
}

TEST(SliderModel, ValueTiesGoToEven) {
    // 600 twips of travel over 20 steps: 30 twips a step, so odd pixels fall on halves.
    SliderModel s(615, 135);
    s.load({{"Min", 0}, {"Max", 20}, {"Value", 0}, {"SliderWidth", 15}});
    const struct {
        double c;
        int value;
    } cases[] = {{22.5, 0}, {52.5, 2}, {82.5, 2}, {112.5, 4}};
    for (const auto& c : cases) {
        s.click(c.c);
        EXPECT_EQ(s.value(), c.value) << c.c;
    }
}

TEST(SliderModel, DragMeasuresFromTheThumb) {
    SliderModel s = contrast_slider();  // thumb at 870
    s.drag(75);                         // pointer in the thumb's middle: no move
    EXPECT_EQ(s.thumb().left, 870);
    EXPECT_EQ(s.value(), 8);
    s.drag(75 - 3 * 870.0 / 7);  // three steps to the left
    EXPECT_EQ(s.value(), 5);
    EXPECT_EQ(s.thumb().left, 495);
    s.drag(-2000);
    EXPECT_EQ(s.value(), 1);
    EXPECT_EQ(s.thumb().left, 0);
}

TEST(SliderModel, VerticalReadsMaxAtTheTop) {
    SliderModel s(360, 4440);
    s.set_Orientation(1);
    EXPECT_EQ(s.thumb(), (SliderRect{0, 2062.5, 345, 315}));
    EXPECT_EQ(s.groove(), (SliderLine{172.5, 15, 172.5, 4410}));
    s.click(0);
    EXPECT_EQ(s.thumb().top, 0);
    EXPECT_EQ(s.value(), 100);
    s.click(4440);
    EXPECT_EQ(s.value(), 0);
    // A written value reads back as written, its thumb measured from the bottom.
    s.set_value(30);
    EXPECT_EQ(s.value(), 30);
    EXPECT_EQ(s.stored_value(), 70);
    EXPECT_DOUBLE_EQ(s.thumb().top, 41.25 * 70);
    // The thumb is checked against the height now.
    s.set_SliderWidth(4440);
    EXPECT_EQ(s.SliderWidth(), 315);
    s.set_SliderWidth(1000);
    EXPECT_EQ(s.thumb().width, 360);
    EXPECT_EQ(s.thumb().height, 1000);
    EXPECT_NEAR(s.thumb().top, (4440 - 1000) / 100.0 * 70, 1e-9);
}

TEST(SliderModel, ClicksThatNameNoValueChangeNothing) {
    SliderModel single = contrast_slider();
    single.set_value(5);
    single.set_Min(8);  // Min = Max = 8: the value follows to 8, the thumb stays
    const SliderRect thumb = single.thumb();
    single.click(0);
    single.drag(-500);
    EXPECT_EQ(single.value(), 8);
    EXPECT_EQ(single.thumb(), thumb);

    SliderModel cramped(300, 135);  // the default 315-twip thumb does not fit
    cramped.click(0);
    cramped.click(300);
    EXPECT_EQ(cramped.value(), 50);
}

TEST(SliderModel, SaveKeepsOnlyWhatDiffersAndLoadRestoresIt) {
    SliderModel s = contrast_slider();
    s.set_SliderColor(0x00FF00);
    s.set_BorderStyle(kSunkenOuter | kRaisedInner);
    const SliderModel::Properties saved = s.save();
    const SliderModel::Properties expected = {{"Min", 1},
                                              {"Max", 8},
                                              {"Value", 8},
                                              {"SliderWidth", 150},
                                              {"SliderColor", 0x00FF00},
                                              {"BorderStyle", 6}};
    EXPECT_EQ(saved, expected);

    SliderModel back(1020, 135);
    back.load(saved);
    EXPECT_EQ(back.save(), saved);
    EXPECT_EQ(back.thumb(), s.thumb());
    EXPECT_EQ(back.groove(), s.groove());

    // Loading takes Min, Max and Value without the write checks.
    SliderModel raw(1020, 135);
    raw.load({{"Min", 10}, {"Max", 5}, {"Value", 200}});
    EXPECT_EQ(raw.Min(), 10);
    EXPECT_EQ(raw.Max(), 5);
    EXPECT_EQ(raw.value(), 200);
}

}  // namespace
}  // namespace rv617
