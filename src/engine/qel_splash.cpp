// The engine's built-in splash: its own 128 x 128 logo faded in and out in the middle of a black screen.
#include "engine/image_codec.h"
#include "engine/qel_impl.h"

#include <cmath>
#include <vector>

namespace {

// Paints a logo into memory, turns it into a texture and shows it as one quad whose alpha follows
// a clock. Splash_Init prepares the quad and zeroes the clock, Splash_Frame advances the clock and
// redraws, and Splash_Done releases the texture. System_Initiate uses them in that order, with
// Splash_Frame installed as the frame callback while System_Start runs. The quad and the clock are
// globals shared by these steps.
constexpr int kLogoSize = 128;

qelQuad g_splashQuad;
float g_splashClock = 0.0f;

// The logo: a ring with a tail on a transparent ground, lit from the top left.
std::vector<uint32_t> DrawLogo() {
    std::vector<uint32_t> pixels(kLogoSize * kLogoSize, 0);
    const float centre = (kLogoSize - 1) / 2.0f;
    for (int y = 0; y < kLogoSize; ++y)
        for (int x = 0; x < kLogoSize; ++x) {
            float dx = x - centre, dy = y - centre;
            float r = std::sqrt(dx * dx + dy * dy);
            bool ring = r > 34.0f && r < 52.0f;
            // The tail runs down to the right from the ring's lower right.
            float along = (dx + dy) * 0.70710678f, across = (dx - dy) * 0.70710678f;
            // The tail starts at 30, inside the ring's inner radius of 34, so the two shapes join
            // without a gap.
            bool tail = along > 30.0f && along < 62.0f && std::fabs(across) < 8.0f;
            if (!ring && !tail)
                continue;
            float light = 0.55f + 0.45f * (1.0f - (x + y) / (2.0f * kLogoSize));
            auto red = static_cast<uint32_t>(255.0f * light);
            auto green = static_cast<uint32_t>(200.0f * light);
            auto blue = static_cast<uint32_t>(64.0f * light);
            pixels[y * kLogoSize + x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    return pixels;
}

} // namespace

void Qel_Impl::Splash_Init() {
    int cx = screenWidth / 2, cy = screenHeight / 2;
    std::vector<uint8_t> png;
    std::vector<uint32_t> logo = DrawLogo();
    g_splashQuad = qelQuad();
    if (qelimage::EncodePng(kLogoSize, kLogoSize, logo.data(), &png))
        g_splashQuad.tex =
            Texture_Open(reinterpret_cast<const char*>(png.data()), static_cast<uint32_t>(png.size()), false);
    g_splashQuad.blend = BLEND_DEFAULT;
    const float half = kLogoSize / 2.0f;
    // Corners run clockwise from the top left; on an 800 x 600 screen they span x 336 to 464 and y
    // 236 to 364.
    const float xs[4] = {cx - half, cx + half, cx + half, cx - half};
    const float ys[4] = {cy - half, cy - half, cy + half, cy + half};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        g_splashQuad.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFFu, us[i], vs[i]};
    g_splashClock = 0.0f;
}

void Qel_Impl::Splash_Done() {
    if (g_splashQuad.tex)
        Texture_Release(g_splashQuad.tex);
    g_splashQuad.tex = nullptr;
}

bool Qel_Impl::Splash_Frame() {
    Qel_Impl* engine = g_qelInstance;
    if (!engine)
        return true;
    g_splashClock += engine->Timer_GetDelta(0);
    float t = g_splashClock;
    // Alpha rises until 0.25, holds at 255 until 1.0 and falls until 1.25: a clock of 0.125 or
    // 1.125 gives 127. From 1.25 on the callback returns true.
    uint32_t alpha = 0;
    if (t < 0.25f)
        alpha = static_cast<uint32_t>(t * 4.0f * 255.0f);
    else if (t < 1.0f)
        alpha = 255;
    else if (t < 1.25f)
        alpha = static_cast<uint32_t>((1.0f - (t - 1.0f) * 4.0f) * 255.0f);
    else
        return true;
    for (qelVertex& v : g_splashQuad.v)
        v.col = alpha << 24 | 0xFFFFFFu;
    // The clock has already advanced, so a scene that cannot begin skips a picture but does not
    // prolong the splash.
    if (engine->Gfx_BeginScene(nullptr)) {
        engine->Gfx_Clear(0);
        engine->Gfx_DrawQuad(&g_splashQuad);
        engine->Gfx_EndScene();
    }
    return false;
}
