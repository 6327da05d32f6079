// The screen contrast in the frame "Alerts and Status": the slider Slider1 (1 to 8) with its
// caption, the value read-out lblValue and the grey word "Screen" that previews the contrast.
#pragma once

#include <QObject>

#include "common/host.h"
#include "common/program_state.h"
#include "image/pager_image.h"

class QLabel;
class QWidget;

namespace rv617 {

class ctlEBSlider;

class ContrastControls : public QObject {
    Q_OBJECT
  public:
    // Builds the controls in the containers the design table gives them under root.
    ContrastControls(QWidget* root, PagerImage& image, ProgramState& state, Host& host,
                     QObject* parent = nullptr);

    // The decode's step for the contrast: image to slider and preview; sets contrast_ref.
    void read_contrast();

    ctlEBSlider* slider() const { return Slider1_; }

  private:
    // Slider1's Changed: slider to image and preview.
    void slider_changed();
    void show_grey(int grey);

    PagerImage& image_;
    ProgramState& state_;
    Host& host_;
    ctlEBSlider* Slider1_;
    QLabel* lblValue_;
    QLabel* lblContrast_;
};

}  // namespace rv617
