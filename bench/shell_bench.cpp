// How long the main window takes to lay itself out again after a resize (every control placed and
// its font scaled), and how long start-up takes to an idle main window beside the waits it must
// make: the splash window's 500 ms, the 25 ms bus calibration and the board search's waits. The
// pager is simulated on the simulated clock, so those waits cost no real time here and are reported
// from the clock instead.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/host.h"
#include "station/station.h"
#include "ui/form1.h"
#include "ui/splash.h"
#include "ui/widgets/design_layout.h"

namespace {

using namespace rv617;

class QuietHost final : public Host {
  public:
    Answer show(const Message& m) override {
        return m.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    void yield_once() override { QCoreApplication::processEvents(); }
};

StationOptions simulated() {
    StationOptions o;
    o.link.backend = LinkOptions::Backend::Simulated;
    o.simulated_clock = true;
    return o;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::vector<double> startups, layouts, waits;
    for (int r = 0; r < rounds; ++r) {
        QuietHost host;
        Station station(simulated(), host);
        QElapsedTimer t;
        t.start();
        Form1 window(station);
        window.show();
        window.start_up();
        QCoreApplication::processEvents();  // idle: everything shown and painted
        startups.push_back(t.nsecsElapsed() / 1e6);
        waits.push_back(station.sim_clock()->now_ns() / 1e6 + frmSplash::kTimer1Ms);

        // One re-layout of the whole window per resize, alternating two sizes: what the window
        // does in its resize handler.
        QWidget* back = window.control("picTabBack");
        const int kResizes = 40;
        t.restart();
        for (int i = 0; i < kResizes; ++i) {
            const double k = i % 2 ? 1.0 : 1.5;
            relayout(back, k, k);
            window.Set_PromptEd_Width();  // the prompt boxes fit their new widths, as on a resize
        }
        layouts.push_back(t.nsecsElapsed() / 1e6 / kResizes);
    }
    int controls = 0;
    {
        QuietHost host;
        Station station(simulated(), host);
        Form1 window(station);
        for (QWidget* w : window.control("picTabBack")->findChildren<QWidget*>())
            if (w->property("designRect").isValid()) ++controls;
    }
    std::printf("controls laid out: %d\n", controls);
    std::printf("re-layout of the whole window: median %.2f ms (goal < 5 ms)\n", median(layouts));
    std::printf(
        "start-up to an idle main window: median %.1f ms of work, beside %.1f ms of "
        "mandated waits (500 ms splash delay, calibration and board search)\n",
        median(startups), median(waits));
    return median(layouts) < 5.0 ? 0 : 2;
}
