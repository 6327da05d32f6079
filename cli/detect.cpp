// detect: looks for the board as a Pager command does, and says which port and backend answered,
// or what kept every port out of reach.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <ostream>

#include "cli/cli.h"
#include "cli/console.h"

namespace rv617 {
namespace {

std::string port_text(std::uint16_t base) {
    char buf[16];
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
    return "";
}

class Detect : public Verb {
  public:
    std::string name() const override { return "detect"; }
    std::string summary() const override {
        return "Look for the programming board: which port, which backend, or why none answered";
    }
    void add_arguments(CLI::App&) override {}

    int run(CliSession& session) override {
        int code = kExitOk;
        Station* station = session.station(code);
        if (!station) return code;
        std::ostream& out = session.env().out;
        out << "Backend: " << backend_text(session.options().link) << "\n";
        if (!session.options().link.trace_file.empty())
            out << "Bus trace: " << session.options().link.trace_file << "\n";
        const bool found = station->link().find_board();
        station->link().release_port();
        for (const PortProbe& p : station->link_state().probes) {
            out << "Port " << port_text(p.base);
            if (!p.device.empty()) out << " (" << p.device << ")";
            out << ": " << (p.answered ? "the board answered" : "no answer");
            if (!p.problem.empty()) out << " - " << p.problem;
            out << "\n";
        }
        if (!found) return kExitNoBoard;
        out << "Board found at " << port_text(station->link_state().port.data_port) << ".\n";
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Verb> make_detect_verb() {
    return std::make_unique<Detect>();
}

}  // namespace rv617
