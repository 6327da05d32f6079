#include "station/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "common/version.h"

namespace rv617 {

namespace {

// Help without the parser's own notation: "--simulate [=FILE]", not "--simulate{} [=FILE]".
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option_name(const CLI::Option* opt, bool is_positional) const override {
        std::string name = CLI::Formatter::make_option_name(opt, is_positional);
        for (std::size_t at; (at = name.find("{}")) != std::string::npos;) name.erase(at, 2);
        return name;
    }
};

}  // namespace

void add_station_options(CLI::App& app, StationOptions& options, bool with_instrument) {
    app.formatter(std::make_shared<HelpFormatter>());
    auto* simulate = app.add_flag(
        "--simulate{}", options.link.sim_file,
        "Use a simulated board and pager; FILE (1024 bytes) keeps its memory between runs");
    simulate->option_text("[=FILE]");
    // The flag may come without a value, which runs no value callback: look at it once parsed.
    app.parse_complete_callback([simulate, &options] {
        if (simulate->count() > 0) options.link.backend = LinkOptions::Backend::Simulated;
    });
    auto* direct = app.add_flag_callback(
        "--direct-io", [&options] { options.link.backend = LinkOptions::Backend::Direct; },
        "Drive the parallel port registers directly (ioperm, root only) instead of ppdev; not "
        "with --simulate");
    direct->excludes(simulate);
    direct->option_text(" ");
    app.add_option("--port", options.link.port,
                   "Look for the board at this port only: /dev/parportN or 0xADDR (the "
                   "simulated board is placed there)")
        ->type_name("PORT")
        ->check(
            [](const std::string& text) {
                return is_port_text(text) ? std::string()
                                          : "needs /dev/parportN or 0x and a hexadecimal address";
            },
            "");
    app.add_option("--trace", options.link.trace_file,
                   "Record the bus lines (SCL, SDA) into a VCD file")
        ->type_name("FILE");
    if (!with_instrument) return;
    app.add_option_function<std::string>(
           "--instrument",
           [&options](const std::string& value) {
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
    return program + " " RV617_VERSION;
}

ParseOutcome parse_command_line(CLI::App& app, int argc, const char* const* argv) {
    try {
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
        std::cerr << app.get_name() << ": " << e.what() << "\n" << kUsageHint << "\n";
        return {false, 2};
    }
    return {};
}

}  // namespace rv617
