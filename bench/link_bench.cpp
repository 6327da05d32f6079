// How close a full write + verify on the simulated pager comes to the time its mandated delays
// alone take: every bit delay at 25 us and every page pause at 10 ms (or the pager's write cycle,
// when that is longer). Runs on the real steady clock, so it takes a few seconds per round.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/counting_clock.h"
#include "common/host.h"
#include "common/clock.h"
#include "link/link.h"
#include "link/sim_pager.h"

namespace {

using namespace rv617;

struct Round {
    double wall_s;
    double mandated_s;
    long bit_delays;
    long pauses;
    int write_cycles;
};

Round run_round(int seed) {
    CountingClock clock;
    QuietHost host;
    LinkState state;
    PagerMemory factory{};
    PagerMemory image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 31 + static_cast<std::size_t>(seed));
    }
    SimulatedPager pager(clock, factory);
    Link link(pager, clock, host, state);

    const auto t0 = std::chrono::steady_clock::now();
    link.block_write(image, 0, 1023);
    link.bus_stop();
    if (!state.op_error) {
        link.block_verify(image, 0, 1023);
        link.bus_stop();
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (state.op_error || host.last != "Verify Success!" || !pager.violations().empty()) {
        std::fprintf(stderr, "write + verify failed: %s\n", host.last.c_str());
        std::exit(1);
    }
    const double pause_s =
        std::max(Link::kPagePauseMs / 1e3, static_cast<double>(pager.faults.write_cycle_us) / 1e6);
    Round r;
    r.wall_s = std::chrono::duration<double>(t1 - t0).count();
    r.bit_delays = clock.bit_delays;
    r.pauses = clock.sleeps;
    r.write_cycles = pager.write_cycles();
    r.mandated_s = static_cast<double>(clock.bit_delays) * Link::kBitDelayUs / 1e6 +
                   static_cast<double>(clock.sleeps) * pause_s;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> ratios;
    std::printf("full write + verify of 1024 bytes on the simulated pager, steady clock\n");
    std::printf("%5s %10s %12s %7s %11s %7s %7s\n", "round", "wall [s]", "mandated [s]", "ratio",
                "bit delays", "pauses", "cycles");
    for (int i = 0; i < rounds; ++i) {
        const Round r = run_round(i);
        ratios.push_back(r.wall_s / r.mandated_s);
        std::printf("%5d %10.4f %12.4f %7.4f %11ld %7ld %7d\n", i + 1, r.wall_s, r.mandated_s,
                    ratios.back(), r.bit_delays, r.pauses, r.write_cycles);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio %.4f (best %.4f, worst %.4f)\n", ratios[ratios.size() / 2],
                ratios.front(), ratios.back());
    return ratios[ratios.size() / 2] < 1.10 ? 0 : 2;
}
