// The Qt message box: the message text stays exactly as the core gave it, the reason from the
// layer below folds out as the box's detailed text, and the answer comes back.
#include "ui/widgets/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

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
};

QTEST_MAIN(QtHostTest)
#include "qt_host_test.moc"
