// A simulated I2C adapter with the simulated pager on its bus, answering as a kernel adapter does
// (i2c-algo-bit's errnos by default), with the adapter's own limits a test can set: the longest
// message it takes, no zero-length messages. --simulate with --board=i2c:... runs on it.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

#include "common/clock.h"
#include "link/i2c_adapter.h"
#include "link/sim_bus_master.h"
#include "link/sim_pager.h"

namespace rv617 {

class SimI2cAdapter final : public I2cAdapter {
  public:
    SimI2cAdapter(SimulatedPager& pager, Clock& clock, int khz, std::string name);

    // What the adapter refuses with EOPNOTSUPP, as the kernel does for an adapter's quirks.
    struct Limits {
        std::size_t max_message = 8192;  // bytes in one message
        bool zero_length = true;         // messages without bytes (the SMBus quick command)
    };
    Limits limits;
    // The errno of a missing acknowledge in the address phase and after it.
    int address_nack = ENXIO;
    int data_nack = EIO;

    std::string name() const override { return name_; }
    std::string open() override { return {}; }
    std::uint64_t functionality() override;
    int transfer(std::span<const I2cMessage> messages) override;

    SimBusMaster& master() { return master_; }
    // Transfers run so far, and the messages refused for the limits.
    int transfers() const { return transfers_; }
    int refused() const { return refused_; }

  private:
    SimBusMaster master_;
    std::string name_;
    int transfers_ = 0;
    int refused_ = 0;
};

}  // namespace rv617
