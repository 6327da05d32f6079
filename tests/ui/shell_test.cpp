// The main window's frame on the offscreen platform: the splash window and its timers, the tabs,
// the background, the proportional re-layout, About, the contrast slider and the password box.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include "editors/normalise.h"
#include "sim_rig.h"
#include "ui/dialogs/about.h"
#include "ui/page_designs.h"
#include "ui/splash.h"
#include "ui/tab_background.h"
#include "ui/widgets/design_layout.h"
#include "ui/widgets/eb_slider.h"

using namespace rv617;

namespace {

// Everything the re-layout decides for one control.
struct Placed {
    // Pixel geometry within the background, as QWidget::geometry reports it after the re-layout.
    QRect geometry;
    // Point size, compared exactly, so a font scaled by one half must come out as exactly half the
    // design size.
    double font;
    // Defaulted equality lets whole maps of placements be compared in one QCOMPARE after a round
    // trip of resizes.
    bool operator==(const Placed&) const = default;
};

}  // namespace

// Each test slot gets a freshly started rig from init and drops it in cleanup, so window state,
// the pager image and recorded messages never carry over between slots; the helpers below reach
// controls by name through Form1::control.
class ShellTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SimRig> rig;
    // Non-owning view of rig->form, valid only between init and cleanup.
    Form1* form = nullptr;

    // picTabBack is the client area under the menu bar: its size is what client() sets and its
    // children are what placed() scans.
    QWidget* back() { return form->control("picTabBack"); }
    // qobject_cast returns null when the named control is not a ctlEBSlider, so a wrong name shows
    // up as a null pointer.
    ctlEBSlider* slider() { return qobject_cast<ctlEBSlider*>(form->control("Slider1")); }
    QLabel* label(const char* name) { return qobject_cast<QLabel*>(form->control(name)); }
    QLineEdit* pass() { return qobject_cast<QLineEdit*>(form->control("txtPass")); }
    // The four image bytes the password box writes, one digit per byte in the order shown; the
    // tests set 4, 0, 0, 2 here and the box displays 4002.
    std::array<int, 4> pass_bytes() {
        return {rig->image[0x37C], rig->image[0x37D], rig->image[0x37E], rig->image[0x37F]};
    }
    std::vector<std::string> texts() const { return rig->host.texts(); }

    // Every control that the re-layout places, with its geometry and font.
    QMap<QString, Placed> placed() {
        QMap<QString, Placed> out;
        // Only widgets carrying a designRect property take part in the proportional re-layout; all
        // others are left out of the map.
        for (QWidget* w : back()->findChildren<QWidget*>())
            if (w->property("designRect").isValid())
                out.insert(w->objectName(), {w->geometry(), w->font().pointSizeF()});
        return out;
    }
    // Resizes the window so that its client area (under the menu bar) is w x h pixels.
    void client(int w, int h) {
        // Adjusts the window by the difference between the wanted and the current client size, so
        // the sizes of the menu bar and frame need never be known.
        const QSize now = back()->size();
        form->resize(form->width() + w - now.width(), form->height() + h - now.height());
        // Lets the resize, and the re-layout it triggers, run before the size is checked.
        QCoreApplication::processEvents();
        // Records a failure if the platform did not grant exactly the client size asked for.
        QCOMPARE(back()->size(), QSize(w, h));
    }
    void enter_password_box() {
        // The password box lives on the Alerts and Status page, so that page is brought forward
        // before the box takes the focus.
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        pass()->setFocus();
        QCoreApplication::processEvents();
    }
    void leave() {
        // Moving the focus to the background is what makes the password box commit or restore its
        // text.
        back()->setFocus();
        QCoreApplication::processEvents();
    }

  private slots:
    void init() {
        // started_rig shows the window, runs its start-up and clears the start-up messages, so
        // every slot begins with none recorded.
        rig = test::started_rig();
        form = rig->form.get();
    }
    // SimRig declares its form last, so the window is destroyed before the station it refers to.
    void cleanup() { rig.reset(); }

    // The window's and each page's table together place every control once, in its container.
    void designTablesPlaceEachControlOnceInItsContainer() {
        // A name found in two tables, or twice in one, fails at once.
        QSet<QString> seen;
        for (DesignTable table : {kShellDesign, kCodePageDesign, kStatusPageDesign})
            for (const DesignRect& r : table) {
                const QString name = QString::fromLatin1(r.name);
                QVERIFY2(!seen.contains(name), qPrintable(name + " stands in two rows"));
                seen.insert(name);
                // findChild searches recursively, so a control nested inside a page is found from
                // the window.
                QWidget* w = form->findChild<QWidget*>(name);
                QVERIFY2(w, qPrintable(name + " is not built"));
                // The parent's object name must equal the table's parent column.
                QCOMPARE(w->parentWidget()->objectName(), QString::fromLatin1(r.parent));
            }
    }

    // The screen contrast and the password stand in the band at the foot of the frame "Alerts and
    // Status", clear of every other control; their own design places (Slider1 at 1785, 995,
    // 1020 x 135, txtPass at 7185, 1607, 525 x 330, the captions beside them) lie on the lists
    // and check boxes of the frame, so they stay moved (and the slider keeps the height that lets
    // its thumb be grabbed).
    void contrastAndPasswordStandClearOfTheOtherControls() {
        // Each row holds a control's design rectangle from before it was moved into the band.
        const struct {
            const char* name;
            QRect design;  // twips, in the frame
        } moved[] = {
            {"Label16", {150, 950, 1600, 255}},    {"Slider1", {1785, 995, 1020, 135}},
            {"lblValue", {2865, 935, 180, 255}},   {"lblContrast", {3060, 927, 700, 255}},
            {"Label6_7", {4380, 1667, 2700, 255}}, {"txtPass", {7185, 1607, 525, 330}},
        };
        // Lists the controls of the status page that sit inside fraStatus, leaving out the one
        // being checked.
        const auto others = [&](const QString& name) {
            QList<QPair<QString, QRect>> out;
            for (DesignTable table : {kStatusPageDesign})
                for (const DesignRect& r : table) {
                    const QString other = QString::fromLatin1(r.name);
                    if (QString::fromLatin1(r.parent) != "fraStatus" || other == name) continue;
                    out.append({other, QRect(r.left, r.top, r.width, r.height)});
                }
            return out;
        };
        for (const auto& m : moved) {
            // design_rect gives the control's entry in the current tables, which must exist for
            // every moved control.
            const DesignRect* now = design_rect(m.name);
            QVERIFY(now);
            const QRect place(now->left, now->top, now->width, now->height);
            QStringList covered;
            for (const auto& [other, rect] : others(m.name)) {
                // The current place must overlap no other control in the frame.
                QVERIFY2(!place.intersects(rect), qPrintable(QString(m.name) + " on " + other));
                // Collects the controls that the old design place would have covered.
                if (m.design.intersects(rect)) covered << other;
            }
            // If the old place covered nothing, the control could have stayed there, so at least
            // one overlap must justify the move.
            QVERIFY2(!covered.isEmpty(), qPrintable(QString(m.name) + " could stand at its place"));
        }
    }

    void splashShowsTheMainWindowThenClosesOnItsTimers() {
        int shown = 0;
        // The callback counts how often the splash asks for the main window to be shown.
        frmSplash splash([&shown] { ++shown; });
        QCOMPARE(splash.size(), QSize(365, 213));
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        auto* product = splash.findChild<QLabel*>("lblProductName");
        auto* platform = splash.findChild<QLabel*>("lblPlatformAndVersion");
        QCOMPARE(product->text(), QString("RV617T Programmer"));
        QCOMPARE(product->font().pointSizeF(), 19.5);
        QVERIFY(product->font().bold());
        QCOMPARE(platform->text(), QString("for Win 95/98/Me/NT/2000/XP Version 3.81"));
        QCOMPARE(platform->font().pointSizeF(), 10.5);
        QCOMPARE(splash.findChild<QWidget*>("BackgroundPicture")->geometry(),
                 QRect(1, 1, 363, 211));
        // Timer1 runs from construction; Timer2 starts only once enable_closing_timer is called.
        QCOMPARE(splash.Timer1.interval(), 500);
        QCOMPARE(splash.Timer2.interval(), 5000);
        QVERIFY(splash.Timer1.isActive());
        QVERIFY(!splash.Timer2.isActive());

        splash.show();
        // Showing the splash sets a wait cursor, which must be gone again once the splash closes.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The same timers with short intervals: no test waits half a second.
        splash.Timer1.setInterval(1);
        // QTRY_COMPARE turns the event loop until Timer1 has fired and shown the main window,
        // within the default timeout.
        QTRY_COMPARE(shown, 1);
        // Timer1 fires once and then stops.
        QVERIFY(!splash.Timer1.isActive());
        splash.enable_closing_timer();
        QVERIFY(splash.Timer2.isActive());
        // QTimer::setInterval on an active timer restarts it with the new interval, so the closing
        // timer fires almost at once.
        splash.Timer2.setInterval(1);
        QTRY_VERIFY(!splash.isVisible());
        QVERIFY(!splash.Timer2.isActive());
        // Closing the splash must not call the show callback a second time.
        QCOMPARE(shown, 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    void splashGivesWayToAStartUpMessage() {
        // A message box of the start-up would open under the splash, which stays on top.
        frmSplash splash([] {});
        splash.show();
        QDialog box;
        box.setModal(true);
        box.show();
        // Showing a modal dialog hides the splash and clears its wait cursor straight away, with
        // no turn of the event loop in between.
        QVERIFY(!splash.isVisible());
        QVERIFY(!QApplication::overrideCursor());
    }

    void splashClosingTimerStartsRightAfterTheBoardSearch() {
        // Built by hand rather than with started_rig, so that start_up runs with the hook already
        // installed.
        test::SimRig fresh;
        fresh.form = std::make_unique<Form1>(fresh.station);
        bool board_searched = false, table_looked_for = true;
        fresh.form->after_board_search = [&] {
            // When the hook runs, the board search must already have left its probes on the link.
            board_searched = !fresh.link_state.probes.empty();
            // No table path may be set yet, so the hook runs before any table is looked for.
            table_looked_for = !fresh.state.table_path.empty();
        };
        fresh.form->start_up();
        QVERIFY(board_searched);
        QVERIFY(!table_looked_for);
    }

    void startStateAndTheTabRoundTrip() {
        auto* code = form->findChild<QPushButton*>("EMoptCode");
        auto* status = form->findChild<QPushButton*>("EMoptStatus");
        auto* prompts = form->findChild<QPushButton*>("EMoptPrompts");
        for (QPushButton* b : {code, status, prompts})
            QVERIFY(b->styleSheet().contains("rgb(255, 192, 128)"));
        // Front to back at start: picSet1, picSet6, picSet2, picSet5.
        QStringList order;
        // children() lists siblings from back to front in stacking order, so prepending each page
        // yields the order from front to back.
        for (QObject* o : back()->children())
            if (o->objectName().startsWith("picSet")) order.prepend(o->objectName());
        QCOMPARE(order, QStringList({"picSet1", "picSet6", "picSet2", "picSet5"}));

        // Captures which tab buttons show and which page is in front at a point inside the pages.
        auto state = [&] {
            return std::tuple(code->isVisible(), status->isVisible(), prompts->isVisible(),
                              back()->childAt(QPoint(300, 200))->objectName());
        };
        // At start the code page is in front, so its own button is hidden while the other two
        // offer their pages.
        QVERIFY(!code->isVisible() && status->isVisible() && prompts->isVisible());
        const auto start = state();
        // Clicking a tab button brings its page forward and gives that page the focus.
        QTest::mouseClick(status, Qt::LeftButton);
        QCOMPARE(form->focusWidget(), form->control("picSet2"));
        QTest::mouseClick(code, Qt::LeftButton);
        // Returning to Code and Features restores exactly the start state.
        QCOMPARE(state(), start);
        QCOMPARE(form->focusWidget(), form->control("picSet1"));
        QCOMPARE(label("Label14_0")->text(), QString("Code and Features"));
    }

    void backgroundIsTiledAndTakesTheFocusUnderTheMouse() {
        // Tiles from the window's client size, both bounds included.
        const QList<QPoint> tiles = TabBackground::tiles(634, 435);
        QCOMPARE(tiles.size(), 7 * 5);
        QVERIFY(tiles.contains(QPoint(600, 400)));

        enter_password_box();
        // One digit is typed so that the box has something to commit when it loses the focus.
        QTest::keyClicks(pass(), "7");
        // Over a page the box keeps the focus; over the bare background it loses it.
        QTest::mouseMove(back(), form->control("picSet2")->geometry().center());
        QCOMPARE(form->focusWidget(), pass());
        QTest::mouseMove(back(), QPoint(3, 3));
        QCOMPARE(form->focusWidget(), back());
        // Losing the focus committed the typed 7, shown zero-padded to four digits.
        QCOMPARE(pass()->text(), QString("0007"));
    }

    void halfWidthHalvesLeftsWidthsAndFonts() {
        const QMap<QString, Placed> design = placed();
        // Only the width is halved; the height stays at design size, so tops and heights must come
        // out unchanged.
        client(kDesignClientWidth / kTwipsPerPixel / 2, kDesignClientHeight / kTwipsPerPixel);
        const QMap<QString, Placed> half = placed();
        // Converts design twips to whole pixels with std::lround, so halves round away from zero.
        const auto px = [](double twips) { return int(std::lround(twips / kTwipsPerPixel)); };
        for (QWidget* w : back()->findChildren<QWidget*>()) {
            const QVariant v = w->property("designRect");
            if (!v.isValid()) continue;
            const QRect d = v.toRect();
            // Combo boxes, the cbo names and coNum, keep the height they had at design size
            // instead of scaling.
            const bool list = w->objectName().startsWith("cbo") || w->objectName() == "coNum";
            const QRect expected(px(d.left() * 0.5), px(d.top()), px(d.width() * 0.5),
                                 list ? design[w->objectName()].geometry.height() : px(d.height()));
            // The prompt editor fits its boxes' widths to their fonts after every re-layout.
            const bool fitted =
                w->objectName().startsWith("txtPrompt") || w->objectName().startsWith("Picture1");
            QRect got = w->geometry();
            if (fitted) got.setWidth(expected.width());
            QVERIFY2(got == expected, qPrintable(w->objectName()));
            // Only controls with a design font scale their text, and that font must halve exactly.
            if (w->property("designFont").toDouble() > 0)  // picture cells have no text to scale
                QCOMPARE(half[w->objectName()].font, design[w->objectName()].font / 2);
        }
        // Keeps the loop from passing with nothing to check: the moved controls and the combo box
        // must be among the placed ones.
        QVERIFY(design.contains("Slider1") && design.contains("txtPass") &&
                design.contains("coNum"));
    }

    void minimiseRestoreAndManyResizesComeBackExactly() {
        const QMap<QString, Placed> design = placed();
        // Minimising shrinks the client area; restoring must rebuild every placement exactly, not
        // from the shrunken one.
        form->showMinimized();
        QCoreApplication::processEvents();
        form->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(placed(), design);

        const QSize size = back()->size();
        auto* random = QRandomGenerator::global();
        // Fifty random client sizes, each of which client() checks was granted.
        for (int i = 0; i < 50; ++i) client(random->bounded(200, 1400), random->bounded(150, 1000));
        client(size.width(), size.height());
        // Back at the starting size, every geometry and font must match, so any rounding drift
        // built up across the resizes would fail here.
        QCOMPARE(placed(), design);
    }

    void aboutShowsBothBandLines() {
        QStringList seen;
        // The hook receives the open dialog, reads its title and labels, then queues a click on OK
        // so that the modal dialog returns.
        form->about_shown = [&seen](QDialog* about) {
            seen << about->windowTitle();
            for (const char* name : {"lblTitle", "lblVersion", "Label2_1", "Label3", "Label5"})
                seen << about->findChild<QLabel*>(name)->text();
            // A zero-delay single shot fires only once the dialog's own event loop runs, and the
            // click then closes it.
            QTimer::singleShot(0, about->findChild<QPushButton*>("cmdOK"), &QPushButton::click);
        };
        // Triggering the menu action runs the dialog to its end, so seen is filled by the time
        // trigger returns.
        form->findChild<QAction*>("mnuAbout")->trigger();
        QCOMPARE(seen, QStringList({"About ", "RV617T Pager Programmer", "Version 3.81(2006.12.19)",
                                    " This program can be used for\n  model RV-617",
                                    "130-180MHz : Channel Spacing = 5KHz",
                                    "400-499MHz : Channel Spacing = 12.5KHz"}));
        QCOMPARE(form->findChild<QMenu*>("mnuHelp")->title(), QString("&Help"));
    }

    void sliderWritesAreClampedAndEachRaisesChanged() {
        QSignalSpy changed(slider(), &ctlEBSlider::Changed);
        // 12 lies above the range 1 to 8, so it is clamped to 8 and the stored byte follows.
        slider()->setValue(12);
        QCOMPARE(slider()->value(), 8);
        QCOMPARE(int(rig->image[0x0E9]), 8);
        slider()->setValue(0);
        // 0 is clamped up to 1.
        QCOMPARE(slider()->value(), 1);
        QCOMPARE(int(rig->image[0x0E9]), 1);
        // Setting 1 again still raises Changed: three writes give three signals, even when the
        // value does not change.
        slider()->setValue(1);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(label("lblValue")->text(), QString("1"));
        // Once the operator has set the contrast, the caption turns grey 70.
        QCOMPARE(label("lblContrast")->palette().color(QPalette::WindowText), QColor(70, 70, 70));
        QVERIFY(rig->state.contrast_touched);
    }

    void contrastDecode() {
        // The factory contrast 4: grey 20, not touched.
        QCOMPARE(slider()->value(), 4);
        QCOMPARE(label("lblValue")->text(), QString("4"));
        QCOMPARE(label("lblContrast")->palette().color(QPalette::WindowText), QColor(20, 20, 20));
        QVERIFY(!rig->state.contrast_touched);
        // contrast_ref holds the value the image had when it was loaded.
        QCOMPARE(int(rig->state.contrast_ref), 4);

        // A byte 0 shows 1, stores 1 and counts as set by the operator.
        rig->image[0x0E9] = 0;
        // normalise repairs the out-of-range byte and records the raw value; init_ctl then shows
        // the repaired one.
        normalise(rig->image, rig->state);  // as an opened table or a read pager is
        form->init_ctl();
        QCOMPARE(slider()->value(), 1);
        QCOMPARE(int(rig->image[0x0E9]), 1);
        // contrast_ref keeps the raw 0 from the image, not the repaired 1.
        QCOMPARE(int(rig->state.contrast_ref), 0);
        QVERIFY(rig->state.contrast_touched);
        QCOMPARE(label("lblContrast")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }

    void sliderByMouseAndKeyboard() {
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        ctlEBSlider* s = slider();
        QSignalSpy changed(s, &ctlEBSlider::Changed);
        // A click at the far left jumps straight to the minimum and puts the thumb at x 0.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(0, s->height() / 2));
        QCOMPARE(s->value(), 1);
        QCOMPARE(int(rig->image[0x0E9]), 1);
        QVERIFY(rig->state.contrast_touched);
        QCOMPARE(s->thumb()->x(), 0);
        // A click on the last pixel jumps to 8, with the thumb's right edge flush with the track.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 1, s->height() / 2));
        QCOMPARE(s->value(), 8);
        QCOMPARE(s->thumb()->geometry().right(), s->width() - 1);

        s->setFocus();
        // Left steps down by one, and Home goes straight to 1.
        QTest::keyClick(s, Qt::Key_Left);
        QCOMPARE(s->value(), 7);
        QTest::keyClick(s, Qt::Key_Home);
        QCOMPARE(s->value(), 1);
        QTest::keyClick(s, Qt::Key_Down);  // already at the end: stays, still reported
        QCOMPARE(s->value(), 1);
        QTest::keyClick(s, Qt::Key_End);
        QCOMPARE(int(rig->image[0x0E9]), 8);
        // Six signals: two clicks and four keys, the Down at 1 included.
        QCOMPARE(changed.count(), 6);
        // The value label's accessible name carries the caption followed by the current value.
        QCOMPARE(label("lblValue")->accessibleName(), QString("Screen Contrast 8"));

        // The slider offers the accessibility value interface with the same range of 1 to 8.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(s);
        QVERIFY(a && a->valueInterface());
        QCOMPARE(a->role(), QAccessible::Slider);
        QCOMPARE(a->valueInterface()->currentValue().toInt(), 8);
        QCOMPARE(a->valueInterface()->minimumValue().toInt(), 1);
        QCOMPARE(a->valueInterface()->maximumValue().toInt(), 8);
        QCOMPARE(a->text(QAccessible::Name), QString("Screen Contrast"));
    }

    void sliderDragMovesInSteps() {
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        ctlEBSlider* s = slider();
        // Enlarged so that a drag covers many pixels per step.
        s->resize(s->width() * 4, s->height() * 3);  // room to drag by pixels
        s->setValue(8);
        QWidget* thumb = s->thumb();
        const QPoint grip(thumb->width() / 2, thumb->height() / 2);
        QSignalSpy changed(s, &ctlEBSlider::Changed);
        QTest::mousePress(thumb, Qt::LeftButton, {}, grip);
        QCOMPARE(changed.count(), 0);  // a press alone moves nothing
        // Puts the pointer a full slider width left of the grip, beyond the start of the track,
        // with the left button held in buttons().
        QMouseEvent move(QEvent::MouseMove, QPointF(grip.x() - s->width(), grip.y()),
                         thumb->mapToGlobal(QPointF(grip)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(thumb, &move);
        QTest::mouseRelease(thumb, Qt::LeftButton);
        // The whole drag raises Changed once and ends at the minimum, with the thumb at the left
        // edge.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s->value(), 1);
        QCOMPARE(thumb->x(), 0);
    }

    void passwordIsTypedAfreshAndStoredAsTyped() {
        // One digit per byte, four bytes for the four places.
        rig->image[0x37C] = 4;
        rig->image[0x37D] = 0;
        rig->image[0x37E] = 0;
        rig->image[0x37F] = 2;
        form->init_ctl();
        QCOMPARE(pass()->text(), QString("4002"));

        // Entering and leaving without typing changes nothing.
        const PagerImage before = rig->image;
        enter_password_box();
        // Entering the box empties it, so the operator types the password afresh.
        QCOMPARE(pass()->text(), QString());
        leave();
        // Leaving without typing restores the stored text and leaves the image untouched.
        QCOMPARE(pass()->text(), QString("4002"));
        QCOMPARE(rig->image, before);

        enter_password_box();
        QTest::keyClicks(pass(), "3");
        // Each digit is stored at once, moving the earlier ones left behind leading zeros: typing
        // 3 then 9 gives 0, 0, 3, 9.
        QCOMPARE(pass_bytes(), (std::array<int, 4>{0, 0, 0, 3}));
        QTest::keyClicks(pass(), "9");
        QCOMPARE(pass_bytes(), (std::array<int, 4>{0, 0, 3, 9}));
        // Return moves the focus to the background, which then shows the zero-padded stored value.
        QTest::keyClick(pass(), Qt::Key_Return);
        QCOMPARE(form->focusWidget(), back());
        QCOMPARE(pass()->text(), QString("0039"));

        // Arrow and shift keys in an empty box say nothing.
        enter_password_box();
        QTest::keyClick(pass(), Qt::Key_Left);
        QTest::keyClick(pass(), Qt::Key_Shift);
        QVERIFY(rig->host.messages.empty());
        // Never more than four characters.
        QTest::keyClicks(pass(), "12345");
        QCOMPARE(pass()->text(), QString("1234"));
        QCOMPARE(pass_bytes(), (std::array<int, 4>{1, 2, 3, 4}));
        QVERIFY(rig->host.messages.empty());
    }

    void passwordRefusalsKeepTheImageAndTheFocus() {
        const struct {
            const char* typed;
            const char* message;
        } cases[] = {
            {"-", "Please insert a decimal numeric!"},
            {"x", "Please insert a decimal numeric!"},
            {"+", "Please insert a decimal numeric!"},
        };
        for (const auto& c : cases) {
            // Each case starts with no messages, so texts() sees only this case's box.
            rig->host.messages.clear();
            const PagerImage before = rig->image;
            enter_password_box();
            QTest::keyClicks(pass(), c.typed);
            QCOMPARE(texts(), std::vector<std::string>{c.message});
            QCOMPARE(rig->host.messages[0].icon, Icon::Warning);
            QCOMPARE(rig->image, before);
            // A refused key leaves the factory password on display and keeps the focus in the box.
            QCOMPARE(pass()->text(), QString("6295"));  // the factory password
            QCOMPARE(form->focusWidget(), pass());
            // Leaving restores the box, so every case starts from the same state.
            leave();
        }
        // A minus sign before a digit is a number below zero.
        rig->host.messages.clear();
        enter_password_box();
        // setText puts the minus sign in without going through the key check, so the typed 5 then
        // makes -5.
        pass()->setText("-");
        QTest::keyClicks(pass(), "5");
        // -5 lies outside the range, so the range message is shown instead.
        QCOMPARE(texts(), std::vector<std::string>{"Please insert a number between 0000 to 9999"});

        // Bytes above 9 show as their decimal value.
        rig->image[0x37D] = 12;
        form->init_ctl();
        // The bytes 6, 12, 9, 5 show as 6, 12, 9, 5 run together, so the text grows to the five
        // characters 61295.
        QCOMPARE(pass()->text(), QString("61295"));
    }

    void windowsCanBePictured() {
        // Saved for a look when RV617_SHOTS names a folder.
        const QString dir = qEnvironmentVariable("RV617_SHOTS");
        auto shot = [&](QWidget* w, const char* name) {
            const QPixmap pm = w->grab();
            QVERIFY(!pm.isNull());
            if (!dir.isEmpty()) pm.save(QDir(dir).filePath(name));
        };
        frmSplash splash([] {});
        splash.show();
        shot(&splash, "splash.png");
        splash.close();
        shot(form, "code_and_features.png");
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        shot(form, "alerts_and_status.png");
        form->show_tab(Form1::TabPage::PromptsEdit);
        shot(form, "prompts_edit.png");
        const QSize design = back()->size();
        // Half as large again as the design size, to picture the re-layout at 150 percent.
        client(design.width() * 3 / 2, design.height() * 3 / 2);
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        shot(form, "alerts_and_status_150.png");
        form->show_tab(Form1::TabPage::CodeAndFeatures);
        shot(form, "code_and_features_150.png");
        // The About dialog is built directly with its two band lines.
        frmAbout about("130-180MHz", "400-499MHz");
        about.show();
        shot(&about, "about.png");
    }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
