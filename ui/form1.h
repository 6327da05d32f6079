// The main window: tab strip and pages, the File menu, the editors of the pager image, and the
// full decode of the image into them (init_ctl).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "common/host.h"
#include "common/program_state.h"
#include "common/version.h"
#include "image/pager_image.h"
#include "image/table_file.h"
#include "link/link.h"
#include "programming/operations.h"
#include "station/station.h"

class QPushButton;
class QDialog;

namespace rv617 {
struct FieldBinding;
}

namespace rv617 {

class AlertsPanel;
class BoundFields;
class CapcodePanel;
class FrequencyPanel;
class TestPageStrip;
class PromptPages;
class ContrastControls;
class PasswordField;

inline constexpr const char* kMainCaption = "RV617T Pager Programmer V" RV617_VERSION;

// File dialogs of the main window: the folder first shown and the table filter.
class QtFileChooser : public FileChooser {
  public:
    explicit QtFileChooser(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> choose_open(const std::string& folder) override;
    std::optional<std::string> choose_save(const std::string& folder) override;

  private:
    QWidget* parent_;
};

class Form1 : public QMainWindow, public EditorView {
    Q_OBJECT
  public:
    explicit Form1(Station& station, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up of the window: the station's start-up (bus timing, board search, default image,
    // first band, the logo, the default table if present), then the editors show the image.
    void start_up();

    // EditorView: what the programming operations need of the editors.
    void init_ctl() override;
    std::string capcode_text(int index) override;
    void set_capcode_text(int index, const std::string& text) override;
    void read_capcode() override;
    void select_band_after_read() override;
    bool modify_mode() override;

    // Pager menu: Read (F3), Write (F4), Verfy (F9).
    void pager_command(PagerOp op);
    // Modify Mode / Write Mode.
    void set_write_mode(bool write);

    // File menu commands.
    void open_table();
    void save_table();
    void save_table_as();

    // Tab buttons.
    enum class TabPage { CodeAndFeatures, AlertsAndStatus, PromptsEdit };
    void show_tab(TabPage page);
    // Set by the prompt editor: the page "Prompts Edit" brings to the front (the standard or the
    // Russian prompt page); without it, picSet5.
    std::function<QWidget*()> prompts_page;
    // Set by the prompt editor: runs after every tab switch, once the page has the focus (opens
    // or closes the Russian keyboard window).
    std::function<void(TabPage)> tab_switched;

    // Set by the prompt editor: fits its text boxes after every re-layout (Set_PromptEd_Width).
    std::function<void()> Set_PromptEd_Width;

    // Runs during start_up, right after the board search (the splash window starts its closing
    // timer there).
    std::function<void()> after_board_search;

    // Help, About: the About window, modal. about_shown sees it before it runs (tests answer it).
    void show_about();
    std::function<void(QDialog*)> about_shown;

    // A control by its name and index in its control array (index -1 for a single control).
    QWidget* control(const QString& name, int index = -1) const;
    void set_file_chooser(FileChooser* chooser) { files_ = chooser; }
    // The test-page strip ("Send 8648A").
    TestPageStrip* test_page_strip() const { return test_pages_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_menus();
    void build_pages();
    void on_field_changed(const FieldBinding* binding);
    void after_table_loaded();
    void update_caption();

    Station& station_;
    ProgramState& state_;
    PagerImage& image_;
    Host& host_;
    PagerLink& link_;
    bool command_running_ = false;
    QtFileChooser qt_files_;
    FileChooser* files_;

    QWidget* picTabBack_ = nullptr;
    BoundFields* fields_ = nullptr;
    FrequencyPanel* freq_ = nullptr;
    CapcodePanel* capcodes_ = nullptr;
    TestPageStrip* test_pages_ = nullptr;
    PromptPages* prompts_ = nullptr;
    ContrastControls* contrast_ = nullptr;
    PasswordField* password_ = nullptr;
    AlertsPanel* alerts_ = nullptr;
    QPushButton* tabButtons_[3] = {};
    QWidget* pages_[3] = {};
};

}  // namespace rv617
