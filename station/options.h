// The options that choose how the station reaches the pager (and, later, the instrument), parsed
// in one place with CLI11 for the window and for the command line alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "instrument/instrument_backend.h"
#include "link/backend.h"

namespace CLI {
class App;
}

namespace rv617 {

struct StationOptions {
    LinkOptions link;
    // The boards named after the first --board: `rv617t-cli write` programs one pager on each of
    // them and on link at once. Empty for every other use.
    std::vector<LinkOptions> more_boards;
    // The instrument of the test pages: a configured interface, the simulated generator, a trace.
    InstrumentOptions instrument;
    // Run the bus on a simulated clock that advances when read or slept (tests only).
    bool simulated_clock = false;
    // The folder of the backups and the production log; unset = default_records_dir().
    std::optional<std::string> records_dir;
    // The window shows the records' warning as a message too (the command line prints it only).
    bool window = false;
    // The window's table to open at start-up in place of default.tbl (`rv617t FILE.tbl`).
    std::optional<std::string> table;
};

// Adds --simulate[=FILE], --board=BOARD (again for each further board: more_boards, each
// simulated pager then in FILE.1, FILE.2, ...), --direct-io, --port=PORT, --trace=FILE and,
// with_instrument, the test pages' --instrument=NAME|sim:FILE|pocsag:FILE and
// --instrument-trace=FILE to app, filling options when it parses.
void add_station_options(CLI::App& app, StationOptions& options, bool with_instrument = true);

// Adds the window's FILE argument: a table to open at start-up in place of default.tbl. The
// command line has verbs instead and does not take it.
void add_table_argument(CLI::App& app, StationOptions& options);

// Program name and version as --version prints them.
std::string version_text(const std::string& program);

// The usage line printed after a refused option.
inline constexpr const char* kUsageHint = "Run with --help for more information.";

// What came of parsing a command line: go on, or stop with an exit code (0 after --help or
// --version, 2 for an unknown option or a bad value) once the text has been printed.
struct ParseOutcome {
    bool proceed = true;
    int exit_code = 0;
};

// Parses argv with app; prints help and version on stdout, errors as one line plus the usage hint
// on stderr.
ParseOutcome parse_command_line(CLI::App& app, int argc, const char* const* argv);

}  // namespace rv617
