// Bytes with acknowledge on the two-wire bus, and the EEPROM transfers built on them.
#include <stdexcept>
#include <string>

#include "link/link.h"

namespace rv617 {

namespace {

constexpr std::uint8_t word_address(int address) {
    return static_cast<std::uint8_t>(address & 0xFF);
}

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

}  // namespace

void Link::fail(const char* message) {
    host_.tell(message);
    state_.outcome = message;
    state_.op_error = true;
}

bool Link::send_byte(std::uint8_t value) {
    for (int bit = 7; bit >= 0; --bit) {
        if ((value >> bit) & 1) {
            sda_high();
        } else {
            sda_low();
        }
        bit_delay();
        scl_high();
        bit_delay();
        scl_low();
        bit_delay();
    }
    sda_high();  // let the receiver drive the acknowledge
    bit_delay();
    scl_high();
    bit_delay();
    const std::uint8_t status = read_status();
    scl_low();
    bit_delay();
    return (status & kSdaLowStatus) != 0;
}

std::uint8_t Link::recv_byte(bool last) {
    sda_high();
    int value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        value *= 2;
        scl_high();
        bit_delay();
        if ((read_status() & kSdaLowStatus) == 0) value += 1;
        scl_low();
        bit_delay();
    }
    // After an acknowledge the data line stays pulled low until the next byte or START.
    if (last) {
        sda_high();
    } else {
        sda_low();
    }
    bit_delay();
    scl_high();
    bit_delay();
    scl_low();
    bit_delay();
    return static_cast<std::uint8_t>(value);
}

// The tenth attempt is sent but never counts: a device that only answers then is given up on.
bool Link::select_device(int address) {
    int attempts = 0;
    for (;;) {
        bus_start();
        if (send_byte(control_byte(address)) || attempts == kSelectAttempts - 1) break;
        ++attempts;
    }
    return attempts < kSelectAttempts - 1;
}

// A pager that did not take the word address would send from wherever its counter stands, and
// one that did not take the read select sends nothing (the bytes would read as 0xFF): neither
// may pass for data.
bool Link::address_for_reading(int address) {
    if (!select_device(address) || !send_byte(word_address(address))) return false;
    bus_start();
    return send_byte(static_cast<std::uint8_t>(control_byte(address) | 1));
}

// Bytes of a pager pulled out mid-read read as 0xFF, and a data line held low reads as
// acknowledges and zeros; so before a read counts the pager must answer a select once more and
// the bus must be free after the STOP.
bool Link::pager_answers(int address) {
    bus_start();
    const bool acknowledged = send_byte(control_byte(address));
    bus_stop();
    const bool line_free = (read_status() & kSdaLowStatus) == 0;
    return acknowledged && line_free;
}

// Acknowledge polling: the EEPROM ignores its select until its write cycle is over.
bool Link::poll_ready(int address) {
    bus_start();
    const std::uint32_t t0 = clock_.millis();
    for (;;) {
        if (clock_.millis() - t0 > kPollLimitMs) return false;
        if (send_byte(control_byte(address))) return true;
        bus_start();
    }
}

std::uint8_t Link::eep_read1(int address) {
    if (address < 0 || address >= kEepromSize) {
        throw std::invalid_argument("EEPROM address " + std::to_string(address) + " out of range");
    }
    if (!address_for_reading(address)) {
        fail("Read error!");
        return 0;
    }
    const std::uint8_t value = recv_byte(true);
    bus_stop();
    return value;
}

bool Link::block_write(std::span<const std::uint8_t> source, int first, int last,
                       const Progress& progress) {
    check_range(source.size(), first, last);
    state_.op_error = false;
    for (int j = first; j <= last; ++j) {
        if (j == first || j % kPageSize == 0) {
            if (j != first) {
                bus_stop();  // the EEPROM starts writing the page just sent
                clock_.sleep_ms(kPagePauseMs);
            }
            const bool answered = poll_ready(j);
            if (j % kPageSize == 0) report(progress, j);
            if (!answered || !send_byte(word_address(j))) {
                fail("Write error!");
                return false;
            }
        }
        if (!send_byte(source[static_cast<std::size_t>(j)])) {
            fail("Write error!");
            return false;
        }
    }
    // The last page gets its pause and poll like every other, so that what follows (the verify)
    // finds the write cycle over even on a pager that takes up to the polling limit.
    bus_stop();
    clock_.sleep_ms(kPagePauseMs);
    if (!poll_ready(last)) {
        fail("Write error!");
        return false;
    }
    bus_stop();
    return true;
}

// Every page is a sequential read of its own, addressed anew and ended without acknowledge.
// The last byte is addressed anew as well when it opens a page (or the range is one byte): it
// would otherwise be clocked after a missing acknowledge, when the EEPROM no longer sends.
bool Link::block_read(std::span<std::uint8_t> destination, int first, int last,
                      const Progress& progress) {
    check_range(destination.size(), first, last);
    for (int k = first; k <= last; ++k) {
        if (k == first || k % kPageSize == 0) {
            if (!address_for_reading(k)) {
                fail("Read error!");
                return false;
            }
        }
        const bool page_end = (k + 1) % kPageSize == 0;
        destination[static_cast<std::size_t>(k)] = recv_byte(k == last || page_end);
        if (k != last && page_end) report(progress, k);
    }
    bus_stop();
    if (!pager_answers(last)) {
        fail("Read error!");
        return false;
    }
    return true;
}

// One sequential read over the whole range: the EEPROM's address counter runs on across pages
// and blocks.
bool Link::block_verify(std::span<const std::uint8_t> reference, int first, int last,
                        const Progress& progress) {
    check_range(reference.size(), first, last);
    state_.op_error = false;
    if (!address_for_reading(first)) {
        fail("Read error!");
        return false;
    }
    for (int i = first; i < last; ++i) {
        const std::uint8_t b = recv_byte(false);
        if (b != reference[static_cast<std::size_t>(i)]) {
            fail("Verify Error!");
            recv_byte(true);  // end the read the way the EEPROM expects
            bus_stop();
            return false;
        }
        if (i % kPageSize == 0) report(progress, i);
    }
    const std::uint8_t b = recv_byte(true);
    if (b != reference[static_cast<std::size_t>(last)]) {
        fail("Verify Error!");
        bus_stop();
        return false;
    }
    bus_stop();
    if (!pager_answers(last)) {
        fail("Read error!");
        return false;
    }
    host_.tell("Verify Success!");
    state_.outcome = "Verify Success!";
    return true;
}

}  // namespace rv617
