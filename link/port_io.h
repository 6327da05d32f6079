// Raw access to the parallel port registers: one byte in or out at a 16-bit I/O address.
// The board, the two-wire bus and the EEPROM transfers are built on nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rv617 {

// A parallel port the system has: its base address and what serves it ("/dev/parport1").
struct SystemPort {
    std::uint16_t base;
    std::string device;
};

class PortIo {
  public:
    virtual ~PortIo() = default;

    // Reads one byte. An address where nothing answers reads as all ones, as an empty ISA port
    // does.
    virtual std::uint8_t inp(std::uint16_t port) = 0;
    // Writes one byte. There is nothing to check: a write to an absent port is simply lost.
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;

    // Hands back any port held for this program (so a printer driver can use it again) and forgets
    // the problems recorded so far; the next access claims the port anew.
    virtual void release() {}
    // Why ports could not be reached since the last release(), one reason per line, in a form the
    // operator can act on (load a module, fix a permission). Empty when nothing stood in the way.
    virtual std::string access_problems() const { return {}; }
    // The parallel ports the system has, in the order the system numbers them (add-in cards at
    // addresses such as 0xD010 among them). Empty when the backend cannot tell.
    virtual std::vector<SystemPort> system_ports() { return {}; }
};

}  // namespace rv617
