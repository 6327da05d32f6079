/*
 * Turns the text of the instruments configuration into a map from section name to InterfaceConfig,
 * and picks the section a run uses. Parser walks the text line by line: a bracketed line opens a
 * section, and key = value lines fill the section that is open. Each section is checked for the
 * values its backend needs when the next header arrives or the text ends. Every failure throws
 * InstrumentConfigError naming the file and line. choose_interface reads the file, hands its bytes
 * to the parser and looks up the wanted section, falling back to the defaults only when no name
 * was asked for.
 */
#include "instrument/instrument_config.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "common/regular_file.h"
#include "instrument/pocsag_signal.h"
#include "instrument/quoted_excerpt.h"

namespace rv617 {

namespace {

// The section used when no name is given; a file without it is not an error in that case.
constexpr const char* kDefaultInterface = "gpib0";
// Bounds of sample-rate in samples per second; the error message in value spells out the same
// numbers, so both must change together.
constexpr int kMinSampleRate = 22050;
constexpr int kMaxSampleRate = 100000000;
// A configuration is a few hundred bytes; a larger file is read in a second go.
constexpr std::size_t kReadAtOnce = 64 * 1024;

// Strips isspace characters from both ends without copying; the unsigned char cast keeps bytes
// above 127 from reaching isspace as negative values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The line without its comment: a ";" or "#" that starts the line or follows a space or tab
// begins one ("backend = sim   ; the simulated generator"); inside a word ("host=a#1") it is
// part of the value.
std::string_view without_comment(std::string_view line) {
    // The first qualifying marker wins, so "a ;b ;c" keeps only "a ", and the caller's trim then
    // drops the trailing space.
    for (std::size_t i = 0; i < line.size(); ++i)
        if ((line[i] == ';' || line[i] == '#') &&
            (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

std::string quoted(std::string_view s) {
    return quoted_excerpt(s);
}

std::string section_name(const std::string& name) {
    return "[" + excerpt(name) + "]";
}

// Takes plain decimal digits only, with no sign or spaces. The nine-digit cap keeps v below
// 1,000,000,000, so the running sum cannot overflow int, and still admits the largest sample rate,
// 100000000. With the range 1 to 65535, "1234" gives 1234, while "0", "+5" and "70000" give
// nothing.
std::optional<int> number(std::string_view s, int min, int max) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) return std::nullopt;
    return v;
}

// Backend names must match exactly and in lower case; anything else yields nullopt, and the caller
// then lists the accepted names.
std::optional<InterfaceConfig::Kind> kind_of(std::string_view name) {
    using K = InterfaceConfig::Kind;
    if (name == "linux-gpib") return K::LinuxGpib;
    if (name == "vxi11") return K::Vxi11;
    if (name == "prologix-lan") return K::PrologixLan;
    if (name == "prologix-usb") return K::PrologixUsb;
    if (name == "sim") return K::Simulated;
    if (name == "pocsag") return K::Pocsag;
    return std::nullopt;
}

// Holds the state of one parse: the map built so far, the open section's name, the line of its
// header and whether it has set a backend. parse moves config_ out, so each Parser serves a single
// call.
class Parser {
  public:
    explicit Parser(const std::string& file) : file_(file) {}

    [[noreturn]] void fail(int line, const std::string& what) const {
        throw InstrumentConfigError(file_ + ", line " + std::to_string(line) + ": " + what);
    }

    // Lines are numbered from 1 as getline reads them. Comments go before trimming, so a line
    // holding only a comment counts as blank.
    InstrumentConfig parse(std::string_view text) {
        std::istringstream in{std::string(text)};
        std::string raw;
        int line = 0;
        while (std::getline(in, raw)) {
            ++line;
            std::string_view s = trim(without_comment(raw));
            if (s.empty()) continue;
            if (s.front() == '[') {
                section(line, s);
                continue;
            }
            const auto eq = s.find('=');
            if (eq == std::string_view::npos)
                fail(line, "expected \"[name]\" or \"key = value\", found " + quoted(s));
            // A key = value line is accepted only after a section header.
            if (!current_) fail(line, quoted(s) + " comes before any [section]");
            value(line, std::string(trim(s.substr(0, eq))), trim(s.substr(eq + 1)));
        }
        // Validates the last section, which no later header closes.
        finish_section();
        return std::move(config_);
    }

  private:
    // s is trimmed and starts with "[", so the name is what lies between the brackets, trimmed
    // again: "[ sdr ]" gives "sdr".
    void section(int line, std::string_view s) {
        if (s.back() != ']') fail(line, "a section name must end with \"]\"");
        const std::string name(trim(s.substr(1, s.size() - 2)));
        if (name.empty()) fail(line, "empty section name");
        // The previous section is validated before the duplicate check, so its own errors are
        // reported first, at its own header line.
        finish_section();
        if (config_.count(name)) fail(line, "section " + section_name(name) + " appears twice");
        current_ = name;
        section_line_ = line;
        has_backend_ = false;
        // A section starts from the defaults of InterfaceConfig, and its keys only override them.
        config_[name] = InterfaceConfig{};
    }

    // A repeated key overwrites the earlier value, so the last one wins. Keys meant for another
    // backend are stored without complaint. Number fields are range-checked here, and text fields
    // are taken as written.
    void value(int line, const std::string& key, std::string_view v) {
        InterfaceConfig& c = config_[*current_];
        if (v.empty()) fail(line, quoted(key) + " has no value");
        if (key == "backend") {
            const auto kind = kind_of(v);
            if (!kind)
                fail(line, "unknown backend " + quoted(v) +
                               " (linux-gpib, vxi11, prologix-lan, prologix-usb, sim or pocsag)");
            c.kind = *kind;
            has_backend_ = true;
        } else if (key == "board") {
            const auto n = number(v, 0, 15);
            if (!n) fail(line, "board must be a number from 0 to 15");
            c.board = *n;
        } else if (key == "port") {
            const auto n = number(v, 1, 65535);
            if (!n) fail(line, "port must be a number from 1 to 65535");
            c.port = *n;
        } else if (key == "library") {
            c.library = v;
        } else if (key == "host") {
            c.host = v;
        } else if (key == "device") {
            c.device = v;
        } else if (key == "file") {
            c.file = v;
        } else if (key == "sample-rate") {
            const auto n = number(v, kMinSampleRate, kMaxSampleRate);
            if (!n) fail(line, "sample-rate must be a number from 22050 to 100000000");
            c.sample_rate = *n;
        } else {
            fail(line, "unknown key " + quoted(key));
        }
    }

    // Errors point at the section's header line, since a missing key has no line of its own. A
    // pocsag file passes only if signal_format_of recognizes its extension.
    void finish_section() {
        if (!current_) return;
        const InterfaceConfig& c = config_[*current_];
        using K = InterfaceConfig::Kind;
        const std::string where = section_name(*current_);
        if (!has_backend_) fail(section_line_, where + " names no backend");
        if ((c.kind == K::Vxi11 || c.kind == K::PrologixLan) && c.host.empty())
            fail(section_line_, where + " needs a host");
        if (c.kind == K::PrologixUsb && c.device.empty())
            fail(section_line_, where + " needs a device");
        if ((c.kind == K::Simulated || c.kind == K::Pocsag) && c.file.empty())
            fail(section_line_, where + " needs a file");
        if (c.kind == K::Pocsag && !pocsag::signal_format_of(c.file))
            fail(section_line_, where + " file must end in .wav, .cs8 or .cu8");
        current_.reset();
    }

    // Refers to the caller's string, so a Parser must not outlive it; parse_instrument_config uses
    // one only within a single expression.
    const std::string& file_;
    InstrumentConfig config_;
    std::optional<std::string> current_;
    int section_line_ = 0;
    bool has_backend_ = false;
};

}  // namespace

InstrumentConfig parse_instrument_config(std::string_view text, const std::string& file_name) {
    return Parser(file_name).parse(text);
}

// An empty variable counts as unset, so XDG_CONFIG_HOME="" falls through to
// $HOME/.config/rv617t/instruments.ini.
std::string instrument_config_path(const char* xdg_config_home, const char* home) {
    if (xdg_config_home && *xdg_config_home)
        return std::string(xdg_config_home) + "/rv617t/instruments.ini";
    if (home && *home) return std::string(home) + "/.config/rv617t/instruments.ini";
    // choose_interface treats this empty path as a missing file.
    return {};
}

std::string default_instrument_config_path() {
    return instrument_config_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

InterfaceConfig choose_interface(const std::string& path, const std::string& name) {
    // Only a path that is not there counts as no file: a folder or a device in its place is
    // named with the reason, not taken for a missing configuration.
    FileRead f = path.empty() ? FileRead{FileRead::Status::Missing, {}, 0, {}}
                              : read_regular_file(path, kReadAtOnce);
    // The first read takes at most kReadAtOnce bytes. When the reported size is larger, for
    // example 70000 against 65536, the file is read again at its full size.
    if (f.status == FileRead::Status::Ok && f.size > f.bytes.size())
        f = read_regular_file(path, static_cast<std::size_t>(f.size));
    // A missing file is acceptable only when no interface was named; the run then gets the
    // defaults of InterfaceConfig.
    if (f.status == FileRead::Status::Missing) {
        if (name.empty()) return InterfaceConfig{};
        throw InstrumentConfigError("No instrument " + quoted(name) + ": the configuration file " +
                                    (path.empty() ? std::string("has no location") : path) +
                                    " does not exist");
    }
    if (f.status == FileRead::Status::Unreadable)
        throw InstrumentConfigError("Cannot read the instrument configuration " + path + ": " +
                                    f.reason);
    const InstrumentConfig config = parse_instrument_config(
        std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()), path);
    const std::string wanted = name.empty() ? kDefaultInterface : name;
    const auto it = config.find(wanted);
    if (it != config.end()) return it->second;
    // With no name, a file lacking a [gpib0] section also falls back to the defaults. A named
    // section that is absent is an error.
    if (name.empty()) return InterfaceConfig{};
    throw InstrumentConfigError(path + " has no section " + section_name(name));
}

}  // namespace rv617
