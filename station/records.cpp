#include "station/records.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "common/text.h"
#include "editors/capcode.h"
#include "station/records_folder.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBackupsFolder = "backups";
constexpr const char* kLogName = "production.csv";
constexpr std::size_t kReadChunk = 1 << 16;
// How far back the end of the log is looked at for a line a crash cut off (lines are far shorter).
constexpr off_t kTailBytes = 4096;
// Backups of one pager within one second: -2, -3, ... up to this.
constexpr int kMaxSameName = 1000;

std::tm local_now() {
    const std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::string mode_text(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// What must come before a new line so that a last line a crash cut off stays a line of its own:
// a quote when the cut fell inside a quoted field, then the line end.
std::string end_of_cut_line(int fd, off_t size) {
    if (size == 0) return {};
    const off_t from = std::max<off_t>(0, size - kTailBytes);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    const ssize_t n = ::pread(fd, tail.data(), tail.size(), from);
    if (n <= 0) return "\n";
    tail.resize(static_cast<std::size_t>(n));
    if (tail.back() == '\n') return {};
    // Quotes since the last line end: an odd count leaves a quoted field open.
    const std::size_t line = tail.rfind('\n');
    const std::size_t start = line == std::string::npos ? 0 : line + 1;
    const auto quotes =
        std::count(tail.begin() + static_cast<std::ptrdiff_t>(start), tail.end(), '"');
    return quotes % 2 ? "\"\n" : "\n";
}

// Backup names sort by their time, then by the -2, -3 of reads within the same second.
struct BackupKey {
    std::string stem;
    int number = 1;
    bool operator<(const BackupKey& o) const {
        return stem != o.stem ? stem < o.stem : number < o.number;
    }
};

BackupKey backup_key(const std::string& name) {
    std::string stem = name.substr(0, name.size() - 4);  // without ".tbl"
    // "2026-12-13T101500-0000008-2": the time holds two dashes, the capcode one, the count one.
    if (std::count(stem.begin(), stem.end(), '-') == 4) {
        const std::size_t dash = stem.rfind('-');
        const std::string count = stem.substr(dash + 1);
        if (!count.empty() && count.size() < 6 &&
            count.find_first_not_of("0123456789") == std::string::npos)
            return {stem.substr(0, dash), std::stoi(count)};
    }
    return {stem, 1};
}

// The log outlives the folder a command was run in: a table is named by its whole path.
std::string whole_path(const std::string& table_path) {
    if (table_path.empty()) return table_path;
    std::error_code ec;
    const std::string whole = fs::absolute(table_path, ec).string();
    return ec ? table_path : whole;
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

std::string backup_file_name(const PagerImage& as_read, const std::tm& when) {
    return format_time(when, "%Y-%m-%dT%H%M%S") + "-" + capcode_text(capcode_value(as_read, 0)) +
           ".tbl";
}

Records::Records(std::string dir, Host& host, bool tell_host)
    : dir_(std::move(dir)),
      host_(host),
      tell_host_(tell_host),
      now_(local_now) {}

std::string Records::backups_dir() const {
    return dir_.empty() ? std::string() : dir_ + "/" + kBackupsFolder;
}

std::string Records::log_path() const {
    return dir_.empty() ? std::string() : dir_ + "/" + kLogName;
}

void Records::say(const std::string& text) const {
    std::cerr << "rv617t: " << text << '\n';
    if (tell_host_) host_.tell(text, Icon::Warning);
}

void Records::warn(const std::string& reason) {
    if (warned_) return;
    warned_ = true;
    say("Backups and the production log can not be kept in [" + dir_ + "]: " + reason +
        ". Programming goes on without them.");
}

void Records::check_mode(const std::string& path, mode_t mode) const {
    if (!others_can_read(mode) || !mode_warned_.insert(path).second) return;
    say("[" + path + "] can be read by other users (mode " + mode_text(mode) + ")" +
        (S_ISDIR(mode) ? "; the backups in it hold the pagers' passwords." : "."));
}

std::vector<std::string> Records::backups(std::string* error) const {
    std::vector<std::string> names;
    if (dir_.empty()) return names;
    Opened folder = open_folder(dir_, false);
    if (!folder.problem.empty() && error) *error = folder.problem;
    if (!folder.fd) return names;
    check_mode(dir_, folder.mode);
    Opened backups = open_folder_at(folder.fd.get(), kBackupsFolder, backups_dir(), false);
    if (!backups.problem.empty() && error) *error = backups.problem;
    if (!backups.fd) return names;
    check_mode(backups_dir(), backups.mode);
    DIR* d = ::fdopendir(::dup(backups.fd.get()));
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        struct stat st {};
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tbl") == 0 &&
            ::fstatat(backups.fd.get(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return backup_key(a) < backup_key(b);
    });
    return names;
}

bool Records::read_log(const std::function<void(LogRow&&)>& on_row, std::string* error) const {
    if (dir_.empty()) return true;
    auto fail = [error](const std::string& problem) {
        if (error) *error = problem;
        return false;
    };
    Opened folder = open_folder(dir_, false);
    if (folder.missing) return true;
    if (!folder.fd) return fail(folder.problem);
    check_mode(dir_, folder.mode);
    Opened file = open_file_at(folder.fd.get(), kLogName, log_path(), O_RDONLY);
    if (file.missing) return true;
    if (!file.fd) return fail(file.problem);
    check_mode(log_path(), file.mode);

    bool first = true;
    CsvReader reader([&](LogRow&& row) {
        const bool header = first && is_production_log_header(row);
        first = false;
        if (header) return;
        if (row.size() > LogColumns::kOutcome)
            row[LogColumns::kOutcome] = outcome_text(std::move(row[LogColumns::kOutcome]));
        on_row(std::move(row));
    });
    std::string chunk(kReadChunk, '\0');
    for (;;) {
        const ssize_t n = ::read(file.fd.get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(log_path() + ": " + std::strerror(errno));
        }
        if (n == 0) break;
        reader.feed(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
    reader.finish();
    return true;
}

std::vector<LogRow> Records::log(std::string* error) const {
    std::vector<LogRow> rows;
    if (!read_log([&rows](LogRow&& row) { rows.push_back(std::move(row)); }, error)) return {};
    return rows;
}

void Records::pager_read(const PagerImage& as_read) {
    if (dir_.empty()) return warn("no data folder (neither XDG_DATA_HOME nor HOME is set)");
    Opened folder = open_folder(dir_, true);
    if (!folder.fd) return warn(folder.problem);
    check_mode(dir_, folder.mode);
    Opened backups = open_folder_at(folder.fd.get(), kBackupsFolder, backups_dir(), true);
    if (!backups.fd) return warn(backups.problem);
    check_mode(backups_dir(), backups.mode);

    // Every read keeps its own backup: a name already taken (a read within the same second, or
    // another program's) gets the next free -2, -3, ..., never overwritten.
    const std::string name = backup_file_name(as_read, now_());
    const std::string stem = name.substr(0, name.size() - 4);
    for (int n = 1; n <= kMaxSameName; ++n) {
        const std::string candidate = n == 1 ? name : stem + "-" + std::to_string(n) + ".tbl";
        const std::string path = backups_dir() + "/" + candidate;
        const int fd = ::openat(backups.fd.get(), candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return warn(path + ": " + std::strerror(errno));
        const Fd file(fd);
        const std::string bytes(as_read.bytes().begin(), as_read.bytes().end());
        int err = write_all(fd, bytes, write_call_);
        if (!err && ::fsync(fd) != 0) err = errno;
        if (err) {
            // No part of a backup is left to be taken for a whole one.
            ::unlinkat(backups.fd.get(), candidate.c_str(), 0);
            return warn(path + ": " + std::strerror(err));
        }
        ::fsync(backups.fd.get());
        return;
    }
    warn(backups_dir() + ": " + std::to_string(kMaxSameName) + " backups named " + name);
}

Records::Appended Records::append_line(const std::string& line) {
    Appended out;
    auto refused = [&out](std::string problem) {
        out.problem = std::move(problem);
        return out;
    };
    if (dir_.empty()) return refused("no data folder (neither XDG_DATA_HOME nor HOME is set)");
    Opened folder = open_folder(dir_, true);
    if (!folder.fd) return refused(folder.problem);
    check_mode(dir_, folder.mode);
    Opened file = open_file_at(folder.fd.get(), kLogName, log_path(), O_RDWR | O_APPEND | O_CREAT);
    if (!file.fd) return refused(file.problem);
    check_mode(log_path(), file.mode);
    const int fd = file.fd.get();
    // One program appending at a time, so that the length taken below is where this line goes.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refused(log_path() + ": " + std::strerror(errno));
    const std::string before =
        st.st_size == 0 ? csv_line(production_log_header()) : end_of_cut_line(fd, st.st_size);
    int err = write_all(fd, before + line, write_call_);
    if (!err && ::fsync(fd) != 0) err = errno;
    if (err) {
        // A line cut short by a full disk must not stay as a row: the log goes back to what it
        // was. Should even that fail, the next line ends the cut one, and `log` shows it cut.
        if (::ftruncate(fd, st.st_size) != 0)
            return refused(log_path() + ": " + std::strerror(err) +
                           "; the line written in part stays (" + std::strerror(errno) + ")");
        ::fsync(fd);
        return refused(log_path() + ": " + std::strerror(err));
    }
    if (st.st_size == 0) ::fsync(folder.fd.get());  // the new log's name is on the disk too
    out.device = st.st_dev;
    out.inode = st.st_ino;
    out.start = st.st_size + static_cast<off_t>(before.size());
    return out;
}

bool Records::finish_line(const OpenLine& open, const std::string& outcome) {
    Opened folder = open_folder(dir_, false);
    if (!folder.fd) return false;
    // Not O_APPEND: the field is written where it stands.
    Opened file = open_file_at(folder.fd.get(), kLogName, log_path(), O_RDWR);
    if (!file.fd) return false;
    const int fd = file.fd.get();
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != open.device || st.st_ino != open.inode) return false;
    // The field must still be the one written when the write began (the log was not cut or
    // replaced since).
    const std::string begun = outcome_field(kWriteBegun);
    std::string there(begun.size(), '\0');
    if (::pread(fd, there.data(), there.size(), open.outcome_at) !=
            static_cast<ssize_t>(there.size()) ||
        there != begun)
        return false;
    // The same size as the field it replaces: nothing else in the log moves, and a kill at any
    // moment leaves the old field or the new one.
    const std::string field = outcome_field(outcome);
    if (::pwrite(fd, field.data(), field.size(), open.outcome_at) !=
        static_cast<ssize_t>(field.size())) {
        warn(log_path() + ": " + std::strerror(errno));
        return true;  // the line stays as begun, which is what the log can still say
    }
    if (::fsync(fd) != 0) warn(log_path() + ": " + std::strerror(errno));
    return true;
}

void Records::write_begun(const PagerImage& to_write, const std::string& table_path) {
    open_line_.reset();
    const std::tm when = now_();
    const LogRow row = production_log_row(to_write, whole_path(table_path), kWriteBegun, when, board_);
    const Appended a = append_line(production_log_line(row));
    if (!a.problem.empty()) return warn(a.problem);
    const off_t field = a.start + static_cast<off_t>(outcome_field_at(row));
    open_line_ = OpenLine{a.device, a.inode, field, when};
}

void Records::pager_written(const PagerImage& written, const std::string& table_path,
                            const std::string& outcome) {
    const std::optional<OpenLine> open = std::exchange(open_line_, std::nullopt);
    if (open && finish_line(*open, outcome)) return;
    // No line was begun (the write stopped before its first page, or the line could not be
    // written then), or it is gone: the whole line now.
    const std::tm when = open ? open->when : now_();
    const std::string line =
        production_log_line(production_log_row(written, whole_path(table_path), outcome, when, board_));
    if (const Appended a = append_line(line); !a.problem.empty()) warn(a.problem);
}

}  // namespace rv617
