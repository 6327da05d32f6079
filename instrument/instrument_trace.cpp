/*
 * Forwards each InstrumentIo call to the wrapped backend and appends a line describing it to the
 * trace file. quote_bytes renders addresses, data and error texts as escaped C string literals.
 * After open, set_timeout, write and close, the backend's notes are drained into the log. This
 * places them right after the call that produced them.
 */
#include "instrument/instrument_trace.h"

#include <cstdio>
#include <stdexcept>

namespace rv617 {

// Newline, return, tab, quote and backslash get named escapes. Other bytes outside 0x20 to 0x7E
// become \xHH in upper-case hex, so byte 0x1B gives \x1B.
std::string quote_bytes(std::string_view data) {
    std::string s = "\"";
    for (char ch : data) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\n':
                s += "\\n";
                break;
            case '\r':
                s += "\\r";
                break;
            case '\t':
                s += "\\t";
                break;
            case '"':
                s += "\\\"";
                break;
            case '\\':
                s += "\\\\";
                break;
            default:
                if (c >= 0x20 && c < 0x7F) {
                    s += ch;
                } else {
                    // The four characters of \xHH plus the terminator fill the buffer exactly.
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    s += hex;
                }
        }
    }
    return s + "\"";
}

InstrumentTrace::InstrumentTrace(std::unique_ptr<InstrumentIo> inner, const std::string& file)
    : inner_(std::move(inner)), log_(file, std::ios::app) {
    if (!log_) throw std::runtime_error("Cannot write the instrument trace " + file);
}

// Consumes the inner backend's notes. The trace's own take_notes returns nothing, so the notes are
// not passed up a second time.
void InstrumentTrace::log_notes() {
    for (const std::string& note : inner_->take_notes()) log_ << "note: " << note << std::endl;
}

int InstrumentTrace::open(const std::string& address) {
    const int r = inner_->open(address);
    // The call runs before logging, so the line carries its result; std::endl flushes each line,
    // so the log holds every call made before the program stops.
    log_ << "open " << quote_bytes(address) << " -> " << r << std::endl;
    log_notes();
    return r;
}

int InstrumentTrace::set_timeout(int handle, int ms) {
    const int r = inner_->set_timeout(handle, ms);
    log_ << "timeout " << handle << ' ' << ms << " -> " << r << std::endl;
    log_notes();
    return r;
}

int InstrumentTrace::write(int handle, std::string_view data, bool end, std::size_t& written) {
    const int r = inner_->write(handle, data, end, written);
    log_ << "write " << handle << " end=" << (end ? 1 : 0) << ' ' << data.size() << ' '
         << quote_bytes(data) << " -> " << r << " written=" << written << std::endl;
    log_notes();
    return r;
}

int InstrumentTrace::close(int handle) {
    const int r = inner_->close(handle);
    log_ << "close " << handle << " -> " << r << std::endl;
    log_notes();
    return r;
}

// cleanup, last_error and error_text log their line without draining notes.
void InstrumentTrace::cleanup() {
    inner_->cleanup();
    log_ << "cleanup" << std::endl;
}

int InstrumentTrace::last_error() {
    const int r = inner_->last_error();
    log_ << "error number -> " << r << std::endl;
    return r;
}

std::string InstrumentTrace::error_text(int number) {
    std::string text = inner_->error_text(number);
    log_ << "error text " << number << " -> " << quote_bytes(text) << std::endl;
    return text;
}

}  // namespace rv617
