/*
 * Simulates a GPIB instrument. Each call is first logged by name, then counted and checked against
 * the scheduled faults, and only then validated and carried out. Open handles map to their
 * normalized address. Writes are kept in memory with an optional clock stamp and appended to the
 * file when one is given. fail records the error number and a detailed text, which error_text
 * returns for that same number.
 */
#include "instrument/sim_generator.h"

#include <fstream>
#include <stdexcept>

#include "instrument/gpib_address.h"

namespace rv617 {

SimGenerator::SimGenerator(std::string file, const Clock* clock)
    : file_(std::move(file)), clock_(clock) {
    // Opening in append mode creates a missing file and checks that it can be written before any
    // call, so a bad path throws here instead of at the first write.
    if (!file_.empty() && !std::ofstream(file_, std::ios::app))
        throw std::runtime_error("Cannot write the simulated generator's file " + file_);
}

int SimGenerator::fail(IoErrorCode code, std::string text, int result) {
    error_ = static_cast<int>(code);
    error_detail_ = std::move(text);
    return result;
}

bool SimGenerator::fault(int& result) {
    ++call_count_;
    const auto it = faults_.find(call_count_);
    if (it == faults_.end()) return false;
    // The failing result follows the call just logged: an open returns 0 (no handle) and every
    // other call returns -1. cleanup never goes through fault(), so it does not advance the call
    // numbers.
    result = fail(it->second, io_error_name(static_cast<int>(it->second)) + " (simulated)",
                  calls_.back().rfind("open", 0) == 0 ? 0 : -1);
    return true;
}

int SimGenerator::open(const std::string& address) {
    calls_.push_back("open " + address);
    int result = 0;
    if (fault(result)) return result;
    const auto a = parse_gpib_address(address);
    if (!a) return fail(IoErrorCode::BadAddress, "Invalid address \"" + address + "\"", 0);
    // With no listener set, every valid address answers; once one is set, only its primary
    // addresses do.
    if (listeners_ && !listeners_->count(a->primary))
        return fail(IoErrorCode::NoListener, "No listener at " + address, 0);
    const int handle = next_handle_++;
    open_[handle] = format_gpib_address(*a);
    error_ = 0;
    return handle;
}

int SimGenerator::set_timeout(int handle, int ms) {
    calls_.push_back("timeout " + std::to_string(ms));
    int result = 0;
    if (fault(result)) return result;
    if (!open_.count(handle)) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    if (ms < 0) return fail(IoErrorCode::BadArgument, "Invalid timeout", -1);
    error_ = 0;
    return 0;
}

int SimGenerator::write(int handle, std::string_view data, bool end, std::size_t& written) {
    calls_.push_back("write");
    // Zeroed first so that every failing path reports nothing written.
    written = 0;
    int result = 0;
    if (fault(result)) return result;
    const auto it = open_.find(handle);
    if (it == open_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    lines_.push_back({it->second, std::string(data), end, clock_ ? clock_->now_ns() : 0});
    if (!file_.empty()) {
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) return fail(IoErrorCode::IoFailure, "Cannot append to " + file_, -1);
    }
    written = data.size();
    error_ = 0;
    return 0;
}

int SimGenerator::close(int handle) {
    calls_.push_back("close");
    int result = 0;
    if (fault(result)) return result;
    if (open_.erase(handle) == 0) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    error_ = 0;
    return 0;
}

void SimGenerator::cleanup() {
    calls_.push_back("cleanup");
    open_.clear();
}

std::string SimGenerator::error_text(int number) {
    // The detailed text is used only while number is the last recorded error; any other number
    // gets the generic name.
    if (number == error_ && !error_detail_.empty()) return error_detail_;
    return io_error_name(number);
}

}  // namespace rv617
