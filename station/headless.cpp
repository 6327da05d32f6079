/*
 * Runs a pager read, verify or write without a window. Each operation passes a lambda to
 * station.pager_command; the lambda builds a HeadlessRig, checks for the board first, runs the
 * Programmer over the whole address range kFirst..kLast, stops the bus and sets a RunOutcome.
 * After a verify error, describe_differences reads the pager back through a second PagerLink whose
 * messages go to a RecordingHost, then lists the differing bytes with the setting each touches.
 * write_pagers sets the auto increase flags in the station's shared ProgramState for the run and
 * clears them afterwards, whatever the outcome.
 */
#include "station/headless.h"

#include "editors/capcode.h"
#include "editors/frequency_editor.h"
#include "editors/function_bits.h"
#include "settings/setting.h"

#include <cstdio>

namespace rv617 {

// The capcode text comes straight from the image, as there is no edit control to read.
std::string HeadlessEditors::capcode_text(int index) {
    return rv617::capcode_text(capcode_value(image_, index));
}

void HeadlessEditors::select_band_after_read() {
    band_from_stored_frequency(image_, state_);
}

namespace {

constexpr int kFirst = 0;
// Both ends are inclusive, so every address of the image is read, verified or compared.
constexpr int kLast = PagerImage::kUpper;

}  // namespace

std::string describe_differences(Station& station, const PagerImage& expected) {
    PagerImage pager;
    PagerLink& link = station.link();
    // Quietly: the read-back is for the explanation, its own failure says nothing new.
    RecordingHost quiet;
    // The reader shares the bus, clock and link state of the station's link; only its messages go
    // to quiet.
    PagerLink reader(link.bus(), station.clock(), quiet, link.state());
    const bool read = reader.block_read(std::span<std::uint8_t>(pager.bytes()), kFirst, kLast);
    // The bus is stopped whether or not the read succeeded.
    link.bus_stop();
    if (!read) return {};
    std::vector<int> differ;
    for (int a = kFirst; a <= kLast; ++a)
        if (pager[a] != expected[a]) differ.push_back(a);
    if (differ.empty()) return {};
    std::string text = std::to_string(differ.size()) + (differ.size() == 1 ? " byte differs" : " bytes differ") +
                       " from the table:";
    constexpr std::size_t kShown = 5;
    for (std::size_t i = 0; i < differ.size() && i < kShown; ++i) {
        const int a = differ[i];
        char where[64];
        std::snprintf(where, sizeof where, " 0x%03X table %02X pager %02X", static_cast<unsigned>(a),
                      expected[a], pager[a]);
        // The setting is looked up by address and by the XOR of the two bytes, which marks exactly
        // the bits that differ.
        const Setting* s = setting_at(a, static_cast<std::uint8_t>(expected[a] ^ pager[a]));
        text += (i == 0 ? "" : ",") + std::string(where) + " (" + (s ? s->name : "no setting") + ")";
    }
    if (differ.size() > kShown) text += ", ...";
    return text;
}

// A verify that found a difference is followed by what differs.
void tell_verify_differences(Station& station) {
    // Only the "Verify Error!" outcome leads to a read-back; other failures have already told
    // their reason.
    if (station.link().state().outcome != "Verify Error!") return;
    const std::string text = describe_differences(station, station.image());
    if (!text.empty()) station.host().tell(text);
}

RunOutcome read_pager(Station& station, ProgressView& view) {
    RunOutcome outcome = RunOutcome::Failed;
    station.pager_command(PagerOp::Read, [&] {
        HeadlessRig rig(station, view);
        if (!station.link().find_board()) {
            outcome = RunOutcome::NoBoard;
            return;
        }
        const bool ok = rig.programmer.eep_readall(kFirst, kLast);
        station.link().bus_stop();
        // A failed read is reported as WrongModel when the programmer says so, otherwise as
        // Failed.
        outcome = ok                             ? RunOutcome::Done
                  : rig.programmer.wrong_model() ? RunOutcome::WrongModel
                                                 : RunOutcome::Failed;
    });
    return outcome;
}

RunOutcome verify_pager(Station& station, ProgressView& view, bool as_written) {
    RunOutcome outcome = RunOutcome::Failed;
    station.pager_command(PagerOp::Verify, [&] {
        HeadlessRig rig(station, view);
        if (!station.link().find_board()) {
            outcome = RunOutcome::NoBoard;
            return;
        }
        // When prepare_write fails the outcome stays Failed.
        if (as_written && !rig.programmer.prepare_write()) {
            station.link().bus_stop();
            return;
        }
        const bool ok = rig.programmer.verify(kFirst, kLast);
        station.link().bus_stop();
        if (!ok) tell_verify_differences(station);
        outcome = ok ? RunOutcome::Done : RunOutcome::Failed;
    });
    return outcome;
}

RunOutcome write_pagers(Station& station, ProgressView& view, const ProductionRun& run,
                        int& written) {
    written = 0;
    RunOutcome outcome = RunOutcome::Failed;
    ProgramState& state = station.state();
    // The flags live in the station's shared state for the length of the run and are cleared at
    // the end, so a later command does not keep raising capcodes.
    state.auto_inc1 = run.auto_inc1;
    state.auto_inc2 = run.auto_inc2;
    station.pager_command(PagerOp::Write, [&] {
        HeadlessRig rig(station, view);
        if (!station.link().find_board()) {
            outcome = RunOutcome::NoBoard;
            return;
        }
        // With no interrupted callback, the run is never interrupted here.
        const auto interrupted = [&run] { return run.interrupted && run.interrupted(); };
        LinkState& link_state = station.link().state();
        for (int n = 1; n <= run.count; ++n) {
            // No question is asked before the first pager. A "no more pagers" answer ends the run
            // as Interrupted when interrupted() says so, and as Stopped otherwise.
            if (n > 1 && run.next_pager && !run.next_pager(n)) {
                outcome = interrupted() ? RunOutcome::Interrupted : RunOutcome::Stopped;
                return;
            }
            if (run.check_model && !rig.programmer.pager_is_rv617()) {
                station.link().bus_stop();
                outcome = rig.programmer.wrong_model() ? RunOutcome::WrongModel : RunOutcome::Failed;
                return;
            }
            // Write, verify, and on success the increases: one Write press of the window.
            link_state.stop_between_pages = run.stop_now;
            rig.programmer.write_cycle();
            link_state.stop_between_pages = nullptr;
            if (rig.programmer.op_error()) {
                tell_verify_differences(station);
                // A write stopped by stop_now counts as Interrupted; any other error counts as
                // Failed.
                outcome = run.stop_now && run.stop_now() ? RunOutcome::Interrupted
                                                         : RunOutcome::Failed;
                return;
            }
            // written is counted before pager_done and the interrupt check, so a pager that was
            // written and verified always counts.
            ++written;
            if (run.pager_done) run.pager_done(n);
            if (interrupted()) {
                outcome = RunOutcome::Interrupted;
                return;
            }
        }
        outcome = RunOutcome::Done;
    });
    state.auto_inc1 = state.auto_inc2 = false;
    return outcome;
}

}  // namespace rv617
