#include "instrument/pocsag_signal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace rv617::pocsag {

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;
constexpr int kIqAmplitude = 127;

void put_le(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint64_t ms_samples(int ms, int rate) {
    return static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(rate) / 1000;
}

}  // namespace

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
    const auto data = static_cast<std::uint32_t>(std::min<std::uint64_t>(samples * 2, 0xFFFFFFD3u));
    std::string h = "RIFF";
    put_le(h, data + 36, 4);
    h += "WAVEfmt ";
    put_le(h, 16, 4);
    put_le(h, 1, 2);  // PCM
    put_le(h, 1, 2);  // mono
    put_le(h, static_cast<std::uint32_t>(rate), 4);
    put_le(h, static_cast<std::uint32_t>(rate) * 2, 4);
    put_le(h, 2, 2);
    put_le(h, 16, 2);
    h += "data";
    put_le(h, data, 4);
    return h;
}

SignalFile::SignalFile(std::string path, SignalFormat format, int iq_rate)
    : path_(std::move(path)),
      format_(format),
      rate_(format == SignalFormat::Wav ? kAudioRate : iq_rate) {
    if (rate_ <= 0) throw std::invalid_argument("sample rate must be positive");
}

void SignalFile::write_samples(std::ofstream& out, const std::vector<bool>& bits,
                               const Modulation& m, std::uint64_t lead) {
    const std::uint64_t rate = static_cast<std::uint64_t>(rate_);
    const std::uint64_t baud = static_cast<std::uint64_t>(m.baud);
    const std::uint64_t body = (bits.size() * rate + baud - 1) / baud;
    const std::uint64_t total = lead + body + ms_samples(kEdgeSilenceMs, rate_);
    const double step = 2.0 * std::numbers::pi * m.deviation_hz / rate_;
    std::string chunk;
    chunk.reserve(kChunkBytes + 4);
    for (std::uint64_t n = 0; n < total; ++n) {
        // +1 or -1 while a bit sounds, 0 in the silences.
        int level = 0;
        if (n >= lead && n < lead + body) {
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
        if (chunk.size() >= kChunkBytes) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            chunk.clear();
        }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    samples_ += total;
}

double SignalFile::append(const std::vector<bool>& bits, const Modulation& m, int gap_ms) {
    if (m.baud <= 0) throw std::invalid_argument("baud rate must be positive");
    const bool first = samples_ == 0;
    const std::uint64_t lead = first ? ms_samples(kEdgeSilenceMs, rate_)
                                     : ms_samples(std::max(0, gap_ms - kEdgeSilenceMs), rate_);
    const double start = static_cast<double>(samples_ + lead) / rate_;
    std::ofstream out;
    if (first) {
        out.open(path_, std::ios::binary | std::ios::trunc);
        if (out && format_ == SignalFormat::Wav) out << wav_header(0, rate_);
    } else {
        out.open(path_, std::ios::binary | std::ios::in | std::ios::out | std::ios::ate);
    }
    if (!out) throw std::runtime_error("Cannot write " + path_);
    write_samples(out, bits, m, lead);
    if (format_ == SignalFormat::Wav) {
        out.seekp(0);
        out << wav_header(samples_, rate_);
    }
    out.flush();
    if (!out) throw std::runtime_error("Cannot write " + path_);
    return start;
}

}  // namespace rv617::pocsag
