// The main window on the offscreen platform: bound controls editing the image live, the decode,
// the File commands with their messages, the tabs and the proportional layout.
#include "ui/form1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <fstream>

#include "editors/factory_image.h"
#include "editors/normalise.h"
#include "ui/panels/field_bindings.h"
#include "sim_rig.h"

using namespace rv617;

namespace {

// Answers the form's open and save dialogs from a queue, one entry per call, in order; each test
// loads exactly the answers its calls will take.
class ScriptedFiles : public FileChooser {
  public:
    std::deque<std::optional<std::string>> answers;
    std::optional<std::string> choose_open(const std::string&) override { return next(); }
    std::optional<std::string> choose_save(const std::string&) override { return next(); }

  private:
    std::optional<std::string> next() {
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Writes the image's raw bytes, PagerImage::kSize of them, as a table file the form can open.
void write_file(const QString& path, const PagerImage& image) {
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.bytes().data()), PagerImage::kSize);
}

}  // namespace

// One object serves every test function, so dir and files last across tests, while init builds a
// fresh rig for each one.
class Form1Test : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SimRig> rig;
    // Lives in the test object, so the pointer handed to the form in init stays valid until
    // cleanup drops the rig.
    ScriptedFiles files;
    Form1* form = nullptr;
    // Removed only when the test object goes, so files written by earlier tests stay in it until
    // then.
    QTemporaryDir dir;

    QCheckBox* check(int i) { return qobject_cast<QCheckBox*>(form->control("chkCtl", i)); }
    QComboBox* list(const QString& name, int i = -1) {
        return qobject_cast<QComboBox*>(form->control(name, i));
    }

  private slots:
    void init() {
        rig = test::started_rig();
        form = rig->form.get();
        // The form asks this chooser, not a real dialog, for its paths.
        form->set_file_chooser(&files);
        // Saving with no opened table writes default.tbl into this directory, as the save test
        // checks.
        rig->state.app_dir = dir.path().toStdString();
        rig->state.table_path = rig->state.app_dir + "/default.tbl";
    }
    void cleanup() { rig.reset(); }

    void startUpShowsTheFactoryImage() {
        PagerImage factory = build_defaults();
        factory[0x0F7] = 1;  // normalise() stores the tone the list shows for 0xED
        // The whole image must match, so any other byte changed during start-up fails here.
        QCOMPARE(rig->image, factory);
        QCOMPARE(list("cboDft")->currentText(), QString("130-180MHz"));
        QCOMPARE(list("cboCtl", 9)->currentText(), QString("1200 bps"));
        QCOMPARE(list("cboCtl", 1)->currentText(), QString("Alpha"));
        QVERIFY(check(10)->isChecked());
        QVERIFY(!check(11)->isChecked());
        QCOMPARE(form->windowTitle(), QString("RV617T Pager Programmer V3.81"));
        QVERIFY(rig->host.messages.empty());
    }

    void everyBoundControlEditsTheImageLive() {
        // Each check box and list, clicked or chosen as the operator would, lands in its field.
        for (const FieldBinding& b : field_map()) {
            QWidget* w =
                form->control(QString::fromLatin1(b.control.data(), b.control.size()), b.index);
            QVERIFY2(w, b.control.data());
            // Every bound control needs a name that a screen reader can read.
            QVERIFY(!w->accessibleName().isEmpty());
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
                // Hidden boxes, such as those on the page behind, are skipped.
                if (!box->isVisible()) continue;
                const bool before = box->isChecked();
                box->click();
                // The click flips the box, and a ChkN field stores the opposite: a box that was
                // checked stores 1 after the click, while a plain box stores 0.
                const int expected =
                    b.kind == FieldKind::ChkN ? (before ? 1 : 0) : (before ? 0 : 1);
                QCOMPARE(int(rig->image.get_bits(b.address, b.bit, b.width)), expected);
            } else if (auto* cbo = qobject_cast<QComboBox*>(w)) {
                const int last = cbo->count() - 1;
                // The last entry is chosen, and its code, not its index, must land in the field.
                cbo->setCurrentIndex(last);
                QCOMPARE(int(rig->image.get_bits(b.address, b.bit, b.width)),
                         int(b.items[static_cast<std::size_t>(last)].code));
            }
        }
    }

    void manualAlertOverrideAndDirectShowLamp() {
        QCheckBox* override_box = check(17);
        // The box is on the Alerts and Status page, which has to be in front to take a mouse
        // click.
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        // Clicks 5 px from the left edge at mid height, as a user pressing the box would.
        QTest::mouseClick(override_box, Qt::LeftButton, {}, QPoint(5, override_box->height() / 2));
        QCOMPARE(int(rig->image.get_bits(0x03B, 7, 1)), 1);
        QCOMPARE(int(rig->image[0x0D0]), 0xFF);
        // setChecked without any click also rewrites 0x0D0, so the binding follows the checked
        // state and not only clicks.
        override_box->setChecked(false);
        QCOMPARE(int(rig->image[0x0D0]), 0x08);

        list("cboCtl", 3)->setCurrentIndex(1);  // "Direct"
        // Choosing "Direct" shows box 20, and choosing entry 0 hides it again.
        QVERIFY(check(20)->isVisible());
        list("cboCtl", 3)->setCurrentIndex(0);
        QVERIFY(!check(20)->isVisible());
    }

    void decodeShowsInvertedFieldsAndRederivesDependentBytes() {
        rig->image[0x039] = 0x65;
        rig->image[0x375] = 0x1C;  // 2400 bps, but the timing bytes still say 1200
        rig->image[0x03B] |= 0x80;
        // Order matters: normalise rewrites the dependent bytes from the stored ones, then
        // init_ctl loads the controls from the result.
        normalise(rig->image, rig->state);  // as an opened table or a read pager is
        form->init_ctl();
        // From 0x65, inverted boxes 21 and 2 read the clear bits 3 and 4 as checked, and box 18
        // reads the set bit 5 as unchecked.
        QVERIFY(check(21)->isChecked());
        QVERIFY(check(2)->isChecked());
        QVERIFY(!check(18)->isChecked());
        QCOMPARE(list("cboCtl", 9)->currentText(), QString("2400 bps"));
        // The timing bytes now agree with 2400 bps, and 0x0D0 follows the override bit set above.
        QCOMPARE(int(rig->image[0x372]), 5);
        QCOMPARE(int(rig->image[0x373]), 0x1F);
        QCOMPARE(int(rig->image[0x0D0]), 0xFF);

        rig->image[0x375] = 0x0C;  // no baud code: no selection, nothing written
        normalise(rig->image, rig->state);
        form->init_ctl();
        QCOMPARE(list("cboCtl", 9)->currentIndex(), -1);
        QCOMPARE(int(rig->image[0x375]), 0x0C);
    }

    void logoFontReselectionStoresLarge() {
        rig->image[0x03F] = 0x01;
        form->init_ctl();
        QComboBox* logo = list("cboLogo");
        // Stored 1 shows as entry 0.
        QCOMPARE(logo->currentText(), QString("Large Font"));
        // Emitting activated directly stands for re-choosing the entry already shown, which
        // setCurrentIndex would not signal because the index does not change.
        emit logo->activated(0);
        QCOMPARE(int(rig->image[0x03F]), 0x00);
    }

    void openSelectsTheBandAndCaption() {
        PagerImage table = build_defaults();
        // Byte 0x390 selects the band entry; with the spacing and the inverted-box byte also off
        // their defaults, the checks below can tell this table was loaded.
        table[0x390] = 4;
        table[0x397] = 3;  // 12.5 kHz
        table[0x039] = 0x65;
        const QString a = dir.filePath("a.tbl"), b = dir.filePath("b.tbl");
        write_file(a, table);
        write_file(b, build_defaults());
        files.answers = {a.toStdString()};
        form->open_table();
        QVERIFY(rig->host.messages.empty());
        QCOMPARE(rig->image[0x390], 4);
        QCOMPARE(list("cboDft")->currentText(), QString("400-499MHz"));
        // The band's defaults were not loaded: the stored frequency is shown as it is.
        QCOMPARE(qobject_cast<QLineEdit*>(form->control("txtFreq"))->text(), QString("4530000"));
        // The band's spacing list shows its own entries on the stored spacing, and loads nothing.
        QComboBox* channel = list("cboChannel", 0);
        QVERIFY(channel->isVisible());
        QCOMPARE(channel->itemText(0), QString("10K"));
        QCOMPARE(channel->currentText(), QString("12.5K"));
        QCOMPARE(int(rig->image[0x397]), 3);
        // The multiplier follows the stored spacing as well.
        QCOMPARE(int(rig->state.pll_mult), 3);
        // The decode flag is cleared once the open completes.
        QVERIFY(!rig->state.in_decode);
        QVERIFY(check(21)->isChecked());
        QCOMPARE(form->windowTitle(), "RV617T Pager Programmer V3.81 - [" + a + "]");

        files.answers = {b.toStdString()};
        form->open_table();
        QCOMPARE(form->windowTitle(), "RV617T Pager Programmer V3.81 - [" + b + "]");
        QCOMPARE(list("cboDft")->currentText(), QString("130-180MHz"));
        QVERIFY(channel->isVisible());
        // The default table shows the first band's spacing list on its 5K entry.
        QCOMPARE(channel->currentText(), QString("5K"));

        // A table of the band already shown runs no band change: the list stays, through tab
        // changes too.
        const PagerImage before = rig->image;
        files.answers = {b.toStdString()};
        form->open_table();
        // Reopening a table of the band already shown leaves every byte as it was.
        QCOMPARE(rig->image, before);
        QVERIFY(channel->isVisible());
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        form->show_tab(Form1::TabPage::CodeAndFeatures);
        QVERIFY(channel->isVisible());
        QVERIFY(!rig->state.in_decode);
    }

    // `rv617t FILE.tbl`: the table of the command line is shown from the start, its band with
    // its spacing list, its path in the caption.
    void startUpOpensTheTableOfTheCommandLine() {
        PagerImage table = build_defaults();
        table[0x390] = 4;
        // A byte set only here, so the check below shows the table's bytes were loaded at start.
        table[0x200] = 0x42;
        const QString path = dir.filePath("start.tbl");
        write_file(path, table);
        StationOptions options = test::simulated_station();
        options.table = path.toStdString();
        // A separate rig whose options name the table, started here instead of through
        // started_rig.
        test::SimRig fresh(options);
        fresh.start();
        QVERIFY(fresh.host.messages.empty());
        Form1* window = fresh.form.get();
        QCOMPARE(int(fresh.image[0x200]), 0x42);
        QCOMPARE(fresh.state.table_path, path.toStdString());
        QCOMPARE(window->windowTitle(), "RV617T Pager Programmer V3.81 - [" + path + "]");
        auto* bands = qobject_cast<QComboBox*>(window->control("cboDft"));
        QCOMPARE(bands->currentText(), QString("400-499MHz"));
        auto* channel = qobject_cast<QComboBox*>(window->control("cboChannel", 0));
        QVERIFY(channel->isVisible());
        QCOMPARE(channel->itemText(1), QString("12.5K"));
    }

    void bandTwoTableHidesTheSpacingList() {
        PagerImage table = build_defaults();
        table[0x390] = 9;  // 929-932 MHz
        const QString c = dir.filePath("c.tbl");
        write_file(c, table);
        files.answers = {c.toStdString()};
        form->open_table();
        QCOMPARE(list("cboDft")->currentText(), QString("929-932MHz"));
        // The band in 0x390 set to 9 shows no spacing list.
        QVERIFY(!list("cboChannel", 0)->isVisible());
    }

    void wrongFileKeepsEverything() {
        const QString bad = dir.filePath("bad.tbl");
        // A default-constructed image, which the open rejects as not being a table.
        write_file(bad, PagerImage{});
        const PagerImage before = rig->image;
        files.answers = {bad.toStdString()};
        form->open_table();
        // The image, the single message and the unchanged title together show nothing of the
        // rejected file was taken.
        QCOMPARE(rig->image, before);
        QCOMPARE(rig->host.messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(rig->host.messages[0].text),
                 "The [" + bad + "] is not correct format, the file will discard !");
        QCOMPARE(form->windowTitle(), QString("RV617T Pager Programmer V3.81"));
    }

    void saveWritesDefaultTableAndCaption() {
        // No path has been chosen yet, so the table goes to the table_path set in init.
        form->save_table();
        QVERIFY(QFile::exists(dir.filePath("default.tbl")));
        // The saved file is exactly 1024 bytes, the size of the image.
        QCOMPARE(QFileInfo(dir.filePath("default.tbl")).size(), qint64(1024));
        QVERIFY(form->windowTitle().endsWith("[" + dir.filePath("default.tbl") + "]"));
    }

    void tabsShowOnePageAndMarkTheCurrentTab() {
        auto* code = form->findChild<QPushButton*>("EMoptCode");
        auto* status = form->findChild<QPushButton*>("EMoptStatus");
        // The tab button of the page in front is hidden, while the others show.
        QVERIFY(!code->isVisible());
        status->click();
        QVERIFY(code->isVisible());
        QVERIFY(!status->isVisible());
        // Box 17 is on the Alerts and Status page, which is now in front.
        QVERIFY(check(17)->isVisible());
        code->click();
        QVERIFY(!code->isVisible());
        QVERIFY(status->isVisible());
    }

    void resizingScalesFromTheDesign() {
        QWidget* baud = list("cboCtl", 9);
        QWidget* freqFrame = form->control("fraFrequency");
        const QRect before = freqFrame->geometry();
        const int listHeight = baud->height();
        const double font = freqFrame->font().pointSizeF();
        const QSize size = form->size();
        // Doubles the width and keeps the height.
        form->resize(size.width() * 2, size.height());
        QCoreApplication::processEvents();
        // The frame width scales with the window, allowing 2 px for rounding.
        QVERIFY(qAbs(freqFrame->width() - 2 * before.width()) <= 2);
        // Lists keep their height when only the width grows.
        QCOMPARE(baud->height(), listHeight);
        QCOMPARE(freqFrame->font().pointSizeF(), font);  // the smaller ratio wins
        form->resize(size);
        QCoreApplication::processEvents();
        // Sizing back gives the design geometry exactly, so each layout is computed from the
        // design and not from the previous size.
        QCOMPARE(freqFrame->geometry(), before);
    }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
