// The POCSAG baud rate: the baud code in 0x375 and the two timing bytes that must always match it.
#pragma once

#include "image/pager_image.h"

namespace rv617 {

// After the baud list's generic encode has stored the code: timing bytes 0x372 and 0x373 for list
// index 0..2 ("2400 bps", " 512 bps", "1200 bps"). -1 (no selection) writes nothing.
void set_baud_timing(PagerImage& image, int list_index);

// The whole baud change in one call: code (list index + 1, 0x375 bits 4-5) and timing bytes.
void store_baud(PagerImage& image, int list_index);

// List index of the stored baud code; -1 (no selection) for a code of 0.
int read_baud(const PagerImage& image);

}  // namespace rv617
