// write FILE: writes a table file into the pager and verifies it; with --count a production run
// of several pagers, asking for the next one between them, with --auto-inc the capcodes counting
// up as the window's auto increase does; with several --board options one pager on each board at
// once, the capcodes handed out from one counter.
#include <CLI/CLI.hpp>
#include <exception>

#include "cli/board_lines.h"
#include "cli/cli.h"
#include "cli/console.h"
#include "cli/interrupt.h"
#include "cli/tables.h"
#include "editors/capcode.h"
#include "station/several_boards.h"

namespace rv617 {
namespace {

// The write verb. run chooses the path by whether the session has extra boards. Both paths read
// --auto-inc, --count and --force the same way.
class Write : public Verb {
  public:
    std::string name() const override { return "write"; }
    std::string summary() const override {
        return "Write a table file into the pager and verify it, or into several pagers in turn";
    }
    void add_arguments(CLI::App& command) override {
        command.add_option("FILE", path_, "The table file")->required();
        // Only "1", "2" or "both" pass the check. When the option is absent, auto_inc_ stays empty
        // and both auto_inc flags in run come out false.
        command
            .add_option("--auto-inc", auto_inc_,
                        "Raise the 1st, the 2nd or both capcodes by one after every pager "
                        "verified")
            ->check(CLI::IsMember({"1", "2", "both"}))
            ->type_name("1|2|both");
        // The option itself is kept so run_on_several_boards can tell whether --count was given at
        // all. The default of 1 looks the same as an explicit --count 1.
        count_option_ =
            command
                .add_option("--count", count_,
                            "Program N pagers one after another (with several boards, N in "
                            "all; one on each board without it)")
                ->check(CLI::Range(1, 1000000))
                ->type_name("N");
        command.add_flag("--force", force_,
                         "Write also into a pager of another model or a blank one (its "
                         "identification block is read first, and refused without this)");
    }

    // With one or more extra boards, the whole run goes to run_on_several_boards and this station
    // path is not used.
    int run(CliSession& session) override {
        if (!session.options().more_boards.empty()) return run_on_several_boards(session);
        int code = kExitOk;
        Station* station = session.station_with_table(path_, true, code);
        if (!station) return code;

        Console& console = session.console();
        // interrupted is true from the first interrupt and stop_now from the second. The console
        // watches its input together with the interrupts' wake descriptor.
        const Interrupts interrupts;
        console.watch(session.env().in_fd, interrupts.wake_fd());
        ProductionRun run;
        // Without --force the pager's model is checked before each write.
        run.check_model = !force_;
        run.interrupted = [&interrupts] { return interrupts.count() >= 1; };
        run.stop_now = [&interrupts] { return interrupts.count() >= 2; };
        run.count = count_;
        // "both" sets both flags. "1" sets only the first, and "2" sets only the second.
        run.auto_inc1 = auto_inc_ == "1" || auto_inc_ == "both";
        run.auto_inc2 = auto_inc_ == "2" || auto_inc_ == "both";
        run.next_pager = [&console](int) {
            return console.ask_enter("Insert the next pager and press Enter");
        };
        // With --count 3, pagers 1 and 2 append the capcodes read from the station's image at that
        // moment, and pager 3 appends none.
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
        // Filled in by write_pagers with the number of pagers written and verified. It is used
        // both for the stop message and for the tally.
        int written = 0;
        const RunOutcome outcome = write_pagers(*station, console, run, written);
        if (outcome == RunOutcome::Interrupted) {
            console.end_bar();
            // A second interrupt while the link reports op_error means the stop came inside a
            // pager. For example, with written 2 and bytes_written 512, the note reads "during
            // pager 3: it holds 512 of the table's 1024 bytes". Anything else means the stop came
            // between pagers.
            if (interrupts.count() >= 2 && station->link().state().op_error)
                console.note("Stopped at your request during pager " + std::to_string(written + 1) +
                             ": it holds " + std::to_string(station->link().state().bytes_written) +
                             " of the table's " + std::to_string(PagerImage::kSize) +
                             " bytes; write it again.");
            else
                console.note("Stopped at your request after a pager written and verified.");
        }
        // The tally is printed for any unfinished run of more than one pager, and after any
        // interrupt even with --count 1. A single pager that fails gets no tally.
        if (outcome != RunOutcome::Done && (count_ > 1 || outcome == RunOutcome::Interrupted))
            console.note(std::to_string(written) + " of " + std::to_string(count_) +
                         " pagers written.");
        return exit_code_of(outcome);
    }

