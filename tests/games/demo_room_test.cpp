// The demo room played without the shell: the location's objects and the first game's record read from
// the data beside the program, a small play screen with the search list and the right menu, and clicks
// fed to the engine and seen by the game's own update: every object found, scores, a miss, the hint, the
// key carried into the inventory, a saved "Scene" mid-game, and completion.
#include "controller/game_controller.h"
#include "controller/game_factory.h"
#include "controller/hint_particle.h"
#include "controller/location_loader.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "fixtures/game_types.h"
#include "fixtures/play_state_reset.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "gui/gui_fixture.h"
#include "gui/list_box.h"
#include "media/particle_manager.h"
#include "media/sprite_effect.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/sprite_cache.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Where the player clicks each object of the demo room (the middle of its picture).
struct TDemoObject {
    const char* type;
    float x, y;
};
constexpr TDemoObject kDemoObjects[] = {
    {"apple", 164, 324}, {"book", 732, 442}, {"cup", 444, 542}, {"star", 846, 356}, {"bottle", 254, 182}};

class DemoRoom : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 1024);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 768);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        engine->active = true;
        // Object images are named through the game's main resources, as in the game.
        sprites = std::make_unique<qelResourceManager>("Data/main.res");
        g_worldSpriteResources = sprites.get();
        g_viewTransform = TViewTransform{};
        g_screenScale = TScreenScale{};
        g_screenWidth = 1024;
        g_screenHeight = 768;
        g_GameParams = TGameParams();
        g_GameParams.max_false_clicks = 2;
        g_GameParams.time_blocked_false_clicks = 1.5f;
        g_GameParams.speed_cursor_coeff = 0.5f;
        ResetPlayState();
        g_worldObjectManager.Reset();
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_ProfileManager.Reset();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "rank"));
        g_ProfileManager.SetCurrentName(L"Ann");
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);

        // The play screen: the search list on the toolbar and the right menu with its counter.
        const std::string list =
            WriteFile("toolbar.xml",
                      Layout("<ctrls><ctrl><name>list_game</name><type>ListBox</type><pos x=\"0\" y=\"0\"/>"
                             "<width>640</width><height>96</height></ctrl></ctrls>"));
        const std::string menu =
            WriteFile("menu.xml",
                      Layout("<ctrls><ctrl><name>remaining_obj</name><type>Text</type><pos x=\"8\" y=\"12\"/>"
                             "<width>80</width><height>24</height></ctrl></ctrls>"));
        ASSERT_TRUE(LoadLayout(
            "<ctrls><ctrl><name>toolbar_panel</name><type>BackGround</type><pos x=\"140\" y=\"664\"/>"
            "<width>640</width><height>96</height><ext_path>" +
            list +
            "</ext_path></ctrl><ctrl><name>right_menu</name><type>BackGround</type><pos x=\"920\" y=\"560\"/>"
            "<width>96</width><height>192</height><ext_path>" +
            menu + "</ext_path></ctrl></ctrls>"));

        // The demo's effects, among them the hint's flight and its stars on the object.
        ASSERT_TRUE(g_particleManager.LoadEffectList("Data/Scripts/Particles/magic.xml"));
        ASSERT_TRUE(LoadLocation(3, "Demo", "-1", 0, &g_PlayState.currentLocation));
        ASSERT_FALSE(g_PlayState.currentLocation.Location.empty());
        // The attic is sub-location 0 (the location also holds the study and the variant rooms).
        g_PlayState.currentSubLocation = g_PlayState.currentLocation.FindSubLocation(0);
        ASSERT_NE(g_PlayState.currentSubLocation, nullptr);
        record = g_PlayState.currentSubLocation->FindGame(0);
        ASSERT_NE(record, nullptr);
        StartGame(nullptr);
    }
    // Starts the room's game afresh: from its layout, or from the saved state given.
    void StartGame(TSavedGameState* saved) {
        adapter.reset();
        adapter = std::make_unique<CGameAdapter>(std::make_unique<CFindObject>());
        game = static_cast<CFindObject*>(adapter->Game());
        adapter->SetSceneRecord(record);
        if (saved) {
            ASSERT_TRUE(adapter->LoadSavedState(*saved, false));
        } else
            adapter->LoadInitialState(record);
        adapter->Init();
        Frame(false);
    }
    void TearDown() override {
        adapter.reset();
        g_particleManager.Reset();
        g_worldObjectManager.Reset();
        g_worldSpriteResources = nullptr;
        sprites.reset();
        g_PlayState.currentSubLocation = nullptr;
        ResetPlayState();
        g_ProfileManager.Reset();
        // The location's achievements hold sprites of this engine: they go before it does.
        g_AchievementManager.Clear();
        GuiTest::TearDown();
    }

    // One frame of play at 1/60 s: the world objects, then the game, as the controller runs them.
    void Frame(bool button) {
        if (button != (guitest::HeldKeys().count(1) != 0))
            Button(button);
        const float dt = 1.0f / 60.0f;
        // The engine's clock moves as the shell's frame loop moves it: the effects read its frame time.
        engine->Timer_Advance(dt);
        g_worldObjectManager.Update(dt);
        game->UpdateEffects(dt);
        game->Update(dt);
        // Objects take their pictures (and with them their click masks) when first drawn.
        engine->Gfx_BeginScene(nullptr);
        g_worldObjectManager.RenderObjects(game, nullptr);
        game->RenderEffects();
        engine->Gfx_EndScene();
        // The engine forgets the frame's key edges, as the frame loop does.
        engine->Input_ClearQueue();
    }
    // A click at a screen point: a frame with the button down, then one with it up.
    void Click(float x, float y) {
        MoveMouse(x, y);
        Frame(false);
        Frame(true);
        Frame(false);
    }
    const CListBoxBaseElement* Row(const std::string& type) const {
        for (const CListBoxBaseElement& row : game->listWidget->rows)
            if (row.tag == type)
                return &row;
        return nullptr;
    }
    CWorldObject* ObjectOf(const std::string& type) {
        std::vector<CWorldObject*> found;
        g_worldObjectManager.CollectObjectsByType(type, found, game);
        return found.empty() ? nullptr : found.front();
    }

    std::unique_ptr<qelResourceManager> sprites;
    TGame* record = nullptr;
    std::unique_ptr<CGameAdapter> adapter;
    CFindObject* game = nullptr;
};

