// The pager's 24C08 on an I2C adapter (link/i2c_adapter.h): its four 256-byte blocks answer at
// device addresses 0x50 to 0x53. Every transaction is one combined transfer that the adapter ends
// with its own STOP, at the adapter's own clock. The end of a write cycle is polled with a
// zero-length write, or with a one-byte read on adapters that cannot send a zero-length message;
// a page is split into shorter writes, each with its write cycle, on an adapter whose longest
// message is shorter than a page. A missing acknowledge is what the kernel says it is (ENXIO in
// the address phase, EREMOTEIO or EIO otherwise); any other error is the adapter failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/clock.h"
#include "link/i2c_adapter.h"
#include "link/pager_bus.h"

namespace rv617 {

// The 24C08's device address for an EEPROM address.
constexpr std::uint16_t eeprom_device(int address) {
    return static_cast<std::uint16_t>(0x50 | ((address >> 8) & 3));
}
// Hs-mode master code 0000 1xx: no device may acknowledge it, so an acknowledge means the data
// line is held low.
inline constexpr std::uint16_t kMasterCodeAddress = 0x04;

class I2cBus final : public PagerBus {
  public:
    // name: the board for the operator ("I2C adapter /dev/i2c-1 (...)").
    I2cBus(I2cAdapter& adapter, Clock& clock, std::string name);

    std::string name() const override { return name_; }
    BoardSearch search() override;
    void release() override;
    BusResult poll_ready(int address, std::uint32_t limit_ms) override;
    BusResult write_page(int address, std::span<const std::uint8_t> bytes) override;
    BusResult read(int address, int count, const ByteSink& sink) override;
    bool answers(int address) override;
    void stop() override {}

    // The longest messages the adapter has taken so far (learnt from its refusals).
    std::size_t max_write() const { return max_write_; }
    std::size_t max_read() const { return max_read_; }
    bool polls_by_reading() const { return !zero_length_; }

  private:
    // One select for writing: a zero-length write, or a one-byte read where the adapter cannot
    // send that.
    BusResult probe(std::uint16_t device);
    // An errno as the end of a transaction whose select had answered.
    static BusResult after_select(int err);

    I2cAdapter& adapter_;
    Clock& clock_;
    std::string name_;
    bool open_ = false;
    bool zero_length_ = true;
    std::size_t max_write_ = 8192;
    std::size_t max_read_ = 8192;
};

}  // namespace rv617
