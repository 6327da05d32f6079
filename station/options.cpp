/*
 * Registers the station's options on a CLI11 app and fills a StationOptions from them, with a help
 * formatter that hides CLI11's own notation. Plain options bind straight to fields of
 * options.link, while --simulate and --board are settled in a parse-complete callback, once every
 * option is in, so each board can be checked against --port, --direct-io and --trace.
 * parse_command_line runs the parse and turns help, version and errors into printed text and an
 * exit code. The callbacks keep a reference to options, so options must outlive every parse of the
 * app.
 */
#include "station/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>

#include "common/version.h"

namespace rv617 {

namespace {

// Help without the parser's own notation: "--simulate [=FILE]", not "--simulate{} [=FILE]";
// "--auto-inc 1|2|both", not "--auto-inc 1|2|both:{1,2,both}"; "FILE", not "FILE TEXT REQUIRED".
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option_name(const CLI::Option* opt, bool is_positional) const override {
        std::string name = CLI::Formatter::make_option_name(opt, is_positional);
        // Every "{}" goes, searched again from the start after each erase: "--simulate{}" becomes
        // "--simulate".
        for (std::size_t at; (at = name.find("{}")) != std::string::npos;) name.erase(at, 2);
        return name;
    }
    std::string make_option_opts(const CLI::Option* opt) const override {
        // A text set with option_text replaces the type entirely, as "[=FILE]" does for
        // --simulate.
        if (!opt->get_option_text().empty()) return " " + opt->get_option_text();
        // Flags, which take no value, and positionals show no type at all.
        if (opt->get_type_size() == 0 || opt->get_positional()) return "";
        // The parser adds its checks to the type's name after a colon: ":{1,2,both}",
        // ":INT in [1 - 1000000]"; a colon of the name itself ("sim:FILE") stays.
        std::string type = opt->get_type_name();
        // Each substr cuts at the first match of that check and keeps the whole string when find
        // gives npos: "1|2|both:{1,2,both}" becomes "1|2|both", while "sim:FILE" matches none and
        // stays.
        for (const char* check : {":{", ":INT", ":UINT", ":FLOAT", ":NUMBER", ":TEXT"})
            type = type.substr(0, type.find(check));
        // An empty type name, as add_table_argument sets, leaves no stray leading space.
        return (type.empty() ? "" : " " + type) + (opt->get_required() ? " (required)" : "");
    }
};

}  // namespace

