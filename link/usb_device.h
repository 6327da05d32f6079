// The USB side of a USB programmer, as small as the CH341A needs it: devices found by vendor and
// product id, opened with their interface claimed, and bulk transfers out and in. libusb serves
// it for real (link/libusb_system.h); the simulated CH341A and the tests stand in for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rv617 {

struct UsbDeviceInfo {
    int bus = 0;
    int address = 0;
    std::string serial;  // empty when the device has none
    std::string node;    // "/dev/bus/usb/003/007"
};

enum class UsbStatus {
    Ok,
    Gone,     // the device was unplugged
    Timeout,  // nothing came in time
    Failed,   // any other error of the transfer
};

// An opened device, its interface claimed; closing it gives the interface back.
class UsbConnection {
  public:
    virtual ~UsbConnection() = default;
    virtual UsbStatus bulk_out(std::span<const std::uint8_t> bytes) = 0;
    // Receives at most buffer.size() bytes; received says how many came.
    virtual UsbStatus bulk_in(std::span<std::uint8_t> buffer, std::size_t& received) = 0;
};

class UsbSystem {
  public:
    virtual ~UsbSystem() = default;
    // The devices with this vendor and product id, by bus and address. When the USB devices
    // cannot be looked at, problem says why.
    virtual std::vector<UsbDeviceInfo> list(std::uint16_t vendor, std::uint16_t product,
                                            std::string& problem) = 0;
    // Opens the device and claims its interface 0; null, with the reason for the operator
    // (permission with owner, group and mode; busy; unplugged), when that fails.
    virtual std::unique_ptr<UsbConnection> open(const UsbDeviceInfo& device,
                                                std::string& problem) = 0;
};

}  // namespace rv617
