// The test strip of the main window ("GPIB Addr", "Send 8648A", "1"/"All") driving the
// simulated generator on the simulated clock: what it reads from the window, what it sends, and
// that the window stays usable but takes no second command while pages go out.
#include "ui/panels/test_page_strip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "instrument/sim_generator.h"
#include "sim_rig.h"

using namespace rv617;

namespace {

// Records the boxes and runs a hook on every turn of the event loop.
class HookHost final : public RecordingHost {
  public:
    // A test sets this to act in the middle of a run and clears it afterwards, so later turns do
    // nothing extra.
    std::function<void()> on_yield;
    void yield_once() override {
        // The base behaviour runs first, so recording and event handling carry on as usual.
        RecordingHost::yield_once();
        if (on_yield) on_yield();
    }
};

// Hands the run the test's generator (a run owns its backend; the test keeps this one).
class Borrowed final : public InstrumentIo {
  public:
    // Holds only a reference, so the generator must outlive every Borrowed; the Rig keeps it alive
    // by owning it.
    explicit Borrowed(InstrumentIo& io) : io_(io) {}
    int open(const std::string& a) override { return io_.open(a); }
    int set_timeout(int h, int ms) override { return io_.set_timeout(h, ms); }
    int write(int h, std::string_view d, bool e, std::size_t& n) override {
        return io_.write(h, d, e, n);
    }
    int close(int h) override { return io_.close(h); }
    void cleanup() override { io_.cleanup(); }
    int last_error() override { return io_.last_error(); }
    std::string error_text(int n) override { return io_.error_text(n); }

  private:
    InstrumentIo& io_;
};

}  // namespace

// Each slot builds a fresh Rig with a started window whose test strip sends to the rig's
// SimGenerator through Borrowed.
class TestPageStripTest : public QObject {
    Q_OBJECT

    struct Rig {
        HookHost host;
        // Declared after host, so the host exists before the station that is given it.
        Station station{test::simulated_station(), host};
        SimClock& clock = *station.sim_clock();
        // Shares the station's simulated clock, so the pauses of a run advance simulated time and
        // show up in slept_ms.
        SimGenerator generator{{}, &clock};
        // Declared last, so the form is destroyed before the generator and the station.
        std::unique_ptr<Form1> form;
    };
    std::unique_ptr<Rig> rig;
    Form1* form = nullptr;

    template <typename W>
    W* get(const char* name, int index = -1) {
        // Index -1 asks for a control by name alone; members of a control array are reached by
        // their index.
        return qobject_cast<W*>(form->control(name, index));
    }
    void enable_only(std::initializer_list<int> which) {
        // Slots 1 to 6 map to chkCtl indexes 10 to 15; all are cleared first so that only the
        // listed slots end up checked.
        for (int slot = 1; slot <= 6; ++slot) get<QCheckBox>("chkCtl", 9 + slot)->setChecked(false);
        for (int slot : which) get<QCheckBox>("chkCtl", 9 + slot)->setChecked(true);
    }
    // Types a capcode into its box as the operator does: each key stores it.
    void type_capcode(int box, const char* digits) {
        auto* entry = get<QLineEdit>("txtAddr", box);
        // Clearing first and then typing key by key makes each key store its digit, as the
        // operator's typing does.
        entry->clear();
        QTest::keyClicks(entry, digits);
    }
    std::vector<std::string> received() const {
        std::vector<std::string> out;
        // Keeps only the bytes of each line the generator received.
        for (const auto& l : rig->generator.lines()) out.push_back(l.bytes);
        return out;
    }

  private slots:
    void init() {
        rig = std::make_unique<Rig>();
        rig->form = std::make_unique<Form1>(rig->station);
        form = rig->form.get();
        form->show();
        form->start_up();
        // A run takes its backend from the provider; this one wraps the rig's generator, so its
        // lines can still be read after the run.
        form->test_page_strip()->set_provider(
            [this] { return std::make_unique<Borrowed>(rig->generator); });
        // Start-up messages are dropped so that each test sees only its own.
        rig->host.messages.clear();
    }
    void cleanup() { rig.reset(); }

