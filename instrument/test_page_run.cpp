/*
 * Builds a test-page request from the pager image, then sends one page per enabled capcode slot
 * and reports the outcome through the host. Each page is its own open, timeout, write-each-line,
 * close and cleanup sequence in send_page. The first page that fails ends the run. Between pages
 * the run waits while the window keeps repainting. The provider overload checks the frequency
 * before it creates any backend.
 */
#include "instrument/test_page_run.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "settings/values.h"

namespace rv617 {

TestPageRequest page_request(const PagerImage& image, std::string gpib_address, int count_index) {
    TestPageRequest r;
    for (int i = 0; i < kCapcodeSlots; ++i) {
        const std::string n = std::to_string(i + 1);
        const auto slot = static_cast<std::size_t>(i);
        r.capcodes[slot] = show(setting("capcode_record_" + n), image).text;
        r.enabled[slot] = flag(setting("capcode_enable_" + n), image);
    }
    r.frequency = std::to_string(stored_digits(setting("frequency"), image));
    r.baud_index = chosen_index(setting("baud_code"), image);
    r.polarity_index = chosen_index(setting("polarity"), image);
    r.gpib_address = std::move(gpib_address);
    r.count_index = count_index;
    return r;
}

namespace {

constexpr int kYieldSliceMs = 20;

std::string failure_detail(const PageFailure& f) {
    // Number 0 marks a failure that had no I/O error number (send_page's unexplained path), so
    // only the text is shown.
    if (f.number == 0) return f.text;
    return "I/O error " + std::to_string(f.number) + ": " + f.text;
}

// The generator needs a numeric frequency; without one nothing is opened or sent.
TestPageResult refuse_frequency(const TestPageRequest& request, Host& host) {
    host.tell("The frequency \"" + request.frequency + "\" is not a number; no test page was sent.",
              Icon::Warning);
    TestPageResult result;
    result.outcome = TestPageResult::Outcome::Refused;
    return result;
}

}  // namespace

int last_test_slot(const TestPageRequest& request) {
    // Example: with count_index 1 ("All") and slots 2 and 5 enabled, the result is 5. Any other
    // count_index returns 1, so only slot 1 is considered, and it is sent only if enabled.
    if (request.count_index != 1) return 1;
    for (int slot = kCapcodeSlots; slot >= 1; --slot)
        if (request.enabled[slot - 1]) return slot;
    return 1;
}

bool send_page(InstrumentIo& io, const std::string& gpib_address, const PageTexts& page,
               PageFailure* failure) {
    CheckedIo checked(io);
    // A call that fails without an error number passes the check; it still ends the page,
    // since nothing after it can have reached the generator as intended.
    auto unexplained = [&](const char* what) {
        if (failure)
            *failure = {0, std::string("The ") + what + " failed without an error number."};
        io.cleanup();
        return false;
    };
    // An InstrumentError thrown by any step in this block ends the page with its number and text.
    try {
        const int handle = checked.open("gpib0," + gpib_address);
        // Handle 0 means the open produced no session.
        if (handle == 0) return unexplained("open");
        if (checked.set_timeout(handle, kInstrumentTimeoutMs) != 0)
            return unexplained("timeout setting");
        for (const std::string& line : page_commands(page))
            if (checked.write(handle, line, true) != 0) return unexplained("write");
        if (checked.close(handle) != 0) return unexplained("close");
        // cleanup is called on success as well as on each failure path, so every page ends with
        // it.
        io.cleanup();
        return true;
    } catch (const InstrumentError& e) {
        if (failure) *failure = {e.number(), e.text()};
        io.cleanup();
        return false;
    }
}

void pause_responsive(Clock& clock, Host& host, int ms) {
    const std::uint32_t start = clock.millis();
    for (;;) {
        host.yield_once();
        // Unsigned subtraction keeps elapsed correct across a wrap of millis(). Example with an
        // exact clock and ms 50: yield, sleep 20, yield, sleep 20, yield, sleep 10 (the remainder
        // at elapsed 40), yield, return. With ms 0 it yields once and returns.
        const std::uint32_t elapsed = clock.millis() - start;
        if (elapsed >= static_cast<std::uint32_t>(ms)) return;
        clock.sleep_ms(std::min<int>(kYieldSliceMs, ms - static_cast<int>(elapsed)));
    }
}

TestPageResult run_test_pages(const TestPageRequest& request, InstrumentIo& io, Host& host,
                              Clock& clock) {
    TestPageResult result;
    const std::optional<std::string> freq = frequency_text(request.frequency);
    // The frequency is checked before any slot, so a bad value opens nothing.
    if (!freq) return refuse_frequency(request, host);
    const std::string baud = baud_text(request.baud_index);
    const std::string polarity = polarity_text(request.polarity_index);
    const int last = last_test_slot(request);
    for (int slot = 1; slot <= last; ++slot) {
        if (!request.enabled[slot - 1]) continue;
        const std::string& capcode = request.capcodes[slot - 1];
        const PageTexts page{*freq,        capcode, baud, page_message(slot, capcode),
                             kMessageType, polarity};
        PageFailure failure;
        if (!send_page(io, request.gpib_address, page, &failure)) {
            host.tell("Capcode" + std::to_string(slot) + "Transmit Error!", Icon::None,
                      failure_detail(failure));
            result.outcome = TestPageResult::Outcome::Failed;
            result.failed_slot = slot;
            return result;
        }
        result.sent_slots.push_back(slot);
        // There is no pause after the last slot considered, so a single-page run returns right
        // after its page.
        if (slot != last) pause_responsive(clock, host, kPagePauseMs);
    }
    host.tell("Transmit Success !");
    return result;
}

TestPageResult run_test_pages(const TestPageRequest& request, const InstrumentProvider& provider,
                              Host& host, Clock& clock) {
    if (!frequency_text(request.frequency)) return refuse_frequency(request, host);
    std::unique_ptr<InstrumentIo> io;
    try {
        // Only exceptions from making the backend are turned into a Refused result with the
        // message shown; the run below is outside this try.
        io = provider();
    } catch (const std::exception& e) {
        host.tell(std::string("The instrument cannot be used; no test page was sent.\n") + e.what(),
                  Icon::Warning);
        TestPageResult result;
        result.outcome = TestPageResult::Outcome::Refused;
        return result;
    }
    return run_test_pages(request, *io, host, clock);
}

}  // namespace rv617
