// GPIB through linux-gpib, loaded when first needed (dlopen of libgpib.so.0), so the program
// builds and runs on machines without it: ibdev opens a device, ibwrt writes with EOI on the
// last byte, ibonl closes; ibsta and iberr explain a failure.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "instrument/instrument_io.h"

namespace rv617 {

class LinuxGpibIo final : public InstrumentIo {
  public:
    // board: the board index that "gpib0" stands for; library: what to load.
    explicit LinuxGpibIo(int board = 0, std::string library = "libgpib.so.0");
    ~LinuxGpibIo() override;
    LinuxGpibIo(const LinuxGpibIo&) = delete;
    LinuxGpibIo& operator=(const LinuxGpibIo&) = delete;

    int open(const std::string& address) override;
    int set_timeout(int handle, int ms) override;
    int write(int handle, std::string_view data, bool end, std::size_t& written) override;
    int close(int handle) override;
    void cleanup() override;
    int last_error() override { return error_; }
    std::string error_text(int number) override;

    // The library's timeout code for a timeout in milliseconds: the shortest setting that is at
    // least that long (5000 ms gives T10s, 13).
    static int timeout_code(int ms);

  private:
    struct Api;
    bool load();
    int fail(IoErrorCode code, std::string text, int result);
    int fail_from_status(int status, const std::string& what, int result);

    int board_;
    std::string library_;
    void* lib_ = nullptr;
    std::unique_ptr<Api> api_;
    std::map<int, int> handles_;  // our handle -> unit descriptor
    int next_handle_ = 1;
    int error_ = 0;
    std::string error_detail_;
};

}  // namespace rv617
