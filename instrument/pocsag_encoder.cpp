/*
 * Builds POCSAG codewords and whole transmissions. make_codeword is the base: it adds the BCH
 * remainder and a parity bit to 21 data bits, and both address_codeword and MessagePacker, which
 * gathers message bits 20 at a time, go through it. page_codewords places the address in the frame
 * its capcode selects, follows it with the message and idle fill, and starts each sixteen
 * codewords with the sync word. transmission_bits puts the preamble in front and flattens
 * everything most significant bit first. Inputs are checked before encoding, so a page either
 * encodes whole or throws std::invalid_argument.
 */
#include "instrument/pocsag_encoder.h"

#include <stdexcept>

namespace rv617::pocsag {

namespace {

// x^10 + x^9 + x^8 + x^6 + x^5 + x^3 + 1
constexpr std::uint32_t kGenerator = 0b111'0110'1001;
// Message codewords carry 20 text bits under the flag at bit 20 of the 21 data bits; address
// codewords leave that flag 0.
constexpr int kMessageBits = 20;
constexpr std::uint32_t kMessageFlag = 1u << 20;
// Pads the last numeric codeword.
constexpr std::uint8_t kNumericSpace = 0xC;

// Long division over GF(2): the data is shifted up by the 10 check bits, and each set bit from 30
// down to 10 is cleared by XOR with the 11-bit generator aligned under it, leaving a remainder
// below 2^10.
std::uint32_t bch_remainder(std::uint32_t data21) {
    std::uint32_t r = data21 << 10;
    for (int bit = 30; bit >= 10; --bit)
        if (r & (1u << bit)) r ^= kGenerator << (bit - 10);
    return r;
}

// Folding XORs every bit into bit 0, which ends as 1 when the number of set bits is odd.
bool odd_parity(std::uint32_t v) {
    v ^= v >> 16;
    v ^= v >> 8;
    v ^= v >> 4;
    v ^= v >> 2;
    v ^= v >> 1;
    return (v & 1) != 0;
}

// Printable ASCII is shown in quotes and any other byte as two hex digits, so error texts never
// carry raw control or high bytes.
std::string describe(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string("\"") + c + "\"";
    static const char* const kHex = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 0xF];
}

// Packs a bit stream into message codewords, 20 bits each, the first bit highest.
class MessagePacker {
  public:
    // Bits are taken from bit 0 upward and shifted in from the right, so the first bit taken ends
    // highest. For example, 'C' (0x43) adds 1,1,0,0,0,0,1 and leaves 1100001.
    void add(std::uint32_t bits, int count) {
        for (int i = 0; i < count; ++i) {
            chunk_ = (chunk_ << 1) | ((bits >> i) & 1u);
            if (++filled_ == kMessageBits) flush();
        }
    }
    bool partial() const { return filled_ != 0; }
    int free_bits() const { return kMessageBits - filled_; }
    // A partial chunk is moved to the top of its 20 bits with zeros below. words_ is moved out, so
    // the packer is not used after this.
    std::vector<std::uint32_t> finish() {
        if (filled_ != 0) {
            chunk_ <<= kMessageBits - filled_;
            flush();
        }
        return std::move(words_);
    }

  private:
    void flush() {
        // add flushes at exactly 20 bits, so chunk_ never reaches bit 20 and the OR sets the flag
        // alone.
        words_.push_back(make_codeword(kMessageFlag | chunk_));
        chunk_ = 0;
        filled_ = 0;
    }
    std::vector<std::uint32_t> words_;
    std::uint32_t chunk_ = 0;
    int filled_ = 0;
};

}  // namespace

std::uint32_t make_codeword(std::uint32_t data21) {
    // The 21 data bits sit above the 10 check bits to form 31 bits; the appended last bit is 1
    // when those have an odd count of ones, making the total even.
    const std::uint32_t word31 = ((data21 & 0x1FFFFF) << 10) | bch_remainder(data21 & 0x1FFFFF);
    return (word31 << 1) | (odd_parity(word31) ? 1u : 0u);
}

bool codeword_valid(std::uint32_t codeword) {
    // The top 21 bits are the data; rebuilding from them must reproduce all 32 bits, so a wrong
    // check bit or parity bit fails too.
    return make_codeword(codeword >> 11) == codeword;
}

