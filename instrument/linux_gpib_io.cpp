/*
 * Drives a GPIB board through the linux-gpib C library, which open loads at run time with dlopen.
 * The program's handles come from next_handle_ and map to the library's device descriptors in
 * handles_. Each call either records an error number and detailed text through fail or
 * fail_from_status, or clears error_ on success. error_text hands out that detail for the recorded
 * number. cleanup takes every open device offline, drops the function table and unloads the
 * library, and the destructor calls it.
 */
#include "instrument/linux_gpib_io.h"

#include <dlfcn.h>

#include "instrument/gpib_address.h"

namespace rv617 {

namespace {

// Status bits and error codes of the library's interface.
constexpr int kStatusError = 0x8000;
constexpr int kStatusTimeout = 0x4000;
// Only the values that fail_from_status tells apart get their own message; the others share the
// generic "GPIB error" text.
enum GpibError {
    kEdvr = 0,  // system error
    kEcic = 1,  // board is not controller-in-charge
    kEnol = 2,  // no listener
    kEadr = 3,
    kEarg = 4,
    kEsac = 5,
    kEabo = 6,  // operation aborted (timeout)
    kEneb = 7,  // no such board
    kEoip = 10,
    kEcap = 11,
    kEbus = 14,
};

// Limits of the timeout codes 1 (10 us) to 17 (1000 s), in microseconds.
constexpr long long kTimeoutUs[] = {10,          30,           100,        300,        1'000,
                                    3'000,       10'000,       30'000,     100'000,    300'000,
                                    1'000'000,   3'000'000,    10'000'000, 30'000'000, 100'000'000,
                                    300'000'000, 1'000'000'000};

// The device's timeout until the caller sets its own.
constexpr int kOpenTimeoutMs = kInstrumentTimeoutMs;

template <typename F>
F symbol(void* lib, const char* name) {
    return reinterpret_cast<F>(dlsym(lib, name));
}

}  // namespace

// Function pointers into the loaded library, plus ibsta and iberr, its global status and error
// variables, which are read after a call fails.
struct LinuxGpibIo::Api {
    int (*ibdev)(int, int, int, int, int, int) = nullptr;
    int (*ibwrt)(int, const void*, long) = nullptr;
    int (*ibonl)(int, int) = nullptr;
    int (*ibtmo)(int, int) = nullptr;
    int (*ibeot)(int, int) = nullptr;
    volatile int* ibsta = nullptr;
    volatile int* iberr = nullptr;
};

LinuxGpibIo::LinuxGpibIo(int board, std::string library)
    : board_(board), library_(std::move(library)) {}

LinuxGpibIo::~LinuxGpibIo() {
    cleanup();
}

// Picks the smallest code whose limit covers the request. 5000 ms is 5,000,000 us, first covered
// by 10,000,000 at index 12, giving code 13. Requests beyond 1000 s get the largest code, 17, and
// 0 or less means no timeout.
int LinuxGpibIo::timeout_code(int ms) {
    if (ms <= 0) return 0;  // no timeout
    const long long us = static_cast<long long>(ms) * 1000;
    for (int i = 0; i < static_cast<int>(std::size(kTimeoutUs)); ++i)
        if (kTimeoutUs[i] >= us) return i + 1;
    return static_cast<int>(std::size(kTimeoutUs));
}

int LinuxGpibIo::fail(IoErrorCode code, std::string text, int result) {
    error_ = static_cast<int>(code);
    error_detail_ = std::move(text);
    return result;
}

int LinuxGpibIo::fail_from_status(int status, const std::string& what, int result) {
    const int err = api_->iberr ? *api_->iberr : -1;
    const std::string tail = " (" + what + ", iberr " + std::to_string(err) + ")";
    // Either the timeout status bit or the abort error counts as Timeout. Messages keep the call
    // and iberr, as in "No listener at the address (ibdev, iberr 2)".
    if (status & kStatusTimeout || err == kEabo)
        return fail(IoErrorCode::Timeout, "Timeout" + tail, result);
    switch (err) {
        case kEnol:
            return fail(IoErrorCode::NoListener, "No listener at the address" + tail, result);
        case kEneb:
            return fail(IoErrorCode::NoInterface, "No GPIB board" + tail, result);
        case kEcic:
            return fail(IoErrorCode::NoInterface, "Board not controller" + tail, result);
        case kEdvr:
            return fail(IoErrorCode::NoInterface, "GPIB driver error" + tail, result);
        case kEarg:
        case kEadr:
            return fail(IoErrorCode::BadArgument, "Invalid argument" + tail, result);
        case kEbus:
            return fail(IoErrorCode::IoFailure, "GPIB bus error" + tail, result);
        default:
            return fail(IoErrorCode::IoFailure, "GPIB error" + tail, result);
    }
}

// The library loads once and stays loaded. A failed load leaves lib_ null, so the next open tries
// again. dlerror is called first to clear any stale error.
bool LinuxGpibIo::load() {
    if (lib_) return true;
    dlerror();
    lib_ = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib_) {
        fail(IoErrorCode::NoLibrary, "linux-gpib not installed (" + library_ + ")", 0);
        return false;
    }
    auto api = std::make_unique<Api>();
    api->ibdev = symbol<decltype(api->ibdev)>(lib_, "ibdev");
    api->ibwrt = symbol<decltype(api->ibwrt)>(lib_, "ibwrt");
    api->ibonl = symbol<decltype(api->ibonl)>(lib_, "ibonl");
    api->ibtmo = symbol<decltype(api->ibtmo)>(lib_, "ibtmo");
    api->ibeot = symbol<decltype(api->ibeot)>(lib_, "ibeot");
    api->ibsta = static_cast<volatile int*>(dlsym(lib_, "ibsta"));
    api->iberr = static_cast<volatile int*>(dlsym(lib_, "iberr"));
    // ibeot is not required; without it, only writes without END are refused.
    if (!api->ibdev || !api->ibwrt || !api->ibonl || !api->ibtmo || !api->ibsta || !api->iberr) {
        dlclose(lib_);
        lib_ = nullptr;
        fail(IoErrorCode::NoLibrary, library_ + " lacks the GPIB functions", 0);
        return false;
    }
    api_ = std::move(api);
    return true;
}

int LinuxGpibIo::open(const std::string& address) {
    const auto a = parse_gpib_address(address);
    // The address is checked before loading, so a bad address reports BadAddress even where
    // linux-gpib is absent.
    if (!a) return fail(IoErrorCode::BadAddress, "Invalid address \"" + address + "\"", 0);
    if (!load()) return 0;
    // No secondary address is passed as 0; secondary n is sent as 0x60 + n, so 3 becomes 0x63.
    const int sad = a->secondary < 0 ? 0 : 0x60 + a->secondary;
    // Opens with the default timeout, END sent with the last byte (send_eoi 1) and no
    // end-of-string character (eos 0).
    const int ud = api_->ibdev(board_, a->primary, sad, timeout_code(kOpenTimeoutMs), 1, 0);
    if (ud < 0) return fail_from_status(*api_->ibsta, "ibdev", 0);
    // The counter only increases, so a closed handle's number is not handed out again.
    const int handle = next_handle_++;
    handles_[handle] = ud;
    error_ = 0;
    return handle;
}

int LinuxGpibIo::set_timeout(int handle, int ms) {
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    // Handles enter handles_ only after a successful load, so api_ is set whenever the lookup
    // succeeds.
    const int status = api_->ibtmo(it->second, timeout_code(ms));
    if (status & kStatusError) return fail_from_status(status, "ibtmo", -1);
    error_ = 0;
    return 0;
}

int LinuxGpibIo::write(int handle, std::string_view data, bool end, std::size_t& written) {
    written = 0;
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    // The device was opened with EOI on the last byte; only a write without END changes that.
    if (!end) {
        if (!api_->ibeot) return fail(IoErrorCode::BadArgument, "No write without END here", -1);
        api_->ibeot(it->second, 0);
    }
    const int status = api_->ibwrt(it->second, data.data(), static_cast<long>(data.size()));
    // EOI is switched back on whether or not the write succeeded, so later END writes are
    // unaffected.
    if (!end) api_->ibeot(it->second, 1);
    if (status & kStatusError) return fail_from_status(status, "ibwrt", -1);
    // On success the whole length counts as written.
    written = data.size();
    error_ = 0;
    return 0;
}

int LinuxGpibIo::close(int handle) {
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    const int ud = it->second;
    // The handle is dropped before ibonl, so even a failed close leaves it invalid, and cleanup
    // will not take it offline again.
    handles_.erase(it);
    const int status = api_->ibonl(ud, 0);
    if (status & kStatusError) return fail_from_status(status, "ibonl", -1);
    error_ = 0;
    return 0;
}

void LinuxGpibIo::cleanup() {
    // Results of taking devices offline here are ignored, and error_ stays as it was.
    if (api_)
        for (const auto& [handle, ud] : handles_) api_->ibonl(ud, 0);
    handles_.clear();
    api_.reset();
    if (lib_) dlclose(lib_);
    lib_ = nullptr;
}

std::string LinuxGpibIo::error_text(int number) {
    // Other numbers get the generic text of io_error_name.
    if (number == error_ && !error_detail_.empty()) return error_detail_;
    return io_error_name(number);
}

}  // namespace rv617
