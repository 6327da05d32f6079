/*
 * Looks up the band table, derives each band's accepted frequency range and its error text from
 * the band list's item text, and supplies what each spacing choice of bands 0 and 1 loads.
 * band_info is the range check the others lean on, so band_range and frequency_range_message throw
 * for a band outside 0..2.
 */
#include "editors/frequency_tables.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace rv617 {

std::optional<float> spacing_of_code(std::uint8_t code) {
    // Codes 0 to 6 have a spacing; code 7 and up give nothing.
    if (code < kSpacingByCode.size()) return kSpacingByCode[code];
    return std::nullopt;
}

const BandInfo& band_info(int band) {
    if (band < 0 || band >= kBandCount) throw std::out_of_range("frequency band out of range");
    return kBands[static_cast<std::size_t>(band)];
}

namespace {

// Characters 1-3 and 5-7 of a band item: its lowest and highest frequency in MHz.
std::string_view range_field(int band, std::size_t first) {
    return std::string_view(band_info(band).item).substr(first, 3);
}

std::int32_t mhz_field(int band, std::size_t first) {
    const std::string_view field = range_field(band, first);
    std::int32_t mhz = 0;
    // All three characters must be digits: a failed parse or one stopping early is a fault in the
    // table, not bad operator input.
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), mhz);
    if (ec != std::errc{} || end != field.data() + field.size())
        throw std::logic_error("band item without a frequency range");
    // MHz to 100 Hz units: 130 becomes 1300000.
    return mhz * 10000;
}

}  // namespace

FrequencyRange band_range(int band) {
    return {mhz_field(band, 0), mhz_field(band, 4)};
}

std::string frequency_range_message(int band) {
    // Appending four zeros to the field gives the same units as band_range: field 130 reads
    // 1300000.
    return "Frequency setting error(" + std::string(range_field(band, 0)) +
           "0000 < = Frequency < =" + std::string(range_field(band, 4)) + "0000 )";
}

std::optional<SpacingChoice> spacing_choice(int band, int choice) {
    if (choice < 0 || choice >= kSpacingChoices) return std::nullopt;
    switch (band) {
        case 0:
            switch (choice) {
                case 0:
                    return SpacingChoice{false, {5.0f, 0}, 1530000};
                case 1:
                    // 1530125 in 100 Hz units is 153.0125 MHz, unlike the 153 MHz of the 5 kHz
                    // choice.
                    return SpacingChoice{false, {6.25f, 1}, 1530125};
                default:
                    // Auto carries no spacing and only supplies the default frequency.
                    return SpacingChoice{true, {}, 1530000};
            }
        case 1:
            switch (choice) {
                case 0:
                    return SpacingChoice{false, {10.0f, 2}, 4620000};
                case 1:
                    return SpacingChoice{false, {12.5f, 3}, 4620000};
                default:
                    return SpacingChoice{true, {}, 4620000};
            }
        default:
            return std::nullopt;
    }
}

}  // namespace rv617
