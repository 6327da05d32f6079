// Logs every instrument call, its arguments, its bytes and its result to a text file, over any
// backend: "write 1 end=1 20 \"FREQ:CW 462000000HZ\\n\" -> 0", and after a call the backend's
// notes ("note: page 1 ...").
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "instrument/instrument_io.h"

namespace rv617 {

class InstrumentTrace final : public InstrumentIo {
  public:
    // Throws std::runtime_error when the file cannot be written.
    InstrumentTrace(std::unique_ptr<InstrumentIo> inner, const std::string& file);

    int open(const std::string& address) override;
    int set_timeout(int handle, int ms) override;
    int write(int handle, std::string_view data, bool end, std::size_t& written) override;
    int close(int handle) override;
    void cleanup() override;
    int last_error() override;
    std::string error_text(int number) override;
    std::vector<std::string> take_notes() override { return {}; }

  private:
    // Logs what the backend has to tell after a call ("note: ...").
    void log_notes();
    std::unique_ptr<InstrumentIo> inner_;
    std::ofstream log_;
};

// The bytes as a C string literal: printable ASCII as is, the rest escaped.
std::string quote_bytes(std::string_view data);

}  // namespace rv617
