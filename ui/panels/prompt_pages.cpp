/*
 * Builds the prompt editor: the power-up logo box with its language list and alignment buttons, a
 * standard page of text boxes, and a Russian page where each prompt row is a strip of glyph cells
 * filled from an on-screen keyboard (Form3). The language list decides which page is in front and
 * how wide and long each box is. A text box stores its text through leave_prompt_box when it loses
 * the focus. Glyph cells are written through press_glyph_key when the keyboard reports a key. The
 * shared ProgramState holds the box being edited (cur_prompt), the selected cell (glyph_cursor)
 * and the in_decode flag, which is set while the decode picks the language.
 */
#include "ui/panels/prompt_pages.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "common/cp1252.h"
#include "editors/prompt_encode.h"
#include "editors/prompt_tables.h"
#include "settings/russian_glyphs.h"
#include "ui/dialogs/form3_window.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/choice.h"
#include "ui/widgets/design_layout.h"
#include "ui/widgets/entry_box.h"
#include "ui/widgets/glyph_pictures.h"

namespace rv617 {

// One glyph cell of the Russian page: the picture of its code, framed while selected.
class GlyphCell : public QWidget {
  public:
    // The callback runs on a left press only. Each cell starts out reported as unselected to
    // accessibility tools.
    GlyphCell(QWidget* parent, std::function<void()> clicked)
        : QWidget(parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
        // An item of its row's list, named by the letter it shows, selected under the cursor.
        set_accessible_role(this, QAccessible::ListItem);
        set_accessible_selected(this, false);
    }
    int code() const { return code_; }
    bool selected() const { return selected_; }
    // code_ starts at -1, so the first call always names the cell. A code with no Russian key is
    // named by number, for example "Code 200".
    void set_code(int code) {
        if (code == code_) return;
        code_ = code;
        const std::string name = russian_key_name(code);
        setAccessibleName(has_russian_key(code) ? QString::fromStdString(name)
                                                : QString("Code %1").arg(code));
        update();
    }
    void set_selected(bool on) {
        selected_ = on;
        set_accessible_selected(this, on);
        update();
    }

  protected:
    // The code's picture is scaled to the cell. The 2-pixel selection frame is inset by one pixel
    // so it is drawn wholly inside the cell.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, glyph_picture(code_, size()));
        if (selected_) {
            p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 2));
            p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && clicked_) clicked_();
    }

  private:
    std::function<void()> clicked_;
    int code_ = -1;
    bool selected_ = false;
};

namespace {

// Both pages set out their rows in two columns of 15 (twips, relative to the page).
constexpr int kColumnLeft[2] = {60, 4650};
constexpr int kRowTop = 120;
constexpr int kRowPitch = 345;
constexpr int kRowHeight = 315;
// One row of page buttons sits under both columns. page_button places them 1500 twips apart,
// starting at 60.
constexpr int kButtonTop = 5550;
// Standard page: caption, then the box.
constexpr int kCaptionWidth = 1980;
constexpr int kBoxOffset = 2010;
constexpr int kBoxDesignWidth = 2500;
// Russian page: caption, then the frame of 18 cells.
constexpr int kRusCaptionWidth = 1500;
constexpr int kFrameOffset = 1530;
constexpr int kCellWidth = 165;
constexpr int kCellHeight = 300;

// Positions below kRowsPerColumn fall in the left column and the rest in the right. With 15 rows
// per column, position 17 is column 1, row 2: (4650, 120 + 345*2 = 810).
QPoint row_place(int position) {
    const int column = position / kRowsPerColumn;
    return {kColumnLeft[column], kRowTop + kRowPitch * (position % kRowsPerColumn)};
}

// The button's design rectangle is 1400 by 345 twips at the shared button top.
QPushButton* page_button(QWidget* page, const QString& name, const QString& caption, int left) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    record_design(b, left, kButtonTop, 1400, 345, 9);
    return b;
}

// The tables' text is read as Latin-1. The explicit size means the view need not end in a null.
QString qs(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

}  // namespace

