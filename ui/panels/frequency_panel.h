// The frequency part of the "Code and Features" page: band list, frequency box, the channel-spacing
// lists and the synthesiser read-outs of the PLL strip.
#pragma once

#include <QObject>
#include <functional>

#include "common/host.h"
#include "common/program_state.h"
#include "editors/frequency_editor.h"
#include "image/pager_image.h"

class QComboBox;
class QLabel;
class QWidget;

namespace rv617 {

class EntryBox;

class FrequencyPanel : public QObject {
    Q_OBJECT
  public:
    // Creates the controls under root. `background` takes the focus on Enter; `init_ctl` is the
    // main window's full decode; `freq_mod` is the "Frequency Modification Enable" check box.
    FrequencyPanel(QWidget* root, QWidget* background, QWidget* freq_mod, PagerImage& image,
                   ProgramState& state, Host& host, std::function<void()> init_ctl,
                   QObject* parent = nullptr);

    // Decode of frequency, spacing and divider words (read_freq, then read_pll).
    void read_freq();
    // After the image was replaced: selects the band of the stored frequency without loading its
    // defaults, and shows that band's spacing list (refilled, on "Auto" or the stored spacing;
    // none for band 2). After a pager read the second list, on its hidden panel, is hidden too.
    void select_band_from_image(bool hide_both_lists);
    // Selects a band as the operator does, loading its defaults.
    void select_band(int band);
    // Shows a band whose defaults the core has already loaded: the list entry without its change
    // handling, then what the update says.
    void show_band(int band, const FrequencyUpdate& update);
    int band() const;
    // The "Frequency Modification Enable" check box, shown or hidden with the spacing choice.
    void set_freq_mod_box(QWidget* box) { freq_mod_ = box; }

  private:
    void band_changed(int band);
    void spacing_changed(int list, int index);
    void apply(const FrequencyUpdate& update);
    void show(const FreqDisplay& display);
    void freq_focus_out();

    QWidget* background_;
    QWidget* freq_mod_;
    PagerImage& image_;
    ProgramState& state_;
    Host& host_;
    std::function<void()> init_ctl_;

    QComboBox* cboDft_;
    EntryBox* txtFreq_;
    QWidget* Picture2_;
    QComboBox* cboChannel_[2];
    QLabel* lblCHANNEL_[2];
    QLabel* lblPLLR_;
    QLabel* lblPLLN_;
    QLabel* lblMUTL_;
};

}  // namespace rv617
