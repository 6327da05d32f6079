// A list choice runs its handler once for every choice: a change from code, an operator's pick
// that changes the entry, and an operator's re-pick of the shown entry.
#include "ui/widgets/choice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest>

using namespace rv617;

class ChoiceTest : public QObject {
    Q_OBJECT

  private slots:
    void onceForEveryChoice() {
        QComboBox list;
        list.addItems({"a", "b", "c"});
        list.setCurrentIndex(-1);
        std::vector<int> runs;
        on_choice(&list, &list, [&](int i) { runs.push_back(i); });
        list.show();
        list.setFocus();

        list.setCurrentIndex(0);  // from code
        QCOMPARE(runs, std::vector<int>{0});
        emit list.activated(0);  // re-picked at once: runs again
        QCOMPARE(runs, (std::vector<int>{0, 0}));

        QTest::keyClick(&list, Qt::Key_Down);  // the operator's pick of another entry
        QCoreApplication::processEvents();
        QCOMPARE(runs, (std::vector<int>{0, 0, 1}));
        emit list.activated(1);  // a later re-pick of the shown entry
        QCOMPARE(runs, (std::vector<int>{0, 0, 1, 1}));

        // A pick in the open popup with Enter: the popup acts on the key before the list sees
        // it, and the handler still runs once.
        list.showPopup();
        list.view()->setCurrentIndex(list.model()->index(2, 0));
        QTest::keyClick(list.view(), Qt::Key_Return);
        QCOMPARE(list.currentIndex(), 2);
        QCOMPARE(runs, (std::vector<int>{0, 0, 1, 1, 2}));
    }
};

QTEST_MAIN(ChoiceTest)
#include "choice_test.moc"