// picSet5 already exists under root and is found by name; picSet6 is created here. The logo frame
// must be built before the standard page, because box 0 takes lblPrompt_[0] as its buddy there.
PromptPages::PromptPages(QWidget* root, QWidget* background, QWidget* window, PagerImage& image,
                         ProgramState& state, Host& host, std::function<bool()> modify_mode,
                         QObject* parent)
    : QObject(parent),
      root_(root),
      background_(background),
      window_(window),
      image_(image),
      state_(state),
      host_(host),
      modify_mode_(std::move(modify_mode)) {
    picSet5_ = root->findChild<QWidget*>("picSet5");
    auto* page6 = make_placed<QFrame>(root, "picSet6");
    page6->setFrameShape(QFrame::StyledPanel);
    page6->setAutoFillBackground(true);
    page6->setFocusPolicy(Qt::ClickFocus);
    picSet6_ = page6;
    // Every box keeps the small prompt length until Set_PromptEd_Width applies the language's
    // formats.
    max_length_.fill(kSmallPromptLength);
    build_logo_frame(root);
    build_standard_page(picSet5_);
    build_russian_page(picSet6_);
}

void PromptPages::build_logo_frame(QWidget* root) {
    auto* label = make_placed<QLabel>(root, "Label_txtPrompt_0", QString("Power Up Logo"));
    label->setToolTip(qs(kLogoTip));
    lblPrompt_[0] = label;

    auto* lngLabel = make_placed<QLabel>(root, "Label_cboLng", QString("Prompt Language Type"));
    lngLabel->setToolTip(qs(kLogoTip));
    cboLng_ = make_placed<QComboBox>(root, "cboLng");
    for (const char* name : kLanguageNames) cboLng_->addItem(name);
    cboLng_->setCurrentIndex(-1);  // the decode chooses
    cboLng_->setAccessibleName("Prompt Language Type");
    cboLng_->setToolTip(qs(kLogoTip));
    lngLabel->setBuddy(cboLng_);
    // Picking the language that is already shown loads its set again, like any other pick.
    on_choice(cboLng_, this, [this](int index) {
        if (!change_language(image_, state_, index)) return;
        Set_PromptEd_Width();
        read_prompt();
    });

    const char* names[3] = {"optLeft_1", "optCenter_1", "optRight_1"};
    const char* captions[3] = {"Align Left", "Align Center", "Align Right"};
    // These buttons pass button_index 1, which makes align_box work on the logo box (box 0).
    for (int k = 0; k < 3; ++k) {
        auto* b = make_placed<QPushButton>(root, names[k], QString(captions[k]));
        b->setFont(QFont("Arial", 8));
        b->setAccessibleName(QString(captions[k]) + " (logo)");
        connect(b, &QPushButton::clicked, this, [this, b, k] {
            b->setFocus();  // as a mouse click does: the box being edited is stored first
            align_box(1, static_cast<Align>(k));
        });
    }
}

void PromptPages::build_standard_page(QWidget* page) {
    for (int i = 0; i < kPromptBoxes; ++i) {
        // Box 0 sits in the logo frame on root; boxes 1 and up belong to the standard page.
        auto* box = i == 0 ? make_placed<EntryBox>(root_, "txtPrompt_0") : new EntryBox(page);
        txtPrompt_[static_cast<std::size_t>(i)] = box;
        if (i == 0) {
            box->setToolTip(qs(kLogoTip));
            box->setAccessibleName("Power Up Logo");
            lblPrompt_[0]->setBuddy(box);
        } else {
            box->setObjectName(QString("txtPrompt_%1").arg(i));
            auto* label = new QLabel(qs(standard_caption(i)), page);
            label->setObjectName(QString("lblPrompt_%1").arg(i));
            // The '>' and '-' marks of the caption are dropped from the spoken name.
            box->setAccessibleName(qs(standard_caption(i)).remove('>').remove('-').trimmed());
            lblPrompt_[static_cast<std::size_t>(i)] = label;
        }
        // The box that last had the focus is the one the align and Load Default buttons act on.
        box->on_focus_in = [this, i] { state_.cur_prompt = i; };
        box->on_key_press = [this](QKeyEvent* e) {
            if (!is_enter(e)) return false;
            background_->setFocus();  // ends the edit; the box is stored as it loses the focus
            return true;
        };
        box->on_focus_out = [this, i] { box_left(i); };
    }
    const auto& order = page_row_order();
    for (int position = 0; position < kPageRows; ++position) {
        // Page rows show boxes 1 and up in the order page_row_order gives. Box 0 is not laid out
        // here.
        const int i = order[static_cast<std::size_t>(position)] + 1;
        const QPoint at = row_place(position);
        // The caption sits 30 twips lower and 30 shorter than its box, so both end on the same
        // line.
        record_design(lblPrompt_[static_cast<std::size_t>(i)], at.x(), at.y() + 30, kCaptionWidth,
                      kRowHeight - 30, 9);
        record_design(txtPrompt_[static_cast<std::size_t>(i)], at.x() + kBoxOffset, at.y(),
                      kBoxDesignWidth, kRowHeight, 9);
    }
    const char* names[4] = {"optLeft_0", "optCenter_0", "optRight_0", "optDefault_0"};
    const char* captions[4] = {"Align Left", "Align Center", "Align Right", "Load Default"};
    for (int k = 0; k < 4; ++k) {
        // Lefts are 60, 1560, 3060 and 4560 twips.
        auto* b = page_button(page, names[k], captions[k], 60 + 1500 * k);
        connect(b, &QPushButton::clicked, this, [this, b, k] {
            b->setFocus();  // as a mouse click does: the box being edited is stored first
            if (k < 3)
                align_box(0, static_cast<Align>(k));
            else
                load_default();
        });
    }
}

