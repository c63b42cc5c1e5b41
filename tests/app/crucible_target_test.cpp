// The crucible's drop target as the shell's game-screen services find it: the first object of the game in
// play whose current state takes the crucible and whose click mask meets the dragged crucible, with that
// object's rest time; nothing for another game's objects, a state that does not take it, or a miss.
#include "app/game_screen_adapter.h"
#include "engine/qel_sprite.h"
#include "fixtures/game_screen.h"
#include "fixtures/square_pictures.h"
#include "games/find_object.h"
#include "gui/game_screen.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class HostGame final : public CFindObject {};

class CrucibleTarget : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 64);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 64);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        InstallGameScreen();
    }
    void TearDown() override {
        ResetGameScreen();
        g_worldObjectManager.Reset();
        squares.Release(engine);
        engine->System_Finish();
        WorldTest::TearDown();
    }
    // An opaque square picture whose one-bit mask the engine has built.
    qelSprite* Square(int size) { return squares.Make(engine, Files(), size); }
    CWorldObject* Place(const char* name, float x, float y, CBaseGame* game, qelSprite* mask) {
        CWorldObject* o = g_worldObjectManager.CreateObjectAt(name, x, y, game);
        EXPECT_NE(o, nullptr) << name;
        if (o)
            o->GetDesc()->mask_sprite_ptr = mask;
        return o;
    }

    TSquarePictures squares;
};

TEST_F(CrucibleTarget, TheFirstObjectWhoseStateTakesItUnderTheDragSprite) {
    LoadObjects({{"o/anvil.xml",
                  ObjectXml("anvil", "t_anvil", State("<iterate_tiegel>1</iterate_tiegel>") + State(""))},
                 {"o/vase.xml", ObjectXml("vase", "t_vase", State(""))},
                 {"o/bell.xml", ObjectXml("bell", "t_bell", State("<iterate_tiegel>1</iterate_tiegel>"))}});
    HostGame game, other;
    Field(0, 0, 400, 400, &game);
    Field(0, 0, 400, 400, &other);
    CWorldObject* anvil = Place("anvil", 100, 100, &game, Square(20));
    Place("vase", 200, 100, &game, Square(20));
    // An object of another game never takes a drop on this one.
    Place("bell", 300, 100, &other, Square(20));
    ASSERT_NE(anvil, nullptr);
    anvil->GetDesc()->sleep_tiegel = 3.5f;
    qelSprite* crucible = Square(16);

    struct Case {
        float x, y;
        CWorldObject* expected;
        const char* what;
    } cases[] = {
        {90, 90, anvil, "the pictures overlap at a corner"},
        {110, 105, anvil, "inside the object"},
        {121, 100, nullptr, "just beside it"},
        {200, 100, nullptr, "an object whose state does not take the crucible"},
        {300, 100, nullptr, "an object of another game"},
    };
    for (const Case& c : cases) {
        float sleep = -1.0f;
        void* hit = GameScreen().FindCrucibleTarget(&game, crucible, qelVector(c.x, c.y), &sleep);
        EXPECT_EQ(hit, c.expected) << c.what;
        EXPECT_EQ(sleep, c.expected ? 3.5f : -1.0f) << c.what;
    }
    // Once the anvil has moved on to a state that does not take it, nothing does.
    anvil->SetState(1);
    EXPECT_EQ(GameScreen().FindCrucibleTarget(&game, crucible, qelVector(110, 105), nullptr), nullptr);
    EXPECT_EQ(GameScreen().FindCrucibleTarget(&game, nullptr, qelVector(110, 105), nullptr), nullptr);
    EXPECT_EQ(GameScreen().FindCrucibleTarget(nullptr, crucible, qelVector(110, 105), nullptr), nullptr);
}

} // namespace
