/*
 * Builds the contrast slider, its value read-out and the "Screen" preview label, and keeps them in
 * step with the contrast byte of the image. slider_changed goes from slider to image, then shows
 * the grey that contrast_changed returns. read_contrast goes from image to slider with the
 * slider's signals blocked, so the decode writes nothing.
 */
#include "ui/panels/contrast_controls.h"

#include <QLabel>
#include <QSignalBlocker>

#include "editors/contrast.h"
#include "ui/widgets/design_layout.h"
#include "ui/widgets/eb_slider.h"
#include "ui/widgets/readout.h"

namespace rv617 {

namespace {
const QString kCaption = QStringLiteral("Screen Contrast");
}

ContrastControls::ContrastControls(QWidget* root, PagerImage& image, ProgramState& state,
                                   Host& host, QObject* parent)
    : QObject(parent), image_(image), state_(state), host_(host) {
    auto* caption = make_placed<QLabel>(root, "Label16", kCaption);
    caption->setToolTip("Screen contrast level.");
    Slider1_ = make_placed<ctlEBSlider>(root, "Slider1");
    // The slider starts at kContrastMax until read_contrast sets it from the image.
    Slider1_->load_properties({{"Min", kContrastMin},
                               {"Max", kContrastMax},
                               {"Value", kContrastMax},
                               {"SliderWidth", 150}});
    Slider1_->setAccessibleName(kCaption);
    Slider1_->setToolTip(caption->toolTip());
    caption->setBuddy(Slider1_);
    lblValue_ = make_placed<QLabel>(root, "lblValue");
    set_readout(lblValue_, kCaption, QString::number(Slider1_->value()));
    lblContrast_ = make_placed<QLabel>(root, "lblContrast", QStringLiteral("Screen"));
    lblContrast_->setFont(QFont("Arial", 9));
    lblContrast_->setAccessibleName(QStringLiteral("Screen contrast preview"));
    connect(Slider1_, &ctlEBSlider::Changed, this, &ContrastControls::slider_changed);
}

void ContrastControls::show_grey(int grey) {
    QPalette pal = lblContrast_->palette();
    // One grey level on all three channels gives a neutral grey; a lower value draws darker text.
    pal.setColor(QPalette::WindowText, QColor(grey, grey, grey));
    lblContrast_->setPalette(pal);
}

void ContrastControls::slider_changed() {
    const int v = Slider1_->value();
    show_grey(contrast_changed(image_, v));
    set_readout(lblValue_, kCaption, QString::number(v));
    host_.yield_once();
    contrast_note_touch(state_, v);
}

void ContrastControls::read_contrast() {
    // The image holds the slider's value since normalise(); the preview is of the byte as it came
    // (contrast_ref), which may lie outside the slider's range.
    std::uint8_t d = image_.get(mm::kContrast);
    // The reference byte replaces the stored one only when it maps to the stored value through
    // contrast_shown. The slider and the preview then use the byte as it came. Otherwise the
    // stored byte is used as it stands.
    if (contrast_shown(state_.contrast_ref) == d) d = state_.contrast_ref;
    {
        const QSignalBlocker quiet(Slider1_);
        Slider1_->setValue(d);
    }
    show_grey(contrast_decode_grey(d));
    // The read-out shows the slider's value rather than d, so it matches what the slider displays.
    set_readout(lblValue_, kCaption, QString::number(Slider1_->value()));
}

}  // namespace rv617