    void stripSitsAtTheLeftEndOfTheReadOutStrip() {
        auto* pll = form->control("picPLL");
        QVERIFY(pll);
        QCOMPARE(get<QLabel>("Label4")->text(), QString("GPIB Addr"));
        QCOMPARE(get<QLineEdit>("txtGPIB")->text(), QString("19"));
        QCOMPARE(get<QLineEdit>("txtGPIB")->maxLength(), 3);
        QCOMPARE(get<QPushButton>("Command1")->text(), QString("Send 8648A"));
        QCOMPARE(get<QComboBox>("coNum")->count(), 2);
        QCOMPARE(get<QComboBox>("coNum")->itemText(1), QString("All"));
        QCOMPARE(get<QComboBox>("coNum")->currentIndex(), 0);
        const char* order[] = {"Label4", "txtGPIB", "Command1", "coNum", "Label21_0"};
        // Each control must start at or beyond the previous one's right edge, so the five stand
        // left to right in this order.
        int right = 0;
        for (const char* name : order) {
            QWidget* w = form->control(name);
            QCOMPARE(w->parentWidget(), pll);
            QVERIFY2(w->geometry().left() >= right, name);
            QVERIFY(w->isVisible());
            right = w->geometry().right();
        }
        // The last read-out label must still fit inside picPLL.
        QVERIFY(form->control("lblMUTL")->geometry().right() <= pll->width());
    }

    void readsTheWindowAsShown() {
        // Slots 2 and 5 show up as enabled[1] and enabled[4].
        enable_only({2, 5});
        // Box 1 fills capcodes[1]: boxes and capcodes share zero-based indexes.
        type_capcode(1, "1234567");
        get<QComboBox>("cboCtl", 9)->setCurrentIndex(1);
        get<QComboBox>("cboCtl", 5)->setCurrentIndex(0);
        get<QLineEdit>("txtGPIB")->setText("7");
        get<QComboBox>("coNum")->setCurrentIndex(1);
        const TestPageRequest r = form->test_page_strip()->request();
        QCOMPARE(r.capcodes[1], std::string("1234567"));
        QCOMPARE(r.enabled, (std::array<bool, 6>{false, true, false, false, true, false}));
        QCOMPARE(r.frequency, get<QLineEdit>("txtFreq")->text().toStdString());
        QCOMPARE(r.baud_index, 1);
        QCOMPARE(r.polarity_index, 0);
        QCOMPARE(r.gpib_address, std::string("7"));
        QCOMPARE(r.count_index, 1);
    }

    void sendsEveryEnabledCapcodeWithAll() {
        // Slots 1 and 3 take their capcodes from boxes 0 and 2.
        enable_only({1, 3});
        type_capcode(0, "42");
        type_capcode(2, "1234567");
        // Index 1 is All.
        get<QComboBox>("coNum")->setCurrentIndex(1);
        get<QPushButton>("Command1")->click();
        QCOMPARE(rig->host.texts(), std::vector<std::string>{"Transmit Success !"});
        const auto lines = received();
        // Two capcodes give 24 lines, twelve each; a single slot gives the 12 that the file test
        // counts.
        QCOMPARE(lines.size(), std::size_t{24});
        // The frequency text gets two zeros appended and then HZ.
        QCOMPARE(lines[0], "FREQ:CW " + get<QLineEdit>("txtFreq")->text().toStdString() + "00HZ\n");
        QCOMPARE(lines[7], std::string("PAG:POCS:MESS:DEF 'CAP1:0000042'\n"));
        QCOMPARE(lines[19], std::string("PAG:POCS:MESS:DEF 'CAP3:1234567'\n"));
        QVERIFY(get<QPushButton>("Command1")->isEnabled());
        // The pause of at least 3000 ms is slept on the simulated clock.
        QCOMPARE(rig->clock.slept_ms() >= 3000, true);
    }

