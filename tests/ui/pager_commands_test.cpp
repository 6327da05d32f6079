// The Pager menu, Modify and Write Mode and the space bar, driving the real main window and the
// programming dialog against the simulated pager.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "editors/capcode.h"
#include "sim_rig.h"

using namespace rv617;

// Each slot drives the main window of a freshly started rig, then checks the messages the host was
// asked to show, the image and the simulated pager memory.
class PagerCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SimRig> rig;
    Form1* form = nullptr;
    // Filled by drive_auto_dialog while the dialog is still open, so the tests can check its
    // labels after Exit has closed it.
    struct AutoLabels {
        QString first;
        bool first_shown = false, second_shown = false;
    } labels;

    std::vector<std::string> texts() const { return rig->host.texts(); }
    QRadioButton* option(const char* name) {
        return qobject_cast<QRadioButton*>(form->control(name));
    }

    // While the next dialog is open: press its Write button `writes` times, then Exit.
    void drive_auto_dialog(int writes) {
        auto* timer = new QTimer(this);
        timer->setInterval(0);
        connect(timer, &QTimer::timeout, this, [this, timer, writes] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* write = dialog->findChild<QPushButton*>("cmdWrite");
            if (!write || !write->isVisible()) return;
            // Stopped before clicking, so later timeouts cannot act on the same dialog a second
            // time.
            timer->stop();
            for (int i = 0; i < writes; ++i) write->click();
            labels = {dialog->findChild<QLabel*>("lblAuto1")->text(),
                      dialog->findChild<QLabel*>("lblAuto1")->isVisible(),
                      dialog->findChild<QLabel*>("lblAuto2")->isVisible()};
            dialog->findChild<QPushButton*>("cmdExit")->click();
            // deleteLater rather than delete, because the timer is still inside its own timeout
            // signal here.
            timer->deleteLater();
        });
        timer->start();
    }

  private slots:
    void init() {
        rig = test::started_rig();
        form = rig->form.get();
    }
    void cleanup() { rig.reset(); }

    void startUpWithoutBoardReportsOnceAndOpens() {
        // The rig started in init is dropped and a bare one is built, so the fault is in place
        // before start() runs.
        rig.reset();
        rig = std::make_unique<test::SimRig>();
        rig->pager.faults.stuck = SimFaults::Stuck::SdaLow;
        rig->start();
        // Exactly one message: the failure is reported once, and start-up still goes on to show
        // the window and store the logo.
        QCOMPARE(texts(), std::vector<std::string>{"The Board is not responding!"});
        QVERIFY(rig->form->isVisible());
        QCOMPARE(rig->image[0x100], 0x05);  // logo centred and stored
        QVERIFY(!rig->state.contrast_touched);
    }

    void spaceInWriteModeWritesAndVerifies() {
        option("WriteOpt")->click();
        store_capcode(rig->image, 0, 42);
        QTest::keyClick(form->control("picSet1"), Qt::Key_Space);
        QCOMPARE(texts(), std::vector<std::string>{"Verify Success!"});
        QCOMPARE(rig->pager.memory(), rig->image.bytes());
        // The address box shows the capcode zero-padded to seven digits, so 42 appears as 0000042.
        QCOMPARE(qobject_cast<QLineEdit*>(form->control("txtAddr", 0))->text(), QString("0000042"));
        QVERIFY(rig->pager.violations().empty());

        // Then Verfy on the same pager without edits.
        rig->host.messages.clear();
        // A Verify with no edits in between must still match, since the write left the pager equal
        // to the image.
        form->pager_command(PagerOp::Verify);
        QCOMPARE(texts(), std::vector<std::string>{"Verify Success!"});
    }

    void capcodeWithoutFunctionBitsShowsDisabledAfterWrite() {
        rig->image[0x38C] &= 0xF0;  // capcode 2: no function bit enabled
        // With bit 7 of 0x363 set, chkCtl 11 shows ticked; after the write both it and the pager's
        // copy of the bit must be clear, since capcode 2 has no function bit enabled.
        rig->image[0x363] |= 0x80;
        form->init_ctl();
        QVERIFY(qobject_cast<QCheckBox*>(form->control("chkCtl", 11))->isChecked());
        option("WriteOpt")->click();
        form->pager_command(PagerOp::Write);
        QCOMPARE(texts(), std::vector<std::string>{"Verify Success!"});
        QVERIFY(!qobject_cast<QCheckBox*>(form->control("chkCtl", 11))->isChecked());
        QCOMPARE(rig->pager.memory()[0x363] & 0x80, 0);
    }

    void f4InModifyModeIsRefused() {
        QVERIFY(option("ModifyOpt")->isChecked());
        const auto before = rig->pager.memory();
        QAction* write = form->findChild<QAction*>("mnuEB");
        // The action must carry F4; triggering it in Modify Mode must show the refusal and leave
        // the pager memory as it was.
        QCOMPARE(write->shortcut(), QKeySequence(Qt::Key_F4));
        write->trigger();
        QCOMPARE(texts(), std::vector<std::string>{"Modify Mode can not write! Please check!"});
        QCOMPARE(rig->pager.memory(), before);

        // A space in Modify Mode, away from the Write Mode option, does nothing.
        rig->host.messages.clear();
        QTest::keyClick(form->control("picSet1"), Qt::Key_Space);
        QVERIFY(rig->host.messages.empty());
    }

    void writeModeDisablesTheEditor() {
        option("WriteOpt")->click();
        // The one-argument form of control takes the index inside the name, as in txtAddr_0.
        for (const char* name : {"txtAddr_0", "txtFreq", "cboDft", "cboCtl_9", "chkCtl_17",
                                 "optAuto1", "cmdFunc_3", "cboType_0"})
            QVERIFY2(!form->control(name)->isEnabled(), name);
        // These stay enabled in Write Mode; clicking ModifyOpt below must re-enable the editors.
        for (const char* name : {"ModifyOpt", "WriteOpt", "EMoptStatus", "picSet1"})
            QVERIFY2(form->control(name)->isEnabled(), name);
        QVERIFY(form->findChild<QAction*>("mnuEB1")->isEnabled());
        option("ModifyOpt")->click();
        QVERIFY(form->control("txtAddr_0")->isEnabled());
        QVERIFY(form->control("optAuto1")->isEnabled());
    }

    void refusedFrequencyDropsTheNextCommand() {
        // The pager holds what the window would write: the factory tone 0xED as "Tone 1" stores it.
        rig->pager.memory()[0x0F7] = 1;
        auto* freq = qobject_cast<QLineEdit*>(form->control("txtFreq"));
        freq->setFocus();
        // 1800001 is one above the top of the range the error message names, and typing alone must
        // not raise the message.
        QTest::keyClicks(freq, "1800001");
        QVERIFY(rig->host.messages.empty());
        // The check comes with the next command, which is dropped instead of run once the message
        // is shown.
        form->pager_command(PagerOp::Verify);
        QCOMPARE(texts(), std::vector<std::string>{
                              "Frequency setting error(1300000 < = Frequency < =1800000 )"});
        QVERIFY(!rig->state.cmd_veto);  // the dropped command lowered it

        rig->host.messages.clear();
        // With cmd_veto lowered, the following Verify runs normally and matches the pager.
        form->pager_command(PagerOp::Verify);
        QCOMPARE(texts(), std::vector<std::string>{"Verify Success!"});
    }

    void verifyAfterAutoIncreaseFindsTheNextCapcode() {
        qobject_cast<QCheckBox*>(form->control("optAuto1"))->click();
        QVERIFY(rig->state.auto_inc1);
        option("WriteOpt")->click();
        store_capcode(rig->image, 0, 1234);
        // Armed before the key press that opens the dialog; two Write presses follow.
        drive_auto_dialog(2);
        QTest::keyClick(form->control("picSet1"), Qt::Key_Space);
        QCOMPARE(texts(), (std::vector<std::string>{"Verify Success!", "Verify Success!"}));
        // Each Write press ends in a verify and steps the capcode once, so 1234 becomes 1236 in
        // the image; the last pager written holds 1235, and its low byte 0xD3 (1235 is 0x4D3) is
        // checked at 0x362.
        QCOMPARE(capcode_value(rig->image, 0), 1236u);
        QCOMPARE(qobject_cast<QLineEdit*>(form->control("txtAddr", 0))->text(), QString("0001236"));
        QCOMPARE(rig->pager.memory()[0x362], 0xD3);  // the last pager got 1235
        QCOMPARE(labels.first, QString(" 1st capcode : 0001235"));
        QVERIFY(labels.first_shown);
        QVERIFY(!labels.second_shown);

        rig->host.messages.clear();
        form->pager_command(PagerOp::Verify);
        // The image now holds 1236 while the pager holds 1235, so a plain Verify must fail.
        QCOMPARE(texts(), std::vector<std::string>{"Verify Error!"});
    }

    void germanPromptsAreTranslatedAroundWriteAndRead() {
        // Sets the low four bits of 0x03A to 8 and keeps the high four; 8 is the code that
        // choosing German writes there in the prompt tests.
        rig->image[0x03A] = static_cast<std::uint8_t>((rig->image[0x03A] & 0xF0) | 8);
        rig->image[0x120] = 196;  // Ä in the editor
        rig->image[0x114] = 214;
        option("WriteOpt")->click();
        form->pager_command(PagerOp::Write);
        QCOMPARE(texts(), std::vector<std::string>{"Verify Success!"});
        // On the way out the write turns 196 into 91 and 214 into 92 in the pager, while the image
        // keeps 196.
        QCOMPARE(rig->pager.memory()[0x120], 91);
        QCOMPARE(rig->pager.memory()[0x114], 92);  // every byte of the region alike
        QCOMPARE(rig->image[0x120], 196);

        rig->host.messages.clear();
        // With 0x390 set to 4 in the pager, the read must switch the band to 400-499MHz and the
        // multiplier to 3.
        rig->pager.memory()[0x390] = 4;
        form->pager_command(PagerOp::Read);
        QCOMPARE(texts(), std::vector<std::string>{"Read success!"});
        // The read turns the pager's codes back, so the editor again holds 196 and 214.
        QCOMPARE(rig->image[0x120], 196);
        QCOMPARE(rig->image[0x114], 214);
        QCOMPARE(qobject_cast<QComboBox*>(form->control("cboDft"))->currentText(),
                 QString("400-499MHz"));
        QCOMPARE(int(rig->state.pll_mult), 3);
        // The band's own spacing list shows, with its entries.
        auto* channel = qobject_cast<QComboBox*>(form->control("cboChannel", 0));
        QVERIFY(channel->isVisible());
        QCOMPARE(channel->itemText(1), QString("12.5K"));
    }

    void readWithUnknownBandCodeKeepsTheBand() {
        // A band code with no list entry leaves the band list and pll_mult as they were:
        // 130-180MHz and 2.
        rig->pager.memory()[0x390] = 2;
        form->pager_command(PagerOp::Read);
        QCOMPARE(texts(), std::vector<std::string>{"Read success!"});
        QCOMPARE(qobject_cast<QComboBox*>(form->control("cboDft"))->currentText(),
                 QString("130-180MHz"));
        QCOMPARE(int(rig->state.pll_mult), 2);
    }
};

QTEST_MAIN(PagerCommandsTest)
#include "pager_commands_test.moc"
