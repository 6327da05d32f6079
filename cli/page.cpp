// page FILE [--all] [--gpib-address N]: sends a test page to the capcodes of a table file through
// the instrument the options name, as the window's "Send 8648A" does with what it shows.
#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/console.h"
#include "editors/capcode.h"
#include "editors/synthesiser.h"
#include "image/field_map.h"
#include "image/table_file.h"

namespace rv617 {
namespace {

// The list index a bound list of the window would show for the image (-1: no entry).
int list_index(const PagerImage& image, const char* control, int index) {
    const FieldBinding* b = find_binding(control, index);
    if (!b) return -1;
    return decode_field(*b, image).value_or(-1);
}

class TestPage : public Verb {
  public:
    std::string name() const override { return "page"; }
    std::string summary() const override {
        return "Send a test page to the first capcode (or every enabled one) of a table file";
    }
    void add_arguments(CLI::App& command) override {
        command.add_option("FILE", path_, "The table file whose capcodes, frequency, baud rate "
                                          "and polarity the page takes")
            ->required();
        command.add_flag("--all", all_, "Page every enabled capcode, 3 s apart (the window's \"All\")");
        command.add_option("--gpib-address", address_,
                           "GPIB address of the generator, opened as gpib0,N (default 19)")
            ->type_name("N");
    }

    int run(CliSession& session) override {
        int code = kExitOk;
        Station* station = session.station(code);
        if (!station) return code;
        if (!station->open_table(path_)) return kExitFileError;
        station->band_of_image();
        const PagerImage& image = station->image();

        TestPageRequest request;
        const auto capcodes = read_capcode(image);
        for (std::size_t i = 0; i < request.capcodes.size(); ++i) {
            request.capcodes[i] = capcodes[i];
            request.enabled[i] = image.get(mm::capcode_enable(static_cast<int>(i))) != 0;
        }
        request.frequency = read_freq(image, station->state()).freq;
        request.baud_index = list_index(image, "cboCtl", 9);
        request.polarity_index = list_index(image, "cboCtl", 5);
        request.gpib_address = address_;
        request.count_index = all_ ? 1 : 0;

        const TestPageResult result = station->send_test_pages(request);
        return result.outcome == TestPageResult::Outcome::Sent ? kExitOk : kExitFailed;
    }

  private:
    std::string path_;
    std::string address_ = "19";
    bool all_ = false;
};

}  // namespace

std::unique_ptr<Verb> make_page_verb() {
    return std::make_unique<TestPage>();
}

}  // namespace rv617
