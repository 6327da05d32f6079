/*
 * Turns run outcomes into exit codes, holds the session that builds the station on first use, and
 * drives one command-line run. First it looks for a word that names no verb, before CLI11 parses
 * anything. Then it adds one subcommand per verb, whose footer carries the shared options, and
 * parses with CLI11's output sent to the run's streams. Several boards are refused for any verb
 * but write, and the one parsed verb runs in a fresh CliSession. run_cli catches any
 * std::exception, so a run ends with a message and exit code 1.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <optional>
#include <iostream>
#include <ostream>

#include "cli/console.h"
#include "cli/tables.h"
#include "common/text.h"

namespace rv617 {

// Failed and Stopped share exit code 1; a value outside the enum falls through to 1 as well.
int exit_code_of(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Done:
            return kExitOk;
        case RunOutcome::NoBoard:
            return kExitNoBoard;
        case RunOutcome::WrongModel:
            return kExitWrongModel;
        case RunOutcome::Failed:
        case RunOutcome::Stopped:
            return kExitFailed;
        case RunOutcome::Interrupted:
            return kExitInterrupted;
    }
    return kExitFailed;
}

CliSession::CliSession(CliEnvironment& env, const StationOptions& options)
    : env_(env),
      options_(options),
      console_(std::make_unique<Console>(env.in, env.err, env.terminal)) {
    console_->watch(env.in_fd, -1);
}

CliSession::~CliSession() {
    // The station, which was given the console as its host, is destroyed before end_bar runs.
    station_.reset();
    console_->end_bar();
}

Station* CliSession::station(int& exit_code) {
    // Built once and kept; when construction throws, station_ stays empty, the reason goes to the
    // console and exit code 5 is set. The test hook runs before the bus delay is calibrated.
    if (station_) return station_.get();
    try {
        station_ = std::make_unique<Station>(options_, *console_);
    } catch (const std::exception& e) {
        console_->note(e.what());
        exit_code = kExitFileError;
        return nullptr;
    }
    if (env_.prepare_station) env_.prepare_station(*station_);
    station_->link().calibrate_delay();
    return station_.get();
}

Station* CliSession::station_with_table(const std::string& path, bool for_writing,
                                        int& exit_code) {
    PagerImage table;
    // The table is read before any station exists, so a bad file never reaches a board.
    if (!open_table_file(*console_, path, table, for_writing ? TableUse::Write : TableUse::Show)) {
        exit_code = kExitFileError;
        return nullptr;
    }
    Station* s = station(exit_code);
    if (s) s->use_table(table, path);
    return s;
}

namespace {

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "    0  success\n"
    "    1  the operation failed (bus error, verify error, a refused read)\n"
    "    2  usage error (unknown option, bad value, missing argument)\n"
    "    3  no programming board answered\n"
    "    4  the pager is not an RV-617\n"
    "    5  a file could not be read or written\n"
    "  130  a write was interrupted (Ctrl-C or SIGTERM)\n";

// Before the parser sees the words: the first word that is neither an option nor an option's
// value names the verb. A word that names none gets a suggestion; a value given to --simulate
// with a space (it takes one only after "=") gets the form it needs.
std::optional<std::string> verb_problem(CLI::App& app, int argc, const char* const* argv,
                                        const std::vector<std::string>& verbs) {
    // Skips options and their values: "--" ends the search, "-x=v" carries its value, and an
    // option known to need a value also consumes the next word; an unknown option is stepped over
    // alone.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") return std::nullopt;
        if (word.starts_with("-")) {
            if (word.find('=') != std::string::npos) continue;
            const CLI::Option* opt = app.get_option_no_throw(word);
            if (opt && opt->get_type_size() != 0 && opt->get_expected_min() > 0) ++i;  // its value
            continue;
        }
        if (std::find(verbs.begin(), verbs.end(), word) != verbs.end()) return std::nullopt;
        const std::string before = i > 1 ? argv[i - 1] : "";
        if (before == "--simulate")
            return "--simulate takes its file after \"=\": --simulate=" + word + " (\"" + word +
                   "\" was read as a verb)";
        return "unknown command '" + word + "'; did you mean '" + nearest_name(word, verbs) + "'?";
    }
    // No verb word at all is left for require_subcommand to report.
    return std::nullopt;
}

}  // namespace

namespace {

int run_cli_verbs(int argc, const char* const* argv, CliEnvironment& env) {
    StationOptions options;
    CLI::App app("rv617t-cli, the programmer of the RV-617 POCSAG pager on the command line.",
                 "rv617t-cli");
    app.set_version_flag("--version", version_text("rv617t-cli"));
    add_station_options(app, options);
    app.footer(kExitCodes);
    app.require_subcommand(1);
    // fallthrough lets the shared options also be given after the verb, as the help footer says.
    app.fallthrough();

    std::vector<std::unique_ptr<Verb>> verbs = all_verbs();
    std::vector<std::string> names;
    for (const auto& verb : verbs) names.push_back(verb->name());
    if (const auto problem = verb_problem(app, argc, argv, names)) {
        env.err << "rv617t-cli: " << *problem << "\n" << kUsageHint << "\n";
        return kExitUsage;
    }
    // Each verb's help lists the options every verb takes, before or after it.
    std::string shared = "Options of every verb (before or after it):\n";
    for (const CLI::Option* opt : app.get_options()) {
        if (opt->get_name() == "--help" || opt->get_name() == "--version") continue;
        // With a formatter that is not a CLI::Formatter, the shared list stays only its heading.
        if (const auto* f = dynamic_cast<const CLI::Formatter*>(app.get_formatter().get()))
            shared += f->make_option(opt, false);
    }
    std::vector<std::pair<CLI::App*, Verb*>> commands;
    for (const auto& verb : verbs) {
        CLI::App* command = app.add_subcommand(verb->name(), verb->summary());
        command->fallthrough();
        verb->add_arguments(*command);
        command->footer(shared + "\n" + kExitCodes);
        commands.push_back({command, verb.get()});
    }

    // CLI11 prints to the process's streams; help, version and errors go to the run's.
    struct Redirect {
        std::ostream& stream;
        std::streambuf* kept;
        // The streams get their buffers back when the scope ends, even if parsing throws.
        Redirect(std::ostream& s, std::ostream& to) : stream(s), kept(s.rdbuf(to.rdbuf())) {}
        ~Redirect() { stream.rdbuf(kept); }
    };
    ParseOutcome parsed;
    {
        const Redirect out(std::cout, env.out), err(std::cerr, env.err);
        parsed = parse_command_line(app, argc, argv);
    }
    // Help, version and parse errors stop here with the code the parser chose.
    if (!parsed.proceed) return parsed.exit_code;

    if (env.adjust_options) env.adjust_options(options);
    // require_subcommand(1) leaves at most one subcommand parsed, and the first one found runs; if
    // none is marked parsed, the run ends as a usage error.
    for (const auto& [command, verb] : commands) {
        if (!command->parsed()) continue;
        if (!options.more_boards.empty() && verb->name() != "write") {
            env.err << "rv617t-cli: " << verb->name()
                    << " works through one board; several --board options are for write\n"
                    << kUsageHint << "\n";
            return kExitUsage;
        }
        CliSession session(env, options);
        return verb->run(session);
    }
    return kExitUsage;
}

}  // namespace

int run_cli(int argc, const char* const* argv, CliEnvironment& env) {
    try {
        return run_cli_verbs(argc, argv, env);
    } catch (const std::exception& e) {
        // Whatever a verb meets, it ends with a message and an exit code, never an abort.
        env.err << "rv617t-cli: " << e.what() << "\n";
        // Any uncaught exception counts as a failed operation, code 1.
        return kExitFailed;
    }
}

}  // namespace rv617
