// Reads the options (before the toolkit starts, so --help and a refused option need no display),
// builds the programming station from them, and shows the splash window, then the main window.
#include <CLI/CLI.hpp>
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <iostream>

#include "station/options.h"
#include "station/station.h"
#include "ui/form1.h"
#include "ui/splash.h"
#include "ui/widgets/qt_host.h"

int main(int argc, char** argv) {
    rv617::StationOptions options;
    CLI::App cli("RV617T, the programmer of the RV-617 POCSAG pager.", "rv617t");
    cli.set_version_flag("--version", rv617::version_text("rv617t"));
    rv617::add_station_options(cli, options);
    rv617::add_table_argument(cli, options);
    const rv617::ParseOutcome parsed = rv617::parse_command_line(cli, argc, argv);
    if (!parsed.proceed) return parsed.exit_code;
    if (!options.more_boards.empty()) {
        std::cerr << "rv617t: the window works through one board; several --board options are "
                     "for rv617t-cli write\n"
                  << rv617::kUsageHint << "\n";
        return 2;
    }
    options.window = true;

    QApplication app(argc, argv);
    QApplication::setApplicationName("RV617T");
    rv617::QtHost host;
    std::unique_ptr<rv617::Station> station;
    try {
        station = std::make_unique<rv617::Station>(options, host);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "RV617T", QString::fromLocal8Bit(e.what()));
        return 1;
    }
    rv617::Form1 window(*station);
    host.set_parent(&window);
    // The splash comes first; half a second later the main window shows and starts up, and the
    // splash closes five seconds after the board search.
    rv617::frmSplash splash([&window] {
        window.show();
        window.start_up();
    });
    window.after_board_search = [&splash] { splash.enable_closing_timer(); };
    splash.show();
    return app.exec();
}
