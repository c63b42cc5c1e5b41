// The hidden-object variants run frame by frame on a small play screen: a collect-all scene completes only
// once nothing for the inventory is left and no object is flying, a coincidence scene shows its place
// description, and both are made, saved and restored through the controller's factory.
#include "controller/game_factory.h"
#include "controller/hint_behavior_manager.h"
#include "controller/hint_particle.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "fixtures/game_types.h"
#include "games/collect_all_game.h"
#include "games/difference_game.h"
#include "games/game_adapter.h"
#include "games/lantern_game.h"
#include "games/lens_games.h"
#include "games/pair_game.h"
#include "games/silhouette_game.h"
#include "games/sub_location_conditions.h"
#include "gui/gui_fixture.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "support/cursor_set.h"
#include "support/localization.h"
#include "support/shell_state.h"
#include "world/world_fixture.h"

#include "fixtures/play_state_reset.h"
#include "square_picking.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class TBase> using Picking = SquarePicking<TBase>;

struct TPlaced {
    const char* name;
    const char* type;
    const char* mode;
    float x, y;
};

class FindVariants : public GuiTest, protected MemoryFiles {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        InstallMemoryFiles(engine);
        SetWorldGame(&worldGame);
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_GameParams = TGameParams();
        ResetPlayState();
        g_worldObjectManager.Reset();
        g_ProfileManager.Reset();
        g_HintBehaviorManager.Reset();
        SubLocationConditionTable.clear();
        g_misclickEmitter = -1;
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "rank"));
        g_ProfileManager.SetCurrentName(L"Ann");
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
    }
    void TearDown() override {
        game.reset();
        ClearGameTypes();
        g_HintBehaviorManager.Reset();
        g_worldObjectManager.Reset();
        SetWorldGame(nullptr);
        ResetPlayState();
        SubLocationConditionTable.clear();
        g_ProfileManager.Reset();
        GuiTest::TearDown();
        Files().clear();
    }

    // The play screen: the right menu at the bottom right, with the texts the test names.
    void LoadScreen(const std::string& menuTexts, const std::string& screen = std::string()) {
        const std::string menu =
            WriteFile("menu.xml", Layout("<ctrls>" + Ctrl("Text", "remaining_obj", 8, 8, 80, 20) + menuTexts +
                                         "</ctrls>"));
        Files()[Path("gui.res")] = SpriteScript();
        ASSERT_TRUE(LoadLayout(
            "<ctrls>" +
            Ctrl("BackGround", "right_menu", 400, 500, 400, 100, "<ext_path>" + menu + "</ext_path>") +
            screen + "</ctrls>"));
        g_GuiManager.Render();
    }

    void LoadObjects(const std::vector<TPlaced>& placed) {
        std::string list = "<Objects>";
        for (const TPlaced& p : placed) {
            const std::string file = std::string("o/") + p.name + ".xml";
            Files()[file] = std::string("<Object><name>") + p.name + "</name><name_desc>" + p.name +
                            "</name_desc><type>" + p.type + "</type><states><state><mode>" + p.mode +
                            "</mode></state></states><sprite>pic.png</sprite><layer>1</layer>"
                            "<hide_alpha>255</hide_alpha></Object>";
            list += "<Object>" + file + "</Object>";
        }
        list += "</Objects>";
        Files()["loc/Objects.xml"] = list;
        Files()["loc/Objects.res"] = "";
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    }

    // Places the objects in a field of a new game of the class, starts it and lists the types given.
    template <class T>
    Picking<T>* Start(const std::vector<TPlaced>& placed, const std::string& finds, int count,
                      TGame* gameRecord = nullptr, bool startAnswers = true) {
        auto made = std::make_unique<Picking<T>>();
        Picking<T>* raw = made.get();
        game = std::move(made);
        game->record = gameRecord;
        TWorldField layout;
        layout.rect = {0, 0, 1024, 768};
        EXPECT_NE(g_worldObjectManager.AddField(layout, game.get()), nullptr);
        for (const TPlaced& p : placed) {
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(p.name, p.x, p.y, game.get());
            EXPECT_NE(o, nullptr) << p.name;
            if (o)
                o->GetDesc()->decor = false;
            objects[p.name] = o;
        }
        EXPECT_EQ(game->Init(), startAnswers);
        game->listWidget = &raw->list;
        game->findCount = count;
        game->BuildFindList(finds);
        return raw;
    }

    void Step(float dt = 1.0f / 60.0f) {
        game->Update(dt);
        g_worldObjectManager.Update(dt);
        engine->Input_ClearQueue();
    }
    void ClickScene(float x, float y) {
        MoveMouse(x, y);
        Step();
        Button(true);
        Step();
        Button(false);
        Step();
    }
    bool InScene(const char* name) { return g_worldObjectManager.LookupLiveObject(objects[name]) != nullptr; }

    ::FakeGame worldGame;
    std::unique_ptr<CFindObject> game;
    std::map<std::string, CWorldObject*> objects;
};

