// Table files: a pager image on disk, exactly its 1024 bytes, no header. Open, Save and Save As
// with their questions and messages; the window supplies the file dialogs and refreshes itself.
#pragma once

#include <optional>
#include <string>

#include "common/host.h"
#include "common/program_state.h"
#include "image/pager_image.h"

namespace rv617 {

inline constexpr const char* kDefaultTableName = "default.tbl";
inline constexpr const char* kTableFilter = "Table files (*.tbl)";

// Bytes 993-997 of a table hold "RV617", the model in the image's identification block.
bool has_table_identity(const PagerImage::Bytes& bytes);

struct TableRead {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Ok;
    PagerImage::Bytes bytes{};  // at most the first 1024 bytes; zeros after a short file's end
    std::uint64_t size = 0;     // the file's own size
    std::string reason;         // why an existing file could not be read
};
// Only regular files are read; anything else is Unreadable with the reason, without blocking.
TableRead read_table_file(const std::string& path);

// Writes the image with write_file_atomically (common/atomic_file.h): a file the operator may not
// write is refused and left alone, a failed save never leaves a half-written table where the
// folder allows a replacement. Returns an empty string or the reason.
std::string write_table_file(const std::string& path, const PagerImage& image);

// The warning for a table of another size than 1024 bytes that was loaded all the same; empty
// for a table of the right size.
std::string table_size_warning(const std::string& path, std::uint64_t size);

// The window caption after a table was opened or saved: the path in brackets, replacing an
// earlier one.
std::string caption_with_path(const std::string& caption, const std::string& path);

// The file dialogs, supplied by the window. Empty when the operator cancels.
class FileChooser {
  public:
    virtual ~FileChooser() = default;
    virtual std::optional<std::string> choose_open(const std::string& folder) = 0;
    virtual std::optional<std::string> choose_save(const std::string& folder) = 0;
};

// Opens the table at path into the image, with the menu's messages ("This file is not exit!", the
// unreadable and wrong-format refusals, and the warning for a table of another size than 1024
// bytes). True when the image was replaced: the caller then selects the band from the stored
// frequency, decodes the image into the editors and sets the caption.
bool table_open_path(PagerImage& image, Host& host, const std::string& path);
// Writes the image to path; a failure is reported with its reason. True when written.
bool table_save_path(const PagerImage& image, Host& host, const std::string& path);

// File, Open: the operator chooses a table, which is opened and then becomes the current one. A
// refused table changes nothing, the current table included.
bool table_open(ProgramState& state, PagerImage& image, Host& host, FileChooser& files);
// File, Save As: the operator chooses a path (an existing file only after the overwrite
// question), the image is written there, and once written it becomes the current table.
bool table_save_as(ProgramState& state, const PagerImage& image, Host& host, FileChooser& files);
// File, Save: writes the current table without asking.
bool table_save(ProgramState& state, const PagerImage& image, Host& host);

}  // namespace rv617