TEST_F(DemoRoom, FindingEveryObjectEndsTheLevel) {
    ASSERT_NE(game->listWidget, nullptr);
    ASSERT_EQ(game->findCount, 5);
    ASSERT_EQ(game->listWidget->rows.size(), 5u);
    // Each row shows the object's name from the location's texts.
    EXPECT_EQ(Row("star")->text, L"Gold star");

    int expected = 0;
    int combo = 1;
    for (const TDemoObject& o : kDemoObjects) {
        ASSERT_NE(ObjectOf(o.type), nullptr) << o.type;
        Click(o.x, o.y);
        EXPECT_EQ(ObjectOf(o.type), nullptr) << o.type << " was not taken";
        EXPECT_EQ(game->foundCounts[o.type], 1) << o.type;
        // Finds within the combo window score one more multiple of the click score each.
        expected += combo * 100;
        ++combo;
        EXPECT_EQ(game->score, expected) << o.type;
        if (const CListBoxBaseElement* row = Row(o.type)) {
            EXPECT_EQ(row->alpha, 128) << o.type << " row is not grey";
        }
        EXPECT_FALSE(adapter->IsCompleted()) << "completed before " << o.type << " left the scene";
    }
    EXPECT_EQ(game->misclicks, 0);
    // The found objects fly off; once the last one is gone the level ends.
    for (int i = 0; i < 600 && !adapter->IsCompleted(); ++i)
        Frame(false);
    EXPECT_TRUE(adapter->IsCompleted());
    EXPECT_TRUE(adapter->IsFinished());
}

TEST_F(DemoRoom, MissesCostThePenaltyAndTheHintPointsAtAListedObject) {
    // A click on the bare room finds nothing and counts as a miss; the second in a row blocks the scene.
    Click(600, 620);
    EXPECT_EQ(game->misclicks, 1);
    EXPECT_LE(game->penaltyTime, 0.0f);
    Click(600, 620);
    EXPECT_EQ(game->misclicks, 2);
    // The penalty starts on the frame of the click and has run one frame since.
    EXPECT_NEAR(game->penaltyTime, 1.5f - 1.0f / 60.0f, 1e-3f);
    // While it runs the objects cannot be taken.
    Click(164, 324);
    EXPECT_NE(ObjectOf("apple"), nullptr);
    for (int i = 0; i < 120; ++i)
        Frame(false);
    Click(164, 324);
    EXPECT_EQ(ObjectOf("apple"), nullptr);
    EXPECT_EQ(game->misclickRun, 0) << "a find resets the run of misses";

    // The hint picks the first listed object still in the scene and sends its effect flying to it.
    adapter->UseHint();
    ASSERT_NE(game->hintTarget, nullptr);
    const TObjectDesc* desc = game->hintTarget->GetDesc();
    ASSERT_NE(desc, nullptr);
    EXPECT_NE(desc->type, "apple");
    EXPECT_NE(Row(desc->type), nullptr) << desc->type << " is not listed";
    EXPECT_FLOAT_EQ(game->hintTime, 3.0f);
    EXPECT_EQ(game->hintParticles[0]->GetObject(), game->hintTarget);
    EXPECT_NE(game->hintParticles[0]->moveEmitter, -1);
    EXPECT_EQ(game->hintParticles[0]->GetPhase(), 1) << "the hint flies from the hint button";
    // The flight ends on the object, where the stars gather until they die out.
    int phase = 1;
    for (int i = 0; i < 300 && phase == 1; ++i) {
        Frame(false);
        phase = game->hintParticles[0]->GetPhase();
    }
    EXPECT_GE(phase, 2);
}