  private:
    int run_on_several_boards(CliSession& session);

    std::string path_;
    std::string auto_inc_;
    int count_ = 1;
    // Points into the CLI::App that add_arguments was given. It is read only in
    // run_on_several_boards.
    CLI::Option* count_option_ = nullptr;
    bool force_ = false;
};

// The capcodes a line names: those that count up in this run.
std::string counted_capcodes(const CapcodePair& capcodes, bool first, bool second) {
    // first and second together give "1st capcode A, 2nd capcode B". Neither gives an empty
    // string, which callers use to leave out the capcode text.
    std::string text;
    if (first) text += "1st capcode " + capcode_text(capcodes.first);
    if (second)
        text += std::string(first ? ", " : "") + "2nd capcode " + capcode_text(capcodes.second);
    return text;
}

// The table is opened once with TableUse::Write, so every board gets the same whole table with the
// RV-617 identity. A file problem ends the run with kExitFileError before any station is built.
int Write::run_on_several_boards(CliSession& session) {
    Console& console = session.console();
    PagerImage table;
    if (!open_table_file(console, path_, table, TableUse::Write)) return kExitFileError;

    // The session's own link comes first and each extra board after it. Index b then means the
    // same board in links, names, stations, station_list and views.
    std::vector<LinkOptions> links{session.options().link};
    links.insert(links.end(), session.options().more_boards.begin(),
                 session.options().more_boards.end());
    std::vector<std::string> names;
    for (const LinkOptions& link : links) names.push_back(board_text(link));
    BoardLines lines(session.env().err, session.env().terminal, names);

    // A station for each board, each with its own clock, board, image and records.
    std::vector<std::unique_ptr<Station>> stations;
    // These raw pointers refer into stations, which lives until this function returns, so they
    // stay valid for the whole run.
    std::vector<Station*> station_list;
    std::vector<ProgressView*> views;
    // Each station gets a copy of the session options with its own link and no extra boards. A
    // constructor exception is noted and ends the run with kExitFileError. After construction,
    // each link calibrates its own delay and takes the shared table.
    for (std::size_t b = 0; b < links.size(); ++b) {
        StationOptions options = session.options();
        options.link = links[b];
        options.more_boards.clear();
        try {
            stations.push_back(std::make_unique<Station>(options, lines.host(static_cast<int>(b))));
        } catch (const std::exception& e) {
            console.note(e.what());
            return kExitFileError;
        }
        Station& station = *stations.back();
        if (session.env().prepare_station) session.env().prepare_station(station);
        station.link().calibrate_delay();
        station.use_table(table, path_);
        station_list.push_back(&station);
        views.push_back(&lines.view(static_cast<int>(b)));
    }

    // Without --count, one pager on each board.
    if (count_option_->count() == 0) count_ = static_cast<int>(links.size());
    const Interrupts interrupts(true);
    console.watch(session.env().in_fd, interrupts.wake_fd());
    SeveralBoardsRun run;
    run.count = count_;
    run.auto_inc1 = auto_inc_ == "1" || auto_inc_ == "both";
    run.auto_inc2 = auto_inc_ == "2" || auto_inc_ == "both";
    run.check_model = !force_;
    run.interrupted = [&interrupts] { return interrupts.count() >= 1; };
    run.stop_now = [&interrupts] { return interrupts.count() >= 2; };
    // Built after count_ is final, for example " of 3", and shared by every board line.
    const std::string of_count = " of " + std::to_string(count_);
    // When all boards are named, the question says "each board". Otherwise the names are joined:
    // boards {0, 2} of A, B, C give "A and C", and {0, 1, 2} of four boards give "A, B and C". The
    // board lines are closed before the question is asked.
    run.next_pagers = [&](const std::vector<int>& boards) {
        lines.close();
        std::string question = "Insert the next pager into ";
        if (boards.size() == names.size()) {
            question += "each board";
        } else {
            for (std::size_t i = 0; i < boards.size(); ++i)
                question += (i == 0                   ? ""
                             : i + 1 == boards.size() ? " and "
                                                      : ", ") +
                            names[static_cast<std::size_t>(boards[i])];
        }
        return console.ask_enter(question + " and press Enter");
    };
    // For example, "pager 2 of 4 written and verified (1st capcode X)." goes on that board's line.
    // The parenthesis is dropped when no capcode counts up.
    run.pager_done = [&](const BoardPager& p) {
        std::string line = "pager " + std::to_string(p.n) + of_count + " written and verified";
        const std::string capcodes = counted_capcodes(p.capcodes, run.auto_inc1, run.auto_inc2);
        lines.board_note(p.board, line + (capcodes.empty() ? "" : " (" + capcodes + ")") + ".");
    };
    // This reads the failing board's own link state, so only the board cut off by a second
    // interrupt reports its partial byte count. The capcodes of a failed pager are listed as not
    // handed out again, with "them" when both count up and "it" for one.
    run.pager_failed = [&](const BoardPager& p) {
        Station& station = *station_list[static_cast<std::size_t>(p.board)];
        std::string line = "pager " + std::to_string(p.n) + of_count;
        if (interrupts.count() >= 2 && station.link().state().op_error)
            line += " stopped at your request: it holds " +
                    std::to_string(station.link().state().bytes_written) + " of the table's " +
                    std::to_string(PagerImage::kSize) + " bytes; write it again";
        else
            line += " failed";
        const std::string capcodes = counted_capcodes(p.capcodes, run.auto_inc1, run.auto_inc2);
        if (!capcodes.empty())
            line += "; its " + capcodes + " will not be handed out again (the pager may hold " +
                    (run.auto_inc1 && run.auto_inc2 ? "them" : "it") + ")";
        lines.board_note(p.board, line + ".");
    };
    run.pager_refused = [&](const BoardPager& p) {
        lines.board_note(p.board, "no pager written into this board.");
    };
    run.note = [&lines](const std::string& text) { lines.note(text); };

    // Every board line is closed after the run, so the console notes that follow are printed below
    // them.
    const SeveralBoardsResult result = write_on_several_boards(station_list, views, run);
    lines.close();
    // A second interrupt gets no summary line here, since the boards stopped mid-pager have
    // already said so on their own lines.
    if (result.outcome == RunOutcome::Interrupted && interrupts.count() < 2)
        console.note("Stopped at your request after the pagers being written were verified.");
    // Printed for every outcome, for example "3 of 4 pagers written."
    console.note(std::to_string(result.written) + of_count + " pagers written.");
    const std::string next = counted_capcodes(result.next, run.auto_inc1, run.auto_inc2);
    // A counting capcode past kCapcodeMax means there is no next pager to offer. A capcode that
    // does not count up never blocks the note.
    const bool left = (!run.auto_inc1 || result.next.first <= kCapcodeMax) &&
                      (!run.auto_inc2 || result.next.second <= kCapcodeMax);
    // Offered only for an unfinished run that had boards, with at least one counting capcode, and
    // none past its maximum.
    if (result.outcome != RunOutcome::Done && result.outcome != RunOutcome::NoBoard &&
        !next.empty() && left)
        console.note("The next pager would get " + next + ".");
    return exit_code_of(result.outcome);
}

}  // namespace

std::unique_ptr<Verb> make_write_verb() {
    return std::make_unique<Write>();
}

}  // namespace rv617
