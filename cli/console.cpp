/*
 * Turns the window's messages, progress and production question into lines on the error stream.
 * show and note first close any open progress line through end_bar, so their text never lands
 * after a bar drawn with "\r". On a terminal, progress and status redraw one bar line, and skip
 * the write when neither the whole percentage nor the status has changed. Elsewhere, each new
 * non-empty status is printed as a line of its own. ask_enter waits in input_ready, which polls
 * the input beside the descriptor given to watch, so an interrupt can end the wait before any line
 * is typed.
 */
#include "cli/console.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <istream>
#include <ostream>

namespace rv617 {

namespace {

// Message texts keep the window's line breaks ("\r\n"); a terminal wants "\n".
std::string plain_lines(const std::string& text) {
    // Every '\r' is dropped, not only one before a '\n'.
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

}  // namespace

std::string message_lines(const Message& message) {
    std::string text = plain_lines(message.text);
    const std::string detail = plain_lines(message.detail);
    std::size_t start = 0;
    while (start < detail.size()) {
        // find gives npos when no '\n' is left; min turns that into the size, so a last line
        // without a line end is still taken. For detail "a\n\nb" the lines are "a" and "b"; the
        // empty middle line has end == start and is skipped.
        const std::size_t end = std::min(detail.find('\n', start), detail.size());
        if (end > start) text += "\n  " + detail.substr(start, end - start);
        start = end + 1;
    }
    return text;
}

std::string progress_line(const std::string& status, int percent) {
    constexpr int kWidth = 30;
    // Integer division truncates: 50% fills 15 of 30 and 99% fills 29, so only 100% fills the bar.
    const int filled = percent * kWidth / 100;
    return status + " [" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " +
           std::to_string(percent) + "%";
}

Answer Console::show(const Message& message) {
    end_bar();
    err_ << message_lines(message) << "\n";
    err_.flush();
    return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

void Console::progress_start(int maximum, int position, BarColour) {
    // At least 1, so draw never divides by zero; a maximum of 0 acts as 1. The reset makes the
    // first draw of a new run happen even at the last run's percentage.
    maximum_ = std::max(1, maximum);
    drawn_percent_ = -1;
    progress(position);
}

void Console::progress(int position) {
    // The clamp keeps draw's percentage within 0 to 100.
    position_ = std::clamp(position, 0, maximum_);
    if (terminal_) draw();
}

void Console::status(const std::string& text) {
    // A repeated status does nothing, so off a terminal the same line is not printed twice.
    if (text == status_) return;
    status_ = text;
    if (terminal_) {
        // A new status is redrawn at once, even at the same percentage.
        drawn_percent_ = -1;
        draw();
    } else if (!text.empty()) {
        err_ << text << "\n";
        err_.flush();
    }
}

void Console::draw() {
    const int percent = position_ * 100 / maximum_;
    // With maximum 200, position 3 gives 1%, and positions 2 and 3 both give 1, so the second
    // draws nothing. An empty status draws no bar at all.
    if (percent == drawn_percent_ || status_.empty()) return;
    drawn_percent_ = percent;
    // "\r" returns to the line's start, and "\x1b[K" erases what a longer earlier line left beyond
    // the new one.
    err_ << "\r" << progress_line(status_, percent) << "\x1b[K";
    err_.flush();
    bar_open_ = true;
}

void Console::end_bar() {
    if (!bar_open_) return;
    err_ << "\n";
    bar_open_ = false;
    // After the line end, the next draw must print again even at an unchanged percentage.
    drawn_percent_ = -1;
}

void Console::note(const std::string& text) {
    end_bar();
    err_ << text << "\n";
    err_.flush();
}

bool Console::input_ready() {
    // Without both descriptors, getline just blocks. Bytes already buffered in the stream are
    // invisible to poll, so they are read without waiting.
    if (in_fd_ < 0 || wake_fd_ < 0 || in_.rdbuf()->in_avail() > 0) return true;
    for (;;) {
        pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return true;  // no way to watch: the read itself will tell
        }
        // The wake descriptor is checked first: when both are readable, the interrupt wins and the
        // answer is no.
        if (fds[1].revents) return false;
        if (fds[0].revents) return true;
    }
}

bool Console::ask_enter(const std::string& question) {
    end_bar();
    // An empty status keeps draw from painting a bar over the prompt until a new status arrives.
    status_.clear();
    for (;;) {
        err_ << question << " (q to stop) ";
        err_.flush();
        if (!input_ready()) {
            err_ << "\n";
            return false;
        }
        std::string line;
        // The input's end (or a read error) counts as no.
        if (!std::getline(in_, line)) {
            err_ << "\n";
            return false;
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        // The line was trimmed first, so a line of only spaces or a trailing "\r" also counts as
        // Enter.
        if (line.empty()) return true;
        if (line == "q" || line == "Q") return false;
        // Anything else may be a slip of the hand: ask again rather than write a pager.
        err_ << "Press Enter to write the next pager, or q and Enter to stop.\n";
    }
}

}  // namespace rv617
