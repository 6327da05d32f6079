/*
 * Builds the frequency controls and passes each operator action to the frequency editor, which
 * works on the image and the shared ProgramState. The editor hands back either a FrequencyUpdate,
 * which apply turns into list, box and visibility changes, or a FreqDisplay, which show writes
 * into the box and the PLL read-outs. Band picks go to band_change and spacing picks to
 * spacing_change. Keys and focus changes in the frequency box go to freq_key_press,
 * freq_key_release and freq_focus_out. state_.in_decode is held true only while the band is being
 * selected from the stored frequency.
 */
#include "ui/panels/frequency_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "editors/frequency_tables.h"
#include "editors/synthesiser.h"
#include "ui/widgets/choice.h"
#include "ui/widgets/design_layout.h"
#include "ui/widgets/entry_box.h"
#include "ui/widgets/readout.h"

namespace rv617 {
namespace {

// The most characters the operator may type. show widens the limit for a longer stored value, and
// focus-in sets it back.
constexpr int kTypedDigits = 7;

const QString kBandTip =
    "You can select the range of frequency and all settings will load default value.";

}  // namespace

FrequencyPanel::FrequencyPanel(QWidget* root, QWidget* background, QWidget* freq_mod,
                               PagerImage& image, ProgramState& state, Host& host,
                               std::function<void()> init_ctl, QObject* parent)
    : QObject(parent),
      background_(background),
      freq_mod_(freq_mod),
      image_(image),
      state_(state),
      host_(host),
      init_ctl_(std::move(init_ctl)) {
    auto* frame = make_placed<QGroupBox>(root, "fraFrequency", QString("Frequency"));
    frame->setAccessibleName("Frequency");

    make_placed<QLabel>(root, "Label_cboDft", QString("Range Of Frequency"))->setToolTip(kBandTip);
    cboDft_ = make_placed<QComboBox>(root, "cboDft");
    for (const BandInfo& b : kBands) cboDft_->addItem(b.item);
    // No band is shown until the image or the operator picks one.
    cboDft_->setCurrentIndex(-1);
    cboDft_->setToolTip(kBandTip);
    cboDft_->setAccessibleName("Range Of Frequency");
    // A re-pick of the shown band loads its defaults again, as the tip promises.
    on_choice(cboDft_, this, [this](int band) { band_changed(band); });

    const QString freqTip = "The frequency on which the pager operates. ";
    auto* freqLabel = make_placed<QLabel>(root, "Label_txtFreq", QString("Frequency Of Pager"));
    freqLabel->setToolTip(freqTip);
    txtFreq_ = make_placed<EntryBox>(root, "txtFreq");
    txtFreq_->setMaxLength(kTypedDigits);
    txtFreq_->setToolTip(freqTip);
    txtFreq_->setAccessibleName("Frequency Of Pager");
    txtFreq_->setAccessibleDescription("in units of 100 Hz");
    freqLabel->setBuddy(txtFreq_);
    make_placed<QLabel>(root, "Label20", QString("00Hz"));
    // The operator types the frequency afresh. The limit that show may have widened is put back to
    // seven.
    txtFreq_->on_focus_in = [this] {
        txtFreq_->clear();
        txtFreq_->setMaxLength(kTypedDigits);
    };
    // Every key goes to the editor first. Enter then hands the focus to the background, which ends
    // the entry through on_focus_out.
    txtFreq_->on_key_press = [this](QKeyEvent* e) {
        freq_key_press(state_);
        if (!is_enter(e)) return false;
        background_->setFocus();
        return true;
    };
    // The editor judges the text typed so far. An empty result leaves the box as it is.
    txtFreq_->on_key_release = [this] {
        if (auto shown = freq_key_release(image_, state_, txtFreq_->text().toStdString(), host_))
            show(*shown);
    };
    txtFreq_->on_focus_out = [this] { freq_focus_out(); };

    // The second spacing list sits on a panel that is never shown; it is kept filled like the
    // first.
    Picture2_ = make_placed<QWidget>(root, "Picture2");
    auto* channelLabel1 = make_placed<QLabel>(root, "Label21_1", QString("Channel"));
    channelLabel1->setToolTip("Channel spacing for Frequency.");
    Picture2_->hide();

    auto* strip = make_placed<QFrame>(root, "picPLL");
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Sunken);
    auto* channelLabel0 = make_placed<QLabel>(root, "Label21_0", QString("Channel:"));
    channelLabel0->setToolTip("Channel spacing for Frequency.");
    // Both lists are built alike, and each reports its own index k. spacing_changed ignores k, so
    // either list edits the same setting.
    for (int k = 0; k < 2; ++k) {
        cboChannel_[k] = make_placed<QComboBox>(root, QString("cboChannel_%1").arg(k));
        cboChannel_[k]->addItems({"5KHz", "6.25KHz", "Auto"});
        cboChannel_[k]->setAccessibleName("Channel");
        cboChannel_[k]->setToolTip("Channel spacing for Frequency.");
        on_choice(cboChannel_[k], this, [this, k](int index) { spacing_changed(k, index); });
        lblCHANNEL_[k] = make_placed<QLabel>(root, QString("lblCHANNEL_%1").arg(k));
    }
    channelLabel0->setBuddy(cboChannel_[0]);
    make_placed<QLabel>(root, "Label17", QString("R:"));
    lblPLLR_ = make_placed<QLabel>(root, "lblPLLR");

