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

// The editors and the programming operations of a station without a window, reporting progress
// to view and every read and write to the station's records.
struct HeadlessRig {
    HeadlessRig(Station& s, ProgressView& view)
        : editors(s.image(), s.state()),
          programmer(s.link(), s.state(), s.image(), s.host(), editors, view, &s.records()) {}
    HeadlessEditors editors;
    Programmer programmer;
};

enum class RunOutcome {
    Done,
    Failed,       // the transfer or a check failed; the host was told why
    NoBoard,      // no port answered ("The Board is not responding!" was told)
    WrongModel,   // the pager is not an RV-617
    Stopped,      // a production run was ended before its count
    Interrupted,  // the operator interrupted the run (Ctrl-C, SIGTERM)
};

// Reads the pager into the station's image, with the checks of a read (the image in memory is
// the reference of the signature check, and is kept when the read is refused).
RunOutcome read_pager(Station& station, ProgressView& view);
// Compares the pager with the station's image. as_written: with the image first made what a
// write of it puts into this pager (Programmer::prepare_write: the pager's own contrast, the
// written mark, capcodes without function bits disabled), so that a table verifies against the
// pager it was written into.
RunOutcome verify_pager(Station& station, ProgressView& view, bool as_written);

// After a verify found a difference: the pager read back whole and compared with what it
// should hold; the text names how many bytes differ and the first few, with the setting each
// belongs to. Empty when the pager could not be read back.
std::string describe_differences(Station& station, const PagerImage& expected);
// After a verify of the station's image that found a difference: describe_differences told
// through the station's host. Nothing after any other outcome.
void tell_verify_differences(Station& station);

// A production run: `count` pagers written one after another, each verified; with auto_inc1 or
// auto_inc2 the first or second capcode goes up by one after every verified pager, as in the
// window's auto increase.
struct ProductionRun {
    int count = 1;
    bool auto_inc1 = false;
    bool auto_inc2 = false;
    // Read the identification block before each pager: a pager of another model, or a blank one,
    // is not written (WrongModel, with the read's message).
    bool check_model = true;
    // Before pager n (2..count): false ends the run (the operator has no more pagers).
    std::function<bool(int n)> next_pager;
    // After pager n was written and verified (the capcodes already raised for the next one).
    std::function<void(int n)> pager_done;
    // Asked after each pager and when the question for the next one gets no answer: true ends
    // the run as Interrupted (the pager just written is whole).
    std::function<bool()> interrupted;
    // Asked between two pages of a write: true stops the write there (Interrupted, the pager
    // holding part of the image; the link's outcome says how much).
    std::function<bool()> stop_now;
};
// Writes the station's image; `written` receives the number of pagers written and verified.
RunOutcome write_pagers(Station& station, ProgressView& view, const ProductionRun& run,
                        int& written);

}  // namespace rv617
