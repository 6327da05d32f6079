/*
 * Checks the strict decimal parser and the rounding helpers. parse_numeric accepts only an
 * optional sign, digits and at most one point, whatever the C numeric locale. round_half_even
 * rounds ties to the even neighbour, and to_int32 rounds the same way and then refuses results
 * outside the int32 range, as well as infinity and NaN.
 */
#include "editors/numeric_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace rv617 {
namespace {

// Leading zeros are accepted, and a point may stand at either end provided a digit stands on the
// other side.
TEST(ParseNumeric, AcceptsPlainDecimalsWithSignAndFraction) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0.0},    {"12", 12.0}, {"0000008", 8.0},       {"-3", -3.0},           {"+4.5", 4.5},
        {"12.", 12.0}, {".5", 0.5},  {"2097151", 2097151.0}, {"1530025", 1530025.0},
    };
    for (const auto& c : cases) {
        const auto v = parse_numeric(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
}

// Exponents, surrounding spaces, hex prefixes, commas, repeated signs or points, and the words inf
// and nan are all refused. So is a bare sign or a bare point.
TEST(ParseNumeric, RefusesEverythingElse) {
    for (const char* text : {"", "-", "+", ".", "-.", "12a", "a", "1e5", " 12", "12 ", "1,5",
                             "1.2.3", "&H1F", "--1", "1-", "0x10", "inf", "nan"})
        EXPECT_FALSE(parse_numeric(text).has_value()) << '"' << text << '"';
}

TEST(ParseNumeric, PointIsAPointWhateverTheLocale) {
    // A Qt application runs with the desktop's locale, where the decimal mark may be a comma.
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const auto v = parse_numeric("2.5");
    // The locale is restored only if it was changed, and before the assertions, so that a failure
    // cannot leave later tests with a comma decimal mark.
    if (set) std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, 2.5);
}

// Out-of-range text still parses: 400 nines overflow to infinity and a 1 after 400 zeros
// underflows to 0. Rejecting these values is left to the range checks.
TEST(ParseNumeric, TooManyDigitsAreHugeOrZeroNotAnError) {
    const std::string huge(400, '9');
    const auto big = parse_numeric(huge);
    ASSERT_TRUE(big.has_value());
    EXPECT_TRUE(std::isinf(*big));
    const auto tiny = parse_numeric("0." + std::string(400, '0') + "1");
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(*tiny, 0.0);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double in, out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},    {2097150.5, 2097150}};
    for (const auto& c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
}

TEST(ToInt32, RoundsThenRefusesWhatDoesNotFit) {
    EXPECT_EQ(to_int32(2147483647.0), 2147483647);
    EXPECT_EQ(to_int32(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(to_int32(2147483647.4), 2147483647);
    EXPECT_FALSE(to_int32(2147483647.5).has_value());  // rounds up to 2^31
    EXPECT_FALSE(to_int32(-2147483649.0).has_value());
    EXPECT_FALSE(to_int32(HUGE_VAL).has_value());
    EXPECT_FALSE(to_int32(NAN).has_value());
    EXPECT_EQ(to_int32(12500.5), 12500);
}

}  // namespace
}  // namespace rv617