// The apple is listed; the key only waits to be carried into the inventory.
const std::vector<TPlaced> kRoom = {{"apple", "t_apple", "", 100, 100},
                                    {"key", "t_key", "ToInventory", 200, 100}};

// The plain scene is done once its list is; the collect-all scene waits for the key and for every flight.
TEST_F(FindVariants, CollectAllWaitsForTheInventoryObjectsAndTheirFlights) {
    struct Case {
        bool collectAll;
        bool doneWithKeyLeft;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collectAll ? "collect-all" : "plain");
        LoadScreen("");
        LoadObjects(kRoom);
        if (c.collectAll)
            Start<CAllToInventoryGame>(kRoom, "t_apple#1", 1);
        else
            Start<CFindObject>(kRoom, "t_apple#1", 1);
        Step();
        EXPECT_FALSE(game->IsCompleted());
        ClickScene(110, 110);
        ASSERT_FALSE(InScene("apple"));
        ASSERT_TRUE(InScene("key"));
        Step();
        EXPECT_EQ(game->IsCompleted(), c.doneWithKeyLeft);
        EXPECT_EQ(game->IsFinished(), c.doneWithKeyLeft);
        if (c.collectAll) {
            auto* all = dynamic_cast<CAllToInventoryGame*>(game.get());
            ASSERT_NE(all, nullptr);
            EXPECT_TRUE(all->HasObjectsLeftForInventory());
            // The key is on its way to the inventory: gone from the scene, but not yet arrived.
            game->flyingObjects.push_back(std::make_unique<TFlyingObject>());
            g_worldObjectManager.QueueDelete(objects["key"]);
            Step();
            ASSERT_FALSE(InScene("key"));
            EXPECT_FALSE(all->HasObjectsLeftForInventory());
            Step();
            EXPECT_FALSE(game->IsCompleted());
            EXPECT_TRUE(game->IsFinished())
                << "nothing is left to find; only the completion waits for the flight";
            game->flyingObjects.clear();
            Step();
            EXPECT_TRUE(game->IsCompleted());
            EXPECT_TRUE(game->IsFinished());
        }
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// While a dialog is open the collect-all scene does not run at all: a click there finds nothing.
TEST_F(FindVariants, CollectAllStandsStillUnderADialog) {
    LoadScreen("");
    LoadObjects(kRoom);
    Start<CAllToInventoryGame>(kRoom, "t_apple#1", 1);
    CXDialog dialog;
    AddOpenDialog(&dialog);
    ClickScene(110, 110);
    EXPECT_TRUE(InScene("apple"));
    RemoveOpenDialog(&dialog);
    ClickScene(110, 110);
    EXPECT_FALSE(InScene("apple"));
}

// The coincidence scene shows its record's description beside the list; a plain scene hides the widget, and
// a coincidence scene without it plays as usual.
TEST_F(FindVariants, CoincidenceShowsThePlaceDescription) {
    const std::string table = "<Localization><Element><Token>desc_attic</Token><Text>A dusty attic</Text>"
                              "</Element></Localization>";
    g_Localization.LoadFromText(table.c_str(), table.size());
    TGame gameRecord;
    gameRecord.game_desc_local = "desc_attic";
    struct Case {
        bool coincidence;
        bool withWidget;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.coincidence ? "coincidence" : "plain") +
                     (c.withWidget ? "" : " without widget"));
        LoadScreen(c.withWidget ? Ctrl("Text", "place_desc", 100, 8, 200, 20) : std::string());
        LoadObjects(kRoom);
        if (c.coincidence)
            Start<CCoincidenceObjects>(kRoom, "t_apple#1", 1, &gameRecord);
        else
            Start<CFindObject>(kRoom, "t_apple#1", 1, &gameRecord);
        EXPECT_EQ(game->gameState, c.coincidence ? 3 : -1);
        auto* text =
            dynamic_cast<CText*>(game->rightMenu ? game->rightMenu->FindChild("place_desc") : nullptr);
        EXPECT_EQ(text != nullptr, c.withWidget);
        if (text) {
            EXPECT_EQ(text->visible, c.coincidence);
            if (c.coincidence) {
                EXPECT_EQ(text->text, L"A dusty attic");
            }
        }
        ClickScene(110, 110);
        EXPECT_FALSE(InScene("apple"));
        Step();
        EXPECT_TRUE(game->IsCompleted());
        game.reset();
        g_worldObjectManager.Reset();
    }
    const std::string empty = "<Localization/>";
    g_Localization.LoadFromText(empty.c_str(), empty.size());
}

