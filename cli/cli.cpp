#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <ostream>

#include "cli/console.h"

namespace rv617 {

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
    }
    return kExitFailed;
}

CliSession::CliSession(CliEnvironment& env, const StationOptions& options)
    : env_(env),
      options_(options),
      console_(std::make_unique<Console>(env.in, env.err, env.terminal)) {}

CliSession::~CliSession() {
    station_.reset();
    console_->end_bar();
}

Station* CliSession::station(int& exit_code) {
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

namespace {

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0  success\n"
    "  1  the operation failed (bus error, verify error, a refused read)\n"
    "  2  usage error (unknown option, bad value, missing argument)\n"
    "  3  no programming board answered\n"
    "  4  the pager is not an RV-617\n"
    "  5  a file could not be read or written\n";

}  // namespace

int run_cli(int argc, const char* const* argv, CliEnvironment& env) {
    StationOptions options;
    CLI::App app("rv617t-cli, the programmer of the RV-617 POCSAG pager on the command line.",
                 "rv617t-cli");
    app.set_version_flag("--version", version_text("rv617t-cli"));
    add_station_options(app, options);
    app.footer(kExitCodes);
    app.require_subcommand(1);
    app.fallthrough();

    std::vector<std::unique_ptr<Verb>> verbs = all_verbs();
    std::vector<std::pair<CLI::App*, Verb*>> commands;
    for (const auto& verb : verbs) {
        CLI::App* command = app.add_subcommand(verb->name(), verb->summary());
        command->fallthrough();
        verb->add_arguments(*command);
        commands.push_back({command, verb.get()});
    }

    // CLI11 prints to the process's streams; help, version and errors go to the run's.
    std::streambuf* out = std::cout.rdbuf(env.out.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(env.err.rdbuf());
    const ParseOutcome parsed = parse_command_line(app, argc, argv);
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    if (!parsed.proceed) return parsed.exit_code;

    if (env.adjust_options) env.adjust_options(options);
    for (const auto& [command, verb] : commands) {
        if (!command->parsed()) continue;
        CliSession session(env, options);
        return verb->run(session);
    }
    return kExitUsage;
}

}  // namespace rv617