    make_placed<QLabel>(root, "Label18", QString("N:"));
    lblPLLN_ = make_placed<QLabel>(root, "lblPLLN");

    make_placed<QLabel>(root, "Label30", QString("MUTL:"));
    lblMUTL_ = make_placed<QLabel>(root, "lblMUTL");
}

int FrequencyPanel::band() const {
    return cboDft_->currentIndex();
}

// Setting the index that is already shown changes nothing, so a re-pick of the same band calls
// band_changed directly to reload the defaults.
void FrequencyPanel::select_band(int band) {
    if (cboDft_->currentIndex() == band)
        band_changed(band);
    else
        cboDft_->setCurrentIndex(band);
}

// The blocker keeps the list's choice handling from loading the defaults a second time. Its scope
// ends before apply, which blocks its own lists.
void FrequencyPanel::show_band(int band, const FrequencyUpdate& update) {
    {
        const QSignalBlocker block(cboDft_);
        cboDft_->setCurrentIndex(band);
    }
    apply(update);
}

void FrequencyPanel::select_band_from_image(bool hide_both_lists) {
    state_.in_decode = true;
    if (hide_both_lists) cboChannel_[1]->hide();
    if (auto band = band_from_stored_frequency(image_, state_)) cboDft_->setCurrentIndex(*band);
    // Selecting the band already shown runs no change handling; the flag must not linger.
    state_.in_decode = false;
    // The band's own spacing list stays in view, whether the band changed or not (hiding it here
    // left it hidden until the operator chose another band).
    apply(spacing_lists_for_band(image_, state_, band()));
}

// A -1 index (no selection) loads nothing.
void FrequencyPanel::band_changed(int band) {
    if (band < 0) return;
    apply(band_change(image_, state_, band, host_));
}

void FrequencyPanel::spacing_changed(int list, int index) {
    apply(spacing_change(image_, state_, band(), index, host_));
    (void)list;
}

// Each part of the update is acted on only when it is set. For example, items
// {"5KHz","6.25KHz","Auto"} with selection 2 refill both lists on "Auto". The blocker on each list
// stops the refill and reselection from coming back as spacing changes. The full decode (refresh)
// runs before the focus returns to the box.
void FrequencyPanel::apply(const FrequencyUpdate& update) {
    if (!update.spacing_items.empty()) {
        for (QComboBox* list : cboChannel_) {
            const QSignalBlocker block(list);
            list->clear();
            for (const std::string& item : update.spacing_items)
                list->addItem(QString::fromStdString(item));
            list->setCurrentIndex(update.spacing_selection);
        }
    }
    if (update.spacing_list_visible) cboChannel_[0]->setVisible(*update.spacing_list_visible);
    // The second list's panel is hidden again on every update, whatever the update says.
    Picture2_->hide();
    if (update.freq_mod_visible && freq_mod_) freq_mod_->setVisible(*update.freq_mod_visible);
    if (update.txt_freq) txtFreq_->setText(QString::fromStdString(*update.txt_freq));
    if (update.refresh) init_ctl_();
    if (update.refocus_freq) txtFreq_->setFocus();
}

void FrequencyPanel::read_freq() {
    show(rv617::read_freq(image_, state_));
}

void FrequencyPanel::show(const FreqDisplay& d) {
    // Seven digits is a limit on typing; a stored frequency is shown whole.
    const QString freq = QString::fromStdString(d.freq);
    // setText cuts text to the maximum length, so the limit is raised first. A stored ten-digit
    // value sets it to ten.
    txtFreq_->setMaxLength(std::max<int>(kTypedDigits, static_cast<int>(freq.size())));
    txtFreq_->setText(freq);
    set_readout(lblMUTL_, "MUTL:", QString::fromStdString(d.pll.mutl));
    set_readout(lblPLLR_, "R:", QString::fromStdString(d.pll.r));
    set_readout(lblPLLN_, "N:", QString::fromStdString(d.pll.n));
    // The visible list and the hidden one get the same spacing read-out.
    for (QLabel* l : lblCHANNEL_)
        set_readout(l, "Channel spacing", QString::fromStdString(d.pll.channel));
}

// The editor decides what leaving the box means: a display to show, and whether the entry must be
// taken up again.
void FrequencyPanel::freq_focus_out() {
    const FreqLeave leave =
        rv617::freq_focus_out(image_, state_, band(), txtFreq_->text().toStdString(), host_);
    if (leave.display) show(*leave.display);
    // Back into the box once the focus change that ended the entry is complete; setting the
    // focus from inside it would be overridden by the control that is taking it.
    if (leave.refocus()) QTimer::singleShot(0, txtFreq_, [this] { txtFreq_->setFocus(); });
}

}  // namespace rv617
