#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rv617 {
namespace {

FileRead unreadable(std::string reason) {
    FileRead r;
    r.status = FileRead::Status::Unreadable;
    r.reason = std::move(reason);
    return r;
}

FileRead refuse_kind(mode_t mode) {
    return unreadable(S_ISDIR(mode) ? std::strerror(EISDIR) : "Not a regular file");
}

}  // namespace

FileRead read_regular_file(const std::string& path, std::size_t max_bytes) {
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device can
    // act on it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only a path that is truly not there is missing; one the system will not let us look
        // at (a folder without search permission) is there but unreadable.
        if (errno == ENOENT || errno == ENOTDIR) {
            FileRead r;
            r.status = FileRead::Status::Missing;
            return r;
        }
        return unreadable(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return refuse_kind(st.st_mode);

    // Non-blocking, and checked again once open, in case the name was replaced in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return unreadable(std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        ::close(fd);
        return S_ISREG(st.st_mode) ? unreadable(std::strerror(err)) : refuse_kind(st.st_mode);
    }
    FileRead r;
    r.size = static_cast<std::uint64_t>(st.st_size);
    r.bytes.resize(max_bytes);
    std::size_t done = 0;
    while (done < max_bytes) {
        const ssize_t n = ::read(fd, r.bytes.data() + done, max_bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return unreadable(std::strerror(err));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    r.bytes.resize(done);
    return r;
}

}  // namespace rv617
