// The POCSAG code: codewords with their BCH(31,21) check and even parity, the address and message
// codewords of a page, and the whole transmission (preamble, batches of the sync word and eight
// two-codeword frames, idle fill) as the bit sequence that goes on the air.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/memory_map.h"

namespace rv617::pocsag {

inline constexpr std::uint32_t kSyncCodeword = 0x7CD215D8;
inline constexpr std::uint32_t kIdleCodeword = 0x7A89C197;
// Alternating bits before the first sync word: the code asks for at least 576.
inline constexpr int kPreambleBits = 576;
inline constexpr int kFramesPerBatch = 8;
inline constexpr int kCodewordsPerBatch = 2 * kFramesPerBatch;
inline constexpr std::uint32_t kMaxCapcode = mm::kCapcodeMax;
inline constexpr int kMaxFunction = 3;

enum class MessageType { Alphanumeric, Numeric };

// One page: who it goes to and what it says. Alphanumeric text is 7-bit ASCII; numeric text uses
// the numeric alphabet (digits, space, '-', 'U', '*', and '(' ')' or '[' ']').
struct Page {
    std::uint32_t capcode = 0;
    int function = 0;
    MessageType type = MessageType::Alphanumeric;
    std::string text;
};

// The full codeword for 21 data bits (the flag and 20 bits): data, BCH(31,21) check, even parity.
std::uint32_t make_codeword(std::uint32_t data21);
// Whether a codeword's check bits and parity match its data.
bool codeword_valid(std::uint32_t codeword);

// The address codeword: flag 0, the capcode's upper 18 bits, the 2 function bits. It goes into the
// frame given by the capcode's three low bits.
std::uint32_t address_codeword(std::uint32_t capcode, int function);

// Why a text cannot be sent as this type (the first character that does not fit); nothing when
// it can.
std::optional<std::string> text_problem(MessageType type, std::string_view text);

// The message codewords (flag 1, 20 message bits): alphanumeric characters as 7 bits least
// significant first, numeric characters as 4 bits least significant first, the last codeword
// filled up (alphanumeric with NUL bits, numeric with spaces). Throws std::invalid_argument for a
// text that text_problem refuses.
std::vector<std::uint32_t> message_codewords(MessageType type, std::string_view text);

// The numeric alphabet's 4-bit code of a character; nothing for a character outside it.
std::optional<std::uint8_t> numeric_code(char c);

// The batches of a page: each one the sync word and sixteen codewords; idle codewords before the
// address frame and after the message, and at least one idle codeword after the message so a
// receiver sees where it ends. Throws std::invalid_argument for a capcode, function or text
// out of range.
std::vector<std::uint32_t> page_codewords(const Page& page);

// The transmission as bits in the order sent: the preamble (1, 0, 1, 0, ...) then every codeword
// of page_codewords, most significant bit first.
std::vector<bool> transmission_bits(const Page& page);

}  // namespace rv617::pocsag
