// A production run on several boards at once: one pager in each board, written and verified side
// by side (one thread a board), round after round, with the capcodes handed out from one counter
// in the order of the boards, so that no two pagers ever get the same capcode.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/pager_image.h"
#include "programming/operations.h"
#include "station/headless.h"
#include "station/station.h"

namespace rv617 {

// The 1st and 2nd capcodes a pager gets.
struct CapcodePair {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// Hands out the capcodes of a run: the table's own, then, for each capcode that counts, one
// more for every pager. A capcode once handed out is never handed out again, whatever became of
// its pager.
class CapcodeCounter {
  public:
    CapcodeCounter(const PagerImage& table, bool count_first, bool count_second);
    // The capcodes of the next pager, or nothing when a counted capcode would pass kCapcodeMax.
    std::optional<CapcodePair> take();
    // What take() would give next (a counted capcode may stand above kCapcodeMax).
    CapcodePair next() const { return next_; }
    // 0 or 1: the counted capcode that has run out; -1 while none has.
    int exhausted() const;

  private:
    CapcodePair next_;
    bool count_first_;
    bool count_second_;
};

// One pager of the run: the board it is in (its place in the list), its number in the run
// (1..count; 0 for a pager that got none because it was refused first) and its capcodes.
struct BoardPager {
    int board = 0;
    int n = 0;
    CapcodePair capcodes;
};

struct SeveralBoardsRun {
    int count = 1;  // pagers in all, over every board
    bool auto_inc1 = false;
    bool auto_inc2 = false;
    // Read the identification block of each pager first: a pager of another model, or a blank
    // one, is not written and gets no capcode.
    bool check_model = true;
    // Before every round after the first, with the boards that get a pager in it: false ends
    // the run (the operator has no more pagers).
    std::function<bool(const std::vector<int>& boards)> next_pagers;
    // After each round, in the order of the boards: a pager written and verified; one that
    // failed (its capcodes are not handed out again: the pager may hold them); one refused
    // before its write (not an RV-617, or its identification could not be read).
    std::function<void(const BoardPager&)> pager_done;
    std::function<void(const BoardPager&)> pager_failed;
    std::function<void(const BoardPager&)> pager_refused;
    // A line of the run's own (the capcodes have run out).
    std::function<void(const std::string&)> note;
    // Asked after each round and when the question for the next gets no answer: true ends the
    // run as Interrupted, every pager of the round whole.
    std::function<bool()> interrupted;
    // Asked between two pages of every write, from the boards' threads: true stops each write
    // there (Interrupted, those pagers holding part of the image).
    std::function<bool()> stop_now;
};

struct SeveralBoardsResult {
    RunOutcome outcome = RunOutcome::Failed;
    int written = 0;   // pagers written and verified
    CapcodePair next;  // the capcodes the next pager would get
};

// Runs the station's table into a pager on each station's board. Every board must answer
// before the first pager is written (NoBoard, each silent one told through its host). A
// failure on one board ends the run once the other boards of the round have finished their
// pagers; so does an interrupt. Each station's host, progress view and records are used from
// the thread of its board, and the callbacks of run from the caller's (stop_now from the
// boards').
SeveralBoardsResult write_on_several_boards(const std::vector<Station*>& stations,
                                            const std::vector<ProgressView*>& views,
                                            const SeveralBoardsRun& run);

}  // namespace rv617
