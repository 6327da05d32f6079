// The EEPROM transfers over a board's bus, with their checks and messages.
#include "link/pager_link.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rv617 {

namespace {

// A range outside the memory or the caller's array would read or write past the array.
void check_range(std::size_t size, int first, int last) {
    if (first < 0 || last >= kEepromSize || first > last ||
        static_cast<std::size_t>(last) >= size) {
        throw std::invalid_argument("EEPROM range " + std::to_string(first) + ".." +
                                    std::to_string(last) + " does not fit an array of " +
                                    std::to_string(size) + " bytes");
    }
}

void report(const Progress& progress, int address) {
    if (progress) progress(address);
}

// The last address of the page holding address, or last when that comes first.
int page_end(int address, int last) {
    return std::min(last, address | (kPageSize - 1));
}

}  // namespace

void PagerLink::fail(const char* message) {
    host_.tell(message);
    state_.outcome = message;
    state_.op_error = true;
}

bool PagerLink::find_board() {
    const BoardSearch search = bus_.search();
    if (search.found) return true;
    host_.tell("The Board is not responding!", Icon::Warning, search.detail);
    return false;
}

// The pause and the polling limit add up to the same wait on every board.
std::uint32_t PagerLink::poll_limit_ms() {
    return PagerBus::kPollLimitMs +
           static_cast<std::uint32_t>(PagerBus::kPagePauseMs - bus_.page_pause_ms());
}

BusResult PagerLink::wait_for_write_cycle(int address) {
    if (bus_.page_pause_ms() > 0) clock_.sleep_ms(bus_.page_pause_ms());
    return bus_.poll_ready(address, poll_limit_ms());
}

std::uint8_t PagerLink::eep_read1(int address) {
    if (address < 0 || address >= kEepromSize) {
        throw std::invalid_argument("EEPROM address " + std::to_string(address) + " out of range");
    }
    std::uint8_t value = 0;
    if (bus_.read(address, 1, [&value](std::uint8_t b) {
            value = b;
            return true;
        }) != BusResult::Ok) {
        fail("Read error!");
        return 0;
    }
    bus_.stop();
    return value;
}

bool PagerLink::block_write(std::span<const std::uint8_t> source, int first, int last,
                            const Progress& progress) {
    check_range(source.size(), first, last);
    state_.op_error = false;
    state_.bytes_written = 0;
    for (int j = first; j <= last;) {
        const int end = page_end(j, last);
        if (j != first) bus_.stop();  // the EEPROM starts writing the page just sent
        if (j != first && state_.stop_between_pages && state_.stop_between_pages()) {
            // The page just sent is written whole; the pager holds part of the image.
            wait_for_write_cycle(j);
            bus_.stop();
            state_.op_error = true;
            state_.outcome = "Write stopped: the pager holds " + std::to_string(j - first) +
                             " of " + std::to_string(last - first + 1) + " bytes";
            return false;
        }
        const BusResult answered =
            j == first ? bus_.poll_ready(j, poll_limit_ms()) : wait_for_write_cycle(j);
        if (j % kPageSize == 0) report(progress, j);
        if (answered != BusResult::Ok ||
            bus_.write_page(j, source.subspan(static_cast<std::size_t>(j),
                                              static_cast<std::size_t>(end - j + 1))) !=
                BusResult::Ok) {
            fail("Write error!");
            return false;
        }
        state_.bytes_written = end + 1 - first;
        j = end + 1;
    }
    // The last page gets its pause and poll like every other, so that what follows (the verify)
    // finds the write cycle over even on a pager that takes up to the polling limit.
    bus_.stop();
    if (wait_for_write_cycle(last) != BusResult::Ok) {
        fail("Write error!");
        return false;
    }
    bus_.stop();
    return true;
}

// Every page is a sequential read of its own, addressed anew and ended without acknowledge.
// The last byte is addressed anew as well when it opens a page (or the range is one byte): it
// would otherwise be clocked after a missing acknowledge, when the EEPROM no longer sends.
bool PagerLink::block_read(std::span<std::uint8_t> destination, int first, int last,
                           const Progress& progress) {
    check_range(destination.size(), first, last);
    for (int k = first; k <= last;) {
        const int end = page_end(k, last);
        int at = k;
        const BusResult result = bus_.read(k, end - k + 1, [&](std::uint8_t b) {
            destination[static_cast<std::size_t>(at)] = b;
            if (at != last && (at + 1) % kPageSize == 0) report(progress, at);
            ++at;
            return true;
        });
        if (result != BusResult::Ok) {
            fail("Read error!");
            return false;
        }
        k = end + 1;
    }
    bus_.stop();
    // Bytes of a pager pulled out mid-read read as 0xFF, and a data line held low reads as
    // acknowledges and zeros; so before a read counts the pager must answer a select once more
    // and the bus must be free after it.
    if (!bus_.answers(last)) {
        fail("Read error!");
        return false;
    }
    return true;
}

// One sequential read over the whole range: the EEPROM's address counter runs on across pages
// and blocks.
bool PagerLink::block_verify(std::span<const std::uint8_t> reference, int first, int last,
                             const Progress& progress) {
    check_range(reference.size(), first, last);
    state_.op_error = false;
    int at = first;
    bool differs = false;
    const BusResult result = bus_.read(first, last - first + 1, [&](std::uint8_t b) {
        if (b != reference[static_cast<std::size_t>(at)]) {
            differs = true;
            fail("Verify Error!");
            return false;  // the read is ended the way the EEPROM expects
        }
        if (at != last && at % kPageSize == 0) report(progress, at);
        ++at;
        return true;
    });
    if (result != BusResult::Ok) {
        fail("Read error!");
        return false;
    }
    bus_.stop();
    if (differs) return false;
    if (!bus_.answers(last)) {
        fail("Read error!");
        return false;
    }
    host_.tell("Verify Success!");
    state_.outcome = "Verify Success!";
    return true;
}

}  // namespace rv617
