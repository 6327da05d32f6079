#include "editors/frequency_editor.h"

#include <algorithm>
#include <stdexcept>

#include "editors/frequency_tables.h"
#include "editors/numeric_text.h"
#include "settings/setting.h"

namespace rv617 {

namespace {

// One spacing choice of the current band, as a selection in a spacing list makes it.
FrequencyUpdate choose_spacing(PagerImage& image, ProgramState& state, int band, int index,
                               Host& host) {
    state.spacing_choice_b0 = state.spacing_choice_b1 = static_cast<std::uint8_t>(index);
    FrequencyUpdate u;
    u.refresh = true;
    const int choice = band == 0 ? state.spacing_choice_b0 : state.spacing_choice_b1;
    const auto c = spacing_choice(band, choice);
    if (!c) return u;  // a band without spacing list has no defaults to load
    if (!c->automatic) {
        state.chan_spacing = c->spacing.khz;
        SetFreqPLL(image, state, c->frequency, false, {}, host);
        image.set(mm::kSpacingCode, c->spacing.code);
        image.set(mm::kFreqModDisabled, 0);
        u.freq_mod_visible = true;
    } else {
        // The Auto rule reads the frequency box, so the default goes there first.
        u.txt_freq = std::to_string(c->frequency);
        u.refocus_freq = SetFreqPLL(image, state, c->frequency, true, *u.txt_freq, host) ==
                         SetFreqResult::SpacingError;
        image.set(mm::kFreqModDisabled, 1);
        u.freq_mod_visible = false;
    }
    return u;
}

void store_band_baud(PagerImage& image, const BandInfo& info) {
    const Setting& baud = setting("baud_code");
    store_number(baud, image, info.baud_code);
    apply_effects(baud, image);  // the timing bytes of the rate
}

}  // namespace

FrequencyUpdate band_change(PagerImage& image, ProgramState& state, int band, Host& host) {
    const BandInfo& info = band_info(band);
    if (state.in_decode) {
        state.in_decode = false;
        return {};
    }
    state.spacing_choice_b0 = 0;
    state.spacing_choice_b1 = 1;

    FrequencyUpdate u;
    if (info.has_spacing_list) {
        // Filling cboChannel(0), then cboChannel(1), selects the start choice in each, and each
        // selection runs the spacing change while pll_mult still belongs to the previous band.
        // Those words are overwritten by the run below; keeping the sequence keeps the state
        // exactly as the lists' own handling would leave it.
        choose_spacing(image, state, band, info.start_choice, host);
        choose_spacing(image, state, band, info.start_choice, host);
        state.pll_mult = info.pll_mult;
        u = choose_spacing(image, state, band, info.start_choice, host);
        u.spacing_items.assign(info.spacing_items.begin(), info.spacing_items.end());
        u.spacing_selection = info.start_choice;
        u.spacing_list_visible = true;
        store_band_baud(image, info);
    } else {
        const auto block = image.region(mm::kBandBlock);
        std::copy(kBand2FrequencyBytes.begin(), kBand2FrequencyBytes.end(), block.begin());
        std::copy(kBand2SynthBytes.begin(), kBand2SynthBytes.end(),
                  block.begin() + kBand2FrequencyBytes.size());
        store_band_baud(image, info);
        state.pll_mult = info.pll_mult;
        u.spacing_list_visible = false;
        image.set(mm::kFreqModDisabled, 0);
        u.freq_mod_visible = true;
    }
    u.refresh = true;
    return u;
}

FrequencyUpdate spacing_lists_for_band(const PagerImage& image, const ProgramState& state,
                                       int band) {
    FrequencyUpdate u;
    if (band < 0 || band >= kBandCount) return u;
    const BandInfo& info = band_info(band);
    u.spacing_list_visible = info.has_spacing_list;
    if (!info.has_spacing_list) return u;
    u.spacing_items.assign(info.spacing_items.begin(), info.spacing_items.end());
    const int choice = band == 0 ? state.spacing_choice_b0 : state.spacing_choice_b1;
    if (choice == kAutoChoice) {
        u.spacing_selection = kAutoChoice;
        return u;
    }
    // A fixed choice only tells the frequency box not to detect the spacing: the list shows the
    // spacing the image holds, as the read-out beside it does.
    for (int i = 0; i < kSpacingChoices; ++i)
        if (const auto c = spacing_choice(band, i);
            c && !c->automatic && c->spacing.code == image.get(mm::kSpacingCode))
            u.spacing_selection = i;
    return u;
}

FrequencyUpdate spacing_change(PagerImage& image, ProgramState& state, int band, int selected_index,
                               Host& host) {
    band_info(band);
    if (selected_index >= kSpacingChoices) throw std::out_of_range("spacing choice out of range");
    if (state.in_decode) {
        state.in_decode = false;
        return {};
    }
    if (selected_index < 0) return {};
    return choose_spacing(image, state, band, selected_index, host);
}

void freq_key_press(ProgramState& state) {
    state.cmd_veto = false;
}

std::optional<FreqDisplay> freq_key_release(const PagerImage& image, ProgramState& state,
                                            std::string_view text, Host& host) {
    if (text.empty() || is_numeric(text)) return std::nullopt;
    host.tell(kFreqNotNumeric, Icon::Warning);
    return read_freq(image, state);
}

FreqLeave freq_focus_out(PagerImage& image, ProgramState& state, int band, std::string_view text,
                         Host& host) {
    band_info(band);
    if (text.empty()) {
        state.cmd_veto = false;
        return {FreqEntry::Empty, read_freq(image, state)};
    }
    const auto refuse = [&](FreqEntry why, const std::string& message) {
        host.tell(message, Icon::Warning);
        state.cmd_veto = true;
        return FreqLeave{why, std::nullopt};
    };

    // The key-release check normally keeps letters out, but text can also arrive without a key
    // (pasted with the mouse). Refuse it like any other bad entry rather than guess a number.
    const auto value = parse_numeric(text);
    if (!value) return refuse(FreqEntry::NotNumeric, kFreqNotNumeric);

    const FrequencyRange range = band_range(band);
    const auto f = to_int32(*value);
    if (!f || *f > range.hi || *f < range.lo)
        return refuse(FreqEntry::OutOfRange, frequency_range_message(band));

    const bool auto_spacing = (band == 1 && state.spacing_choice_b1 == kAutoChoice) ||
                              (band == 0 && state.spacing_choice_b0 == kAutoChoice);
    if (auto_spacing) {
        if (!apply_auto_spacing(image, state, text))
            return refuse(FreqEntry::OffRaster, kChannelSpacingError);
    } else {
        // The local oscillator, 21.4 MHz below the channel, must sit on the spacing raster.
        const auto lo_hz = to_int32(*value * 100.0 - 21400000.0);
        const auto spacing_hz = to_int32(static_cast<double>(state.chan_spacing * 1000.0f));
        if (!spacing_hz || *spacing_hz <= 0)
            throw std::logic_error("no channel spacing to divide by");
        if (!lo_hz || *lo_hz % *spacing_hz != 0)
            return refuse(FreqEntry::OffRaster, kChannelSpacingError);
    }

    SetFreqPLL(image, state, *f, false, text, host);
    return {FreqEntry::Stored, read_freq(image, state)};
}

std::optional<int> band_from_stored_frequency(const PagerImage& image, ProgramState& state) {
    const int band = choice_index(kBandChoices, image.get(mm::kBandDigit));
    if (band < 0) return std::nullopt;
    state.pll_mult = band_info(band).pll_mult;
    return band;
}

}  // namespace rv617
