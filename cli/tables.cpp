/*
 * Opens a table file for the command line and copies its bytes into the caller's image only when
 * every check passes, so the image is untouched whenever false is returned. The checks run in
 * order. The file must exist and be readable, and it must carry the RV-617 identity. It must also
 * be exactly PagerImage::kSize bytes when it is to be written into a pager. For any other use, a
 * wrong size only adds a warning.
 */
#include "cli/tables.h"

#include "common/cp1252.h"
#include "image/table_file.h"

namespace rv617 {

bool open_table_file(Console& console, const std::string& path, PagerImage& image, TableUse use) {
    const TableRead r = read_table_file(path);
    switch (r.status) {
        case TableRead::Status::Missing:
            console.note(path + ": no such file (check its name; rv617t-cli read -o " + path +
                         " saves the table of a pager)");
            return false;
        case TableRead::Status::Unreadable:
            console.note(path + ": can not be read: " + r.reason);
            return false;
        case TableRead::Status::Ok:
            break;
    }
    // Identity is checked before size. A foreign file of any length is therefore named by its
    // model bytes, which are converted from CP1252 for the note.
    if (!has_table_identity(r.bytes)) {
        const PagerImage read(r.bytes);
        const auto id = read.region(mm::kIdModel);
        console.note(path + ": not a table of an RV-617 (its model bytes hold \"" +
                     cp1252_to_utf8(std::string(id.begin(), id.end())) + "\", not \"" +
                     mm::kModelName + "\")");
        return false;
    }
    if (r.size != PagerImage::kSize) {
        if (use == TableUse::Write) {
            console.note(path + ": holds " + std::to_string(r.size) +
                         " bytes, not the 1024 of a table; nothing was written (a table is the "
                         "pager's whole memory: save it again from the window or with "
                         "rv617t-cli read -o)");
            return false;
        }
        console.note(table_size_warning(path, r.size));
    }
    image.bytes() = r.bytes;
    return true;
}

}  // namespace rv617
