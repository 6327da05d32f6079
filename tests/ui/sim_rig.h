// The main window wired to a simulated pager on the simulated clock, for the window tests.
#pragma once

#include <QApplication>
#include <memory>

#include "common/host.h"
#include "editors/factory_image.h"
#include "link/clock.h"
#include "link/link.h"
#include "link/sim_pager.h"
#include "ui/form1.h"

namespace rv617::test {

struct SimRig {
    SimClock clock;
    SimulatedPager pager{clock, build_defaults().bytes()};
    LinkState link_state;
    RecordingHost host;
    Link link{pager, clock, host, link_state};
    ProgramState state;
    PagerImage image;
    std::unique_ptr<Form1> form;

    // Shows the window and runs its start-up, as the program does.
    void start() {
        form = std::make_unique<Form1>(state, image, host, link);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(
            form.get());  // offscreen windows are not activated by themselves
        form->start_up();
    }
};

}  // namespace rv617::test
