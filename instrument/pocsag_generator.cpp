/*
 * Stands in for the signal generator as an InstrumentIo: the command lines written to it are
 * parsed and checked as SCPI, their settings are kept in state_, and INIT:IMM turns those settings
 * into a POCSAG transmission appended to a signal file. write gathers bytes into lines,
 * execute_line splits each line into commands and resolves their headers against kHeaders, and
 * execute checks each value and stores it or, for INIT:IMM, calls render. render checks that the
 * state describes a complete page, appends its bits to signal_, records it in pages_ and rewrites
 * the page list beside the signal, undoing the append when that write fails. A refused command
 * becomes a Refused failure with its reason in error_text, and each rendered page leaves a line
 * for take_notes.
 */
#include "instrument/pocsag_generator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "instrument/gpib_address.h"
#include "instrument/page_commands.h"
#include "instrument/test_page_run.h"
#include "settings/choices.h"

namespace rv617 {

namespace {

using pocsag::MessageType;

// Values outside these limits are refused by execute, so render never sees them.
constexpr double kMinFrequencyHz = 100e3;  // the 8648 family's range
constexpr double kMaxFrequencyHz = 4000e6;
constexpr double kMinAmplitudeDbm = -136.0;
constexpr double kMaxAmplitudeDbm = 13.0;
constexpr double kMaxDeviationHz = 100e3;

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Twelve significant digits keep a frequency such as 462000000 in whole digits, where the default
// six would print 4.62e+08.
std::string number_text(double v) {
    std::ostringstream s;
    s << std::setprecision(12) << v;
    return s.str();
}

// A header node in SCPI form: the upper-case part is the short form, the whole the long form.
bool node_matches(std::string_view spec, std::string_view node) {
    // The short form keeps the capitals and digits of the spec: "FREQuency" gives "FREQ", so
    // "freq", "FREQ" and "frequency" match but "FREQU" does not. Case is ignored only on the
    // node's side.
    std::string shortform;
    for (char c : spec)
        if (std::isupper(static_cast<unsigned char>(c)) ||
            std::isdigit(static_cast<unsigned char>(c)))
            shortform += c;
    const std::string u = upper(node);
    return u == shortform || u == upper(spec);
}

// The headers this generator takes, long forms with the short form in capitals.
constexpr std::array<std::array<const char*, 4>, 16> kHeaders = {{
    {"FREQuency", "CW", nullptr, nullptr},
    {"POWer", "AMPLitude", nullptr, nullptr},
    {"OUTPut", "STATe", nullptr, nullptr},
    {"PAGing", "SELect", nullptr, nullptr},
    {"DM", "FORMat", nullptr, nullptr},
    {"DM", "DEViation", nullptr, nullptr},
    {"DM", "STATe", nullptr, nullptr},
    {"DM", "POLarity", nullptr, nullptr},
    {"PAGing", "POCSag", "RATE", nullptr},
    {"PAGing", "POCSag", "TYPE", nullptr},
    {"PAGing", "POCSag", "MESSage", "DEFine"},
    {"PAGing", "POCSag", "MESSage", "LENGth"},
    {"PAGing", "POCSag", "CODE", nullptr},
    {"PAGing", "POCSag", "FUNCtion", nullptr},
    {"TRIGger", "COUNt", nullptr, nullptr},
    {"INITiate", "IMMediate", nullptr, nullptr},
}};

// The header's canonical short path ("PAG:POCS:CODE" as {"PAG", "POCS", "CODE"}), or nothing.
std::optional<std::vector<std::string>> resolve(const std::vector<std::string>& nodes) {
    for (const auto& header : kHeaders) {
        std::size_t n = 0;
        while (n < header.size() && header[n]) ++n;
        if (n != nodes.size()) continue;
        bool all = true;
        for (std::size_t i = 0; i < n && all; ++i) all = node_matches(header[i], nodes[i]);
        if (!all) continue;
        std::vector<std::string> path;
        // The first header with the same node count and every node matching wins. Its path is
        // rebuilt from the non-lowercase characters, so "TRIGger:COUNt" resolves to {"TRIG",
        // "COUN"} whether "TRIG:COUNT" or "trig:coun" was sent, and execute compares only these
        // forms.
        for (std::size_t i = 0; i < n; ++i) {
            std::string s;
            for (const char* c = header[i]; *c; ++c)
                if (!std::islower(static_cast<unsigned char>(*c))) s += *c;
            path.push_back(s);
        }
        return path;
    }
    return std::nullopt;
}

// A whole non-negative decimal number; nothing for anything else or beyond 10 digits.
std::optional<std::int64_t> whole_number(std::string_view s) {
    // At most 10 digits keeps the value below 10^10, far inside int64, so the loop cannot
    // overflow. A sign, space or unit makes the text fail.
    if (s.empty() || s.size() > 10) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// A decimal number with an optional unit suffix: "4.5KHZ", "-60DBM", "462000000HZ".
struct Quantity {
    double value = 0.0;
    std::string unit;
};

std::optional<Quantity> quantity(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits and points are scanned together, so "1.2.3" passes here and is refused below, where
    // from_chars must consume the whole number part.
    const std::size_t digits_from = i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
    if (i == digits_from) return std::nullopt;
    // An 'e' counts as an exponent only when a digit or sign follows: "1E" reads as 1 with unit
    // "E", while "1e+" is taken as an exponent and then refused by from_chars.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E') && i + 1 < s.size() &&
        (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '-' ||
         s[i + 1] == '+')) {
        ++i;
        if (s[i] == '-' || s[i] == '+') ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    Quantity q;
    std::string_view number = s.substr(0, i);
    // std::from_chars does not accept a leading '+', so it is dropped here; a '-' stays for
    // from_chars to read.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), q.value);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(q.value))
        return std::nullopt;
    // The unit is whatever follows the number, trimmed and upper-cased: "-60DBM" gives -60 and
    // "DBM", and "1e6 hz" gives 1000000 and "HZ".
    q.unit = upper(trim(s.substr(i)));
    return q;
}

std::optional<bool> on_off(std::string_view s) {
    const std::string u = upper(s);
    if (u == "ON" || u == "1") return true;
    if (u == "OFF" || u == "0") return false;
    return std::nullopt;
}

// A quoted string ('...' or "...", the quote doubled inside), and nothing after it.
std::optional<std::string> quoted(std::string_view s) {
    if (s.size() < 2 || (s.front() != '\'' && s.front() != '"')) return std::nullopt;
    const char q = s.front();
    std::string out;
    // A quote followed by the same quote is one literal quote, and any other quote must be the
    // last character. "'IT''S'" gives IT'S, while "'A'B'" and an unclosed "'AB" give nothing.
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] != q) {
            out += s[i];
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == q) {
            out += q;
            ++i;
            continue;
        }
        if (i + 1 != s.size()) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

// Splits a line into its commands at the semicolons outside quotes.
std::vector<std::string_view> commands_of(std::string_view line) {
    std::vector<std::string_view> out;
    // quote holds the open quote character, so the semicolon in 'A;B' stays inside its command. A
    // doubled quote closes and reopens at once, which leaves the state correct.
    char quote = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(line.substr(from, i - from));
            from = i + 1;
        }
    }
    // The remainder is always added, so an empty line or one ending in ';' yields an empty
    // command, which execute_line skips.
    out.push_back(line.substr(from));
    return out;
}

