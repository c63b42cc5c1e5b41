// GUI tests that draw on the offscreen OpenGL context of a W x H screen: solid test textures released at
// the end, one frame drawn as the shell draws it, and the screen read back as top-down ARGB.
#pragma once

#include "engine/gfx_area.h"
#include "fixtures/frame_mouse.h"
#include "gui/frame_input.h"
#include "gui/gui_manager.h"

#include <cstdint>
#include <vector>

template <class Base, int W, int H> class OffscreenGuiTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        this->engine->System_SetStateBool(QEL_WINDOWED, true);
        this->engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        this->engine->System_SetStateBool(QEL_USESOUND, false);
        this->engine->System_SetStateInt(QEL_SCREENWIDTH, W);
        this->engine->System_SetStateInt(QEL_SCREENHEIGHT, H);
        ASSERT_TRUE(this->engine->System_Initiate()) << this->engine->System_GetErrorText();
        this->engine->active = true;
    }
    void TearDown() override {
        g_GuiManager.Reset();
        for (HTEXTURE tex : textures)
            this->engine->Texture_Release(tex);
        textures.clear();
        Base::TearDown();
    }

    // A texture of w x h: colour on the left `opaque` columns (all of them when negative), transparent
    // black on the rest.
    HTEXTURE Texture(int w, int h, uint32_t colour, int opaque = -1) {
        HTEXTURE tex = this->engine->Texture_Create(w, h, 0);
        uint32_t* p = this->engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p[y * w + x] = opaque < 0 || x < opaque ? colour : 0u;
        this->engine->Texture_Unlock(tex);
        textures.push_back(tex);
        return tex;
    }

    // One frame as the shell runs it, with the drawing inside a scene; returns the screen, top-down ARGB.
    std::vector<uint32_t> DrawFrame(float dt = 1.0f / 60.0f) {
        this->engine->Timer_Advance(dt);
        BeginTestFrame(frameInput, this->engine, &guitest::QueryHeld);
        g_GuiManager.Update(dt, frameInput);
        EXPECT_TRUE(this->engine->Gfx_BeginScene(nullptr));
        this->engine->Gfx_Clear(0xFF000000u);
        g_GuiManager.Render();
        g_GuiManager.RenderDialogs(false, true);
        g_GuiManager.RenderDialogs(false, false);
        g_GuiManager.RenderDialogs(true, false);
        this->engine->Gfx_EndScene();
        this->engine->Input_ClearQueue();
        std::vector<uint32_t> pixels(static_cast<size_t>(W) * H);
        this->engine->gfx->device->ReadPixels(0, 0, W, H, pixels.data());
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& screen, int x, int y) {
        return screen[static_cast<size_t>(y) * W + x] | 0xFF000000u;
    }

    std::vector<HTEXTURE> textures;
    // The frame's input record, as the shell keeps it for the run and hands it to the GUI's update.
    TFrameInput frameInput;
};
