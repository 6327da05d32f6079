/*
 * Turns the board and port options into the objects that reach the pager. parse_board checks a
 * --board value and fills LinkOptions, and board_text writes it back. make_port_io picks the
 * parallel-port backend: ppdev, direct I/O, or a simulated pager placed at a base address. It
 * resolves --port to a base address against that backend's port list and wraps the result in the
 * bus trace when a trace file is named.
 */
#include "link/backend.h"

#include <stdexcept>

#include "link/bus_trace.h"
#include "link/ch341_bus.h"
#include "link/direct_port_io.h"
#include "link/link.h"
#include "link/ppdev_port_io.h"

namespace rv617 {

namespace {

constexpr std::string_view kDevicePrefix = "/dev/parport";

std::optional<std::uint16_t> address_of(const std::string& text) {
    // Accepts "0x" followed by one to four hex digits of either case, so the value always fits 16
    // bits. Example: "0x378" gives 3*256+7*16+8 = 888. Zero is refused, because make_port_io
    // treats 0 as no address.
    if (text.size() < 3 || text.size() > 6 || text.compare(0, 2, "0x") != 0) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    if (value == 0) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool is_device(const std::string& text) {
    // Accepts only /dev/parport followed by one or more digits and nothing else, such as
    // /dev/parport0; the bare prefix is rejected.
    if (text.size() <= kDevicePrefix.size() || text.compare(0, kDevicePrefix.size(), kDevicePrefix))
        return false;
    for (std::size_t i = kDevicePrefix.size(); i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The base address the operator's --port names, for the backend in use.
std::uint16_t resolve_port(const LinkOptions& options, PortIo& io) {
    // A hex address is taken as given. A device name is looked up in the backend's own port list
    // and, for direct I/O, also in the kernel's ppdev list.
    if (auto address = address_of(options.port)) return *address;
    {
        for (const SystemPort& p : io.system_ports())
            if (p.device == options.port) return p.base;
        if (options.backend == LinkOptions::Backend::Direct) {
            PpdevPortIo kernel_list;
            if (auto base = kernel_list.base_of_device(options.port)) return *base;
        }
    }
    throw std::runtime_error("There is no parallel port " + options.port +
                             " on this system (see /proc/sys/dev/parport).");
}

}  // namespace

bool is_port_text(const std::string& text) {
    return address_of(text).has_value() || is_device(text);
}

namespace {

// "@KHZ" at the end of a board's text, taken off it.
std::string take_speed(std::string& text, int& khz) {
    // rfind takes the last '@'. The suffix is cut from text even when it is malformed, and khz is
    // left untouched when there is no '@'. At most four digits keeps stoi in range. Example:
    // "i2c:/dev/i2c-1@400" leaves "i2c:/dev/i2c-1" and khz 400.
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos) return {};
    const std::string digits = text.substr(at + 1);
    text.erase(at);
    if (digits.empty() || digits.size() > 4 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return "needs @ and a clock rate in kHz";
    khz = std::stoi(digits);
    return {};
}

bool is_i2c_device(const std::string& text) {
    constexpr std::string_view prefix = "/dev/i2c-";
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 &&
           text.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

}  // namespace

std::string parse_board(const std::string& text, LinkOptions& options) {
    std::string rest = text;
    int khz = 0;
    if (const std::string bad = take_speed(rest, khz); !bad.empty()) return bad;
    const std::size_t colon = rest.find(':');
    // Without a colon, kind is the whole text and what is empty, so "parport" and "ch341a" alone
    // are accepted, while a bare "i2c" fails is_i2c_device.
    const std::string kind = rest.substr(0, colon);
    const std::string what = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    if (colon != std::string::npos && what.empty()) return "needs something after " + kind + ":";
    if (kind == "parport") {
        if (khz) return "the parallel-port board has no clock rate to choose";
        if (!what.empty() && !is_port_text(what))
            return "needs parport:/dev/parportN or parport:0x and a hexadecimal address";
        options.board = LinkOptions::Board::Parport;
        if (!what.empty()) options.port = what;
    } else if (kind == "i2c") {
        if (!is_i2c_device(what)) return "needs i2c:/dev/i2c-N";
        // khz 0 means no rate was given, so "@0" passes as if absent.
        if (khz && (khz < 10 || khz > 3400)) return "a clock rate from @10 to @3400 (kHz)";
        options.board = LinkOptions::Board::I2cDev;
        options.i2c_device = what;
    } else if (kind == "ch341a") {
        if (khz && !is_ch341_speed(khz)) return "a CH341A runs at @20, @100, @400 or @750 (kHz)";
        options.board = LinkOptions::Board::Ch341a;
        options.ch341 = what;
    } else {
        return "needs parport[:PORT], i2c:/dev/i2c-N or ch341a[:BUS-ADDR]";
    }
    // Always overwritten on success, with 0 when no rate was given.
    options.khz = khz;
    return {};
}

std::string board_text(const LinkOptions& options) {
    switch (options.board) {
        case LinkOptions::Board::Parport:
            return options.port.empty() ? "parport" : "parport:" + options.port;
        case LinkOptions::Board::I2cDev:
            return "i2c:" + options.i2c_device;
        case LinkOptions::Board::Ch341a:
            return options.ch341.empty() ? "ch341a" : "ch341a:" + options.ch341;
    }
    return {};
}

LinkBackend make_port_io(const LinkOptions& options, Clock& clock,
                         const PagerMemory& factory_image) {
    LinkBackend backend;
    switch (options.backend) {
        case LinkOptions::Backend::Ppdev:
            // system_root redirects both the kernel's port list and the device folder.
            backend.io =
                options.system_root.empty()
                    ? std::make_unique<PpdevPortIo>()
                    : std::make_unique<PpdevPortIo>(options.system_root + "/proc/sys/dev/parport",
                                                    options.system_root + "/dev");
            break;
        case LinkOptions::Backend::Direct:
            backend.io = std::make_unique<DirectPortIo>();
            break;
        case LinkOptions::Backend::Simulated: {
            const std::uint16_t base =
                options.port.empty() ? kCandidatePorts[0] : address_of(options.port).value_or(0);
            if (base == 0)
                throw std::runtime_error(
                    "The simulated board is placed at an address: use --port=0xADDR.");
            auto pager =
                std::make_unique<SimulatedPager>(clock, factory_image, options.sim_file, base);
            backend.pager = pager.get();
            backend.io = std::move(pager);
            break;
        }
    }
    // Resolved only after the backend exists, because a device name is looked up in its port list;
    // throws when no such port is found.
    if (!options.port.empty()) backend.only_port = resolve_port(options, *backend.io);
    if (!options.trace_file.empty()) {
        // The trace wraps the backend last, so every call from the Link passes through it, while
        // pager still points at the simulated pager inside.
        backend.io = std::make_unique<BusTrace>(std::move(backend.io), clock, options.trace_file);
    }
    return backend;
}

}  // namespace rv617
