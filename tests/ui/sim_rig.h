// The main window wired to a simulated pager on the simulated clock, for the window tests: the
// objects come from one station, under the names the tests use.
#pragma once

#include <QApplication>
#include <memory>

#include "common/host.h"
#include "station/station.h"
#include "ui/form1.h"

namespace rv617::test {

inline StationOptions simulated_station() {
    StationOptions o;
    o.link.backend = LinkOptions::Backend::Simulated;
    o.simulated_clock = true;
    return o;
}

struct SimRig {
    SimRig() : SimRig(simulated_station()) {}
    explicit SimRig(const StationOptions& options) : station(options, host) {}

    RecordingHost host;
    Station station;
    SimClock& clock = *station.sim_clock();
    SimulatedPager& pager = *station.sim_pager();
    LinkState& link_state = station.link_state();
    PagerLink& link = station.link();
    ProgramState& state = station.state();
    PagerImage& image = station.image();
    std::unique_ptr<Form1> form;

    // Shows the window and runs its start-up, as the program does.
    void start() {
        form = std::make_unique<Form1>(station);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(
            form.get());  // offscreen windows are not activated by themselves
        form->start_up();
    }
};

// A rig whose window has started, with the start-up's messages put aside: the usual state at the
// beginning of a window test.
inline std::unique_ptr<SimRig> started_rig() {
    auto rig = std::make_unique<SimRig>();
    rig->start();
    rig->host.messages.clear();
    return rig;
}

}  // namespace rv617::test
