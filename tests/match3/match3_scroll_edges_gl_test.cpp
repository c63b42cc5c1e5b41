// The match-3 board's screen-edge scroll arrows and its answer to the inventory strip's key question, on
// arrow sprites whose pixels are tested: the arrow is pressed only where its picture is solid and the view
// can scroll its way, drawn at half strength where it cannot, and a held left button on a solid pixel
// keeps the mouse for the board whether the view can scroll or not.
#include "match3_fixture.h"

#include "gui/gui_env.h"
#include "gui/gui_interface.h"
#include "gui/gui_services.h"
#include "schemas/game_params.h"

#include <vector>

namespace {

class SpriteLog : public IGuiDrawRecorder {
public:
    std::vector<TGuiDrawRecord> draws;
    void OnDraw(const TGuiDrawRecord& record) override { draws.push_back(record); }
};

class ScrollEdges : public Match3Test {
protected:
    void SetUp() override {
        Match3Test::SetUp();
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 64);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 64);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        g_GuiGame = &cursors;
    }
    void TearDown() override {
        board.reset();
        g_GuiGame = nullptr;
        g_GuiDrawRecorder = nullptr;
        g_GameParams.edge_field_mask = TEdgeFieldMask();
        arrows.clear();
        for (HTEXTURE tex : textures)
            engine->Texture_Release(tex);
        Match3Test::TearDown();
    }
    // A 20 x 20 arrow whose left half is solid and right half clear.
    qelSprite* Arrow() {
        HTEXTURE tex = engine->Texture_Create(20, 20, 0);
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                p[y * 20 + x] = x < 10 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        engine->Texture_Unlock(tex);
        textures.push_back(tex);
        arrows.push_back(std::make_unique<qelSprite>(tex, 0.0f, 0.0f, 20.0f, 20.0f));
        return arrows.back().get();
    }

    CursorGame cursors;
    std::vector<HTEXTURE> textures;
    std::vector<std::unique_ptr<qelSprite>> arrows;
};

TEST_F(ScrollEdges, TheLeftButtonOnASolidArrowPixelKeepsTheMouseWhereverTheViewCanGo) {
    MakeProfile(0);
    TWordsDesc d = LevelDesc([] {
        LevelSpec spec;
        spec.kinds = {"111", "111"};
        return spec;
    }());
    d.cursor = "hand";
    ASSERT_TRUE(StartGame(d));
    TEdgeFieldMask& mask = g_GameParams.edge_field_mask;
    mask.pos_left = qelVector(0.0f, 300.0f);
    mask.left_sprite = Arrow();
    mask.left_sprite_on = Arrow();
    const qelVector solid(5.0f, 310.0f), clear(15.0f, 310.0f), beside(40.0f, 310.0f);
    struct Case {
        const char* label;
        qelVector mouse;
        bool left, right;
        float offsetX; // above 0: the view can scroll left
        bool busy;
        bool pressedLook;
        uint32_t colour;
        bool cursor; // the level's cursor is chosen
    } cases[] = {
        {"held on a solid pixel, the view at its edge", solid, true, false, 0.0f, true, false, 0x80FFFFFFu,
         false},
        {"held on a solid pixel, the view can go", solid, true, false, 100.0f, true, true, 0xFFFFFFFFu,
         false},
        {"held on a clear pixel", clear, true, false, 100.0f, false, false, 0xFFFFFFFFu, false},
        {"held beside the arrow", beside, true, false, 100.0f, false, false, 0xFFFFFFFFu, false},
        {"on a solid pixel, not held", solid, false, false, 100.0f, false, false, 0xFFFFFFFFu, false},
        {"the right button on a clear pixel", clear, false, true, 0.0f, true, false, 0x80FFFFFFu, true},
        {"both buttons on a solid pixel", solid, true, true, 100.0f, true, true, 0xFFFFFFFFu, false},
    };
    SpriteLog log;
    for (const Case& c : cases) {
        input = TMiniGameInput();
        input.mouse = c.mouse;
        input.held = c.left;
        input.rightHeld = c.right;
        g_viewTransform.offsetX = c.offsetX;
        cursors.selected.clear();
        EXPECT_EQ(board->HandleKeys(), c.busy) << c.label;
        EXPECT_EQ(cursors.selected, c.cursor ? std::vector<int>{5} : std::vector<int>{}) << c.label;
        log.draws.clear();
        g_GuiDrawRecorder = &log;
        board->RenderScrollEdges();
        g_GuiDrawRecorder = nullptr;
        ASSERT_EQ(log.draws.size(), 1u) << c.label << ": only the left arrow has a sprite";
        EXPECT_EQ(log.draws[0].sprite, c.pressedLook ? mask.left_sprite_on : mask.left_sprite) << c.label;
        EXPECT_EQ(log.draws[0].colour, c.colour) << c.label;
        EXPECT_EQ(log.draws[0].x, 0.0f) << c.label;
        EXPECT_EQ(log.draws[0].y, 300.0f) << c.label;
    }
}

} // namespace
