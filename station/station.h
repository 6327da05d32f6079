// The programming station: the PC, the programming board (on the parallel port, an I2C adapter or
// a CH341A) and the pager in it. One Station owns the clock, the board with its link and state,
// the program state and the pager image, and runs the workflows that do not need a window:
// start-up, the Pager commands around the programming dialog, and the table files. The window, the
// command line and the tests build their objects through it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/host.h"
#include "common/program_state.h"
#include "editors/frequency_editor.h"
#include "image/pager_image.h"
#include "image/table_file.h"
#include "instrument/instrument_backend.h"
#include "instrument/test_page_run.h"
#include "link/board.h"
#include "station/options.h"
#include "station/records.h"

namespace rv617 {

class Station {
  public:
    // Builds the clock and the board from the options. Throws std::runtime_error, naming the file
    // and the reason, when the simulated pager's file or the trace file cannot be used.
    Station(const StationOptions& options, Host& host);
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    Clock& clock() { return *clock_; }
    SimClock* sim_clock() { return sim_clock_; }
    Board& board() { return *board_; }
    SimulatedPager* sim_pager() { return board_->pager(); }
    LinkState& link_state() { return board_->state(); }
    PagerLink& link() { return link_; }
    ProgramState& state() { return state_; }
    PagerImage& image() { return image_; }
    Host& host() { return host_; }
    // Where test pages go (the options', changeable for a later run).
    InstrumentOptions& instrument_options() { return instrument_; }
    // The backups of reads and the production log of writes.
    Records& records() { return records_; }

    // What start-up leaves for the window to show.
    struct StartUp {
        FrequencyUpdate band;           // the first band with its defaults
        std::optional<int> table_band;  // default.tbl was loaded: the band of its frequency
        bool table_loaded = false;
    };
    // Start-up of the program: bus timing, board search (a missing board is reported and the
    // program goes on), the default image, the first band with its defaults, the centred logo;
    // then the options' table (`rv617t FILE.tbl`), opened with File, Open's checks and messages,
    // or when there is none or it is refused, default.tbl (default_table_path: beside the program
    // in app_dir, or in the user's data folder for an installed program) when it exists; then
    // normalise(). after_board_search runs right after the board search (the window's splash
    // starts its closing timer there).
    StartUp start_up(const std::string& app_dir,
                     const std::function<void()>& after_board_search = {});

    // A Pager command (Read, Write, Verfy) around the programming dialog: the command is dropped
    // when a refused frequency entry raised cmd_veto (after one turn of the event loop, so that a
    // box being edited validates first); Write and Verfy translate the prompt regions into the
    // pager's characters around the dialog and back after it; the port is given back at the end.
    // False when the command was dropped.
    bool pager_command(PagerOp op, const std::function<void()>& run_dialog);
    // The two halves of pager_command, for a caller whose dialog does not fit in one call (several
    // boards at once): begin is false when the command was dropped, and then end is not called.
    bool begin_pager_command(PagerOp op);
    void end_pager_command();

    // Table files by path, with the menu's messages. open_table: true when the image was replaced
    // and normalised (the caller selects the band from the stored frequency and shows it); only
    // then does the path become the current table. save_table: true when written; only then does
    // the path become the current table.
    bool open_table(const std::string& path);
    // File, Open: the table the operator chooses, as open_table.
    bool open_chosen_table(FileChooser& files);
    // A table already read (the command line checks its files its own way), as open_table.
    void use_table(const PagerImage& table, const std::string& path);
    bool save_table(const std::string& path);
    // After the image was replaced by a read or an open: the band its frequency names, with
    // pll_mult set to match (see band_from_stored_frequency).
    std::optional<int> band_of_image();

    // A test-page run ("Send 8648A") with the values read from the window, through the instrument
    // the options give; the result box is shown through the host.
    TestPageResult send_test_pages(const TestPageRequest& request);

  private:
    Host& host_;
    std::unique_ptr<Clock> clock_;
    SimClock* sim_clock_ = nullptr;
    std::unique_ptr<Board> board_;
    PagerLink& link_;
    ProgramState state_;
    PagerImage image_;
    InstrumentOptions instrument_;
    Records records_;
    std::string data_dir_;              // the user's folder of the program (records, default.tbl)
    std::optional<std::string> table_;  // the table to open at start-up
    bool translated_ = false;           // a pager command holds the prompts in pager characters
};

}  // namespace rv617
