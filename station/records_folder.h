// Opening the records' folders and files the way a folder of private data must be opened: never
// through a symbolic link planted in place of the folder, the backups folder or the log, and
// creating them for the operator alone (folders 0700, files 0600).
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

namespace rv617 {

// A file descriptor that is closed when it goes.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

struct Opened {
    Fd fd;
    bool missing = false;  // not there (and not to be created)
    std::string problem;   // why it could not be opened, naming the path; empty when open
    mode_t mode = 0;       // of what was opened: its type and permissions
};

// The folder at path (its parents are followed as usual), created with its parents when create
// is set.
Opened open_folder(const std::string& path, bool create);
// The folder name inside the open folder parent; path names it in messages.
Opened open_folder_at(int parent, const std::string& name, const std::string& path, bool create);
// The regular file name inside the open folder parent, opened with flags (O_CREAT creates it
// 0600); path names it in messages.
Opened open_file_at(int parent, const std::string& name, const std::string& path, int flags);

// Whether users other than the owner can read what has this mode.
inline bool others_can_read(mode_t mode) {
    return (mode & 044) != 0;
}

}  // namespace rv617
