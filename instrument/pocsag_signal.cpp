/*
 * Writes the samples of each POCSAG transmission into one growing file and keeps just enough state
 * to take the last one back out. append works out the silence before the bits, the bits' own
 * length and the trailing silence, then hands them to write_samples, which turns each sample into
 * 2 bytes. The first append builds the whole file through write_file_atomically; each later one
 * writes at the end of the known samples and then rewrites the .wav header. append saves samples_
 * and phase_ before it writes, and undo_last restores them. phase_ carries over from one page to
 * the next, so the IQ phase never jumps between pages.
 */
#include "instrument/pocsag_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "common/atomic_file.h"

namespace rv617::pocsag {

namespace {

// Samples are gathered into a chunk of about this many bytes before each write. A sample adds at
// most 2 bytes, so the 4 spare bytes reserved keep the chunk from growing.
constexpr std::size_t kChunkBytes = 1 << 16;
constexpr int kIqAmplitude = 127;
// Must equal the length wav_header produces (12 + 24 + 8 bytes), since file_bytes uses it to find
// the end of the samples.
constexpr std::uint64_t kWavHeaderBytes = 44;

// 0, or the errno of the write that failed.
int pwrite_all(int fd, const std::string& bytes, off_t at) {
    // pwrite writes at an absolute offset and leaves the descriptor's position alone. A short
    // write is not retried but reported as EIO.
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0) return errno;
    return static_cast<std::size_t>(n) == bytes.size() ? 0 : EIO;
}

// Lowest byte first; for example v 0x1234 with 2 bytes appends 0x34, then 0x12.
void put_le(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rounds down; 500 ms at 22050 Hz gives 11025 samples. The 64-bit product cannot overflow at an IQ
// rate of 2,000,000.
std::uint64_t ms_samples(int ms, int rate) {
    return static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(rate) / 1000;
}

}  // namespace

// The extension must follow the last dot, lie in the last path component and not be empty, and the
// name must not begin with that dot. So "dir/.wav", "a.wav/x" and "a." all give nullopt.
std::optional<SignalFormat> signal_format_of(std::string_view path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ||
        dot + 1 == path.size() || dot == 0 || (slash != std::string_view::npos && dot == slash + 1))
        return std::nullopt;
    std::string ext(path.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "wav") return SignalFormat::Wav;
    if (ext == "cs8") return SignalFormat::Cs8;
    if (ext == "cu8") return SignalFormat::Cu8;
    return std::nullopt;
}

const char* signal_format_name(SignalFormat format) {
    switch (format) {
        case SignalFormat::Wav:
            return "16-bit mono baseband";
        case SignalFormat::Cs8:
            return "8-bit signed IQ (cs8)";
        case SignalFormat::Cu8:
            return "8-bit unsigned IQ (cu8)";
    }
    return "";
}

std::string wav_header(std::uint64_t samples, int rate) {
    // The data size is 2 bytes per sample, capped so that data + 36 in the RIFF size still fits in
    // 32 bits.
    const auto data = static_cast<std::uint32_t>(std::min<std::uint64_t>(samples * 2, 0xFFFFFFD3u));
    std::string h = "RIFF";
    put_le(h, data + 36, 4);
    h += "WAVEfmt ";
    put_le(h, 16, 4);
    put_le(h, 1, 2);  // PCM
    put_le(h, 1, 2);  // mono
    put_le(h, static_cast<std::uint32_t>(rate), 4);
    // Byte rate and block align follow from 2 bytes per mono 16-bit sample.
    put_le(h, static_cast<std::uint32_t>(rate) * 2, 4);
    put_le(h, 2, 2);
    put_le(h, 16, 2);
    h += "data";
    put_le(h, data, 4);
    return h;
}

// A .wav always runs at kAudioRate; iq_rate matters only for IQ files.
SignalFile::SignalFile(std::string path, SignalFormat format, int iq_rate)
    : path_(std::move(path)),
      format_(format),
      rate_(format == SignalFormat::Wav ? kAudioRate : iq_rate) {
    if (rate_ <= 0) throw std::invalid_argument("sample rate must be positive");
}

std::uint64_t SignalFile::file_bytes(std::uint64_t samples) const {
    return (format_ == SignalFormat::Wav ? kWavHeaderBytes : 0) + 2 * samples;
}

void SignalFile::fail(const std::string& reason) const {
    // The reason before the path: the generator's error text reaches the operator cut to 60
    // characters.
    throw std::runtime_error("Cannot write the signal file: " + reason + " (" + path_ + ")");
}

