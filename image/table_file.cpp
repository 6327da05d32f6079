/*
 * Reads, checks and writes table files, and runs the File menu's Open, Save and Save As around
 * them. read_table_file wraps read_regular_file and copies the bytes into a zero-filled array;
 * table_open_path then refuses missing, unreadable and wrong-model files before replacing the
 * image, and warns about a size other than 1024. The menu commands get their paths from the
 * FileChooser, and state.table_path changes only after an open or a write has succeeded. Every
 * message and the overwrite question go through Host.
 */
#include "image/table_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/regular_file.h"

namespace rv617 {
namespace {

// Built from the char array, so its size is the five characters before the terminating null.
constexpr std::string_view kIdentity = mm::kModelName;

// Only a path that is truly not there is missing; one the system will not let us look at (a
// folder without search permission) is there but unreadable.
bool missing(const std::string& path) {
    struct stat st {};
    // ENOTDIR covers a path whose folder part is a plain file; a stat that fails with EACCES is
    // not missing.
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool exists(const std::string& path) {
    struct stat st {};
    // True when stat succeeds or fails for any reason but absence, so an unreadable path counts as
    // existing.
    return ::stat(path.c_str(), &st) == 0 || !missing(path);
}

}  // namespace

bool has_table_identity(const PagerImage::Bytes& bytes) {
    // Compares kIdentity.size() bytes starting at kIdModel.first; the array is always 1024 bytes,
    // so the index stays in range.
    for (std::size_t i = 0; i < kIdentity.size(); ++i)
        if (bytes[static_cast<std::size_t>(mm::kIdModel.first) + i] !=
            static_cast<std::uint8_t>(kIdentity[i]))
            return false;
    return true;
}

TableRead read_table_file(const std::string& path) {
    TableRead r;
    const FileRead f = read_regular_file(path, PagerImage::kSize);
    switch (f.status) {
        case FileRead::Status::Missing:
            r.status = TableRead::Status::Missing;
            return r;
        case FileRead::Status::Unreadable:
            r.status = TableRead::Status::Unreadable;
            r.reason = f.reason;
            return r;
        case FileRead::Status::Ok:
            break;
    }
    // Bytes past a short file's end keep the zero from TableRead's initialiser.
    std::copy(f.bytes.begin(), f.bytes.end(), r.bytes.begin());
    // The file's own size is kept apart from the copied bytes so table_size_warning can tell short
    // and long files apart.
    r.size = f.size;
    return r;
}

std::string write_table_file(const std::string& path, const PagerImage& image) {
    return write_file_atomically(path, image.bytes());
}

std::string table_size_warning(const std::string& path, std::uint64_t size) {
    // Exactly 1024 bytes gives an empty string, and the caller then shows nothing.
    if (size == PagerImage::kSize) return {};
    const std::string start =
        "The [" + path + "] holds " + std::to_string(size) + " bytes, not 1024; ";
    if (size < PagerImage::kSize) return start + "the missing bytes read as 0.";
    return start + "only its first 1024 bytes were used.";
}

std::string caption_with_path(const std::string& caption, const std::string& path) {
    // Everything from the first '[' on is replaced: "Editor - [old.tbl]" with new.tbl becomes
    // "Editor - [new.tbl]", while "Editor" becomes "Editor - [new.tbl]".
    const auto bracket = caption.find('[');
    if (bracket != std::string::npos) return caption.substr(0, bracket + 1) + path + "]";
    return caption + " - [" + path + "]";
}

bool table_open_path(PagerImage& image, Host& host, const std::string& path) {
    TableRead r = read_table_file(path);
    if (r.status == TableRead::Status::Missing) {
        host.tell("This file is not exit!");
        return false;
    }
    if (r.status == TableRead::Status::Unreadable) {
        host.tell("The [" + path + "] can not be read: " + r.reason, Icon::Warning);
        return false;
    }
    // Each refusal above and here returns before the image is touched, so a refused file leaves
    // the image as it was.
    if (!has_table_identity(r.bytes)) {
        host.tell("The [" + path + "] is not correct format, the file will discard !");
        return false;
    }
    // The whole array is replaced, so a short file's zero tail overwrites the old contents too.
    image.bytes() = r.bytes;
    const std::string warning = table_size_warning(path, r.size);
    // A size warning comes only after the table has been loaded; it does not refuse it.
    if (!warning.empty()) host.tell(warning, Icon::Warning);
    return true;
}

bool table_save_path(const PagerImage& image, Host& host, const std::string& path) {
    std::string err = write_table_file(path, image);
    if (!err.empty()) {
        host.tell("The [" + path + "] can not be written: " + err, Icon::Warning);
        return false;
    }
    return true;
}

bool table_open(ProgramState& state, PagerImage& image, Host& host, FileChooser& files) {
    auto chosen = files.choose_open(state.app_dir);
    if (!chosen) return false;
    // Checked before reading so the dialog's choice gets the missing-file message at once.
    if (!exists(*chosen)) {
        host.tell("This file is not exit!");
        return false;
    }
    // A refused file is often a good table of something else: Save must not write over it.
    if (!table_open_path(image, host, *chosen)) return false;
    // Set only after a successful open, so a later Save cannot write over a refused file.
    state.table_path = *chosen;
    return true;
}

bool table_save_as(ProgramState& state, const PagerImage& image, Host& host, FileChooser& files) {
    auto chosen = files.choose_save(state.app_dir);
    if (!chosen) return false;
    // The question is asked only for a path that exists by the rule above, including one that
    // cannot be looked at.
    if (exists(*chosen) &&
        !host.ask("This file is arealy exist ! \nAre you sure overwrite this file?"))
        return false;
    if (!table_save_path(image, host, *chosen)) return false;
    // A failed write returns above, leaving the current table unchanged.
    state.table_path = *chosen;
    return true;
}

bool table_save(ProgramState& state, const PagerImage& image, Host& host) {
    return table_save_path(image, host, state.table_path);
}

}  // namespace rv617
