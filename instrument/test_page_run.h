// The test-page run behind the "Send 8648A" button: one complete command sequence per enabled
// capcode, 3000 ms apart, and the result box. The window passes what its controls show and
// keeps the button disabled while this runs.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/host.h"
#include "instrument/instrument_io.h"
#include "instrument/page_commands.h"
#include "common/clock.h"
#include "image/pager_image.h"

namespace rv617 {

inline constexpr int kPagePauseMs = 3000;
inline constexpr int kCapcodeSlots = mm::kCapcodes;

// What a run sends: the table's capcodes, frequency, baud rate and polarity as the window shows
// them, the generator's address and how many pages.
struct TestPageRequest {
    std::array<std::string, kCapcodeSlots> capcodes;  // capcode boxes, slots 1..6
    std::array<bool, kCapcodeSlots> enabled{};        // their "ON" boxes
    std::string frequency;                            // frequency box, units of 100 Hz
    int baud_index = -1;                              // baud rate list, -1 for no selection
    int polarity_index = -1;                          // polarity list, -1 for no selection
    std::string gpib_address;                         // GPIB address box, used as typed
    int count_index = 0;                              // 0: "1", 1: "All"
};

// How a run ended.
struct TestPageResult {
    enum class Outcome { Sent, Failed, Refused };
    Outcome outcome = Outcome::Sent;
    std::vector<int> sent_slots;  // slots whose page went out, in order
    int failed_slot = 0;          // the slot whose page failed
};

// Why a page failed, for the detail of the error box.
struct PageFailure {
    int number = 0;
    std::string text;
};

// The request for the image in memory (or a table): capcodes, their "ON" boxes, the frequency,
// and the entries of the baud and polarity lists, read through the settings.
TestPageRequest page_request(const PagerImage& image, std::string gpib_address, int count_index);

// The last slot a run considers: for "All" the highest enabled slot (slot 1 when none is),
// otherwise slot 1.
int last_test_slot(const TestPageRequest& request);

// Sends one page to "gpib0," + address: open, 5000 ms timeout, the twelve lines with END,
// close, cleanup. Returns true when every call succeeded; otherwise cleans up, fills `failure`
// and returns false.
bool send_page(InstrumentIo& io, const std::string& gpib_address, const PageTexts& page,
               PageFailure* failure = nullptr);

// The whole run with an instrument already at hand; shows the result through the host.
TestPageResult run_test_pages(const TestPageRequest& request, InstrumentIo& io, Host& host,
                              Clock& clock);

// Makes the instrument backend for a run; throws std::runtime_error with a message for the
// operator (a malformed configuration file, a trace file that cannot be written).
using InstrumentProvider = std::function<std::unique_ptr<InstrumentIo>()>;

// The run as the window starts it: refuses a frequency that is not a number before anything is
// made or opened, then makes the backend and runs.
TestPageResult run_test_pages(const TestPageRequest& request, const InstrumentProvider& provider,
                              Host& host, Clock& clock);

// Waits on the clock while letting the window repaint.
void pause_responsive(Clock& clock, Host& host, int ms);

}  // namespace rv617
