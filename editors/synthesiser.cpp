/*
 * Finds the channel spacing a frequency lies on, and stores the frequency digits and the two
 * divider words, then reads them back as editor text. SetFreqPLL may run the Auto rule first. The
 * spacing it then takes from ProgramState sets both words. read_pll refreshes that spacing from
 * the stored code before it prints it.
 */
#include "editors/synthesiser.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "editors/numeric_text.h"

namespace rv617 {

namespace {

// A product that to_int32 cannot turn into an int32 counts as not divisible.
bool divisible(double product, std::int32_t divisor) {
    const auto p = to_int32(product);
    return p && *p % divisor == 0;
}

std::string hex(std::uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", value);
    return buf;
}

}  // namespace

std::optional<ChannelSpacing> detect_spacing(double f) {
    // The tests go from the coarsest raster to the finest, and the first match wins. Example: f =
    // 214025 gives D = 25; the values 50, 25, 100 and 25 fail their tests, and 250 is divisible by
    // 250, so the spacing is 2.5 kHz.
    const double d = f - 214000.0;
    if (divisible(2.0 * d, 250)) return ChannelSpacing{12.5f, 3};
    if (divisible(d, 100)) return ChannelSpacing{10.0f, 2};
    if (divisible(4.0 * d, 250)) return ChannelSpacing{6.25f, 1};
    if (divisible(d, 50)) return ChannelSpacing{5.0f, 0};
    if (divisible(10.0 * d, 250)) return ChannelSpacing{2.5f, 6};
    return std::nullopt;
}

bool apply_auto_spacing(PagerImage& image, ProgramState& state, std::string_view txt_freq) {
    const auto f = parse_numeric(txt_freq);
    if (!f) return false;
    const auto spacing = detect_spacing(*f);
    if (!spacing) return false;
    state.chan_spacing = spacing->khz;
    image.set(mm::kSpacingCode, spacing->code);
    return true;
}

SetFreqResult SetFreqPLL(PagerImage& image, ProgramState& state, std::int32_t freq,
                         bool auto_spacing, std::string_view txt_freq, Host& host) {
    if (freq < 0 || freq > 9999999) throw std::invalid_argument("frequency needs seven digits");
    if (auto_spacing && !apply_auto_spacing(image, state, txt_freq)) {
        host.tell(kChannelSpacingError, Icon::Warning);
        state.cmd_veto = true;
        return SetFreqResult::SpacingError;
    }
    // Checked before the first byte is written, so that a broken state cannot leave half a
    // frequency in the image.
    const auto spacing_hz = to_int32(static_cast<double>(state.chan_spacing * 1000.0f));
    if (!spacing_hz || *spacing_hz <= 0) throw std::logic_error("no channel spacing to divide by");
    const double s = *spacing_hz;

    image.set(mm::kFrequency, static_cast<std::uint32_t>(freq));

    const std::int64_t lo_hz = static_cast<std::int64_t>(freq) * 100 - 21400000;
    // Example: freq 1530000 at 12.5 kHz gives S = 12500 and L = 153000000 - 21400000 = 131600000,
    // so N = 10528 and 2N = 21056 (0x5240) is stored.
    const auto n = static_cast<std::int64_t>(round_half_even(static_cast<double>(lo_hz) / s));
    const std::int64_t nw = n * 2;
    image.set(mm::kMainWord, static_cast<std::uint32_t>(nw));  // bits above 23 dropped

    // Example: with pll_mult 1 and S = 12500, R = 1024 and 2R + 1 = 2049 (0x801) is stored.
    const auto r = static_cast<std::int64_t>(
        round_half_even(static_cast<double>(state.pll_mult) * 12800000.0 / s));
    const std::int64_t rw = r * 2;
    // rw is even, so the +1 never carries into the high byte; bits above 15 dropped.
    image.set(mm::kRefWord, static_cast<std::uint32_t>(rw + 1));
    return SetFreqResult::Stored;
}

std::string spacing_text(float khz) {
    std::array<char, 32> buf{};
    // to_chars without a format prints the shortest form that reads back as the same float, so
    // 5.0f gives "5" and 6.25f gives "6.25".
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), khz);
    if (ec != std::errc{}) throw std::logic_error("spacing does not print");
    return std::string(buf.data(), end) + "KHz";
}

PllReadout read_pll(const PagerImage& image, ProgramState& state) {
    PllReadout out;
    out.mutl = std::to_string(state.pll_mult);
    out.r = hex(image.get(mm::kRefWord));
    // Taken before the channel text is made, so the text shows the stored code's spacing whenever
    // that code is known.
    if (const auto khz = spacing_of_code(image.get(mm::kSpacingCode))) state.chan_spacing = *khz;
    out.channel = spacing_text(state.chan_spacing);
    out.n = hex(image.get(mm::kMainWord));
    return out;
}

std::int64_t stored_frequency(const PagerImage& image) {
    return image.get(mm::kFrequency);
}

FreqDisplay read_freq(const PagerImage& image, ProgramState& state) {
    FreqDisplay out;
    out.freq = std::to_string(stored_frequency(image));
    out.pll = read_pll(image, state);
    return out;
}

}  // namespace rv617
