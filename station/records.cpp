#include "station/records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "common/atomic_file.h"
#include "common/regular_file.h"
#include "editors/capcode.h"
#include "settings/choices.h"
#include "image/memory_map.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBackupsFolder = "backups";
constexpr const char* kLogName = "production.csv";
// Far more than any production log needs; a larger file is read up to here.
constexpr std::size_t kLogReadLimit = 64u << 20;

std::tm local_now() {
    const std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::string format_time(const std::tm& when, const char* format) {
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, format, &when);
    return std::string(text, n);
}

// The rate of a stored baud code; empty for a code the baud table does not know.
std::string baud_text(std::uint8_t code) {
    if (const Choice* c = find_choice(kBaudChoices, code)) return std::to_string(c->fact);
    return "";
}

std::string frequency_mhz(const PagerImage& image) {
    const std::uint32_t units = image.get(mm::kFrequency);  // 100 Hz
    char text[32];
    std::snprintf(text, sizeof text, "%u.%04u", units / 10000, units % 10000);
    return text;
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string default_records_dir() {
    // A relative XDG_DATA_HOME is not a valid setting and is ignored, as the base-directory rules
    // ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/rv617t";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share/rv617t";
    return {};
}

const LogRow& production_log_header() {
    static const LogRow header = [] {
        LogRow h{"time"};
        for (int i = 1; i <= mm::kCapcodes; ++i) {
            h.push_back("capcode" + std::to_string(i));
            h.push_back("enabled" + std::to_string(i));
        }
        for (const char* c : {"frequency_mhz", "baud", "table", "outcome"}) h.push_back(c);
        return h;
    }();
    return header;
}

LogRow production_log_row(const PagerImage& written, const std::string& table_path,
                          const std::string& outcome, const std::tm& when) {
    LogRow row{format_time(when, "%Y-%m-%dT%H:%M:%S%z")};
    for (int i = 0; i < mm::kCapcodes; ++i) {
        row.push_back(capcode_text(capcode_value(written, i)));
        row.push_back(written.get(mm::capcode_enable(i)) ? "1" : "0");
    }
    row.push_back(frequency_mhz(written));
    row.push_back(baud_text(static_cast<std::uint8_t>(written.get(mm::kBaudCode))));
    row.push_back(table_path);
    row.push_back(outcome);
    return row;
}

std::string csv_line(const LogRow& row) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i) line += ',';
        const std::string& f = row[i];
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    line += '\n';
    return line;
}

std::vector<LogRow> parse_csv(const std::string& text) {
    std::vector<LogRow> rows;
    LogRow row;
    std::string field;
    bool quoted = false;
    bool any = false;  // the current row has begun
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (any || !field.empty()) {
                row.push_back(std::move(field));
                rows.push_back(std::move(row));
            }
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string backup_file_name(const PagerImage& as_read, const std::tm& when) {
    return format_time(when, "%Y-%m-%dT%H%M%S") + "-" + capcode_text(capcode_value(as_read, 0)) +
           ".tbl";
}

Records::Records(std::string dir, Host& host, bool tell_host)
    : dir_(std::move(dir)), host_(host), tell_host_(tell_host), now_(local_now) {}

std::string Records::backups_dir() const {
    return dir_.empty() ? std::string() : dir_ + "/" + kBackupsFolder;
}

std::string Records::log_path() const {
    return dir_.empty() ? std::string() : dir_ + "/" + kLogName;
}

std::vector<std::string> Records::backups() const {
    std::vector<std::string> names;
    std::error_code ec;
    if (dir_.empty()) return names;
    for (fs::directory_iterator it(backups_dir(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".tbl" && it->is_regular_file(ec)) names.push_back(p.filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<LogRow> Records::log(std::string* error) const {
    if (dir_.empty()) return {};
    const FileRead f = read_regular_file(log_path(), kLogReadLimit);
    if (f.status == FileRead::Status::Unreadable && error) *error = f.reason;
    if (f.status != FileRead::Status::Ok) return {};
    std::vector<LogRow> rows = parse_csv(std::string(f.bytes.begin(), f.bytes.end()));
    if (!rows.empty() && rows.front() == production_log_header()) rows.erase(rows.begin());
    return rows;
}

std::string Records::make_folder(const std::string& path) const {
    if (dir_.empty()) return "no data folder (neither XDG_DATA_HOME nor HOME is set)";
    std::error_code ec;
    // Backups hold whole pager images, passwords included: the folders are the operator's alone.
    fs::path built;
    for (const fs::path& part : fs::path(path)) {
        built /= part;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
            return built.string() + ": " + std::strerror(errno);
    }
    if (!fs::is_directory(path, ec)) return path + ": not a folder";
    return {};
}

void Records::warn(const std::string& reason) {
    if (warned_) return;
    warned_ = true;
    const std::string text = "Backups and the production log can not be kept in [" + dir_ +
                             "]: " + reason + ". Programming goes on without them.";
    std::cerr << "rv617t: " << text << '\n';
    if (tell_host_) host_.tell(text, Icon::Warning);
}

void Records::pager_read(const PagerImage& as_read) {
    const std::string folder = backups_dir();
    if (std::string problem = make_folder(folder); !problem.empty()) return warn(problem);
    const std::string name = backup_file_name(as_read, now_());
    // Two reads within one second keep both backups.
    std::string path = folder + "/" + name;
    for (int n = 2; fs::exists(fs::symlink_status(path)); ++n)
        path = folder + "/" + name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".tbl";
    const std::string problem = write_file_atomically(
        path, std::span<const std::uint8_t>(as_read.bytes().data(), as_read.bytes().size()));
    if (!problem.empty()) warn(path + ": " + problem);
}

void Records::pager_written(const PagerImage& written, const std::string& table_path,
                            const std::string& outcome) {
    if (std::string problem = make_folder(dir_); !problem.empty()) return warn(problem);
    const std::string path = log_path();
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return warn(path + ": " + std::strerror(errno));
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size == 0) {
        text = csv_line(production_log_header());
    } else if (st.st_size > 0) {
        // A line cut off by a crash stays a line of its own.
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text = "\n";
    }
    // The log outlives the folder a command was run in: name the table by its whole path.
    std::error_code ec;
    const std::string table = table_path.empty() ? table_path : fs::absolute(table_path, ec).string();
    text += csv_line(production_log_row(written, ec ? table_path : table, outcome, now_()));
    const bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    if (!ok) warn(path + ": " + std::strerror(saved));
}

}  // namespace rv617
