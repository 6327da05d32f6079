/*
 * Keeps the baud code and its two timing bytes together, taking both from the kBaudRates entry for
 * a list index.
 */
#include "editors/baud.h"

#include <stdexcept>

#include "editors/frequency_tables.h"

namespace rv617 {

namespace {
const BaudRate* baud_rate(int list_index) {
    // -1 (no selection) gives nothing to store. An index past the table throws std::out_of_range.
    if (list_index < 0) return nullptr;
    if (list_index >= static_cast<int>(kBaudRates.size()))
        throw std::out_of_range("baud list index out of range");
    return &kBaudRates[static_cast<std::size_t>(list_index)];
}
}  // namespace

void set_baud_timing(PagerImage& image, int list_index) {
    if (const BaudRate* b = baud_rate(list_index)) {
        image[kBaudTimingA] = b->timing_a;
        image[kBaudTimingB] = b->timing_b;
    }
}

void store_baud(PagerImage& image, int list_index) {
    if (const BaudRate* b = baud_rate(list_index)) {
        image.put_bits(kBaudCodeAddress, kBaudCodeBit, b->code, 2);
        set_baud_timing(image, list_index);
    }
}

int read_baud(const PagerImage& image) {
    // The stored code is the list index plus one, so code 0 reads as -1 and code 2 as index 1.
    return image.get_bits(kBaudCodeAddress, kBaudCodeBit, 2) - 1;
}

}  // namespace rv617
