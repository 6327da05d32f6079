// log: the production log as a table, one written pager a line.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

#include "cli/cli.h"
#include "cli/console.h"
#include "image/memory_map.h"
#include "station/records.h"

namespace rv617 {
namespace {

constexpr const char* kCutOff = "(line cut off)";

// The columns shown, placed by the log's own column table: a disabled capcode in parentheses, a
// line cut short (a crash while it was written) said to be so.
std::vector<std::string> shown_row(const LogRow& row) {
    auto at = [&row](std::size_t i) { return i < row.size() ? row[i] : std::string(); };
    using C = LogColumns;
    std::vector<std::string> out{at(C::kTime)};
    for (int i = 0; i < mm::kCapcodes; ++i) {
        const std::string cap = at(C::capcode(i));
        out.push_back(at(C::enabled(i)) == "0" ? "(" + cap + ")" : cap);
    }
    for (std::size_t i : {C::kFrequency, C::kBaud, C::kTable}) out.push_back(at(i));
    // A log begun before the board column has lines that end at the outcome.
    out.push_back(row.size() <= C::kOutcome ? kCutOff : at(C::kOutcome));
    out.push_back(at(C::kBoard));
    // Whatever a line holds beyond the columns.
    for (std::size_t i = C::kCount; i < row.size(); ++i) out.push_back(row[i]);
    return out;
}

std::vector<std::string> titles() {
    std::vector<std::string> head;
    for (const LogColumn& c : production_log_columns())
        if (!c.title.empty()) head.push_back(c.title);
    return head;
}

class Log : public Verb {
  public:
    std::string name() const override { return "log"; }
    std::string summary() const override {
        return "Print the production log: every pager written, with its capcodes and outcome";
    }
    void add_arguments(CLI::App&) override {}

    int run(CliSession& session) override {
        const Records records(session.options().records_dir.value_or(default_records_dir()),
                              session.console(), false);
        // The log is read twice, as it lies on the disk, never whole into memory: once for the
        // widths of the columns, once to print. Lines added between the two wait for the next run.
        std::vector<std::size_t> width;
        auto measure = [&width](const std::vector<std::string>& row) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (width.size() <= i) width.push_back(0);
                width[i] = std::max(width[i], row[i].size());
            }
        };
        measure(titles());
        std::size_t rows = 0;
        std::string error;
        if (!records.read_log(
                [&](LogRow&& row) {
                    measure(shown_row(row));
                    ++rows;
                },
                &error)) {
            session.console().note("The production log [" + records.log_path() +
                                   "] can not be read: " + error);
            return kExitFileError;
        }
        if (rows == 0) {
            session.console().note("No pager has been written yet (the log is " +
                                   records.log_path() + ").");
            return kExitOk;
        }
        std::ostream& out = session.env().out;
        auto print = [&out, &width](const std::vector<std::string>& row) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                line += row[i];
                const std::size_t w = i < width.size() ? width[i] : 0;
                if (i + 1 < row.size())
                    line += std::string(std::max(w, row[i].size()) + 2 - row[i].size(), ' ');
            }
            // An empty last column (a line from before the board was logged) leaves no blanks.
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out << line << "\n";
        };
        print(titles());
        std::size_t printed = 0;
        if (!records.read_log(
                [&](LogRow&& row) {
                    if (printed++ < rows) print(shown_row(row));
                },
                &error)) {
            session.console().note("The production log [" + records.log_path() +
                                   "] can not be read: " + error);
            return kExitFileError;
        }
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Verb> make_log_verb() {
    return std::make_unique<Log>();
}

}  // namespace rv617
