// The three programming operations on a pager (read into the image, write with a verify, verify
// alone), the capcode auto increase after a write, and what the programming dialog runs when it
// opens and on each Write press.
#pragma once

#include <string>

#include "common/host.h"
#include "common/program_state.h"
#include "image/pager_image.h"
#include "link/pager_link.h"

namespace rv617 {

enum class BarColour { Highlight, Purple };  // purple is RGB(128, 0, 128)

// The progress bar and status line of the programming dialog.
class ProgressView {
  public:
    virtual ~ProgressView() = default;
    virtual void progress_start(int maximum, int position, BarColour colour) = 0;
    // May be called with positions slightly above the maximum.
    virtual void progress(int position) = 0;
    virtual void status(const std::string& text) = 0;
};

// What the operations need of the main window's editors.
class EditorView {
  public:
    virtual ~EditorView() = default;
    // Shows the whole image in the editors; writes nothing into it.
    virtual void init_ctl() = 0;
    // The text capcode box `index` (0 = the 1st) shows, and setting it.
    virtual std::string capcode_text(int index) = 0;
    virtual void set_capcode_text(int index, const std::string& text) = 0;
    // Shows the six capcodes of the image in their boxes.
    virtual void read_capcode() = 0;
    // After a read: hides both spacing lists and selects the band list entry of the stored band
    // code without loading the band's defaults (pll_mult follows).
    virtual void select_band_after_read() = 0;
    // Modify Mode is selected in the main window.
    virtual bool modify_mode() = 0;
};

// Told of every pager read and every write, for the backups and the production log. Neither may
// change the outcome of the operation.
class OperationLog {
  public:
    virtual ~OperationLog() = default;
    // A read succeeded: the image exactly as the pager holds it (before any character translation).
    virtual void pager_read(const PagerImage& as_read) = 0;
    // A write is about to send its first page: the image as it goes to the pager and the table
    // file it came from. pager_written follows for the same write unless the process dies first,
    // so a log that keeps this can show a write that never ended.
    virtual void write_begun(const PagerImage& /*to_write*/, const std::string& /*table_path*/) {}
    // A write ended, verified or not: the image that went to the pager, the table file it came
    // from, and the message the write ended with ("Verify Success!" or the error shown).
    virtual void pager_written(const PagerImage& written, const std::string& table_path,
                               const std::string& outcome) = 0;
};

class Programmer {
  public:
    Programmer(PagerLink& link, ProgramState& state, PagerImage& image, Host& host,
               EditorView& editors, ProgressView& view, OperationLog* log = nullptr)
        : link_(link),
          state_(state),
          image_(image),
          host_(host),
          editors_(editors),
          view_(view),
          log_(log) {}

    // Writes image[first..last] into the pager after the capcode enable clean-up, normalise() and
    // the contrast rule; false when nothing or not all was written.
    bool tbl_writeall(int first, int last);
    // The image as tbl_writeall writes it, without writing: the capcode enable clean-up,
    // normalise(), the pager's own contrast (read from it unless the operator set one) and the written
    // mark. False when the contrast could not be read.
    bool prepare_write();
    // Reads the pager into the image with the identity, signature and two-line checks, then
    // normalise().
    bool eep_readall(int first, int last);
    // Reads the identification block: true for an RV-617; otherwise tells the read's warning (a
    // pager of another model, or a blank one) or the read error, and sets wrong_model() for the
    // former.
    bool pager_is_rv617();
    // Compares the pager with image[first..last] and shows the result.
    bool verify(int first, int last);
    // Raises capcode index (0 = 1st, 1 = 2nd) by one, box and image alike.
    void set_capcode(int index);

    // What the dialog runs when it is first shown. Returns true when it stays open for the
    // auto-increase Write presses, false when it is done and closes.
    bool start(PagerOp op);
    // One Write press in auto-increase mode: write, verify, then the increases.
    void write_cycle();

    bool op_error() const { return link_.state().op_error; }
    // The last eep_readall stopped at the identification block: the pager is another model.
    bool wrong_model() const { return wrong_model_; }

  private:
    PagerLink& link_;
    ProgramState& state_;
    PagerImage& image_;
    Host& host_;
    EditorView& editors_;
    ProgressView& view_;
    OperationLog* log_;

    // Tells the log of the write that just ended.
    void log_write();
    bool wrong_model_ = false;
};

// The identification text as the read warning shows it, from the 14 bytes at 0x3E1.
std::string not_rv617_message(const std::string& id_block);

}  // namespace rv617
