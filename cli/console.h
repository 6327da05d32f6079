// The command line's window on the operator: message boxes become lines on the error stream,
// the programming dialog's progress a bar on a terminal (or its status lines elsewhere), and the
// production run's question a line read from the input.
#pragma once

#include <iosfwd>
#include <string>

#include "common/host.h"
#include "programming/operations.h"

namespace rv617 {

class Console : public Host, public ProgressView {
  public:
    Console(std::istream& in, std::ostream& err, bool terminal)
        : in_(in), err_(err), terminal_(terminal) {}

    // Host: the text (and its detail, indented) on the error stream. A question is answered No:
    // nothing on the command line is done without being asked for in the arguments.
    Answer show(const Message& message) override;
    void yield_once() override {}

    // ProgressView.
    void progress_start(int maximum, int position, BarColour colour) override;
    void progress(int position) override;
    void status(const std::string& text) override;

    // A line of our own on the error stream.
    void note(const std::string& text);
    // Shows the question and waits for a line on the input: an empty line (Enter) is yes; "q" or
    // the input's end is no; anything else asks again.
    bool ask_enter(const std::string& question);
    // Ends the progress bar's line, if one is drawn.
    void end_bar();

  private:
    void draw();

    std::istream& in_;
    std::ostream& err_;
    bool terminal_;
    std::string status_;
    int maximum_ = 1;
    int position_ = 0;
    int drawn_percent_ = -1;
    bool bar_open_ = false;
};

}  // namespace rv617
