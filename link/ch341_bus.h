// The pager's 24C08 on a CH341A USB programmer (USB 1a86:5512 in its I2C mode) through its I2C
// stream commands: every bulk packet starts with the stream command and holds START, STOP, bytes
// out (one at a time with its acknowledge bit sent back) and bytes in, at 20, 100, 400 or
// 750 kHz. The CH341A clocks its bytes as told, so the transactions are those of the
// parallel-port board: repeated selects while the EEPROM writes, the word address, a repeated
// START and the read select, then the bytes. A CH341A unplugged mid-transfer fails the transfer
// (Failed), which the transfers report as they do a pager pulled from the board.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/clock.h"
#include "link/pager_bus.h"
#include "link/usb_device.h"

namespace rv617 {

inline constexpr std::uint16_t kCh341Vendor = 0x1a86;
inline constexpr std::uint16_t kCh341Product = 0x5512;

// The stream protocol, for the bus and for the simulated CH341A.
namespace ch341 {
inline constexpr std::uint8_t kI2cStream = 0xAA;  // first byte of every packet
inline constexpr std::uint8_t kStart = 0x74;
inline constexpr std::uint8_t kStop = 0x75;
inline constexpr std::uint8_t kOut = 0x80;  // | n: n bytes out; | 0: one byte, its ACK bit back
inline constexpr std::uint8_t kIn = 0xC0;   // | n: n bytes in, each acknowledged; | 0: one, not
inline constexpr std::uint8_t kSet = 0x60;  // | speed: 0 20 kHz, 1 100 kHz, 2 400 kHz, 3 750 kHz
inline constexpr std::uint8_t kDelayUs = 0x40;  // | n
inline constexpr std::uint8_t kDelayMs = 0x50;  // | n
inline constexpr std::uint8_t kEnd = 0x00;      // the rest of the packet is ignored
inline constexpr std::uint8_t kNack = 0x80;     // bit of an answer to kOut | 0
inline constexpr std::size_t kPacket = 32;
inline constexpr std::uint8_t kEndpointOut = 0x02;
inline constexpr std::uint8_t kEndpointIn = 0x82;
}  // namespace ch341

// The clock rates the CH341A offers, in kHz; the stream speed code is the index.
inline constexpr int kCh341Speeds[] = {20, 100, 400, 750};
bool is_ch341_speed(int khz);

class Ch341Bus final : public PagerBus {
  public:
    // which: "" for the only CH341A plugged in, "BUS-ADDR" (as lsusb numbers them) or a serial
    // number to pick one of several.
    Ch341Bus(UsbSystem& usb, Clock& clock, std::string which, int khz);

    std::string name() const override;
    BoardSearch search() override;
    void release() override { connection_.reset(); }
    BusResult poll_ready(int address, std::uint32_t limit_ms) override;
    BusResult write_page(int address, std::span<const std::uint8_t> bytes) override;
    BusResult read(int address, int count, const ByteSink& sink) override;
    bool answers(int address) override;
    void stop() override;

    // The CH341A in use, after a search that found one.
    const UsbDeviceInfo& device() const { return device_; }

  private:
    class Stream;
    // Sends the stream's packets and receives their answers (acknowledge bits, bytes read);
    // false, and the connection dropped, when the CH341A failed or is gone.
    bool run(const Stream& stream, std::vector<std::uint8_t>& in);
    // START (repeated when a transaction is open) and one select; NoAnswer when not acknowledged.
    BusResult select(std::uint8_t select_byte);

    UsbSystem& usb_;
    Clock& clock_;
    std::string which_;
    int khz_;
    UsbDeviceInfo device_;
    std::unique_ptr<UsbConnection> connection_;
};

// "3-7" for a device; "3-7 (serial X)" when it has a serial number.
std::string ch341_label(const UsbDeviceInfo& device);
// Whether a CH341A matches what the operator named ("" matches any).
bool ch341_matches(const UsbDeviceInfo& device, const std::string& which);

}  // namespace rv617
