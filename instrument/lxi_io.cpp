/*
 * Carries instrument I/O to GPIB devices behind a LAN gateway through liblxi. open puts the
 * address into its canonical form and connects with that text as the device name. It then hands
 * out a small integer handle that maps to the liblxi device descriptor and the link's own timeout,
 * and set_timeout, write and close look the handle up in that map. Every failure goes through
 * fail, which records an IoErrorCode and a text for last_error and error_text and returns the
 * caller's failure value (0 from open, -1 elsewhere). cleanup, which the destructor also runs,
 * disconnects every link still open.
 */
#include "instrument/lxi_io.h"

#include <lxi.h>

#include <mutex>

#include "instrument/gpib_address.h"

namespace rv617 {

namespace {

// Also the timeout each new link starts with, until set_timeout changes it.
constexpr int kConnectTimeoutMs = kInstrumentTimeoutMs;

// call_once runs lxi_init a single time in the process, however many LxiIo objects open links and
// from whichever threads.
void init_once() {
    static std::once_flag once;
    std::call_once(once, [] { lxi_init(); });
}

}  // namespace

LxiIo::LxiIo(std::string host, Protocol protocol, int port)
    : host_(std::move(host)), protocol_(protocol), port_(port) {}

LxiIo::~LxiIo() {
    cleanup();
}

int LxiIo::fail(IoErrorCode code, std::string text, int result) {
    error_ = static_cast<int>(code);
    error_detail_ = std::move(text);
    return result;
}

int LxiIo::open(const std::string& address) {
    const auto a = parse_gpib_address(address);
    // Refused before lxi_init, so a bad address never touches the library.
    if (!a) return fail(IoErrorCode::BadAddress, "Invalid address \"" + address + "\"", 0);
    init_once();
    const std::string name = format_gpib_address(*a);
    const int device = lxi_connect(host_.c_str(), port_, name.c_str(), kConnectTimeoutMs,
                                   protocol_ == Protocol::Vxi11 ? VXI11 : RAW);
    if (device < 0)
        return fail(IoErrorCode::NoInterface, "No VXI-11 gateway answers at " + host_, 0);
    // Handles count up from 1 and are never reused, so 0 stays free as open's failure value and a
    // closed handle stays invalid.
    const int handle = next_handle_++;
    links_[handle] = Link{device, kConnectTimeoutMs};
    error_ = 0;
    return handle;
}

int LxiIo::set_timeout(int handle, int ms) {
    const auto it = links_.find(handle);
    if (it == links_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    if (ms < 0) return fail(IoErrorCode::BadArgument, "Invalid timeout", -1);
    it->second.timeout_ms = ms;
    error_ = 0;
    return 0;
}

int LxiIo::write(int handle, std::string_view data, bool end, std::size_t& written) {
    written = 0;
    const auto it = links_.find(handle);
    if (it == links_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    // liblxi ends every write with END; a write without it cannot be made here.
    if (!end) return fail(IoErrorCode::BadArgument, "No write without END here", -1);
    // Each send waits at most the timeout stored for this link.
    const int sent = lxi_send(it->second.device, data.data(), static_cast<int>(data.size()),
                              it->second.timeout_ms);
    if (sent < 0) return fail(IoErrorCode::IoFailure, "Write to " + host_ + " failed", -1);
    // The gateway reports a device it cannot reach (no listener, timeout) as a short write.
    if (static_cast<std::size_t>(sent) != data.size())
        return fail(IoErrorCode::NoListener,
                    "Gateway " + host_ + " took " + std::to_string(sent) + " of " +
                        std::to_string(data.size()) + " bytes",
                    -1);
    // Reached only when every byte went out: a 10-byte write of which the gateway took 4 ends
    // above as NoListener, with written still 0.
    written = data.size();
    error_ = 0;
    return 0;
}

int LxiIo::close(int handle) {
    const auto it = links_.find(handle);
    if (it == links_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    lxi_disconnect(it->second.device);
    links_.erase(it);
    error_ = 0;
    return 0;
}

void LxiIo::cleanup() {
    // Every link is disconnected before the map is cleared, so a later close of an old handle
    // fails as BadHandle instead of disconnecting twice.
    for (const auto& [handle, link] : links_) lxi_disconnect(link.device);
    links_.clear();
}

std::string LxiIo::error_text(int number) {
    // The stored text belongs only to the latest error; any other number gets the generic name.
    if (number == error_ && !error_detail_.empty()) return error_detail_;
    return io_error_name(number);
}

}  // namespace rv617
