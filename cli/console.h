// The command line's window on the operator: message boxes become lines on the error stream,
// the programming dialog's progress a bar on a terminal (or its status lines elsewhere), and the
// production run's question a line read from the input.
#pragma once

#include <iosfwd>
#include <string>

#include "common/host.h"
#include "programming/operations.h"

namespace rv617 {

// A message as lines for a terminal (the window's "\r\n" as "\n"): its text, then each line of
// its detail indented by two spaces; no line end after the last.
std::string message_lines(const Message& message);
// A progress line: the status, a bar of 30 and the percentage.
std::string progress_line(const std::string& status, int percent);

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
    // The input's file descriptor and one that becomes readable when the wait is to end (an
    // interrupt): ask_enter then answers no at once. -1: not known.
    void watch(int in_fd, int wake_fd) {
        in_fd_ = in_fd;
        wake_fd_ = wake_fd;
    }
    // Ends the progress bar's line, if one is drawn.
    void end_bar();

  private:
    void draw();
    // Waits until the input has something to read (true) or the wake descriptor fires (false).
    bool input_ready();

    std::istream& in_;
    std::ostream& err_;
    bool terminal_;
    std::string status_;
    int maximum_ = 1;
    int position_ = 0;
    int drawn_percent_ = -1;
    bool bar_open_ = false;
    int in_fd_ = -1;
    int wake_fd_ = -1;
};

}  // namespace rv617
