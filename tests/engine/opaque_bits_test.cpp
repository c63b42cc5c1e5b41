// The alpha-mask bytes made sixteen pixels at a time against the rule they stand for: a pixel's bit is
// set exactly when its alpha is not 0, in either bit order.
#include "engine/opaque_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

uint8_t ByteByRule(const uint32_t* pixels, bool msbFirst) {
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k)
        if ((pixels[k] >> 24) != 0)
            bits |= static_cast<uint8_t>(msbFirst ? 0x80u >> k : 1u << k);
    return bits;
}

} // namespace

TEST(OpaqueBytes, SixteenPixelsGiveTheBytesOfTheirAlphaInBothOrders) {
    // Alphas at the edges of the test (0, 1, the sign bit, 255) under colours that must not count.
    const uint32_t alphas[] = {0x00u, 0x01u, 0x7Fu, 0x80u, 0xFEu, 0xFFu};
    const uint32_t colours[] = {0x000000u, 0xFFFFFFu, 0x800001u};
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        uint32_t pixels[16];
        for (uint32_t& pixel : pixels)
            pixel = alphas[random() % 6] << 24 | colours[random() % 3];
        // Single opaque pixels and runs too, so that every position is seen alone.
        if (round < 16)
            for (int k = 0; k < 16; ++k)
                pixels[k] = k == round ? 0x01000000u : 0x00FFFFFFu;
        uint8_t lsb[2] = {0xAA, 0xAA}, msb[2] = {0xAA, 0xAA};
        OpaqueBytesLsbFirst(pixels, lsb);
        OpaqueBytesMsbFirst(pixels, msb);
        for (int half = 0; half < 2; ++half) {
            EXPECT_EQ(lsb[half], ByteByRule(pixels + 8 * half, false)) << round << " " << half;
            EXPECT_EQ(msb[half], ByteByRule(pixels + 8 * half, true)) << round << " " << half;
            EXPECT_EQ(lsb[half], OpaqueBitsLsbFirst(pixels + 8 * half));
            EXPECT_EQ(msb[half], OpaqueBitsMsbFirst(pixels + 8 * half));
        }
    }
}
