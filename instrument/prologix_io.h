// GPIB through a Prologix controller: GPIB-ETHERNET over TCP (port 1234) or GPIB-USB as a serial
// device (raw 8N1). Each open connects and sets the controller up as controller-in-charge
// addressing the device, with no automatic read-back, EOI on the last byte and no added
// terminator; data bytes the controller would take for its own (CR, LF, ESC, '+') are escaped
// with ESC, so the instrument receives exactly the bytes written.
#pragma once

#include <map>
#include <string>

#include "instrument/instrument_io.h"

namespace rv617 {

class PrologixIo final : public InstrumentIo {
  public:
    // GPIB-ETHERNET at host:port.
    static PrologixIo lan(std::string host, int port = 1234);
    // GPIB-USB at a serial device such as /dev/ttyUSB0.
    static PrologixIo usb(std::string device);

    PrologixIo(PrologixIo&& other) noexcept;
    ~PrologixIo() override;
    PrologixIo& operator=(const PrologixIo&) = delete;

    int open(const std::string& address) override;
    int set_timeout(int handle, int ms) override;
    int write(int handle, std::string_view data, bool end, std::size_t& written) override;
    int close(int handle) override;
    void cleanup() override;
    int last_error() override { return error_; }
    std::string error_text(int number) override;

    // The controller's setup lines for a device address (primary, secondary or -1).
    static std::string setup_lines(int primary, int secondary);
    // One data line: the bytes with CR, LF, ESC and '+' escaped, then the terminating LF.
    static std::string data_line(std::string_view data);

  private:
    enum class Kind { Lan, Usb };
    struct Link {
        int fd = -1;
        int timeout_ms = kInstrumentTimeoutMs;
        bool eoi = true;
    };
    PrologixIo(Kind kind, std::string where, int port);

    int connect_lan(int timeout_ms);
    int open_serial();
    // Sends every byte within the link's timeout; false (with the error recorded) otherwise.
    bool send_all(Link& link, std::string_view bytes);
    int fail(IoErrorCode code, std::string text, int result);
    std::string where() const;

    Kind kind_;
    std::string target_;  // host or device
    int port_;
    std::map<int, Link> links_;
    int next_handle_ = 1;
    int error_ = 0;
    std::string error_detail_;
};

}  // namespace rv617
