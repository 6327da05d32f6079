// The instrument I/O seam: open a device by address text ("gpib0,19"), set its timeout, write
// bytes with END on the last one, close, clean up, and report the last error by number and text.
// Backends: linux-gpib, a VXI-11 gateway, Prologix controllers, the simulated generator, the
// virtual generator that renders POCSAG signal files.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rv617 {

// How long one transfer with the generator may take: the run sets it on every device it opens,
// and the backends wait as long to reach an adapter.
inline constexpr int kInstrumentTimeoutMs = 5000;

// Error numbers every backend reports; 0 is no error.
enum class IoErrorCode : int {
    None = 0,
    BadAddress = 1,   // the address text names no device this interface can reach
    NoInterface = 2,  // the GPIB adapter or gateway is absent or cannot be reached
    NoListener = 3,   // nothing answers at the device address
    Timeout = 4,      // the transfer did not complete within the timeout
    IoFailure = 5,    // the operating system or the adapter reported a failure
    BadHandle = 6,    // the handle is not open
    NoLibrary = 7,    // the adapter's library is not installed
    BadArgument = 8,  // a value the interface cannot take (a timeout, a length)
    Refused = 9,      // the instrument does not take the command (unknown, or a value out of range)
};

// The generic text of an error number.
std::string io_error_name(int number);

class InstrumentIo {
  public:
    virtual ~InstrumentIo() = default;

    // Opens the device; returns a handle, 0 when the open failed.
    virtual int open(const std::string& address) = 0;
    // Sets the I/O timeout of a handle in milliseconds; 0 on success.
    virtual int set_timeout(int handle, int ms) = 0;
    // Writes the bytes, asserting END with the last one when `end` is set; `written` receives
    // the count that went out. 0 on success.
    virtual int write(int handle, std::string_view data, bool end, std::size_t& written) = 0;
    // Closes a handle; 0 on success.
    virtual int close(int handle) = 0;
    // Releases everything the backend holds: open handles, connections, the loaded library.
    virtual void cleanup() = 0;
    // The last error number; 0 means no error.
    virtual int last_error() = 0;
    // The text of an error number, as specific as the backend can make it for its last error.
    virtual std::string error_text(int number) = 0;
    // What the backend has to tell since it was last asked, one line each (a rendered signal
    // file and its frequency); the trace records them.
    virtual std::vector<std::string> take_notes() { return {}; }
};

// A failed call with the backend's error number and text.
class InstrumentError : public std::runtime_error {
  public:
    InstrumentError(int number, std::string text)
        : std::runtime_error(text), number_(number), text_(std::move(text)) {}
    int number() const { return number_; }
    const std::string& text() const { return text_; }

  private:
    int number_;
    std::string text_;
};

// Checks every call: when one reports failure (a zero handle, a non-zero result) and the backend
// has an error number for it, raises InstrumentError with that number and its text (at most 60
// characters). Without an error number the call's result is handed back and nothing is raised.
class CheckedIo {
  public:
    static constexpr std::size_t kErrorTextMax = 60;

    explicit CheckedIo(InstrumentIo& io) : io_(io) {}

    int open(const std::string& address);
    int set_timeout(int handle, int ms);
    int write(int handle, std::string_view data, bool end);
    int close(int handle);

  private:
    int check(int result, bool failed);
    InstrumentIo& io_;
};

}  // namespace rv617
