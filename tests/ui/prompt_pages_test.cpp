// The prompt editor driven through its windows: typing into the prompt boxes and leaving them,
// the alignment and Load Default buttons, the language list, the Russian glyph page with its
// keyboard window in both modes, and a pager written after a prompt edit.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "ui/dialogs/form3_window.h"
#include "editors/prompt_tables.h"
#include "sim_rig.h"

using namespace rv617;

namespace {

// Renders n bytes as two uppercase hex digits each, separated by single spaces, so {0x4F, 0x05}
// gives "4F 05" and an n of 0 gives an empty string; the caller keeps p through p + n - 1 inside
// its buffer.
std::string hex(const std::uint8_t* p, int n) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += d[p[i] >> 4];
        out += d[p[i] & 0xF];
    }
    return out;
}

}  // namespace

// Each slot starts from a freshly started rig showing the English prompts; the helpers reach the
// prompt boxes, glyph cells and keyboard window by object name.
class PromptPagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SimRig> rig;
    Form1* form = nullptr;

    // Index 0 is the logo box; the tests use 1 to 30 for the prompt lines.
    QLineEdit* box(int i) { return qobject_cast<QLineEdit*>(form->control("txtPrompt", i)); }
    QPushButton* button(const char* name, int i) {
        return qobject_cast<QPushButton*>(form->control(name, i));
    }
    QComboBox* languages() { return qobject_cast<QComboBox*>(form->control("cboLng")); }
    // Glyph cells are numbered 20 per row, and row_letters reads the first 18 of each row.
    QWidget* cell(int index) { return form->control("Image1", index); }
    Form3* keyboard() { return form->findChild<Form3*>("Form3"); }
    // The n image bytes from address as one hex string, so stored prompt bytes compare with a
    // single literal.
    std::string slot(int address, int n) { return hex(rig->image.bytes().data() + address, n); }
    std::vector<std::string> texts() const { return rig->host.texts(); }

    // Typed character by character, letters outside ASCII included.
    static void type(QWidget* w, const QString& text) {
        // Each QChar travels as the event text with Qt::Key_unknown, so letters such as ü need no
        // key code.
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void click(const char* name, int i) { QTest::mouseClick(button(name, i), Qt::LeftButton); }
    // Putting focus on picTabBack takes it from the prompt box, and processEvents delivers that
    // change, which is when a typed prompt is checked and stored.
    void leave() {
        form->control("picTabBack")->setFocus();
        QCoreApplication::processEvents();
    }
    // Setting the index emits currentIndexChanged only when it differs; processEvents lets the
    // resulting updates finish before the boxes are read.
    void choose_language(int index) {
        languages()->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    void open_prompts_tab() {
        form->show_tab(Form1::TabPage::PromptsEdit);
        QCoreApplication::processEvents();
    }
    // The letters a glyph row shows, as the cells tell a screen reader.
    QString row_letters(int row) {
        QString out;
        for (int c = 0; c < 18; ++c) {
            const QString name = cell(20 * row + c)->accessibleName();
            out += name == "Space" ? QString(" ") : name;
        }
        return out;
    }

  private slots:
    void init() {
        rig = test::started_rig();
        form = rig->form.get();
    }
    void cleanup() { rig.reset(); }

    void startUpShowsTheCentredLogo() {
        // Five leading spaces and six letters: the stored bytes are 05, 06, then the ASCII codes
        // of VESPER.
        QCOMPARE(box(0)->text(), QString("     VESPER"));
        QCOMPARE(slot(0x100, 8), std::string("05 06 56 45 53 50 45 52"));
        QCOMPARE(rig->image.get(mm::kLogoMode), 2);
        QVERIFY(rig->state.prompts_ready);
        QCOMPARE(languages()->currentText(), QString("English"));
        QCOMPARE(box(1)->text(), QString("    NO PAGES"));
        QCOMPARE(box(30)->text(), QString("      CHIRP OFF"));
        QCOMPARE(qobject_cast<QLabel*>(form->control("lblPrompt", 13))->text(),
                 QString("TONE ONLY ------> "));
        QVERIFY(box(0)->font().bold());
        // Bold large-font boxes take at most 16 characters; the small ones below take 21.
        QCOMPARE(box(0)->maxLength(), 16);
    }

    void typedTextIsStoredWhenTheBoxIsLeft() {
        open_prompts_tab();
        QLineEdit* b = box(2);  // 0x128, small font
        b->setFocus();
        QCOMPARE(rig->state.cur_prompt, 2);
        b->selectAll();
        // Seventeen spaces then ABC, 20 characters in all.
        QTest::keyClicks(b, QString(17, ' ') + "ABC");
        QCOMPARE(slot(0x128, 2), std::string("44 0C"));  // nothing stored while typing
        QTest::keyClick(b, Qt::Key_Return);              // Enter ends the edit
        QVERIFY(!b->hasFocus());
        // Seventeen leading spaces do not fit the first byte's count: 15 are counted there (0x4F),
        // the other two are stored as text, and the length byte 05 covers "  ABC".
        QCOMPARE(slot(0x128, 7), std::string("4F 05 20 20 41 42 43"));
        // The box keeps the text as typed, not as stored.
        QCOMPARE(b->text(), QString(17, ' ') + "ABC");
        QVERIFY(texts().empty());
    }

    void boxLimitsFollowTheLanguage() {
        open_prompts_tab();
        QLineEdit* b = box(1);  // 0x114, a large-font line
        QVERIFY(b->font().bold());
        QCOMPARE(b->maxLength(), 16);
        QCOMPARE(qobject_cast<QLabel*>(form->control("lblPrompt", 1))->toolTip(),
                 QString(" Large Font ( Less than 17 characters ) "));
        b->setFocus();
        b->selectAll();
        // maxLength cuts the 20 typed letters to 16.
        QTest::keyClicks(b, QString(20, 'A'));
        QCOMPARE(b->text(), QString(16, 'A'));
        const int largeWidth = b->width();

        choose_language(3);  // German: every box small
        QVERIFY(!b->font().bold());
        // The limit of 21 lets 20 characters in while typing, so the 18-character rule is enforced
        // only when the box is left.
        QCOMPARE(b->maxLength(), 21);
        QVERIFY(b->width() > largeWidth);
        QCOMPARE(qobject_cast<QLabel*>(form->control("lblPrompt", 1))->toolTip(),
                 QString(" Small Font ( Less than 19 characters ) "));
        const QFontMetrics fm(b->font());
        QVERIFY(b->width() >= fm.horizontalAdvance(QString(22, ' ')));

        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, " " + QString(19, 'B'));
        // Bytes taken before leaving, to show that the refused text stores nothing.
        const std::string before = slot(0x114, 20);
        leave();
        QCOMPARE(texts(),
                 std::vector<std::string>{"Can not exceed 18 characters exclude left space!"});
        QCOMPARE(rig->host.messages[0].icon, Icon::None);
        QCOMPARE(slot(0x114, 20), before);
        QVERIFY(b->hasFocus());  // back in the box, text kept
        QCOMPARE(b->text(), " " + QString(19, 'B'));
    }

    void clearedLogo() {
        QLineEdit* logo = box(0);
        logo->setFocus();
        QCOMPARE(rig->state.cur_prompt, 0);
        logo->clear();
        leave();
        // An emptied logo is stored as one space, with lead 0 and length 1, and the box then shows
        // that space; the logo mode becomes 0.
        QCOMPARE(slot(0x100, 3), std::string("00 01 20"));
        QCOMPARE(rig->image.get(mm::kLogoMode), 0);
        QCOMPARE(logo->text(), QString(" "));
    }

    void alignmentAndDefaultButtons() {
        open_prompts_tab();
        QLineEdit* b = box(5);  // 0x164 "DELETE", lead 8, small
        b->setFocus();
        click("optRight", 0);
        // Right alignment pads to the 21 small-font columns: 21 - 6 = 15 spaces before DELETE,
        // stored as lead 15 in 0x4F.
        QCOMPARE(b->text(), QString(15, ' ') + "DELETE");
        QVERIFY(b->hasFocus());
        leave();
        QCOMPARE(slot(0x164, 3), std::string("4F 06 44"));

        b->setFocus();
        click("optCenter", 0);
        QCOMPARE(b->text(), QString(7, ' ') + "DELETE");  // (21 - 6) / 2
        click("optLeft", 0);
        // Left removes every leading space, and the stored lead drops to 0 (0x40).
        QCOMPARE(b->text(), QString("DELETE"));
        leave();
        QCOMPARE(slot(0x164, 2), std::string("40 06"));

        b->setFocus();
        // Load Default writes the prompt's default bytes back at once, with no leave needed, and
        // fills the box with a lead of 8.
        click("optDefault", 0);
        QCOMPARE(slot(0x164, 8), std::string("48 06 44 45 4C 45 54 45"));
        QCOMPARE(b->text(), QString(8, ' ') + "DELETE");
        QVERIFY(b->hasFocus());

        // The logo's own buttons act on the logo, whichever box was last.
        click("optLeft", 1);
        // optLeft index 1 belongs to the logo; it moves cur_prompt to 0 even though box 5 held the
        // focus.
        QCOMPARE(rig->state.cur_prompt, 0);
        QCOMPARE(box(0)->text(), QString("VESPER"));
        leave();
        QCOMPARE(slot(0x100, 2), std::string("00 06"));
    }

    void logoFontList() {
        auto* font = qobject_cast<QComboBox*>(form->control("cboLogo"));
        QCOMPARE(font->currentText(), QString("Large Font"));
        // Entry 1 stores 2, not 1, and makes the logo a small-font box of 21 characters, so
        // centring gives (21 - 6) / 2 = 7 spaces.
        font->setCurrentIndex(1);
        QCOMPARE(rig->image.get(mm::kLogoFont), 2);
        QVERIFY(!box(0)->font().bold());
        QCOMPARE(box(0)->maxLength(), 21);
        click("optCenter", 1);
        QCOMPARE(box(0)->text(), QString(7, ' ') + "VESPER");
        font->setCurrentIndex(0);
        QCOMPARE(rig->image.get(mm::kLogoFont), 0);
        QVERIFY(box(0)->font().bold());

        // A stored 1 also reads as "Large Font"; a decode and a resize leave it 1.
        rig->image.set(mm::kLogoFont, 1);
        const PagerImage read = rig->image;
        form->init_ctl();
        form->resize(form->width() + 50, form->height() + 30);
        QCoreApplication::processEvents();
        QCOMPARE(rig->image, read);
        QVERIFY(box(0)->font().bold());
    }

    void germanLoadsItsSetAndTheDecodeDoesNot() {
        // Choosing German loads the German set: both language nibbles become 8, and the logo
        // length grows to 8 with two trailing spaces.
        choose_language(3);
        QCOMPARE(rig->image[0x03A] & 0x0F, 8);
        QCOMPARE(rig->image[0x03E] & 0x0F, 8);
        QCOMPARE(slot(0x100, 2), std::string("05 08"));
        QCOMPARE(box(0)->text(), QString("     VESPER  "));
        QCOMPARE(box(1)->text(), QString("   Keine Nachricht"));
        QCOMPARE(box(2)->text(), QString::fromUtf8("     Menü/zurück"));
        for (int i = 1; i <= 30; ++i) QCOMPARE(box(i)->maxLength(), 21);

        // An English image whose language byte says German: the list follows, the texts stay.
        choose_language(0);
        // Back in English, only the language byte is changed to 8.
        rig->image[0x03E] = 0x08;
        const PagerImage before = rig->image;
        form->init_ctl();
        // The decode selects German in the list without loading its texts or touching the image,
        // and in_decode is clear again once init_ctl returns.
        QCOMPARE(languages()->currentText(), QString("German"));
        QCOMPARE(rig->image, before);
        QVERIFY(!rig->state.in_decode);
        QCOMPARE(box(1)->text(), QString("    NO PAGES"));
        // The boxes take German's small font even though the English texts stay.
        QVERIFY(!box(1)->font().bold());
        // A code that names no language shows no entry and loads nothing.
        rig->image[0x03E] = 0x07;
        const PagerImage unlisted = rig->image;
        form->init_ctl();
        QCOMPARE(languages()->currentIndex(), -1);
        QCOMPARE(rig->image, unlisted);
        QVERIFY(!rig->state.in_decode);
        QCOMPARE(box(1)->text(), QString("    NO PAGES"));
    }

    void russianPageAndKeyboard() {
        choose_language(4);
        open_prompts_tab();
        // Russian shows the glyph page picSet6, and opening Prompts Edit brings up the keyboard as
        // a tool window kept on top.
        QVERIFY(form->control("picSet6")->isVisible());
        Form3* kb = keyboard();
        QVERIFY(kb);
        QVERIFY(kb->isVisible());
        QCOMPARE(kb->windowTitle(), QString("Russian Keyboard"));
        QVERIFY(kb->windowFlags() & Qt::Tool);
        QVERIFY(kb->windowFlags() & Qt::WindowStaysOnTopHint);  // over every window, not only ours
        QCOMPARE(kb->findChildren<QToolButton*>().size(), qsizetype(95));
        QVERIFY(!kb->key(94));
        QCOMPARE(kb->key(72)->accessibleName(), QString::fromUtf8("Н"));
        QCOMPARE(rig->state.glyph_cursor, 0);

        // The factory Russian texts read as Russian words.
        QCOMPARE(row_letters(0), QString::fromUtf8("   НЕТ СООБШ-Й    "));
        QCOMPARE(row_letters(4), QString::fromUtf8("     УДАЛИТЬ      "));
        QCOMPARE(row_letters(10), QString::fromUtf8("   ВЫЬОР СИНАЛА   "));

        // Key 65 in the last column of row 0: stored at 0x127, the cursor stays.
        QTest::mouseClick(cell(17), Qt::LeftButton);
        QCOMPARE(rig->state.glyph_cursor, 17);
        kb->key(65)->click();
        // Cell 20 * row + column maps to byte 0x116 + 20 * row + column, the 18 glyph bytes after
        // each row's two header bytes from 0x114: cell 17 is 0x127, cell 60 is 0x152, and row 4's
        // header is at 0x164.
        QCOMPARE(int(rig->image[0x127]), 65);
        // In the last column the cursor does not move on, and the keyboard gives focus back to its
        // key area.
        QCOMPARE(rig->state.glyph_cursor, 17);
        QCOMPARE(kb->focusWidget(), kb->key_area());
        QCOMPARE(cell(17)->accessibleName(), QString::fromUtf8("А"));
        QCOMPARE(slot(0x114, 2), std::string("03 12"));  // length and attribute untouched

        // Moving right cell by cell.
        QTest::mouseClick(cell(20 * 3), Qt::LeftButton);
        // 'K' and 'j' store their own codes 0x4B and 0x6A at 0x152 and 0x153 and move the cursor
        // two cells; 0x154 keeps its space.
        kb->key('K')->click();
        kb->key('j')->click();
        QCOMPARE(rig->state.glyph_cursor, 20 * 3 + 2);
        QCOMPARE(slot(0x150 + 2, 3), std::string("4B 6A 20"));

        // Write Mode: the key only gives the key area the focus.
        qobject_cast<QRadioButton*>(form->control("WriteOpt"))->setChecked(true);
        // The option is set with setChecked instead of a click, yet the keyboard still sees Write
        // Mode and stores nothing.
        const PagerImage before = rig->image;
        kb->key('Z')->click();
        QCOMPARE(rig->image, before);
        QCOMPARE(rig->state.glyph_cursor, 20 * 3 + 2);
        QCOMPARE(kb->focusWidget(), kb->key_area());

        // Another tab closes the keyboard; Prompts Edit opens a new one at the first cell.
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        QCoreApplication::processEvents();
        // QTRY_VERIFY keeps running event-loop passes until findChild no longer finds the
        // keyboard, since its removal may not be immediate.
        QTRY_VERIFY(!keyboard());
        open_prompts_tab();
        QVERIFY(keyboard());
        QCOMPARE(rig->state.glyph_cursor, 0);
    }

    void russianRowButtons() {
        choose_language(4);
        open_prompts_tab();
        // Row 4 holds "     YdAjhTt      ": give it ten characters, then centre it.
        const std::string ten = "ABCDEFGHIJ" + std::string(8, ' ');
        // Ten letters padded with eight spaces fill the 18 text bytes of row 4 from 0x166.
        std::copy(ten.begin(), ten.end(), rig->image.bytes().begin() + 0x166);
        QTest::mouseClick(cell(20 * 4 + 6), Qt::LeftButton);
        click("optRusC", 0);
        // Centring splits the 8 spare columns evenly: 4 spaces, the 10 letters, then 4 spaces.
        const std::string centred = "    ABCDEFGHIJ    ";
        QCOMPARE(slot(0x166, 18), hex(reinterpret_cast<const std::uint8_t*>(centred.data()), 18));
        // The cells in columns 4 to 6 hold the codes of A, B and C and must announce Cyrillic А, В
        // and С.
        QCOMPARE(row_letters(4).mid(4, 3), QString::fromUtf8("АВС"));
        click("optRusR", 0);
        // Right alignment moves the 10 letters to the end, so column 0 is a space and column 17
        // holds J.
        QCOMPARE(slot(0x166, 1), std::string("20"));
        QCOMPARE(int(rig->image[0x166 + 17]), int('J'));
        click("optRusL", 0);
        QCOMPARE(int(rig->image[0x166]), int('A'));
        // optRusD index 1 restores row 4's factory text and its header 43 12.
        click("optRusD", 1);
        QCOMPARE(row_letters(4), QString::fromUtf8("     УДАЛИТЬ      "));
        QCOMPARE(slot(0x164, 2), std::string("43 12"));
    }

    void writtenPagerHoldsTheEditedPrompt() {
        choose_language(3);  // German: the pager gets its own codes for ü and ß
        open_prompts_tab();
        QLineEdit* b = box(1);
        b->setFocus();
        b->selectAll();
        // Two leading spaces and five letters; type() sends the non-ASCII ü and ß as text.
        type(b, QString::fromUtf8("  Grüße"));
        leave();
        // The editor stores ü and ß by their Latin-1 codes 0xFC and 0xDF.
        QCOMPARE(slot(0x114, 7), std::string("02 05 47 72 FC DF 65"));
        qobject_cast<QRadioButton*>(form->control("WriteOpt"))->click();
        form->pager_command(PagerOp::Write);
        QCOMPARE(texts(), std::vector<std::string>{"Verify Success!"});
        const auto& pager = rig->pager.memory();
        // The write puts 0x7D and 0x7E in their place on the pager, and the pager gets language
        // code 8 at 0x03A.
        QCOMPARE(hex(pager.data() + 0x114, 7), std::string("02 05 47 72 7D 7E 65"));
        QCOMPARE(int(pager[0x03A] & 0x0F), 8);
        // The editor keeps its own characters.
        QCOMPARE(slot(0x114, 7), std::string("02 05 47 72 FC DF 65"));
        QCOMPARE(b->text(), QString::fromUtf8("  Grüße"));
    }

    void boxesFitTheirFontAfterAResize() {
        open_prompts_tab();
        const QFont before = box(2)->font();
        // Growing the window by half must enlarge the box fonts, and each box must still fit 17
        // spaces in a bold large font or 22 in a small one.
        form->resize(form->width() * 3 / 2, form->height() * 3 / 2);
        QCoreApplication::processEvents();
        QVERIFY(box(2)->font().pointSizeF() > before.pointSizeF());
        for (int i : {0, 1, 2, 30}) {
            const QFontMetrics fm(box(i)->font());
            const int spaces = box(i)->font().bold() ? 17 : 22;
            QVERIFY(box(i)->width() >= fm.horizontalAdvance(QString(spaces, ' ')));
        }
        QVERIFY(box(1)->font().bold());
        // The glyph rows reach 1.3 cells past their last cell.
        QWidget* last = cell(17);
        // The glyph-row picture ends 1.3 cell widths past the left edge of the last cell,
        // truncated to whole pixels.
        QCOMPARE(form->control("Picture1", 0)->width(), last->x() + int(1.3 * last->width()));
    }

    void pagesCanBePictured() {
        // Saved for a look when RV617_SHOTS names a folder.
        const QString dir = qEnvironmentVariable("RV617_SHOTS");
        auto shot = [&](QWidget* w, const char* name) {
            const QPixmap pm = w->grab();
            QVERIFY(!pm.isNull());
            if (!dir.isEmpty()) pm.save(QDir(dir).filePath(name));
        };
        form->resize(1000, 740);
        QCoreApplication::processEvents();
        open_prompts_tab();
        shot(form, "prompts_english.png");
        form->show_tab(Form1::TabPage::AlertsAndStatus);
        shot(form, "alerts_prompts_frame.png");
        choose_language(3);
        open_prompts_tab();
        shot(form, "prompts_german.png");
        choose_language(4);
        open_prompts_tab();
        shot(form, "prompts_russian.png");
        QVERIFY(keyboard());
        // The keyboard is grabbed on its own, as it is a separate tool window.
        shot(keyboard(), "russian_keyboard.png");
    }
};

QTEST_MAIN(PromptPagesTest)
#include "prompt_pages_test.moc"