// Cell index = kGlyphStride * r + c. The row is therefore index / kGlyphStride, which align_row
// and load_default_row rely on.
void PromptPages::build_russian_page(QWidget* page) {
    const auto& order = page_row_order();
    for (int position = 0; position < kPageRows; ++position) {
        const int r = order[static_cast<std::size_t>(position)];
        const QPoint at = row_place(position);
        auto* caption = new QLabel(qs(russian_caption(r)), page);
        caption->setObjectName(QString("lblRusPrompt_%1").arg(r));
        caption->setToolTip(qs(kRussianRowTip));
        record_design(caption, at.x(), at.y() + 30, kRusCaptionWidth, kRowHeight - 30, 8);

        auto* frame = new QFrame(page);
        frame->setObjectName(QString("Picture1_%1").arg(r));
        frame->setFrameShape(QFrame::NoFrame);
        // No seam shows between cells when their sizes round.
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, kGlyphDisplayColour);
        frame->setPalette(pal);
        frame->setAutoFillBackground(true);
        set_accessible_role(frame, QAccessible::List);
        frame->setAccessibleName(qs(russian_caption(r)).trimmed());
        frame->setToolTip(qs(kRussianRowTip));
        Picture1_[static_cast<std::size_t>(r)] = frame;
        // The frame reaches 1.3 cells past the left edge of its last cell.
        const int frameWidth = (kGlyphColumns - 1) * kCellWidth + kCellWidth * 13 / 10;
        record_design(frame, at.x() + kFrameOffset, at.y(), frameWidth, kRowHeight + 15, -1);
        for (int c = 0; c < kGlyphColumns; ++c) {
            const int index = kGlyphStride * r + c;
            auto* cell = new GlyphCell(frame, [this, index] { select_cell(index); });
            cell->setObjectName(QString("Image1_%1").arg(index));
            cell->setAccessibleDescription(
                QString("%1, column %2").arg(qs(russian_caption(r)).trimmed()).arg(c + 1));
            cell->setToolTip(qs(kRussianRowTip));
            // A picture cell: no text to scale.
            record_design(cell, kCellWidth * c, 15, kCellWidth, kCellHeight, -1);
            Image1_[static_cast<std::size_t>(index)] = cell;
        }
    }
    const char* names[4] = {"optRusL_0", "optRusC_0", "optRusR_0", "optRusD_1"};
    const char* captions[4] = {"Align Left", "Align Center", "Align Right", "Load Default"};
    for (int k = 0; k < 4; ++k) {
        auto* b = page_button(page, names[k], captions[k], 60 + 1500 * k);
        // All four buttons act on the row of the selected cell; they do nothing while no cell is
        // selected.
        if (k < 3)
            connect(b, &QPushButton::clicked, this,
                    [this, k] { align_row(static_cast<GlyphAlign>(k)); });
        else
            connect(b, &QPushButton::clicked, this, &PromptPages::load_default_row);
    }
}

bool PromptPages::russian() const {
    return cboLng_->currentIndex() == kRussianIndex;
}

// The list is looked up by name on every call and may be absent. Callers check for null.
QComboBox* PromptPages::logo_font_list() const {
    return root_->findChild<QComboBox*>("cboLogo");
}

void PromptPages::show_text(int i, const std::string& cp1252) {
    EntryBox* box = txtPrompt_[static_cast<std::size_t>(i)];
    const QString text = QString::fromStdString(cp1252_to_utf8(cp1252));
    // A stored text longer than the box allows is shown whole, not cut (leaving the box would
    // store the cut text); the operator can still not type past it.
    box->setMaxLength(std::max<int>(max_length_[static_cast<std::size_t>(i)], text.size()));
    box->setText(text);
}

