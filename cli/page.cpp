// page FILE [--all] [--gpib-address N]: sends a test page to the capcodes of a table file through
// the instrument the options name, as the window's "Send 8648A" does with what it shows.
#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/console.h"
#include "instrument/gpib_address.h"
#include "instrument/test_page_run.h"

namespace rv617 {
namespace {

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
        Station* station = session.station_with_table(path_, false, code);
        if (!station) return code;
        station->band_of_image();
        const TestPageResult result =
            station->send_test_pages(page_request(station->image(), address_, all_ ? 1 : 0));
        return result.outcome == TestPageResult::Outcome::Sent ? kExitOk : kExitFailed;
    }

  private:
    std::string path_;
    std::string address_ = std::to_string(kDefaultGpibAddress);
    bool all_ = false;
};

}  // namespace

std::unique_ptr<Verb> make_page_verb() {
    return std::make_unique<TestPage>();
}

}  // namespace rv617
