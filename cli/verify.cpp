// verify FILE: compares the pager with a table file, as a write of that table leaves the pager.
#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/console.h"

namespace rv617 {
namespace {

// The verify verb. Its single required argument is the table file.
class Verify : public Verb {
  public:
    std::string name() const override { return "verify"; }
    std::string summary() const override { return "Compare the pager with a table file"; }
    void add_arguments(CLI::App& command) override {
        command.add_option("FILE", path_, "The table file")->required();
        command.add_flag("--exact", exact_,
                         "Compare byte for byte; without it the table is compared as write puts "
                         "it into the pager (the pager's own contrast, the written mark, capcodes "
                         "without function bits disabled)");
    }

    int run(CliSession& session) override {
        int code = kExitOk;
        // A missing station or an unopenable table returns the code that station_with_table left
        // in code.
        Station* station = session.station_with_table(path_, false, code);
        if (!station) return code;
        // Without --exact the last argument is true, and the comparison follows the way write puts
        // the table into the pager. With --exact it is byte for byte. The run outcome becomes the
        // exit code.
        return exit_code_of(verify_pager(*station, session.console(), !exact_));
    }

  private:
    std::string path_;
    // Off by default, so a plain verify compares the table as written, not byte for byte.
    bool exact_ = false;
};

}  // namespace

std::unique_ptr<Verb> make_verify_verb() {
    return std::make_unique<Verify>();
}

}  // namespace rv617
