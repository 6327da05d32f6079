/*
 * Lists and opens USB devices through libusb-1.0. LibusbSystem starts one libusb context on the
 * first list or open and keeps it until it is destroyed. list matches devices by vendor and
 * product id and reads each serial number from sysfs, so nothing is opened. open finds the same
 * bus and address in a fresh device list, claims interface 0 and hands the handle to a
 * LibusbConnection. That connection owns the handle: it releases the interface and closes the
 * handle when destroyed. libusb error codes become UsbStatus values, or sentences for the
 * operator.
 */
#include "link/libusb_system.h"

#include <libusb.h>

#include <cstdio>
#include <fstream>

#include "link/ch341_bus.h"
#include "link/device_access.h"

namespace rv617 {

namespace {

// The limit applies to each bulk transfer; when it runs out, the result is UsbStatus::Timeout.
constexpr unsigned kTimeoutMs = 1000;
constexpr const char* kRuleHint =
    "install the udev rule 70-rv617t-ch341a.rules (the package does), then plug the CH341A in "
    "again.";

// Only an unplugged device and a timeout are told apart; every other libusb error becomes Failed.
UsbStatus status_of(int err) {
    switch (err) {
        case LIBUSB_SUCCESS:
            return UsbStatus::Ok;
        case LIBUSB_ERROR_NO_DEVICE:
            return UsbStatus::Gone;
        case LIBUSB_ERROR_TIMEOUT:
            return UsbStatus::Timeout;
        default:
            return UsbStatus::Failed;
    }
}

// The device's name in sysfs: "3-1.4" for bus 3, port 1, port 4.
std::string sysfs_name(libusb_device* device) {
    // If the port numbers cannot be read, n is negative and the name is the bus number alone.
    std::uint8_t ports[8];
    const int n = libusb_get_port_numbers(device, ports, sizeof ports);
    std::string name = std::to_string(libusb_get_bus_number(device));
    for (int i = 0; i < n; ++i) name += (i == 0 ? "-" : ".") + std::to_string(ports[i]);
    return name;
}

class LibusbConnection final : public UsbConnection {
  public:
    explicit LibusbConnection(libusb_device_handle* handle) : handle_(handle) {}
    ~LibusbConnection() override {
        libusb_release_interface(handle_, 0);
        libusb_close(handle_);
    }
    LibusbConnection(const LibusbConnection&) = delete;
    LibusbConnection& operator=(const LibusbConnection&) = delete;

    UsbStatus bulk_out(std::span<const std::uint8_t> bytes) override {
        int sent = 0;
        const int err = libusb_bulk_transfer(handle_, ch341::kEndpointOut,
                                             const_cast<std::uint8_t*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &sent, kTimeoutMs);
        // A transfer libusb reports as successful but that sent fewer bytes is still Failed, since
        // the device saw an incomplete command.
        if (err == 0 && sent != static_cast<int>(bytes.size())) return UsbStatus::Failed;
        return status_of(err);
    }
    UsbStatus bulk_in(std::span<std::uint8_t> buffer, std::size_t& received) override {
        int got = 0;
        const int err = libusb_bulk_transfer(handle_, ch341::kEndpointIn, buffer.data(),
                                             static_cast<int>(buffer.size()), &got, kTimeoutMs);
        // received is set whatever the status, so bytes that arrived before a timeout are still
        // counted.
        received = got > 0 ? static_cast<std::size_t>(got) : 0;
        return status_of(err);
    }