// The rates the pager's baud list offers, which are those the 8648A's POCSAG encoder sends.
bool is_pager_rate(std::int64_t n) {
    for (const Choice& c : kBaudChoices)
        if (c.fact == n) return true;
    return false;
}

// Rates are listed ascending, joined by commas with a final "or": for 2400, 512 and 1200 the text
// is "512, 1200 or 2400".
std::string rate_list() {
    std::vector<int> rates;
    for (const Choice& c : kBaudChoices) rates.push_back(c.fact);
    std::sort(rates.begin(), rates.end());
    std::string out;
    for (std::size_t i = 0; i < rates.size(); ++i)
        out += (i == 0 ? "" : i + 1 == rates.size() ? " or " : ", ") + std::to_string(rates[i]);
    return out;
}

std::string shown(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

const char* type_name(MessageType t) {
    return t == MessageType::Numeric ? "numeric" : "alphanumeric";
}

}  // namespace

// The format comes from the file name; a name not ending in .wav, .cs8 or .cu8 throws before the
// signal object exists.
PocsagGenerator::PocsagGenerator(std::string file, int iq_rate)
    : signal_(
          file,
          [&file] {
              const auto format = pocsag::signal_format_of(file);
              if (!format)
                  throw std::runtime_error("The signal file " + file +
                                           " must end in .wav, .cs8 or .cu8");
              return *format;
          }(),
          iq_rate) {
    // Made at once (never emptied: the first page replaces it whole), so that a file the run
    // cannot write is refused before anything is sent.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
    // O_CREAT with O_APPEND makes a missing file and leaves an existing one's content as it is.
    // Only whether the open succeeds matters, so the descriptor is closed at once.
    if (fd < 0)
        throw std::runtime_error("Cannot write the signal file " + file + ": " +
                                 std::strerror(errno));
    ::close(fd);
}

