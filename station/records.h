// What the station keeps of its work in the operator's data folder: a backup table of every pager
// read, as it came from the pager, and a production log with one line for every write, begun as
// soon as the write begins so that a write killed midway stays in it. Neither may make an
// operation fail: a folder that cannot be written gives one warning for the whole run and the
// operation goes on.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/host.h"
#include "image/pager_image.h"
#include "programming/operations.h"
#include "station/production_log.h"

namespace rv617 {

// $XDG_DATA_HOME/rv617t, or ~/.local/share/rv617t; empty when neither variable names a folder.
std::string default_records_dir();

// The backup's file name for a pager read at when: "2026-12-13T101500-0000008.tbl" (capcode 1).
std::string backup_file_name(const PagerImage& as_read, const std::tm& when);

class Records : public OperationLog {
  public:
    // dir is the data folder (may not exist yet; empty = none). Warnings go to stderr, and also
    // to the host when tell_host is set (the window; the command line prints its own).
    Records(std::string dir, Host& host, bool tell_host);

    // The local time of the record, replaceable for tests.
    void set_clock(std::function<std::tm()> now) { now_ = std::move(now); }
    // The write(2) the log is appended with, replaceable for tests (a disk that fills up midway).
    void set_write_call(WriteCall call) { write_call_ = std::move(call); }
    // The board the writes go through, as --board names it, for the log's board column.
    void set_board(std::string board) { board_ = std::move(board); }

    const std::string& dir() const { return dir_; }
    std::string backups_dir() const;
    std::string log_path() const;

    // The backup files, oldest first. A missing folder gives none; one that cannot be read gives
    // none and the reason in error.
    std::vector<std::string> backups(std::string* error = nullptr) const;
    // Hands the production log's rows after the header to on_row, one at a time, however long
    // the log; outcomes come without their padding. A missing log gives no rows; one that cannot
    // be read gives false and the reason in error.
    bool read_log(const std::function<void(LogRow&&)>& on_row, std::string* error = nullptr) const;
    // All the rows read_log gives.
    std::vector<LogRow> log(std::string* error = nullptr) const;

    void pager_read(const PagerImage& as_read) override;
    void write_begun(const PagerImage& to_write, const std::string& table_path) override;
    void pager_written(const PagerImage& written, const std::string& table_path,
                       const std::string& outcome) override;

  private:
    // The log line of the write that has begun and not ended: where its outcome field is.
    struct OpenLine {
        dev_t device = 0;
        ino_t inode = 0;
        off_t outcome_at = 0;
        std::tm when{};
    };

    struct Appended {
        std::string problem;  // why the line is not in the log; empty when it is
        dev_t device = 0;     // the log's file
        ino_t inode = 0;
        off_t start = 0;  // where the line starts in it
    };
    // Appends line to the log as a whole line or not at all.
    Appended append_line(const std::string& line);
    // Puts outcome into the open line's field; false when that line is no longer there as it was
    // written.
    bool finish_line(const OpenLine& open, const std::string& outcome);
    // Warns once per run about a folder or file others can read.
    void check_mode(const std::string& path, mode_t mode) const;
    void warn(const std::string& reason);
    void say(const std::string& text) const;

    std::string dir_;
    Host& host_;
    bool tell_host_;
    bool warned_ = false;
    mutable std::set<std::string> mode_warned_;
    std::function<std::tm()> now_;
    WriteCall write_call_;
    std::optional<OpenLine> open_line_;
    std::string board_;
};

}  // namespace rv617