TEST_F(DemoRoom, TheKeyFliesIntoTheInventory) {
    // The key is no object to find: clicking it takes it out of the scene into the player's items.
    ASSERT_NE(ObjectOf("key"), nullptr);
    Click(350, 440);
    EXPECT_EQ(ObjectOf("key"), nullptr);
    EXPECT_EQ(game->misclicks, 0);
    EXPECT_EQ(game->score, 0);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TInventoryItem* item =
        FindNamedCounter(profile->progress.GetInventoryState(g_PlayState.currentPlayer).items, "key");
    ASSERT_NE(item, nullptr);
    // Its icon is on its way to the strip, drawn from the location's pictures.
    ASSERT_EQ(game->flyingObjects.size(), 1u);
    EXPECT_EQ(game->flyingObjects[0]->type, "key");
    EXPECT_TRUE(game->flyingObjects[0]->newItem);
    ASSERT_NE(game->flyingObjects[0]->effect, nullptr);
    EXPECT_NE(game->flyingObjects[0]->effect->sprite, nullptr);
}

TEST_F(DemoRoom, SceneStateSavedMidGameComesBack) {
    Click(164, 324);
    Click(732, 442);
    ASSERT_EQ(ObjectOf("apple"), nullptr);
    TSavedGameState saved;
    ASSERT_TRUE(adapter->SaveState(saved));
    ASSERT_NE(saved.scene_text.find("<Scene>"), std::string::npos);
    EXPECT_EQ(saved.scene_text.find("demo_apple"), std::string::npos);
    ASSERT_NE(saved.scene_text.find("demo_star"), std::string::npos);

    // A fresh game restored from the text has the remaining objects where they were.
    // The game's fields go with it; the location's descriptions stay.
    adapter.reset();
    adapter = std::make_unique<CGameAdapter>(std::make_unique<CFindObject>());
    game = static_cast<CFindObject*>(adapter->Game());
    adapter->SetSceneRecord(record);
    ASSERT_TRUE(adapter->LoadSavedState(saved, false));
    EXPECT_EQ(ObjectOf("apple"), nullptr);
    EXPECT_EQ(ObjectOf("book"), nullptr);
    for (const char* type : {"cup", "star", "bottle", "key"})
        EXPECT_NE(ObjectOf(type), nullptr) << type;
    CWorldObject* star = ObjectOf("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetPosition(), qelVector(820, 330));
    // A text with another root is refused and changes nothing.
    TSavedGameState wrong;
    wrong.scene_text = "<?xml version=\"1.0\" ?><Serialize/>";
    EXPECT_FALSE(adapter->LoadSavedState(wrong, false));
    EXPECT_NE(ObjectOf("star"), nullptr);
}

// A room that lists fewer finds than it has types: a game resumed from its saved state remembers what was
// found, so the list asks only for what is left and the counter goes on from where it was.
TEST_F(DemoRoom, AResumedGameRemembersWhatWasFound) {
    for (std::string& parameter : record->game_params)
        if (parameter.rfind("find_count:", 0) == 0)
            parameter = "find_count:2";
    StartGame(nullptr);
    ASSERT_EQ(game->findCount, 2);
    auto activeRows = [this] {
        std::vector<std::string> types;
        for (const CListBoxBaseElement& row : game->listWidget->rows)
            if (row.active)
                types.push_back(row.tag);
        return types;
    };
    const std::vector<std::string> listed = activeRows();
    ASSERT_EQ(listed.size(), 2u);
    const std::string first = listed[0];
    for (const TDemoObject& o : kDemoObjects)
        if (first == o.type)
            Click(o.x, o.y);
    ASSERT_EQ(game->foundCounts[first], 1) << first;
    EXPECT_EQ(game->GetProgressText(), "(1/2)");

    TSavedGameState saved;
    ASSERT_TRUE(adapter->SaveState(saved));
    saved.found_counts = adapter->GetFoundCounts();
    EXPECT_EQ(saved.found_counts, (std::map<std::string, int>{{first, 1}}));
    StartGame(&saved);
    EXPECT_EQ(game->foundCounts, saved.found_counts);
    EXPECT_EQ(game->GetProgressText(), "(1/2)");
    const std::vector<std::string> left = activeRows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0], first);
    // One more find ends the list.
    for (const TDemoObject& o : kDemoObjects)
        if (left[0] == o.type)
            Click(o.x, o.y);
    EXPECT_EQ(game->foundCounts[left[0]], 1);
    EXPECT_EQ(game->GetProgressText(), "(2/2)");
    EXPECT_TRUE(activeRows().empty());
    EXPECT_TRUE(game->IsListExhausted(true));
}

