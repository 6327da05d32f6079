// A minimal VXI-11 instrument on loopback for the gateway backend's tests: a portmapper on
// 127.0.0.1:111 that points to a core channel, and the core channel's create_link, device_write
// and destroy_link. ONC RPC over TCP, record marking, no authentication. It keeps every link and
// write it was given. Needs port 111 (root, and no rpcbind running); ok() says whether it got it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rv617::test {

class Vxi11Responder {
  public:
    struct Write {
        std::uint32_t link = 0;
        std::uint32_t flags = 0;
        std::string data;
    };

    // write_error: the error code every device_write answers with (0 for none; 4 is "invalid
    // link", 15 "I/O timeout"); a failing write takes no bytes.
    explicit Vxi11Responder(std::uint32_t write_error = 0) : write_error_(write_error) {
        portmap_ = listen_on(111);
        core_ = listen_on(0);
        if (core_ >= 0) {
            sockaddr_in a{};
            socklen_t len = sizeof a;
            getsockname(core_, reinterpret_cast<sockaddr*>(&a), &len);
            core_port_ = ntohs(a.sin_port);
        }
        if (ok()) thread_ = std::thread([this] { serve(); });
    }
    ~Vxi11Responder() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : {portmap_, core_})
            if (fd >= 0) ::close(fd);
    }

    bool ok() const { return portmap_ >= 0 && core_ >= 0; }

    std::vector<std::string> devices() {
        std::lock_guard lock(mutex_);
        return devices_;
    }
    std::vector<Write> writes() {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    int destroyed() {
        std::lock_guard lock(mutex_);
        return destroyed_;
    }

  private:
    static constexpr std::uint32_t kPortmapper = 100000;
    static constexpr std::uint32_t kDeviceCore = 0x0607AF;

    static int listen_on(int port) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 8) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Reads XDR words from a record.
    struct Reader {
        const std::string& b;
        std::size_t at = 0;
        std::uint32_t u32() {
            if (at + 4 > b.size()) return 0;
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at++]);
            return v;
        }
        std::string opaque() {
            const std::uint32_t n = u32();
            if (at + n > b.size()) return {};
            std::string s = b.substr(at, n);
            at += (n + 3) & ~3u;
            return s;
        }
    };
    static void put(std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
    }
    static void put_string(std::string& out, const std::string& s) {
        put(out, static_cast<std::uint32_t>(s.size()));
        out += s;
        out.append((4 - s.size() % 4) % 4, '\0');
    }

    // Answers one call; returns the reply record's body.
    std::string answer(const std::string& call) {
        Reader r{call};
        const std::uint32_t xid = r.u32();
        r.u32();  // CALL
        r.u32();  // RPC version
        const std::uint32_t prog = r.u32();
        const std::uint32_t vers = r.u32();
        const std::uint32_t proc = r.u32();
        r.u32();
        r.opaque();  // credentials
        r.u32();
        r.opaque();  // verifier
        std::string out;
        put(out, xid);
        put(out, 1);  // REPLY
        put(out, 0);  // accepted
        put(out, 0);
        put(out, 0);  // null verifier
        put(out, 0);  // SUCCESS
        if (proc == 0) return out;
        std::lock_guard lock(mutex_);
        if (prog == kPortmapper && vers == 2 && proc == 3) {  // GETPORT
            put(out, core_port_);
        } else if (prog == kPortmapper && proc == 3) {  // GETADDR (versions 3, 4)
            put_string(out, "127.0.0.1." + std::to_string(core_port_ >> 8) + "." +
                                std::to_string(core_port_ & 0xFF));
        } else if (prog == kDeviceCore && proc == 10) {  // create_link
            r.u32();                                     // client id
            r.u32();                                     // lock device
            r.u32();                                     // lock timeout
            devices_.push_back(r.opaque());
            put(out, 0);                                            // no error
            put(out, static_cast<std::uint32_t>(devices_.size()));  // link id
            put(out, 0);                                            // abort port
            put(out, 1024);                                         // largest write
        } else if (prog == kDeviceCore && proc == 11) {             // device_write
            Write w;
            w.link = r.u32();
            r.u32();  // io timeout
            r.u32();  // lock timeout
            w.flags = r.u32();
            w.data = r.opaque();
            put(out, write_error_);
            put(out, write_error_ ? 0 : static_cast<std::uint32_t>(w.data.size()));
            if (!write_error_) writes_.push_back(std::move(w));
        } else if (prog == kDeviceCore && proc == 23) {  // destroy_link
            ++destroyed_;
            put(out, 0);
        } else {
            out.resize(20);
            put(out, 3);  // PROC_UNAVAIL
        }
        return out;
    }

    void serve() {
        std::map<int, std::string> buffers;  // connection -> bytes not yet answered
        while (!stop_) {
            std::vector<pollfd> fds{{portmap_, POLLIN, 0}, {core_, POLLIN, 0}};
            for (const auto& [fd, _] : buffers) fds.push_back({fd, POLLIN, 0});
            if (poll(fds.data(), fds.size(), 50) <= 0) continue;
            for (const pollfd& p : fds) {
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                if (p.fd == portmap_ || p.fd == core_) {
                    const int c = accept4(p.fd, nullptr, nullptr, SOCK_CLOEXEC);
                    if (c >= 0) buffers[c];
                    continue;
                }
                char chunk[4096];
                const ssize_t n = ::read(p.fd, chunk, sizeof chunk);
                if (n <= 0 || buffers[p.fd].size() > (1u << 20)) {
                    ::close(p.fd);
                    buffers.erase(p.fd);
                    continue;
                }
                std::string& in = buffers[p.fd];
                in.append(chunk, static_cast<std::size_t>(n));
                // One fragment per call is all a client sends for these small calls.
                while (in.size() >= 4) {
                    Reader h{in};
                    const std::uint32_t len = h.u32() & 0x7FFFFFFF;
                    if (in.size() < 4 + len) break;
                    const std::string reply = answer(in.substr(4, len));
                    in.erase(0, 4 + len);
                    std::string record;
                    put(record, 0x80000000u | static_cast<std::uint32_t>(reply.size()));
                    record += reply;
                    if (::write(p.fd, record.data(), record.size()) < 0) break;
                }
            }
        }
        for (const auto& [fd, _] : buffers) ::close(fd);
    }

    std::uint32_t write_error_;
    int portmap_ = -1;
    int core_ = -1;
    std::uint32_t core_port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> devices_;
    std::vector<Write> writes_;
    int destroyed_ = 0;
};

}  // namespace rv617::test
