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
    std::string reason;         // why an existing file could not be read
};
TableRead read_table_file(const std::string& path);

// Writes the image through a temporary file in the same folder that is renamed over the target,
// so a failed save never leaves a half-written table. Returns an empty string or the reason.
std::string write_table_file(const std::string& path, const PagerImage& image);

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
// unreadable and wrong-format refusals). True when the image was replaced: the caller then selects
// the band from the stored frequency, decodes the image into the editors and sets the caption.
bool table_open_path(PagerImage& image, Host& host, const std::string& path);
// Writes the image to path; a failure is reported with its reason. True when written.
bool table_save_path(const PagerImage& image, Host& host, const std::string& path);

// File, Open: the operator chooses a table, which becomes the current one, and it is opened.
bool table_open(ProgramState& state, PagerImage& image, Host& host, FileChooser& files);
// File, Save As: the operator chooses a path (an existing file only after the overwrite
// question), which becomes the current table, and the image is written there.
bool table_save_as(ProgramState& state, const PagerImage& image, Host& host, FileChooser& files);
// File, Save: writes the current table without asking.
bool table_save(ProgramState& state, const PagerImage& image, Host& host);

}  // namespace rv617
