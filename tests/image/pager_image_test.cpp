/*
 * Tests PagerImage byte access and bit fields. put_bits and get_bits take an address, a start bit
 * and a width, and touch only that field. Addresses outside 0 to 0x3FF, or a field running past
 * bit 7, throw std::out_of_range.
 */
#include "image/pager_image.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rv617 {
namespace {

TEST(PagerImage, BitPrimitivesWorkOnTheAddressedFieldOnly) {
    PagerImage img;
    img[0x03C] = 0xFF;
    img[0x03B] = 0x11;
    img[0x03D] = 0x22;
    img.put_bits(0x03C, 6, 2, 2);
    // Bits 6-7 of 0xFF set to 2 (binary 10) clear bit 6 only, leaving 0xBF.
    EXPECT_EQ(img[0x03C], 0xBF);
    EXPECT_EQ(img[0x03B], 0x11);
    EXPECT_EQ(img[0x03D], 0x22);

    img[0x035] = 0x5A;
    EXPECT_EQ(img.get_bits(0x035, 4, 4), 5);
    EXPECT_EQ(img.get_bits(0x035, 0, 4), 0xA);
    EXPECT_EQ(img.get_bits(0x035, 3, 1), 1);
    EXPECT_EQ(img.get_bits(0x035, 0, 8), 0x5A);
}

TEST(PagerImage, AddressesOutsideTheImageAreRefused) {
    PagerImage img;
    const PagerImage& cimg = img;
    EXPECT_NO_THROW(img[0x3FF] = 1);
    EXPECT_THROW(img[0x400], std::out_of_range);
    EXPECT_THROW(cimg[-1], std::out_of_range);
    EXPECT_THROW(img.get_bits(0x400, 0, 1), std::out_of_range);
    EXPECT_THROW(img.put_bits(-1, 0, 1, 1), std::out_of_range);
    EXPECT_THROW(img.get_bits(0x10, 6, 4), std::out_of_range);  // field runs past the byte
}

}  // namespace
}  // namespace rv617
