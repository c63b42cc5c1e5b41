// The 4:2:0 conversion gives libyuv's pixels: for every luma and chroma value, at every width's last
// pixels, by bands from even rows, and it writes nothing beyond the rows' width.
#include "modules/video/yuv_convert.h"

#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// libyuv's own conversion, the pixels the conversion must give.
std::vector<uint32_t> Reference(const std::vector<uint8_t>& y, const std::vector<uint8_t>& u,
                                const std::vector<uint8_t>& v, int width, int height, int pitch,
                                uint32_t fill) {
    int chromaWidth = (width + 1) / 2;
    std::vector<uint32_t> pixels(static_cast<size_t>(pitch) * height, fill);
    libyuv::I420ToARGB(y.data(), width, u.data(), chromaWidth, v.data(), chromaWidth,
                       reinterpret_cast<uint8_t*>(pixels.data()), pitch * 4, width, height);
    return pixels;
}

TEST(YuvConvertTest, EveryLumaAndChromaValueGivesLibyuvsPixel) {
    // A 512 x 512 picture holds each (U, V) pair once, in a 2 x 2 block whose four luma values step by
    // one; 64 pictures give every block every luma value.
    constexpr int kSide = 512, kChroma = 256;
    std::vector<uint8_t> y(kSide * kSide), u(kChroma * kChroma), v(kChroma * kChroma);
    for (int row = 0; row < kChroma; ++row)
        for (int column = 0; column < kChroma; ++column) {
            u[row * kChroma + column] = static_cast<uint8_t>(column);
            v[row * kChroma + column] = static_cast<uint8_t>(row);
        }
    std::vector<uint32_t> pixels(kSide * kSide);
    int mismatches = 0;
    for (int base = 0; base < 256; base += 4) {
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
                y[row * kSide + column] = static_cast<uint8_t>(base + (row % 2) * 2 + column % 2);
        ASSERT_TRUE(ConvertI420ToArgb(y.data(), kSide, u.data(), kChroma, v.data(), kChroma, pixels.data(),
                                      kSide, kSide, kSide));
        std::vector<uint32_t> expected = Reference(y, u, v, kSide, kSide, kSide, 0);
        for (size_t i = 0; i < pixels.size(); ++i)
            mismatches += pixels[i] != expected[i];
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(YuvConvertTest, AnySizeAndBandGivesLibyuvsPixelsAndLeavesThePitchAlone) {
    struct Case {
        int width, height, band;
    };
    // Widths around the 32-pixel step and odd ones (a last chroma sample for one pixel); bands of the
    // whole height, of even rows, and ending on an odd last row.
    const Case cases[] = {{1, 1, 1},  {2, 3, 2},  {17, 5, 2}, {31, 4, 4}, {32, 6, 6},
                          {33, 7, 4}, {63, 2, 2}, {65, 9, 6}, {97, 5, 5}, {640, 6, 2}};
    constexpr uint32_t kFill = 0x5A5A5A5Au;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " by " +
                     std::to_string(c.band));
        int chromaWidth = (c.width + 1) / 2, chromaHeight = (c.height + 1) / 2, pitch = c.width + 5;
        std::vector<uint8_t> y(static_cast<size_t>(c.width) * c.height), u(chromaWidth * chromaHeight),
            v(chromaWidth * chromaHeight);
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = static_cast<uint8_t>(i * 37 + 11);
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = static_cast<uint8_t>(i * 53 + 7);
            v[i] = static_cast<uint8_t>(i * 91 + 200);
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(pitch) * c.height, kFill);
        for (int top = 0; top < c.height; top += c.band) {
            int rows = std::min(c.band, c.height - top);
            ASSERT_TRUE(ConvertI420ToArgb(y.data() + top * c.width, c.width, u.data() + top / 2 * chromaWidth,
                                          chromaWidth, v.data() + top / 2 * chromaWidth, chromaWidth,
                                          pixels.data() + top * pitch, pitch, c.width, rows));
        }
        EXPECT_EQ(pixels, Reference(y, u, v, c.width, c.height, pitch, kFill));
    }
}

} // namespace
