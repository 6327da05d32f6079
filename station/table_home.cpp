#include "station/table_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/atomic_file.h"
#include "editors/factory_image.h"
#include "image/table_file.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The folders of path, made one by one for the user alone (the table holds the pager's password).
bool make_private_folder(const std::string& path) {
    fs::path built;
    for (const fs::path& part : fs::path(path)) {
        built /= part;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The first default.tbl of the user: the packaged copy when it is a whole table, else the
// factory image. A failure leaves no file; File, Save names the reason when it is tried.
void seed(const std::string& path, const std::string& packaged) {
    if (!make_private_folder(fs::path(path).parent_path().string())) return;
    PagerImage image = build_defaults();
    const TableRead copy = read_table_file(packaged);
    if (copy.status == TableRead::Status::Ok && copy.size == PagerImage::kSize &&
        has_table_identity(copy.bytes))
        image.bytes() = copy.bytes;
    write_file_atomically(
        path, std::span<const std::uint8_t>(image.bytes().data(), image.bytes().size()));
}

}  // namespace

std::string packaged_table_path(const std::string& app_dir) {
    return app_dir + "/../share/rv617t/" + kDefaultTableName;
}

std::string default_table_path(const std::string& app_dir, const std::string& data_dir) {
    const std::string beside = app_dir + "/" + kDefaultTableName;
    const std::string packaged = packaged_table_path(app_dir);
    // An installed program is not written into, not even by root.
    const bool own_folder = ::access(app_dir.c_str(), W_OK) == 0 && !exists(packaged);
    if (own_folder || data_dir.empty()) return beside;
    const std::string path = data_dir + "/" + kDefaultTableName;
    if (!exists(path)) seed(path, packaged);
    return path;
}

}  // namespace rv617
