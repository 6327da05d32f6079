// A blocking instrument call lets the window repaint: the call runs aside while the host gets
// its turns, and the results come back unchanged and in order.
#include "instrument/responsive_io.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "instrument/sim_generator.h"

namespace rv617::test {
namespace {

// A backend whose writes wait until the window has had a few turns.
class BlockingIo final : public InstrumentIo {
  public:
    explicit BlockingIo(InstrumentIo& inner) : inner_(inner) {}
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }
    int open(const std::string& a) override { return inner_.open(a); }
    int set_timeout(int h, int ms) override { return inner_.set_timeout(h, ms); }
    int write(int h, std::string_view d, bool e, std::size_t& n) override {
        caller = std::this_thread::get_id();
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return released_; });
        released_ = false;
        return inner_.write(h, d, e, n);
    }
    int close(int h) override { return inner_.close(h); }
    void cleanup() override { inner_.cleanup(); }
    int last_error() override { return inner_.last_error(); }
    std::string error_text(int n) override { return inner_.error_text(n); }
    std::thread::id caller;

  private:
    InstrumentIo& inner_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

class ReleasingHost final : public RecordingHost {
  public:
    BlockingIo* io = nullptr;
    void yield_once() override {
        RecordingHost::yield_once();
        if (yields % 3 == 0) io->release();  // every third turn ends the blocked write
    }
};

TEST(ResponsiveIo, HostGetsItsTurnsWhileACallBlocks) {
    SimGenerator generator;
    auto blocking = std::make_unique<BlockingIo>(generator);
    ReleasingHost host;
    host.io = blocking.get();
    BlockingIo* raw = blocking.get();
    ResponsiveIo io(std::move(blocking), host);

    const int h = io.open("gpib0,19");
    ASSERT_NE(h, 0);
    std::size_t written = 0;
    EXPECT_EQ(io.write(h, "FREQ:CW 1HZ\n", true, written), 0);
    EXPECT_EQ(written, 12u);
    EXPECT_GE(host.yields, 3);
    EXPECT_NE(raw->caller, std::this_thread::get_id());
    EXPECT_EQ(io.write(h, "INIT:IMM\n", true, written), 0);
    EXPECT_EQ(io.close(h), 0);
    ASSERT_EQ(generator.lines().size(), 2u);
    EXPECT_EQ(generator.lines()[1].bytes, "INIT:IMM\n");
    // Errors pass through as the backend gave them.
    EXPECT_EQ(io.close(h), -1);
    EXPECT_EQ(io.last_error(), static_cast<int>(IoErrorCode::BadHandle));
    EXPECT_EQ(io.error_text(io.last_error()), "Invalid handle");
}

}  // namespace
}  // namespace rv617::test
