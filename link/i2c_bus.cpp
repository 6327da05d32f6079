#include "link/i2c_bus.h"

#include <linux/i2c.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace rv617 {

namespace {

bool not_acknowledged(int err) {
    return err == ENXIO || err == EREMOTEIO || err == EIO;
}

// An adapter refuses a message longer than it can send with EOPNOTSUPP (the kernel's check of
// its limits) or, in some drivers, EINVAL.
bool too_long(int err) {
    return err == EOPNOTSUPP || err == EINVAL;
}

std::uint8_t word_address(int address) {
    return static_cast<std::uint8_t>(address & 0xFF);
}

}  // namespace

I2cBus::I2cBus(I2cAdapter& adapter, Clock& clock, std::string name)
    : adapter_(adapter), clock_(clock), name_(std::move(name)) {}

BoardSearch I2cBus::search() {
    release();
    const std::string problem = adapter_.open();
    if (!problem.empty()) return {false, name_ + ": " + problem};
    const std::uint64_t functions = adapter_.functionality();
    if (functions == 0) {
        adapter_.close();
        return {false, name_ + ": it does not say what it can do (I2C_FUNCS): no I2C adapter."};
    }
    if ((functions & I2C_FUNC_I2C) == 0) {
        adapter_.close();
        return {false, name_ +
                           ": the adapter does SMBus transfers only, not the plain I2C messages a "
                           "page write of the pager's EEPROM needs."};
    }
    zero_length_ = (functions & I2C_FUNC_SMBUS_QUICK) != 0;
    open_ = true;
    return {true, {}};
}

void I2cBus::release() {
    if (open_) adapter_.close();
    open_ = false;
}

BusResult I2cBus::after_select(int err) {
    if (err == 0) return BusResult::Ok;
    return not_acknowledged(err) ? BusResult::Refused : BusResult::Failed;
}

BusResult I2cBus::probe(std::uint16_t device) {
    if (!open_) return BusResult::Failed;
    if (zero_length_) {
        const I2cMessage quick{device, false, {}};
        const int err = adapter_.transfer({&quick, 1});
        if (!too_long(err)) {
            if (err == 0) return BusResult::Ok;
            return not_acknowledged(err) ? BusResult::NoAnswer : BusResult::Failed;
        }
        zero_length_ = false;  // from now on by reading, as the adapter wants
    }
    std::uint8_t byte = 0;
    const I2cMessage read_one{device, true, {&byte, 1}};
    const int err = adapter_.transfer({&read_one, 1});
    if (err == 0) return BusResult::Ok;
    return not_acknowledged(err) ? BusResult::NoAnswer : BusResult::Failed;
}

BusResult I2cBus::poll_ready(int address, std::uint32_t limit_ms) {
    const std::uint32_t t0 = clock_.millis();
    for (;;) {
        if (clock_.millis() - t0 > limit_ms) return BusResult::NoAnswer;
        const BusResult r = probe(eeprom_device(address));
        if (r != BusResult::NoAnswer) return r;
    }
}

BusResult I2cBus::write_page(int address, std::span<const std::uint8_t> bytes) {
    if (!open_) return BusResult::Failed;
    std::vector<std::uint8_t> message;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t take = std::min(bytes.size() - done, max_write_ - 1);
        const int at = address + static_cast<int>(done);
        message.assign(1, word_address(at));
        message.insert(message.end(), bytes.begin() + static_cast<std::ptrdiff_t>(done),
                       bytes.begin() + static_cast<std::ptrdiff_t>(done + take));
        const I2cMessage write{eeprom_device(at), false, message};
        const int err = adapter_.transfer({&write, 1});
        // One byte shorter at a time: every piece is a write cycle, so the longest message the
        // adapter takes is worth finding exactly. The refusals cost no bus time.
        if (too_long(err) && message.size() > 2) {
            max_write_ = message.size() - 1;
            continue;
        }
        if (err != 0) return after_select(err);
        done += take;
        // Each piece of a split page is a write cycle of its own.
        if (done < bytes.size()) {
            const BusResult ready =
                poll_ready(address + static_cast<int>(done),
                           kPollLimitMs + static_cast<std::uint32_t>(kPagePauseMs));
            if (ready != BusResult::Ok)
                return ready == BusResult::NoAnswer ? BusResult::Refused : ready;
        }
    }
    return BusResult::Ok;
}

// The selects are tried first on their own, as many times as on the parallel port: the read
// transfer itself cannot tell a busy EEPROM from one that refused its read select, since both
// are a missing acknowledge in an address phase.
BusResult I2cBus::read(int address, int count, const ByteSink& sink) {
    BusResult selected = BusResult::NoAnswer;
    for (int attempt = 0; attempt < kSelectAttempts - 1 && selected == BusResult::NoAnswer;
         ++attempt)
        selected = probe(eeprom_device(address));
    if (selected != BusResult::Ok) return selected;
    std::vector<std::uint8_t> buffer;
    int done = 0;
    while (done < count) {
        const int at = address + done;
        std::uint8_t word = word_address(at);
        buffer.resize(std::min(static_cast<std::size_t>(count - done), max_read_));
        const I2cMessage messages[] = {{eeprom_device(at), false, {&word, 1}},
                                       {eeprom_device(at), true, buffer}};
        const int err = adapter_.transfer(messages);
        if (too_long(err) && buffer.size() > 1) {
            max_read_ = buffer.size() / 2;
            continue;
        }
        if (err != 0) return after_select(err);
        for (std::uint8_t b : buffer)
            if (!sink(b)) return BusResult::Ok;
        done += static_cast<int>(buffer.size());
    }
    return BusResult::Ok;
}

bool I2cBus::answers(int address) {
    return probe(eeprom_device(address)) == BusResult::Ok &&
           probe(kMasterCodeAddress) == BusResult::NoAnswer;
}

}  // namespace rv617
