/*
 * Drives a GPIB instrument through a Prologix controller, reached either over TCP or through a
 * serial device. open parses the GPIB address and makes a new connection for each handle. It then
 * sends setup commands that put the controller in controller mode with that address. write escapes
 * the data into one line and sends ++eoi only when the end flag changes. fail records an error
 * code and text, and every successful call clears the code. Each handle owns its descriptor, which
 * close, cleanup and the destructor close.
 */
#include "instrument/prologix_io.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "instrument/gpib_address.h"

namespace rv617 {

namespace {

// Prologix escape byte: it makes the controller pass the next character to the instrument as data.
constexpr char kEsc = 0x1B;

// A steady clock, so write deadlines ignore changes to the wall clock.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

PrologixIo PrologixIo::lan(std::string host, int port) {
    return PrologixIo(Kind::Lan, std::move(host), port);
}

PrologixIo PrologixIo::usb(std::string device) {
    return PrologixIo(Kind::Usb, std::move(device), 0);
}

PrologixIo::PrologixIo(Kind kind, std::string where, int port)
    : kind_(kind), target_(std::move(where)), port_(port) {}

PrologixIo::PrologixIo(PrologixIo&& other) noexcept
    : kind_(other.kind_),
      target_(std::move(other.target_)),
      port_(other.port_),
      links_(std::move(other.links_)),
      next_handle_(other.next_handle_),
      error_(other.error_),
      error_detail_(std::move(other.error_detail_)) {
    // Empties the source's map so that its destructor's cleanup closes none of the descriptors now
    // owned here.
    other.links_.clear();
}

PrologixIo::~PrologixIo() {
    cleanup();
}

// A secondary address goes out as 96 + secondary; primary 5, secondary 2 gives "++addr 5 98". The
// other lines set controller mode, no read after write, EOI with the last byte and no added
// terminator.
std::string PrologixIo::setup_lines(int primary, int secondary) {
    std::string addr = "++addr " + std::to_string(primary);
    if (secondary >= 0) addr += " " + std::to_string(96 + secondary);
    return "++mode 1\n" + addr + "\n++auto 0\n++eoi 1\n++eos 3\n";
}

// Escaping CR, LF, ESC and '+' stops them from ending the line or starting a ++ command early. For
// example "A+B" becomes "A", ESC, "+B", then the unescaped newline.
std::string PrologixIo::data_line(std::string_view data) {
    std::string line;
    line.reserve(data.size() + 8);
    for (char c : data) {
        if (c == '\r' || c == '\n' || c == kEsc || c == '+') line += kEsc;
        line += c;
    }
    return line + '\n';
}

std::string PrologixIo::where() const {
    return kind_ == Kind::Lan ? target_ + ":" + std::to_string(port_) : target_;
}

int PrologixIo::fail(IoErrorCode code, std::string text, int result) {
    error_ = static_cast<int>(code);
    error_detail_ = std::move(text);
    return result;
}

// Tries each resolved address in turn with a non-blocking connect, waiting up to timeout_ms for
// each, and stops at the first that connects. The socket stays non-blocking; send_all handles that
// by polling. Returns -1 with the error set.
int PrologixIo::connect_lan(int timeout_ms) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(port_);
    if (const int r = getaddrinfo(target_.c_str(), port.c_str(), &hints, &found); r != 0) {
        fail(IoErrorCode::NoInterface, "Unknown host " + target_ + " (" + gai_strerror(r) + ")", 0);
        return -1;
    }
    int last_errno = 0;
    int fd = -1;
    for (addrinfo* ai = found; ai && fd < 0; ai = ai->ai_next) {
        fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            last_errno = errno;
            continue;
        }
        if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) break;
        int so_error = errno;
        if (so_error == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            // If poll times out or fails, the attempt counts as ETIMEDOUT.
            so_error = ETIMEDOUT;
            if (poll(&p, 1, timeout_ms) > 0) {
                socklen_t len = sizeof so_error;
                // SO_ERROR holds the outcome of the connect, 0 on success, in which case the loop
                // ends with fd set.
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len);
            }
        }
        if (so_error != 0) {
            last_errno = so_error;
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        // Only the last address's error picks the code.
        const IoErrorCode code =
            last_errno == ETIMEDOUT ? IoErrorCode::Timeout : IoErrorCode::NoInterface;
        fail(code, "No Prologix at " + where() + " (" + std::strerror(last_errno) + ")", 0);
    }
    return fd;
}

