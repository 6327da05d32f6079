// The command lines of a test page, byte for byte, and the texts taken from the window.
#include "instrument/page_commands.h"

#include <gtest/gtest.h>

namespace rv617::test {
namespace {

// The frequency box "4620000" is read as hundreds of hertz and becomes 462000000HZ. Baud index 2
// gives 1200 and polarity index 0 gives NORM. The length line says 12 because "CAP2:1234567" is 5
// + 7 characters. Each line is also checked by size, so a failure prints the count as well as the
// text.
TEST(PageCommands, WorkedExampleTwelveLinesWithTheirLengths) {
    // Dereferencing the optional relies on "4620000" being a valid box; a refused box would give
    // an empty optional here.
    const PageTexts page{*frequency_text("4620000"), "1234567",    baud_text(2),
                         page_message(2, "1234567"), kMessageType, polarity_text(0)};
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"FREQ:CW 462000000HZ\n", 20},   {"POW:AMPL -60DBM;:OUTP:STAT ON\n", 30},
        {"PAG:SEL POCS\n", 13},          {"DM:FORM FSK2;DEV 4.5KHZ;STAT ON\n", 32},
        {"DM:POL NORM\n", 12},           {"PAG:POCS:RATE 1200\n", 19},
        {"PAG:POCS:TYPE ALPH\n", 19},    {"PAG:POCS:MESS:DEF 'CAP2:1234567'\n", 33},
        {"PAG:POCS:MESS:LENG 12\n", 22}, {"PAG:POCS:CODE 1234567;FUNC 0\n", 29},
        {"TRIG:COUNT 1\n", 13},          {"INIT:IMM\n", 9},
    };
    const auto lines = page_commands(page);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i].first) << "line " << i + 1;
        EXPECT_EQ(lines[i].size(), expected[i].second) << "line " << i + 1;
    }
}

// The text as typed in the box, and the text sent after HZ is added, or nullopt when the box is
// refused.
struct FreqCase {
    const char* box;
    std::optional<std::string> sent;
};

class FrequencyText : public ::testing::TestWithParam<FreqCase> {};

// The box value is multiplied by 100. For example, "21474836.47" gives 2147483647, the largest
// signed 32-bit value, so ".48" is refused. A half left after scaling rounds to even: 100.5 goes
// to 100 and 101.5 goes to 102.
TEST_P(FrequencyText, ReadsTheBoxAsHundredsOfHertz) {
    EXPECT_EQ(frequency_text(GetParam().box), GetParam().sent) << GetParam().box;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FrequencyText,
    ::testing::Values(FreqCase{"1530000", "153000000HZ"}, FreqCase{"0001530", "153000HZ"},
                      FreqCase{" 4620000 ", "462000000HZ"}, FreqCase{"0", "0HZ"},
                      // Halves go to the even neighbour; anything beyond a half goes up.
                      FreqCase{"1.005", "100HZ"}, FreqCase{"1.015", "102HZ"},
                      FreqCase{"1.0051", "101HZ"}, FreqCase{"1.00499", "100HZ"},
                      FreqCase{".5", "50HZ"}, FreqCase{"21474836.47", "2147483647HZ"},
                      FreqCase{"21474836.48", std::nullopt}, FreqCase{"-1", "-100HZ"},
                      FreqCase{"", std::nullopt}, FreqCase{"  ", std::nullopt},
                      FreqCase{".", std::nullopt}, FreqCase{"153O000", std::nullopt},
                      FreqCase{"1e6", std::nullopt}, FreqCase{"1,5", std::nullopt},
                      FreqCase{"99999999999999999999", std::nullopt}));

// Index 1 sends "512" without the list's leading blank. Any other index outside the list, such as
// -1, falls back to 1200 and INV.
TEST(PageTexts, RateAndPolarityFromListIndexes) {
    EXPECT_EQ(baud_text(0), "2400");
    EXPECT_EQ(baud_text(1), "512");  // the list shows " 512 bps"; no blank goes out
    EXPECT_EQ(baud_text(2), "1200");
    EXPECT_EQ(baud_text(-1), "1200");
    EXPECT_EQ(polarity_text(0), "NORM");
    EXPECT_EQ(polarity_text(1), "INV");
    EXPECT_EQ(polarity_text(-1), "INV");
}

// Line index 8 is the length line and index 9 is the code line. The length counts UTF-8
// characters, not bytes: "CAP1:" plus é is 6. An empty capcode still yields the code line, with
// nothing between CODE and ";".
TEST(PageTexts, MessageLengthCountsCharacters) {
    PageTexts page{"1HZ", "1234567", "1200", page_message(6, "1234567"), kMessageType, "INV"};
    EXPECT_EQ(page.message, "CAP6:1234567");
    EXPECT_EQ(page_commands(page)[8], "PAG:POCS:MESS:LENG 12\n");
    page.message = "CAP1:\xC3\xA9";  // two bytes, one character
    EXPECT_EQ(page_commands(page)[8], "PAG:POCS:MESS:LENG 6\n");
    page.capcode = "";
    EXPECT_EQ(page_commands(page)[9], "PAG:POCS:CODE ;FUNC 0\n");
}

}  // namespace
}  // namespace rv617::test