void add_station_options(CLI::App& app, StationOptions& options, bool with_instrument) {
    app.formatter(std::make_shared<HelpFormatter>());
    // The "{}" lets the flag come bare or as --simulate=FILE; the backend itself is set in the
    // parse-complete callback below, from its count.
    auto* simulate = app.add_flag(
        "--simulate{}", options.link.sim_file,
        "Use a simulated board (of the kind --board names) and pager; FILE (1024 bytes) keeps "
        "its memory between runs");
    simulate->option_text("[=FILE]");
    // Shared so that the callback, which outlives this function, still holds the parsed list.
    auto boards = std::make_shared<std::vector<std::string>>();
    auto* board_option =
        app.add_option("--board", *boards,
                       "The programming board: parport[:PORT] (the default), i2c:/dev/i2c-N (an "
                       "I2C adapter through i2c-dev) or ch341a[:BUS-ADDR] (a CH341A programmer; "
                       "BUS-ADDR as lsusb shows them, or its serial number), with @KHZ the clock "
                       "of a CH341A (20, 100, 400 or 750) or of a simulated I2C adapter. Given "
                       "again, rv617t-cli write programs one pager on each board at once")
            ->type_name("BOARD")
            ->check(
                [](const std::string& text) {
                    // Parsed into a throwaway LinkOptions only to validate; an empty returned
                    // string is how a CLI11 check accepts the text.
                    LinkOptions probe;
                    return parse_board(text, probe);
                },
                "");
    // The flag may come without a value, which runs no value callback: look at it once parsed.
    // The boards are settled then too, against the options that only some boards take.
    app.parse_complete_callback([simulate, boards, board_option, &options] {
        // By now link already holds --port, --trace and --direct-io as parsed.
        LinkOptions& link = options.link;
        if (simulate->count() > 0) link.backend = LinkOptions::Backend::Simulated;
        // Cleared on each parse, so that only this parse's boards are kept.
        options.more_boards.clear();
        // Without --board, link stays as parsed, on the default board.
        if (board_option->count() == 0) return;
        const bool several = boards->size() > 1;
        std::vector<LinkOptions> chosen_boards;
        for (const std::string& board : *boards) {
            // Each board starts from the common options with its port cleared, so only a PORT the
            // board names itself shows here, to be compared with --port below.
            LinkOptions chosen = link;
            chosen.port.clear();
            parse_board(board, chosen);
            const bool parport = chosen.board == LinkOptions::Board::Parport;
            auto refuse = [&board](const std::string& why) {
                throw CLI::ValidationError("--board=" + board, why);
            };
            if (!parport && !link.port.empty()) refuse("--port is for the parallel-port board");
            if (!parport && link.backend == LinkOptions::Backend::Direct)
                refuse("--direct-io is for the parallel-port board");
            if (!parport && !link.trace_file.empty())
                refuse("--trace records the parallel-port board's lines only");
            if (several && !link.trace_file.empty())
                refuse("--trace records the lines of one board; give one --board with it");
            if (several && !link.port.empty())
                refuse("with several boards each names its own port: --board=parport:PORT");
            // --port=/dev/parport0 with --board=parport:/dev/parport1 is refused; the same port
            // named in both places is accepted.
            if (parport && !chosen.port.empty() && !link.port.empty() && chosen.port != link.port)
                refuse("names another port than --port");
            if (chosen.board == LinkOptions::Board::I2cDev && chosen.khz > 0 &&
                link.backend != LinkOptions::Backend::Simulated)
                refuse("a real I2C adapter runs at its own clock rate; @KHZ is for --simulate");
            // A board that names no port of its own takes --port, which may be empty.
            if (chosen.port.empty()) chosen.port = link.port;
            // Compared after the port has been filled in, so two bare parport boards with the same
            // --port count as one board.
            for (const LinkOptions& before : chosen_boards)
                if (board_text(before) == board_text(chosen))
                    refuse("names the same board as another --board (boards of one kind are "
                           "told apart by their port, device or BUS-ADDR)");
            // Each simulated pager of several keeps its own memory: FILE.1, FILE.2, ...
            if (several && !chosen.sim_file.empty())
                chosen.sim_file += "." + std::to_string(chosen_boards.size() + 1);
            // The list holds the boards in command-line order, and the first becomes link just
            // below.
            chosen_boards.push_back(std::move(chosen));
        }
        // A single board leaves more_boards empty; the first of several goes into link and the
        // others follow it in more_boards.
        link = chosen_boards.front();
        options.more_boards.assign(std::make_move_iterator(chosen_boards.begin() + 1),
                                   std::make_move_iterator(chosen_boards.end()));
    });
    auto* direct = app.add_flag_callback(
        "--direct-io", [&options] { options.link.backend = LinkOptions::Backend::Direct; },
        "Drive the parallel port registers directly (ioperm, root only) instead of ppdev; not "
        "with --simulate");
    // CLI11 refuses a command line that gives both --direct-io and --simulate.
    direct->excludes(simulate);
    // A single space as option_text keeps the formatter from printing any type after the flag.
    direct->option_text(" ");
    app.add_option("--port", options.link.port,
                   "Look for the board at this port only: /dev/parportN or 0xADDR (the "
                   "simulated board is placed there)")
        ->type_name("PORT")
        ->check(
            [](const std::string& text) {
                // The empty string accepts the text; anything else is the message shown for the
                // refused value.
                return is_port_text(text) ? std::string()
                                          : "needs /dev/parportN or 0x and a hexadecimal address";
            },
            "");
    app.add_option("--trace", options.link.trace_file,
                   "Record the bus lines (SCL, SDA) into a VCD file")
        ->type_name("FILE");
    // Without with_instrument, neither instrument option exists and options.instrument stays as it
    // was.
    if (!with_instrument) return;
    app.add_option_function<std::string>(
           "--instrument",
           [&options](const std::string& value) {
               // The value is passed as the whole "--instrument=VALUE" argument, the form
               // parse_instrument_option reads.
               if (!parse_instrument_option("--instrument=" + value, options.instrument))
                   throw CLI::ValidationError(
                       "--instrument", "needs NAME, sim:FILE or pocsag:FILE (.wav, .cs8 or .cu8)");
           },
           "Send test pages through the interface configured as [NAME] in "
           "~/.config/rv617t/instruments.ini, to a simulated generator that appends every "
           "command line it receives to FILE, or to a virtual generator that renders the pages "
           "as a POCSAG signal into FILE (.wav baseband, .cs8/.cu8 IQ at 2 Msps)")
        ->type_name("NAME|sim:FILE|pocsag:FILE");
    app.add_option("--instrument-trace", options.instrument.trace_file,
                   "Log every instrument call and its bytes into FILE")
        ->type_name("FILE");
}

void add_table_argument(CLI::App& app, StationOptions& options) {
    app.add_option_function<std::string>(
           "FILE", [&options](const std::string& file) { options.table = file; },
           "A table file (*.tbl) to open at start-up in place of default.tbl")
        ->type_name("");
}

std::string version_text(const std::string& program) {
    // RV617_VERSION is joined to " " by literal concatenation, so it must expand to a string
    // literal.
    return program + " " RV617_VERSION;
}

ParseOutcome parse_command_line(CLI::App& app, int argc, const char* const* argv) {
    try {
        // CLI11 reports --help, --help-all and --version by throwing, so each is caught here
        // before the generic ParseError.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return {false, 0};
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return {false, 0};
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return {false, 0};
    } catch (const CLI::ParseError& e) {
        // Any other parse failure, such as an unknown option or a value a check refused, gives one
        // line on stderr and exit code 2.
        std::cerr << app.get_name() << ": " << e.what() << "\n" << kUsageHint << "\n";
        return {false, 2};
    }
    // The defaults mean: go on, with exit code 0.
    return {};
}

}  // namespace rv617
