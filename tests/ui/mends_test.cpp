// What an operator saw go wrong on the main window, each pinned down: lists that kept an earlier
// image's entry or ignored a re-pick, a stored frequency cut short, the function-bit dialog's
// title, and read-outs that screen readers could not announce.
#include <QAccessible>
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

// Each slot works on a fresh started rig made in init and dropped in cleanup, so image edits never
// carry from one test into the next.
class MendsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SimRig> rig;
    // Borrowed from rig->form, so it dangles once cleanup resets the rig and is set again in every
    // init.
    Form1* form = nullptr;

    QComboBox* list(const char* name, int i = -1) {
        return qobject_cast<QComboBox*>(form->control(name, i));
    }
    // The operator picks entry index from the list's popup.
    void pick(QComboBox* l, int index) {
        // setCurrentIndex never emits activated, and for the index already shown it emits nothing
        // at all, so activated is raised by hand; that is how the re-pick tests below reach the
        // form's pick handling.
        l->setCurrentIndex(index);
        emit l->activated(index);
    }

  private slots:
    void init() {
        rig = test::started_rig();
        form = rig->form.get();
    }
    void cleanup() { rig.reset(); }

    // Known codes must select their entries; unknown codes must leave both lists at -1, and the
    // decode must not write anything back into the image.
    void unlistedValuesShowNoSelectionAndStoreNothing() {
        rig->image[0x3AC] = 6;                // capcode 5: "Mail Drop 4"
        rig->image.put_bits(0x035, 4, 2, 4);  // capcode 5 display: "Alpha"
        form->init_ctl();
        QCOMPARE(list("cboType", 0)->currentText(), QString("Mail Drop 4"));
        QCOMPARE(list("cboCtl", 1)->currentText(), QString("Alpha"));

        rig->image[0x3AC] = 2;                // no entry for 2
        rig->image.put_bits(0x035, 4, 5, 4);  // no entry for 5
        // The snapshot is taken before the second decode, so the comparison below catches any byte
        // that decode rewrites.
        const PagerImage before = rig->image;
        form->init_ctl();
        QCOMPARE(list("cboType", 0)->currentIndex(), -1);
        QCOMPARE(list("cboCtl", 1)->currentIndex(), -1);
        QCOMPARE(rig->image, before);
    }

    void choosingTheShownTypeStoresIt() {
        QComboBox* type = list("cboType", 0);
        pick(type, 4);  // "Mail Drop 4"
        QCOMPARE(int(rig->image[0x3AC]), 6);
        // The second pick keeps the same index, so only activated can store; getting 6 back shows
        // the pick writes the entry's value instead of skipping an unchanged index.
        rig->image[0x3AC] = 0x77;  // changed under the list, which still shows "Mail Drop 4"
        pick(type, 4);
        QCOMPARE(int(rig->image[0x3AC]), 6);
    }

    void rePickingTheBandOrSpacingLoadsItsDefaultsAgain() {
        QLineEdit* freq = qobject_cast<QLineEdit*>(form->control("txtFreq"));
        freq->setFocus();
        QTest::keyClicks(freq, "1600000");
        // Moving focus away ends the edit, and processEvents delivers the focus change, so the
        // typed frequency is stored before it is checked.
        form->control("picSet1")->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(rig->image.get(mm::kFrequency), 1600000u);

        pick(list("cboDft"), 0);  // the band already shown
        QCOMPARE(rig->image.get(mm::kFrequency), 1530000u);
        QCOMPARE(freq->text(), QString("1530000"));

        freq->setFocus();
        QTest::keyClicks(freq, "1600000");
        form->control("picSet1")->setFocus();
        QCoreApplication::processEvents();
        // Re-picking the spacing list at its current index reloads the band default as well,
        // overwriting the typed 1600000.
        pick(list("cboChannel", 0), list("cboChannel", 0)->currentIndex());
        QCOMPARE(rig->image.get(mm::kFrequency), 1530000u);
        QVERIFY(rig->host.messages.empty());
    }

    void aPickFromTheKeyboardChangesTheBand() {
        QComboBox* band = list("cboDft");
        band->setFocus();
        QTest::keyClick(band, Qt::Key_Down);  // the operator's own pick: change and activation
        QCOMPARE(band->currentIndex(), 1);
        // Dividing by 1000000 keeps only the leading megahertz digits, so any default from 4000000
        // to 4999999 passes.
        QCOMPARE(rig->image.get(mm::kFrequency) / 1000000, 4u);
        QCOMPARE(int(rig->state.pll_mult), 3);
        QVERIFY(rig->host.messages.empty());
    }

    void eightStoredDigitsAreShownWhole() {
        // The first byte 0x0A must become the two digits 10 and each of the six others one digit,
        // so 10 5 3 0 0 0 0 reads 10530000.
        const std::uint8_t digits[] = {0x0A, 5, 3, 0, 0, 0, 0};
        for (int i = 0; i < 7; ++i) rig->image[0x390 + i] = digits[i];
        form->init_ctl();
        QCOMPARE(qobject_cast<QLineEdit*>(form->control("txtFreq"))->text(), QString("10530000"));
    }

    void functionBitDialogCarriesItsTitle() {
        QString title;
        // The zero-delay timer runs at the next event-loop pass, which comes while the dialog
        // opened by the click is up; rejecting it ends the dialog, and if no modal widget is found
        // the title stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            title = dialog->windowTitle();
            dialog->reject();
        });
        qobject_cast<QPushButton*>(form->control("cmdFunc", 3))->click();
        QCOMPARE(title, QString("Capcode Function Bit Setting"));
    }

    void readOutsAnnounceTheirValues() {
        form->init_ctl();
        auto name = [&](const char* control, int i = -1) {
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(form->control(control, i));
            // A control with no accessible interface yields an empty name, so the comparison fails
            // instead of dereferencing null.
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(name("lblPLLR"), "R: " + qobject_cast<QLabel*>(form->control("lblPLLR"))->text());
        QCOMPARE(name("lblPLLN"), "N: " + qobject_cast<QLabel*>(form->control("lblPLLN"))->text());
        QCOMPARE(name("lblMUTL"), QString("MUTL: 2"));
        QCOMPARE(name("lblCHANNEL", 0), QString("Channel spacing 5KHz"));
        QCOMPARE(name("tlblFunEn", 3),
                 "En: capcode 1 " + qobject_cast<QLabel*>(form->control("tlblFunEn", 3))->text());
    }
};

QTEST_MAIN(MendsTest)
#include "mends_test.moc"
