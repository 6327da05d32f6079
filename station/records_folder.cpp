/*
 * Opens the records' folders and files one name at a time inside an already open parent, with
 * O_NOFOLLOW so the last name is never followed through a symbolic link. It then checks with fstat
 * on the new descriptor itself that a folder or a regular file was opened. open_folder makes or
 * opens the parent chain by path and hands the open parent to open_folder_at; files inside an open
 * folder go through open_file_at. Each failure comes back as an Opened whose problem names the
 * path; something absent and not to be created comes back as missing, with an empty problem.
 */
#include "station/records_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rv617 {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

// The reason an open of path at parent failed with err; a symbolic link is named as such.
std::string open_problem(int parent, const std::string& name, const std::string& path, int err) {
    struct stat st {};
    // O_NOFOLLOW refuses a final symbolic link with ELOOP, and other flag sets report it as
    // ENOTDIR or EEXIST; fstatat without following tells a link apart from a real entry of the
    // wrong kind.
    if ((err == ELOOP || err == ENOTDIR || err == EEXIST) &&
        ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return path + " is a symbolic link; the records are not kept through one";
    return path + ": " + std::strerror(err);
}

Opened finish(int fd, const std::string& path, bool want_folder) {
    Opened o;
    o.fd = Fd(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        o.problem = path + ": " + std::strerror(errno);
    } else if (want_folder && !S_ISDIR(st.st_mode)) {
        o.problem = path + ": not a folder";
    } else if (!want_folder && !S_ISREG(st.st_mode)) {
        o.problem =
            path + ": " + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    // The descriptor is closed on any problem, but mode is still copied from st, which stays zero
    // when fstat itself failed.
    if (!o.problem.empty()) o.fd = Fd();
    o.mode = st.st_mode;
    return o;
}

Opened failed(std::string problem, bool missing = false) {
    Opened o;
    o.problem = std::move(problem);
    o.missing = missing;
    // A missing result always has an empty problem, so an empty problem alone does not mean that
    // fd is open.
    if (missing) o.problem.clear();
    return o;
}

}  // namespace

Fd& Fd::operator=(Fd&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
}

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

Opened open_folder(const std::string& path, bool create) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const fs::path p(trimmed);
    const fs::path parent_path = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (create) {
        // The folders above are the operator's own (~/.local/share and the like); made private
        // too when they are missing, as the base-directory rules ask.
        fs::path built;
        // Each prefix of the parent is made in turn from the top; EEXIST is ignored, so folders
        // already there keep their own permissions.
        for (const fs::path& part : parent_path) {
            built /= part;
            if (::mkdir(built.c_str(), kPrivateFolder) != 0 && errno != EEXIST)
                return failed(built.string() + ": " + std::strerror(errno));
        }
    }
    const int parent = ::open(parent_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        // Without create, an absent or non-folder parent means the folder is absent too: missing,
        // not an error.
        if (!create && (errno == ENOENT || errno == ENOTDIR)) return failed({}, true);
        return failed(parent_path.string() + ": " + std::strerror(errno));
    }
    // parent_fd closes the parent when this returns, after open_folder_at has finished with it.
    const Fd parent_fd(parent);
    return open_folder_at(parent, p.filename().string(), path, create);
}

Opened open_folder_at(int parent, const std::string& name, const std::string& path, bool create) {
    // EEXIST is ignored here; whatever stands under the name is then opened without following a
    // link, and finish refuses anything that is not a folder.
    if (create && ::mkdirat(parent, name.c_str(), kPrivateFolder) != 0 && errno != EEXIST)
        return failed(path + ": " + std::strerror(errno));
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (!create && err == ENOENT) return failed({}, true);
        return failed(open_problem(parent, name, path, err));
    }
    return finish(fd, path, true);
}

Opened open_file_at(int parent, const std::string& name, const std::string& path, int flags) {
    // Non-blocking: a FIFO put in the log's place must not hang the program; refused below.
    const int fd = ::openat(parent, name.c_str(),
                            flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kPrivateFile);
    if (fd < 0) {
        const int err = errno;
        // Only without O_CREAT is ENOENT a plain absence; with O_CREAT it is reported as a
        // problem.
        if (!(flags & O_CREAT) && err == ENOENT) return failed({}, true);
        return failed(open_problem(parent, name, path, err));
    }
    Opened o = finish(fd, path, false);
    // Writes to a regular file never block; the flag only guarded the open.
    if (o.fd) ::fcntl(o.fd.get(), F_SETFL, ::fcntl(o.fd.get(), F_GETFL) & ~O_NONBLOCK);
    return o;
}

}  // namespace rv617
