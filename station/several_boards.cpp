/*
 * Writes one table into pagers on several boards at once, one thread per board in each round,
 * round after round until run.count pagers are written or something ends the run. One
 * CapcodeCounter, seeded from the first station's table, hands out capcodes on the caller's
 * thread, between the identification pass and the write pass, so threads never share it. Every
 * station's Pager, Write command is begun before the rounds and ended by a guard on every way out.
 * Each thread writes only its own board's slot in the round's end vector; results are reported in
 * board order once all threads have joined.
 */
#include "station/several_boards.h"

#include <exception>
#include <thread>

#include "editors/capcode.h"

namespace rv617 {

// A capcode that is not counted keeps the table's value for every pager.
CapcodeCounter::CapcodeCounter(const PagerImage& table, bool count_first, bool count_second)
    : next_{capcode_value(table, 0), capcode_value(table, 1)},
      count_first_(count_first),
      count_second_(count_second) {}

int CapcodeCounter::exhausted() const {
    // The 1st capcode is checked first, so when both have run out, 0 is reported.
    if (count_first_ && next_.first > kCapcodeMax) return 0;
    if (count_second_ && next_.second > kCapcodeMax) return 1;
    return -1;
}

std::optional<CapcodePair> CapcodeCounter::take() {
    // From first = kCapcodeMax, take gives kCapcodeMax and leaves next at kCapcodeMax + 1; after
    // that exhausted() is 0 and take gives nothing.
    if (exhausted() >= 0) return std::nullopt;
    const CapcodePair given = next_;
    if (count_first_) ++next_.first;
    if (count_second_) ++next_.second;
    return given;
}

namespace {

// What became of a board's pager in a round: none in it; refused before its write, as another
// model or a pager whose identification could not be read; written and verified; failed.
enum class PagerEnd { None, WrongModel, Unread, Done, Failed };

// Runs work(i) for each i of boards, each on a thread of its own, and waits for all; an
// exception on one is thrown here once every thread has ended.
void side_by_side(const std::vector<int>& boards, const std::function<void(int)>& work) {
    // One slot per thread, so no two threads write the same exception_ptr; only the first stored
    // one, in board order, is rethrown after every join.
    std::vector<std::exception_ptr> errors(boards.size());
    std::vector<std::thread> threads;
    threads.reserve(boards.size());
    for (std::size_t k = 0; k < boards.size(); ++k)
        threads.emplace_back([&, k] {
            try {
                work(boards[k]);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        });
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

}  // namespace

SeveralBoardsResult write_on_several_boards(const std::vector<Station*>& stations,
                                            const std::vector<ProgressView*>& views,
                                            const SeveralBoardsRun& run) {
    SeveralBoardsResult result;
    const int boards = static_cast<int>(stations.size());
    // Empty stations, or not one view per station, give the default result: Failed, nothing
    // written.
    if (boards == 0 || views.size() != stations.size()) return result;
    CapcodeCounter counter(stations.front()->image(), run.auto_inc1, run.auto_inc2);
    result.next = counter.next();

    // Each station as a Pager, Write command of its own, ended whatever happens below.
    std::vector<Station*> begun;
    // Ends only the commands already begun, on any return or exception.
    struct EndCommands {
        std::vector<Station*>& begun;
        ~EndCommands() {
            for (Station* s : begun) s->end_pager_command();
        }
    } end_commands{begun};
    for (Station* s : stations) {
        // Each station's own auto-increment flags are cleared; this run stores each pager's
        // capcodes from the shared counter instead.
        s->state().auto_inc1 = s->state().auto_inc2 = false;
        if (!s->begin_pager_command(PagerOp::Write)) return result;
        begun.push_back(s);
    }

    // Every board answers before any pager is written.
    bool all_answer = true;
    // find_board comes first in the expression, so every board is asked even after one has failed
    // to answer.
    for (Station* s : stations) all_answer = s->link().find_board() && all_answer;
    if (!all_answer) {
        result.outcome = RunOutcome::NoBoard;
        return result;
    }

    const auto interrupted = [&run] { return run.interrupted && run.interrupted(); };
    int next_n = 1;
    bool first_round = true;
    for (;;) {
        if (next_n > run.count) {
            result.outcome = RunOutcome::Done;
            break;
        }
        std::vector<int> round;
        // Boards are taken in order, as many as pagers remain: with 3 boards and count 7, rounds
        // use boards 0-2, 0-2, then board 0 alone.
        for (int b = 0; b < boards && next_n + b <= run.count; ++b) round.push_back(b);
        // A refusal counts as Interrupted when interrupted() answers true, otherwise Stopped.
        if (!first_round && run.next_pagers && !run.next_pagers(round)) {
            result.outcome = interrupted() ? RunOutcome::Interrupted : RunOutcome::Stopped;
            break;
        }
        first_round = false;

        // The identification of every pager of the round first, so that the capcodes go out in
        // the order of the boards to the pagers that will be written.
        std::vector<PagerEnd> end(static_cast<std::size_t>(boards), PagerEnd::None);
        // The whole identification pass ends before any capcode is taken, so a refused pager uses
        // up no number.
        if (run.check_model)
            side_by_side(round, [&](int b) {
                Station& s = *stations[static_cast<std::size_t>(b)];
                HeadlessRig rig(s, *views[static_cast<std::size_t>(b)]);
                if (!rig.programmer.pager_is_rv617())
                    end[static_cast<std::size_t>(b)] =
                        rig.programmer.wrong_model() ? PagerEnd::WrongModel : PagerEnd::Unread;
                s.link().bus_stop();
            });

        std::vector<BoardPager> pagers(static_cast<std::size_t>(boards));
        std::vector<int> writing;
        bool run_out = false;
        for (int b : round) {
            BoardPager& p = pagers[static_cast<std::size_t>(b)];
            p.board = b;
            // Refused pagers keep n 0 and no capcodes, so numbers and capcodes stay consecutive
            // over written pagers.
            if (end[static_cast<std::size_t>(b)] != PagerEnd::None) continue;
            const std::optional<CapcodePair> capcodes = counter.take();
            if (!capcodes) {
                run_out = true;
                // Boards after this one in the round get nothing; those already given capcodes are
                // still written.
                break;
            }
            p.n = next_n++;
            p.capcodes = *capcodes;
            writing.push_back(b);
        }
        result.next = counter.next();

        side_by_side(writing, [&](int b) {
            Station& s = *stations[static_cast<std::size_t>(b)];
            const BoardPager& p = pagers[static_cast<std::size_t>(b)];
            // Each thread touches only its own station, pager and end slot.
            store_capcode(s.image(), 0, p.capcodes.first);
            store_capcode(s.image(), 1, p.capcodes.second);
            HeadlessRig rig(s, *views[static_cast<std::size_t>(b)]);
            LinkState& link_state = s.link().state();
            // stop_now is lent to the link for this write cycle alone, then cleared.
            link_state.stop_between_pages = run.stop_now;
            rig.programmer.write_cycle();
            link_state.stop_between_pages = nullptr;
            if (rig.programmer.op_error()) {
                tell_verify_differences(s);
                end[static_cast<std::size_t>(b)] = PagerEnd::Failed;
            } else {
                end[static_cast<std::size_t>(b)] = PagerEnd::Done;
            }
        });

        bool failed = false;
        bool refused_model = false;
        bool refused_other = false;
        for (int b : round) {
            const BoardPager& p = pagers[static_cast<std::size_t>(b)];
            switch (end[static_cast<std::size_t>(b)]) {
                case PagerEnd::Done:
                    ++result.written;
                    if (run.pager_done) run.pager_done(p);
                    break;
                case PagerEnd::Failed:
                    failed = true;
                    if (run.pager_failed) run.pager_failed(p);
                    break;
                case PagerEnd::WrongModel:
                case PagerEnd::Unread:
                    (end[static_cast<std::size_t>(b)] == PagerEnd::WrongModel ? refused_model
                                                                              : refused_other) =
                        true;
                    if (run.pager_refused) run.pager_refused(p);
                    break;
                case PagerEnd::None:
                    break;
            }
        }
        if (run_out && run.note) {
            const int which = counter.exhausted();
            run.note("The " + std::string(which == 0 ? "1st" : "2nd") + " capcode has reached " +
                     std::to_string(kCapcodeMax) + ": no capcode is left to hand out.");
        }
        // Ends are ranked: a failed write beats a refusal, an unread identification beats another
        // model, running out beats an interrupt; a failure while stop_now answers true is reported
        // as Interrupted.
        if (failed) {
            result.outcome =
                run.stop_now && run.stop_now() ? RunOutcome::Interrupted : RunOutcome::Failed;
            break;
        }
        if (refused_other || refused_model) {
            result.outcome = refused_other ? RunOutcome::Failed : RunOutcome::WrongModel;
            break;
        }
        if (run_out) {
            result.outcome = RunOutcome::Stopped;
            break;
        }
        if (interrupted()) {
            result.outcome = RunOutcome::Interrupted;
            break;
        }
    }
    return result;
}

}  // namespace rv617
