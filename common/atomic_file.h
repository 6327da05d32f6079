// Saving a whole file so that a crash or a kill leaves either the old content or the new one,
// never half a file and never a temporary file beside it; symbolic links are followed, and a file
// the process may not write is refused, not replaced.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace rv617 {

// How a save goes: whether it waits for the disk, a point where a test can stop the process, and
// a switch for file systems without unnamed temporary files.
struct AtomicWriteOptions {
    // Flush the file and its folder to the disk before returning (off for a file rewritten many
    // times a second, where surviving a kill of the process is enough).
    bool flush = true;
    // Runs when the new content is complete in its temporary file, before it takes the name.
    std::function<void()> before_publish;
    // Off: use a named hidden temporary file instead of an unnamed one (O_TMPFILE).
    bool unnamed_temporary = true;
};

// write(2), or what a test puts in its place (a disk that fills up midway).
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
// Writes all of bytes into fd through call (write(2) when it is empty), again after EINTR and
// after a short write; 0, or the errno of the write that failed (EIO for one that took nothing).
int write_all(int fd, std::string_view bytes, const WriteCall& call = {});

// The file a save of path would write: path with its symbolic links followed.
std::string write_target(const std::string& path);

// Why a save of path would fail before it begins (empty when it would not): an existing target
// must be a regular file this process may write; a new one needs a folder it may write in.
std::string write_problem(const std::string& path);

// Makes bytes the whole content of path (its link target, for a symbolic link). Returns an empty
// string, or the reason the file was left as it was.
//
// Where the process may write both the file and its folder, the new content is written into a
// temporary file in that folder and renamed over the old one, keeping its mode, owner and group.
// A file in a folder the process may not write, a file with several hard links, and a file whose
// owner or group a replacement could not keep are written in place instead (the one case where a
// failure midway can leave a partly written file). With options.flush the data and the folder
// entry are on the disk when this returns. Hidden temporary files that an earlier, killed save
// left behind are removed.
std::string write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                  const AtomicWriteOptions& options = {});

// Writes a file's whole content into fd, from its start, with write(2); 0 or the errno of the
// failure.
using ContentWriter = std::function<int(int fd)>;
// The same for content too large to hold in memory, produced by write.
std::string write_file_atomically(const std::string& path, const ContentWriter& write,
                                  const AtomicWriteOptions& options = {});

}  // namespace rv617
