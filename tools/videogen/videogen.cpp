// qel_videogen: writes the demo's intro movie (a video with its alpha companion), the picture of its
// title layer, the lamp room's magic-lantern film and the view out of the lamp room's window.
//
//   qel_videogen --out data/Data/Movies
#include "video_writer.h"

#include <png.h>

#include <algorithm>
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

// Lattice noise: a smooth pseudo-random field in [0, 1] with features one cell apart, the same every run.
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float ValueNoise(float x, float y) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    float top = Hash(ix, iy) + (Hash(ix + 1, iy) - Hash(ix, iy)) * fx;
    float bottom = Hash(ix, iy + 1) + (Hash(ix + 1, iy + 1) - Hash(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Several octaves of lattice noise, from cells of `scale` pixels down to a few pixels: soft shapes with fine
// detail on them, like clouds or foliage.
float Fractal(float x, float y, float scale, int octaves) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * ValueNoise(x / scale, y / scale);
        total += weight;
        scale *= 0.5f;
        weight *= 0.5f;
    }
    return sum / total;
}

// A dusk sky that brightens over the movie, with clouds drifting across it, a moon that rises and a line of
// wooded hills passing slowly in front. The detail, the motion and a light grain give the encoder and the
// decoder the work of filmed footage rather than of flat colours.
uint32_t IntroPixel(int frame, int x, int y) {
    float t = static_cast<float>(frame) / (kFrames - 1);
    float sky = static_cast<float>(y) / kHeight;
    float r = 40 + 120 * t * (1.0f - sky);
    float g = 30 + 60 * t + 40 * sky;
    float b = 90 + 100 * (1.0f - sky);
    float cloud = Fractal(x + 3.0f * frame, y * 1.6f, 160.0f, 6);
    float cover = std::clamp((cloud - 0.45f) * 2.5f, 0.0f, 1.0f) * (1.0f - sky * 0.6f);
    r += (150 + 70 * t - r) * cover * 0.7f;
    g += (120 + 70 * t - g) * cover * 0.7f;
    b += (150 + 40 * t - b) * cover * 0.7f;
    float mx = 120.0f + 400.0f * t, my = 360.0f - 220.0f * t;
    float d = std::hypot(x - mx, y - my);
    if (d < 48.0f) {
        float shade = (1.0f - d / 96.0f) * (0.85f + 0.15f * ValueNoise(x / 6.0f, y / 6.0f));
        r = 250 * shade, g = 240 * shade, b = 200 * shade;
    }
    float hx = x + 1.5f * frame;
    float ridge = kHeight * (0.62f + 0.16f * Fractal(hx, 0.0f, 220.0f, 5));
    if (y > ridge) {
        float leaves = Fractal(hx, static_cast<float>(y), 40.0f, 5);
        float depth = (y - ridge) / (kHeight - ridge + 1.0f);
        r = (20 + 50 * leaves) * (1.0f - 0.5f * depth) + 30 * t;
        g = (40 + 90 * leaves) * (1.0f - 0.5f * depth) + 25 * t;
        b = (25 + 40 * leaves) * (1.0f - 0.5f * depth) + 10 * t;
    }
    float grain = (Hash(x * 7 + frame, y * 13 - frame * 3) - 0.5f) * 10.0f;
    return Rgb(static_cast<int>(r + grain), static_cast<int>(g + grain), static_cast<int>(b + grain));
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

// The magic lantern's film: a red ball bouncing across a night-blue field, two seconds of it.
constexpr int kLanternWidth = 64;
constexpr int kLanternHeight = 48;
constexpr int kLanternFrames = 50;

uint32_t LanternPixel(int frame, int x, int y) {
    const float t = static_cast<float>(frame) / kLanternFrames;
    const float bx = 8.0f + 48.0f * t;
    const float by = 38.0f - 30.0f * std::fabs(std::sin(3.0f * 3.14159265f * t));
    if (std::hypot(x - bx, y - by) < 6.0f)
        return Rgb(220, 40, 40);
    return y >= 44 ? Rgb(60, 120, 60) : Rgb(20, 30, 110);
}

// The view out of the lamp room's window: its glass (240 x 200) with the crossing bars of the frame, a sky
// lighter towards the horizon, three clouds drifting to the right and a bird flying across. Everything
// moving comes back to where it started after the last picture, so the film loops without a jump.
constexpr int kWindowWidth = 240;
constexpr int kWindowHeight = 200;
constexpr int kWindowFrames = 100;

uint32_t WindowPixel(int frame, int x, int y) {
    // The bars where the window's frame crosses the glass, in the room picture's colour.
    if ((x >= 116 && x < 124) || (y >= 96 && y < 104))
        return Rgb(200, 190, 170);
    const float t = static_cast<float>(frame) / kWindowFrames;
    const float sky = static_cast<float>(y) / kWindowHeight;
    float r = 100 + 80 * sky, g = 150 + 60 * sky, b = 215 + 20 * sky;
    // Each cloud is three overlapping discs that drift one lap of the widened glass per loop.
    const float lap = kWindowWidth + 160.0f;
    const struct { float x, y, size; } clouds[] = {{20, 40, 22}, {160, 120, 18}, {300, 70, 26}};
    float cover = 0.0f;
    for (const auto& c : clouds) {
        const float cx = std::fmod(c.x + lap * t, lap) - 80.0f;
        for (const float k : {-1.0f, 0.0f, 1.0f}) {
            const float d = std::hypot(x - (cx + k * c.size), y - (c.y - (k == 0.0f ? c.size * 0.4f : 0.0f)));
            cover = std::max(cover, std::clamp((c.size - d) / 6.0f, 0.0f, 1.0f));
        }
    }
    r += (245 - r) * cover;
    g += (245 - g) * cover;
    b += (250 - b) * cover;
    // The bird: a dark V crossing once per loop with a slow rise and fall.
    const float bx = -20.0f + (kWindowWidth + 40.0f) * t;
    const float by = 60.0f + 12.0f * std::sin(2.0f * 3.14159265f * t);
    const float dx = x - bx, dy = y - by;
    if (std::fabs(dx) < 9.0f && std::fabs(dy + std::fabs(dx) * 0.5f) < 1.6f)
        return Rgb(40, 36, 44);
    return Rgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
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
    // The picture at the rate of standard-definition footage; the alpha mask is smooth and needs far less.
    VideoSpec alphaSpec = spec;
    spec.bitRate = 2000000;
    alphaSpec.bitRate = 600000;
    std::string error;
    if (!WriteVideo(out + "/intro.avi", spec, IntroPixel, &error) ||
        !WriteVideo(out + "/intro_alpha.avi", alphaSpec, IntroAlphaPixel, &error)) {
        std::fprintf(stderr, "qel_videogen: %s\n", error.c_str());
        return 1;
    }
    VideoSpec lantern = spec;
    lantern.width = kLanternWidth;
    lantern.height = kLanternHeight;
    lantern.frames = kLanternFrames;
    lantern.bitRate = 400000;
    if (!WriteVideo(out + "/lantern.avi", lantern, LanternPixel, &error)) {
        std::fprintf(stderr, "qel_videogen: %s\n", error.c_str());
        return 1;
    }
    VideoSpec window = spec;
    window.width = kWindowWidth;
    window.height = kWindowHeight;
    window.frames = kWindowFrames;
    window.bitRate = 600000;
    if (!WriteVideo(out + "/window_view.avi", window, WindowPixel, &error)) {
        std::fprintf(stderr, "qel_videogen: %s\n", error.c_str());
        return 1;
    }
    if (!WriteTitlePlate(out + "/intro_title.png")) {
        std::fprintf(stderr, "qel_videogen: cannot write the title plate\n");
        return 1;
    }
    return 0;
}
