/*
 * Gives parallel-port register access by ioperm and inb/outb on x86, asking for each four-address
 * block once, on first touch. Grants and refusals are both remembered, so a refused block is not
 * asked for again and adds only one problem line, which access_problems joins. release revokes
 * every granted block and forgets all three records, so the next access asks afresh. On other
 * processors every access is refused.
 */
#include "link/direct_port_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define RV617_HAVE_PORT_IO 1
#else
#define RV617_HAVE_PORT_IO 0
#endif

namespace rv617 {

namespace {

// Ports are granted in blocks of four addresses, enough for data, status and control of a port
// at any base (bases are multiples of four).
constexpr std::uint16_t block_of(std::uint16_t port) {
    // Clears the low two bits; e.g. 0x37A gives block 0x378.
    return port & ~std::uint16_t{3};
}

std::string hex(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace

DirectPortIo::~DirectPortIo() {
    release();
}

std::string direct_io_refusal(std::uint16_t block, int err) {
    std::string text = "Direct access to port " + hex(block) +
                       " was refused (ioperm: " + std::strerror(err) + "): ";
    // Only a refused permission is a matter of rights; anything else is the system itself.
    if (err == EPERM || err == EACCES)
        text += "direct I/O needs root; run as root or use the ppdev driver instead.";
    else
        text += "this system does not offer direct port access; use the ppdev driver instead.";
    return text;
}

bool DirectPortIo::reach(std::uint16_t port) {
    const std::uint16_t block = block_of(port);
    if (granted_.count(block)) return true;
    if (refused_.count(block)) return false;
#if RV617_HAVE_PORT_IO
    // Asks for the four ports starting at the block; errno is read right after the failure.
    if (::ioperm(block, 4, 1) == 0) {
        granted_.insert(block);
        return true;
    }
    problems_.push_back(direct_io_refusal(block, errno));
#else
    problems_.push_back(
        "Direct port I/O is not available on this processor; use the ppdev "
        "driver instead.");
#endif
    refused_.insert(block);
    return false;
}

std::uint8_t DirectPortIo::inp(std::uint16_t port) {
#if RV617_HAVE_PORT_IO
    if (reach(port)) return ::inb(port);
#else
    reach(port);
#endif
    // A port that was refused reads as all ones, as does any port on a processor without port I/O.
    return 0xFF;
}

void DirectPortIo::out(std::uint16_t port, std::uint8_t value) {
#if RV617_HAVE_PORT_IO
    if (reach(port)) ::outb(value, port);
#else
    (void)value;
    reach(port);
#endif
}

void DirectPortIo::release() {
#if RV617_HAVE_PORT_IO
    for (std::uint16_t block : granted_) ::ioperm(block, 4, 0);
#endif
    granted_.clear();
    refused_.clear();
    problems_.clear();
}

std::string DirectPortIo::access_problems() const {
    std::string text;
    for (const auto& p : problems_) {
        if (!text.empty()) text += '\n';
        text += p;
    }
    return text;
}

}  // namespace rv617
