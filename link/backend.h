// Chooses the port backend from the program's options: ppdev (the default), direct I/O, or the
// simulated pager, optionally wrapped in the bus trace.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "link/port_io.h"
#include "link/sim_pager.h"

namespace rv617 {

struct LinkOptions {
    enum class Backend { Ppdev, Direct, Simulated };
    Backend backend = Backend::Ppdev;
    std::string sim_file;    // Simulated: the pager's memory file; empty keeps it in memory only
    std::string trace_file;  // a VCD file to record the bus into; empty for none
    // Only this port: "/dev/parportN" or "0x" and a hexadecimal base address; empty for the
    // usual search. The simulated board is placed at an address given this way.
    std::string port;
    // ppdev: the folder under which the kernel's port list (proc/sys/dev/parport) and the port
    // devices (dev/parportN) are looked for; empty for the system's own /proc and /dev. Tests
    // point it at a made-up system.
    std::string system_root;
};

// Whether text names a port in one of the two forms above.
bool is_port_text(const std::string& text);

struct LinkBackend {
    std::unique_ptr<PortIo> io;       // what the Link talks to (the trace, when there is one)
    SimulatedPager* pager = nullptr;  // the simulated pager inside io, when simulating
    std::optional<std::uint16_t> only_port;  // the base address of LinkOptions::port
};

// factory_image fills a simulated pager whose memory file does not exist yet. Throws
// std::runtime_error when the memory file or the trace file cannot be used; the message names
// the file and the reason.
LinkBackend make_port_io(const LinkOptions& options, Clock& clock,
                         const PagerMemory& factory_image);

}  // namespace rv617
