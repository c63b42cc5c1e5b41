// Test fixture for the resource tests that draw: an initiated engine without sound on the offscreen OpenGL
// driver, reading "Data/..." through the load hook from the project's demo data folder.
#pragma once

#include "gfx_fixture.h"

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

class ResGlTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        engine->System_SetLoadHook(QEL_LOADHOOK, &LoadFromDataFolder);
        engine->System_SetFreeHook(QEL_FREEHOOK, &FreeBuffer);
    }
    int ScreenWidth() const override { return 160; }
    int ScreenHeight() const override { return 64; }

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
