/*
 * Shows each board of a multi-board write as one line on a shared error stream, fed from the
 * boards' threads. Each board gets a BoardHost for its messages and a BoardView for its progress;
 * both take the one mutex and go through say, set_status and set_progress. On a terminal, every
 * change erases the whole block of board lines and draws it again, so a plain line written between
 * the erase and the draw ends up above the block. Elsewhere no block is drawn, and each new
 * non-empty status becomes a named line of its own.
 */
#include "cli/board_lines.h"

#include <algorithm>
#include <ostream>

#include "cli/console.h"

namespace rv617 {

class BoardLines::BoardHost : public Host {
  public:
    BoardHost(BoardLines& lines, int board) : lines_(lines), board_(board) {}
    Answer show(const Message& message) override {
        lines_.board_note(board_, message_lines(message));
        // A question is answered No, and any other message Ok, once its text has gone out as named
        // lines.
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    void yield_once() override {}

  private:
    BoardLines& lines_;
    int board_;
};

class BoardLines::BoardView : public ProgressView {
  public:
    BoardView(BoardLines& lines, int board) : lines_(lines), board_(board) {}
    void progress_start(int maximum, int position, BarColour) override {
        const std::lock_guard lock(lines_.mutex_);
        Line& line = lines_.lines_[static_cast<std::size_t>(board_)];
        // At least 1, since set_progress and line_text divide by it; drawn_percent -1 matches no
        // percentage, so the next step redraws.
        line.maximum = std::max(1, maximum);
        line.drawn_percent = -1;
        lines_.set_progress(board_, position);
    }
    void progress(int position) override {
        const std::lock_guard lock(lines_.mutex_);
        lines_.set_progress(board_, position);
    }
    void status(const std::string& text) override {
        const std::lock_guard lock(lines_.mutex_);
        lines_.set_status(board_, text);
    }

  private:
    BoardLines& lines_;
    int board_;
};

BoardLines::BoardLines(std::ostream& err, bool terminal, std::vector<std::string> names)
    : err_(err), terminal_(terminal), names_(std::move(names)), lines_(names_.size()) {
    for (const std::string& name : names_) name_width_ = std::max(name_width_, name.size());
    for (int b = 0; b < static_cast<int>(names_.size()); ++b) {
        hosts_.push_back(std::make_unique<BoardHost>(*this, b));
        views_.push_back(std::make_unique<BoardView>(*this, b));
    }
}

BoardLines::~BoardLines() = default;

Host& BoardLines::host(int board) {
    // at() throws std::out_of_range for a board number outside the list.
    return *hosts_.at(static_cast<std::size_t>(board));
}

ProgressView& BoardLines::view(int board) {
    return *views_.at(static_cast<std::size_t>(board));
}

void BoardLines::note(const std::string& text) {
    const std::lock_guard lock(mutex_);
    erase();
    err_ << text << "\n";
    draw();
}

void BoardLines::board_note(int board, const std::string& text) {
    const std::lock_guard lock(mutex_);
    say(board, text);
}

void BoardLines::close() {
    const std::lock_guard lock(mutex_);
    // The block is not erased, only forgotten, so the next draw writes a fresh one below it; with
    // every status cleared, nothing is drawn until a board reports a new one.
    drawn_ = false;
    for (Line& line : lines_) {
        line.status.clear();
        line.drawn_percent = -1;
    }
    err_.flush();
}

void BoardLines::say(int board, const std::string& text) {
    erase();
    // Every line of the text after the board's name; a blank one stays blank.
    const std::string name = names_[static_cast<std::size_t>(board)] + ": ";
    std::size_t start = 0;
    // For "a\n", the first pass writes "name: a" and the second finds start == end == 2 and writes
    // an empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) err_ << name << text.substr(start, end - start);
        err_ << "\n";
        start = end + 1;
    }
    draw();
}

void BoardLines::set_status(int board, const std::string& text) {
    Line& line = lines_[static_cast<std::size_t>(board)];
    if (text == line.status) return;
    line.status = text;
    line.drawn_percent = -1;
    // Off a terminal an empty status prints nothing, and any other status prints as a line of its
    // own.
    if (!terminal_) {
        if (!text.empty()) say(board, text);
        return;
    }
    erase();
    draw();
}

void BoardLines::set_progress(int board, int position) {
    Line& line = lines_[static_cast<std::size_t>(board)];
    line.position = std::clamp(position, 0, line.maximum);
    if (!terminal_ || line.status.empty()) return;
    // Redraws only when the whole percentage moves: with maximum 1024, positions 0 to 10 all give
    // 0, and 11 gives 1.
    if (line.position * 100 / line.maximum == line.drawn_percent) return;
    erase();
    draw();
}

// Takes the board lines off the terminal, the cursor where the first of them stood.
void BoardLines::erase() {
    if (!terminal_ || !drawn_) return;
    // ESC[nA moves up n lines, \r goes to column 0, and ESC[J clears to the end of the screen.
    err_ << "\x1b[" << lines_.size() << "A\r\x1b[J";
    drawn_ = false;
}

void BoardLines::draw() {
    if (!terminal_) {
        err_.flush();
        return;
    }
    const bool any = std::any_of(lines_.begin(), lines_.end(),
                                 [](const Line& line) { return !line.status.empty(); });
    // While every board is idle no block is drawn; ESC[K clears what an older, longer line left.
    if (any && !drawn_) {
        for (int b = 0; b < static_cast<int>(lines_.size()); ++b)
            err_ << line_text(b) << "\x1b[K\n";
        drawn_ = true;
    }
    err_.flush();
}

std::string BoardLines::line_text(int board) {
    const std::size_t i = static_cast<std::size_t>(board);
    Line& line = lines_[i];
    std::string text = names_[i] + std::string(name_width_ - names_[i].size(), ' ') + "  ";
    if (line.status.empty()) return text + "idle";
    line.drawn_percent = line.position * 100 / line.maximum;
    return text + progress_line(line.status, line.drawn_percent);
}

}  // namespace rv617
