// One programming board, whole: the bus of the kind the options name (the parallel-port board,
// an i2c-dev adapter, a CH341A, each real or simulated over the one simulated pager model), the
// link state, and the EEPROM transfers over it. A board owns everything it uses and shares
// nothing mutable with another, so several can run side by side, one per thread.
#pragma once

#include <memory>
#include <string>

#include "common/clock.h"
#include "common/host.h"
#include "link/backend.h"
#include "link/i2c_adapter.h"
#include "link/link_state.h"
#include "link/pager_bus.h"
#include "link/pager_link.h"
#include "link/sim_pager.h"
#include "link/usb_device.h"

namespace rv617 {

class Board {
  public:
    // factory_image fills a simulated pager whose memory file does not exist yet. Throws
    // std::runtime_error, naming the file or option and the reason, when the simulated pager's
    // memory file or the trace file cannot be used, or the options do not fit the board.
    Board(const LinkOptions& options, Clock& clock, Host& host, const PagerMemory& factory_image);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    PagerLink& link() { return link_; }
    LinkState& state() { return state_; }
    PagerBus& bus() { return *bus_; }
    std::string name() const { return bus_->name(); }
    // The simulated pager, when simulating.
    SimulatedPager* pager() { return pager_; }
    // The parallel port's backend of a parallel-port board, else null.
    PortIo* port_io() { return port_.io.get(); }

  private:
    std::unique_ptr<PagerBus> make_bus(const LinkOptions& options, Clock& clock, Host& host,
                                       const PagerMemory& factory_image);

    LinkState state_;
    LinkBackend port_;                     // the parallel-port board's backend
    std::unique_ptr<SimulatedPager> sim_;  // the pager on a simulated adapter
    std::unique_ptr<I2cAdapter> i2c_;      // the I2C adapter, real or simulated
    std::shared_ptr<UsbSystem> usb_;       // where the CH341A is looked for
    SimulatedPager* pager_ = nullptr;
    std::unique_ptr<PagerBus> bus_;
    PagerLink link_;
};

// The name of the simulated I2C adapter that stands in for a device.
std::string simulated_adapter_name(const std::string& device);

}  // namespace rv617
