// A simulated CH341A with the simulated pager on its I2C pins: it takes the bulk packets a
// CH341A takes, carries out their I2C stream commands on the pager's bus at the set clock rate
// and queues the answers for the bulk IN endpoint. It can be unplugged at any point. The USB
// system around it lists one or several of them by bus and address.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "common/clock.h"
#include "link/sim_bus_master.h"
#include "link/sim_pager.h"
#include "link/usb_device.h"

namespace rv617 {

class SimCh341 {
  public:
    SimCh341(SimulatedPager& pager, Clock& clock);

    // Runs one bulk OUT packet; false (nothing done) when it breaks the protocol.
    bool take_packet(std::span<const std::uint8_t> packet);
    // Hands out up to buffer.size() queued answers.
    std::size_t give_answers(std::span<std::uint8_t> buffer);

    bool plugged() const { return plugged_; }
    void unplug() { plugged_ = false; }
    // Unplugs itself once this many more bulk packets have come in.
    std::optional<int> unplug_after_packets;
    // Packets taken, and packets that broke the protocol.
    int packets() const { return packets_; }
    int bad_packets() const { return bad_packets_; }
    int khz() const { return master_.khz(); }
    // A program has it open (its interface claimed).
    bool claimed = false;

  private:
    SimBusMaster master_;
    Clock& clock_;
    std::deque<std::uint8_t> answers_;
    bool plugged_ = true;
    int packets_ = 0;
    int bad_packets_ = 0;
};

// The USB devices of the simulation: CH341As on the simulated pager (the same pager, or one
// each), at the bus and address given.
class SimUsbSystem final : public UsbSystem {
  public:
    struct Device {
        UsbDeviceInfo info;
        std::unique_ptr<SimCh341> ch341;
    };

    // Adds a CH341A; returns it for a test to reach (unplug it, look at its packets).
    SimCh341& add(SimulatedPager& pager, Clock& clock, UsbDeviceInfo info);

    std::vector<UsbDeviceInfo> list(std::uint16_t vendor, std::uint16_t product,
                                    std::string& problem) override;
    std::unique_ptr<UsbConnection> open(const UsbDeviceInfo& device, std::string& problem) override;

    std::vector<Device>& devices() { return devices_; }

  private:
    std::vector<Device> devices_;
};

}  // namespace rv617
