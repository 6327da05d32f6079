// Parallel ports through the kernel's ppdev driver (/dev/parportN), the normal way on Linux.
// A base address is mapped to its parportN through /proc/sys/dev/parport/parportN/base-addr;
// the port is opened and claimed on first use and released on release(), when another port is
// used, and at destruction. Addresses with no port behind them read as all ones.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "link/port_io.h"

namespace rv617 {

class PpdevPortIo final : public PortIo {
  public:
    // proc_dir and dev_dir are the places to look for ports; tests point them elsewhere.
    explicit PpdevPortIo(std::string proc_dir = "/proc/sys/dev/parport",
                         std::string dev_dir = "/dev");
    ~PpdevPortIo() override;
    PpdevPortIo(const PpdevPortIo&) = delete;
    PpdevPortIo& operator=(const PpdevPortIo&) = delete;

    std::uint8_t inp(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;
    void release() override;
    std::string access_problems() const override;

    // The parportN number serving a base address, from the kernel's list.
    std::optional<int> port_number(std::uint16_t base) const;
    // Every port of the kernel's list, by ascending N.
    std::vector<SystemPort> system_ports() override;
    // The base address of a device such as "/dev/parport1".
    std::optional<std::uint16_t> base_of_device(const std::string& device);

  private:
    enum class Register { Data, Status, Control };
    // Claims the port of this base if need be; false when it cannot be reached.
    bool reach(std::uint16_t base);
    void close_current();
    void note(std::string problem);
    // Base and register an address falls on, when it belongs to a known port.
    std::optional<std::pair<std::uint16_t, Register>> locate(std::uint16_t port);
    void scan();

    std::string proc_dir_;
    std::string dev_dir_;
    std::vector<std::pair<int, std::uint16_t>> ports_;  // parportN and its base address
    bool scanned_ = false;
    int fd_ = -1;
    std::uint16_t claimed_base_ = 0;
    std::set<std::uint16_t> unreachable_;
    std::vector<std::string> problems_;
};

}  // namespace rv617
