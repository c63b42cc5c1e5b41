// Fixture for drawing tests: an initiated engine with a real window on the offscreen OpenGL driver.
#pragma once

#include "engine/gfx_area.h"
#include "engine/texture_area.h"
#include "fixtures/engine_fixture.h"

#include <cstdint>
#include <vector>

// Starts an engine on a small window without splash or sound and gives tests the steps of a pixel
// check: make a texture, build a quad, read the screen back, pick a pixel. SetUp sets its states
// before System_Initiate and takes the size from ScreenWidth and ScreenHeight, which a subclass
// may override for another size.
class GfxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, ScreenWidth());
        engine->System_SetStateInt(QEL_SCREENHEIGHT, ScreenHeight());
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        ASSERT_TRUE(engine->Gfx_HasDevice());
    }
    virtual int ScreenWidth() const { return 64; }
    virtual int ScreenHeight() const { return 64; }

    // A texture of w x h filled with one ARGB colour.
    HTEXTURE SolidTexture(int w, int h, uint32_t color) {
        HTEXTURE tex = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        for (int i = 0; i < w * h; ++i)
            p[i] = color;
        engine->Texture_Unlock(tex);
        return tex;
    }

    // Corners run clockwise from the top left, and the texture coordinates span the whole texture,
    // so a quad of the texture's own size draws it 1:1.
    static qelQuad Quad(float x, float y, float w, float h, HTEXTURE tex, uint32_t color = 0xFFFFFFFFu,
                        int blend = BLEND_DEFAULT, float z = 0.5f) {
        qelQuad q;
        const float xs[4] = {x, x + w, x + w, x};
        const float ys[4] = {y, y, y + h, y + h};
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
            q.v[i] = {xs[i], ys[i], z, color, us[i], vs[i]};
        q.tex = tex;
        q.blend = blend;
        return q;
    }

    // The screen as top-down ARGB rows.
    std::vector<uint32_t> ReadScreen() {
        int w = 0, h = 0;
        engine->gfx->device->GetScreenSize(&w, &h);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        engine->gfx->device->ReadPixels(0, 0, w, h, pixels.data());
        return pixels;
    }
    // Drops alpha, so compare with 0xRRGGBB values. Rows are found by ScreenWidth(), so the
    // picture must be a ReadScreen result of that width.
    uint32_t Pixel(const std::vector<uint32_t>& screen, int x, int y) const {
        return screen[static_cast<size_t>(y) * ScreenWidth() + x] & 0x00FFFFFFu;
    }
};
