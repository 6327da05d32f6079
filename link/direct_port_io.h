// Parallel ports by direct I/O instructions (ioperm, inb, outb): for root on machines without
// ppdev, and only when asked for. Access to a port's three registers is requested on first use;
// a port where that is refused reads as all ones.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "link/port_io.h"

namespace rv617 {

// Why ioperm refused a port block, for the operator: the system's answer, and root only when
// rights were what was missing.
std::string direct_io_refusal(std::uint16_t block, int err);

class DirectPortIo final : public PortIo {
  public:
    DirectPortIo() = default;
    ~DirectPortIo() override;

    std::uint8_t inp(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;
    void release() override;
    std::string access_problems() const override;

  private:
    // Asks for access to the register block holding this address; false when refused.
    bool reach(std::uint16_t port);

    std::set<std::uint16_t> granted_;  // first address of each granted block
    std::set<std::uint16_t> refused_;
    std::vector<std::string> problems_;
};

}  // namespace rv617
