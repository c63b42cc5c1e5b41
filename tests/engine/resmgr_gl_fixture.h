// Test fixture for the resource tests that draw: an initiated engine without sound on the offscreen OpenGL
// driver, reading "Data/..." through the load hook from the project's demo data folder.
#pragma once

#include "engine/gfx_area.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace resgl {

// Serves "Data/..." names from the project's demo data folder.
inline void* LoadFromDataFolder(const char* name, uint32_t* size) {
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/../../data/" + name, std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    void* buffer = std::malloc(bytes.size() + 1);
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (size)
        *size = static_cast<uint32_t>(bytes.size());
    return buffer;
}
inline void FreeBuffer(void* buffer) {
    std::free(buffer);
}

class ResGlTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, ScreenWidth());
        engine->System_SetStateInt(QEL_SCREENHEIGHT, ScreenHeight());
        engine->System_SetLoadHook(QEL_LOADHOOK, &LoadFromDataFolder);
        engine->System_SetFreeHook(QEL_FREEHOOK, &FreeBuffer);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
    }
    int ScreenWidth() const { return 160; }
    int ScreenHeight() const { return 64; }

    HTEXTURE SolidTexture(int w, int h, uint32_t color) {
        HTEXTURE tex = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        for (int i = 0; i < w * h; ++i)
            p[i] = color;
        engine->Texture_Unlock(tex);
        return tex;
    }
    std::vector<uint32_t> ReadScreen() {
        std::vector<uint32_t> pixels(static_cast<size_t>(ScreenWidth()) * ScreenHeight());
        engine->gfx->device->ReadPixels(0, 0, ScreenWidth(), ScreenHeight(), pixels.data());
        return pixels;
    }
    uint32_t Pixel(const std::vector<uint32_t>& screen, int x, int y) const {
        return screen[static_cast<size_t>(y) * ScreenWidth() + x] & 0x00FFFFFFu;
    }

    struct Lit {
        int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        bool onlyRed = true;
    };
    template <typename Draw> Lit DrawAndMeasure(Draw draw) {
        EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000000u);
        draw();
        engine->Gfx_EndScene();
        auto screen = ReadScreen();
        Lit lit;
        for (int y = 0; y < ScreenHeight(); ++y)
            for (int x = 0; x < ScreenWidth(); ++x) {
                uint32_t p = Pixel(screen, x, y);
                if (!p)
                    continue;
                ++lit.count;
                lit.minX = std::min(lit.minX, x);
                lit.maxX = std::max(lit.maxX, x);
                lit.minY = std::min(lit.minY, y);
                lit.maxY = std::max(lit.maxY, y);
                lit.onlyRed = lit.onlyRed && (p & 0x00FFFF) == 0;
            }
        return lit;
    }
};

} // namespace resgl

using resgl::ResGlTest;