int SignalFile::write_samples(int fd, const std::vector<bool>& bits, const Modulation& m,
                              std::uint64_t lead, std::uint64_t total) {
    const std::uint64_t rate = static_cast<std::uint64_t>(rate_);
    const std::uint64_t baud = static_cast<std::uint64_t>(m.baud);
    // Rounded up; one bit at 1200 baud and 22050 Hz is 18.375 samples, so it gets 19. append uses
    // the same formula for total.
    const std::uint64_t body = (bits.size() * rate + baud - 1) / baud;
    // Phase step per sample, in radians, for a tone offset by the deviation: 4500 Hz at 2 MHz is
    // about 0.0141 rad.
    const double step = 2.0 * std::numbers::pi * m.deviation_hz / rate_;
    std::string chunk;
    chunk.reserve(kChunkBytes + 4);
    for (std::uint64_t n = 0; n < total; ++n) {
        // +1 or -1 while a bit sounds, 0 in the silences.
        int level = 0;
        if (n >= lead && n < lead + body) {
            // Because body is rounded up, (body-1)*baud/rate stays below bits.size(), so the last
            // samples still index the last bit.
            const bool one = bits[static_cast<std::size_t>((n - lead) * baud / rate)];
            level = (one != m.invert) ? -1 : 1;
        }
        switch (format_) {
            case SignalFormat::Wav:
                put_le(
                    chunk,
                    static_cast<std::uint16_t>(static_cast<std::int16_t>(level * kBasebandLevel)),
                    2);
                break;
            case SignalFormat::Cs8:
            case SignalFormat::Cu8: {
                int i = 0, q = 0;
                if (level != 0) {
                    // The phase moves only while a bit sounds, and remainder keeps it within ±π
                    // over long files. Silence writes I = Q = 0, which is 128,128 in cu8, not an
                    // unmodulated carrier.
                    phase_ = std::remainder(phase_ + level * step, 2.0 * std::numbers::pi);
                    i = static_cast<int>(std::lround(kIqAmplitude * std::cos(phase_)));
                    q = static_cast<int>(std::lround(kIqAmplitude * std::sin(phase_)));
                }
                const int offset = format_ == SignalFormat::Cu8 ? 128 : 0;
                chunk += static_cast<char>(static_cast<std::uint8_t>(i + offset));
                chunk += static_cast<char>(static_cast<std::uint8_t>(q + offset));
                break;
            }
        }
        // The last, partial chunk (possibly empty) is written after the loop.
        if (chunk.size() >= kChunkBytes) {
            if (const int err = write_all(fd, chunk)) return err;
            chunk.clear();
        }
    }
    return write_all(fd, chunk);
}

double SignalFile::append(const std::vector<bool>& bits, const Modulation& m, int gap_ms) {
    if (m.baud <= 0) throw std::invalid_argument("baud rate must be positive");
    // samples_ is 0 only before the first append succeeds, or after the first page is undone.
    const bool first = samples_ == 0;
    // Each page already ends with 500 ms of silence, so a gap of 3000 ms adds a lead of 2500 ms.
    // Any gap under 500 ms gives a lead of 0.
    const std::uint64_t lead = first ? ms_samples(kEdgeSilenceMs, rate_)
                                     : ms_samples(std::max(0, gap_ms - kEdgeSilenceMs), rate_);
    const std::uint64_t rate = static_cast<std::uint64_t>(rate_);
    const std::uint64_t baud = static_cast<std::uint64_t>(m.baud);
    const std::uint64_t total =
        lead + (bits.size() * rate + baud - 1) / baud + ms_samples(kEdgeSilenceMs, rate_);
    // For the first .wav page: lead 11025 samples / 22050 Hz = 0.5 s.
    const double start = static_cast<double>(samples_ + lead) / rate_;
    samples_before_ = samples_;
    phase_before_ = phase_;

    if (first) {
        // A file of its own, with its header's sample count known from the start.
        AtomicWriteOptions options;
        options.flush = false;  // a test signal, made again by the next run
        const std::string problem = write_file_atomically(
            path_,
            [&](int fd) {
                // The callback may run more than once, and each try must produce the same samples.
                phase_ = phase_before_;  // a second try starts over
                if (format_ == SignalFormat::Wav)
                    if (const int err = write_all(fd, wav_header(total, rate_))) return err;
                return write_samples(fd, bits, m, lead, total);
            },
            options);
        // samples_ stays 0 here, so the next append starts a fresh file.
        if (!problem.empty()) {
            phase_ = phase_before_;
            fail(problem);
        }
        samples_ = total;
        return start;
    }

    // Neither O_APPEND nor O_TRUNC is used: the position comes from samples_, so anything past the
    // known end is overwritten.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) fail(std::strerror(errno));
    const off_t before = static_cast<off_t>(file_bytes(samples_));
    int err = ::lseek(fd, before, SEEK_SET) < 0 ? errno : 0;
    if (!err) err = write_samples(fd, bits, m, lead, total);
    // The header counts the new samples once they are all there.
    if (!err && format_ == SignalFormat::Wav)
        err = pwrite_all(fd, wav_header(samples_ + total, rate_), 0);
    if (err) {
        // Back to the last whole page.
        if (::ftruncate(fd, before) == 0 && format_ == SignalFormat::Wav)
            pwrite_all(fd, wav_header(samples_, rate_), 0);
        ::close(fd);
        phase_ = phase_before_;
        fail(std::strerror(err));
    }
    if (::close(fd) != 0) fail(std::strerror(errno));
    // samples_ moves forward only after the close succeeds.
    samples_ += total;
    return start;
}

// Only one step back is kept; a second call restores the same saved state again. Failures to open,
// truncate or unlink are ignored.
void SignalFile::undo_last() {
    // A zero count before the last append means that append created the file.
    if (samples_before_ == 0) {
        ::unlink(path_.c_str());
    } else {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            if (::ftruncate(fd, static_cast<off_t>(file_bytes(samples_before_))) == 0 &&
                format_ == SignalFormat::Wav)
                pwrite_all(fd, wav_header(samples_before_, rate_), 0);
            ::close(fd);
        }
    }
    samples_ = samples_before_;
    phase_ = phase_before_;
}

}  // namespace rv617::pocsag
