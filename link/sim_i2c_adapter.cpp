#include "link/sim_i2c_adapter.h"

#include <linux/i2c.h>

namespace rv617 {

SimI2cAdapter::SimI2cAdapter(SimulatedPager& pager, Clock& clock, int khz, std::string name)
    : master_(pager, clock, khz), name_(std::move(name)) {}

std::uint64_t SimI2cAdapter::functionality() {
    // The kernel takes the quick command away from adapters that cannot send zero-length
    // messages.
    std::uint64_t f = I2C_FUNC_I2C;
    if (limits.zero_length) f |= I2C_FUNC_SMBUS_QUICK;
    return f;
}

int SimI2cAdapter::transfer(std::span<const I2cMessage> messages) {
    for (const I2cMessage& m : messages) {
        if (m.data.size() > limits.max_message || (m.data.empty() && !limits.zero_length)) {
            ++refused_;
            return EOPNOTSUPP;  // refused before anything reaches the bus
        }
    }
    ++transfers_;
    int result = 0;
    for (const I2cMessage& m : messages) {
        master_.start();
        const bool answered =
            master_.write_byte(static_cast<std::uint8_t>((m.address << 1) | (m.read ? 1 : 0)));
        // A clock that never rises is a timeout to i2c-algo-bit, whatever the data line said.
        if (master_.clock_held()) {
            result = ETIMEDOUT;
            break;
        }
        if (!answered) {
            result = address_nack;
            break;
        }
        if (m.read) {
            for (std::size_t i = 0; i < m.data.size(); ++i)
                m.data[i] = master_.read_byte(i + 1 < m.data.size());
        } else {
            for (std::uint8_t b : m.data) {
                if (!master_.write_byte(b)) {
                    result = data_nack;
                    break;
                }
            }
            if (result != 0) break;
        }
    }
    master_.stop();
    return result;
}

}  // namespace rv617
