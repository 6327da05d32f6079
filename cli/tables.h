// Table files as the command line opens them: a missing, unreadable or foreign file is named with
// the reason and what to do about it (the window keeps its own texts), and a table that is to go
// into a pager must be whole: exactly 1024 bytes with the RV-617 identity.
#pragma once

#include <string>

#include "cli/console.h"
#include "image/pager_image.h"

namespace rv617 {

enum class TableUse {
    Show,   // dump, diff, verify, page: a table of another size is read with a warning
    Write,  // write: only a whole table goes into a pager
};

// The table at path into image; false after saying why not.
bool open_table_file(Console& console, const std::string& path, PagerImage& image, TableUse use);

}  // namespace rv617
