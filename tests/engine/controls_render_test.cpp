// Control manager on the offscreen OpenGL context: the cursor is drawn at the mouse, only over the window.
#include "engine/qel_control_manager.h"
#include "engine/qel_sprite.h"
#include "resmgr_gl_fixture.h"

using ControlsRenderTest = ResGlTest;

TEST_F(ControlsRenderTest, CursorIsDrawnOnlyWhileTheMouseIsOverTheWindow) {
    HTEXTURE tex = SolidTexture(4, 4, 0xFFFFFFFFu);
    qelSprite cursor(tex, 0, 0, 4, 4);
    qelControlManager gui;
    gui.SetCursor(&cursor);
    engine->mouseX = 30;
    engine->mouseY = 20;
    EXPECT_EQ(gui.Update(0.0f), 0);

    engine->mouseOver = false;
    Lit outside = DrawAndMeasure([&] { gui.Render(); });
    EXPECT_EQ(outside.count, 0);

    engine->mouseOver = true;
    Lit over = DrawAndMeasure([&] { gui.Render(); });
    EXPECT_EQ(over.count, 16);
    EXPECT_EQ(over.minX, 30);
    EXPECT_EQ(over.minY, 20);

    gui.SetCursor(nullptr);
    Lit none = DrawAndMeasure([&] { gui.Render(); });
    EXPECT_EQ(none.count, 0);
    engine->Texture_Release(tex);
}
