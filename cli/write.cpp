// write FILE: writes a table file into the pager and verifies it; with --count a production run
// of several pagers, asking for the next one between them, with --auto-inc the capcodes counting
// up as the window's auto increase does.
#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/interrupt.h"
#include "editors/capcode.h"

namespace rv617 {
namespace {

class Write : public Verb {
  public:
    std::string name() const override { return "write"; }
    std::string summary() const override {
        return "Write a table file into the pager and verify it, or into several pagers in turn";
    }
    void add_arguments(CLI::App& command) override {
        command.add_option("FILE", path_, "The table file")->required();
        command
            .add_option("--auto-inc", auto_inc_,
                        "Raise the 1st, the 2nd or both capcodes by one after every pager "
                        "verified")
            ->check(CLI::IsMember({"1", "2", "both"}))
            ->type_name("1|2|both");
        command.add_option("--count", count_, "Program N pagers one after another")
            ->check(CLI::Range(1, 1000000))
            ->type_name("N");
        command.add_flag("--force", force_,
                         "Write also into a pager of another model or a blank one (its "
                         "identification block is read first, and refused without this)");
    }

    int run(CliSession& session) override {
        int code = kExitOk;
        Station* station = session.station_with_table(path_, true, code);
        if (!station) return code;

        Console& console = session.console();
        const Interrupts interrupts;
        console.watch(session.env().in_fd, interrupts.wake_fd());
        ProductionRun run;
        run.check_model = !force_;
        run.interrupted = [&interrupts] { return interrupts.count() >= 1; };
        run.stop_now = [&interrupts] { return interrupts.count() >= 2; };
        run.count = count_;
        run.auto_inc1 = auto_inc_ == "1" || auto_inc_ == "both";
        run.auto_inc2 = auto_inc_ == "2" || auto_inc_ == "both";
        run.next_pager = [&console](int) {
            return console.ask_enter("Insert the next pager and press Enter");
        };
        run.pager_done = [&](int n) {
            std::string line = "Pager " + std::to_string(n) + " of " + std::to_string(count_) +
                               " written and verified.";
            // The next capcodes only while another pager is to come.
            if (run.auto_inc1 && n < count_)
                line +=
                    " Next 1st capcode: " + capcode_text(capcode_value(station->image(), 0)) + ".";
            if (run.auto_inc2 && n < count_)
                line +=
                    " Next 2nd capcode: " + capcode_text(capcode_value(station->image(), 1)) + ".";
            console.note(line);
        };
        int written = 0;
        const RunOutcome outcome = write_pagers(*station, console, run, written);
        if (outcome == RunOutcome::Interrupted) {
            console.end_bar();
            if (interrupts.count() >= 2 && station->link().state().op_error)
                console.note("Stopped at your request during pager " +
                             std::to_string(written + 1) + ": it holds " +
                             std::to_string(station->link().state().bytes_written) +
                             " of the table's 1024 bytes; write it again.");
            else
                console.note("Stopped at your request after a pager written and verified.");
        }
        if (outcome != RunOutcome::Done && (count_ > 1 || outcome == RunOutcome::Interrupted))
            console.note(std::to_string(written) + " of " + std::to_string(count_) +
                         " pagers written.");
        return exit_code_of(outcome);
    }

  private:
    std::string path_;
    std::string auto_inc_;
    int count_ = 1;
    bool force_ = false;
};

}  // namespace

std::unique_ptr<Verb> make_write_verb() {
    return std::make_unique<Write>();
}

}  // namespace rv617
