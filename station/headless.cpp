#include "station/headless.h"

#include "editors/capcode.h"
#include "editors/frequency_editor.h"
#include "editors/function_bits.h"

namespace rv617 {

std::string HeadlessEditors::capcode_text(int index) {
    return rv617::capcode_text(capcode_value(image_, index));
}

void HeadlessEditors::select_band_after_read() {
    band_from_stored_frequency(image_, state_);
}

namespace {

constexpr int kFirst = 0;
constexpr int kLast = PagerImage::kUpper;

struct Rig {
    explicit Rig(Station& s, ProgressView& view)
        : editors(s.image(), s.state()),
          programmer(s.link(), s.state(), s.image(), s.host(), editors, view, &s.records()) {}
    HeadlessEditors editors;
    Programmer programmer;
};

}  // namespace

RunOutcome read_pager(Station& station, ProgressView& view) {
    RunOutcome outcome = RunOutcome::Failed;
    station.pager_command(PagerOp::Read, [&] {
        Rig rig(station, view);
        if (!station.link().find_board()) {
            outcome = RunOutcome::NoBoard;
            return;
        }
        const bool ok = rig.programmer.eep_readall(kFirst, kLast);
        station.link().bus_stop();
        outcome = ok                             ? RunOutcome::Done
                  : rig.programmer.wrong_model() ? RunOutcome::WrongModel
                                                 : RunOutcome::Failed;
    });
    return outcome;
}

RunOutcome verify_pager(Station& station, ProgressView& view, bool as_written) {
    RunOutcome outcome = RunOutcome::Failed;
    station.pager_command(PagerOp::Verify, [&] {
        Rig rig(station, view);
        if (!station.link().find_board()) {
            outcome = RunOutcome::NoBoard;
            return;
        }
        if (as_written && !rig.programmer.prepare_write()) {
            station.link().bus_stop();
            return;
        }
        const bool ok = rig.programmer.verify(kFirst, kLast);
        station.link().bus_stop();
        outcome = ok ? RunOutcome::Done : RunOutcome::Failed;
    });
    return outcome;
}

RunOutcome write_pagers(Station& station, ProgressView& view, const ProductionRun& run,
                        int& written) {
    written = 0;
    RunOutcome outcome = RunOutcome::Failed;
    ProgramState& state = station.state();
    state.auto_inc1 = run.auto_inc1;
    state.auto_inc2 = run.auto_inc2;
    station.pager_command(PagerOp::Write, [&] {
        Rig rig(station, view);
        if (!station.link().find_board()) {
            outcome = RunOutcome::NoBoard;
            return;
        }
        for (int n = 1; n <= run.count; ++n) {
            if (n > 1 && run.next_pager && !run.next_pager(n)) {
                outcome = RunOutcome::Stopped;
                return;
            }
            // Write, verify, and on success the increases: one Write press of the window.
            rig.programmer.write_cycle();
            if (rig.programmer.op_error()) {
                outcome = RunOutcome::Failed;
                return;
            }
            ++written;
            if (run.pager_done) run.pager_done(n);
        }
        outcome = RunOutcome::Done;
    });
    state.auto_inc1 = state.auto_inc2 = false;
    return outcome;
}

}  // namespace rv617
