/*
 * Gives each error number its generic text, and wraps an InstrumentIo so that a failed call
 * becomes an InstrumentError. Each CheckedIo method decides what counts as failure for its call.
 * check then asks the backend for its last error number and text. A failure without an error
 * number is returned to the caller unchanged.
 */
#include "instrument/instrument_io.h"

namespace rv617 {

std::string io_error_name(int number) {
    switch (static_cast<IoErrorCode>(number)) {
        case IoErrorCode::None:
            return "No error";
        case IoErrorCode::BadAddress:
            return "Invalid address";
        case IoErrorCode::NoInterface:
            return "No GPIB interface";
        case IoErrorCode::NoListener:
            return "No listener at the address";
        case IoErrorCode::Timeout:
            return "Timeout";
        case IoErrorCode::IoFailure:
            return "I/O failure";
        case IoErrorCode::BadHandle:
            return "Invalid handle";
        case IoErrorCode::NoLibrary:
            return "Interface library not installed";
        case IoErrorCode::BadArgument:
            return "Invalid argument";
        case IoErrorCode::Refused:
            return "Command refused by the instrument";
    }
    // Numbers outside the enumeration reach this line; 42 gives "Unknown error 42".
    return "Unknown error " + std::to_string(number);
}

int CheckedIo::check(int result, bool failed) {
    if (!failed) return result;
    const int number = io_.last_error();
    // last_error is queried only after a failure; when it is 0 the caller gets the raw result,
    // such as a 0 handle.
    if (number == 0) return result;
    std::string text = io_.error_text(number);
    // Text longer than kErrorTextMax is cut to its first 60 characters.
    if (text.size() > kErrorTextMax) text.resize(kErrorTextMax);
    throw InstrumentError(number, std::move(text));
}

int CheckedIo::open(const std::string& address) {
    const int handle = io_.open(address);
    return check(handle, handle == 0);
}

int CheckedIo::set_timeout(int handle, int ms) {
    const int r = io_.set_timeout(handle, ms);
    return check(r, r != 0);
}

int CheckedIo::write(int handle, std::string_view data, bool end) {
    std::size_t written = 0;
    // The backend's written count is dropped; only the result is checked.
    const int r = io_.write(handle, data, end, written);
    return check(r, r != 0);
}

int CheckedIo::close(int handle) {
    const int r = io_.close(handle);
    return check(r, r != 0);
}

}  // namespace rv617
