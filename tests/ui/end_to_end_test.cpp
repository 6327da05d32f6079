// The program as a user runs it with --simulate=FILE: the backend made from the option, the
// window started, Write Mode chosen and the space bar pressed; FILE then holds the image the
// window showed, and a second run on the same FILE reads it back.
#include <CLI/CLI.hpp>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "station/options.h"
#include "station/station.h"
#include "ui/form1.h"

using namespace rv617;

namespace {

struct Program {
    RecordingHost host;
    std::unique_ptr<Station> station;
    std::unique_ptr<Form1> form;

    explicit Program(const std::string& arg) {
        StationOptions options;
        CLI::App cli;
        add_station_options(cli, options);
        const char* argv[] = {"rv617t", arg.c_str()};
        if (!parse_command_line(cli, 2, argv).proceed) throw std::runtime_error("option not taken");
        options.simulated_clock = true;
        station = std::make_unique<Station>(options, host);
        form = std::make_unique<Form1>(*station);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->start_up();
    }
    PagerImage& image() { return station->image(); }
};

std::vector<std::uint8_t> file_bytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    void writeModeSpaceThenReadBack() {
        QTemporaryDir dir;
        const QString file = dir.filePath("pager.bin");
        PagerImage shown;
        {
            Program p("--simulate=" + file.toStdString());
            QVERIFY(p.station->sim_pager());
            QVERIFY(p.host.messages.empty());  // the simulated board answers
            store_capcode(p.image(), 0, 765432);
            p.form->read_capcode();
            qobject_cast<QRadioButton*>(p.form->control("WriteOpt"))->click();
            QTest::keyClick(p.form->control("picSet1"), Qt::Key_Space);
            QCOMPARE(p.host.texts(), std::vector<std::string>{"Verify Success!"});
            shown = p.image();
            const auto bytes = file_bytes(file);
            QCOMPARE(bytes.size(), size_t(1024));
            QVERIFY(std::equal(bytes.begin(), bytes.end(), shown.bytes().begin()));
        }
        {
            Program p("--simulate=" + file.toStdString());
            p.form->pager_command(PagerOp::Read);
            QCOMPARE(p.host.texts(), std::vector<std::string>{"Read success!"});
            QCOMPARE(p.image(), shown);
            QCOMPARE(capcode_value(p.image(), 0), 765432u);
        }
    }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
