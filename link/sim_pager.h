// A programming board with a pager on it, modelled at the port level, so the program can run and
// be tested end to end without hardware. It watches the data-register writes, applies the board's
// inversion, drives the status bit (wired-AND of the master's and the EEPROM's data line) and
// behaves like the pager's 24C08: device select 1010 + block bits, word address, a 16-byte page
// buffer that wraps inside its page and commits on STOP, no acknowledge during the write cycle,
// sequential reads that run on across pages and blocks and wrap at 1023.
//
// It also checks the master (clock phases, line changes, START/STOP placement) and can be given
// faults. Its memory can live in a 1024-byte file that is rewritten after every write cycle and
// at destruction, so a killed program loses nothing. A symbolic link as that file has its target
// rewritten.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/host.h"
#include "link/port_io.h"

namespace rv617 {

using PagerMemory = std::array<std::uint8_t, 1024>;

// What a byte on the bus is to the EEPROM: a device select for writing or for reading, a word
// address, a data byte the master writes, or one the EEPROM sends.
enum class ByteRole { WriteSelect, ReadSelect, WordAddress, DataIn, DataOut };
inline constexpr int kByteRoles = 5;

// One byte by what it is: the byte of this role with this number (see
// SimulatedPager::role_count). Faults given this way hit the same byte whichever master drives
// the bus, however it frames its transactions.
struct RoleByte {
    ByteRole role;
    std::uint64_t number;
};

// Faults a test (or a curious operator) can switch on at any time.
struct SimFaults {
    enum class Stuck { None, SclLow, SdaLow };

    // The next this many device-select bytes are not acknowledged (9: answers on the tenth).
    int refuse_selects = 0;
    // The byte with this number (see SimulatedPager::bytes_seen) is not acknowledged and not
    // taken; the EEPROM then waits for the next START.
    std::optional<std::uint64_t> nack_byte;
    // A bus line held low on the board.
    Stuck stuck = Stuck::None;
    // The byte at this address is sent with flip_mask XORed into it when read.
    std::optional<int> flip_address;
    std::uint8_t flip_mask = 0x01;
    // The pager is pulled off the board once this many bytes have passed.
    std::optional<std::uint64_t> remove_after_bytes;
    // The byte of this role and number is not acknowledged and not taken, as nack_byte (the
    // EEPROM cannot refuse a byte it sends, so DataOut does nothing here).
    std::optional<RoleByte> refuse;
    // The pager is pulled off the board once the byte of this role and number has passed.
    std::optional<RoleByte> remove_after;
    // Length of the internal write cycle; the 24C08 takes up to 5 ms, more makes a slow pager.
    std::int64_t write_cycle_us = 5'000;
};

// A breach of the bus rules by the master.
struct BusViolation {
    enum class Kind { ShortClockPhase, BothLinesChanged, StartStopMidByte };
    Kind kind;
    std::int64_t time_ns;
    std::string what;
};

class SimulatedPager final : public PortIo {
  public:
    // file: where the memory lives; empty keeps it in memory only. A missing file starts as a
    // factory-fresh pager holding factory_image. A file that is not exactly 1024 bytes, is no
    // regular file, or could not be kept (a missing or read-only folder, a read-only file) is
    // refused with std::runtime_error naming it and the reason, and left alone. base: the port
    // the board is plugged into.
    SimulatedPager(Clock& clock, const PagerMemory& factory_image, std::string file = {},
                   std::uint16_t base = 0x378);
    ~SimulatedPager() override;
    SimulatedPager(const SimulatedPager&) = delete;
    SimulatedPager& operator=(const SimulatedPager&) = delete;

