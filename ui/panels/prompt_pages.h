// The prompt editor's windows: the standard "Prompts Edit" page (a text box per prompt), the
// Russian glyph page with its keyboard window, and the logo and language controls of the frame
// "Prompts". Every change goes into the pager image at once or when a box is left.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "common/host.h"
#include "common/program_state.h"
#include "ui/dialogs/form3_window.h"
#include "editors/prompt_captions.h"
#include "editors/prompt_editor.h"
#include "image/pager_image.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace rv617 {

class EntryBox;
class GlyphCell;

class PromptPages : public QObject {
    Q_OBJECT
  public:
    // Builds the pages' controls under root: picSet5 (which must exist), picSet6 and the frame
    // "Prompts" (which must exist, with the logo font list in it). Enter in a prompt box moves
    // the focus to `background`; `modify_mode` tells whether the keyboard may store.
    PromptPages(QWidget* root, QWidget* background, QWidget* window, PagerImage& image,
                ProgramState& state, Host& host, std::function<bool()> modify_mode,
                QObject* parent = nullptr);

    // Decode of every slot into the boxes, or into the glyph rows while "Russian" is chosen (the
    // logo is always a text).
    void read_prompt();
    // Bold or not, maximum length, width and tip of every box for the chosen language and the
    // logo font; also fits the glyph rows.
    void Set_PromptEd_Width();
    // The language list from the image, without loading a set; then the box formats.
    void decode_language();
    // The operator changed the logo font list: store it and format the logo box.
    void logo_font_changed();

    // Prompts Edit tab: the page to bring to the front (picSet6 while "Russian" is chosen).
    QWidget* front_page() const;
    // A tab was opened: the keyboard window is open only on Prompts Edit with "Russian".
    void tab_changed(bool prompts_tab);

    bool russian() const;
    Form3* keyboard() const { return form3_; }

    // The buttons' actions (also reached by clicks).
    enum class Align { Left, Center, Right };
    void align_box(int button_index, Align how);  // index 0 = standard page, 1 = logo
    void load_default();
    void align_row(GlyphAlign how);
    void load_default_row();
    void glyph_key(int code);
    void select_cell(int index);

  private:
    void build_standard_page(QWidget* page);
    void build_logo_frame(QWidget* root);
    void build_russian_page(QWidget* page);
    void box_left(int i);
    void show_text(int i, const std::string& cp1252);
    void format_box(int i, const BoxFormat& f);
    void fit_glyph_rows();
    void format_logo_box();
    void open_keyboard();
    void close_keyboard();
    QComboBox* logo_font_list() const;

    QWidget* root_;
    QWidget* background_;
    QWidget* window_;
    PagerImage& image_;
    ProgramState& state_;
    Host& host_;
    std::function<bool()> modify_mode_;

    QWidget* picSet5_ = nullptr;
    QWidget* picSet6_ = nullptr;
    std::array<EntryBox*, kPromptBoxes> txtPrompt_{};
    std::array<QLabel*, kPromptBoxes> lblPrompt_{};  // 0: the label "Power Up Logo"
    std::array<int, kPromptBoxes> max_length_{};     // by the format, before any longer text
    QComboBox* cboLng_ = nullptr;
    std::array<QFrame*, kPageRows> Picture1_{};
    std::array<GlyphCell*, kPageRows * kGlyphStride> Image1_{};
    QPointer<Form3> form3_;
};

}  // namespace rv617