  private:
    libusb_device_handle* handle_;
};

}  // namespace

LibusbSystem::LibusbSystem(std::string root) : root_(std::move(root)) {}

LibusbSystem::~LibusbSystem() {
    if (context_) libusb_exit(context_);
}

bool LibusbSystem::start(std::string& problem) {
    // Starting is idempotent. A failed init leaves context_ null, so the next call tries again.
    if (context_) return true;
    const int err = libusb_init(&context_);
    if (err != 0) {
        context_ = nullptr;
        problem = std::string("USB devices cannot be looked at (libusb: ") +
                  libusb_strerror(static_cast<libusb_error>(err)) + ").";
        return false;
    }
    return true;
}

std::vector<UsbDeviceInfo> LibusbSystem::list(std::uint16_t vendor, std::uint16_t product,
                                              std::string& problem) {
    problem.clear();
    std::vector<UsbDeviceInfo> out;
    if (!start(problem)) return out;
    libusb_device** devices = nullptr;
    // A negative count is a libusb error code, used below for the message.
    const ssize_t n = libusb_get_device_list(context_, &devices);
    if (n < 0) {
        problem = std::string("USB devices cannot be listed (libusb: ") +
                  libusb_strerror(static_cast<libusb_error>(n)) + ").";
        return out;
    }
    for (ssize_t i = 0; i < n; ++i) {
        libusb_device_descriptor d{};
        // A device whose descriptor cannot be read is skipped without a word.
        if (libusb_get_device_descriptor(devices[i], &d) != 0) continue;
        if (d.idVendor != vendor || d.idProduct != product) continue;
        UsbDeviceInfo info;
        info.bus = libusb_get_bus_number(devices[i]);
        info.address = libusb_get_device_address(devices[i]);
        // A missing serial file leaves info.serial empty.
        std::ifstream serial(root_ + "/sys/bus/usb/devices/" + sysfs_name(devices[i]) + "/serial");
        std::getline(serial, info.serial);
        char node[32];
        // The node uses usbfs's zero-padded bus/address form, which open later passes to
        // permission_problem.
        std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", info.bus, info.address);
        info.node = node;
        out.push_back(info);
    }
    libusb_free_device_list(devices, 1);
    return out;
}

std::unique_ptr<UsbConnection> LibusbSystem::open(const UsbDeviceInfo& device,
                                                  std::string& problem) {
    problem.clear();
    if (!start(problem)) return nullptr;
    libusb_device** devices = nullptr;
    const ssize_t n = libusb_get_device_list(context_, &devices);
    libusb_device_handle* handle = nullptr;
    // The default stands when no listed device has this bus and address, or the list failed.
    // Either way the message is "it was unplugged."
    int err = LIBUSB_ERROR_NO_DEVICE;
    for (ssize_t i = 0; i < n; ++i) {
        if (libusb_get_bus_number(devices[i]) == device.bus &&
            libusb_get_device_address(devices[i]) == device.address) {
            err = libusb_open(devices[i], &handle);
            break;
        }
    }
    if (n >= 0) libusb_free_device_list(devices, 1);
    if (err == 0) {
        // A kernel driver bound to the interface (spi-ch341) is set aside while it is claimed.
        libusb_set_auto_detach_kernel_driver(handle, 1);
        err = libusb_claim_interface(handle, 0);
        if (err == 0) return std::make_unique<LibusbConnection>(handle);
        // The claim failed: the handle is closed here, and err now carries the claim's error into
        // the messages below.
        libusb_close(handle);
    }
    // permission_problem is tried first. When it has nothing to say, the generic permission-denied
    // sentence below is used.
    if (err == LIBUSB_ERROR_ACCESS) {
        problem = permission_problem(device.node, kRuleHint);
        if (!problem.empty()) return nullptr;
    }
    switch (err) {
        case LIBUSB_ERROR_NO_DEVICE:
            problem = "it was unplugged.";
            break;
        case LIBUSB_ERROR_BUSY:
            problem = "it is busy: another program (flashrom, ch341prog, ...) has claimed it.";
            break;
        case LIBUSB_ERROR_ACCESS:
            problem = "permission denied on " + device.node + ": " + kRuleHint;
            break;
        default:
            problem = std::string("it cannot be opened (libusb: ") +
                      libusb_strerror(static_cast<libusb_error>(err)) + ").";
    }
    return nullptr;
}

}  // namespace rv617