// Records the code and its text for last_error and error_text and passes result through, so each
// failure path is a single return.
int PocsagGenerator::fail(IoErrorCode code, std::string text, int result) {
    error_ = static_cast<int>(code);
    error_detail_ = std::move(text);
    return result;
}

int PocsagGenerator::open(const std::string& address) {
    const auto a = parse_gpib_address(address);
    if (!a) return fail(IoErrorCode::BadAddress, "Invalid address \"" + address + "\"", 0);
    // Handles start at 1 and only grow, keeping 0 as open's failure value. A handle records just
    // the canonical address text: all handles feed the same state_ and pending_.
    const int handle = next_handle_++;
    open_[handle] = format_gpib_address(*a);
    error_ = 0;
    return handle;
}

// No timeout applies to rendering, so the value is checked but not stored.
int PocsagGenerator::set_timeout(int handle, int ms) {
    if (!open_.count(handle)) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    if (ms < 0) return fail(IoErrorCode::BadArgument, "Invalid timeout", -1);
    error_ = 0;
    return 0;
}

int PocsagGenerator::close(int handle) {
    if (open_.erase(handle) == 0) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    error_ = 0;
    return 0;
}

// Drops the handles and any unfinished line; the settings in state_ and the pages already rendered
// stay.
void PocsagGenerator::cleanup() {
    open_.clear();
    pending_.clear();
}

std::string PocsagGenerator::error_text(int number) {
    if (number == error_ && !error_detail_.empty()) return error_detail_;
    return io_error_name(number);
}

std::vector<std::string> PocsagGenerator::take_notes() {
    // Hands over the notes gathered since the last call and leaves the list empty.
    return std::exchange(notes_, {});
}

int PocsagGenerator::write(int handle, std::string_view data, bool end, std::size_t& written) {
    written = 0;
    if (!open_.count(handle)) return fail(IoErrorCode::BadHandle, "Invalid handle", -1);
    // Every byte is taken into pending_ and counted as written, even when a line in it is refused
    // later; the refusal is reported through the return value.
    pending_.append(data);
    written = data.size();
    // Complete lines run as they arrive; END completes the last one.
    std::vector<std::string> lines;
    std::size_t lf;
    // Without END, text after the last line feed waits in pending_: "FREQ:CW 46" followed by a
    // second write of "2000000HZ\n" makes one line.
    while ((lf = pending_.find('\n')) != std::string::npos) {
        lines.push_back(pending_.substr(0, lf));
        pending_.erase(0, lf + 1);
    }
    if (end && !pending_.empty()) lines.push_back(std::exchange(pending_, {}));
    // Lines run in order and each takes effect at once. On a refusal the earlier lines have
    // already changed the state, and the later lines and any partial text are dropped.
    for (const std::string& line : lines) {
        try {
            if (const auto refusal = execute_line(line)) {
                pending_.clear();
                return fail(IoErrorCode::Refused, *refusal, -1);
            }
        } catch (const std::runtime_error& e) {
            pending_.clear();
            return fail(IoErrorCode::IoFailure, e.what(), -1);
        }
    }
    error_ = 0;
    return 0;
}

