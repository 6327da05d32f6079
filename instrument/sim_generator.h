// A simulated signal generator on a GPIB interface, for tests and for runs without an
// instrument: it takes any device address 0 to 30, keeps every command line it receives, appends
// each one to a file if given one, and can be told to fail a chosen call.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "instrument/instrument_io.h"
#include "common/clock.h"

namespace rv617 {

class SimGenerator final : public InstrumentIo {
  public:
    struct Line {
        std::string address;  // "gpib0,19"
        std::string bytes;    // as received, line feed included
        bool end = false;     // END asserted with the last byte
        std::int64_t time_ns = 0;
    };

    // file: each received line is appended to it as it arrives (created if missing); empty keeps
    // the lines in memory only. clock: stamps the lines (optional). Throws std::runtime_error
    // when the file cannot be written.
    explicit SimGenerator(std::string file = {}, const Clock* clock = nullptr);

    int open(const std::string& address) override;
    int set_timeout(int handle, int ms) override;
    int write(int handle, std::string_view data, bool end, std::size_t& written) override;
    int close(int handle) override;
    void cleanup() override;
    int last_error() override { return error_; }
    std::string error_text(int number) override;

    // The call with this number (1 = the first open, set_timeout, write or close since
    // construction) fails with the error.
    void fail_call(int call_number, IoErrorCode error) { faults_[call_number] = error; }
    // Only these primary addresses answer (all do until this is called).
    void set_listeners(std::set<int> primaries) { listeners_ = std::move(primaries); }

    const std::vector<Line>& lines() const { return lines_; }
    // Every call by name in order ("open gpib0,19", "timeout 5000", "write", "close",
    // "cleanup").
    const std::vector<std::string>& calls() const { return calls_; }
    int calls_made() const { return call_count_; }
    std::size_t open_handles() const { return open_.size(); }

  private:
    bool fault(int& result_on_fault);
    int fail(IoErrorCode code, std::string text, int result);

    std::string file_;
    const Clock* clock_;
    std::map<int, IoErrorCode> faults_;
    std::optional<std::set<int>> listeners_;
    std::map<int, std::string> open_;  // handle -> address
    std::vector<Line> lines_;
    std::vector<std::string> calls_;
    int call_count_ = 0;
    int next_handle_ = 1;
    int error_ = 0;
    std::string error_detail_;
};

}  // namespace rv617
