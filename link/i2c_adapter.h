// An I2C adapter as the kernel's i2c-dev interface presents one: combined transfers of messages,
// each message a device address, a direction and its bytes, answered with an errno. The real
// /dev/i2c-N and the simulated adapter both take this shape, so the board above them is one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rv617 {

struct I2cMessage {
    std::uint16_t address;  // 7-bit device address
    bool read;
    std::span<std::uint8_t> data;  // the bytes to send, or room for the bytes to receive
};

class I2cAdapter {
  public:
    virtual ~I2cAdapter() = default;

    // The adapter as the operator knows it: "/dev/i2c-1 (i2c-tiny-usb at bus 001 device 005)".
    virtual std::string name() const = 0;
    // Opens the adapter; empty when it can be used, otherwise why not, for the operator.
    virtual std::string open() = 0;
    virtual void close() {}
    // What the adapter can do: the kernel's I2C_FUNC_* bits.
    virtual std::uint64_t functionality() = 0;
    // One combined transfer: a repeated START between the messages and a STOP at the end. 0, or
    // the errno the adapter gave (ENXIO for an address nobody acknowledged, EREMOTEIO or EIO for
    // other missing acknowledges, EOPNOTSUPP for a message it cannot send, ...).
    virtual int transfer(std::span<const I2cMessage> messages) = 0;
};

}  // namespace rv617
