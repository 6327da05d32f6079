// The program as a user runs it with --simulate=FILE: the backend made from the option, the
// window started, Write Mode chosen and the space bar pressed; FILE then holds the image the
// window showed, and a second run on the same FILE reads it back.
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "link/backend.h"
#include "link/clock.h"
#include "ui/form1.h"

using namespace rv617;

namespace {

struct Program {
    SimClock clock;
    LinkBackend backend;
    RecordingHost host;
    LinkState link_state;
    std::unique_ptr<Link> link;
    ProgramState state;
    PagerImage image;
    std::unique_ptr<Form1> form;

    explicit Program(const std::string& arg) {
        LinkOptions options;
        if (!parse_link_option(arg, options)) throw std::runtime_error("option not taken");
        backend = make_port_io(options, clock, build_defaults().bytes());
        link = std::make_unique<Link>(*backend.io, clock, host, link_state);
        form = std::make_unique<Form1>(state, image, host, *link);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->start_up();
    }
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
            QVERIFY(p.backend.pager);
            QVERIFY(p.host.messages.empty());  // the simulated board answers
            store_capcode(p.image, 0, 765432);
            p.form->read_capcode();
            qobject_cast<QRadioButton*>(p.form->control("WriteOpt"))->click();
            QTest::keyClick(p.form->control("picSet1"), Qt::Key_Space);
            QCOMPARE(p.host.texts(), std::vector<std::string>{"Verify Success!"});
            shown = p.image;
            const auto bytes = file_bytes(file);
            QCOMPARE(bytes.size(), size_t(1024));
            QVERIFY(std::equal(bytes.begin(), bytes.end(), shown.bytes().begin()));
        }
        {
            Program p("--simulate=" + file.toStdString());
            p.form->pager_command(PagerOp::Read);
            QCOMPARE(p.host.texts(), std::vector<std::string>{"Read success!"});
            QCOMPARE(p.image, shown);
            QCOMPARE(capcode_value(p.image, 0), 765432u);
        }
    }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
