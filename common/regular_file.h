// Reading the start of a file that must be a regular one: a FIFO, a device or a folder is refused
// with the reason instead of being opened, so reading never blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rv617 {

struct FileRead {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Ok;
    std::vector<std::uint8_t> bytes;  // at most the bytes asked for, from the start
    std::uint64_t size = 0;           // the whole file's size
    std::string reason;               // why an existing file could not be read
};

// Reads up to max_bytes from the start of the regular file at path (links followed).
FileRead read_regular_file(const std::string& path, std::size_t max_bytes);

}  // namespace rv617
