#include "link/ch341_bus.h"

#include <algorithm>
#include <cstdio>

namespace rv617 {

namespace {

std::uint8_t word_address(int address) {
    return static_cast<std::uint8_t>(address & 0xFF);
}

std::uint8_t select_byte(int address, bool read) {
    return static_cast<std::uint8_t>(0xA0 | ((address & 0x300) >> 7) | (read ? 1 : 0));
}

// Hs-mode master code 0000 1xx for writing: no device may acknowledge it, so an acknowledge means
// the data line is held low.
constexpr std::uint8_t kMasterCodeSelect = 0x08;

}  // namespace

// Commands packed into bulk packets of 32 bytes, each starting with the stream command and
// ended early where it is not full. A command never straddles two packets, and each packet's
// answers are read before the next is sent, so the CH341A's small IN buffer never overflows.
class Ch341Bus::Stream {
  public:
    Stream& start() { return add({ch341::kStart}, 0); }
    Stream& stop() { return add({ch341::kStop}, 0); }
    // One byte out, its acknowledge bit back.
    Stream& out(std::uint8_t byte) { return add({ch341::kOut, byte}, 1); }
    // n bytes in, each acknowledged; or one without acknowledge (the end of a read).
    Stream& in(int n, bool acknowledged) {
        return add({static_cast<std::uint8_t>(ch341::kIn | (acknowledged ? n : 0))},
                   static_cast<std::size_t>(n));
    }
    Stream& set(std::uint8_t code) {
        return add({static_cast<std::uint8_t>(ch341::kSet | code)}, 0);
    }

    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::size_t> answers;