std::uint32_t address_codeword(std::uint32_t capcode, int function) {
    if (capcode > kMaxCapcode)
        throw std::invalid_argument("capcode above " + std::to_string(kMaxCapcode));
    if (function < 0 || function > kMaxFunction) throw std::invalid_argument("function not 0-3");
    // The low three capcode bits are not sent because they choose the frame: capcode 1234567 goes
    // in frame 7 with data (154320 << 2) | function.
    return make_codeword(((capcode >> 3) << 2) | static_cast<std::uint32_t>(function));
}

std::optional<std::uint8_t> numeric_code(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    // ')' and ']' share one code, as do '(' and '[', so the bracket kind is not kept.
    switch (c) {
        case '*':
            return 0xA;
        case 'U':
            return 0xB;
        case ' ':
            return kNumericSpace;
        case '-':
            return 0xD;
        case ')':
        case ']':
            return 0xE;
        case '(':
        case '[':
            return 0xF;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> text_problem(MessageType type, std::string_view text) {
    // Only the first offending character is reported. Alphanumeric text refuses bytes from 0x80
    // up, but control characters pass.
    for (char c : text) {
        if (type == MessageType::Alphanumeric && static_cast<unsigned char>(c) >= 0x80)
            return describe(c) + " is not a 7-bit character";
        if (type == MessageType::Numeric && !numeric_code(c))
            return describe(c) + " is not in the numeric alphabet";
    }
    return std::nullopt;
}

std::vector<std::uint32_t> message_codewords(MessageType type, std::string_view text) {
    if (const auto problem = text_problem(type, text)) throw std::invalid_argument(*problem);
    MessagePacker packer;
    // An empty text yields no message codewords, so the page is the address followed by idle fill.
    if (type == MessageType::Alphanumeric) {
        for (char c : text) packer.add(static_cast<unsigned char>(c), 7);
    } else {
        // 20 is a multiple of 4, so the space padding stops exactly at a codeword boundary; 7-bit
        // characters instead rely on the zero fill in finish.
        for (char c : text) packer.add(*numeric_code(c), 4);
        while (packer.partial()) packer.add(kNumericSpace, 4);
    }
    return packer.finish();
}

std::vector<std::uint32_t> page_codewords(const Page& page) {
    const std::uint32_t address = address_codeword(page.capcode, page.function);
    const std::vector<std::uint32_t> message = message_codewords(page.type, page.text);
    // Codewords after the sync words: idle up to the address frame, the address, the message,
    // then at least one idle codeword, filled up to a whole batch.
    std::vector<std::uint32_t> body(2 * (page.capcode & 7), kIdleCodeword);
    // The 2*(capcode & 7) idle words put the address in frame capcode & 7. Worked for capcode
    // 1234567: 14 idle words, the address at 14, two message words up to 17, the idle word making
    // 18, and fill to 32, giving two batches.
    body.push_back(address);
    body.insert(body.end(), message.begin(), message.end());
    body.push_back(kIdleCodeword);
    while (body.size() % kCodewordsPerBatch != 0) body.push_back(kIdleCodeword);

    std::vector<std::uint32_t> out;
    // The reserve is exact: one sync word for each 16 codewords, since the body is a whole number
    // of batches.
    out.reserve(body.size() + body.size() / kCodewordsPerBatch);
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (i % kCodewordsPerBatch == 0) out.push_back(kSyncCodeword);
        out.push_back(body[i]);
    }
    return out;
}

std::vector<bool> transmission_bits(const Page& page) {
    const std::vector<std::uint32_t> words = page_codewords(page);
    std::vector<bool> bits;
    bits.reserve(kPreambleBits + 32 * words.size());
    // The preamble begins with 1 (i = 0) and alternates to its end.
    for (int i = 0; i < kPreambleBits; ++i) bits.push_back(i % 2 == 0);
    for (std::uint32_t w : words)
        for (int b = 31; b >= 0; --b) bits.push_back(((w >> b) & 1u) != 0);
    return bits;
}

}  // namespace rv617::pocsag