// A scene of its own shares its sub-location's state with another game's scene (the two players' scenes of
// one place): resumed, it takes back the finds of its own list only, so the other scene's finds neither
// shorten its list nor end it.
TEST_F(DemoRoom, AResumedSceneOfItsOwnTakesBackOnlyItsOwnFinds) {
    auto activeRows = [this] {
        std::vector<std::string> types;
        for (const CListBoxBaseElement& row : game->listWidget->rows)
            if (row.active)
                types.push_back(row.tag);
        return types;
    };
    record->alone_game = true;
    for (std::string& parameter : record->game_params)
        if (parameter.rfind("find_count:", 0) == 0)
            parameter = "find_count:2";
    StartGame(nullptr);
    const std::vector<std::string> listed = activeRows();
    ASSERT_EQ(listed.size(), 2u);
    for (const TDemoObject& o : kDemoObjects)
        if (listed[0] == o.type)
            Click(o.x, o.y);
    ASSERT_EQ(game->foundCounts[listed[0]], 1) << listed[0];

    TSavedGameState saved;
    ASSERT_TRUE(adapter->SaveState(saved));
    saved.found_counts = adapter->GetFoundCounts();
    saved.found_counts["twins_kite"] = 1;
    StartGame(&saved);
    EXPECT_EQ(game->foundCounts, (std::map<std::string, int>{{listed[0], 1}}));
    EXPECT_EQ(game->GetProgressText(), "(1/2)");
    EXPECT_EQ(activeRows().size(), 1u);
    EXPECT_FALSE(game->IsListExhausted(true));
}

TEST_F(DemoRoom, ADamagedSavedSceneFallsBackToTheRoomsLayout) {
    Click(164, 324);
    ASSERT_EQ(ObjectOf("apple"), nullptr);
    TSavedGameState saved;
    ASSERT_TRUE(adapter->SaveState(saved));
    // The first object of the saved scene loses its rotation, which every placed object must have.
    const size_t at = saved.scene_text.find("<rotation>");
    ASSERT_NE(at, std::string::npos);
    const size_t end = saved.scene_text.find("</rotation>", at);
    ASSERT_NE(end, std::string::npos);
    saved.scene_text.erase(at, end + std::strlen("</rotation>") - at);

    // The game refuses the text and makes nothing from it.
    adapter.reset();
    adapter = std::make_unique<CGameAdapter>(std::make_unique<CFindObject>());
    game = static_cast<CFindObject*>(adapter->Game());
    adapter->SetSceneRecord(record);
    EXPECT_FALSE(adapter->LoadSavedState(saved, false));
    for (const char* type : {"apple", "book", "cup", "star", "bottle", "key"})
        EXPECT_EQ(ObjectOf(type), nullptr) << type;
    adapter.reset();
    game = nullptr;

    // The controller, finding that save for the room, starts the room from its layout instead: every
    // object is there to find and the room is not over.
    saved.game_by_player[0] = record->n;
    g_ProfileManager.GetCurrentProfile()->progress.sub_location_states[g_PlayState.currentSubLocation->n] =
        saved;
    ClearGameTypes();
    RegisterGameTypes();
    g_PlayState.adventureReady = true;
    auto controller = std::make_unique<CGameController>();
    ASSERT_EQ(controller->StartGame(g_PlayState.currentSubLocation->n, record->n, false, false, false, false),
              1);
    ASSERT_NE(g_PlayState.currentGame, nullptr);
    game = static_cast<CFindObject*>(GameOf(g_PlayState.currentGame));
    ASSERT_NE(game, nullptr);
    for (const char* type : {"apple", "book", "cup", "star", "bottle", "key"})
        EXPECT_NE(ObjectOf(type), nullptr) << type;
    EXPECT_FALSE(g_PlayState.currentGame->IsFinished());
    g_worldObjectManager.DestroyGameFields(game);
    controller.reset();
    game = nullptr;
    g_PlayState.adventureReady = false;
    ClearGameTypes();
}

} // namespace
