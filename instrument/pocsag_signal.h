// Turns the bits of POCSAG transmissions into a signal file, page after page: a .wav of the
// baseband as an FM receiver's discriminator gives it, or 8-bit IQ (.cs8 signed, .cu8 unsigned)
// of the FM signal around the carrier at 0 Hz, for a software-defined radio.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv617::pocsag {

enum class SignalFormat { Wav, Cs8, Cu8 };

inline constexpr int kAudioRate = 22050;
inline constexpr int kDefaultIqRate = 2'000'000;
// Silence before the first page and after each page.
inline constexpr int kEdgeSilenceMs = 500;
// The baseband's level for a bit, of 32767.
inline constexpr int kBasebandLevel = 16384;

// The format a file name asks for by its extension (.wav, .cs8, .cu8, in any case).
std::optional<SignalFormat> signal_format_of(std::string_view path);
const char* signal_format_name(SignalFormat format);

struct Modulation {
    int baud = 1200;
    // false: a 1 bit is the negative level (the lower frequency), as decoders read it by
    // default; true: the opposite.
    bool invert = false;
    double deviation_hz = 4500.0;
};

// A signal file being written. The first page starts the file afresh: it is written under a
// temporary name and takes the file's name when complete, so a failed one leaves the file of an
// earlier run as it was. Later pages are appended; one that cannot be written whole is taken
// back out, so the file always ends with a whole page.
class SignalFile {
  public:
    // iq_rate: samples per second of an IQ file (the .wav runs at 22050 Hz).
    SignalFile(std::string path, SignalFormat format, int iq_rate = kDefaultIqRate);

    // Appends one transmission: before the first page 0.5 s of silence, before a later one
    // `gap_ms` of silence counted from the end of the previous transmission; after it 0.5 s of
    // silence. Returns the second at which its first bit starts. Throws std::runtime_error,
    // naming the file and the reason, when the file cannot be written.
    double append(const std::vector<bool>& bits, const Modulation& modulation, int gap_ms);
    // Takes the last append back out of the file (the first page's file is removed).
    void undo_last();

    SignalFormat format() const { return format_; }
    int sample_rate() const { return rate_; }
    const std::string& path() const { return path_; }
    std::uint64_t samples() const { return samples_; }

  private:
    // The samples of one transmission after `lead` samples of silence, written to fd at its
    // position; 0 or the errno of the failure.
    int write_samples(int fd, const std::vector<bool>& bits, const Modulation& m,
                      std::uint64_t lead, std::uint64_t total);
    std::uint64_t file_bytes(std::uint64_t samples) const;
    [[noreturn]] void fail(const std::string& reason) const;

    std::string path_;
    SignalFormat format_;
    int rate_;
    std::uint64_t samples_ = 0;
    double phase_ = 0.0;
    // What the file was before the last append.
    std::uint64_t samples_before_ = 0;
    double phase_before_ = 0.0;
};

// Bytes of a .wav header for this many 16-bit mono samples at `rate`.
std::string wav_header(std::uint64_t samples, int rate);

}  // namespace rv617::pocsag
