#include "ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>

#include "editors/factory_image.h"
#include "editors/function_bits.h"
#include "programming/char_translation.h"
#include "ui/dialogs/about.h"
#include "ui/dialogs/form2_dialog.h"
#include "ui/page_designs.h"
#include "ui/panels/alerts_panel.h"
#include "ui/panels/bound_fields.h"
#include "ui/panels/capcode_panel.h"
#include "ui/panels/contrast_controls.h"
#include "ui/panels/frequency_panel.h"
#include "ui/panels/password_field.h"
#include "ui/panels/prompt_pages.h"
#include "ui/panels/test_page_strip.h"
#include "ui/tab_background.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/design_layout.h"
#include "ui/widgets/entry_box.h"
#include "ui/widgets/focus_order.h"

namespace rv617 {

namespace {

QString table_filter() {
    return QString::fromLatin1(kTableFilter);
}

QGroupBox* frame(QWidget* root, const char* name, const QString& caption) {
    auto* box = make_placed<QGroupBox>(root, name, caption);
    box->setAccessibleName(caption);
    return box;
}

}  // namespace

std::optional<std::string> QtFileChooser::choose_open(const std::string& folder) {
    const FocusReturn back;
    QString path = QFileDialog::getOpenFileName(parent_, "Open", QString::fromStdString(folder),
                                                table_filter());
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtFileChooser::choose_save(const std::string& folder) {
    const FocusReturn back;
    QFileDialog dialog(parent_, "Save As", QString::fromStdString(folder), table_filter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("tbl");
    // The overwrite question is the program's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

Form1::Form1(Station& station, QWidget* parent)
    : QMainWindow(parent),
      station_(station),
      state_(station.state()),
      image_(station.image()),
      host_(station.host()),
      link_(station.link()),
      qt_files_(this),
      files_(&qt_files_) {
    setObjectName("Form1");
    install_accessibility();
    setWindowTitle(kMainCaption);
    for (DesignTable table : {kShellDesign, kCodePageDesign, kStatusPageDesign})
        add_design_table(table);
    QFont base("Courier New", 9);
    base.setStyleHint(QFont::TypeWriter);
    setFont(base);

    picTabBack_ = new TabBackground(this);
    // Framed groups with the caption on the border line, as on the pager maker's forms.
    picTabBack_->setStyleSheet(
        "QGroupBox { border: 1px solid #9a9a9a; border-radius: 2px; margin-top: 7px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }");
    setCentralWidget(picTabBack_);

    build_menus();
    build_pages();
    apply_design(picTabBack_);
    // Tab goes through the front page as it reads: row by row from the top.
    order_tab_chain(picTabBack_);
    resize(kDesignClientWidth / kTwipsPerPixel,
           kDesignClientHeight / kTwipsPerPixel + menuBar()->sizeHint().height());
    // The pages' order at start, front to back: picSet1, picSet6, picSet2, picSet5.
    for (const char* page : {"picSet5", "picSet2", "picSet6", "picSet1"})
        if (QWidget* w = control(page)) w->raise();
    show_tab(TabPage::CodeAndFeatures);
    // The window sees every key first: the space bar is the write key in Write Mode.
    qApp->installEventFilter(this);
}

Form1::~Form1() = default;

void Form1::build_menus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    auto add = [this](QMenu* menu, const char* name, const QString& caption, QKeySequence key,
                      void (Form1::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(file, "mnuLBFF", "Open", QKeySequence("Ctrl+O"), &Form1::open_table);
    add(file, "mnuSBTF", "Save", QKeySequence("Ctrl+S"), &Form1::save_table);
    add(file, "mnuSA", "Save As...", QKeySequence(), &Form1::save_table_as);
    file->addSeparator()->setObjectName("mnudash");
    QAction* exit = file->addAction("Exit");
    exit->setObjectName("mnuExit");
    exit->setShortcut(QKeySequence("Ctrl+E"));
    // Ending asks nothing and saves nothing.
    connect(exit, &QAction::triggered, qApp, &QCoreApplication::quit);

    QMenu* pager = menuBar()->addMenu("&Pager");
    pager->setObjectName("mnuPager");
    auto command = [this, pager](const char* name, const QString& caption, Qt::Key key,
                                 PagerOp op) {
        QAction* a = pager->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(QKeySequence(key));
        connect(a, &QAction::triggered, this, [this, op] { pager_command(op); });
    };
    command("mnuEntire", "Read", Qt::Key_F3, PagerOp::Read);
    command("mnuEB", "Write", Qt::Key_F4, PagerOp::Write);
    command("mnuEB1", "Verfy", Qt::Key_F9, PagerOp::Verify);

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    add(help, "mnuAbout", "About", QKeySequence(), &Form1::show_about);
}

void Form1::show_about() {
    const FocusReturn back;
    auto* bands = qobject_cast<QComboBox*>(control("cboDft"));
    frmAbout about(bands ? bands->itemText(0) : QString(), bands ? bands->itemText(1) : QString(),
                   this);
    if (about_shown) about_shown(&about);
    about.exec();
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closing the window ends the program at once, even while the splash window is still up.
    event->accept();
    QCoreApplication::quit();
}

void Form1::build_pages() {
    QWidget* root = picTabBack_;
    // The strip is announced as a list of page tabs, the one in front selected.
    auto* strip = make_placed<QWidget>(root, "picTabs");
    set_accessible_role(strip, QAccessible::PageTabList);
    strip->setAccessibleName("Pages");
    const char* tabNames[3] = {"EMoptCode", "EMoptStatus", "EMoptPrompts"};
    const char* labelNames[3] = {"Label14_0", "Label15_0", "lblPEdit"};
    const char* captions[3] = {"Code and Features", "Alerts and Status", "Prompts Edit"};
    const char* pageNames[3] = {"picSet1", "picSet2", "picSet5"};
    for (int i = 0; i < 3; ++i) {
        auto* l = make_placed<QLabel>(root, labelNames[i], QString(captions[i]));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(QFont("Arial", 9));
        l->setAutoFillBackground(true);
        set_accessible_ignored(l, true);  // its tab's button stands for it
        auto* b = make_placed<QPushButton>(root, tabNames[i], QString(captions[i]));
        set_accessible_role(b, QAccessible::PageTab);
        b->setAccessibleName(captions[i]);
        b->setStyleSheet(
            "QPushButton { background-color: rgb(255, 192, 128); border: 1px solid "
            "gray; }");
        tabButtons_[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { show_tab(static_cast<TabPage>(i)); });
        auto* page = new QFrame(root);
        page->setObjectName(pageNames[i]);
        page->setFrameShape(QFrame::StyledPanel);
        page->setAutoFillBackground(true);
        // A page takes the focus when shown or clicked; Tab goes to its controls, not to it.
        page->setFocusPolicy(Qt::ClickFocus);
        pages_[i] = page;
    }

    auto* modify = new QRadioButton("Modify Mode", root);
    modify->setObjectName("ModifyOpt");
    modify->setChecked(true);
    auto* write = new QRadioButton("Write Mode", root);
    write->setObjectName("WriteOpt");
    connect(write, &QRadioButton::toggled, this, &Form1::set_write_mode);

    frame(root, "fraCapcode", "Capcode( Decimal Address )");
    frame(root, "fraStatus", "Alerts and Status");
    frame(root, "fraManualWrite", "Manual Write");
    frame(root, "fraPrompts", "Prompts");

    // The frequency frame first: the baud list of the field map sits in it.
    freq_ = new FrequencyPanel(
        root, root, nullptr, image_, state_, host_, [this] { init_ctl(); }, this);
    fields_ = new BoundFields(root, image_, this);
    connect(fields_, &BoundFields::field_changed, this, &Form1::on_field_changed);
    freq_->set_freq_mod_box(fields_->widget("chkCtl", 4));
    capcodes_ = new CapcodePanel(root, root, image_, state_, host_, this);
    // The test strip sits in the synthesiser read-out strip of the frequency panel.
    test_pages_ = new TestPageStrip(root, station_, command_running_, this);
    // The prompt pages fill picSet5, add picSet6 and the logo controls beside the logo font list.
    prompts_ = new PromptPages(
        root, root, this, image_, state_, host_, [this] { return modify_mode(); }, this);
    prompts_page = [this] { return prompts_->front_page(); };
    tab_switched = [this](TabPage p) { prompts_->tab_changed(p == TabPage::PromptsEdit); };
    Set_PromptEd_Width = [this] { prompts_->Set_PromptEd_Width(); };
    // Alert lengths, pager menu, tone, timers and battery gauge.
    alerts_ = new AlertsPanel(root, image_, state_, host_, this);
    connect(alerts_, &AlertsPanel::override_changed, this,
            [this] { fields_->refresh("chkCtl", 17); });
    contrast_ = new ContrastControls(root, image_, state_, host_, this);
    password_ = new PasswordField(root, picTabBack_, image_, host_, this);
}

QWidget* Form1::control(const QString& name, int index) const {
    const QString objectName = index < 0 ? name : name + "_" + QString::number(index);
    if (picTabBack_->objectName() == objectName) return picTabBack_;
    return picTabBack_->findChild<QWidget*>(objectName);
}

void Form1::show_tab(TabPage page) {
    const int current = static_cast<int>(page);
    for (int i = 0; i < 3; ++i) {
        tabButtons_[i]->setVisible(i != current);
        // The hidden button of the tab in front still stands for its tab, shown by its label.
        set_accessible_shown(tabButtons_[i], i == current);
        set_accessible_selected(tabButtons_[i], i == current);
    }
    QWidget* front = pages_[current];
    if (page == TabPage::PromptsEdit && prompts_page)
        if (QWidget* chosen = prompts_page()) front = chosen;
    // The pages behind are hidden, not only covered: their controls take no focus and are not
    // offered to a screen reader.
    for (QWidget* p : picTabBack_->findChildren<QWidget*>(QRegularExpression("^picSet\\d$"),
                                                          Qt::FindDirectChildrenOnly))
        p->setVisible(p == front);
    front->raise();
    front->setFocus();
    if (tab_switched) tab_switched(page);
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QSize client = picTabBack_->size();
    relayout(picTabBack_, double(client.width()) * kTwipsPerPixel / kDesignClientWidth,
             double(client.height()) * kTwipsPerPixel / kDesignClientHeight);
    if (Set_PromptEd_Width) Set_PromptEd_Width();
}

void Form1::on_field_changed(const FieldBinding* binding) {
    // The "ON" box of capcodes 1 to 4 re-evaluates that capcode's disable note.
    if (auto group = capcode_group(binding->capcode)) capcodes_->update_note(*group);
    // The logo font list sizes the logo box.
    if (binding->kind == FieldKind::Lng) prompts_->logo_font_changed();
    // "Manual Alert Override" sets the personal alert length: its read-out follows at once.
    if (binding == find_binding("chkCtl", 17)) alerts_->read_Alert();
}

void Form1::init_ctl() {
    capcodes_->read_capcode();
    fields_->decode_generic();
    alerts_->read_timers();
    fields_->decode_logo_font();
    contrast_->read_contrast();
    prompts_->decode_language();  // the language list, then the prompt box formats
    capcodes_->read_cap_types();
    alerts_->read_menu();
    freq_->read_freq();
    prompts_->read_prompt();
    capcodes_->read_summaries();
    password_->read_pass();
    capcodes_->update_notes();
    alerts_->read_BatLev();
    alerts_->read_Alert();  // last: every length is decoded by now
}

void Form1::start_up() {
    const Station::StartUp s = station_.start_up(
        QCoreApplication::applicationDirPath().toStdString(), after_board_search);
    // The first band is shown with its lists; the image is decoded once, below.
    FrequencyUpdate band = s.band;
    band.refresh = false;
    freq_->show_band(0, band);
    if (s.table_loaded)
        after_table_loaded();
    else
        init_ctl();
}

std::string Form1::capcode_text(int index) {
    return capcodes_->capcode_text(index);
}

void Form1::set_capcode_text(int index, const std::string& text) {
    capcodes_->set_capcode_text(index, text);
}

void Form1::read_capcode() {
    capcodes_->read_capcode();
}

void Form1::select_band_after_read() {
    freq_->select_band_from_image(true);
}

bool Form1::modify_mode() {
    return static_cast<QRadioButton*>(control("ModifyOpt"))->isChecked();
}

void Form1::set_write_mode(bool write) {
    // Write Mode makes the editor read-only: every text box, option, list, check box and button
    // of the pages; the mode options, tabs, pages and menus stay usable.
    static const char* const kPrefixes[] = {"txt", "opt", "cbo", "chk", "cmd"};
    for (QWidget* w : picTabBack_->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        for (const char* p : kPrefixes)
            if (name.startsWith(QLatin1String(p))) {
                w->setEnabled(!write);
                break;
            }
    }
}

void Form1::pager_command(PagerOp op) {
    // One command at a time: a key that arrives while the dialog yields starts nothing.
    if (command_running_) return;
    command_running_ = true;
    // The focus comes back to the control it was on; a text box was left so that its entry
    // counts, and going back into it would empty it for a new entry, so the background keeps it.
    QWidget* before = QApplication::focusWidget();
    const FocusReturn back(dynamic_cast<EntryBox*>(before) ? picTabBack_ : before);
    picTabBack_->setFocus();  // a box being edited validates now
    const bool ran = station_.pager_command(op, [this] {
        Form2 dialog(link_, state_, image_, host_, *this, &station_.records(), this);
        dialog.exec();
    });
    if (ran && op == PagerOp::Write) init_ctl();
    command_running_ = false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys typed into this window, not into a dialog or message box over it.
    if (!widget || widget->window() != this || QApplication::activeModalWidget())
        return QMainWindow::eventFilter(watched, event);
    auto* writeOpt = static_cast<QRadioButton*>(control("WriteOpt"));
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        if (writeOpt->isChecked()) {
            // The write key: no control sees the space, and a held key writes once.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                pager_command(PagerOp::Write);
            return true;
        }
        if (widget == writeOpt) {
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
                writeOpt->setChecked(true);
                pager_command(PagerOp::Write);
                writeOpt->setFocus();
            }
            return true;
        }
    }
    if (widget == writeOpt && event->type() == QEvent::KeyRelease) {
        const bool handled = QMainWindow::eventFilter(watched, event);
        writeOpt->setFocus();
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::after_table_loaded() {
    freq_->select_band_from_image(false);
    init_ctl();
    update_caption();
}

void Form1::update_caption() {
    setWindowTitle(
        QString::fromStdString(caption_with_path(windowTitle().toStdString(), state_.table_path)));
}

void Form1::open_table() {
    if (station_.open_chosen_table(*files_)) after_table_loaded();
}

void Form1::save_table() {
    if (table_save(state_, image_, host_)) update_caption();
}

void Form1::save_table_as() {
    if (table_save_as(state_, image_, host_, *files_)) update_caption();
}

}  // namespace rv617
