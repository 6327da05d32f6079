// A TCP listener on 127.0.0.1 that takes a bounded number of connections, one after another, and
// keeps what each sent; it stands in for a LAN instrument controller. Every wait is bounded, so a
// test that goes wrong fails instead of hanging.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace rv617::test {

class LoopbackListener {
  public:
    explicit LoopbackListener(int connections) : connections_(connections) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 4) == 0) {
            socklen_t len = sizeof a;
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
            port_ = ntohs(a.sin_port);
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackListener() {
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }

    int port() const { return port_; }
    // Waits for the connections to end and returns what each sent.
    std::vector<std::string> received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

  private:
    static constexpr int kBoundMs = 5000;
    static constexpr std::size_t kMaxBytes = 1 << 16;

    void serve() {
        for (int i = 0; i < connections_ && port_ != 0; ++i) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, kBoundMs) <= 0) return;
            const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) return;
            std::string bytes;
            char buf[512];
            for (;;) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, kBoundMs) <= 0) break;
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0 || bytes.size() > kMaxBytes) break;
                bytes.append(buf, static_cast<std::size_t>(n));
            }
            ::close(c);
            received_.push_back(bytes);
        }
    }

    int connections_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<std::string> received_;
};

}  // namespace rv617::test
