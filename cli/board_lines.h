// The error stream of a write on several boards at once: one line per board that shows what the
// board is doing (on a terminal redrawn in place, with a bar; elsewhere each new status as a line
// of its own), and each board's messages as lines that start with the board's name. The boards'
// threads write through it side by side.
#pragma once

#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/host.h"
#include "programming/operations.h"

namespace rv617 {

class BoardLines {
  public:
    BoardLines(std::ostream& err, bool terminal, std::vector<std::string> names);
    ~BoardLines();
    BoardLines(const BoardLines&) = delete;
    BoardLines& operator=(const BoardLines&) = delete;

    // Board i's messages (a question is answered No, as on the command line everywhere) and its
    // progress.
    Host& host(int board);
    ProgressView& view(int board);
    // A line of the run's own.
    void note(const std::string& text);
    // A line of board i's own, after its name.
    void board_note(int board, const std::string& text);
    // Leaves the board lines as they stand and goes below them (before a question on the
    // terminal); the next status draws them afresh.
    void close();

  private:
    class BoardHost;
    class BoardView;
    struct Line {
        std::string status;
        int maximum = 1;
        int position = 0;
        int drawn_percent = -1;
    };

    // These run with mutex_ held.
    void say(int board, const std::string& text);
    void set_status(int board, const std::string& text);
    void set_progress(int board, int position);
    void erase();
    void draw();
    std::string line_text(int board);

    std::mutex mutex_;
    std::ostream& err_;
    bool terminal_;
    std::vector<std::string> names_;
    std::size_t name_width_ = 0;
    std::vector<Line> lines_;
    bool drawn_ = false;  // the board lines stand on the terminal, the cursor below them
    std::vector<std::unique_ptr<BoardHost>> hosts_;
    std::vector<std::unique_ptr<BoardView>> views_;
};

}  // namespace rv617
