#include "image/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace rv617 {
namespace {

constexpr std::string_view kIdentity = mm::kModelName;

std::string errno_text(int err) {
    return std::strerror(err);
}

// Only a path that is truly not there is missing; one the system will not let us look at (a
// folder without search permission) is there but unreadable.
bool missing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 || !missing(path);
}

}  // namespace

bool has_table_identity(const PagerImage::Bytes& bytes) {
    for (std::size_t i = 0; i < kIdentity.size(); ++i)
        if (bytes[static_cast<std::size_t>(mm::kIdModel.first) + i] !=
            static_cast<std::uint8_t>(kIdentity[i]))
            return false;
    return true;
}

TableRead read_table_file(const std::string& path) {
    TableRead r;
    std::error_code ec;
    if (missing(path)) {
        r.status = TableRead::Status::Missing;
        return r;
    }
    if (std::filesystem::is_directory(path, ec)) {
        r.status = TableRead::Status::Unreadable;
        r.reason = errno_text(EISDIR);
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.status = TableRead::Status::Unreadable;
        r.reason = errno_text(errno);
        return r;
    }
    in.read(reinterpret_cast<char*>(r.bytes.data()), PagerImage::kSize);
    if (in.bad()) {
        r.status = TableRead::Status::Unreadable;
        r.reason = errno_text(errno);
        r.bytes = {};
    }
    return r;
}

std::string write_table_file(const std::string& path, const PagerImage& image) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // Saving over a link writes the file it points to, as writing in place would.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (fs::is_directory(target, ec)) return errno_text(EISDIR);

    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return errno_text(errno);

    // A new table gets the usual permissions; an existing one keeps its own.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    const auto& bytes = image.bytes();
    std::size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(tmpl.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmpl.c_str());
        return errno_text(err);
    }
    return {};
}

std::string caption_with_path(const std::string& caption, const std::string& path) {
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
    if (!has_table_identity(r.bytes)) {
        host.tell("The [" + path + "] is not correct format, the file will discard !");
        return false;
    }
    image.bytes() = r.bytes;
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
    if (!exists(*chosen)) {
        host.tell("This file is not exit!");
        return false;
    }
    state.table_path = *chosen;
    return table_open_path(image, host, *chosen);
}

bool table_save_as(ProgramState& state, const PagerImage& image, Host& host, FileChooser& files) {
    auto chosen = files.choose_save(state.app_dir);
    if (!chosen) return false;
    if (exists(*chosen) &&
        !host.ask("This file is arealy exist ! \nAre you sure overwrite this file?"))
        return false;
    state.table_path = *chosen;
    return table_save_path(image, host, *chosen);
}

bool table_save(ProgramState& state, const PagerImage& image, Host& host) {
    return table_save_path(image, host, state.table_path);
}

}  // namespace rv617
