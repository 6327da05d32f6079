// The Qt message box: the message text stays exactly as the core gave it, the reason from the
// layer below folds out as the box's detailed text, and the answer comes back.
#include "ui/widgets/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "ui/widgets/entry_box.h"

using namespace rv617;

class QtHostTest : public QObject {
    Q_OBJECT

    // Runs action on the message box once it is open.
    static void when_open(std::function<void(QMessageBox*)> action) {
        QTimer::singleShot(0, [action] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    action(box);
                    return;
                }
            QFAIL("no message box open");
        });
    }

  private slots:
    void detailFoldsOutUnderTheMessage() {
        QtHost host(nullptr);
        QString text, informative, detail, title;
        when_open([&](QMessageBox* box) {
            text = box->text();
            informative = box->informativeText();
            detail = box->detailedText();
            title = box->windowTitle();
            box->accept();
        });
        host.tell("Capcode1Transmit Error!", Icon::Critical, "no listener at address 19");
        QCOMPARE(text, QString("Capcode1Transmit Error!"));
        QCOMPARE(detail, QString("no listener at address 19"));
        QVERIFY(informative.isEmpty());
        QCOMPARE(title, QString("RV617T"));
    }

    void yesNoAnswers() {
        QtHost host(nullptr);
        when_open([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
        QVERIFY(!host.ask("Save?"));
        when_open([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        QVERIFY(host.ask("Save?"));
    }

    // Once the box is answered the control the operator was on has the focus again; a text box
    // being typed into goes on with its entry (it is not entered afresh).
    void theFocusComesBackAfterTheBox() {
        QWidget window;
        auto* box = new EntryBox(&window);
        int entered = 0;
        box->on_focus_in = [&entered] { ++entered; };
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(box, "12");
        QtHost host(&window);
        when_open([](QMessageBox* m) { m->accept(); });
        host.tell("Please insert a decimal numeric!", Icon::Warning);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->text(), QString("12"));
        QCOMPARE(entered, 1);
    }
};

QTEST_MAIN(QtHostTest)
#include "qt_host_test.moc"
