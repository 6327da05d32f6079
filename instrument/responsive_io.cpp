/*
 * Forwards each InstrumentIo call to the wrapped backend on a helper thread through std::async
 * and, until it finishes, calls host_.yield_once every 20 ms. Since run blocks until the result is
 * ready, calls still run one at a time.
 */
#include "instrument/responsive_io.h"

#include <chrono>
#include <future>

namespace rv617 {

namespace {
constexpr auto kYieldEvery = std::chrono::milliseconds(20);
}

ResponsiveIo::ResponsiveIo(std::unique_ptr<InstrumentIo> inner, Host& host)
    : inner_(std::move(inner)), host_(host) {}

template <typename F>
auto ResponsiveIo::run(F&& call) {
    // The lambdas capture by reference, which holds only because run never returns before the
    // future is ready; get() returns the call's value or rethrows its exception.
    auto done = std::async(std::launch::async, std::forward<F>(call));
    while (done.wait_for(kYieldEvery) != std::future_status::ready) host_.yield_once();
    return done.get();
}

int ResponsiveIo::open(const std::string& address) {
    return run([&] { return inner_->open(address); });
}

int ResponsiveIo::set_timeout(int handle, int ms) {
    return run([&] { return inner_->set_timeout(handle, ms); });
}

int ResponsiveIo::write(int handle, std::string_view data, bool end, std::size_t& written) {
    return run([&] { return inner_->write(handle, data, end, written); });
}

int ResponsiveIo::close(int handle) {
    return run([&] { return inner_->close(handle); });
}

void ResponsiveIo::cleanup() {
    run([&] {
        inner_->cleanup();
        return 0;
    });
}

}  // namespace rv617
