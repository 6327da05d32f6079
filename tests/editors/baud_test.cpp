/*
 * Checks that a baud index writes its rate field and the two timing bytes, that the timing can be
 * written alone, and that an index of -1 changes nothing.
 */
#include "editors/baud.h"

#include <gtest/gtest.h>

#include "factory_rows.h"

namespace rv617 {
namespace {

using test::factory_rows;

// The index is stored plus one in the two-bit field at bits 4-5 of 0x375, so the low bits 0x0C
// survive: index 1 gives field 2, which is 0x2C, and the factory 0x3C holds field 3, which is
// index 2.
TEST(Baud, ChoosingARateStoresCodeAndTimingBytes) {
    const struct {
        int index;
        std::uint8_t byte375, a, b;
    } cases[] = {
        {1, 0x2C, 1, 7},  // " 512 bps"
        {0, 0x1C, 5, 31},
        {2, 0x3C, 2, 17},
    };
    for (const auto& c : cases) {
        PagerImage image = factory_rows();  // 0x375 = 0x3C: 1200 bps, other bits set
        store_baud(image, c.index);
        EXPECT_EQ(image[0x375], c.byte375) << c.index;
        EXPECT_EQ(image[0x372], c.a) << c.index;
        EXPECT_EQ(image[0x373], c.b) << c.index;
        EXPECT_EQ(read_baud(image), c.index);
    }
}

TEST(Baud, TimingAloneFollowsTheGenericEncode) {
    PagerImage image = factory_rows();
    image.put_bits(0x375, 4, 2, 2);  // the generic encode of " 512 bps"
    set_baud_timing(image, 1);
    EXPECT_EQ(image[0x372], 1);
    EXPECT_EQ(image[0x373], 7);
}

TEST(Baud, NoSelectionWritesNothing) {
    PagerImage image = factory_rows();
    const PagerImage before = image;
    store_baud(image, -1);
    set_baud_timing(image, -1);
    EXPECT_EQ(image, before);
    // A field of 0 stands for no rate, so read_baud reports -1; index 3 lies past the three rates
    // and throws.
    image.put_bits(0x375, 4, 0, 2);
    EXPECT_EQ(read_baud(image), -1);
    EXPECT_THROW(store_baud(image, 3), std::out_of_range);
}

}  // namespace
}  // namespace rv617
