// The program's options for reaching the pager (which board, which backend, simulated or not), and
// the parallel-port board's port backend: ppdev (the default), direct I/O, or the simulated pager,
// optionally wrapped in the bus trace. link/board.h makes a whole board from them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "link/port_io.h"
#include "link/sim_pager.h"

namespace rv617 {

class UsbSystem;

struct LinkOptions {
    enum class Backend { Ppdev, Direct, Simulated };
    // The kind of board: the parallel-port board, an I2C adapter through i2c-dev, a CH341A.
    enum class Board { Parport, I2cDev, Ch341a };
    Backend backend = Backend::Ppdev;  // Simulated simulates the board of any kind
    Board board = Board::Parport;
    std::string i2c_device;  // I2cDev: "/dev/i2c-N"
    std::string ch341;       // Ch341a: "" for the only one, "BUS-ADDR" or a serial number
    // The bus clock in kHz: the CH341A's (20, 100, 400 or 750; 100 when 0), or a simulated I2C
    // adapter's (100 when 0). A real I2C adapter runs at its own.
    int khz = 0;
    // Where CH341As are looked for; null for the machine's USB through libusb (tests give theirs).
    std::shared_ptr<UsbSystem> usb;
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

// Reads the value of --board ("parport[:PORT]", "i2c:/dev/i2c-N[@KHZ]",
// "ch341a[:BUS-ADDR|:SERIAL][@KHZ]") into options; empty, or what is wrong with it.
std::string parse_board(const std::string& text, LinkOptions& options);
// The board the options name, as --board writes it ("parport", "i2c:/dev/i2c-1", "ch341a:3-7").
std::string board_text(const LinkOptions& options);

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
