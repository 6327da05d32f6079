// The alert editors driven through the real widgets: the alert-length dialog opened from its
// button, the pager menu boxes with the tone list, the timers, the battery lists with their order
// check (also when a table is opened), and a pager written after these edits.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <fstream>

#include "editors/alerts.h"
#include "editors/factory_image.h"
#include "sim_rig.h"

using namespace rv617;

namespace {

// A FileChooser that answers every open and save prompt with the one path set in `path`, so
// open_table reads a prepared file without showing a dialog.
class OneFile : public FileChooser {
  public:
    std::string path;
    std::optional<std::string> choose_open(const std::string&) override { return path; }
    std::optional<std::string> choose_save(const std::string&) override { return path; }
};

}  // namespace

// Each slot gets a fresh started rig from init() and drops it in cleanup(), so edits to the image
// never carry from one test into the next.
class AlertsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SimRig> rig;
    // Borrowed from the rig; it dangles once cleanup() resets the rig, so it is refreshed in every
    // init().
    Form1* form = nullptr;

    // Looks a control up by name, with `i` picking one member of an indexed control array and -1
    // standing for a single control; qobject_cast yields null when the control is not of that
    // widget type.
    QComboBox* list(const char* name, int i = -1) {
        return qobject_cast<QComboBox*>(form->control(name, i));
    }
    QCheckBox* box(const char* name, int i) {
        return qobject_cast<QCheckBox*>(form->control(name, i));
    }
    QString readout(int i) { return qobject_cast<QLabel*>(form->control("lblLength", i))->text(); }
    // Gathers the six length labels 0..5, for example "08" for an 8-second personal alert, "CT"
    // for continuous and "--" for a disabled drop.
    QStringList readouts() {
        QStringList out;
        for (int i = 0; i < 6; ++i) out << readout(i);
        return out;
    }
    // Picks an entry of a list as the operator does: open its popup, move to the entry, Enter.
    static void pick(QComboBox* l, const QString& text) {
        // findText gives -1 for a missing entry, and the QVERIFY then fails the test and returns
        // from pick at once.
        const int target = l->findText(text);
        QVERIFY(target >= 0);
        // Selecting in the open popup and pressing Return commits the entry the way a click does,
        // so handlers tied to the operator's choice run, not only those tied to an index change.
        l->showPopup();
        QAbstractItemView* view = l->view();
        view->setCurrentIndex(l->model()->index(target, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(l->currentText(), text);
    }
    // Runs `inside` on the alert-length dialog opened by cmdAlert, then presses its OK.
    void with_dialog(std::function<void(QDialog*)> inside) {
        // The click below blocks in the dialog's modal loop; the zero-delay timer fires inside
        // that loop, where the dialog is the active modal widget, and `ran` proves the body got
        // through before the click returned.
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            inside(dialog);
            ran = true;
            // Pressing OK ends the modal loop, which is what lets the click on cmdAlert return.
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        qobject_cast<QPushButton*>(form->control("cmdAlert"))->click();
        QVERIFY(ran);
    }

  private slots:
    void init() {
        rig = test::started_rig();
        form = rig->form.get();
    }
    void cleanup() { rig.reset(); }

    void factoryImageShowsItsSettings() {
        // The decode wrote nothing: the image is the factory image as the start-up's normalise()
        // left it, with the tone the list shows stored (0xED reads as "Tone 1").
        PagerImage factory = build_defaults();
        // The start-up stores the tone the list shows, so byte 0x0F7 holds 1 rather than the
        // factory 0xED.
        factory[0x0F7] = 1;
        QCOMPARE(rig->image, factory);
        QCOMPARE(readouts(), QStringList({"08", "--", "--", "--", "--", "--"}));
        QCOMPARE(form->control("lblLength", 0)->accessibleName(), QString("P 08"));
        QCOMPARE(list("cboSLC")->currentText(), QString("disable"));
        QCOMPARE(list("cboORC")->currentText(), QString("Disable"));  // 0x03D = 0x04
        QCOMPARE(list("cboBatLev", 0)->currentText(), QString("1.19V"));
        QCOMPARE(list("cboBatLev", 1)->currentText(), QString("1.29V"));
        QCOMPARE(list("cboBatLev", 2)->currentText(), QString("1.39V"));
        for (int b = 0; b < 7; ++b) QVERIFY(!box("chkMenu", b)->isChecked());
        QVERIFY(list("cboTone")->isHidden());
        QCOMPARE(qobject_cast<QPushButton*>(form->control("cmdAlert"))->text(),
                 QString("Msg  Alert\nLength Set"));
    }

    void dialogChangesLengthsAndTheOverrideBox() {
        // Length 255 together with bit 0x80 of 0x03B decodes as continuous ("CT") and checks the
        // override box; 16 in 0x0D3 shows as "16" on readout 3.
        rig->image[0x0D0] = 255;
        rig->image[0x03B] |= 0x80;
        rig->image[0x037] = 0xF8;
        rig->image[0x0D3] = 16;
        form->init_ctl();
        QCOMPARE(readouts(), QStringList({"CT", "BP", "BP", "16", "BP", "BP"}));
        QCheckBox* override_box = box("chkCtl", 17);
        QVERIFY(override_box->isChecked());

        with_dialog([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Personal and Mail Alert Control"));
            QVERIFY(d->isModal());
            auto* personal = d->findChild<QComboBox*>("cboPersonal");
            QCOMPARE(personal->currentText(), QString("continuos"));
            auto* drop3 = d->findChild<QComboBox*>("cboMailAler_2");
            QCOMPARE(drop3->currentText(), QString("16 sec"));
            QStringList labels;
            for (auto* l : d->findChildren<QLabel*>()) labels << l->text();
            QVERIFY(labels.contains("Mail Drop 2 "));

            // The choice is stored at once: 8 goes into 0x0D0, bit 0x80 of 0x03B is cleared, and
            // the main window's readout and override box follow while the dialog is still open.
            pick(personal, "8 sec");
            QCOMPARE(int(rig->image[0x0D0]), 8);
            QCOMPARE(rig->image[0x03B] & 0x80, 0);
            QCOMPARE(readout(0), QString("08"));
            QVERIFY(!override_box->isChecked());  // the main window follows at once
            QCOMPARE(int(rig->image[0x0D0]), 8);

            // Disable and then 1 sec change only readout 3; 0x0D3 keeps 16 and 0x037 keeps 0xF8
            // through both.
            pick(drop3, "Disable");
            QCOMPARE(readout(3), QString("--"));
            QCOMPARE(int(rig->image[0x0D3]), 16);
            pick(drop3, "1 sec");
            QCOMPARE(readout(3), QString("01"));
            QCOMPARE(int(rig->image[0x037]), 0xF8);

            pick(personal, "16 sec");
        });
        QCOMPARE(readout(0), QString("16"));
        QVERIFY(rig->host.messages.empty());

        // A decode that clears the override box keeps a dialog length: reading a pager set to
        // 16 s after one set to continuous must not turn it into 8 s.
        const PagerImage sixteen = rig->image;
        // Decoding a continuous image and then the saved 16-second one must leave 16 in 0x0D0, not
        // drop it to 8 when the box clears.
        rig->image[0x0D0] = 255;
        rig->image[0x03B] |= 0x80;
        form->init_ctl();
        QVERIFY(override_box->isChecked());
        rig->image = sixteen;
        form->init_ctl();
        QVERIFY(!override_box->isChecked());
        QCOMPARE(int(rig->image[0x0D0]), 16);
        QCOMPARE(readout(0), QString("16"));

        // setChecked from code runs the same handler as the operator's click: checking stores 255,
        // and clearing stores 8.
        override_box->setChecked(true);  // the operator's check: continuous, shown at once
        QCOMPARE(int(rig->image[0x0D0]), 255);
        QCOMPARE(readout(0), QString("CT"));
        override_box->setChecked(false);  // the operator's clear gives 8 seconds
        QCOMPARE(int(rig->image[0x0D0]), 8);
        QCOMPARE(readout(0), QString("08"));
    }

    // Opening the dialog on a 32-second length with the continuous bit set clears the bit and
    // keeps the 32.
    void openingTheDialogMakesTheBitAgree() {
        rig->image[0x0D0] = 32;
        rig->image[0x03B] |= 0x80;  // continuous bit set against a 32 s length
        with_dialog([](QDialog*) {});
        QCOMPARE(rig->image[0x03B] & 0x80, 0);
        QVERIFY(!box("chkCtl", 17)->isChecked());
        QCOMPARE(int(rig->image[0x0D0]), 32);
    }

    void menuBoxesAndTheToneList() {
        // isVisible, unlike the earlier isHidden check, also needs every ancestor shown, so this
        // page is brought up first.
        qobject_cast<QPushButton*>(form->control("EMoptStatus"))->click();
        QComboBox* tone = list("cboTone");
        // Box 6 alone leaves the tone list hidden and box 0 shows it; with both checked, the seven
        // menu bytes read ff ff 11 12 13 14 15.
        box("chkMenu", 6)->click();
        QVERIFY(!tone->isVisible());
        box("chkMenu", 0)->click();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&rig->image[0x0C0]), 7).toHex(' '),
                 QByteArray("ff ff 11 12 13 14 15"));
        QVERIFY(tone->isVisible());
        QCOMPARE(tone->currentText(), QString("Tone 1"));  // the factory 0xED shows as Tone 1
        pick(tone, "Vibration");
        QCOMPARE(int(rig->image[0x0F7]), 32);
        // Clearing box 0 again hides the list and leaves 0xFF in 0x0C0 and 0x10 in 0x0C1.
        box("chkMenu", 0)->click();
        QVERIFY(!tone->isVisible());
        QCOMPARE(int(rig->image[0x0C0]), 0xFF);
        QCOMPARE(int(rig->image[0x0C1]), 0x10);

        // A decode sets the boxes without storing: bytes outside 16..22 are skipped.
        const std::uint8_t menu[7] = {0x00, 0x10, 0x30, 0x13, 0xFF, 0xFF, 0x16};
        for (int i = 0; i < 7; ++i) rig->image[0x0C0 + i] = menu[i];
        // 6 in 0x0F7 decodes as "Tone 4"; after init_ctl the menu bytes must be exactly as
        // written, and the decode flag must be down again.
        rig->image[0x0F7] = 6;
        form->init_ctl();
        const bool disabled[7] = {false, true, true, false, true, true, false};
        for (int b = 0; b < 7; ++b) QCOMPARE(box("chkMenu", b)->isChecked(), disabled[b]);
        for (int i = 0; i < 7; ++i) QCOMPARE(rig->image[0x0C0 + i], menu[i]);
        QVERIFY(!rig->state.in_decode);
        QVERIFY(!tone->isVisible());
        QCOMPARE(tone->currentText(), QString("Tone 4"));
    }

    void timerLists() {
        // 0x0A in 0x03C shows as "120 seconds"; picking "disable" stores 0x02, and "10 min" stores
        // 0x0E in 0x03D.
        rig->image[0x03C] = 0x0A;
        rig->image[0x03D] = 0x00;
        form->init_ctl();
        QCOMPARE(list("cboSLC")->currentText(), QString("120 seconds"));
        QCOMPARE(list("cboORC")->currentText(), QString("Disable"));
        pick(list("cboSLC"), "disable");
        QCOMPARE(int(rig->image[0x03C]), 0x02);
        pick(list("cboORC"), "10 min");
        QCOMPARE(int(rig->image[0x03D]), 0x0E);
        QCOMPARE(list("cboSLC")->toolTip(),
                 QString("The pager ignores duplicate transmissions that occur within the "
                         "selected time period."));
    }

    // 1.29V is stored as 129, the same as the Med threshold, so the order check raises one
    // Critical box and keeps the choice.
    void batteryListRaisesTheBoxOnce() {
        pick(list("cboBatLev", 0), "1.29V");
        QCOMPARE(rig->host.texts(), std::vector<std::string>{kBatteryOrderError});
        QCOMPARE(rig->host.messages[0].icon, Icon::Critical);
        QCOMPARE(int(rig->image[0x381]), 129);
        QCOMPARE(int(rig->image[0x380]), 129);
        QCOMPARE(list("cboBatLev", 0)->currentText(), QString("1.29V"));  // nothing reverted
    }

    void tableWithThresholdsOutOfOrderRaisesOnOpen() {
        QTemporaryDir dir;
        PagerImage table = build_defaults();
        table[0x381] = 139;  // Low above Med and High below it
        table[0x383] = 119;
        OneFile files;
        files.path = dir.filePath("order.tbl").toStdString();
        // The table is written as the raw kSize bytes, and open_table takes the path from OneFile
        // instead of asking.
        std::ofstream(files.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(table.bytes().data()), PagerImage::kSize);
        form->set_file_chooser(&files);
        form->open_table();
        // Low and High changed their selection; Med did not.
        QCOMPARE(rig->host.texts(), std::vector<std::string>(2, std::string(kBatteryOrderError)));
        QCOMPARE(list("cboBatLev", 0)->currentText(), QString("1.39V"));
        QCOMPARE(list("cboBatLev", 2)->currentText(), QString("1.19V"));
        QCOMPARE(int(rig->image[0x380]), 139);
    }

    // After these edits, the Write command must report only "Verify Success!", and the simulated
    // pager's memory must hold each edit: 32 in 0x0D0, 16 for mail drop 4 in 0x0D5, 0x08 in 0x037,
    // 0x11 in 0x0C2 for menu box 2, bits 0x0B of 0x03C for 175 seconds, and 158 in 0x383 for
    // 1.58V.
    void writtenPagerHoldsTheEdits() {
        with_dialog([this](QDialog* d) {
            pick(d->findChild<QComboBox*>("cboPersonal"), "32 sec");
            pick(d->findChild<QComboBox*>("cboMailAler_4"), "16 sec");
        });
        box("chkMenu", 2)->click();
        pick(list("cboSLC"), "175 seconds");
        pick(list("cboBatLev", 2), "1.58V");
        qobject_cast<QRadioButton*>(form->control("WriteOpt"))->click();
        form->pager_command(PagerOp::Write);
        QCOMPARE(rig->host.texts(), std::vector<std::string>{"Verify Success!"});
        const auto& m = rig->pager.memory();
        QCOMPARE(int(m[0x0D0]), 32);
        QCOMPARE(int(m[0x037]), 0x08);
        QCOMPARE(int(m[0x0D5]), 16);
        QCOMPARE(int(m[0x0C0]), 0xFF);
        QCOMPARE(int(m[0x0C1]), 0x10);
        QCOMPARE(int(m[0x0C2]), 0x11);
        QCOMPARE(int(m[0x0C3]), 0x13);
        QCOMPARE(int(m[0x03C]) & 0x0B, 0x0B);
        QCOMPARE(int(m[0x383]), 158);
        QCOMPARE(readouts(), QStringList({"32", "--", "--", "--", "--", "16"}));
    }
};

// QTEST_MAIN creates the application object the widgets need, and the moc include supplies the
// meta-object code for this Q_OBJECT class defined in a source file.
QTEST_MAIN(AlertsPageTest)
#include "alerts_page_test.moc"