    std::uint8_t inp(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // The lines as a master other than the parallel-port board drives them (a simulated I2C
    // adapter); true pulls the line low.
    void drive(bool scl_low, bool sda_low) { set_master(scl_low, sda_low); }
    // The shortest clock phase the master is held to: the parallel-port board's 25 us unless a
    // simulated adapter, whose timing is its own, says otherwise (0 checks nothing).
    void set_min_clock_phase_ns(std::int64_t ns) { min_phase_ns_ = ns; }

    SimFaults faults;
    // Told of every page the pager commits to its memory (its first address), as it happens: a
    // test's way to act at a point of a transfer (an operator's Ctrl-C after the tenth page).
    std::function<void(int page)> on_commit;

    PagerMemory& memory() { return memory_; }
    const PagerMemory& memory() const { return memory_; }
    std::uint16_t base() const { return base_; }
    std::vector<SystemPort> system_ports() override { return {{base_, "simulated board"}}; }

    // Writes the memory file now (common/atomic_file.h). False, with the reason kept in
    // save_error(), when that failed; nothing happens without a file.
    bool save();
    const std::string& save_error() const { return save_error_; }
    // Where a failed save of a write cycle is told (a warning with the reason), once until a save
    // succeeds again; null for nowhere. The save at destruction tells no one.
    void report_to(Host* host) { host_ = host; }

    const std::vector<BusViolation>& violations() const { return violations_; }
    void clear_violations() { violations_.clear(); }

    // Bus levels as the lines stand (true = high).
    bool scl() const { return scl_; }
    bool sda() const { return sda_; }
    // Master has released both lines and the EEPROM is between transfers, driving nothing.
    bool idle() const;
    // An internal write cycle is running.
    bool busy() const;
    bool removed() const { return removed_; }

    // Bytes the EEPROM has taken part in (received or sent), counted from 0 since power-up.
    std::uint64_t bytes_seen() const { return bytes_seen_; }
    // Bytes of one role the EEPROM has taken part in since power-up: selects that reached it while
    // it was not busy, word addresses and data it took or refused, data it sent.
    std::uint64_t role_count(ByteRole role) const {
        return role_counts_[static_cast<std::size_t>(role)];
    }
    // Write cycles run (pages committed), and START conditions seen.
    int write_cycles() const { return write_cycles_; }
    int starts() const { return starts_; }

  private:
    enum class Phase { Idle, Select, WordAddress, WriteData, ReadData, Ignore };

    void set_master(bool scl_low, bool sda_low);
    void settle();
    void on_scl_rise();
    void on_scl_fall();
    void on_start();
    void on_stop();
    bool take_byte(std::uint8_t byte);
    // Counts a byte of this role; true when the faults refuse it.
    bool count_role(ByteRole role);
    void load_read_byte();
    void end_of_frame();
    void commit_page();
    void check_phase();
    void violation(BusViolation::Kind kind, std::string what);

    Clock& clock_;
    std::string file_;
    std::uint16_t base_;
    PagerMemory memory_{};

    std::uint8_t data_reg_ = 0x00;
    std::uint8_t control_reg_ = 0x00;
    bool master_scl_low_ = false;
    bool master_sda_low_ = false;
    bool device_sda_low_ = false;
    bool scl_ = true;
    bool sda_ = true;

    Phase phase_ = Phase::Idle;
    bool in_transfer_ = false;
    int bits_ = 0;  // clock pulses seen in the current 9-clock frame
    std::uint8_t shift_ = 0;
    std::uint8_t out_byte_ = 0;
    bool read_next_ = false;  // select for reading acknowledged: send once its frame ends
    bool master_acked_ = false;
    int block_ = 0;
    int address_ = 0;  // the EEPROM's address counter
    int page_ = 0;
    int page_offset_ = 0;
    std::array<std::uint8_t, 16> page_buffer_{};
    std::array<bool, 16> page_filled_{};
    bool page_pending_ = false;
    std::int64_t busy_until_ns_ = 0;
    bool removed_ = false;
    std::optional<std::int64_t> last_scl_edge_ns_;

    std::uint64_t bytes_seen_ = 0;
    std::array<std::uint64_t, kByteRoles> role_counts_{};
    std::int64_t min_phase_ns_ = 25'000;
    int write_cycles_ = 0;
    int starts_ = 0;
    std::vector<BusViolation> violations_;
    std::string save_error_;
    Host* host_ = nullptr;
    bool failure_told_ = false;
};

}  // namespace rv617