// The logo box is always filled from text. The other rows fill only the page in front, so a change
// of language must read the prompts again.
void PromptPages::read_prompt() {
    show_text(0, decode_prompt(image_, 0).shown());
    if (!russian()) {
        for (int i = 1; i < kPromptBoxes; ++i) show_text(i, decode_prompt(image_, i).shown());
        return;
    }
    for (int r = 0; r < kPageRows; ++r) {
        const auto codes = glyph_row(image_, r);
        for (int c = 0; c < kGlyphColumns; ++c)
            Image1_[static_cast<std::size_t>(kGlyphStride * r + c)]->set_code(
                codes[static_cast<std::size_t>(c)]);
    }
}

// max_length_ keeps the rule's limit for later show_text calls. Text already longer than the limit
// is not cut.
void PromptPages::format_box(int i, const BoxFormat& f) {
    EntryBox* box = txtPrompt_[static_cast<std::size_t>(i)];
    QFont font = box->font();
    font.setBold(f.large);
    box->setFont(font);
    max_length_[static_cast<std::size_t>(i)] = f.max_length;
    box->setMaxLength(std::max<int>(f.max_length, box->text().size()));
    // As wide as the spaces of the rule, and never too narrow for the characters it may hold
    // with the box's own frame and margins around them.
    const QFontMetrics fm(font);
    // The line edit's size hint is 17 'x' widths plus its frame and margins, so this leaves the
    // frame and margins alone.
    const int chrome = box->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    const int width = std::max(fm.horizontalAdvance(QString(f.width_spaces, ' ')),
                               fm.horizontalAdvance(QString(f.max_length, ' ')) + chrome);
    box->resize(width, box->height());
}

void PromptPages::Set_PromptEd_Width() {
    const int language = cboLng_->currentIndex();
    for (int i = 1; i < kPromptBoxes; ++i) {
        // The format depends on the language and on the font of the box's slot. Its tip replaces
        // the tip and description of both the caption and the box.
        const BoxFormat f = prompt_box_format(language, prompt_slot_font(i));
        format_box(i, f);
        const QString tip = qs(f.tip);
        lblPrompt_[static_cast<std::size_t>(i)]->setToolTip(tip);
        txtPrompt_[static_cast<std::size_t>(i)]->setToolTip(tip);
        txtPrompt_[static_cast<std::size_t>(i)]->setAccessibleDescription(tip);
    }
    format_logo_box();
    fit_glyph_rows();
}

void PromptPages::format_logo_box() {
    // Without the cboLogo list, or when logo_box_format gives nothing for its index, box 0 keeps
    // its format.
    if (QComboBox* list = logo_font_list())
        if (auto f = logo_box_format(list->currentIndex())) format_box(0, *f);
}

void PromptPages::logo_font_changed() {
    QComboBox* list = logo_font_list();
    if (!list) return;
    // apply_logo_font writes the choice into the image, then box 0 is formatted by the rule it
    // returns.
    if (auto f = apply_logo_font(image_, list->currentIndex())) format_box(0, *f);
}

// Each frame is resized from the cells' real, scaled geometry, to reach 1.3 cells past the left
// edge of its last cell.
void PromptPages::fit_glyph_rows() {
    // The last two rows keep their laid-out width.
    for (int r = 0; r < kPageRows - 2; ++r) {
        const QWidget* last =
            Image1_[static_cast<std::size_t>(kGlyphStride * r + kGlyphColumns - 1)];
        QFrame* frame = Picture1_[static_cast<std::size_t>(r)];
        frame->resize(last->x() + static_cast<int>(1.3 * last->width()), frame->height());
    }
}

void PromptPages::decode_language() {
    // A code that names no language shows no entry, like the other lists, rather than a
    // language the image does not hold; nothing is loaded either way.
    state_.in_decode = true;
    cboLng_->setCurrentIndex(stored_language_index(image_).value_or(-1));
    state_.in_decode = false;
    Set_PromptEd_Width();
}

// Text is converted to cp1252 before it is checked and stored.
void PromptPages::box_left(int i) {
    EntryBox* box = txtPrompt_[static_cast<std::size_t>(i)];
    const std::string text = utf8_to_cp1252(box->text().toStdString());
    // When the text is refused, the page is not read again, so the refused text stays in the box
    // for correcting.
    if (!leave_prompt_box(image_, host_, i, text)) {
        // Back into the box once the focus change that ended the edit is complete.
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return;
    }
    read_prompt();
}

