// Programming pagers without a window, for the command line: the editors' decode as the image
// alone keeps it, and read, verify and write (one pager or a production run) through the
// programming operations, each with an outcome a caller can act on.
#pragma once

#include <functional>

#include "programming/operations.h"
#include "station/station.h"

namespace rv617 {

// The editors of a run without a window: the image is what they show.
class HeadlessEditors : public EditorView {
  public:
    HeadlessEditors(PagerImage& image, ProgramState& state) : image_(image), state_(state) {}
    // Nothing to show without a window.
    void init_ctl() override {}
    std::string capcode_text(int index) override;
    void set_capcode_text(int, const std::string&) override {}
    void read_capcode() override {}
    void select_band_after_read() override;
    bool modify_mode() override { return false; }

  private:
    PagerImage& image_;
    ProgramState& state_;
};

enum class RunOutcome {
    Done,
    Failed,      // the transfer or a check failed; the host was told why
    NoBoard,     // no port answered ("The Board is not responding!" was told)
    WrongModel,  // the pager is not an RV-617
    Stopped,     // a production run was ended before its count
};

// Reads the pager into the station's image, with the checks of a read (the image in memory is
// the reference of the signature check, and is kept when the read is refused).
RunOutcome read_pager(Station& station, ProgressView& view);
// Compares the pager with the station's image. as_written: with the image first made what a
// write of it puts into this pager (Programmer::prepare_write: the pager's own contrast, the
// written mark, capcodes without function bits disabled), so that a table verifies against the
// pager it was written into.
RunOutcome verify_pager(Station& station, ProgressView& view, bool as_written);

// A production run: `count` pagers written one after another, each verified; with auto_inc1 or
// auto_inc2 the first or second capcode goes up by one after every verified pager, as in the
// window's auto increase.
struct ProductionRun {
    int count = 1;
    bool auto_inc1 = false;
    bool auto_inc2 = false;
    // Before pager n (2..count): false ends the run (the operator has no more pagers).
    std::function<bool(int n)> next_pager;
    // After pager n was written and verified (the capcodes already raised for the next one).
    std::function<void(int n)> pager_done;
};
// Writes the station's image; `written` receives the number of pagers written and verified.
RunOutcome write_pagers(Station& station, ProgressView& view, const ProductionRun& run,
                        int& written);

}  // namespace rv617
