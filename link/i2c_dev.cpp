/*
 * Opens and drives the kernel's I2C adapters through their /dev/i2c-N nodes, and lists them from
 * sysfs. Every path is built as root followed by an absolute path, so a test folder can stand for
 * /. open turns a failed open into a sentence for the operator, checking sysfs to tell a missing
 * module from a missing adapter. functionality and transfer only reach the kernel after a
 * successful open; before that they give 0 and EBADF. transfer copies the messages into the
 * kernel's i2c_msg array for a single I2C_RDWR call and returns its errno.
 */
#include "link/i2c_dev.h"

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "link/device_access.h"

namespace rv617 {

namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleHint =
    "load it with \"sudo modprobe i2c-dev\" (add i2c-dev to /etc/modules-load.d/ to load it at "
    "boot).";

// "i2c-3" of "/dev/i2c-3".
std::string node_name(const std::string& device) {
    // Only the last path component is kept, so a bare "i2c-3", as list_i2c_adapters passes it,
    // comes back unchanged.
    return fs::path(device).filename().string();
}

// A missing or unreadable file gives an empty line, which the callers read as an unknown name.
std::string first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The number N of "i2c-N", or -1.
int adapter_number(const std::string& name) {
    // rfind at position 0 is a prefix test. "i2c-12" gives 12, while "i2c-", "i2c-1a" and a client
    // entry such as "1-0050" give -1.
    if (name.rfind("i2c-", 0) != 0 || name.size() == 4) return -1;
    int n = 0;
    for (std::size_t i = 4; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

std::string i2c_adapter_name(const std::string& device, const std::string& root) {
    const std::string node = node_name(device);
    // The i2c-dev class entry is tried first, then the bus entry; the first non-empty name wins.
    for (const char* where : {"/sys/class/i2c-dev/", "/sys/bus/i2c/devices/"}) {
        const std::string name = first_line(root + where + node + "/name");
        if (!name.empty()) return name;
    }
    return {};
}

std::vector<I2cAdapterInfo> list_i2c_adapters(const std::string& root, std::string& problem) {
    problem.clear();
    std::vector<std::pair<int, I2cAdapterInfo>> found;
    std::error_code ec;
    // With the error_code form, a missing directory gives an empty loop instead of an exception.
    // Without the module there is simply nothing found.
    for (const auto& entry : fs::directory_iterator(root + "/sys/class/i2c-dev", ec)) {
        const std::string node = entry.path().filename().string();
        const int n = adapter_number(node);
        if (n < 0) continue;
        found.push_back({n, {"/dev/" + node, i2c_adapter_name(node, root)}});
    }
    // Directory order is unspecified. The numeric sort puts i2c-2 before i2c-10, where a string
    // sort would not.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<I2cAdapterInfo> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    if (!out.empty()) return out;
    // Counting the adapters on the bus tells "module not loaded" apart from "no adapter at all".
    int adapters = 0;
    for (const auto& entry : fs::directory_iterator(root + "/sys/bus/i2c/devices", ec))
        if (adapter_number(entry.path().filename().string()) >= 0) ++adapters;
    problem = adapters > 0
                  ? std::string("The kernel has ") + std::to_string(adapters) +
                        " I2C adapter(s) but the i2c-dev module is not loaded: " + kModuleHint
                  : "The kernel knows no I2C adapter.";
    return out;
}

I2cDevAdapter::I2cDevAdapter(std::string device, std::string root)
    : device_(std::move(device)), root_(std::move(root)) {}

I2cDevAdapter::~I2cDevAdapter() {
    close();
}

std::string I2cDevAdapter::name() const {
    const std::string name = i2c_adapter_name(device_, root_);
    return name.empty() ? device_ : device_ + " (" + name + ")";
}

std::string I2cDevAdapter::open() {
    // Closing first means a second open does not leave the earlier descriptor open.
    close();
    const std::string node = root_ + device_;
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        fd_ = fd;
        return {};
    }
    // errno is saved at once, because the filesystem calls below may change it.
    const int err = errno;
    if (err == ENOENT) {
        std::error_code ec;
        if (fs::exists(root_ + "/sys/bus/i2c/devices/" + node_name(device_), ec))
            return "the i2c-dev module is not loaded (" + device_ + " is missing): " + kModuleHint;
        return "there is no " + device_ +
               " (no such I2C adapter; \"rv617t-cli detect\" lists them).";
    }
    // An empty answer from permission_problem falls through to the generic message at the end.
    if (err == EACCES || err == EPERM) {
        const std::string why = permission_problem(
            node, "ask the administrator for a udev rule that gives the group i2c access.");
        if (!why.empty()) return why;
    }
    if (err == EBUSY) return device_ + " is busy: another program or driver holds it.";
    return "Cannot open " + node + ": " + std::strerror(err) + ".";
}

void I2cDevAdapter::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::uint64_t I2cDevAdapter::functionality() {
    unsigned long functions = 0;
    // A closed adapter or a failed ioctl both give 0, which the bus reads as "not an I2C adapter".
    if (fd_ < 0 || ::ioctl(fd_, I2C_FUNCS, &functions) != 0) return 0;
    return functions;
}

int I2cDevAdapter::transfer(std::span<const I2cMessage> messages) {
    if (fd_ < 0) return EBADF;
    std::uint8_t nothing = 0;  // a zero-length message still points somewhere
    std::vector<i2c_msg> msgs;
    for (const I2cMessage& m : messages) {
        i2c_msg msg{};
        msg.addr = m.address;
        msg.flags = m.read ? I2C_M_RD : 0;
        msg.len = static_cast<__u16>(m.data.size());
        msg.buf = m.data.empty() ? &nothing : m.data.data();
        msgs.push_back(msg);
    }
    i2c_rdwr_ioctl_data data{msgs.data(), static_cast<__u32>(msgs.size())};
    // Only failure is examined; on success the count the ioctl returns is ignored.
    if (::ioctl(fd_, I2C_RDWR, &data) < 0) return errno;
    return 0;
}

}  // namespace rv617
