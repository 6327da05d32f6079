// rv617t-cli: the programming station on the command line. One Verb per file; run_cli parses the
// shared station options and the verbs' own, and runs the chosen verb against the streams given.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "station/headless.h"
#include "station/options.h"
#include "station/station.h"

namespace CLI {
class App;
}

namespace rv617 {

// Exit codes, one per outcome (listed in --help).
enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,      // the operation failed (bus, verify, a refused read)
    kExitUsage = 2,       // unknown option, bad value, missing argument
    kExitNoBoard = 3,     // no programming board answered
    kExitWrongModel = 4,  // the pager is not an RV-617
    kExitFileError = 5,   // a file could not be read or written
    kExitInterrupted = 130,  // the operator interrupted a write (Ctrl-C, SIGTERM)
};
int exit_code_of(RunOutcome outcome);

// Where a run reads and writes, and what a test may change before the station works.
struct CliEnvironment {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool terminal = false;  // err is a terminal: draw a progress bar
    std::function<void(StationOptions&)> adjust_options;
    std::function<void(Station&)> prepare_station;
    // The file descriptor behind `in`, when it has one: a wait for the operator's Enter then
    // ends at once on Ctrl-C, however the two cross.
    int in_fd = -1;
};

class Console;

// What a verb works with: the streams, the parsed station options, the console (messages and
// progress on err) and, on demand, the station.
class CliSession {
  public:
    CliSession(CliEnvironment& env, const StationOptions& options);
    ~CliSession();

    CliEnvironment& env() { return env_; }
    Console& console() { return *console_; }
    const StationOptions& options() const { return options_; }
    // The station with calibrated bus timing; nothing (after telling why, exit code in
    // exit_code) when the simulated pager's file or the trace file cannot be used.
    Station* station(int& exit_code);
    // The station with the table at path as its image (normalised, the current table); the table
    // is read first, so a file that cannot serve gives exit code 5 before any board is looked for.
    Station* station_with_table(const std::string& path, bool for_writing, int& exit_code);

  private:
    CliEnvironment& env_;
    StationOptions options_;
    std::unique_ptr<Console> console_;
    std::unique_ptr<Station> station_;
};

class Verb {
  public:
    virtual ~Verb() = default;
    virtual std::string name() const = 0;
    virtual std::string summary() const = 0;
    // Declares the verb's own arguments on its subcommand.
    virtual void add_arguments(CLI::App& command) = 0;
    virtual int run(CliSession& session) = 0;
};

// Every verb, in the order --help lists them (cli/verbs.cpp).
std::vector<std::unique_ptr<Verb>> all_verbs();

std::unique_ptr<Verb> make_detect_verb();
std::unique_ptr<Verb> make_read_verb();
std::unique_ptr<Verb> make_write_verb();
std::unique_ptr<Verb> make_page_verb();
std::unique_ptr<Verb> make_log_verb();
std::unique_ptr<Verb> make_backups_verb();
std::unique_ptr<Verb> make_verify_verb();
std::unique_ptr<Verb> make_dump_verb();
std::unique_ptr<Verb> make_diff_verb();
std::unique_ptr<Verb> make_encode_verb();

int run_cli(int argc, const char* const* argv, CliEnvironment& env);

}  // namespace rv617
