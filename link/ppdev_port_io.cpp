/*
 * Carries out the PortIo byte reads and writes on Linux by mapping each I/O address to a kernel
 * parportN device and its data, status or control register, then issuing the matching ppdev ioctl
 * on a claimed file descriptor. The port list is read lazily from proc_dir_ and kept until
 * release(). At most one port is open and claimed at a time, and reaching another base closes the
 * current one first. Each obstacle met is recorded once as an operator-facing line, and a base
 * that failed is not tried again until release(), which also clears the recorded problems and
 * forces a fresh scan.
 */
#include "link/ppdev_port_io.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "link/device_access.h"

namespace rv617 {

namespace {

// Bases fit 16 bits, so the longest text, "0xFFFF", needs 7 bytes with its terminator and fits the
// buffer.
std::string hex(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace

PpdevPortIo::PpdevPortIo(std::string proc_dir, std::string dev_dir)
    : proc_dir_(std::move(proc_dir)), dev_dir_(std::move(dev_dir)) {}

PpdevPortIo::~PpdevPortIo() {
    close_current();
}

// The same obstacle can come up on every access; keeping each text once gives access_problems one
// line per distinct reason.
void PpdevPortIo::note(std::string problem) {
    if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end()) {
        problems_.push_back(std::move(problem));
    }
}

std::string PpdevPortIo::access_problems() const {
    std::string text;
    for (const auto& p : problems_) {
        if (!text.empty()) text += '\n';
        text += p;
    }
    return text;
}

std::optional<int> PpdevPortIo::port_number(std::uint16_t base) const {
    for (const auto& [number, port_base] : ports_) {
        if (port_base == base) return number;
    }
    return std::nullopt;
}

// The kernel lists each port it drives with its base address in decimal ("888\t1912").
std::optional<std::pair<std::uint16_t, PpdevPortIo::Register>> PpdevPortIo::locate(
    std::uint16_t port) {
    scan();
    for (const auto& [number, base] : ports_) {
        // With base 0x378 listed: 0x378 is data, 0x379 status, 0x37A control; any address outside
        // a listed port's three gives nullopt, which inp turns into 0xFF.
        if (port == base) return std::make_pair(base, Register::Data);
        if (port == base + 1) return std::make_pair(base, Register::Status);
        if (port == base + 2) return std::make_pair(base, Register::Control);
    }
    return std::nullopt;
}

std::vector<SystemPort> PpdevPortIo::system_ports() {
    scan();
    std::vector<std::pair<int, std::uint16_t>> sorted = ports_;
    // Pairs sort by parportN first, so the result follows the system numbering whatever order the
    // directory listing gave.
    std::sort(sorted.begin(), sorted.end());
    std::vector<SystemPort> out;
    for (const auto& [number, base] : sorted)
        out.push_back({base, dev_dir_ + "/parport" + std::to_string(number)});
    return out;
}

std::optional<std::uint16_t> PpdevPortIo::base_of_device(const std::string& device) {
    // A device matches as written, or in its /dev/parportN form rebuilt from what follows dev_dir_
    // plus "/parport" (8 characters), so "/dev/parport1" names the port even when dev_dir_ points
    // elsewhere.
    for (const SystemPort& p : system_ports())
        if (p.device == device || "/dev/parport" + p.device.substr(dev_dir_.size() + 8) == device)
            return p.base;
    return std::nullopt;
}

void PpdevPortIo::scan() {
    if (!scanned_) {
        scanned_ = true;
        ports_.clear();
        std::error_code ec;
        if (!std::filesystem::is_directory(proc_dir_, ec)) {
            note("The kernel knows no parallel port (" + proc_dir_ +
                 " is missing): load the drivers with \"sudo modprobe parport_pc ppdev\".");
        } else {
            for (const auto& entry : std::filesystem::directory_iterator(proc_dir_, ec)) {
                const std::string name = entry.path().filename().string();
                // Skips entries that are not "parport" followed by something, such as "default" or
                // "parport" alone.
                if (name.rfind("parport", 0) != 0 || name.size() == 7) continue;
                int number = 0;
                try {
                    std::size_t used = 0;
                    number = std::stoi(name.substr(7), &used);
                    // The whole suffix must be the number: "parport1x" parses 1 using 1 of 2
                    // characters and is skipped.
                    if (used != name.size() - 7) continue;
                } catch (const std::exception&) {
                    continue;
                }
                std::ifstream in(entry.path() / "base-addr");
                long base = -1;
                // Only the first number is read, so "888\t1912" gives base 888 (0x378); values
                // outside 1..0xFFFF are dropped.
                if (in >> base && base > 0 && base <= 0xFFFF) {
                    ports_.emplace_back(number, static_cast<std::uint16_t>(base));
                }
            }
        }
    }
}

bool PpdevPortIo::reach(std::uint16_t base) {
    if (fd_ >= 0 && claimed_base_ == base) return true;
    // A base that failed once stays out until release(), so the open is not retried on every bit
    // and its problem is not noted again.
    if (unreachable_.count(base)) return false;
    // Only one port is claimed at a time, so the previous one is handed back before this open.
    close_current();
    // reach is only called with a base locate found in ports_, so port_number has a value here.
    const int number = *port_number(base);
    const std::string device = dev_dir_ + "/parport" + std::to_string(number);
    const std::string where = device + " (port " + hex(base) + ")";

    const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (err == ENOENT) {
            note("The ppdev module is not loaded (" + device +
                 " is missing): load it with \"sudo modprobe ppdev\".");
        } else if ((err == EACCES || err == EPERM) && ::stat(device.c_str(), &st) == 0) {
            note("Permission denied on " + device + " (" + owner_text(st) +
                 "): add your user to that group, or ask the administrator to.");
        } else {
            note("Cannot open " + where + ": " + std::strerror(err) + ".");
        }
        unreachable_.insert(base);
        return false;
    }
    // Waits while another program has the port in use for a moment (a print job); fails when a
    // driver holds it for good.
    if (::ioctl(fd, PPCLAIM) != 0) {
        const int err = errno;
        note(where + " is held by another driver (" + std::strerror(err) +
             "): unload it (for a printer, \"sudo rmmod lp\") or stop the program using it.");
        ::close(fd);
        unreachable_.insert(base);
        return false;
    }
    fd_ = fd;
    claimed_base_ = base;
    return true;
}

void PpdevPortIo::close_current() {
    if (fd_ < 0) return;
    ::ioctl(fd_, PPRELEASE);
    ::close(fd_);
    // fd_ of -1 marks nothing open; claimed_base_ is left as it was, which is harmless because
    // reach tests fd_ first.
    fd_ = -1;
}

void PpdevPortIo::release() {
    close_current();
    unreachable_.clear();
    problems_.clear();
    scanned_ = false;  // ports may have come and gone since
}

std::uint8_t PpdevPortIo::inp(std::uint16_t port) {
    const auto where = locate(port);
    // An unknown address, an unreachable port and a failed ioctl all read as 0xFF, like an empty
    // ISA port.
    if (!where || !reach(where->first)) return 0xFF;
    unsigned char value = 0xFF;
    switch (where->second) {
        case Register::Data:
            if (::ioctl(fd_, PPRDATA, &value) != 0) value = 0xFF;
            break;
        case Register::Status:
            if (::ioctl(fd_, PPRSTATUS, &value) != 0) value = 0xFF;
            break;
        case Register::Control:
            if (::ioctl(fd_, PPRCONTROL, &value) != 0) value = 0xFF;
            break;
    }
    return value;
}

void PpdevPortIo::out(std::uint16_t port, std::uint8_t value) {
    const auto where = locate(port);
    // Writes to unknown or unreachable addresses are lost; reach has already noted why.
    if (!where || !reach(where->first)) return;
    unsigned char byte = value;
    switch (where->second) {
        case Register::Data:
            ::ioctl(fd_, PPWDATA, &byte);
            break;
        case Register::Control:
            ::ioctl(fd_, PPWCONTROL, &byte);
            break;
        case Register::Status:
            break;  // read-only
    }
}

}  // namespace rv617
