// The POCSAG code: codewords checked against values worked out by hand (polynomial division by
// x^10+x^9+x^8+x^6+x^5+x^3+1, then even parity), the batch layout and the preamble.
#include "instrument/pocsag_encoder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rv617::pocsag {
namespace {

struct CodewordCase {
    const char* name;
    std::uint32_t data21;
    std::uint32_t codeword;
};

class Codeword : public ::testing::TestWithParam<CodewordCase> {};

TEST_P(Codeword, CheckBitsAndParity) {
    const CodewordCase& c = GetParam();
    EXPECT_EQ(make_codeword(c.data21), c.codeword) << std::hex << c.codeword;
    EXPECT_TRUE(codeword_valid(c.codeword));
    // Any single flipped bit breaks it.
    for (int bit = 0; bit < 32; ++bit) EXPECT_FALSE(codeword_valid(c.codeword ^ (1u << bit)));
}

INSTANTIATE_TEST_SUITE_P(
    Known, Codeword,
    ::testing::Values(CodewordCase{"sync", 0x0F9A42, kSyncCodeword},
                      CodewordCase{"idle", 0x0F5138, kIdleCodeword},
                      CodewordCase{"zero", 0x000000, 0x00000000},
                      CodewordCase{"ones", 0x1FFFFF, 0xFFFFFFFF},
                      // capcode 1234567 (0x12D687): address 0x25AD0, function 0, then 3
                      CodewordCase{"address_f0", 0x096B40, 0x4B5A0780},
                      CodewordCase{"address_f3", 0x096B43, 0x4B5A1A25},
                      // "A" = 1000001 least significant bit first, then 13 fill bits
                      CodewordCase{"alpha_A", 0x182000, 0xC100057F},
                      // "12345": 1000 0100 1100 0010 1010 (each digit reversed)
                      CodewordCase{"numeric_12345", 0x184C2A, 0xC261572C}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pocsag, AddressCodeword) {
    EXPECT_EQ(address_codeword(1234567, 0), 0x4B5A0780u);
    EXPECT_EQ(address_codeword(1234567, 3), 0x4B5A1A25u);
    // The three low bits choose the frame, not the codeword.
    EXPECT_EQ(address_codeword(1234560, 0), address_codeword(1234567, 0));
    EXPECT_EQ(address_codeword(0, 0), 0u);
    EXPECT_EQ(address_codeword(kMaxCapcode, 0) >> 31, 0u);
    EXPECT_THROW(address_codeword(kMaxCapcode + 1, 0), std::invalid_argument);
    EXPECT_THROW(address_codeword(8, 4), std::invalid_argument);
}

struct MessageCase {
    const char* name;
    MessageType type;
    const char* text;
    std::vector<std::uint32_t> words;
};

class Message : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Message, Codewords) {
    const MessageCase& c = GetParam();
    EXPECT_EQ(message_codewords(c.type, c.text), c.words);
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, Message,
    ::testing::Values(
        MessageCase{"empty", MessageType::Alphanumeric, "", {}},
        MessageCase{"A", MessageType::Alphanumeric, "A", {0xC100057F}},
        // A 1000001, B 0100001, C 1100001: 20 bits in the first codeword, C's last bit in the next
        MessageCase{"ABC", MessageType::Alphanumeric, "ABC", {0xC14387B8, 0xC00004DC}},
        MessageCase{"12345", MessageType::Numeric, "12345", {0xC261572C}},
        // "6" then four spaces (1100 reversed: 0011) fill the codeword
        MessageCase{"123456", MessageType::Numeric, "123456", {0xC261572C, 0xB1999D5E}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pocsag, NumericAlphabet) {
    const std::string alphabet = "0123456789*U -)(";
    for (std::size_t i = 0; i < alphabet.size(); ++i) EXPECT_EQ(numeric_code(alphabet[i]), i);
    EXPECT_EQ(numeric_code(']'), 0xE);
    EXPECT_EQ(numeric_code('['), 0xF);
    EXPECT_FALSE(numeric_code('A'));
    EXPECT_EQ(text_problem(MessageType::Numeric, "12A"),
              std::optional<std::string>("\"A\" is not in the numeric alphabet"));
    EXPECT_EQ(text_problem(MessageType::Alphanumeric, "\xC3\xA9"),
              std::optional<std::string>("byte 0xC3 is not a 7-bit character"));
    EXPECT_FALSE(text_problem(MessageType::Alphanumeric, "CAP1:1234567"));
    EXPECT_THROW(message_codewords(MessageType::Numeric, "x"), std::invalid_argument);
}

TEST(Pocsag, BatchesPutTheAddressInItsFrameAndEndWithIdle) {
    struct Case {
        std::uint32_t capcode;
        std::string text;
        std::size_t batches;
    };
    for (const Case& c : {Case{1234567, "CAP1:1234567", 2},  // frame 7, then 5 message words
                          Case{8, "CAP1:8", 1},              // frame 0
                          Case{3, "", 1},
                          // 14 words after the address: the one idle codeword ends the batch
                          Case{0, std::string(40, 'x'), 1},
                          // 15 words after the address in frame 0 fill the batch exactly: one
                          // more batch carries the idle codeword that ends the message
                          Case{0, std::string(42, 'x'), 2}}) {
        const Page page{c.capcode, 2, MessageType::Alphanumeric, c.text};
        const auto words = page_codewords(page);
        ASSERT_EQ(words.size(), c.batches * 17) << c.text;
        for (std::size_t b = 0; b < c.batches; ++b) EXPECT_EQ(words[b * 17], kSyncCodeword);
        const std::size_t frame = c.capcode & 7;
        for (std::size_t i = 1; i <= 2 * frame; ++i) EXPECT_EQ(words[i], kIdleCodeword);
        const std::size_t at = 1 + 2 * frame;
        EXPECT_EQ(words[at], address_codeword(c.capcode, 2));
        // The message codewords follow, skipping the sync words, then idle to the end.
        const auto message = message_codewords(MessageType::Alphanumeric, c.text);
        std::vector<std::uint32_t> body;
        for (std::size_t i = at + 1; i < words.size(); ++i)
            if (i % 17 != 0) body.push_back(words[i]);
        ASSERT_GT(body.size(), message.size());
        EXPECT_TRUE(std::equal(message.begin(), message.end(), body.begin()));
        for (std::size_t i = message.size(); i < body.size(); ++i)
            EXPECT_EQ(body[i], kIdleCodeword);
    }
}

TEST(Pocsag, TransmissionStartsWithThePreamble) {
    const Page page{1234567, 0, MessageType::Alphanumeric, "CAP1:1234567"};
    const auto bits = transmission_bits(page);
    const auto words = page_codewords(page);
    ASSERT_EQ(bits.size(), static_cast<std::size_t>(kPreambleBits) + 32 * words.size());
    for (int i = 0; i < kPreambleBits; ++i) EXPECT_EQ(bits[i], i % 2 == 0) << i;
    std::uint32_t first = 0;
    for (int i = 0; i < 32; ++i) first = (first << 1) | (bits[kPreambleBits + i] ? 1u : 0u);
    EXPECT_EQ(first, kSyncCodeword);
}

}  // namespace
}  // namespace rv617::pocsag
