// What the station keeps of its work in the operator's data folder: a backup table of every pager
// read, as it came from the pager, and a production log with one line for every write. Neither may
// make an operation fail: a folder that cannot be written gives one warning for the whole run and
// the operation goes on.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "common/host.h"
#include "image/pager_image.h"
#include "programming/operations.h"

namespace rv617 {

// $XDG_DATA_HOME/rv617t, or ~/.local/share/rv617t; empty when neither variable names a folder.
std::string default_records_dir();

// One line of the production log, split into its columns (the header gives their names).
using LogRow = std::vector<std::string>;

// The column names of the production log, in order.
const LogRow& production_log_header();
// The log row for a write that ended with outcome. when is the local time of the write.
LogRow production_log_row(const PagerImage& written, const std::string& table_path,
                          const std::string& outcome, const std::tm& when);
// A row as one CSV line with its line end; fields with a comma, a quote or a line break are quoted.
std::string csv_line(const LogRow& row);
// Splits a CSV text into rows (quoted fields, doubled quotes, CR LF or LF line ends).
std::vector<LogRow> parse_csv(const std::string& text);

// The backup's file name for a pager read at when: "2026-12-13T101500-0000008.tbl" (capcode 1).
std::string backup_file_name(const PagerImage& as_read, const std::tm& when);

class Records : public OperationLog {
  public:
    // dir is the data folder (may not exist yet; empty = none). Warnings go to stderr, and also
    // to the host when tell_host is set (the window; the command line prints its own).
    Records(std::string dir, Host& host, bool tell_host);

    // The local time of the record, replaceable for tests.
    void set_clock(std::function<std::tm()> now) { now_ = std::move(now); }

    const std::string& dir() const { return dir_; }
    std::string backups_dir() const;
    std::string log_path() const;

    // The backup files, oldest first (names start with their time).
    std::vector<std::string> backups() const;
    // The production log's rows after the header. A missing log gives no rows; an unreadable one
    // gives no rows and the reason in error.
    std::vector<LogRow> log(std::string* error = nullptr) const;

    void pager_read(const PagerImage& as_read) override;
    void pager_written(const PagerImage& written, const std::string& table_path,
                       const std::string& outcome) override;

  private:
    // A folder under dir_ that exists after the call, or the reason it does not.
    std::string make_folder(const std::string& path) const;
    void warn(const std::string& reason);

    std::string dir_;
    Host& host_;
    bool tell_host_;
    bool warned_ = false;
    std::function<std::tm()> now_;
};

}  // namespace rv617
