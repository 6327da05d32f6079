#include "station/station.h"

#include <filesystem>

#include "editors/factory_image.h"
#include "editors/normalise.h"
#include "editors/prompt_editor.h"
#include "image/table_file.h"
#include "programming/char_translation.h"
#include "station/table_home.h"

namespace rv617 {
namespace {

std::unique_ptr<Clock> make_clock(const StationOptions& options) {
    if (options.simulated_clock) return std::make_unique<SimClock>();
    return std::make_unique<SteadyClock>();
}

}  // namespace

Station::Station(const StationOptions& options, Host& host)
    : host_(host),
      clock_(make_clock(options)),
      sim_clock_(dynamic_cast<SimClock*>(clock_.get())),
      board_(std::make_unique<Board>(options.link, *clock_, host_, build_defaults().bytes())),
      link_(board_->link()),
      image_(build_defaults()),
      instrument_(options.instrument),
      records_(options.records_dir.value_or(default_records_dir()), host, options.window),
      data_dir_(options.records_dir.value_or(default_records_dir())),
      table_(options.table) {
    records_.set_board(board_text(options.link));
    // A simulated pager's memory file that stops taking saves is told once, when it happens.
    if (sim_pager()) sim_pager()->report_to(&host_);
}

Station::~Station() {
    if (sim_pager()) sim_pager()->report_to(nullptr);
}

Station::StartUp Station::start_up(const std::string& app_dir,
                                   const std::function<void()>& after_board_search) {
    StartUp out;
    link_.calibrate_delay();
    state_.app_dir = app_dir;
    // Without a board the program still starts; a Pager command looks for it again.
    link_.find_board();
    link_.release_port();
    if (after_board_search) after_board_search();
    state_.cmd_veto = false;
    image_ = build_defaults();
    out.band = band_change(image_, state_, 0, host_);
    // The logo box shows the centred logo; the slot follows from it.
    store_start_up_logo(image_, state_);
    state_.contrast_touched = false;
    state_.table_path = default_table_path(app_dir, data_dir_);
    if (table_) {
        // A table named on the command line, as File, Open opens it; a refused one leaves
        // default.tbl to load and to save.
        std::error_code ec;
        const std::filesystem::path whole = std::filesystem::absolute(*table_, ec);
        const std::string path = ec ? *table_ : whole.string();
        if (table_open_path(image_, host_, path)) {
            state_.table_path = path;
            out.table_loaded = true;
        }
    }
    if (!out.table_loaded &&
        read_table_file(state_.table_path).status != TableRead::Status::Missing &&
        table_open_path(image_, host_, state_.table_path))
        out.table_loaded = true;
    if (out.table_loaded) out.table_band = band_of_image();
    normalise(image_, state_);
    return out;
}

bool Station::pager_command(PagerOp op, const std::function<void()>& run_dialog) {
    if (!begin_pager_command(op)) return false;
    run_dialog();
    end_pager_command();
    return true;
}

bool Station::begin_pager_command(PagerOp op) {
    state_.pager_op = op;
    host_.yield_once();
    if (state_.cmd_veto) {
        state_.cmd_veto = false;
        return false;
    }
    translated_ = op != PagerOp::Read;
    if (translated_) to_pager_chars(image_);
    return true;
}

void Station::end_pager_command() {
    link_.release_port();
    if (translated_) from_pager_chars(image_);
    translated_ = false;
}

// A refused or failed table leaves the current one as it was, so Save never writes over a file
// that was refused.
bool Station::open_table(const std::string& path) {
    if (!table_open_path(image_, host_, path)) return false;
    state_.table_path = path;
    normalise(image_, state_);
    return true;
}

void Station::use_table(const PagerImage& table, const std::string& path) {
    image_ = table;
    state_.table_path = path;
    normalise(image_, state_);
}

bool Station::open_chosen_table(FileChooser& files) {
    if (!table_open(state_, image_, host_, files)) return false;
    normalise(image_, state_);
    return true;
}

bool Station::save_table(const std::string& path) {
    if (!table_save_path(image_, host_, path)) return false;
    state_.table_path = path;
    return true;
}

std::optional<int> Station::band_of_image() {
    return band_from_stored_frequency(image_, state_);
}

TestPageResult Station::send_test_pages(const TestPageRequest& request) {
    // Blocking backends keep the window repainting through the host while they wait.
    return run_test_pages(
        request, [this] { return make_instrument_io(instrument_, &host_); }, host_, *clock_);
}

}  // namespace rv617
