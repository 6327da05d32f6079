// Where the program keeps its own table, default.tbl: beside the program when it runs from a
// folder of its own that it may write (a build folder), else, for an installed program, in the
// user's data folder, seeded on first use from the copy the package installs or the factory image.
#pragma once

#include <string>

namespace rv617 {

// The copy of default.tbl an installed program finds beside it: app_dir/../share/rv617t/.
std::string packaged_table_path(const std::string& app_dir);

// The path of default.tbl for a program in app_dir: app_dir/default.tbl while app_dir may be
// written and holds no installed program (no packaged copy beside it); otherwise
// data_dir/default.tbl, which is first made (data_dir created for the user alone, the table
// copied from the packaged copy when that is a table, else the factory image) when it does not
// exist. When data_dir is empty (no home folder) the program's own folder is used all the same.
std::string default_table_path(const std::string& app_dir, const std::string& data_dir);

}  // namespace rv617
