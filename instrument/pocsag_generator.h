// A virtual HP 8648A with pager encoder that renders test pages into a signal file instead of
// sending them: it reads every command line as the generator would, keeps the instrument's state,
// and on INIT:IMM appends one POCSAG transmission to the file (.wav baseband, .cs8/.cu8 IQ), the
// pages of one run 3000 ms apart. Unlike the real instrument it refuses what it cannot render
// (an unknown line, a value out of range) by failing the write with an error number and text.
// A text file beside the signal (FILE.txt) tells its frequency, format and pages.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "instrument/instrument_io.h"
#include "instrument/pocsag_encoder.h"
#include "instrument/pocsag_signal.h"

namespace rv617 {

// What the generator has been told.
struct PocsagGeneratorState {
    std::optional<std::int64_t> frequency_hz;                      // FREQ:CW
    std::optional<double> amplitude_dbm;                           // POW:AMPL
    bool output_on = false;                                        // OUTP:STAT
    bool pocsag_selected = false;                                  // PAG:SEL POCS
    bool fsk2 = false;                                             // DM:FORM FSK2
    double deviation_hz = 4500.0;                                  // DM:DEV
    bool modulation_on = false;                                    // DM:STAT
    bool inverted = false;                                         // DM:POL NORM / INV
    int rate = 1200;                                               // PAG:POCS:RATE
    pocsag::MessageType type = pocsag::MessageType::Alphanumeric;  // PAG:POCS:TYPE ALPH / NUM
    std::string message;                                           // PAG:POCS:MESS:DEF
    std::optional<int> length;                                     // PAG:POCS:MESS:LENG
    std::optional<std::uint32_t> capcode;                          // PAG:POCS:CODE
    int function = 0;                                              // PAG:POCS:FUNC
    int trigger_count = 1;                                         // TRIG:COUNT
};

// One page in the file.
struct RenderedPage {
    pocsag::Page page;
    std::int64_t frequency_hz = 0;
    double amplitude_dbm = 0.0;
    int rate = 0;
    bool inverted = false;
    double deviation_hz = 0.0;
    int transmissions = 1;
    double start_s = 0.0;  // where its first transmission starts in the file
};

class PocsagGenerator final : public InstrumentIo {
  public:
    inline static constexpr int kMaxTriggerCount = 100;
    inline static constexpr int kMaxMessageLength = 9999;

    // file: .wav, .cs8 or .cu8; iq_rate: samples per second of an IQ file. Throws
    // std::runtime_error for another extension or a file that cannot be written.
    explicit PocsagGenerator(std::string file, int iq_rate = pocsag::kDefaultIqRate);

    int open(const std::string& address) override;
    int set_timeout(int handle, int ms) override;
    int write(int handle, std::string_view data, bool end, std::size_t& written) override;
    int close(int handle) override;
    void cleanup() override;
    int last_error() override { return error_; }
    std::string error_text(int number) override;
    std::vector<std::string> take_notes() override;

    const PocsagGeneratorState& state() const { return state_; }
    const std::vector<RenderedPage>& pages() const { return pages_; }
    // The text file beside the signal: FILE + ".txt".
    std::string sidecar_path() const { return signal_.path() + ".txt"; }

  private:
    // Runs one command line; the reason when it is refused.
    std::optional<std::string> execute_line(std::string_view line);
    std::optional<std::string> execute(const std::vector<std::string>& path,
                                       std::string_view argument);
    std::optional<std::string> render();
    void write_sidecar();
    int fail(IoErrorCode code, std::string text, int result);

    pocsag::SignalFile signal_;
    PocsagGeneratorState state_;
    std::vector<RenderedPage> pages_;
    std::vector<std::string> notes_;
    std::map<int, std::string> open_;  // handle -> address
    std::string pending_;              // bytes of a line not yet ended
    int next_handle_ = 1;
    int error_ = 0;
    std::string error_detail_;
};

}  // namespace rv617