// The controller's factory makes each type as its class, and a game saved mid-way comes back with what was
// found gone and the rest in place.
TEST_F(FindVariants, FactoryMakesAndRestoresEachType) {
    RegisterGameTypes();
    struct Case {
        int type;
        bool (*isType)(CBaseGame*);
    } cases[] = {
        {3, [](CBaseGame* g) { return dynamic_cast<CCoincidenceObjects*>(g) != nullptr; }},
        {2, [](CBaseGame* g) { return dynamic_cast<CFindSilhouette*>(g) != nullptr; }},
        {4, [](CBaseGame* g) { return dynamic_cast<CFindDistinction*>(g) != nullptr; }},
        {6, [](CBaseGame* g) { return dynamic_cast<CFindObjectLantern*>(g) != nullptr; }},
        {7, [](CBaseGame* g) { return dynamic_cast<CFindPairObject*>(g) != nullptr; }},
        {8, [](CBaseGame* g) { return dynamic_cast<CLupaFinding*>(g) != nullptr; }},
        {9, [](CBaseGame* g) { return dynamic_cast<CGlassFinding*>(g) != nullptr; }},
        {25, [](CBaseGame* g) { return dynamic_cast<CAllToInventoryGame*>(g) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LoadObjects(kRoom);
        std::unique_ptr<IAdventureGame> made = CreateGame(c.type);
        ASSERT_NE(made, nullptr);
        auto* scene = dynamic_cast<CFindObject*>(GameOf(made.get()));
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(c.isType(scene));
        TWorldField layout;
        layout.rect = {0, 0, 1024, 768};
        ASSERT_NE(g_worldObjectManager.AddField(layout, scene), nullptr);
        CWorldObject* apple = g_worldObjectManager.CreateObjectAt("apple", 100, 100, scene);
        ASSERT_NE(apple, nullptr);
        ASSERT_NE(g_worldObjectManager.CreateObjectAt("key", 200, 100, scene), nullptr);
        apple->GetDesc()->decor = false;
        CBaseListBox list;
        scene->listWidget = &list;
        scene->findCount = 1;
        // The silhouette scene lists only what has a silhouette.
        qelSprite silhouette(0, 0, 0, 40, 40);
        apple->GetDesc()->sprite_silhouette_ptr = &silhouette;
        scene->BuildFindList("t_apple#1");
        ASSERT_TRUE(scene->TakeFoundObject(apple, false, false, false));
        g_worldObjectManager.Update(0.0f);
        auto* recorded = dynamic_cast<IRecordedGame*>(made.get());
        ASSERT_NE(recorded, nullptr);
        TSavedGameState saved;
        ASSERT_TRUE(recorded->SaveState(saved));
        scene->listWidget = nullptr;
        made.reset();

        std::unique_ptr<IAdventureGame> again = CreateGame(c.type);
        ASSERT_TRUE(again->LoadSavedState(saved, false));
        CBaseGame* restored = GameOf(again.get());
        EXPECT_TRUE(c.isType(restored));
        std::vector<CWorldObject*> found;
        EXPECT_TRUE(g_worldObjectManager.CollectObjectsByType("t_key", found, restored));
        found.clear();
        EXPECT_FALSE(g_worldObjectManager.CollectObjectsByType("t_apple", found, restored));
        again.reset();
        g_worldObjectManager.Reset();
    }
}

// The lantern takes its hint alpha from the game's parameters (none: 0), starts in the middle of the screen,
// follows the mouse as it is drawn, and a miss leaves no mark.
TEST_F(FindVariants, LanternFollowsTheMouseAndTakesItsHintAlpha) {
    struct Case {
        std::vector<std::string> params;
        int hintAlpha;
    } cases[] = {{{}, 0}, {{"hint_alpha:90"}, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hintAlpha);
        LoadScreen("");
        LoadObjects(kRoom);
        auto made = std::make_unique<Picking<CFindObjectLantern>>();
        made->parameters = c.params;
        EXPECT_EQ(made->GetHintAlpha(), 255);
        game = std::move(made);
        TWorldField layout;
        layout.rect = {0, 0, 1024, 768};
        ASSERT_NE(g_worldObjectManager.AddField(layout, game.get()), nullptr);
        ASSERT_TRUE(game->Init());
        auto* lantern = dynamic_cast<CFindObjectLantern*>(game.get());
        ASSERT_NE(lantern, nullptr);
        EXPECT_EQ(lantern->GetHintAlpha(), c.hintAlpha);
        EXPECT_FLOAT_EQ(lantern->lanternX, g_screenWidth * 0.5f);
        EXPECT_FLOAT_EQ(lantern->lanternY, g_screenHeight * 0.5f);
        EXPECT_FALSE(lantern->ShowsWrongClick());
        MoveMouse(130, 70);
        Step();
        lantern->RenderEffects();
        EXPECT_FLOAT_EQ(lantern->lanternX, 130.0f);
        EXPECT_FLOAT_EQ(lantern->lanternY, 70.0f);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// A silhouette row shows how many of its description are still wanted (as its text, beside the
// silhouette), never more than the scene holds; a description without a silhouette gets no row. What the
// room's list asks of the description counts over what the search list passes: a room continued from its
// save, whose search list passes only what the scene still holds, wants what it wanted before.
TEST_F(FindVariants, SilhouetteRowsCountWhatIsStillWanted) {
    qelSprite silhouette(0, 0, 0, 40, 40);
    // The objects found have left the scene: it holds the total less those found.
    struct Case {
        int total;
        int found;
        int wanted;
        bool withSilhouette;
        int shown;  // 0: no row
        int listed; // what the room's list asks of it; 0: not in the list
    } cases[] = {
        {3, 1, 5, true, 2, 0},
        {3, 0, 2, true, 2, 0},
        {4, 2, 2, true, 0, 0},
        {4, 1, 2, true, 1, 0},
        {3, 0, 3, false, 0, 0},
        {2, 2, 5, true, 0, 0},
        // Two asked for, one found before the save: the search list passes the one left.
        {2, 1, 1, true, 1, 2},
        {3, 1, 2, true, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " in all, " << c.found << " found, " << c.wanted
                                        << " wanted" << (c.withSilhouette ? "" : ", no silhouette"));
        LoadScreen("");
        LoadObjects(kRoom);
        auto* game = Start<CFindSilhouette>({}, "", 1);
        TObjectDesc* apple = g_worldObjectManager.GetDesc("apple");
        ASSERT_NE(apple, nullptr);
        apple->sprite_silhouette_ptr = c.withSilhouette ? &silhouette : nullptr;
        for (int n = 0; n < c.total - c.found; ++n)
            ASSERT_NE(g_worldObjectManager.CreateObjectAt("apple", 50.0f * n, 300, game), nullptr);
        if (c.found)
            game->foundCounts["t_apple"] = c.found;
        game->findLists[1].clear();
        if (c.listed)
            game->findLists[1].emplace_back("t_apple", c.listed);
        game->list.Clear();
        game->listedCount = 0;
        game->FillSearchListLine(apple, &game->list, c.wanted);
        ASSERT_EQ(game->list.rows.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(game->listedCount, c.shown);
        if (c.shown) {
            EXPECT_EQ(game->list.rows[0].number, c.shown == 1 ? -1 : c.shown)
                << "a single one shows no number";
            EXPECT_EQ(game->list.rows[0].sprite, &silhouette);
            EXPECT_EQ(game->list.rows[0].text, std::to_wstring(c.shown)) << "the count is what the row reads";
            EXPECT_EQ(game->list.rows[0].object, apple);
            EXPECT_EQ(game->GetFoundCount(apple), c.found);
        }
        this->game.reset();
        g_worldObjectManager.Reset();
    }
}

// The list is tall while the silhouette game runs (even when the list was changed meanwhile), shows four
// rows, counts finds by description, and gets its own row height back when the game goes.
TEST_F(FindVariants, SilhouetteListIsTallOnlyWhileTheGameRuns) {
    qelSprite silhouette(0, 0, 0, 40, 40);
    const std::string toolbar = WriteFile(
        "toolbar.xml", Layout("<ctrls>" + Ctrl("ListBox", "list_game", 0, 0, 300, 200) + "</ctrls>"));
    LoadScreen("",
               Ctrl("BackGround", "toolbar_panel", 0, 500, 300, 100, "<ext_path>" + toolbar + "</ext_path>"));
    LoadObjects(kRoom);
    CBaseGui* panel = g_GuiManager.FindWidget(2, "toolbar_panel");
    ASSERT_NE(panel, nullptr);
    auto* list = dynamic_cast<CBaseListBox*>(panel->FindChild("list_game"));
    ASSERT_NE(list, nullptr);
    list->heightStep = 23.0f;
    auto made = std::make_unique<CFindSilhouette>();
    CFindSilhouette* game = made.get();
    this->game = std::move(made);
    TWorldField layout;
    layout.rect = {0, 0, 1024, 768};
    ASSERT_NE(g_worldObjectManager.AddField(layout, game), nullptr);
    ASSERT_NE(g_worldObjectManager.CreateObjectAt("apple", 100, 100, game), nullptr);
    ASSERT_TRUE(game->Init());
    ASSERT_EQ(game->listWidget, list);
    EXPECT_EQ(game->GetVisibleListLength(), 4);
    EXPECT_FLOAT_EQ(list->heightStep, CFindSilhouette::kRowHeight);
    list->heightStep = 40.0f;
    Step();
    EXPECT_FLOAT_EQ(list->heightStep, CFindSilhouette::kRowHeight);

    TObjectDesc* apple = g_worldObjectManager.GetDesc("apple");
    apple->sprite_silhouette_ptr = &silhouette;
    EXPECT_TRUE(game->HasObjectsNamed("t_apple"));
    EXPECT_FALSE(game->HasObjectsNamed("t_key"));
    game->findCount = 1;
    game->BuildFindList("t_apple#1");
    ASSERT_EQ(list->rows.size(), 1u);
    EXPECT_TRUE(game->IsInVisibleSearchList(apple));
    EXPECT_FALSE(game->IsInVisibleSearchList(g_worldObjectManager.GetDesc("key")));
    std::vector<CWorldObject*> apples;
    ASSERT_TRUE(g_worldObjectManager.CollectObjectsOfDesc(apple, apples));
    game->OnObjectFound(apples.front());
    EXPECT_EQ(game->GetFoundCount(apple), 1);
    this->game.reset();
    EXPECT_FLOAT_EQ(list->heightStep, 23.0f);
}

// A click in one picture counts at the same place of the other, whichever picture it was in.
TEST_F(FindVariants, DifferencePointsMirrorIntoTheOtherPicture) {
    CFindDistinction game;
    TWorldField left, right;
    left.rect = {0, 0, 500, 400};
    right.rect = {512, 20, 1012, 420};
    ASSERT_NE(g_worldObjectManager.AddField(left, &game), nullptr);
    ASSERT_NE(g_worldObjectManager.AddField(right, &game), nullptr);
    struct Case {
        float x, y;
        std::vector<qelVector> expected;
    } cases[] = {
        {100, 50, {qelVector(612, 70)}},
        {612, 70, {qelVector(100, 50)}},
        {1012, 420, {qelVector(500, 400)}},
        {505, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const std::vector<qelVector> points = game.MirroredPoints(c.x, c.y);
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_FLOAT_EQ(points[i].x, c.expected[i].x);
            EXPECT_FLOAT_EQ(points[i].y, c.expected[i].y);
        }
    }
    EXPECT_FALSE(game.RendersWorldObjectsAfter());
    EXPECT_EQ(game.GetVisibleListLength(), 10000);
    g_worldObjectManager.Reset();
}

// A found difference gets a sign that reaches full opacity after 2.55 seconds and stands still under a
// dialog; the scene saved mid-game is a success and comes back, while no starting scene is kept.
TEST_F(FindVariants, DifferenceSignsFadeInAndTheSceneIsSaved) {
    LoadScreen("");
    LoadObjects(kRoom);
    auto* game = Start<CFindDistinction>(kRoom, "t_apple#1|t_key#1", 2);
    game->OnObjectMarked(objects["apple"]);
    ASSERT_EQ(game->signs.size(), 1u);
    const qelVector at = objects["apple"]->GetPosition();
    const qelSprite* sprite = objects["apple"]->GetSprite();
    EXPECT_FLOAT_EQ(game->signs[0].x, at.x + (sprite ? sprite->width * 0.5f : 0.0f));
    EXPECT_FLOAT_EQ(game->signs[0].y, at.y + (sprite ? sprite->height * 0.5f : 0.0f));
    EXPECT_FLOAT_EQ(game->signs[0].alpha, 0.0f);
    CXDialog dialog;
    AddOpenDialog(&dialog);
    Step(1.0f);
    EXPECT_FLOAT_EQ(game->signs[0].alpha, 0.0f);
    RemoveOpenDialog(&dialog);
    for (int i = 0; i < 5; ++i)
        Step(0.5f);
    EXPECT_NEAR(game->signs[0].alpha, 250.0f, 0.01f);
    Step(0.05f);
    EXPECT_NEAR(game->signs[0].alpha, 255.0f, 0.01f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(game->signs[0].alpha, 255.0f);

    ASSERT_TRUE(game->TakeFoundObject(objects["apple"], false, false, false));
    g_worldObjectManager.Update(0.0f);
    EXPECT_EQ(game->signs.size(), 2u) << "the find marks its object";
    TSavedGameState saved;
    EXPECT_TRUE(game->SaveState(saved));
    EXPECT_NE(saved.scene_text.find("<Scene>"), std::string::npos);
    EXPECT_FALSE(game->SaveSecondState(&saved));
    EXPECT_TRUE(saved.start_scene_text.empty());
    this->game.reset();

    CFindDistinction restored;
    ASSERT_TRUE(restored.LoadSavedState(&saved, false));
    std::vector<CWorldObject*> found;
    EXPECT_TRUE(g_worldObjectManager.CollectObjectsByType("t_key", found, &restored));
    found.clear();
    EXPECT_FALSE(g_worldObjectManager.CollectObjectsByType("t_apple", found, &restored));
    EXPECT_FALSE(restored.LoadSavedState(&saved, true)) << "no starting scene to open with";
}

// Two cups and two plates are listed; the key is not. A click selects, a click on a second object of the
// selected one's type takes the pair (the selected one leaves, the clicked one is found); the selected object
// clicked again, an object of another type and an unlisted object are the cases around it.
const std::vector<TPlaced> kPairs = {{"cup_a", "t_cup", "", 100, 100},
                                     {"cup_b", "t_cup", "", 200, 100},
                                     {"plate_a", "t_plate", "", 100, 200},
                                     {"plate_b", "t_plate", "", 200, 200},
                                     {"key", "t_key", "", 300, 300}};

TEST_F(FindVariants, PairsAreTakenTwoByTwo) {
    struct Case {
        const char* what;
        std::vector<const char*> clicks;
        std::vector<bool> taken;       // what each click answered (false: a miss)
        std::vector<const char*> gone; // objects no longer in the scene
        const char* selected;          // the selection left, or null
        int cupsFound;
    } cases[] = {
        {"a pair", {"cup_a", "cup_b"}, {true, true}, {"cup_a", "cup_b"}, nullptr, 1},
        {"the selected cup clicked again does nothing",
         {"cup_a", "cup_a", "cup_b"},
         {true, true, true},
         {"cup_a", "cup_b"},
         nullptr,
         1},
        {"a plate does not pair with the selected cup", {"cup_a", "plate_a"}, {true, false}, {}, "cup_a", 0},
        {"an unlisted object drops the selection",
         {"cup_a", "key", "cup_b"},
         {true, false, true},
         {},
         "cup_b",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScreen("");
        LoadObjects(kPairs);
        auto* pairsGame = Start<CFindPairObject>(kPairs, "t_cup#1|t_plate#1", 2, nullptr, false);
        ASSERT_EQ(pairsGame->pairs.size(), 2u);
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            EXPECT_EQ(pairsGame->TakeClickedObject(objects[c.clicks[i]]), c.taken[i]) << c.clicks[i];
            g_worldObjectManager.Update(0.0f);
        }
        for (const char* name : c.gone)
            EXPECT_FALSE(InScene(name)) << name;
        for (const TPlaced& p : kPairs) {
            bool expectedGone = false;
            for (const char* name : c.gone)
                expectedGone = expectedGone || std::string(name) == p.name;
            if (!expectedGone) {
                EXPECT_TRUE(InScene(p.name)) << p.name;
            }
        }
        EXPECT_EQ(pairsGame->selected, c.selected ? objects[c.selected] : nullptr);
        EXPECT_EQ(pairsGame->foundCounts["t_cup"], c.cupsFound);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// The same rule through the scene's clicks: the first click of a pair is no miss, and the game is completed
// once both pairs are taken; the pair count is the type's objects halved, rounded down.
TEST_F(FindVariants, PairsPlayedByClicksCompleteTheGame) {
    LoadScreen("");
    LoadObjects(kPairs);
    auto* pairsGame = Start<CFindPairObject>(kPairs, "t_cup#1|t_plate#1", 2, nullptr, false);
    for (const TPlaced& p : {kPairs[0], kPairs[1], kPairs[2], kPairs[3]}) {
        EXPECT_FALSE(game->IsCompleted());
        ClickScene(p.x + 10, p.y + 10);
    }
    Step();
    EXPECT_EQ(pairsGame->misclickRun, 0);
    EXPECT_TRUE(game->IsCompleted());
    game.reset();
    g_worldObjectManager.Reset();

    struct Count {
        int objects, pairs;
    } counts[] = {{1, 0}, {2, 1}, {5, 2}};
    for (const Count& c : counts) {
        SCOPED_TRACE(c.objects);
        LoadObjects(kPairs);
        auto* counting = Start<CFindPairObject>({}, "", 0, nullptr, false);
        for (int n = 0; n < c.objects; ++n)
            ASSERT_NE(g_worldObjectManager.CreateObjectAt("cup_a", 50.0f * n, 300, counting), nullptr);
        int pairs = -1;
        EXPECT_TRUE(counting->CountPairs(g_worldObjectManager.GetDesc("cup_a"), &pairs));
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_FALSE(counting->CountPairs(g_worldObjectManager.GetDesc("key"), &pairs)) << "no key placed";
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// A hint effect that notes the alpha it is drawn with.
class RecordingHint : public CParticleHint {
public:
    RecordingHint() : CParticleHint(nullptr) { phase = 2; }
    void Render() override { drawnWith.push_back(alphaLimit); }
    std::vector<int> drawnWith;
};

// The hint effects are drawn with the game's hint alpha: the lantern's parameter (none: 0, so its hints do
// not show), the plain scene's full alpha.
TEST_F(FindVariants, HintsAreDrawnWithTheGamesHintAlpha) {
    struct Case {
        bool lantern;
        std::vector<std::string> params;
        int alpha;
    } cases[] = {{true, {}, 0}, {true, {"hint_alpha:90"}, 90}, {false, {"hint_alpha:90"}, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lantern ? "lantern " : "plain ") << c.alpha);
        LoadScreen("");
        LoadObjects(kRoom);
        if (c.lantern)
            game = std::make_unique<CFindObjectLantern>();
        else
            game = std::make_unique<CFindObject>();
        game->parameters = c.params;
        TWorldField layout;
        layout.rect = {0, 0, 1024, 768};
        ASSERT_NE(g_worldObjectManager.AddField(layout, game.get()), nullptr);
        ASSERT_TRUE(game->Init());
        auto hint = std::make_unique<RecordingHint>();
        RecordingHint* recording = hint.get();
        game->hintParticles[0] = std::move(hint);
        game->RenderAttachedSprites();
        EXPECT_EQ(recording->drawnWith, std::vector<int>{c.alpha});
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// The two pictures of a difference scene: the right one holds the point (700, 10).
class DifferencePointer : public FindVariants {
protected:
    CFindDistinction* StartPictures() {
        LoadScreen("");
        LoadObjects(kRoom);
        auto made = std::make_unique<Picking<CFindDistinction>>();
        CFindDistinction* raw = made.get();
        game = std::move(made);
        TWorldField left, right;
        left.rect = {20, 0, 500, 480};
        right.rect = {520, 0, 1000, 480};
        EXPECT_NE(g_worldObjectManager.AddField(left, game.get()), nullptr);
        EXPECT_NE(g_worldObjectManager.AddField(right, game.get()), nullptr);
        EXPECT_TRUE(game->Init());
        return raw;
    }
    void TearDown() override {
        g_CursorSet.current = nullptr;
        g_CursorSet.cursors[CFindDistinction::kSearchCursor].sprite = nullptr;
        FindVariants::TearDown();
    }
};

// Over a picture the search cursor shows and its picture again at the same place of the left picture;
// over a difference the plain cursor, with no second picture; off the pictures the
// plain cursor; a dialog leaves the cursor alone and shows no second picture.
TEST_F(DifferencePointer, TheSearchCursorIsMirroredIntoTheLeftPicture) {
    qelSprite cross(0, 0, 0, 32, 32);
    g_CursorSet.cursors[CFindDistinction::kSearchCursor].sprite = &cross;
    struct Case {
        const char* what;
        float x, y;
        bool dialog;
        int cursor;
        bool mirrored;
        float mx, my;
    } cases[] = {
        {"in the right picture", 600, 100, false, CFindDistinction::kSearchCursor, true, 100, 100},
        {"at its bottom right", 999, 479, false, CFindDistinction::kSearchCursor, true, 499, 479},
        {"over a difference", 710, 310, false, 0, false, 0, 0},
        {"between the pictures", 510, 100, false, 0, false, 0, 0},
        {"under a dialog", 600, 100, true, 7, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFindDistinction* pictures = StartPictures();
        ASSERT_NE(g_worldObjectManager.CreateObjectAt("apple", 700, 300, game.get()), nullptr);
        CXDialog dialog;
        if (c.dialog)
            AddOpenDialog(&dialog);
        pictures->cursor = 7;
        g_CursorSet.currentIndex = 7;
        MoveMouse(c.x, c.y);
        pictures->RenderOverScene();
        EXPECT_EQ(pictures->cursor, c.cursor);
        EXPECT_EQ(g_CursorSet.currentIndex, c.cursor);
        qelVector at;
        EXPECT_EQ(pictures->MirroredCursorAt(c.x, c.y, &at), c.mirrored);
        if (c.mirrored) {
            EXPECT_FLOAT_EQ(at.x, c.mx);
            EXPECT_FLOAT_EQ(at.y, c.my);
            EXPECT_EQ(g_CursorSet.current, &cross);
        }
        if (c.dialog)
            RemoveOpenDialog(&dialog);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

} // namespace
