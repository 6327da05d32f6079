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

// The columns shown, from the log's own: a disabled capcode in parentheses.
std::vector<std::string> shown_row(const LogRow& row) {
    auto at = [&row](std::size_t i) { return i < row.size() ? row[i] : std::string(); };
    constexpr std::size_t capcodes = mm::kCapcodes;
    std::vector<std::string> out{at(0)};
    for (std::size_t i = 0; i < capcodes; ++i) {
        const std::string cap = at(1 + 2 * i);
        out.push_back(at(2 + 2 * i) == "0" ? "(" + cap + ")" : cap);
    }
    // The columns after the capcodes, then whatever a line holds beyond the header's.
    const std::size_t columns = std::max(production_log_header().size(), row.size());
    for (std::size_t i = 1 + 2 * capcodes; i < columns; ++i) out.push_back(at(i));
    return out;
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
        std::string error;
        const std::vector<LogRow> rows = records.log(&error);
        if (!error.empty()) {
            session.console().note("The production log [" + records.log_path() +
                                   "] can not be read: " + error);
            return kExitFileError;
        }
        if (rows.empty()) {
            session.console().note("No pager has been written yet (the log is " +
                                   records.log_path() + ").");
            return kExitOk;
        }
        std::vector<std::string> head{"Time"};
        for (int i = 1; i <= mm::kCapcodes; ++i) head.push_back("Capcode " + std::to_string(i));
        for (const char* c : {"MHz", "Baud", "Table", "Outcome"}) head.push_back(c);
        std::vector<std::vector<std::string>> table{head};
        for (const LogRow& row : rows) table.push_back(shown_row(row));
        std::vector<std::size_t> width;
        for (const auto& row : table)
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (width.size() <= i) width.push_back(0);
                width[i] = std::max(width[i], row[i].size());
            }
        std::ostream& out = session.env().out;
        for (const auto& row : table) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                line += row[i];
                if (i + 1 < row.size()) line += std::string(width[i] + 2 - row[i].size(), ' ');
            }
            out << line << "\n";
        }
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Verb> make_log_verb() {
    return std::make_unique<Log>();
}

}  // namespace rv617
