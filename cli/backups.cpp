// backups: the backup tables that reads left, oldest first, one path a line.
#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/cli.h"
#include "cli/console.h"
#include "station/records.h"

namespace rv617 {
namespace {

// Takes no arguments of its own; everything it needs comes from the records directory in the
// session's options.
class Backups : public Verb {
  public:
    std::string name() const override { return "backups"; }
    std::string summary() const override {
        return "List the backup tables kept of every pager read, oldest first";
    }
    void add_arguments(CLI::App&) override {}

    int run(CliSession& session) override {
        // When the options name no records directory, the default one is used.
        const Records records(session.options().records_dir.value_or(default_records_dir()),
                              session.console(), false);
        std::string error;
        const std::vector<std::string> names = records.backups(&error);
        // A listing that fails sends nothing to out: the reason goes to the console and the run
        // ends with exit code 5.
        if (!error.empty()) {
            session.console().note("The backups [" + records.backups_dir() +
                                   "] can not be listed: " + error);
            return kExitFileError;
        }
        // An empty listing is no failure: a note, exit code 0 and nothing on out.
        if (names.empty()) {
            session.console().note("No backups in " + records.backups_dir() + ".");
            return kExitOk;
        }
        // Each name is printed joined to the backups directory, in the order records.backups
        // returned them.
        for (const std::string& name : names)
            session.env().out << records.backups_dir() << "/" << name << "\n";
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Verb> make_backups_verb() {
    return std::make_unique<Backups>();
}

}  // namespace rv617
