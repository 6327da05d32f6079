// Constant tables of the frequency editor: image addresses, channel-spacing codes, the three bands
// with their defaults, and the POCSAG baud rates with their timing bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/choices.h"

namespace rv617 {

// Channel spacing in kHz by the spacing code stored in the image. The editor writes 0, 1, 2, 3 and 6; the
// 20 and 25 kHz codes are only ever read back.
inline constexpr std::array<float, 7> kSpacingByCode = {5.0f,  6.25f, 10.0f, 12.5f,
                                                        20.0f, 25.0f, 2.5f};
std::optional<float> spacing_of_code(std::uint8_t code);

struct ChannelSpacing {
    float khz;
    std::uint8_t code;
};

inline constexpr int kBandCount = 3;
inline constexpr int kSpacingChoices = 3;  // two fixed spacings and "Auto"
inline constexpr int kAutoChoice = 2;

struct BandInfo {
    const char* item;  // item of the band list (the band digit's entry); the accepted range is read from this text
    std::uint8_t pll_mult;
    bool has_spacing_list;
    std::array<const char*, kSpacingChoices> spacing_items;
    int start_choice;  // spacing choice a band change selects
    std::uint8_t baud_code;  // its timing bytes follow it (the baud setting's effects)
};

inline constexpr std::array<BandInfo, kBandCount> kBands = {{
    {kBandChoices[0].text.data(), 2, true, {"5K", "6.25K", "Auto"}, 0, 3},
    {kBandChoices[1].text.data(), 3, true, {"10K", "12.5K", "Auto"}, 1, 3},
    {kBandChoices[2].text.data(), 5, false, {nullptr, nullptr, nullptr}, -1, 1},
}};
const BandInfo& band_info(int band);  // throws std::out_of_range for a band outside 0..2

// Accepted frequencies of a band in 100 Hz units, read from its item text: characters 1-3 and 5-7,
// each times 10000 ("130-180MHz" -> 1300000 to 1800000).
struct FrequencyRange {
    std::int32_t lo, hi;
};
FrequencyRange band_range(int band);
// "Frequency setting error(1300000 < = Frequency < =1800000 )" for band 0, likewise the others.
std::string frequency_range_message(int band);

// What a spacing choice of band 0 or 1 loads: the band's default frequency and, for a fixed
// spacing, the spacing and its code. Nothing for band 2, which has no spacing list.
struct SpacingChoice {
    bool automatic;
    ChannelSpacing spacing;  // fixed choices only
    std::int32_t frequency;  // 100 Hz units
};
std::optional<SpacingChoice> spacing_choice(int band, int choice);

// Band 2 ("929-932MHz") defaults: 931.0125 MHz at 12.5 kHz and the divider words for it.
// Frequency digits and spacing code, then the synthesiser block: together mm::kBandBlock.
inline constexpr std::array<std::uint8_t, 8> kBand2FrequencyBytes = {9, 3, 1, 0, 1, 2, 5, 3};
inline constexpr std::array<std::uint8_t, 6> kBand2SynthBytes = {0x00, 0x28, 0x01,
                                                                 0x02, 0x38, 0x82};

}  // namespace rv617
