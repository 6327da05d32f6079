// Starts Qt, picks the port backend from the options, builds the program-wide state and the pager
// image, and shows the main window.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>

#include "common/program_state.h"
#include "editors/factory_image.h"
#include "image/pager_image.h"
#include "instrument/instrument_backend.h"
#include "link/backend.h"
#include "link/clock.h"
#include "link/link.h"
#include "ui/form1.h"
#include "ui/test_page_strip.h"
#include "widgets/qt_host.h"

namespace {

void usage() {
    std::puts(
        "Usage: rv617t [--simulate[=FILE]] [--direct-io] [--trace=FILE]\n"
        "              [--instrument=NAME|sim:FILE] [--instrument-trace=FILE]\n"
        "  --simulate[=FILE]  work with a simulated pager; FILE keeps its 1024 bytes\n"
        "  --direct-io        drive the parallel port registers directly (root only)\n"
        "  --trace=FILE       record the bus lines into a VCD file\n"
        "  --instrument=NAME  send test pages through the configured interface NAME\n"
        "                     (see ~/.config/rv617t/instruments.ini)\n"
        "  --instrument=sim:FILE  send test pages to a simulated generator that appends\n"
        "                     every command line it receives to FILE\n"
        "  --instrument-trace=FILE  log every instrument call and its bytes into FILE");
}

}  // namespace

int main(int argc, char** argv) {
    rv617::LinkOptions options;
    rv617::InstrumentOptions instrument_options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("RV617T");
    for (const QString& arg : QApplication::arguments().mid(1)) {
        if (!rv617::parse_link_option(arg.toStdString(), options) &&
            !rv617::parse_instrument_option(arg.toStdString(), instrument_options)) {
            std::fprintf(stderr, "rv617t: unknown option %s\n", arg.toLocal8Bit().constData());
            usage();
            return 2;
        }
    }

    rv617::SteadyClock clock;
    rv617::LinkBackend backend;
    try {
        backend = rv617::make_port_io(options, clock, rv617::build_defaults().bytes());
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "RV617T", QString::fromLocal8Bit(e.what()));
        return 1;
    }

    rv617::ProgramState state;
    rv617::PagerImage image;
    rv617::QtHost host;
    rv617::LinkState link_state;
    rv617::Link link(*backend.io, clock, host, link_state);
    rv617::Form1 window(state, image, host, link);
    host.set_parent(&window);
    window.test_page_strip()->set_options(instrument_options);
    window.show();
    window.start_up();
    return app.exec();
}
