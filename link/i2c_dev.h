// The kernel's I2C adapters through i2c-dev: /dev/i2c-N opened and driven with I2C_FUNCS and
// I2C_RDWR, the adapters listed from sysfs with their names, and the reason in words when one
// cannot be opened (no i2c-dev module, no such adapter, permission with the group to join).
#pragma once

#include <string>
#include <vector>

#include "link/i2c_adapter.h"

namespace rv617 {

// The adapter's name from sysfs ("i2c-tiny-usb at bus 001 device 005"), empty when unknown.
// root: a folder standing for / (tests); empty for the system's own.
std::string i2c_adapter_name(const std::string& device, const std::string& root = {});

struct I2cAdapterInfo {
    std::string device;  // "/dev/i2c-1"
    std::string name;    // from sysfs
};

// Every adapter i2c-dev serves, by ascending N. When there is none, problem says why (the module
// not loaded while the kernel has adapters, or no adapter at all).
std::vector<I2cAdapterInfo> list_i2c_adapters(const std::string& root, std::string& problem);

class I2cDevAdapter final : public I2cAdapter {
  public:
    // device: "/dev/i2c-N"; root as above (the node opened is root + device).
    explicit I2cDevAdapter(std::string device, std::string root = {});
    ~I2cDevAdapter() override;
    I2cDevAdapter(const I2cDevAdapter&) = delete;
    I2cDevAdapter& operator=(const I2cDevAdapter&) = delete;

    std::string name() const override;
    std::string open() override;
    void close() override;
    std::uint64_t functionality() override;
    int transfer(std::span<const I2cMessage> messages) override;

  private:
    std::string device_;
    std::string root_;
    int fd_ = -1;
};

}  // namespace rv617
