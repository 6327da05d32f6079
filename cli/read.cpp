// read -o FILE: reads the pager, with the window's checks, into a table file.
#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/console.h"
#include "image/table_file.h"

namespace rv617 {
namespace {

// The read verb. Its one option, the output path, is required, so run always has a path to save
// to.
class Read : public Verb {
  public:
    std::string name() const override { return "read"; }
    std::string summary() const override { return "Read the pager into a table file"; }
    void add_arguments(CLI::App& command) override {
        command.add_option("-o,--output", path_, "The table file to write (1024 bytes)")
            ->required()
            ->type_name("FILE");
    }

    // The pager is read into the station first, and the file is written only when that read ended
    // Done. A failed or interrupted read therefore writes no file and returns the outcome's own
    // exit code.
    int run(CliSession& session) override {
        int code = kExitOk;
        Station* station = session.station(code);
        // There is no station to read from, so the code that session.station left in code is
        // returned as it is.
        if (!station) return code;
        const RunOutcome outcome = read_pager(*station, session.console());
        if (outcome != RunOutcome::Done) return exit_code_of(outcome);
        // The read succeeded but the save did not. This is reported as a file error, not as a
        // pager error.
        if (!station->save_table(path_)) return kExitFileError;
        session.console().note("Saved into " + path_ + ".");
        return kExitOk;
    }

  private:
    std::string path_;
};

}  // namespace

std::unique_ptr<Verb> make_read_verb() {
    return std::make_unique<Read>();
}

}  // namespace rv617
