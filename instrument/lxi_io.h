// GPIB behind a LAN/GPIB gateway over VXI-11, through liblxi: the device name is the address
// text itself ("gpib0,19"), as such gateways expect, and every write ends with END.
#pragma once

#include <map>
#include <string>

#include "instrument/instrument_io.h"

namespace rv617 {

class LxiIo final : public InstrumentIo {
  public:
    enum class Protocol { Vxi11, RawSocket };

    // host: the gateway. The raw-socket protocol (port given) sends the same bytes over a plain
    // TCP connection instead, for instruments and gateways that take them that way.
    explicit LxiIo(std::string host, Protocol protocol = Protocol::Vxi11, int port = 0);
    ~LxiIo() override;
    LxiIo(const LxiIo&) = delete;
    LxiIo& operator=(const LxiIo&) = delete;

    int open(const std::string& address) override;
    int set_timeout(int handle, int ms) override;
    int write(int handle, std::string_view data, bool end, std::size_t& written) override;
    int close(int handle) override;
    void cleanup() override;
    int last_error() override { return error_; }
    std::string error_text(int number) override;

  private:
    struct Link {
        int device = -1;
        int timeout_ms = kInstrumentTimeoutMs;
    };
    int fail(IoErrorCode code, std::string text, int result);

    std::string host_;
    Protocol protocol_;
    int port_;
    std::map<int, Link> links_;
    int next_handle_ = 1;
    int error_ = 0;
    std::string error_detail_;
};

}  // namespace rv617
