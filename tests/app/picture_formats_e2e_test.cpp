// The picture files besides PNG that the game reads, shown by the real program: the splash's first picture is
// a DDS file of DXT1 blocks, its second an 8-bit BMP with a palette, each stretched over the screen. The
// screenshots are compared with the files as this test reads them itself (not through the engine's readers),
// so a reader that loses a picture, swaps its colours or turns it over fails, as do a blank or another
// picture.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kDdsPicture = "Data/Branding/01_qel.dds";
constexpr const char* kBmpPicture = "Data/Branding/02_studio.bmp";
// Frames at which the splash shows each picture whole (the first stands from about frame 30 to 230).
constexpr int kDdsFrame = 60;
constexpr int kBmpFrame = 250;

uint32_t Le16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t Le32(const std::string& b, size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

std::string DataFile(const std::string& file) {
    return ReadTextFile(std::filesystem::path(QEL_GAME_PROGRAM).parent_path() / file);
}

// A DDS file of one level of DXT1 blocks as ARGB pixels; an empty picture for anything else.
qelimage::Image ReadDxt1(const std::string& b) {
    qelimage::Image picture;
    if (b.size() < 128 || b.compare(0, 4, "DDS ") != 0 || b.compare(84, 4, "DXT1") != 0)
        return picture;
    const int h = static_cast<int>(Le32(b, 12)), w = static_cast<int>(Le32(b, 16));
    if (w <= 0 || h <= 0 || w % 4 || h % 4 || b.size() < 128 + static_cast<size_t>(w / 4) * (h / 4) * 8)
        return picture;
    picture.info.width = w;
    picture.info.height = h;
    picture.pixels.assign(static_cast<size_t>(w) * h, 0);
    auto colour = [](uint32_t c, int out[3]) {
        const uint32_t r = c >> 11, g = (c >> 5) & 63, bl = c & 31;
        out[0] = static_cast<int>(r << 3 | r >> 2);
        out[1] = static_cast<int>(g << 2 | g >> 4);
        out[2] = static_cast<int>(bl << 3 | bl >> 2);
    };
    for (int by = 0; by < h / 4; ++by)
        for (int bx = 0; bx < w / 4; ++bx) {
            const size_t at = 128 + (static_cast<size_t>(by) * (w / 4) + bx) * 8;
            const uint32_t c0 = Le16(b, at), c1 = Le16(b, at + 2), indices = Le32(b, at + 4);
            int palette[4][3];
            colour(c0, palette[0]);
            colour(c1, palette[1]);
            for (int i = 0; i < 3; ++i) {
                palette[2][i] =
                    c0 > c1 ? (2 * palette[0][i] + palette[1][i]) / 3 : (palette[0][i] + palette[1][i]) / 2;
                palette[3][i] = c0 > c1 ? (palette[0][i] + 2 * palette[1][i]) / 3 : 0;
            }
            for (int i = 0; i < 16; ++i) {
                const uint32_t k = (indices >> (2 * i)) & 3;
                const uint32_t alpha = c0 <= c1 && k == 3 ? 0 : 255;
                picture.pixels[static_cast<size_t>(by * 4 + i / 4) * w + bx * 4 + i % 4] =
                    alpha << 24 | static_cast<uint32_t>(palette[k][0]) << 16 |
                    static_cast<uint32_t>(palette[k][1]) << 8 | static_cast<uint32_t>(palette[k][2]);
            }
        }
    return picture;
}

// An uncompressed 8-bit BMP with a palette, its rows bottom-up, as ARGB pixels; an empty picture for anything
// else.
qelimage::Image ReadBmp8(const std::string& b) {
    qelimage::Image picture;
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0 || Le16(b, 28) != 8 || Le32(b, 30) != 0)
        return picture;
    const size_t offset = Le32(b, 10), paletteAt = 14 + Le32(b, 14);
    const int w = static_cast<int>(Le32(b, 18)), h = static_cast<int>(Le32(b, 22));
    const size_t colours = Le32(b, 46) ? Le32(b, 46) : 256,
                 stride = (static_cast<size_t>(w) + 3) & ~size_t(3);
    if (w <= 0 || h <= 0 || paletteAt + colours * 4 > b.size() || offset + stride * h > b.size())
        return picture;
    picture.info.width = w;
    picture.info.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t index = static_cast<uint8_t>(b[offset + stride * (h - 1 - y) + x]);
            if (index >= colours)
                return qelimage::Image();
            // Palette entries are blue, green, red and a spare byte.
            const size_t c = paletteAt + index * 4;
            const uint32_t blue = static_cast<uint8_t>(b[c]), green = static_cast<uint8_t>(b[c + 1]),
                           red = static_cast<uint8_t>(b[c + 2]);
            picture.pixels.push_back(0xFF000000u | red << 16 | green << 8 | blue);
        }
    return picture;
}

class PictureFormatsRun : public GameRunTest {};

// The splash stretches its pictures, 512 x 384, over the 1024 x 768 screen: each frame shows its own picture,
// and not the other.
TEST_F(PictureFormatsRun, TheSplashShowsItsDdsAndBmpPictures) {
    const qelimage::Image dds = ReadDxt1(DataFile(kDdsPicture));
    const qelimage::Image bmp = ReadBmp8(DataFile(kBmpPicture));
    ASSERT_EQ(dds.info.width, 512) << kDdsPicture << " is no DXT1 picture of 512 x 384";
    ASSERT_EQ(dds.info.height, 384);
    ASSERT_EQ(bmp.info.width, 512) << kBmpPicture << " is no 8-bit picture of 512 x 384";
    ASSERT_EQ(bmp.info.height, 384);
    ASSERT_EQ(Run("QEL_MAX_FRAMES=" + std::to_string(kBmpFrame + 10) +
                  " QEL_SCREENSHOTS=" + std::to_string(kDdsFrame) + "," + std::to_string(kBmpFrame)),
              0)
        << output;
    const int tolerance = 20;
    const TScreenshot first = Shot(kDdsFrame), second = Shot(kBmpFrame);
    EXPECT_TRUE(ShowsImage(first, dds, kDdsPicture, 0.0f, 0.0f, 2.0f, tolerance));
    EXPECT_FALSE(ShowsImage(first, bmp, kBmpPicture, 0.0f, 0.0f, 2.0f, tolerance))
        << "the check tells them apart";
    EXPECT_TRUE(ShowsImage(second, bmp, kBmpPicture, 0.0f, 0.0f, 2.0f, tolerance));
    EXPECT_FALSE(ShowsImage(second, dds, kDdsPicture, 0.0f, 0.0f, 2.0f, tolerance));
}

} // namespace
