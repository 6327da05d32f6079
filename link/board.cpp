/*
 * Builds the bus a Board reaches the pager through, from the board kind and whether it is
 * simulated. The parallel-port board becomes a Link over the port backend. An I2C adapter, real
 * through i2c-dev or simulated, becomes an I2cBus. A CH341A becomes a Ch341Bus over a USB system
 * that holds either a simulated device or the machine's USB. For the boards other than the
 * parallel port, a simulated adapter or USB device shares one simulated pager made here.
 */
#include "link/board.h"

#include <cstdio>
#include <stdexcept>

#include "link/ch341_bus.h"
#include "link/i2c_bus.h"
#include "link/i2c_dev.h"
#include "link/libusb_system.h"
#include "link/link.h"
#include "link/sim_ch341.h"
#include "link/sim_i2c_adapter.h"

namespace rv617 {

namespace {

constexpr int kDefaultKhz = 100;

// The bus and address a simulated CH341A is plugged in at: the operator's, or 1-2.
UsbDeviceInfo simulated_ch341(const std::string& which) {
    UsbDeviceInfo info{1, 2, {}, "/dev/bus/usb/001/002"};
    int bus = 0, address = 0;
    char tail = 0;
    // Exactly two conversions means "BUS-ADDR" with nothing after it. A trailing character fills
    // tail and makes the count 3, so "3-7x" is taken as a serial number. Empty text keeps bus 1
    // and address 2.
    if (std::sscanf(which.c_str(), "%d-%d%c", &bus, &address, &tail) == 2) {
        info.bus = bus;
        info.address = address;
    } else if (!which.empty()) {
        info.serial = which;
    }
    return info;
}

}  // namespace

std::string simulated_adapter_name(const std::string& device) {
    return device + " (simulated adapter)";
}

Board::Board(const LinkOptions& options, Clock& clock, Host& host, const PagerMemory& factory_image)
    : bus_(make_bus(options, clock, host, factory_image)), link_(*bus_, clock, host, state_) {}

Board::~Board() = default;

std::unique_ptr<PagerBus> Board::make_bus(const LinkOptions& options, Clock& clock, Host& host,
                                          const PagerMemory& factory_image) {
    const bool simulated = options.backend == LinkOptions::Backend::Simulated;
    if (options.board != LinkOptions::Board::Parport) {
        if (!options.trace_file.empty())
            throw std::runtime_error(
                "--trace records the lines of the parallel-port board only, not of " +
                board_text(options) + ".");
        if (simulated) {
            sim_ = std::make_unique<SimulatedPager>(clock, factory_image, options.sim_file);
            pager_ = sim_.get();
        }
    }
    // A khz of 0 (no @KHZ) means 100 kHz for the simulated I2C adapter and for the CH341A.
    const int khz = options.khz > 0 ? options.khz : kDefaultKhz;
    switch (options.board) {
        case LinkOptions::Board::Parport: {
            port_ = make_port_io(options, clock, factory_image);
            pager_ = port_.pager;
            // The resolved --port address is handed on through the shared state that the Link is
            // built with.
            state_.only_port = port_.only_port;
            return std::make_unique<Link>(*port_.io, clock, host, state_);
        }
        case LinkOptions::Board::I2cDev: {
            if (simulated) {
                i2c_ = std::make_unique<SimI2cAdapter>(*sim_, clock, khz,
                                                       simulated_adapter_name(options.i2c_device));
            } else {
                // A real adapter refuses any rate, because its clock is set where the adapter is
                // configured.
                if (options.khz > 0)
                    throw std::runtime_error(
                        "An I2C adapter runs at its own clock rate (set where the adapter is "
                        "configured): give @KHZ to a simulated one only.");
                i2c_ = std::make_unique<I2cDevAdapter>(options.i2c_device, options.system_root);
            }
            return std::make_unique<I2cBus>(*i2c_, clock, "I2C adapter " + i2c_->name());
        }
        case LinkOptions::Board::Ch341a: {
            if (simulated) {
                auto usb = std::make_shared<SimUsbSystem>();
                usb->add(*sim_, clock, simulated_ch341(options.ch341));
                usb_ = usb;
            } else {
                usb_ =
                    options.usb ? options.usb : std::make_shared<LibusbSystem>(options.system_root);
            }
            return std::make_unique<Ch341Bus>(*usb_, clock, options.ch341, khz);
        }
    }
    // Reached only for a Board value outside the three handled above.
    throw std::logic_error("unknown board");
}

}  // namespace rv617
