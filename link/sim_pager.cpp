/*
 * Models the board and its 24C08 at the level of line levels. Every change the master makes,
 * whether through a port write or drive(), goes through set_master; settle then recomputes the
 * wired-AND levels and passes each clock edge and each START or STOP to a state machine over
 * phase_, bits_ and the address counter. Master bytes are shifted in on rising clocks and judged
 * by take_byte on the eighth falling clock. end_of_frame resets the frame, applies removal faults
 * and loads the next byte to send. Written bytes stay in the page buffer until commit_page, at
 * STOP, copies them into memory_, starts the busy window and saves the file.
 */
#include "link/sim_pager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "common/atomic_file.h"
#include "common/regular_file.h"

namespace rv617 {

namespace {

// The address counter wraps inside 1024 bytes: 1023 + 1 becomes 0.
constexpr int kMemoryMask = 1023;

}  // namespace

SimulatedPager::SimulatedPager(Clock& clock, const PagerMemory& factory_image, std::string file,
                               std::uint16_t base)
    : clock_(clock), file_(std::move(file)), base_(base), memory_(factory_image) {
    // Without a file the memory stays the factory image and no file checks run.
    if (file_.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_directory(file_, ec))
        throw std::runtime_error("Cannot use " + file_ +
                                 " as the pager memory file: it is a folder");
    const FileRead stored = read_regular_file(file_, memory_.size() + 1);
    if (stored.status == FileRead::Status::Unreadable) {
        throw std::runtime_error("Cannot open the pager memory file " + file_ + ": " +
                                 stored.reason);
    }
    // Any other status that is not Unreadable leaves the factory image in place.
    if (stored.status == FileRead::Status::Ok) {
        if (stored.size != memory_.size()) {
            throw std::runtime_error("The pager memory file " + file_ + " holds " +
                                     std::to_string(stored.size) + " bytes, not 1024");
        }
        std::copy(stored.bytes.begin(), stored.bytes.end(), memory_.begin());
    }
    // Found out now, not after the first write the operator believes is kept.
    const std::string problem = write_problem(file_);
    if (!problem.empty()) {
        throw std::runtime_error("The pager memory file " + file_ + " can not be kept: " + problem);
    }
}

SimulatedPager::~SimulatedPager() {
    // Clearing host_ first keeps a failure of this final save silent.
    host_ = nullptr;
    save();
}

bool SimulatedPager::save() {
    if (file_.empty()) return true;
    // Rewritten after every page: surviving a kill of the program is enough, no disk flush.
    AtomicWriteOptions options;
    options.flush = false;
    const std::string error = write_file_atomically(file_, memory_, options);
    if (error.empty()) {
        save_error_.clear();
        failure_told_ = false;
        return true;
    }
    save_error_ = "Cannot write " + file_ + ": " + error;
    // failure_told_ makes a run of failed saves warn only once; a successful save resets it, so
    // the next failure warns again.
    if (host_ && !failure_told_) {
        failure_told_ = true;
        host_->tell("The pager memory file [" + file_ + "] can not be written: " + error,
                    Icon::Warning);
    }
    return false;
}

std::uint8_t SimulatedPager::inp(std::uint16_t port) {
    if (port == base_) return data_reg_;
    // Only bit 3 of the status port carries the line: a high line reads 0x00 and a low one reads
    // 0x08.
    if (port == base_ + 1) return sda_ ? 0x00 : 0x08;  // the board inverts the data line
    if (port == base_ + 2) return control_reg_;
    // Ports other than the three registers read 0xFF.
    return 0xFF;
}

void SimulatedPager::out(std::uint16_t port, std::uint8_t value) {
    if (port == base_ + 2) {
        control_reg_ = value;
        return;
    }
    if (port != base_) return;
    data_reg_ = value;
    // Bit 0 of the data register pulls the clock low and bit 1 pulls the data line low.
    set_master((value & 0x01) != 0, (value & 0x02) != 0);
}

bool SimulatedPager::busy() const {
    return clock_.now_ns() < busy_until_ns_;
}

bool SimulatedPager::idle() const {
    return !master_scl_low_ && !master_sda_low_ && !device_sda_low_ && !in_transfer_ &&
           (phase_ == Phase::Idle || removed_);
}

void SimulatedPager::violation(BusViolation::Kind kind, std::string what) {
    violations_.push_back(BusViolation{kind, clock_.now_ns(), std::move(what)});
}

// Both bits of one register write change together; the EEPROM sees them in the order that does
// least harm (a falling clock before the data, a rising clock after it), and the breach itself is
// recorded.
void SimulatedPager::set_master(bool scl_low, bool sda_low) {
    const bool scl_changes = scl_low != master_scl_low_;
    const bool sda_changes = sda_low != master_sda_low_;
    // The check runs only during a transfer, so changing both lines while the bus is idle is not
    // recorded.
    if (scl_changes && sda_changes && in_transfer_) {
        violation(BusViolation::Kind::BothLinesChanged,
                  "clock and data changed in one write during a transfer");
    }
    // In both orders the data line only moves while the clock is low, or while the clock stays
    // high. A combined write therefore never produces a START or STOP that the master did not ask
    // for.
    if (scl_changes && scl_low) {
        master_scl_low_ = true;
        settle();
        master_sda_low_ = sda_low;
        settle();
    } else {
        master_sda_low_ = sda_low;
        settle();
        master_scl_low_ = scl_low;
        settle();
    }
}

// Loops until the lines are stable, handling one change per pass, because a handler can change
// device_sda_low_ and with it the data line. A data change while the clock is high is a START when
// the line falls and a STOP when it rises.
void SimulatedPager::settle() {
    for (;;) {
        const bool scl = !master_scl_low_ && faults.stuck != SimFaults::Stuck::SclLow;
        const bool sda =
            !master_sda_low_ && !device_sda_low_ && faults.stuck != SimFaults::Stuck::SdaLow;
        if (scl != scl_) {
            scl_ = scl;
            if (scl) {
                on_scl_rise();
            } else {
                on_scl_fall();
            }
            continue;
        }
        if (sda != sda_) {
            sda_ = sda;
            if (scl_) {
                if (sda) {
                    on_stop();
                } else {
                    on_start();
                }
            }
            continue;
        }
        return;
    }
}

void SimulatedPager::check_phase() {
    const std::int64_t now = clock_.now_ns();
    // The first edge only records its time, and a minimum of 0 never triggers. With the 25000 ns
    // default, an edge 20000 ns after the last one during a transfer records a 20000 ns phase.
    if (in_transfer_ && last_scl_edge_ns_ && now - *last_scl_edge_ns_ < min_phase_ns_) {
        violation(BusViolation::Kind::ShortClockPhase,
                  "clock phase of " + std::to_string(now - *last_scl_edge_ns_) + " ns");
    }
    last_scl_edge_ns_ = now;
}

// The clock pulse that is high during a START or STOP has been counted as the first of a new
// frame; only a pulse before it makes the condition fall inside a byte.
void SimulatedPager::on_start() {
    if (removed_) return;
    ++starts_;
    // With bits_ = 3, the START's own high clock accounts for one pulse, so the report says "after
    // 2 clocks".
    if (in_transfer_ && bits_ > 1) {
        violation(BusViolation::Kind::StartStopMidByte,
                  "START after " + std::to_string(bits_ - 1) + " clocks of a byte");
    }
    // A page that was not ended by STOP is dropped, as the part does.
    page_pending_ = false;
    in_transfer_ = true;
    bits_ = 0;
    shift_ = 0;
    read_next_ = false;
    device_sda_low_ = false;
    // A START during the write cycle sends the EEPROM to Ignore, so nothing is acknowledged until
    // a START after the cycle ends.
    phase_ = busy() ? Phase::Ignore : Phase::Select;
}

void SimulatedPager::on_stop() {
    if (removed_) return;
    if (in_transfer_ && bits_ > 1) {
        violation(BusViolation::Kind::StartStopMidByte,
                  "STOP after " + std::to_string(bits_ - 1) + " clocks of a byte");
    }
    // Only a STOP in WriteData with at least one data byte commits; a STOP right after the word
    // address writes nothing.
    if (phase_ == Phase::WriteData && page_pending_) commit_page();
    page_pending_ = false;
    in_transfer_ = false;
    bits_ = 0;
    read_next_ = false;
    device_sda_low_ = false;
    phase_ = Phase::Idle;
}

void SimulatedPager::on_scl_rise() {
    check_phase();
    if (removed_ || phase_ == Phase::Idle) return;
    // bits_ stops at 9, so extra clocks without an end of frame keep it there.
    if (bits_ < 9) ++bits_;
    if (phase_ == Phase::ReadData) {
        // The master's acknowledge is sampled on the ninth rising clock: a low data line means it
        // wants more.
        if (bits_ == 9) master_acked_ = !sda_;
        return;
    }
    // Bits are shifted in MSB first, and the ninth (acknowledge) clock is left out of the byte.
    if (bits_ <= 8) shift_ = static_cast<std::uint8_t>((shift_ << 1) | (sda_ ? 1 : 0));
}

void SimulatedPager::on_scl_fall() {
    check_phase();
    if (removed_ || phase_ == Phase::Idle) return;
    if (phase_ == Phase::ReadData) {
        // After falling edge k, for k from 1 to 7, bit 7-k goes on the line; bit 7 was already
        // placed by end_of_frame.
        if (bits_ >= 1 && bits_ <= 7) {
            device_sda_low_ = ((out_byte_ >> (7 - bits_)) & 1) == 0;
        } else if (bits_ == 8) {
            device_sda_low_ = false;  // the master's acknowledge slot
        } else if (bits_ == 9) {
            ++bytes_seen_;
            count_role(ByteRole::DataOut);
            // A byte the master did not acknowledge ends the read: the EEPROM releases the line
            // and ignores clocks until the next START or STOP.
            if (!master_acked_) phase_ = Phase::Ignore;  // end of the read: wait for STOP
            end_of_frame();
        }
        return;
    }
    // After the eighth falling clock the EEPROM holds its acknowledge for the ninth clock; in
    // Ignore it stays released, so the master sees no acknowledge.
    if (bits_ == 8 && phase_ != Phase::Ignore) {
        device_sda_low_ = take_byte(shift_);
    } else if (bits_ == 9) {
        device_sda_low_ = false;
        end_of_frame();
    }
}

// The clock pulse after the acknowledge has ended: a new byte begins.
void SimulatedPager::end_of_frame() {
    bits_ = 0;
    shift_ = 0;
    // The comparison is >: remove_after {DataIn, 2} pulls the pager after the third data byte,
    // since the byte numbers start at 0.
    const bool role_passed =
        faults.remove_after && role_count(faults.remove_after->role) > faults.remove_after->number;
    if ((faults.remove_after_bytes && bytes_seen_ >= *faults.remove_after_bytes) || role_passed) {
        removed_ = true;
        device_sda_low_ = false;
        in_transfer_ = false;
        phase_ = Phase::Idle;
        return;
    }
    // An acknowledged read select sets read_next_, and sending begins only once that select's own
    // frame has ended.
    if (read_next_) {
        read_next_ = false;
        phase_ = Phase::ReadData;
    }
    if (phase_ == Phase::ReadData) {
        load_read_byte();
        // The most significant bit goes on the line at once, before the byte's first clock.
        device_sda_low_ = (out_byte_ & 0x80) == 0;
    }
}

void SimulatedPager::load_read_byte() {
    out_byte_ = memory_[static_cast<std::size_t>(address_)];
    // The flip changes only the byte sent; memory_ keeps the stored value.
    if (faults.flip_address && *faults.flip_address == address_) out_byte_ ^= faults.flip_mask;
    address_ = (address_ + 1) & kMemoryMask;
}

bool SimulatedPager::count_role(ByteRole role) {
    // The number is taken before the increment, so a refuse number of 0 hits the first byte of
    // that role.
    const std::uint64_t number = role_counts_[static_cast<std::size_t>(role)]++;
    return faults.refuse && faults.refuse->role == role && faults.refuse->number == number &&
           role != ByteRole::DataOut;
}

// A byte from the master is complete; returns whether the EEPROM acknowledges it.
bool SimulatedPager::take_byte(std::uint8_t byte) {
    // Bytes arriving while in Ignore never reach this point, so they take no number.
    const std::uint64_t number = bytes_seen_++;
    if (faults.nack_byte && *faults.nack_byte == number) {
        phase_ = Phase::Ignore;
        return false;
    }
    switch (phase_) {
        case Phase::Select: {
            // 1010, then A2 = 0 (the pin is tied low on the pager), then the block bits.
            if ((byte & 0xF8) != 0xA0 || busy()) {
                phase_ = Phase::Ignore;
                return false;
            }
            if (count_role((byte & 1) ? ByteRole::ReadSelect : ByteRole::WriteSelect)) {
                phase_ = Phase::Ignore;
                return false;
            }
            // refuse_selects counts down only for selects that passed the checks above.
            if (faults.refuse_selects > 0) {
                --faults.refuse_selects;
                phase_ = Phase::Ignore;
                return false;
            }
            if (byte & 1) {
                // A read continues from the address counter; the block bits play no part.
                read_next_ = true;
            } else {
                block_ = (byte >> 1) & 3;
                phase_ = Phase::WordAddress;
            }
            return true;
        }
        case Phase::WordAddress:
            if (count_role(ByteRole::WordAddress)) {
                phase_ = Phase::Ignore;
                return false;
            }
            // The block supplies the top two address bits: block 2 with word 0x35 gives address
            // 0x235, page 0x230 and offset 5.
            address_ = (block_ << 8) | byte;
            page_ = address_ & ~0xF;
            page_offset_ = address_ & 0xF;
            // The fill marks are cleared for each word address, so only bytes from this
            // transaction are committed.
            page_filled_.fill(false);
            phase_ = Phase::WriteData;
            return true;
        case Phase::WriteData:
            if (count_role(ByteRole::DataIn)) {
                phase_ = Phase::Ignore;
                return false;
            }
            // More than 16 bytes wrap round inside the page and overwrite the first ones.
            page_buffer_[static_cast<std::size_t>(page_offset_)] = byte;
            page_filled_[static_cast<std::size_t>(page_offset_)] = true;
            // The offset wraps inside 16: 14, 15, 0, 1, and so on.
            page_offset_ = (page_offset_ + 1) & 0xF;
            page_pending_ = true;
            return true;
        default:
            return false;
    }
}

void SimulatedPager::commit_page() {
    for (std::size_t i = 0; i < page_buffer_.size(); ++i) {
        if (page_filled_[i]) memory_[static_cast<std::size_t>(page_) + i] = page_buffer_[i];
    }
    // The counter ends just after the last byte written, inside the same page: three bytes from
    // 0x23E fill offsets 14, 15 and 0, leaving it at 0x231.
    address_ = page_ + page_offset_;
    // Until this time busy() is true, and selects get no acknowledge.
    busy_until_ns_ = clock_.now_ns() + faults.write_cycle_us * 1'000;
    ++write_cycles_;
    save();
    // The hook runs after the save attempt, whether or not that save succeeded.
    if (on_commit) on_commit(page_);
}

}  // namespace rv617
