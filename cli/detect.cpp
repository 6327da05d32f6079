// detect: looks for the board the options name as a Pager command does, and, on a real machine,
// at every board of every kind beside it: the parallel ports probed, each I2C adapter and each
// CH341A opened and its pager looked for, with the reason for what could not be used.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <ostream>

#include "cli/cli.h"
#include "cli/console.h"
#include "link/board_survey.h"

namespace rv617 {
namespace {

std::string port_text(std::uint16_t base) {
    char buf[16];
    // At least three upper-case hex digits after "0x": 0x378 gives "0x378" and 0x80 gives "0x080".
    std::snprintf(buf, sizeof buf, "0x%03X", static_cast<unsigned>(base));
    return buf;
}

std::string backend_text(const LinkOptions& link) {
    switch (link.backend) {
        case LinkOptions::Backend::Ppdev:
            return "ppdev (/dev/parportN)";
        case LinkOptions::Backend::Direct:
            return "direct I/O (ioperm)";
        case LinkOptions::Backend::Simulated:
            return link.sim_file.empty() ? "simulated board, pager in memory"
                                         : "simulated board, pager memory in " + link.sim_file;
    }
    // Reached only for a value outside the three backends named.
    return "";
}

void list_ports(std::ostream& out, const std::vector<PortProbe>& probes) {
    for (const PortProbe& p : probes) {
        out << "Port " << port_text(p.base);
        if (!p.device.empty()) out << " (" << p.device << ")";
        // One line per probed port. The device and the problem are added only when they are
        // non-empty.
        out << ": " << (p.answered ? "the board answered" : "no answer");
        if (!p.problem.empty()) out << " - " << p.problem;
        out << "\n";
    }
}

void list_kind(std::ostream& out, const char* title, const BoardKindSurvey& survey) {
    out << title << ":\n";
    // A kind's problem is shown only when no board of that kind was seen; beside listed boards it
    // is left out.
    if (!survey.problem.empty() && survey.boards.empty())
        out << "  none - " << survey.problem << "\n";
    for (const BoardSeen& b : survey.boards) out << "  " << b.board << ": " << b.result << "\n";
}

class Detect : public Verb {
  public:
    std::string name() const override { return "detect"; }
    std::string summary() const override {
        return "Look for the programming board (which port, adapter or CH341A answered, or why "
               "none did) and list every board of every kind";
    }
    void add_arguments(CLI::App&) override {}

    int run(CliSession& session) override {
        int code = kExitOk;
        Station* station = session.station(code);
        // station() reports its own failure and sets the exit code returned here.
        if (!station) return code;
        std::ostream& out = session.env().out;
        const LinkOptions& options = session.options().link;
        const bool parport = options.board == LinkOptions::Board::Parport;
        const bool simulated = options.backend == LinkOptions::Backend::Simulated;
        if (parport) {
            out << "Backend: " << backend_text(options) << "\n";
            if (!options.trace_file.empty()) out << "Bus trace: " << options.trace_file << "\n";
        } else {
            out << "Board: " << station->board().name() << "\n";
        }
        const bool found = station->link().find_board();
        // The pager is asked about only on a found board that is not the parallel port; for the
        // parallel port, answered stays false and is never printed.
        const bool answered = found && !parport && station->board().bus().answers(0);
        // The port is let go right after the search, before the surveys below open adapters and
        // programmers of their own.
        station->link().release_port();
        // The probes were recorded by find_board's search.
        if (parport) list_ports(out, station->link_state().probes);
        // A simulation has its one board; a real machine is looked over whole.
        if (!simulated) {
            if (!parport) {
                // For a non-parallel board, the parallel ports are still listed: a copy of the
                // options set to Parport builds a second Board on the same clock and host, used
                // only for its search and probes.
                LinkOptions ports = options;
                ports.board = LinkOptions::Board::Parport;
                Board board(ports, station->clock(), station->host(), {});
                out << "Parallel ports (" << backend_text(ports) << "):\n";
                board.bus().search();
                list_ports(out, board.state().probes);
            }
            list_kind(out, "I2C adapters", survey_i2c_adapters(options, station->clock()));
            list_kind(out, "CH341A programmers", survey_ch341(options, station->clock()));
        }
        // The surveys above are printed even when no board was found; the exit code then reports
        // that.
        if (!found) return kExitNoBoard;
        if (parport) {
            // The port address comes from the link state that the search left behind.
            out << "Board found at " << port_text(station->link_state().port.data_port) << ".\n";
        } else {
            out << "Board found: " << station->board().name() << ", "
                << (answered ? "the pager answered" : "no pager answered") << ".\n";
        }
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Verb> make_detect_verb() {
    return std::make_unique<Detect>();
}

}  // namespace rv617
