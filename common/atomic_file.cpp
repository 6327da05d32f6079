/*
 * Saves a whole file in one of two ways. It either writes a temporary file in the target's folder
 * and renames it over the target, or rewrites the target in place when a replacement could not
 * keep its hard links, its owner or group, or when the folder is not writable.
 * write_file_atomically resolves symbolic links with write_target, refuses early through
 * write_problem, and then picks the way. Within a replacement it falls back from an unnamed
 * O_TMPFILE temporary to a named hidden one. When the owner cannot be kept it falls back to
 * writing in place. Each replacement first removes this user's hidden temporaries whose process
 * has ended.
 */
#include "common/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <random>

namespace rv617 {
namespace {

namespace fs = std::filesystem;

// write_target follows at most this many links. A cycle of links then ends at whatever path the
// last step reached.
constexpr int kMaxLinks = 40;  // as the kernel allows when it follows links itself
constexpr const char* kNotRegular = "Not a regular file";

std::string errno_text(int err) {
    return std::strerror(err);
}

std::string folder_of(const std::string& path) {
    const fs::path dir = fs::path(path).parent_path();
    return dir.empty() ? std::string(".") : dir.string();
}

// AT_EACCESS checks with the effective ids. On false, errno is left for the caller, which
// write_problem reads straight after.
bool may(const std::string& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// Hidden temporaries of a file are named ".<name>.tmp-<pid>-<random>", so that a later save can
// tell which of them a process that no longer runs has left behind.
std::string temporary_prefix(const std::string& name) {
    return "." + name + ".tmp-";
}

std::string random_suffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // sizeof kChars counts the terminating NUL, so the range 0 to sizeof - 2 picks from the 36
    // letters and digits only.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string out;
    for (int i = 0; i < 8; ++i) out.push_back(kChars[pick(device)]);
    return out;
}

std::string new_temporary_name(const std::string& dir, const std::string& name) {
    return (fs::path(dir) /
            (temporary_prefix(name) + std::to_string(::getpid()) + "-" + random_suffix()))
        .string();
}

bool process_runs(pid_t pid) {
    // Signal 0 only tests for the process. EPERM means it exists under another user, so it is
    // treated as still running.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the hidden temporaries of name that belong to this user and to a process that has
// ended (a save killed before it could rename its file).
void remove_stale_temporaries(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = temporary_prefix(name);
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const char* first = entry.data() + prefix.size();
        const char* end = entry.data() + entry.size();
        pid_t pid = 0;
        const auto [next, ec] = std::from_chars(first, end, pid);
        // For ".t.tmp-1234-ab12cd34", pid is 1234 and next stops at the '-'. A name without
        // digits, with digits up to its end, or with any other character after them is skipped.
        if (ec != std::errc() || next == first || next == end || *next != '-') continue;
        // A temporary carrying this process's own pid is removed too, since process_runs would
        // report this process as running.
        if (pid != ::getpid() && process_runs(pid)) continue;
        const std::string full = (fs::path(dir) / entry).string();
        struct stat st {};
        // lstat does not follow a link. Only a regular file owned by the effective user is
        // unlinked, so another user's file with a matching name stays.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlink(full.c_str());
        }
    }
    ::closedir(d);
}

// The fsync on the folder puts the new or renamed entry on the disk. A folder that cannot be
// opened is skipped silently.
void sync_folder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The whole content in place: the file keeps its inode, links, owner and mode.
std::string write_in_place(const std::string& target, const ContentWriter& write, bool flush) {
    // There is no O_CREAT or O_TRUNC, so the existing inode is kept. O_NOFOLLOW refuses a link,
    // since the target is already resolved. O_NONBLOCK keeps the open from waiting on a FIFO,
    // which the fstat check then refuses.
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno_text(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNotRegular;
    }
    int err = write(fd);
    // Truncating at the final offset cuts any older, longer tail. A 2048-byte file rewritten with
    // 1024 bytes ends at 1024. A failure before this leaves old bytes after the new ones.
    const off_t end = err ? 0 : ::lseek(fd, 0, SEEK_CUR);
    if (!err && end < 0) err = errno;
    if (!err && ::ftruncate(fd, end) != 0) err = errno;
    if (!err && flush && ::fsync(fd) != 0) err = errno;
    // The close runs in every case. Its error is reported only when nothing failed before it.
    if (::close(fd) != 0 && !err) err = errno;
    return err ? errno_text(err) : std::string();
}

// A temporary file in the target's folder: unnamed (path empty) or hidden and named.
struct Temporary {
    int fd = -1;
    std::string path;
    int err = 0;
};

Temporary make_temporary(const std::string& dir, const std::string& name, bool unnamed) {
    Temporary t;
    if (unnamed) {
        // Any failure of O_TMPFILE, whatever its errno, falls through to a named temporary.
        t.fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (t.fd >= 0) return t;
    }
    // O_EXCL never reuses an existing name. Only EEXIST leads to another random name, up to 100
    // tries.
    for (int attempt = 0; attempt < 100; ++attempt) {
        t.path = new_temporary_name(dir, name);
        t.fd = ::open(t.path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (t.fd >= 0 || errno != EEXIST) break;
    }
    // The path is cleared so that discard cannot unlink a name this call did not create. After 100
    // collisions err is EEXIST.
    if (t.fd < 0) {
        t.err = errno;
        t.path.clear();
    }
    return t;
}

void discard(Temporary& t) {
    if (t.fd >= 0) ::close(t.fd);
    if (!t.path.empty()) ::unlink(t.path.c_str());
    t.fd = -1;
    t.path.clear();
}

// Gives an unnamed temporary the hidden name it is then renamed from (or, for a new file, the
// target's name at once). False when the system cannot name it this way.
bool name_unnamed(Temporary& t, const std::string& dir, const std::string& name,
                  const std::string& target, bool target_exists) {
    // Linking /proc/self/fd/N with AT_SYMLINK_FOLLOW gives a name to the open O_TMPFILE file.
    const std::string self = "/proc/self/fd/" + std::to_string(t.fd);
    if (!target_exists) {
        // For a new target, a direct link leaves t.path empty, so replace skips the rename. EEXIST
        // means the target appeared meanwhile, and a hidden name is tried instead.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        if (errno != EEXIST) return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string hidden = new_temporary_name(dir, name);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            t.path = hidden;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

enum class Replaced { Done, Failed, KeepsNoOwner, NoUnnamed };

// NoUnnamed tells the caller to retry with a named temporary. KeepsNoOwner tells it to write in
// place.
Replaced replace(const std::string& target, const struct stat* old, const ContentWriter& write,
                 const AtomicWriteOptions& options, bool unnamed, std::string& error) {
    const std::string dir = folder_of(target);
    const std::string name = fs::path(target).filename().string();
    // Stale temporaries are removed before this save creates its own.
    remove_stale_temporaries(dir, name);

    Temporary t = make_temporary(dir, name, unnamed);
    if (t.fd < 0) {
        error = errno_text(t.err);
        return Replaced::Failed;
    }
    // The owner and group are changed only when they differ. A refused fchown abandons the
    // temporary, so a replacement never silently changes the file's owner.
    if (old) {
        struct stat now {};
        if (::fstat(t.fd, &now) != 0 || ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) &&
                                         ::fchown(t.fd, old->st_uid, old->st_gid) != 0)) {
            discard(t);
            return Replaced::KeepsNoOwner;
        }
        // After the owner: a change of owner clears the set-id bits.
        ::fchmod(t.fd, old->st_mode & 07777);
    }
    int err = write(t.fd);
    if (!err && options.flush && ::fsync(t.fd) != 0) err = errno;
    if (err) {
        discard(t);
        error = errno_text(err);
        return Replaced::Failed;
    }
    // Runs only after the content is complete and, with flush, synced. The target still holds its
    // old content at that point.
    if (options.before_publish) options.before_publish();

    const bool was_unnamed = t.path.empty();
    // An unnamed temporary must get a name before it can be renamed. old != nullptr tells
    // name_unnamed whether the target already exists.
    if (was_unnamed && !name_unnamed(t, dir, name, target, old != nullptr)) {
        discard(t);
        return Replaced::NoUnnamed;
    }
    // An unnamed temporary linked to a new target's name is done; anything else is renamed.
    if (!t.path.empty() && ::rename(t.path.c_str(), target.c_str()) != 0) {
        err = errno;
        discard(t);
        error = errno_text(err);
        return Replaced::Failed;
    }
    // The temporary's name now belongs to the target.
    t.path.clear();
    // A close error is reported even though the new content is already in place under the target's
    // name.
    if (::close(t.fd) != 0) err = errno;
    if (options.flush) sync_folder(dir);
    if (err) {
        error = errno_text(err);
        return Replaced::Failed;
    }
    return Replaced::Done;
}

}  // namespace

// The loop continues after a short write. For 1024 bytes taken as 600 and then 424, it returns 0.
// A call that takes nothing returns EIO, so the loop cannot spin.
int write_all(int fd, std::string_view bytes, const WriteCall& call) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const void* from = bytes.data() + done;
        const std::size_t size = bytes.size() - done;
        const ssize_t n = call ? call(fd, from, size) : ::write(fd, from, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A relative link is resolved against the link's own folder: "a/t" pointing to "../b" becomes
// "a/../b". The loop stops at the first path that is not a link or cannot be read.
std::string write_target(const std::string& path) {
    fs::path p(path);
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::error_code ec;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p.string();
}

// stat follows links. An existing target must be a regular file the process may write. A missing
// one needs write and search rights on its folder. Any other stat error is returned as its text.
std::string write_problem(const std::string& path) {
    const std::string target = write_target(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return errno_text(EISDIR);
        if (!S_ISREG(st.st_mode)) return kNotRegular;
        if (!may(target, W_OK)) return errno_text(errno);
        return {};
    }
    if (errno != ENOENT) return errno_text(errno);
    if (!may(folder_of(target), W_OK | X_OK)) return errno_text(errno);
    return {};
}

std::string write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                  const AtomicWriteOptions& options) {
    return write_file_atomically(
        path,
        [bytes](int fd) {
            return write_all(
                fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        },
        options);
}

std::string write_file_atomically(const std::string& path, const ContentWriter& write,
                                  const AtomicWriteOptions& options) {
    std::string problem = write_problem(path);
    if (!problem.empty()) return problem;
    const std::string target = write_target(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // With several hard links, a rename would detach this name from the others. Without rights on
    // the folder, no temporary can be made there. Both cases write in place.
    if (exists && (st.st_nlink > 1 || !may(folder_of(target), W_OK | X_OK))) {
        return write_in_place(target, write, options.flush);
    }
    std::string error;
    Replaced r =
        replace(target, exists ? &st : nullptr, write, options, options.unnamed_temporary, error);
    // An unnamed temporary the system could not name is retried once with a named hidden one.
    if (r == Replaced::NoUnnamed) {
        r = replace(target, exists ? &st : nullptr, write, options, false, error);
    }
    // A replacement that could not keep the owner or group falls back to writing in place, which
    // keeps both.
    if (r == Replaced::KeepsNoOwner) return write_in_place(target, write, options.flush);
    return r == Replaced::Done ? std::string() : error;
}

}  // namespace rv617
