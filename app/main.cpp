// Starts Qt, builds the program-wide state and the pager image, and shows the main window.
#include <QApplication>

#include "common/program_state.h"
#include "image/pager_image.h"
#include "ui/form1.h"
#include "ui/qt_host.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("RV617T");

    rv617::ProgramState state;
    rv617::PagerImage image;
    rv617::QtHost host;
    rv617::Form1 window(state, image, host);
    host.set_parent(&window);
    window.show();
    window.start_up();
    return app.exec();
}