// Only the shown text is aligned; the image takes it when the box is left again. cur_prompt of -1
// or out of range does nothing.
void PromptPages::align_box(int button_index, Align how) {
    if (button_index == 1) state_.cur_prompt = 0;
    const int i = state_.cur_prompt;
    if (i < 0 || i >= kPromptBoxes) return;
    EntryBox* box = txtPrompt_[static_cast<std::size_t>(i)];
    const std::string text = utf8_to_cp1252(box->text().toStdString());
    const int max = max_length_[static_cast<std::size_t>(i)];
    switch (how) {
        case Align::Left:
            show_text(i, align_left(text));
            break;
        case Align::Center:
            show_text(i, align_center(text, max));
            break;
        case Align::Right:
            show_text(i, align_right(text, max));
            break;
    }
    // Centring returns the focus only once state_.prompts_ready is set; left and right alignment
    // always return it.
    if (how != Align::Center || state_.prompts_ready) box->setFocus();
}

void PromptPages::load_default() {
    const int i = state_.cur_prompt;
    if (i < 0 || i >= kPromptBoxes) return;
    // The default depends on the language now in the list. The box gets the focus back so that
    // further buttons act on it.
    load_default_prompt(image_, cboLng_->currentIndex(), i);
    read_prompt();
    txtPrompt_[static_cast<std::size_t>(i)]->setFocus();
}

void PromptPages::align_row(GlyphAlign how) {
    if (!glyph_cursor_valid(state_.glyph_cursor)) return;
    align_glyph_row(image_, state_.glyph_cursor / kGlyphStride, how);
    read_prompt();
}

void PromptPages::load_default_row() {
    if (!glyph_cursor_valid(state_.glyph_cursor)) return;
    load_default_glyph_row(image_, state_.glyph_cursor / kGlyphStride);
    read_prompt();
}

// An invalid index is ignored. The old cell is unselected first, and raise lets the new cell's
// frame show above its neighbours.
void PromptPages::select_cell(int index) {
    if (!glyph_cursor_valid(index)) return;
    if (glyph_cursor_valid(state_.glyph_cursor))
        Image1_[static_cast<std::size_t>(state_.glyph_cursor)]->set_selected(false);
    GlyphCell* cell = Image1_[static_cast<std::size_t>(index)];
    cell->raise();
    cell->set_selected(true);
    state_.glyph_cursor = index;
}

void PromptPages::glyph_key(int code) {
    const int cursor = state_.glyph_cursor;
    // The editor decides whether the key is stored, taking modify mode into account, and where the
    // cursor goes. The keyboard then takes the focus back so typing can go on.
    const GlyphKey key =
        press_glyph_key(image_, cursor, modify_mode_(), static_cast<std::uint8_t>(code));
    if (key.stored) Image1_[static_cast<std::size_t>(cursor)]->set_code(code);
    if (key.cursor != cursor) select_cell(key.cursor);
    if (form3_) form3_->key_area()->setFocus();
}

QWidget* PromptPages::front_page() const {
    return russian() ? picSet6_ : picSet5_;
}

// The keyboard is open only while the prompts tab is shown with the Russian language chosen.
void PromptPages::tab_changed(bool prompts_tab) {
    if (prompts_tab && russian())
        open_keyboard();
    else
        close_keyboard();
}

// The keyboard is created once and reused. The cursor is reset to the first cell only when it is
// created.
void PromptPages::open_keyboard() {
    if (!form3_) {
        form3_ = new Form3(window_);
        connect(form3_, &Form3::key_pressed, this, &PromptPages::glyph_key);
        // A new keyboard starts at the first cell.
        if (glyph_cursor_valid(state_.glyph_cursor))
            Image1_[static_cast<std::size_t>(state_.glyph_cursor)]->set_selected(false);
        state_.glyph_cursor = 0;
        select_cell(0);
        // Below the main window when the screen has room there, else over its lower edge.
        const QRect main = window_->frameGeometry();
        QPoint at(main.left(), main.bottom() + 4);
        if (QScreen* screen = window_->screen()) {
            const QRect room = screen->availableGeometry();
            // For example, with the main window's bottom at 700, a 300-high keyboard and the
            // screen's usable bottom at 900: 704 + 300 > 900, so y becomes max(top, 900 - 300 -
            // 30) = 570.
            if (at.y() + form3_->height() > room.bottom())
                at.setY(std::max(room.top(), room.bottom() - form3_->height() - 30));
        }
        form3_->move(at);
    }
    form3_->show();
    form3_->raise();
    form3_->activateWindow();
    form3_->key_area()->setFocus();
}

void PromptPages::close_keyboard() {
    if (form3_) form3_->close();
}

}  // namespace rv617