    void busyWhileSendingButStillRepainting() {
        enable_only({1, 2});
        get<QComboBox>("coNum")->setCurrentIndex(1);
        int checks = 0;
        bool enabled_during_run = false;
        std::size_t opens_before = 0;
        // Runs on every yield during the run, the pause included.
        rig->host.on_yield = [&] {
            ++checks;
            enabled_during_run |= get<QPushButton>("Command1")->isEnabled();
            // A second click while the pause runs starts nothing.
            opens_before = rig->generator.calls().size();
            // A send during a run must return without touching the generator, so its call count
            // stays put.
            form->test_page_strip()->send();
            QCOMPARE(rig->generator.calls().size(), opens_before);
            // Nor does a Pager command (it would open the programming dialog).
            form->pager_command(PagerOp::Verify);
            // pager_op still reads Read, so the Verify command did not start.
            QCOMPARE(rig->station.state().pager_op, PagerOp::Read);
        };
        get<QPushButton>("Command1")->click();
        // Cleared at once, so the hook cannot run during later clicks.
        rig->host.on_yield = nullptr;
        QVERIFY(checks > 100);  // the 3 s pause is waited in short slices
        QVERIFY(!enabled_during_run);
        QCOMPARE(received().size(), std::size_t{24});
        QCOMPARE(rig->host.texts(), std::vector<std::string>{"Transmit Success !"});
        QVERIFY(get<QPushButton>("Command1")->isEnabled());
    }

    void failureShowsTheSlotAndTheReason() {
        enable_only({2, 5});
        get<QComboBox>("coNum")->setCurrentIndex(1);
        // Makes the generator's call 1 fail with NoListener, so no line is received.
        rig->generator.fail_call(1, IoErrorCode::NoListener);
        get<QPushButton>("Command1")->click();
        QCOMPARE(rig->host.messages.size(), std::size_t{1});
        // The text names the failing capcode slot, here slot 2, the first enabled one, and the
        // detail carries the generator's error text.
        QCOMPARE(rig->host.messages[0].text, std::string("Capcode2Transmit Error!"));
        QCOMPARE(rig->host.messages[0].detail,
                 std::string("I/O error 3: No listener at the address (simulated)"));
        QVERIFY(received().empty());
        QVERIFY(get<QPushButton>("Command1")->isEnabled());
    }

    void pagesTheStoredFrequencyNotTheBoxBeingEdited() {
        // The run takes the image: a frequency box left empty or half typed does not reach the
        // generator (leaving the box shows the stored frequency again).
        enable_only({1});
        const std::string stored = get<QLineEdit>("txtFreq")->text().toStdString();
        // An empty box must not change what the run sends.
        get<QLineEdit>("txtFreq")->setText("");
        get<QPushButton>("Command1")->click();
        QCOMPARE(rig->host.texts(), std::vector<std::string>{"Transmit Success !"});
        // The first line carries the stored frequency.
        QCOMPARE(received().at(0), "FREQ:CW " + stored + "00HZ\n");
        QVERIFY(get<QPushButton>("Command1")->isEnabled());
    }

    void simulatedGeneratorOfTheStation() {
        QTemporaryDir dir;
        const std::string file = dir.filePath("lines.txt").toStdString();
        // Selects the simulated generator, writing its lines to a file, through the station's
        // instrument options.
        QVERIFY(
            parse_instrument_option("--instrument=sim:" + file, rig->station.instrument_options()));
        // With a null provider, the strip builds its backend from the station's instrument
        // options.
        form->test_page_strip()->set_provider(nullptr);
        enable_only({1});
        get<QPushButton>("Command1")->click();
        QCOMPARE(rig->host.texts(), std::vector<std::string>{"Transmit Success !"});
        QFile f(QString::fromStdString(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A single slot writes twelve lines.
        QCOMPARE(f.readAll().count('\n'), 12);
    }

    // The virtual generator from the window's own option: the page ends up in a signal file and
    // its frequency beside it.
    void virtualGeneratorOfTheStation() {
        QTemporaryDir dir;
        const std::string file = dir.filePath("page.cu8").toStdString();
        QVERIFY(parse_instrument_option("--instrument=pocsag:" + file,
                                        rig->station.instrument_options()));
        form->test_page_strip()->set_provider(nullptr);
        enable_only({1});
        get<QPushButton>("Command1")->click();
        QCOMPARE(rig->host.texts(), std::vector<std::string>{"Transmit Success !"});
        // The signal file for one page is more than two million bytes long.
        QVERIFY(QFileInfo(QString::fromStdString(file)).size() > 2'000'000);
        // The sidecar takes the signal file's name with .txt appended and records the frequency.
        QFile sidecar(QString::fromStdString(file + ".txt"));
        QVERIFY(sidecar.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(sidecar.readAll());
        QVERIFY2(text.contains("Frequency: " + get<QLineEdit>("txtFreq")->text() + "00 Hz\n"),
                 qPrintable(text));
    }
};

QTEST_MAIN(TestPageStripTest)
#include "test_page_strip_test.moc"
