// The seam between the EEPROM transfers and a programming board: the few transactions the pager's
// 24C08 needs, each carried out by the board in its own way (the bit-banged parallel-port board,
// an i2c-dev adapter, a CH341A). The transfers, their checks and their messages sit above it and
// are the same for every board.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace rv617 {

// How a transaction ended.
enum class BusResult {
    Ok,
    NoAnswer,  // the device select was not acknowledged (the EEPROM is writing, or not there)
    Refused,   // a byte after an acknowledged select was not acknowledged
    Failed,    // the board failed: unplugged, or it reported a bus it could not drive
};

// What came of looking for the board.
struct BoardSearch {
    bool found = false;
    // Why the board could not be used, for the operator ("Show Details"); empty when there is
    // nothing the operator can fix from the computer (no board on the port, a cable).
    std::string detail;
};

// Receives each byte of a sequential read; false ends the read after this byte.
using ByteSink = std::function<bool(std::uint8_t)>;

class PagerBus {
  public:
    virtual ~PagerBus() = default;

    // Selects tried before a read gives up: the last attempt is sent but never counts, so a
    // device that answers only then is given up on.
    static constexpr int kSelectAttempts = 10;
    // After the STOP that ends a page: the parallel-port board's fixed pause, then acknowledge
    // polling for up to kPollLimitMs. A board without the pause polls for both together, so that
    // every board waits the same time for a slow pager.
    static constexpr int kPagePauseMs = 10;
    static constexpr std::uint32_t kPollLimitMs = 500;

    // The board as the operator knows it, for messages and detect.
    virtual std::string name() const = 0;
    // Looks for the board afresh (a problem fixed since the last search counts).
    virtual BoardSearch search() = 0;
    // Hands the board back to the system between operations.
    virtual void release() {}
    // Measures the board's timing, once at start-up.
    virtual void calibrate() {}
    // The pause after each page before polling, in ms.
    virtual int page_pause_ms() const { return 0; }

    // --- Transactions with the EEPROM; address 0..1023, its bits 9..8 choose the block --------
    // Selects the block of address for writing until the EEPROM acknowledges (Ok) or limit_ms
    // have passed since the call (NoAnswer): the end of a write cycle. The next write_page goes to
    // that block.
    virtual BusResult poll_ready(int address, std::uint32_t limit_ms) = 0;
    // Writes the word address and bytes (inside one 16-byte page) after a poll_ready that
    // answered. Every byte must be acknowledged.
    virtual BusResult write_page(int address, std::span<const std::uint8_t> bytes) = 0;
    // Selects the block for writing (kSelectAttempts tries), sends the word address, selects for
    // reading, and reads count bytes in one sequential read into sink, acknowledging each but the
    // last (or the one after which sink said stop). NoAnswer when no select was acknowledged;
    // Refused when the word address or the read select was not.
    virtual BusResult read(int address, int count, const ByteSink& sink) = 0;
    // One select of the block, acknowledged, and the bus free afterwards: the pager is still
    // there and nothing holds the data line.
    virtual bool answers(int address) = 0;
    // Ends the transaction in progress with a STOP, also after a failure (a board whose
    // transactions end themselves does nothing).
    virtual void stop() = 0;
};

}  // namespace rv617
