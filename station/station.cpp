#include "station/station.h"

#include "editors/factory_image.h"
#include "editors/prompt_editor.h"
#include "image/table_file.h"
#include "programming/char_translation.h"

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
      backend_(make_port_io(options.link, *clock_, build_defaults().bytes())),
      link_(*backend_.io, *clock_, host_, link_state_),
      image_(build_defaults()) {}

Station::~Station() = default;

Station::StartUp Station::start_up(const std::string& app_dir) {
    StartUp out;
    link_.calibrate_delay();
    state_.app_dir = app_dir;
    // Without a board the program still starts; a Pager command looks for it again.
    link_.find_board();
    link_.release_port();
    state_.cmd_veto = false;
    image_ = build_defaults();
    out.band = band_change(image_, state_, 0, host_);
    // The logo box shows the centred logo; the slot follows from it.
    store_start_up_logo(image_, state_);
    state_.contrast_touched = false;
    state_.table_path = app_dir + "/" + kDefaultTableName;
    if (read_table_file(state_.table_path).status != TableRead::Status::Missing &&
        table_open_path(image_, host_, state_.table_path)) {
        out.table_loaded = true;
        out.table_band = band_of_image();
    }
    return out;
}

bool Station::pager_command(PagerOp op, const std::function<void()>& run_dialog) {
    state_.pager_op = op;
    host_.yield_once();
    if (state_.cmd_veto) {
        state_.cmd_veto = false;
        return false;
    }
    const bool translate = op != PagerOp::Read;
    if (translate) to_pager_chars(image_);
    run_dialog();
    link_.release_port();
    if (translate) from_pager_chars(image_);
    return true;
}

bool Station::open_table(const std::string& path) {
    state_.table_path = path;
    return table_open_path(image_, host_, path);
}

bool Station::save_table(const std::string& path) {
    state_.table_path = path;
    return table_save_path(image_, host_, path);
}

std::optional<int> Station::band_of_image() {
    return band_from_stored_frequency(image_, state_);
}

}  // namespace rv617