std::optional<std::string> PocsagGenerator::execute_line(std::string_view line) {
    // A carriage return before the line feed is dropped, so CR LF endings read like plain ones.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> previous;
    for (std::string_view command : commands_of(line)) {
        command = trim(command);
        if (command.empty()) continue;
        // The header runs to the first whitespace and the trimmed rest is the argument: "DM:DEV
        // 4.5KHZ" gives "DM:DEV" and "4.5KHZ".
        std::size_t space = 0;
        while (space < command.size() && !std::isspace(static_cast<unsigned char>(command[space])))
            ++space;
        std::string_view header = command.substr(0, space);
        const std::string_view argument = trim(command.substr(space));
        // A header without a leading colon continues the previous command's path.
        std::vector<std::string> nodes;
        // The command is trimmed and not empty, so the header has a first character to look at.
        if (header.front() == ':') {
            header.remove_prefix(1);
        } else if (!previous.empty()) {
            // A relative header replaces the last node of the previous command's resolved path. In
            // "DM:FORM FSK2;DEV 4.5KHZ;STAT ON", DEV becomes DM:DEV and STAT becomes DM:STAT,
            // while ":OUTP:STAT" after POW:AMPL starts again from the root.
            nodes.assign(previous.begin(), previous.end() - 1);
        }
        std::size_t from = 0;
        // Splitting keeps empty nodes, so "PAG::CODE" or a trailing colon yields a node that no
        // header matches.
        for (;;) {
            const std::size_t colon = header.find(':', from);
            nodes.emplace_back(header.substr(from, colon - from));
            if (colon == std::string_view::npos) break;
            from = colon + 1;
        }
        const auto path = resolve(nodes);
        if (!path) return "Undefined header " + shown(header);
        // A refusal ends the line at this command; the commands before it in the same line have
        // already changed the state.
        if (const auto refusal = execute(*path, argument)) return refusal;
        // previous keeps the resolved short path, so the next relative header builds on canonical
        // nodes whatever form was typed.
        previous = *path;
    }
    return std::nullopt;
}

