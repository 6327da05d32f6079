// How close a full write + verify of 1024 bytes comes to each kind of board's physical limit, on
// each kind's simulation with the real steady clock: for the parallel-port board the mandated
// delays (every bit delay at 25 us, every page pause at 10 ms); for an I2C adapter or a CH341A the
// bytes on the bus at its clock (9 clocks each) plus the write cycles as the simulated 24C08 takes
// them. Also how the whole compares with the parallel-port board's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/counting_clock.h"
#include "common/clock.h"
#include "common/host.h"
#include "link/board.h"
#include "link/link.h"

namespace {

using namespace rv617;

struct Kind {
    const char* label;
    LinkOptions::Board board;
    int khz;
};

struct Round {
    double wall_s;
    double limit_s;
};

Round run_round(const Kind& kind, int seed) {
    CountingClock clock;
    QuietHost host;
    LinkOptions options;
    options.backend = LinkOptions::Backend::Simulated;
    options.board = kind.board;
    options.i2c_device = "/dev/i2c-1";
    options.khz = kind.khz;
    PagerMemory image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 31 + static_cast<std::size_t>(seed));
    Board board(options, clock, host, PagerMemory{});
    PagerLink& link = board.link();
    if (!link.find_board()) {
        std::fprintf(stderr, "%s: no board\n", kind.label);
        std::exit(1);
    }
    SimulatedPager& pager = *board.pager();
    const std::uint64_t bytes0 = pager.bytes_seen();
    clock.bit_delays = 0;
    clock.sleeps = 0;
    const auto t0 = std::chrono::steady_clock::now();
    link.block_write(image, 0, 1023);
    link.bus_stop();
    if (!board.state().op_error) {
        link.block_verify(image, 0, 1023);
        link.bus_stop();
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (board.state().op_error || host.last != "Verify Success!" || pager.memory() != image) {
        std::fprintf(stderr, "%s: write + verify failed: %s\n", kind.label, host.last.c_str());
        std::exit(1);
    }
    const double cycle_s = static_cast<double>(pager.faults.write_cycle_us) / 1e6;
    Round r;
    r.wall_s = std::chrono::duration<double>(t1 - t0).count();
    if (kind.board == LinkOptions::Board::Parport) {
        const double pause_s = std::max(Link::kPagePauseMs / 1e3, cycle_s);
        r.limit_s = static_cast<double>(clock.bit_delays) * Link::kBitDelayUs / 1e6 +
                    static_cast<double>(clock.sleeps) * pause_s;
    } else {
        const double bytes = static_cast<double>(pager.bytes_seen() - bytes0);
        r.limit_s = bytes * 9.0 / (kind.khz * 1e3) + pager.write_cycles() * cycle_s;
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const Kind kinds[] = {
        {"parallel port", LinkOptions::Board::Parport, 0},
        {"i2c-dev 100 kHz", LinkOptions::Board::I2cDev, 100},
        {"i2c-dev 400 kHz", LinkOptions::Board::I2cDev, 400},
        {"CH341A 100 kHz", LinkOptions::Board::Ch341a, 100},
        {"CH341A 400 kHz", LinkOptions::Board::Ch341a, 400},
        {"CH341A 750 kHz", LinkOptions::Board::Ch341a, 750},
    };
    std::printf(
        "full write + verify of 1024 bytes on each simulated board, steady clock, median "
        "of %d\n",
        rounds);
    std::printf("%-16s %10s %10s %7s %12s\n", "board", "wall [s]", "limit [s]", "ratio",
                "vs parport");
    bool ok = true;
    double parport_s = 0;
    for (const Kind& kind : kinds) {
        std::vector<Round> rs;
        for (int i = 0; i < rounds; ++i) {
            // Under real-time priority (chrt) the kernel holds a spinning program back for 50 ms
            // once it has run 950 ms in a second; a second's rest before each round keeps a round
            // of an adapter (about half a second) clear of that.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            rs.push_back(run_round(kind, i));
        }
        std::sort(rs.begin(), rs.end(), [](const Round& a, const Round& b) {
            return a.wall_s / a.limit_s < b.wall_s / b.limit_s;
        });
        const Round& m = rs[rs.size() / 2];
        if (kind.board == LinkOptions::Board::Parport) parport_s = m.wall_s;
        const double ratio = m.wall_s / m.limit_s;
        const double share = m.wall_s / parport_s;
        std::printf("%-16s %10.4f %10.4f %7.4f %12.3f\n", kind.label, m.wall_s, m.limit_s, ratio,
                    share);
        if (ratio >= 1.10) ok = false;
        if (kind.board == LinkOptions::Board::I2cDev && kind.khz == 400 && share >= 0.25)
            ok = false;
    }
    std::printf("%s\n", ok ? "every ratio under 1.10, a 400 kHz adapter under a quarter of the "
                             "parallel port"
                           : "a goal was missed");
    return ok ? 0 : 2;
}
