// The machine's USB devices through libusb-1.0: listing by vendor and product id (with the
// serial number from sysfs, so nothing has to be opened to tell devices apart), opening with the
// interface claimed (a kernel driver bound to it is detached for the time), bulk transfers.
#pragma once

#include <string>

#include "link/usb_device.h"

struct libusb_context;

namespace rv617 {

class LibusbSystem final : public UsbSystem {
  public:
    // root: a folder standing for / when the serial numbers are read from sysfs (tests).
    explicit LibusbSystem(std::string root = {});
    ~LibusbSystem() override;
    LibusbSystem(const LibusbSystem&) = delete;
    LibusbSystem& operator=(const LibusbSystem&) = delete;

    std::vector<UsbDeviceInfo> list(std::uint16_t vendor, std::uint16_t product,
                                    std::string& problem) override;
    std::unique_ptr<UsbConnection> open(const UsbDeviceInfo& device, std::string& problem) override;

  private:
    // Starts libusb on first use; false, with the reason, when it cannot.
    bool start(std::string& problem);

    std::string root_;
    libusb_context* context_ = nullptr;
};

}  // namespace rv617
