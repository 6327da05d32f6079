// The "Code and Features" editors driven key by key: capcode boxes, the frequency box with its
// veto, the band and spacing lists, and the function-bit dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "editors/capcode.h"
#include "sim_rig.h"

using namespace rv617;

class CodePageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SimRig> rig;
    // Points into rig. init replaces the rig for each test, so every test starts from the
    // started-up window with an empty message list.
    Form1* form = nullptr;

    // Finds a control by name and, when i is not -1, by index; qobject_cast gives null if the
    // control is not a line edit.
    QLineEdit* box(const char* name, int i = -1) {
        return qobject_cast<QLineEdit*>(form->control(name, i));
    }
    QComboBox* list(const char* name, int i = -1) {
        return qobject_cast<QComboBox*>(form->control(name, i));
    }
    // Dereferences the cast directly, so the named control must be a label.
    QString label(const char* name, int i = -1) {
        return qobject_cast<QLabel*>(form->control(name, i))->text();
    }
    // The texts of every message box the host was asked to show so far, in order.
    std::vector<std::string> texts() const { return rig->host.texts(); }

  private slots:
    void init() {
        rig = test::started_rig();
        form = rig->form.get();
    }
    void cleanup() { rig.reset(); }

    void capcodeTypedKeyByKey() {
        QLineEdit* cap = box("txtAddr", 0);
        cap->setFocus();
        QVERIFY(cap->text().isEmpty());  // the focus empties the box
        // Each key is stored at once, so after the sixth digit the image already holds 209715 with
        // no Enter pressed.
        for (char c : std::string("209715")) QTest::keyClick(cap, c);
        QCOMPARE(capcode_value(rig->image, 0), 209715u);
        // A seventh digit would make 2097152, one past the top of the range named in the warning,
        // so the key is refused: the box keeps the last good value padded to seven digits and
        // keeps the focus.
        QTest::keyClick(cap, '2');
        QCOMPARE(texts(),
                 std::vector<std::string>{"Please insert a number between 0000007 to 2097151"});
        QCOMPARE(rig->host.messages[0].icon, Icon::Warning);
        QCOMPARE(cap->text(), QString("0209715"));
        QVERIFY(cap->hasFocus());

        QTest::keyClick(cap, Qt::Key_Return);  // Enter ends the entry
        QVERIFY(!cap->hasFocus());
        QCOMPARE(cap->text(), QString("0209715"));
        QCOMPARE(rig->image[0x360], 0x83);  // enable bit kept
    }

    void capcodeNotNumeric() {
        QLineEdit* cap = box("txtAddr", 3);
        cap->setFocus();
        // The letter raises the numeric warning; the digits typed before it are kept, shown as
        // 0000012 and stored as 12 in slot 3.
        QTest::keyClicks(cap, "12a");
        QCOMPARE(texts(), std::vector<std::string>{"Please insert a numeric!"});
        QCOMPARE(cap->text(), QString("0000012"));
        QCOMPARE(capcode_value(rig->image, 3), 12u);
    }

    void frequencyEntryAndVeto() {
        QLineEdit* freq = box("txtFreq");
        freq->setFocus();
        QTest::keyClicks(freq, "1530030");
        // Moving the focus away is what runs the spacing check on the typed frequency.
        form->control("picSet1")->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(texts(), std::vector<std::string>{"Channel Spacing Error!"});
        // While the veto is up, the box holds the focus and is emptied, and byte 0x396 keeps its
        // value.
        QVERIFY(rig->state.cmd_veto);
        QVERIFY(freq->hasFocus());
        QVERIFY(freq->text().isEmpty());
        QCOMPARE(rig->image[0x396], 0);  // stored frequency unchanged

        QTest::keyClick(freq, '1');  // a key lowers the veto
        QVERIFY(!rig->state.cmd_veto);
        // "1" then "800000" make 1800000; Enter commits it and the PLL label is recomputed, while
        // the message count stays at the single one from the veto.
        QTest::keyClicks(freq, "800000");
        QTest::keyClick(freq, Qt::Key_Enter);
        QCOMPARE(freq->text(), QString("1800000"));
        QCOMPARE(label("lblPLLN"), QString("F7D0"));
        QCOMPARE(texts().size(), size_t(1));
    }

    void bandAndSpacingChangesLoadDefaults() {
        // Picking a band loads all its defaults in one step: frequency, spacing entry, PLL labels,
        // multiplier and spacing caption.
        list("cboDft")->setCurrentIndex(1);
        QCOMPARE(box("txtFreq")->text(), QString("4620000"));
        QCOMPARE(list("cboChannel", 0)->currentText(), QString("12.5K"));
        QCOMPARE(label("lblPLLR"), QString("1801"));
        QCOMPARE(label("lblPLLN"), QString("11360"));
        QCOMPARE(label("lblMUTL"), QString("3"));
        QCOMPARE(label("lblCHANNEL", 0), QString("12.5KHz"));

        // Changing the spacing alone recomputes the PLL labels from the same frequency.
        list("cboChannel", 0)->setCurrentIndex(0);  // "10K"
        QCOMPARE(label("lblPLLR"), QString("1E01"));
        QCOMPARE(label("lblPLLN"), QString("15838"));

        // "Auto" picks a spacing itself, and the caption shows the one it chose.
        list("cboChannel", 0)->setCurrentIndex(2);  // "Auto"
        QCOMPARE(label("lblCHANNEL", 0), QString("12.5KHz"));
        // "Frequency Modification Enable" is on the Alerts and Status page, hidden behind this one:
        // whether it shows there.
        QWidget* status = form->control("picSet2");
        // isVisibleTo answers relative to the page behind, so it works even though picSet2 is not
        // on screen.
        QVERIFY(!form->control("chkCtl", 4)->isVisibleTo(status));
        QCOMPARE(int(rig->image.get_bits(0x036, 0, 1)), 1);

        // The third band hides the spacing list, switches the baud list and lets the Frequency
        // Modification box show; none of the three band changes raises a message.
        list("cboDft")->setCurrentIndex(2);
        QCOMPARE(box("txtFreq")->text(), QString("9310125"));
        QCOMPARE(label("lblPLLN"), QString("23882"));
        QCOMPARE(list("cboCtl", 9)->currentText(), QString("2400 bps"));
        QVERIFY(!form->control("cboChannel", 0)->isVisible());
        QVERIFY(form->control("chkCtl", 4)->isVisibleTo(status));
        QVERIFY(texts().empty());
    }

    void functionBitDialogEditsAGroup() {
        // Capcode 2's button opens its group; switching all enables off shows the note on close.
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->findChild<QLabel*>("lblCapcode")->text(),
                     QString("Capcode   Function Bit #2"));
            // Clicks only the enables that are set, so all four end up off whatever the group held
            // before.
            for (int i = 0; i < 4; ++i) {
                auto* en = dialog->findChild<QCheckBox*>(QString("chkFunEn_%1").arg(i));
                if (en->isChecked()) en->click();
            }
            dialog->findChild<QCheckBox*>("chkPri_0")->click();
            dialog->findChild<QComboBox*>("cboType_3")->setCurrentIndex(5);
            dialog->findChild<QComboBox*>("cboDisp_1")->setCurrentIndex(3);
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        qobject_cast<QPushButton*>(form->control("cmdFunc", 0))->click();
        // The four enables read back as a clear low nibble, and the priority click shows as bit 7
        // of the same byte.
        QCOMPARE(rig->image[0x38C] & 0x0F, 0);
        QCOMPARE(rig->image[0x38C] & 0x80, 0x80);
        // List entry 5 is stored as code 7, so the list position and the stored code are different
        // numbers.
        QCOMPARE(int(rig->image[0x3A3]), 7);
        QCOMPARE(label("tlblFunEn", 0), QString("----"));
        QCOMPARE(label("tlblType", 0).right(1), QString("5"));
        QCOMPARE(label("tlblDisp", 0), QString("AIAA"));
        // Only the first capcode row shows the note, because its group is the one that had every
        // enable switched off.
        QVERIFY(form->control("EnToolTip", 0)->isVisible());
        QVERIFY(!form->control("EnToolTip", 3)->isVisible());
    }

    void capcodeFiveAndSixTypes() {
        // The capcode 5 and 6 type lists on the page write their bytes directly, with the same
        // 5-to-7 mapping as the dialog; entry 0 stores 0.
        list("cboType", 1)->setCurrentIndex(5);  // "Mail Drop 5"
        QCOMPARE(int(rig->image[0x3AD]), 7);
        list("cboType", 0)->setCurrentIndex(0);
        QCOMPARE(int(rig->image[0x3AC]), 0);
    }
};

QTEST_MAIN(CodePageTest)
#include "code_page_test.moc"
