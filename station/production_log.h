// The production log's format: its columns (named and placed here only, for the writer and for
// `rv617t-cli log`), its rows as CSV, and the outcome field that a write fills in when it ends.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "image/memory_map.h"
#include "image/pager_image.h"

namespace rv617 {

// One line of the production log, split into its columns.
using LogRow = std::vector<std::string>;

// Where each column stands in a row.
struct LogColumns {
    static constexpr std::size_t kTime = 0;
    // Capcode i (0 = the 1st) and its enable bit.
    static constexpr std::size_t capcode(int i) { return 1 + 2 * static_cast<std::size_t>(i); }
    static constexpr std::size_t enabled(int i) { return 2 + 2 * static_cast<std::size_t>(i); }
    static constexpr std::size_t kFrequency = 1 + 2 * static_cast<std::size_t>(mm::kCapcodes);
    static constexpr std::size_t kBaud = kFrequency + 1;
    static constexpr std::size_t kTable = kBaud + 1;
    static constexpr std::size_t kOutcome = kTable + 1;
    // The board the pager was written through (logs begun before it was kept end at kOutcome).
    static constexpr std::size_t kBoard = kOutcome + 1;
    static constexpr std::size_t kCount = kBoard + 1;
};

struct LogColumn {
    std::string name;   // in the file's header line
    std::string title;  // over the column `log` prints; empty: shown within another column
};

// Every column in file order (LogColumns gives the positions).
const std::vector<LogColumn>& production_log_columns();
// The column names, the log's first line.
const LogRow& production_log_header();
// Whether row is the first line of a log: today's, or that of a log begun before the board column.
bool is_production_log_header(const LogRow& row);

// The log row for a write through board that ended with outcome. when is the local time the
// write began.
LogRow production_log_row(const PagerImage& written, const std::string& table_path,
                          const std::string& outcome, const std::tm& when,
                          const std::string& board = {});

// The outcome of a write that began and has not ended: a process killed or a machine switched off
// midway leaves it so.
inline constexpr const char* kWriteBegun = "Write begun, not finished";

// The outcome is kept in a field of a fixed size (quoted, padded with spaces), so that the end of
// a write can replace it in place without moving anything after it. A longer outcome is cut.
inline constexpr std::size_t kOutcomeFieldBytes = 64;
std::string outcome_field(const std::string& outcome);
// A row as one CSV line with its line end, its outcome in the fixed-size field.
std::string production_log_line(const LogRow& row);
// Where the outcome field starts in production_log_line(row).
std::size_t outcome_field_at(const LogRow& row);
// The outcome as a reader wants it, without the padding.
std::string outcome_text(std::string field);

// A row as one CSV line with its line end; fields with a comma, a quote or a line break are quoted.
std::string csv_line(const LogRow& row);
// Splits a CSV text into rows (quoted fields, doubled quotes, CR LF or LF line ends).
std::vector<LogRow> parse_csv(const std::string& text);

// The same as parse_csv for a text that arrives in pieces of any size.
class CsvReader {
  public:
    using RowSink = std::function<void(LogRow&&)>;
    explicit CsvReader(RowSink sink) : sink_(std::move(sink)) {}
    void feed(std::string_view piece);
    // The text has ended: a last line without its line end is a row too.
    void finish();

  private:
    void end_row();

    RowSink sink_;
    LogRow row_;
    std::string field_;
    bool quoted_ = false;
    bool quote_seen_ = false;  // a quote inside a quoted field: the field's end or a doubled one
    bool after_cr_ = false;    // a CR ended a line; an LF right after it belongs to it
    bool any_ = false;         // the current row has begun
};

}  // namespace rv617
