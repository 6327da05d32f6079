#include "link/bus_trace.h"

#include <stdexcept>

namespace rv617 {

namespace {
constexpr char kScl = 'c';
constexpr char kSda = 'd';
constexpr char kSampled = 's';
}  // namespace

BusTrace::BusTrace(std::unique_ptr<PortIo> inner, Clock& clock, const std::string& file)
    : BusTrace(*inner, clock, file) {
    owned_ = std::move(inner);
}

BusTrace::BusTrace(PortIo& inner, Clock& clock, const std::string& file)
    : inner_(inner), clock_(clock), vcd_(file, std::ios::trunc), start_ns_(clock.now_ns()) {
    if (!vcd_) throw std::runtime_error("Cannot write the bus trace " + file);
    vcd_ << "$version rv617t bus trace $end\n"
            "$timescale 1us $end\n"
            "$scope module pager_bus $end\n"
            "$var wire 1 c scl $end\n"
            "$var wire 1 d sda $end\n"
            "$var wire 1 s sda_sampled $end\n"
            "$upscope $end\n"
            "$enddefinitions $end\n"
            "#0\n"
            "$dumpvars\n1c\n1d\nxs\n$end\n";
}

BusTrace::~BusTrace() {
    finish();
}

void BusTrace::finish() {
    if (!vcd_.is_open()) return;
    const std::int64_t now_us = (clock_.now_ns() - start_ns_) / 1000;
    vcd_ << '#' << std::max(now_us, last_stamp_us_ + 1) << '\n';
    vcd_.close();
}

void BusTrace::stamp() {
    const std::int64_t now_us = (clock_.now_ns() - start_ns_) / 1000;
    if (now_us > last_stamp_us_) {
        last_stamp_us_ = now_us;
        vcd_ << '#' << now_us << '\n';
    }
}

void BusTrace::change(char id, bool level, int& last) {
    const int value = level ? 1 : 0;
    if (value == last) return;
    last = value;
    stamp();
    vcd_ << value << id << '\n';
}

std::uint8_t BusTrace::inp(std::uint16_t port) {
    const std::uint8_t value = inner_.inp(port);
    if (vcd_.is_open() && have_data_port_ && port == data_port_ + 1) {
        const bool level = (value & 0x08) == 0;  // the board inverts the data line
        change(kSda, level, sda_);
        // Every sample is marked, even one that repeats the last level, so the sampling
        // moments show.
        stamp();
        sampled_ = level ? 1 : 0;
        vcd_ << sampled_ << kSampled << '\n';
    }
    return value;
}

void BusTrace::out(std::uint16_t port, std::uint8_t value) {
    inner_.out(port, value);
    if (!vcd_.is_open()) return;
    data_port_ = port;
    have_data_port_ = true;
    // The clock is driven by the master alone; the data line is a wired-AND with the EEPROM, so
    // its level is read back from the status register rather than guessed from the write.
    change(kScl, (value & 0x01) == 0, scl_);
    const std::uint8_t status = inner_.inp(static_cast<std::uint16_t>(port + 1));
    change(kSda, (status & 0x08) == 0, sda_);
}

}  // namespace rv617