std::optional<std::string> PocsagGenerator::execute(const std::vector<std::string>& path,
                                                    std::string_view arg) {
    std::string key;
    // Joining the short path gives keys such as "PAG:POCS:CODE", and the branches below compare
    // against exactly these.
    for (const std::string& node : path) key += (key.empty() ? "" : ":") + node;
    PocsagGeneratorState& s = state_;
    const std::string u = upper(arg);

    // INIT:IMM is the one header that takes no value; it renders from the settings gathered so
    // far.
    if (key == "INIT:IMM") {
        if (!arg.empty()) return "INIT:IMM takes no value";
        return render();
    }
    // Every other header needs a value, so an empty argument is refused once here instead of in
    // each branch.
    if (arg.empty()) return key + " needs a value";

    if (key == "FREQ:CW") {
        const auto q = quantity(arg);
        // scale stays 0 when the text is not a quantity or its unit is not Hz, kHz, MHz or GHz, so
        // a single test refuses both cases.
        double scale = 0.0;
        if (q) {
            if (q->unit.empty() || q->unit == "HZ")
                scale = 1.0;
            else if (q->unit == "KHZ")
                scale = 1e3;
            else if (q->unit == "MHZ")
                scale = 1e6;
            else if (q->unit == "GHZ")
                scale = 1e9;
        }
        if (scale == 0.0) return "Frequency " + shown(arg) + " is not a frequency";
        const double hz = q->value * scale;
        // For example, "462MHZ" gives 4.62e8 Hz, which is inside 100 kHz-4 GHz and is stored
        // rounded to 462000000.
        if (hz < kMinFrequencyHz || hz > kMaxFrequencyHz)
            return "Frequency " + number_text(hz) + " Hz outside 100 kHz-4 GHz";
        s.frequency_hz = std::llround(hz);
    } else if (key == "POW:AMPL") {
        const auto q = quantity(arg);
        if (!q || !(q->unit.empty() || q->unit == "DBM"))
            return "Amplitude " + shown(arg) + " is not a level in dBm";
        if (q->value < kMinAmplitudeDbm || q->value > kMaxAmplitudeDbm)
            return "Amplitude " + number_text(q->value) + " dBm outside -136 to +13";
        // A value without a unit is taken as dBm.
        s.amplitude_dbm = q->value;
    } else if (key == "OUTP:STAT" || key == "DM:STAT") {
        // Both flags matter to render: output_on for the RF output, and modulation_on together
        // with fsk2 for the FSK modulation.
        const auto on = on_off(arg);
        if (!on) return key + " takes ON or OFF, not " + shown(arg);
        (key == "OUTP:STAT" ? s.output_on : s.modulation_on) = *on;
    } else if (key == "PAG:SEL") {
        // Only POCSAG is accepted, in short or long form.
        if (u != "POCS" && u != "POCSAG") return "Paging standard " + shown(arg) + " is not POCS";
        s.pocsag_selected = true;
    } else if (key == "DM:FORM") {
        if (u != "FSK2") return "POCSAG needs FSK2, not " + shown(arg);
        s.fsk2 = true;
    } else if (key == "DM:DEV") {
        const auto q = quantity(arg);
        double scale = 0.0;
        if (q) {
            if (q->unit.empty() || q->unit == "HZ")
                scale = 1.0;
            else if (q->unit == "KHZ")
                scale = 1e3;
        }
        // Only Hz and kHz are read: "4.5KHZ" gives 4500 Hz. Zero or negative deviation is refused,
        // as is anything above 100 kHz.
        if (scale == 0.0) return "Deviation " + shown(arg) + " is not a frequency";
        const double hz = q->value * scale;
        if (hz <= 0.0 || hz > kMaxDeviationHz)
            return "Deviation " + number_text(hz) + " Hz outside 0-100 kHz";
        s.deviation_hz = hz;
    } else if (key == "DM:POL") {
        if (u == "NORM" || u == "NORMAL")
            s.inverted = false;
        else if (u == "INV" || u == "INVERTED")
            s.inverted = true;
        else
            return "Polarity " + shown(arg) + " is not NORM or INV";
    } else if (key == "PAG:POCS:RATE") {
        const auto n = whole_number(arg);
        // Only the rates the pager's baud list offers are taken.
        if (!n || !is_pager_rate(*n))
            return "Rate " + shown(arg) + " is not " + rate_list();
        s.rate = static_cast<int>(*n);
    } else if (key == "PAG:POCS:TYPE") {
        // Changing the type does not recheck a message defined earlier; render checks the message
        // against the final type.
        if (u == "ALPH" || u == "ALPHANUMERIC")
            s.type = MessageType::Alphanumeric;
        else if (u == "NUM" || u == "NUMERIC")
            s.type = MessageType::Numeric;
        else
            return "Message type " + shown(arg) + " is not ALPH or NUM";
    } else if (key == "PAG:POCS:MESS:DEF") {
        const auto text = quoted(arg);
        if (!text) return "Message " + shown(arg) + " is not one quoted text";
        // The text is checked against the type in force now, so a numeric message is refused
        // unless TYPE NUM came first; page_commands sends TYPE before MESS:DEF.
        if (const auto problem = pocsag::text_problem(s.type, *text)) return "Message: " + *problem;
        s.message = *text;
    } else if (key == "PAG:POCS:MESS:LENG") {
        const auto n = whole_number(arg);
        // The length must cover the message already defined. A longer message defined afterwards
        // is caught by render, which applies the same bound.
        if (!n || *n > kMaxMessageLength)
            return "Length " + shown(arg) + " is not a number 0-" +
                   std::to_string(kMaxMessageLength);
        const std::size_t chars = character_count(s.message);
        if (chars > static_cast<std::size_t>(*n))
            return "Message of " + std::to_string(chars) + " characters is longer than " +
                   std::to_string(*n);
        s.length = static_cast<int>(*n);
    } else if (key == "PAG:POCS:CODE") {
        if (arg.find_first_not_of("0123456789") != std::string_view::npos)
            return "Capcode " + shown(arg) + " is not a number";
        // Leading zeros are stripped, keeping one digit, so "0001234567" reads as 1234567 within
        // whole_number's 10 digits. Text with more than 10 significant digits is reported as above
        // the maximum.
        std::string_view digits = arg;
        while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
        const auto n = whole_number(digits);
        if (!n || *n > pocsag::kMaxCapcode)
            return "Capcode " + std::string(arg) + " is above " + std::to_string(pocsag::kMaxCapcode);
        s.capcode = static_cast<std::uint32_t>(*n);
    } else if (key == "PAG:POCS:FUNC") {
        const auto n = whole_number(arg);
        if (!n || *n > pocsag::kMaxFunction) return "Function " + shown(arg) + " is not 0-3";
        s.function = static_cast<int>(*n);
    } else if (key == "TRIG:COUN") {
        const auto n = whole_number(arg);
        // The count is how many copies of the transmission render places back to back.
        if (!n || *n < 1 || *n > kMaxTriggerCount)
            return "Trigger count " + shown(arg) + " is not 1-" + std::to_string(kMaxTriggerCount);
        s.trigger_count = static_cast<int>(*n);
    } else {
        return "Undefined header " + shown(key);
    }
    return std::nullopt;
}

