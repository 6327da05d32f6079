// The main window for keyboard and screen-reader users: Tab and Shift+Tab go through the front
// page as it reads and reach nothing that is not showing; the focus comes back after a dialog;
// every interactive control of every page and dialog has a name of its own for a screen reader.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "sim_rig.h"
#include "ui/dialogs/about.h"
#include "ui/dialogs/form2_dialog.h"
#include "ui/dialogs/form3_window.h"
#include "ui/dialogs/form5_dialog.h"
#include "ui/dialogs/form6_dialog.h"
#include "ui/widgets/focus_order.h"

using namespace rv617;

namespace {

// An interactive control found in the accessibility tree.
struct Found {
    QString name;
    QAccessible::Role role;
    QString where;  // the object name, for the failure message
    bool item;      // an item of a list, told apart by its place in it
};

bool interactive(QAccessible::Role r) {
    switch (r) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::PageTab:
        case QAccessible::ListItem:
        case QAccessible::MenuItem:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
            return true;
        default:
            return false;
    }
}

void walk(QAccessibleInterface* i, QList<Found>& out) {
    if (!i || !i->isValid() || i->state().invisible) return;
    if (interactive(i->role()))
        out.append({i->text(QAccessible::Name), i->role(),
                    i->object() ? i->object()->objectName() : QString(),
                    i->role() == QAccessible::ListItem});
    for (int c = 0; c < i->childCount(); ++c) walk(i->child(c), out);
}

// Fails on a nameless interactive control, or two with the same name (list items may repeat a
// name: a screen reader tells their place in the list).
QString name_problems(QWidget* window) {
    QList<Found> found;
    walk(QAccessible::queryAccessibleInterface(window), found);
    QStringList problems;
    QHash<QString, QString> seen;
    for (const Found& f : found) {
        if (f.name.trimmed().isEmpty()) {
            problems << "nameless " + f.where;
            continue;
        }
        if (f.item) continue;
        if (seen.contains(f.name))
            problems << "\"" + f.name + "\" names " + seen[f.name] + " and " + f.where;
        seen.insert(f.name, f.where);
    }
    if (found.isEmpty()) problems << "no control found";
    return problems.join("; ");
}

}  // namespace

class KeyboardAndReaderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SimRig> rig;
    Form1* form = nullptr;

    QWidget* back() { return form->control("picTabBack"); }
    QWidget* front_page() {
        for (const char* name : {"picSet1", "picSet2", "picSet5", "picSet6"})
            if (form->control(name)->isVisible()) return form->control(name);
        return nullptr;
    }
    // The controls Tab should reach: every showing one that takes the focus by Tab, of a radio
    // group the checked one only, in the order of the design.
    QList<QWidget*> expected_stops() {
        QList<QWidget*> out;
        for (QWidget* w : design_tab_order(back())) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (auto* r = qobject_cast<QRadioButton*>(w); r && !r->isChecked()) continue;
            out.append(w);
        }
        return out;
    }
    QList<QWidget*> press(Qt::Key key, int times) {
        QList<QWidget*> seen;
        for (int n = 0; n < times; ++n) {
            QTest::keyClick(QApplication::focusWidget(), key);
            seen.append(QApplication::focusWidget());
        }
        return seen;
    }

  private slots:
    void init() {
        rig = test::started_rig();
        form = rig->form.get();
    }
    void cleanup() { rig.reset(); }

    void tabFollowsTheFrontPageOnly() {
        for (auto page : {Form1::TabPage::CodeAndFeatures, Form1::TabPage::AlertsAndStatus,
                          Form1::TabPage::PromptsEdit}) {
            form->show_tab(page);
            const QList<QWidget*> stops = expected_stops();
            QVERIFY(stops.size() > 10);
            // From the page, Tab goes round once through every stop in order, and Shift+Tab back.
            const QList<QWidget*> forward = press(Qt::Key_Tab, int(stops.size()));
            const int first = int(forward.indexOf(stops.first()));
            QVERIFY(first >= 0);
            QList<QWidget*> round = forward.mid(first) + forward.mid(0, first);
            QCOMPARE(round, stops);
            for (QWidget* w : forward) {
                QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
                QVERIFY(w->parentWidget() == back() ||
                        w->parentWidget()->objectName() == "picTabs" ||
                        front_page()->isAncestorOf(w));
            }
            const QList<QWidget*> backward = press(Qt::Key_Backtab, int(stops.size()));
            QList<QWidget*> reversed(backward.rbegin(), backward.rend());
            const int at = int(reversed.indexOf(stops.first()));
            QCOMPARE(reversed.mid(at) + reversed.mid(0, at), stops);
        }
        // Reading order on the Code and Features page: the capcode rows one after the other.
        form->show_tab(Form1::TabPage::CodeAndFeatures);
        const QList<QWidget*> stops = expected_stops();
        const auto index = [&](const char* name) { return stops.indexOf(form->control(name)); };
        QVERIFY(index("cboDft") < index("txtFreq"));
        QVERIFY(index("txtFreq") < index("cboCtl_9"));
        QVERIFY(index("txtAddr_0") < index("chkCtl_10"));
        QVERIFY(index("chkCtl_10") < index("cmdFunc_3"));
        QVERIFY(index("cmdFunc_3") < index("txtAddr_1"));
        QVERIFY(index("EMoptStatus") < index("cboDft"));
        QVERIFY(index("txtAddr_0") < 8);  // Cap #1 is near, not 37 presses away
    }

    void hiddenPagesTakeNoFocusAndSpaceChangesNothingBehind() {
        // From Code and Features, no number of Tab presses reaches the Alerts and Status page.
        QCheckBox* freqMod = qobject_cast<QCheckBox*>(form->control("chkCtl", 4));
        const bool before = freqMod->isChecked();
        form->control("txtAddr_0")->setFocus();
        for (QWidget* w : press(Qt::Key_Tab, 60)) {
            QVERIFY2(!form->control("picSet2")->isAncestorOf(w), qPrintable(w->objectName()));
            if (qobject_cast<QCheckBox*>(w)) QTest::keyClick(w, Qt::Key_Space);
        }
        QCOMPARE(freqMod->isChecked(), before);
    }

    void theFocusComesBackAfterDialogs() {
        // About, from the band list.
        form->control("cboDft")->setFocus();
        form->about_shown = [](QDialog* about) {
            QTimer::singleShot(0, about->findChild<QPushButton*>("cmdOK"), &QPushButton::click);
        };
        form->show_about();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), form->control("cboDft"));

        // A Pager command from a list: back to the list once the dialog and its box are done.
        form->control("cboCtl_9")->setFocus();
        form->pager_command(PagerOp::Read);
        QCoreApplication::processEvents();
        QCOMPARE(rig->host.texts().back(), std::string("Read success!"));
        QCOMPARE(QApplication::focusWidget(), form->control("cboCtl_9"));
        // From a capcode box, which the command leaves so that its entry counts: the background.
        form->control("txtAddr_2")->setFocus();
        form->pager_command(PagerOp::Read);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), back());

        // The function-bit and alert-length dialogs give it back to their buttons.
        for (const char* name : {"cmdFunc_0", "cmdAlert"}) {
            auto* button = qobject_cast<QPushButton*>(form->control(name));
            button->setFocus();
            QTimer::singleShot(0, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    d->accept();
            });
            button->click();
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), button);
        }

        // File, Open's own dialog, cancelled.
        QtFileChooser files(form);
        form->control("txtGPIB")->setFocus();
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        QVERIFY(!files.choose_open(QDir::tempPath().toStdString()));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), form->control("txtGPIB"));
    }

    void everyControlOfEveryPageHasANameOfItsOwn() {
        for (auto page : {Form1::TabPage::CodeAndFeatures, Form1::TabPage::AlertsAndStatus,
                          Form1::TabPage::PromptsEdit}) {
            form->show_tab(page);
            QCOMPARE(name_problems(form), QString());
        }
        // The Russian page and its keyboard.
        qobject_cast<QComboBox*>(form->control("cboLng"))->setCurrentIndex(4);
        form->show_tab(Form1::TabPage::PromptsEdit);
        QCOMPARE(name_problems(form), QString());
        auto* keyboard = form->findChild<Form3*>("Form3");
        QVERIFY(keyboard);
        QCOMPARE(name_problems(keyboard), QString());
    }

    void everyDialogHasNamesOfItsOwn() {
        Form5 bits(rig->image, rig->state, 3, form);
        bits.show();
        QCOMPARE(name_problems(&bits), QString());
        Form6 alerts(rig->image, form);
        alerts.show();
        QCOMPARE(name_problems(&alerts), QString());
        frmAbout about("130-180MHz", "400-499MHz", form);
        about.show();
        QCOMPARE(name_problems(&about), QString());
        Form2 program(rig->link, rig->state, rig->image, rig->host, *form, nullptr, form);
        program.show();                                   // not run: no event-loop turn
        for (const char* name : {"cmdWrite", "cmdExit"})  // as in auto-increase mode
            program.findChild<QPushButton*>(name)->show();
        QCOMPARE(name_problems(&program), QString());
        program.hide();
    }

    void namesLabelsValuesAndTabs() {
        const auto a = [&](const char* name) {
            return QAccessible::queryAccessibleInterface(form->control(name));
        };
        // Lists by their label, with the entry as the value.
        QCOMPARE(a("cboDft")->text(QAccessible::Name), QString("Range Of Frequency"));
        QCOMPARE(a("cboDft")->text(QAccessible::Value), QString("130-180MHz"));
        QCOMPARE(a("cboCtl_9")->text(QAccessible::Name), QString("POCSAG Signal Baud Rate"));
        QCOMPARE(a("cboCtl_9")->text(QAccessible::Value), QString("1200 bps"));
        QVERIFY(!a("cboCtl_9")->text(QAccessible::Description).contains("range of frequency"));
        QCOMPARE(a("cboCtl_1")->text(QAccessible::Name), QString("Capcode 5 display"));
        QCOMPARE(a("cboCtl_7")->text(QAccessible::Name), QString("Capcode 6 display"));
        // The "ON" and "Priority" boxes by their capcode, their captions as they were.
        for (int i = 0; i < 6; ++i) {
            QWidget* on = form->control("chkCtl", 10 + i);
            QCOMPARE(QAccessible::queryAccessibleInterface(on)->text(QAccessible::Name),
                     QString("Capcode %1 enabled").arg(i + 1));
            QCOMPARE(qobject_cast<QCheckBox*>(on)->text(), QString("ON"));
        }
        QCOMPARE(a("chkCtl_8")->text(QAccessible::Name), QString("Capcode 5 priority"));
        QCOMPARE(a("chkCtl_9")->text(QAccessible::Name), QString("Capcode 6 priority"));
        QCOMPARE(qobject_cast<QCheckBox*>(form->control("chkCtl_9"))->text(),
                 QString("Priority   "));

        // The tab strip: page tabs, the one in front selected and still there for a reader.
        QAccessibleInterface* strip = a("picTabs");
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QCOMPARE(strip->childCount(), 3);
        const auto tabs = [&] {
            QStringList out;
            for (int i = 0; i < strip->childCount(); ++i) {
                QAccessibleInterface* tab = strip->child(i);
                if (tab->role() != QAccessible::PageTab || tab->state().invisible)
                    return QStringList();
                out << tab->text(QAccessible::Name) + (tab->state().selected ? "*" : "");
            }
            return out;
        };
        QCOMPARE(tabs(), QStringList({"Code and Features*", "Alerts and Status", "Prompts Edit"}));
        strip->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(form->control("picSet2")->isVisible());
        QCOMPARE(tabs(), QStringList({"Code and Features", "Alerts and Status*", "Prompts Edit"}));
    }
};

QTEST_MAIN(KeyboardAndReaderTest)
#include "keyboard_and_reader_test.moc"
