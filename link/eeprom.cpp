// Bytes with acknowledge on the parallel-port board's two-wire bus, and the EEPROM transactions
// built on them.
#include "link/link.h"

namespace rv617 {

namespace {

constexpr std::uint8_t word_address(int address) {
    return static_cast<std::uint8_t>(address & 0xFF);
}

}  // namespace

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
BusResult Link::read(int address, int count, const ByteSink& sink) {
    if (!select_device(address)) return BusResult::NoAnswer;
    if (!send_byte(word_address(address))) return BusResult::Refused;
    bus_start();
    if (!send_byte(static_cast<std::uint8_t>(control_byte(address) | 1))) return BusResult::Refused;
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        if (!sink(recv_byte(last))) {
            if (!last) recv_byte(true);  // end the read the way the EEPROM expects
            break;
        }
    }
    return BusResult::Ok;
}

bool Link::answers(int address) {
    bus_start();
    const bool acknowledged = send_byte(control_byte(address));
    stop();
    const bool line_free = (read_status() & kSdaLowStatus) == 0;
    return acknowledged && line_free;
}

// Acknowledge polling: the EEPROM ignores its select until its write cycle is over.
BusResult Link::poll_ready(int address, std::uint32_t limit_ms) {
    bus_start();
    const std::uint32_t t0 = clock_.millis();
    for (;;) {
        if (clock_.millis() - t0 > limit_ms) return BusResult::NoAnswer;
        if (send_byte(control_byte(address))) return BusResult::Ok;
        bus_start();
    }
}

BusResult Link::write_page(int address, std::span<const std::uint8_t> bytes) {
    if (!send_byte(word_address(address))) return BusResult::Refused;
    for (std::uint8_t b : bytes)
        if (!send_byte(b)) return BusResult::Refused;
    return BusResult::Ok;
}

}  // namespace rv617