std::optional<std::string> PocsagGenerator::render() {
    const PocsagGeneratorState& s = state_;
    // Each test names the first missing piece of setup; frequency, capcode and length are optional
    // fields, and the first two must hold a value here.
    if (!s.frequency_hz) return "INIT:IMM before FREQ:CW";
    if (!s.output_on) return "INIT:IMM with the RF output off";
    if (!s.pocsag_selected) return "INIT:IMM before PAG:SEL POCS";
    if (!s.fsk2 || !s.modulation_on) return "INIT:IMM with the FSK modulation off";
    if (!s.capcode) return "INIT:IMM before PAG:POCS:CODE";
    // Rechecked because TYPE or MESS:DEF may have changed after the other was accepted.
    if (const auto problem = pocsag::text_problem(s.type, s.message)) return "Message: " + *problem;
    const std::size_t chars = character_count(s.message);
    // Without a MESS:LENG the length is not checked.
    if (s.length && chars > static_cast<std::size_t>(*s.length))
        return "Message of " + std::to_string(chars) + " characters is longer than " +
               std::to_string(*s.length);
    // For the IQ formats the FM swing must fit the sample rate: a 4500 Hz deviation needs more
    // than 9000 samples/s. A WAV file is not held to this test.
    if (signal_.format() != pocsag::SignalFormat::Wav &&
        s.deviation_hz * 2.0 >= signal_.sample_rate())
        return "Deviation too wide for " + std::to_string(signal_.sample_rate()) + " samples/s";

    RenderedPage r;
    r.page = {*s.capcode, s.function, s.type, s.message};
    r.frequency_hz = *s.frequency_hz;
    // Without POW:AMPL the record shows 0 dBm.
    r.amplitude_dbm = s.amplitude_dbm.value_or(0.0);
    r.rate = s.rate;
    r.inverted = s.inverted;
    r.deviation_hz = s.deviation_hz;
    r.transmissions = s.trigger_count;
    // The page is encoded once and the copies for TRIG:COUN are concatenated: a count of 3 gives
    // three preambles, each with its batches, with no gap between them.
    const std::vector<bool> one = pocsag::transmission_bits(r.page);
    std::vector<bool> bits;
    bits.reserve(one.size() * static_cast<std::size_t>(s.trigger_count));
    for (int i = 0; i < s.trigger_count; ++i) bits.insert(bits.end(), one.begin(), one.end());
    // The bits go to the signal together with rate, polarity, deviation and kPagePauseMs. The
    // returned start time in seconds is kept for the note and the page list.
    r.start_s = signal_.append(bits, {s.rate, s.inverted, s.deviation_hz}, kPagePauseMs);
    pages_.push_back(r);
    try {
        write_sidecar();
    } catch (const std::runtime_error&) {
        // The page is in both files or in neither.
        pages_.pop_back();
        signal_.undo_last();
        // The rethrown error reaches write, which reports it as an I/O failure.
        throw;
    }

    // The note repeats the page's settings and its start in the signal file, numbered by its place
    // in pages_.
    std::ostringstream note;
    note << "page " << pages_.size() << ": " << r.frequency_hz << " Hz, capcode " << r.page.capcode
         << " function " << r.page.function << ", " << r.rate << " bps "
         << (r.inverted ? "INV" : "NORM") << ", at " << std::fixed << std::setprecision(3)
         << r.start_s << " s in " << signal_.path() << " ("
         << pocsag::signal_format_name(signal_.format()) << ", " << signal_.sample_rate()
         << " samples/s";
    if (signal_.format() != pocsag::SignalFormat::Wav) note << ", carrier at 0 Hz offset";
    note << ")";
    notes_.push_back(note.str());
    return std::nullopt;
}