// Opens the device raw and 8N1 at 115200 baud, without hardware flow control, ignoring modem
// lines. If tcgetattr fails, the path is not a terminal.
int PrologixIo::open_serial() {
    const int fd = ::open(target_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(IoErrorCode::NoInterface,
             "No Prologix at " + target_ + " (" + std::strerror(errno) + ")", 0);
        return -1;
    }
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        fail(IoErrorCode::NoInterface, target_ + " is not a serial device", 0);
        ::close(fd);
        return -1;
    }
    cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        fail(IoErrorCode::IoFailure, "Cannot set up " + target_ + " (" + std::strerror(errno) + ")",
             0);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends until every byte is out; the deadline covers the whole call. On EAGAIN, or when nothing is
// sent, it polls for up to the time left; a timeout_ms of 0 waits with no limit. MSG_NOSIGNAL
// makes a closed peer an error rather than SIGPIPE.
bool PrologixIo::send_all(Link& link, std::string_view bytes) {
    const std::int64_t deadline = now_ms() + link.timeout_ms;
    while (!bytes.empty()) {
        const ssize_t n = kind_ == Kind::Lan
                              ? ::send(link.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                              : ::write(link.fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            fail(IoErrorCode::IoFailure,
                 "Write to " + where() + " failed (" + std::strerror(errno) + ")", -1);
            return false;
        }
        const std::int64_t left = deadline - now_ms();
        if (link.timeout_ms > 0 && left <= 0) {
            fail(IoErrorCode::Timeout, "Timeout writing to " + where(), -1);
            return false;
        }
        pollfd p{link.fd, POLLOUT, 0};
        // poll's result is not checked; the next send reports any error.
        poll(&p, 1, link.timeout_ms > 0 ? static_cast<int>(left) : -1);
    }
    return true;
}

int PrologixIo::open(const std::string& address) {
    const auto a = parse_gpib_address(address);
    if (!a) return fail(IoErrorCode::BadAddress, "Invalid address \"" + address + "\"", 0);
    Link link;
    // The connect runs before set_timeout can be called, so it uses Link's default timeout.
    link.fd = kind_ == Kind::Lan ? connect_lan(link.timeout_ms) : open_serial();
    // connect_lan or open_serial has already set the error; 0 means no handle.
    if (link.fd < 0) return 0;
    if (!send_all(link, setup_lines(a->primary, a->secondary))) {
        ::close(link.fd);
        return 0;
    }
    const int handle = next_handle_++;
    links_[handle] = link;
    error_ = 0;
    return handle;
}

int PrologixIo::set_timeout(int handle, int ms) {
    const auto it = links_.find(handle);
    if (it == links_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    // A timeout of 0 is accepted and makes send_all wait without limit.
    if (ms < 0) return fail(IoErrorCode::BadArgument, "Invalid timeout", -1);
    it->second.timeout_ms = ms;
    error_ = 0;
    return 0;
}

int PrologixIo::write(int handle, std::string_view data, bool end, std::size_t& written) {
    written = 0;
    const auto it = links_.find(handle);
    if (it == links_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    Link& link = it->second;
    std::string out;
    // For example end=false after end=true sends "++eoi 0\n" ahead of the data. link.eoi changes
    // only once the send succeeds.
    if (end != link.eoi) out = end ? "++eoi 1\n" : "++eoi 0\n";
    out += data_line(data);
    if (!send_all(link, out)) return -1;
    link.eoi = end;
    // Counts the caller's bytes, not escapes or ++ commands.
    written = data.size();
    error_ = 0;
    return 0;
}

int PrologixIo::close(int handle) {
    const auto it = links_.find(handle);
    if (it == links_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    const int fd = it->second.fd;
    // The handle is removed before the close, and the close's result is ignored.
    links_.erase(it);
    ::close(fd);
    error_ = 0;
    return 0;
}

// error_ and next_handle_ are left as they are, so later handles never repeat old numbers.
void PrologixIo::cleanup() {
    for (const auto& [handle, link] : links_) ::close(link.fd);
    links_.clear();
}

std::string PrologixIo::error_text(int number) {
    // The detail text belongs only to the latest error code; any other number gets the generic
    // name.
    if (number == error_ && !error_detail_.empty()) return error_detail_;
    return io_error_name(number);
}

}  // namespace rv617