  private:
    Stream& add(std::initializer_list<std::uint8_t> command, std::size_t answered) {
        if (packets.empty() || packets.back().size() + command.size() + 1 > ch341::kPacket) {
            packets.push_back({ch341::kI2cStream});  // the END is added when sent
            answers.push_back(0);
        }
        packets.back().insert(packets.back().end(), command);
        answers.back() += answered;
        return *this;
    }
};

bool is_ch341_speed(int khz) {
    return std::find(std::begin(kCh341Speeds), std::end(kCh341Speeds), khz) !=
           std::end(kCh341Speeds);
}

std::string ch341_label(const UsbDeviceInfo& device) {
    std::string label = std::to_string(device.bus) + "-" + std::to_string(device.address);
    if (!device.serial.empty()) label += " (serial " + device.serial + ")";
    return label;
}

bool ch341_matches(const UsbDeviceInfo& device, const std::string& which) {
    if (which.empty()) return true;
    int bus = 0, address = 0;
    char tail = 0;
    if (std::sscanf(which.c_str(), "%d-%d%c", &bus, &address, &tail) == 2)
        return device.bus == bus && device.address == address;
    return device.serial == which;
}

Ch341Bus::Ch341Bus(UsbSystem& usb, Clock& clock, std::string which, int khz)
    : usb_(usb), clock_(clock), which_(std::move(which)), khz_(khz) {}

std::string Ch341Bus::name() const {
    if (device_.bus != 0) return "CH341A " + ch341_label(device_);
    return which_.empty() ? "CH341A" : "CH341A " + which_;
}

BoardSearch Ch341Bus::search() {
    release();
    device_ = {};
    std::string problem;
    const std::vector<UsbDeviceInfo> all = usb_.list(kCh341Vendor, kCh341Product, problem);
    if (all.empty() && !problem.empty()) return {false, "CH341A: " + problem};
    std::vector<UsbDeviceInfo> matching;
    std::string labels;
    for (const UsbDeviceInfo& d : all) {
        if (ch341_matches(d, which_)) matching.push_back(d);
        labels += (labels.empty() ? "" : ", ") + ch341_label(d);
    }
    if (matching.empty()) {
        if (which_.empty()) return {false, "No CH341A (USB 1a86:5512) is plugged in."};
        return {false, "No CH341A " + which_ + " is plugged in" +
                           (labels.empty() ? std::string(".") : " (there is " + labels + ").")};
    }
    if (matching.size() > 1)
        return {false, "Several CH341As are plugged in (" + labels +
                           "): name one with --board=ch341a:BUS-ADDR."};
    device_ = matching.front();
    connection_ = usb_.open(device_, problem);
    if (!connection_) return {false, name() + ": " + problem};
    const auto code = static_cast<std::uint8_t>(
        std::find(std::begin(kCh341Speeds), std::end(kCh341Speeds), khz_) -
        std::begin(kCh341Speeds));
    std::vector<std::uint8_t> none;
    if (!run(Stream().set(code & 3), none))
        return {false, name() + ": it took no commands (unplugged?)."};
    return {true, {}};
}

bool Ch341Bus::run(const Stream& stream, std::vector<std::uint8_t>& in) {
    in.clear();
    if (!connection_) return false;
    std::uint8_t buffer[ch341::kPacket];
    for (std::size_t p = 0; p < stream.packets.size(); ++p) {
        std::vector<std::uint8_t> packet = stream.packets[p];
        if (packet.size() < ch341::kPacket) packet.push_back(ch341::kEnd);
        if (connection_->bulk_out(packet) != UsbStatus::Ok) {
            connection_.reset();  // unplugged or broken: nothing more goes to it
            return false;
        }
        const std::size_t wanted = in.size() + stream.answers[p];
        while (in.size() < wanted) {
            std::size_t got = 0;
            if (connection_->bulk_in(buffer, got) != UsbStatus::Ok || got == 0) {
                connection_.reset();
                return false;
            }
            in.insert(in.end(), buffer, buffer + std::min(got, wanted - in.size()));
        }
    }
    return true;
}

BusResult Ch341Bus::select(std::uint8_t select_byte) {
    std::vector<std::uint8_t> in;
    if (!run(Stream().start().out(select_byte), in)) return BusResult::Failed;
    return (in[0] & ch341::kNack) ? BusResult::NoAnswer : BusResult::Ok;
}

BusResult Ch341Bus::poll_ready(int address, std::uint32_t limit_ms) {
    const std::uint32_t t0 = clock_.millis();
    for (;;) {
        if (clock_.millis() - t0 > limit_ms) return BusResult::NoAnswer;
        const BusResult r = select(select_byte(address, false));
        if (r != BusResult::NoAnswer) return r;
    }
}

BusResult Ch341Bus::write_page(int address, std::span<const std::uint8_t> bytes) {
    Stream stream;
    stream.out(word_address(address));
    for (std::uint8_t b : bytes) stream.out(b);
    std::vector<std::uint8_t> in;
    if (!run(stream, in)) return BusResult::Failed;
    for (std::uint8_t answer : in)
        if (answer & ch341::kNack) return BusResult::Refused;
    return BusResult::Ok;
}

// The tenth select is sent but never counts, as on the parallel port.
BusResult Ch341Bus::read(int address, int count, const ByteSink& sink) {
    BusResult selected = BusResult::NoAnswer;
    for (int attempt = 0; attempt < kSelectAttempts; ++attempt) {
        selected = select(select_byte(address, false));
        if (selected == BusResult::Failed) return selected;
        if (selected == BusResult::Ok) {
            if (attempt == kSelectAttempts - 1) return BusResult::NoAnswer;
            break;
        }
    }
    if (selected != BusResult::Ok) return BusResult::NoAnswer;
    std::vector<std::uint8_t> in;
    // The word address is answered before the read select goes out: after a refused one the
    // EEPROM must not be left sending.
    if (!run(Stream().out(word_address(address)), in)) return BusResult::Failed;
    if (in[0] & ch341::kNack) return BusResult::Refused;
    if (!run(Stream().start().out(select_byte(address, true)), in)) return BusResult::Failed;
    if (in[0] & ch341::kNack) return BusResult::Refused;
    int left = count;
    while (left > 0) {
        // All but the last byte acknowledged, the last one not: the end of a read.
        const bool last = left == 1;
        const int n = last ? 1 : std::min<int>(left - 1, static_cast<int>(ch341::kPacket));
        if (!run(Stream().in(n, !last), in)) return BusResult::Failed;
        for (int i = 0; i < n; ++i) {
            --left;
            if (!sink(in[static_cast<std::size_t>(i)])) {
                // Ended early: one more byte without acknowledge, as the EEPROM expects.
                if (left > 0 && !run(Stream().in(1, false), in)) return BusResult::Failed;
                return BusResult::Ok;
            }
        }
    }
    return BusResult::Ok;
}

bool Ch341Bus::answers(int address) {
    std::vector<std::uint8_t> in;
    if (!run(Stream()
                 .start()
                 .out(select_byte(address, false))
                 .stop()
                 .start()
                 .out(kMasterCodeSelect)
                 .stop(),
             in))
        return false;
    return (in[0] & ch341::kNack) == 0 && (in[1] & ch341::kNack) != 0;
}

void Ch341Bus::stop() {
    std::vector<std::uint8_t> in;
    if (connection_) run(Stream().stop(), in);
}

}  // namespace rv617
