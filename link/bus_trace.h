// Records the two-wire bus as a VCD file that a logic-analyser program can open and decode:
// the bus levels of the clock and data lines (scl, sda) and the level the master sampled
// (sda_sampled), on a 1 us timescale, with the clock's timestamps. Works over any backend.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "common/clock.h"
#include "link/port_io.h"

namespace rv617 {

class BusTrace final : public PortIo {
  public:
    // Throws std::runtime_error when the file cannot be written.
    BusTrace(PortIo& inner, Clock& clock, const std::string& file);
    BusTrace(std::unique_ptr<PortIo> inner, Clock& clock, const std::string& file);
    ~BusTrace() override;
    BusTrace(const BusTrace&) = delete;
    BusTrace& operator=(const BusTrace&) = delete;

    std::uint8_t inp(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;
    void release() override { inner_.release(); }
    std::string access_problems() const override { return inner_.access_problems(); }
    std::vector<SystemPort> system_ports() override { return inner_.system_ports(); }

    // Ends the trace with a timestamp after the last edge and closes the file; later accesses
    // still reach the port but are no longer recorded.
    void finish();

  private:
    void stamp();
    void change(char id, bool level, int& last);

    std::unique_ptr<PortIo> owned_;
    PortIo& inner_;
    Clock& clock_;
    std::ofstream vcd_;
    std::int64_t start_ns_;
    std::int64_t last_stamp_us_ = 0;
    std::uint16_t data_port_ = 0;
    bool have_data_port_ = false;
    int scl_ = 1;
    int sda_ = 1;
    int sampled_ = -1;  // unknown until the first sample
};

}  // namespace rv617
