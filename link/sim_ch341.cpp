/*
 * Carries out CH341A bulk OUT packets on a SimBusMaster, serves the bytes they produce to bulk IN
 * reads, and lets a SimUsbSystem list and open such devices. take_packet checks the packet's first
 * byte, then walks its command bytes in order, driving START, STOP, byte writes and reads, speed
 * changes and delays. Read bytes, and acknowledges of single-byte writes, are queued in answers_,
 * which give_answers drains oldest first. SimConnection wraps one SimCh341 behind UsbConnection,
 * marks it claimed while it lives, and reports a refused packet as Failed or Gone depending on
 * whether the device is still plugged.
 */
#include "link/sim_ch341.h"

#include "link/ch341_bus.h"

namespace rv617 {

// The master starts at kCh341Speeds[1]; a kSet command changes it later.
SimCh341::SimCh341(SimulatedPager& pager, Clock& clock)
    : master_(pager, clock, kCh341Speeds[1]), clock_(clock) {}

bool SimCh341::take_packet(std::span<const std::uint8_t> packet) {
    if (!plugged_) return false;
    // The packet that reaches the limit is not counted: with unplug_after_packets = 2, packets one
    // and two run and the third unplugs the device and fails.
    if (unplug_after_packets && packets_ >= *unplug_after_packets) {
        plugged_ = false;
        return false;
    }
    ++packets_;
    if (packet.empty() || packet.size() > ch341::kPacket || packet[0] != ch341::kI2cStream) {
        ++bad_packets_;
        return false;
    }
    for (std::size_t i = 1; i < packet.size(); ++i) {
        const std::uint8_t c = packet[i];
        if (c == ch341::kEnd) break;
        if (c == ch341::kStart) {
            master_.start();
        } else if (c == ch341::kStop) {
            master_.stop();
        } else if ((c & 0xC0) == ch341::kOut) {
            const int n = c & 0x3F;
            // The low six bits give the count, and 0 means one byte whose acknowledge is reported.
            // Those bytes must follow i inside the packet: with i = 3, n = 2 and a size of 5, only
            // index 4 follows, so the packet is refused.
            if (i + static_cast<std::size_t>(n == 0 ? 1 : n) >= packet.size()) {
                ++bad_packets_;
                return false;
            }
            if (n == 0) {
                const bool ack = master_.write_byte(packet[++i]);
                answers_.push_back(ack ? 0x00 : ch341::kNack);
            } else {
                // In the counted form each byte is written but its acknowledge is dropped; nothing
                // is queued.
                for (int k = 0; k < n; ++k) master_.write_byte(packet[++i]);
            }
        } else if ((c & 0xC0) == ch341::kIn) {
            const int n = c & 0x3F;
            // A zero count reads one byte and leaves it unacknowledged, which ends a read; a count
            // acknowledges every byte it reads.
            if (n == 0) {
                answers_.push_back(master_.read_byte(false));
            } else {
                for (int k = 0; k < n; ++k) answers_.push_back(master_.read_byte(true));
            }
        } else if ((c & 0xF0) == ch341::kSet) {
            // Only the low two bits pick the speed.
            master_.set_khz(kCh341Speeds[c & 3]);
        } else if ((c & 0xF0) == ch341::kDelayUs) {
            // The low four bits give the delay: 0 to 15 us here, and 0 to 15 ms for kDelayMs.
            clock_.wait_until_ns(clock_.now_ns() + (c & 0x0F) * 1'000);
        } else if ((c & 0xF0) == ch341::kDelayMs) {
            clock_.wait_until_ns(clock_.now_ns() + (c & 0x0F) * 1'000'000);
        } else {
            // Commands before this byte have already run on the bus and stay done.
            ++bad_packets_;
            return false;
        }
    }
    return true;
}

std::size_t SimCh341::give_answers(std::span<std::uint8_t> buffer) {
    std::size_t n = 0;
    // An empty queue gives 0, which bulk_in turns into a Timeout.
    while (n < buffer.size() && !answers_.empty()) {
        buffer[n++] = answers_.front();
        answers_.pop_front();
    }
    return n;
}

namespace {

class SimConnection final : public UsbConnection {
  public:
    // Because the flag is set for exactly the connection's lifetime, open refuses a second
    // connection while one exists.
    explicit SimConnection(SimCh341& ch341) : ch341_(ch341) { ch341_.claimed = true; }
    ~SimConnection() override { ch341_.claimed = false; }

    UsbStatus bulk_out(std::span<const std::uint8_t> bytes) override {
        if (!ch341_.take_packet(bytes))
            return ch341_.plugged() ? UsbStatus::Failed : UsbStatus::Gone;
        return UsbStatus::Ok;
    }
    UsbStatus bulk_in(std::span<std::uint8_t> buffer, std::size_t& received) override {
        received = 0;
        // Answers still queued are not handed out once the device is unplugged.
        if (!ch341_.plugged()) return UsbStatus::Gone;
        received = ch341_.give_answers(buffer);
        return received > 0 ? UsbStatus::Ok : UsbStatus::Timeout;
    }

  private:
    SimCh341& ch341_;
};

}  // namespace

SimCh341& SimUsbSystem::add(SimulatedPager& pager, Clock& clock, UsbDeviceInfo info) {
    // The unique_ptr keeps each SimCh341 at one address as devices_ grows, so the returned
    // reference and open connections stay valid.
    devices_.push_back({std::move(info), std::make_unique<SimCh341>(pager, clock)});
    return *devices_.back().ch341;
}

std::vector<UsbDeviceInfo> SimUsbSystem::list(std::uint16_t vendor, std::uint16_t product,
                                              std::string& problem) {
    problem.clear();
    std::vector<UsbDeviceInfo> out;
    // Any other vendor or product lists nothing and leaves problem empty.
    if (vendor != kCh341Vendor || product != kCh341Product) return out;
    for (const Device& d : devices_)
        if (d.ch341->plugged()) out.push_back(d.info);
    return out;
}

std::unique_ptr<UsbConnection> SimUsbSystem::open(const UsbDeviceInfo& device,
                                                  std::string& problem) {
    for (Device& d : devices_) {
        // Devices match by bus and address alone. An unplugged match ends the search, and so does
        // no match at all; both are reported as unplugged.
        if (d.info.bus != device.bus || d.info.address != device.address) continue;
        if (!d.ch341->plugged()) break;
        if (d.ch341->claimed) {
            problem = "it is busy: another program has claimed it.";
            return nullptr;
        }
        return std::make_unique<SimConnection>(*d.ch341);
    }
    problem = "it was unplugged.";
    return nullptr;
}

}  // namespace rv617
