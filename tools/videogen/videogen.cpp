// qel_videogen: writes the demo's intro movie (a video with its alpha companion) and the picture of its
// title layer.
//
//   qel_videogen --out data/Data/Movies
#include "video_writer.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 25;
constexpr int kFrames = 100;

uint32_t Rgb(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// A dusk sky that brightens over the movie, with a moon that rises across it.
uint32_t IntroPixel(int frame, int x, int y) {
    float t = static_cast<float>(frame) / (kFrames - 1);
    float sky = static_cast<float>(y) / kHeight;
    int r = static_cast<int>(40 + 120 * t * (1.0f - sky));
    int g = static_cast<int>(30 + 60 * t + 40 * sky);
    int b = static_cast<int>(90 + 100 * (1.0f - sky));
    float mx = 120.0f + 400.0f * t, my = 360.0f - 220.0f * t;
    float d = std::hypot(x - mx, y - my);
    if (d < 48.0f) {
        float shade = 1.0f - d / 96.0f;
        r = static_cast<int>(250 * shade), g = static_cast<int>(240 * shade),
        b = static_cast<int>(200 * shade);
    }
    return Rgb(r, g, b);
}

// The alpha of the intro, in the red channel: an oval that is opaque in the middle and fades to the edges.
uint32_t IntroAlphaPixel(int, int x, int y) {
    float dx = (x - kWidth / 2.0f) / (kWidth / 2.0f), dy = (y - kHeight / 2.0f) / (kHeight / 2.0f);
    float d = std::sqrt(dx * dx + dy * dy);
    int a = d < 0.7f ? 255 : d > 1.0f ? 0 : static_cast<int>(255 * (1.0f - d) / 0.3f);
    return Rgb(a, a, a);
}

// The title plate: a framed bar with a soft glow, written as a BGRA PNG.
bool WriteTitlePlate(const std::string& path) {
    const int w = 256, h = 64;
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
            bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            float glow = 1.0f - std::fabs(y - h / 2.0f) / (h / 2.0f);
            p[0] = frame ? 60 : static_cast<uint8_t>(120 + 100 * glow);
            p[1] = frame ? 200 : static_cast<uint8_t>(90 + 80 * glow);
            p[2] = frame ? 240 : static_cast<uint8_t>(40 + 40 * glow);
            p[3] = frame ? 255 : 200;
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, bgra.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--out") == 0)
            out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: qel_videogen --out FOLDER\n");
        return 2;
    }
    VideoSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.fps = kFps;
    spec.frames = kFrames;
    spec.codec = "mpeg4";
    spec.bitRate = 600000;
    std::string error;
    if (!WriteVideo(out + "/intro.avi", spec, IntroPixel, &error) ||
        !WriteVideo(out + "/intro_alpha.avi", spec, IntroAlphaPixel, &error)) {
        std::fprintf(stderr, "qel_videogen: %s\n", error.c_str());
        return 1;
    }
    if (!WriteTitlePlate(out + "/intro_title.png")) {
        std::fprintf(stderr, "qel_videogen: cannot write the title plate\n");
        return 1;
    }
    return 0;
}