void PocsagGenerator::write_sidecar() {
    // The whole list is rebuilt from pages_ on each render, so the file describes every page in
    // the signal, not only the newest.
    const bool iq = signal_.format() != pocsag::SignalFormat::Wav;
    std::ostringstream out;
    out << "Test pages rendered by RV617T\n";
    out << "File: " << signal_.path() << "\n";
    out << "Format: " << pocsag::signal_format_name(signal_.format()) << ", "
        << signal_.sample_rate() << " samples/s";
    if (iq) out << ", FM around the carrier at 0 Hz offset";
    out << "\n";
    // pages_ holds at least the page just added, so front() has an element. A single Frequency
    // line is written when every page shares that frequency.
    bool same = true;
    for (const RenderedPage& p : pages_)
        same = same && p.frequency_hz == pages_.front().frequency_hz;
    if (same)
        out << "Frequency: " << pages_.front().frequency_hz << " Hz\n";
    else
        out << "Frequency: differs by page, see below\n";
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const RenderedPage& p = pages_[i];
        out << "Page " << (i + 1) << " at " << std::fixed << std::setprecision(3) << p.start_s
            << " s: " << p.frequency_hz << " Hz, " << number_text(p.amplitude_dbm) << " dBm, "
            << p.rate << " bps, " << (p.inverted ? "INV" : "NORM") << ", deviation "
            << number_text(p.deviation_hz) << " Hz, capcode " << p.page.capcode << ", function "
            << p.page.function << ", " << type_name(p.page.type) << " \"" << p.page.text << "\"";
        // A single transmission is left unmentioned.
        if (p.transmissions > 1) out << ", " << p.transmissions << " transmissions";
        out << "\n";
    }
    const std::string text = out.str();
    AtomicWriteOptions options;
    options.flush = false;  // as the signal beside it
    const std::string problem =
        write_file_atomically(sidecar_path(),
                              std::span<const std::uint8_t>(
                                  reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                              options);
    // A non-empty problem text means the page list was not written. The runtime_error it becomes
    // makes render take the page back out of pages_ and the signal.
    if (!problem.empty())
        throw std::runtime_error("Cannot write the page list: " + problem + " (" + sidecar_path() +
                                 ")");
}

}  // namespace rv617
