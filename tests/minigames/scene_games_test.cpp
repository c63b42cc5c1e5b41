// The games played on world objects of a scene, frame by frame with a scripted mouse: the memory board
// (dealing with a seeded generator, turning, matching, its saved board), the pairs of scene objects (pair
// keys, decoration, the end over this game's own fields) and the inventory return game (items handed out,
// the object offered for the first item, the end one second after the inventory emptied on a scripted
// clock, with and without an inventory widget).
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "gui/game_screen.h"
#include "gui/gui_fixture.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/inventory_return_game.h"
#include "minigames/memory_game.h"
#include "minigames/scene_pairs_game.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/minigame_saves.h"
#include "world/world_fixture.h"

#include "fixtures/play_state_reset.h"
#include "games/square_picking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One scene object as LoadObjects writes it to XML. The name doubles as its name_desc and as the
// file name, while the type is a separate field, so {"card_sun", "sun", ...} is created as
// "card_sun" but reports the type "sun".
struct TObjectSpec {
    const char* name;
    const char* type;
    bool decor;
    const char* castObj; // the item the first state accepts ("" none)
};

// Fixture that drives real games against global managers. Tests change the mouse state and the
// clock as plain members, and the games read them through two installed callbacks. Because the
// managers are shared by the whole process, SetUp and TearDown both reset them, so a test does not
// inherit objects, score or profiles from the one before.
class SceneGames : public GuiTest, protected MemoryFiles {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        InstallMemoryFiles(engine);
        SetWorldGame(&worldGame);
        // Points the user data directory at the test's own path. It has to happen before
        // CreateProfile below, so that profile data does not land in the real home directory.
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_GameParams = TGameParams();
        ResetPlayState();
        g_worldObjectManager.Reset();
        g_ProfileManager.Reset();
        g_ScoreCounter.Reset();
        g_GameScreen.separateInventory = false;
        // A current profile is a precondition for the tests that touch the inventory: Items()
        // dereferences GetCurrentProfile() without a check.
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "rank"));
        g_ProfileManager.SetCurrentName(L"Ann");
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
        // Both callbacks capture this and read the members when called, so a test only assigns
        // input or clockMs and the next read sees the new value. They must not outlive the
        // fixture, which is why TearDown sets them to null.
        g_MiniGameInputSource = [this] { return input; };
        g_MiniGameClock = [this] { return clockMs; };
    }
    void TearDown() override {
        // The games go first, while the world manager, the profile and the engine they were built
        // on are still there. The in-memory files are dropped last of all.
        games.clear();
        g_MiniGameInputSource = nullptr;
        g_MiniGameClock = nullptr;
        g_worldObjectManager.Reset();
        SetWorldGame(nullptr);
        ResetPlayState();
        g_GameScreen.separateInventory = false;
        g_ProfileManager.Reset();
        GuiTest::TearDown();
        Files().clear();
    }

    // Builds a location in memory and loads it: one XML file for each spec plus a list naming
    // them. An object gets two states, and only the first can carry a cast object. The spec for
    // "lockbox" with castObj "key" becomes o/lockbox.xml, whose first state holds
    // inventory_cast_obj "key" and whose second is empty.
    void LoadObjects(const std::vector<TObjectSpec>& specs) {
        std::string list = "<Objects>";
        for (const TObjectSpec& s : specs) {
            const std::string file = std::string("o/") + s.name + ".xml";
            std::string state = "<state>";
            if (*s.castObj)
                state += std::string("<inventory_cast_obj>") + s.castObj + "</inventory_cast_obj>";
            state += "</state>";
            Files()[file] = std::string("<Object><name>") + s.name + "</name><name_desc>" + s.name +
                            "</name_desc><type>" + s.type + "</type><states>" + state + "<state/></states>" +
                            "<sprite>pic.png</sprite><layer>1</layer><decor>" + (s.decor ? "1" : "0") +
                            "</decor><hide_alpha>255</hide_alpha></Object>";
            list += "<Object>" + file + "</Object>";
        }
        list += "</Objects>";
        Files()["loc/Objects.xml"] = list;
        Files()["loc/Objects.res"] = "";
        // The loader is handed paths, not text, so all entries must be in Files() before this
        // call.
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    }

    // A new game of the class whose objects are hit inside the 40 x 40 square right of and below them.
    template <class T> SquarePicking<T>* Make() {
        auto made = std::make_unique<SquarePicking<T>>();
        SquarePicking<T>* raw = made.get();
        // The fixture keeps ownership. The returned pointer is valid until games.clear(), which
        // several tests call between cases.
        games.push_back(std::move(made));
        return raw;
    }
    // Places objects of the descriptions in a new field of the game; the pair keys as given.
    std::vector<CWorldObject*> Place(CBaseGame* game,
                                     const std::vector<std::pair<const char*, int>>& objects) {
        TWorldField layout;
        // The objects are laid out from x = 0 in steps of 100 at y = 100, so their 40 x 40 hit
        // squares never overlap: the third one covers x 200 to 240. Tests rely on these positions
        // when they move the mouse by hand.
        layout.rect = {0, 0, 1024, 768};
        EXPECT_NE(g_worldObjectManager.AddField(layout, game), nullptr);
        std::vector<CWorldObject*> placed;
        float x = 0.0f;
        for (const auto& [name, key] : objects) {
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(name, x, 100.0f, game);
            EXPECT_NE(o, nullptr) << name;
            if (o)
                o->hide_mutex_secret = key;
            // A failed creation is pushed as null too, so the result keeps the same indices as the
            // list passed in.
            placed.push_back(o);
            x += 100.0f;
        }
        return placed;
    }

    // Runs one frame and derives the edges from the previous one, so both must be computed before
    // held is overwritten. For held = true, true, false after an idle frame, pressed is true in
    // the first frame only and released in the third only. The clock does not move here; tests set
    // clockMs themselves.
    void Frame(CBaseGame& game, bool held) {
        input.pressed = held && !input.held;
        input.released = !held && input.held;
        input.held = held;
        game.Update(1.0f / 60.0f);
        g_worldObjectManager.Update(1.0f / 60.0f);
    }
    // Takes two frames, down and up. Ending with the button up matters: otherwise the next Press
    // would find held already set and produce no pressed edge.
    void Press(CBaseGame& game, float x, float y) {
        input.mouse = qelVector(x, y);
        Frame(game, true);
        Frame(game, false);
    }
    // Aims 10 pixels inside the hit square. It reads the object's position, so the object must
    // still exist.
    void PressObject(CBaseGame& game, const CWorldObject* o) {
        const qelVector p = o->GetPosition();
        Press(game, p.x + 10.0f, p.y + 10.0f);
    }
    // Looks the address up in the game's current objects and never dereferences it, so it can be
    // asked about an object the game has already removed.
    bool Alive(CBaseGame* game, const CWorldObject* o) {
        const std::vector<CWorldObject*> all = g_worldObjectManager.ObjectsOf(game);
        return std::find(all.begin(), all.end(), o) != all.end();
    }
    // An element's look in the strip.
    TMultiElementFrame KeyFrame() {
        TMultiElementFrame frame;
        frame.normal = globalResources->GetSprite("select");
        return frame;
    }
    // Returns a reference into the current player's saved progress, not a copy, so what a test
    // adds or removes here is what the game finds. The list outlives a single game, which is why
    // the tests clear it between cases.
    TInventoryItemList& Items() {
        return g_ProfileManager.GetCurrentProfile()
            ->progress.GetInventoryState(g_PlayState.currentPlayer)
            .items;
    }

    FakeGame worldGame;
    // Persists between frames, since Frame takes the previous button state from input.held.
    TMiniGameInput input;
    unsigned clockMs = 5000;
    std::vector<std::unique_ptr<CBaseGame>> games;
};

// ---- memory ----

const std::vector<TObjectSpec> kCards = {
    {"card_sun", "sun", false, ""}, {"card_moon", "moon", false, ""}, {"card_star", "star", false, ""}};

// Fills in by hand the description a board is built from, so it must run before BuildBoard or
// DeserializeState. Cell i lies at (50 + 100 * column, 20 + 80 * row): on two columns, cell 3 is
// column 1, row 1, at (150, 100). The 40 x 40 hit squares fit inside these 100 x 80 segments.
void DescribeBoard(CMemoryGame& game, std::vector<TMemoryDesc> pairs, int columns, int rows) {
    game.words.Memory_Desc = std::move(pairs);
    game.words.width = columns;
    game.words.height = rows;
    game.words.width_segment = 100;
    game.words.height_segment = 80;
    game.words.Puzzle.field_data.position = qelVector(50.0f, 20.0f);
}

// An empty cell yields "-" instead of being skipped, so two lists can be compared cell by cell.
std::vector<std::string> CellTypes(const CMemoryGame& game) {
    std::vector<std::string> types;
    for (CWorldObject* o : game.cells)
        types.push_back(o && o->GetDesc() ? o->GetDesc()->type : "-");
    return types;
}

TEST_F(SceneGames, MemoryDealsEveryPairIntoTheGridAndTheSameSeedDealsTheSameBoard) {
    LoadObjects(kCards);
    struct Case {
        const char* what;
        std::vector<TMemoryDesc> pairs;
        int columns, rows;
        // Expected objects by type, two for each pair asked for. In the second case 2 + 1 + 1
        // pairs make 8 objects, exactly filling 4 columns by 2 rows.
        std::map<std::string, int> counts;
    } cases[] = {
        {"two entries on a 2 x 2 grid", {{"card_sun", 1}, {"card_moon", 1}}, 2, 2, {{"sun", 2}, {"moon", 2}}},
        {"2 x 4 with a doubled entry",
         {{"card_sun", 2}, {"card_moon", 1}, {"card_star", 1}},
         4,
         2,
         {{"sun", 4}, {"moon", 2}, {"star", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::string>> deals;
        for (int round = 0; round < 2; ++round) {
            // Seeded again for each round: without it the second deal would continue the
            // generator's sequence, and the two boards could differ.
            engine->Random_SetSeed(1234);
            auto* game = Make<CMemoryGame>();
            DescribeBoard(*game, c.pairs, c.columns, c.rows);
            game->BuildBoard(nullptr);
            ASSERT_EQ(game->cells.size(), static_cast<size_t>(c.columns * c.rows));
            std::map<std::string, int> counts;
            for (size_t i = 0; i < game->cells.size(); ++i) {
                CWorldObject* o = game->cells[i];
                ASSERT_NE(o, nullptr) << i;
                ++counts[o->GetDesc()->type];
                // The grid is filled row by row. With 4 columns, index 6 is column 2, row 1,
                // expected at (250, 100).
                const int column = static_cast<int>(i) % c.columns, row = static_cast<int>(i) / c.columns;
                EXPECT_EQ(o->GetPosition().x, 50.0f + 100.0f * column) << i;
                EXPECT_EQ(o->GetPosition().y, 20.0f + 80.0f * row) << i;
                EXPECT_FALSE(CMemoryGame::IsTurned(o));
            }
            EXPECT_EQ(counts, c.counts);
            // The type names are copied out as strings because the game and its objects are
            // destroyed just below, before the two deals are compared.
            deals.push_back(CellTypes(*game));
            games.clear();
            g_worldObjectManager.Reset();
            // The manager was reset, so the descriptions have to be loaded again before the next
            // round can create cards by name.
            LoadObjects(kCards);
        }
        EXPECT_EQ(deals[0], deals[1]) << "a seeded generator deals the same board";
    }
}

TEST_F(SceneGames, MemoryTurnsMatchesAndEndsWhenTheBoardIsEmpty) {
    LoadObjects(kCards);
    auto* game = Make<CMemoryGame>();
    DescribeBoard(*game, {{"card_sun", 1}, {"card_moon", 1}}, 2, 2);
    game->BuildBoard(nullptr);
    CText counter;
    game->remainingWidget = &counter;
    // Finds the nth cell of a type, counting from 0. The countdown sits last in the condition, so
    // it moves only on cells of the right type; with nth = 1 the first match is passed over and
    // the second returned.
    auto cellOf = [&](const char* type, int nth) {
        for (CWorldObject* o : game->cells)
            if (o && o->GetDesc()->type == type && nth-- == 0)
                return o;
        return static_cast<CWorldObject*>(nullptr);
    };
    // All four pointers are taken before the first press, because matched cards leave the board
    // and could not be looked up later.
    CWorldObject* sunA = cellOf("sun", 0);
    CWorldObject* sunB = cellOf("sun", 1);
    CWorldObject* moonA = cellOf("moon", 0);
    CWorldObject* moonB = cellOf("moon", 1);
    ASSERT_TRUE(sunA && sunB && moonA && moonB);

    // The same object twice turns it up and down without a match.
    PressObject(*game, sunA);
    EXPECT_TRUE(CMemoryGame::IsTurned(sunA));
    PressObject(*game, sunA);
    EXPECT_FALSE(CMemoryGame::IsTurned(sunA));
    // Turning a card face down does not deselect it. The last part of this test depends on that.
    EXPECT_EQ(game->selectedCell, sunA);
    // Another type: the first turns back, the second stays up and is the selection.
    PressObject(*game, moonA);
    EXPECT_FALSE(CMemoryGame::IsTurned(sunA));
    EXPECT_TRUE(CMemoryGame::IsTurned(moonA));
    EXPECT_EQ(game->selectedCell, moonA);
    // The counter shows pairs, not cards: four cards left read as "2", and each match lowers it by
    // one.
    EXPECT_EQ(counter.defaultText, "2");
    // Holding the button over another object turns nothing: only the press counts.
    input.mouse = moonB->GetPosition() + qelVector(10.0f, 10.0f);
    // moonA is still selected from the step above, so this press on moonB completes the moons. The
    // next frame slides to sunB with the button held, where pressed is false and nothing may turn.
    Frame(*game, true);
    input.mouse = sunB->GetPosition() + qelVector(10.0f, 10.0f);
    Frame(*game, true);
    Frame(*game, false);
    EXPECT_FALSE(CMemoryGame::IsTurned(sunB));
    EXPECT_FALSE(Alive(game, moonA)) << "the moons were pressed one after the other";
    EXPECT_FALSE(Alive(game, moonB));
    EXPECT_EQ(game->score, 100);
    EXPECT_EQ(counter.defaultText, "1");
    EXPECT_FALSE(game->IsCompleted());
    // A selection turned back by a second press still matches its twin.
    PressObject(*game, sunA);
    PressObject(*game, sunA);
    // sunA was pressed twice and lies face down but selected, so this single press completes the
    // pair. It brings the score from 100 to 200.
    PressObject(*game, sunB);
    EXPECT_FALSE(Alive(game, sunA));
    EXPECT_EQ(game->score, 200);
    EXPECT_EQ(g_ScoreCounter.points, 200);
    EXPECT_EQ(counter.defaultText, "0");
    EXPECT_TRUE(game->IsCompleted());
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(SceneGames, MemorySavesTheTypesLeftAndRestoresThemTurnedBack) {
    // The descriptions' names differ from their types: the board is restored from the saved types.
    LoadObjects(kCards);
    auto* game = Make<CMemoryGame>();
    DescribeBoard(*game, {{"card_sun", 1}, {"card_moon", 1}}, 2, 2);
    game->BuildBoard(nullptr);
    std::vector<CWorldObject*> suns;
    for (CWorldObject* o : game->cells)
        if (o->GetDesc()->type == "sun")
            suns.push_back(o);
    ASSERT_EQ(suns.size(), 2u);
    PressObject(*game, suns[0]);
    PressObject(*game, suns[1]);
    // Written once the suns are gone, so the text holds just the two moons with the cells they
    // occupy.
    const std::string text = game->SerializeState();
    std::vector<TMemoryCellSave> saved;
    ASSERT_TRUE(DeserializeRecord(text, saved, "test"));
    ASSERT_EQ(saved.size(), 2u);
    for (const TMemoryCellSave& record : saved) {
        EXPECT_EQ(record.type_obj, "moon");
        // Checked before the cast below, since a negative index would turn into a huge size_t and
        // read far outside the cells.
        ASSERT_GE(record.index, 0);
        EXPECT_EQ(game->cells[static_cast<size_t>(record.index)]->GetDesc()->type, "moon");
    }

    // applied is the expected return value and left the number of objects afterwards. They are
    // independent: the last text is well formed and so accepted, yet neither of its records yields
    // a card, because "comet" has no description and index 9 is past the 4 cells.
    struct Case {
        const char* what;
        std::string text;
        bool applied;
        int left;
    } cases[] = {
        {"the saved board", text, true, 2},
        {"another root", "<?xml version=\"1.0\" ?><Other size=\"0\"/>", false, 0},
        {"not xml", "<Serialize", false, 0},
        {"a type without description and a cell past the board",
         "<?xml version=\"1.0\" ?><Serialize size=\"2\"><block><type_obj>comet</type_obj><index>0</index>"
         "</block><block><type_obj>moon</type_obj><index>9</index></block></Serialize>",
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* restored = Make<CMemoryGame>();
        DescribeBoard(*restored, {{"card_sun", 1}, {"card_moon", 1}}, 2, 2);
        // BuildBoard is not called on these games: the cards found afterwards come from the text
        // alone.
        EXPECT_EQ(restored->DeserializeState(c.text), c.applied);
        restored->TurnAllBack();
        EXPECT_EQ(restored->ObjectsLeft(), c.left);
        for (const TMemoryCellSave& record : saved)
            if (c.left == 2) {
                // The restored card must sit at the index it was saved with, not merely be
                // somewhere on the board.
                CWorldObject* o = restored->cells[static_cast<size_t>(record.index)];
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o->GetDesc()->type, "moon");
                EXPECT_FALSE(CMemoryGame::IsTurned(o));
            }
    }
}

// ---- pairs of scene objects ----

const std::vector<TObjectSpec> kPairObjects = {
    {"apple", "apple", false, ""}, {"cup", "cup", false, ""}, {"vase", "vase", true, ""}};

// Pairs are decided by the key, not by the type: the apple and cup with key 7 go together, while
// the two apples, with keys 7 and 3, do not. A mismatch drops the choice altogether instead of
// moving it to the second object. Each pair is worth 50.
TEST_F(SceneGames, PairsAreCollectedByTheirKeys) {
    LoadObjects(kPairObjects);
    struct Case {
        const char* what;
        std::vector<int> presses; // object indices, -1 empty space
        std::vector<int> gone;
        int score;
        int chosen; // the chosen object left, -1 none
    } cases[] = {
        {"the two 7s", {0, 1}, {0, 1}, 50, -1},
        {"a 7 then a 3", {0, 2}, {}, 0, -1},
        {"empty space drops the choice", {0, -1}, {}, 0, -1},
        {"the first object again changes nothing", {0, 0}, {}, 0, 0},
        {"a decoration object is never chosen", {4, 0}, {}, 0, 0},
        {"both pairs", {0, 1, 3, 2}, {0, 1, 2, 3}, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is global and adds up across games, so without this the last case would be
        // compared with points from earlier ones.
        g_ScoreCounter.Reset();
        auto* game = Make<CFindPairMiniGame>();
        const std::vector<CWorldObject*> objects =
            Place(game, {{"apple", 7}, {"cup", 7}, {"apple", 3}, {"cup", 3}, {"vase", 7}});
        for (int k : c.presses) {
            // (900, 600) is inside the 1024 x 768 field but clear of the objects, which end at x =
            // 440, y = 140.
            if (k < 0)
                Press(*game, 900.0f, 600.0f);
            else
                PressObject(*game, objects[static_cast<size_t>(k)]);
        }
        for (size_t k = 0; k < objects.size(); ++k) {
            const bool gone = std::count(c.gone.begin(), c.gone.end(), static_cast<int>(k)) != 0;
            EXPECT_EQ(Alive(game, objects[k]), !gone) << k;
        }
        EXPECT_EQ(game->score, c.score);
        EXPECT_EQ(g_ScoreCounter.points, c.score);
        EXPECT_EQ(game->firstObject, c.chosen < 0 ? nullptr : objects[static_cast<size_t>(c.chosen)]);
        // Only the decoration vase left: the game is over.
        EXPECT_EQ(game->IsFinished(), c.gone.size() == 4);
        EXPECT_EQ(game->IsCompleted(), c.gone.size() == 4);
        games.clear();
        g_worldObjectManager.Reset();
        LoadObjects(kPairObjects);
    }
}

TEST_F(SceneGames, PairsEndOverTheirOwnFieldsAndHighlightOnlyWhatCanBeChosen) {
    LoadObjects(kPairObjects);
    auto* other = Make<CFindPairMiniGame>();
    // This apple belongs to the other game's field and stays there throughout. It would keep the
    // tested game from ending if objects were counted over all fields.
    Place(other, {{"apple", 1}});
    auto* game = Make<CFindPairMiniGame>();
    const std::vector<CWorldObject*> objects = Place(game, {{"apple", 5}, {"cup", 5}, {"vase", 0}});
    // The mouse is moved without pressing: x = 210 is over the vase, 10 over the apple and 110
    // over the cup.
    input.mouse = qelVector(210.0f, 110.0f);
    Frame(*game, false);
    EXPECT_FALSE(objects[2]->combi_highlight) << "decoration is not highlighted";
    input.mouse = qelVector(10.0f, 110.0f);
    Frame(*game, false);
    EXPECT_TRUE(objects[0]->combi_highlight);
    input.mouse = qelVector(110.0f, 110.0f);
    Frame(*game, false);
    EXPECT_FALSE(objects[0]->combi_highlight) << "the highlight lasts one frame";
    PressObject(*game, objects[0]);
    input.mouse = qelVector(900.0f, 600.0f);
    Frame(*game, false);
    EXPECT_TRUE(objects[0]->combi_highlight) << "the chosen object stays lit";
    // The second key 5 completes the pair. The vase remains in the field, but as decoration it
    // does not hold up the end.
    PressObject(*game, objects[1]);
    EXPECT_TRUE(game->IsFinished()) << "the other game's apple is not this game's";
    EXPECT_FALSE(other->IsFinished());
}

TEST_F(SceneGames, PairsSaveTheSceneAndLeaveTheSecondTextEmpty) {
    LoadObjects(kPairObjects);
    auto* game = Make<CFindPairMiniGame>();
    Place(game, {{"apple", 5}, {"cup", 5}});
    TSavedGameState state;
    // Filled beforehand so that the check below proves SaveState clears old text, rather than
    // finding a field that was empty all along.
    state.state_text = "older";
    EXPECT_TRUE(game->SaveState(state));
    EXPECT_NE(state.scene_text.find("<Scene"), std::string::npos) << state.scene_text;
    EXPECT_TRUE(state.state_text.empty());
    EXPECT_FALSE(game->LoadSavedState(nullptr, false));
}

// ---- the inventory return game ----

const std::vector<TObjectSpec> kReturnObjects = {{"key", "key", true, ""},
                                                 {"coin", "coin", true, ""},
                                                 {"lockbox", "lockbox", true, "key"},
                                                 {"purse", "purse", true, "coin"}};

// Two entries for the same name are merged: "key#1|key#1" gives one item with count 2, not two
// items.
TEST_F(SceneGames, ReturnedItemsGoIntoTheInventoryOncePerEntry) {
    LoadObjects(kReturnObjects);
    struct Case {
        const char* finds;
        std::vector<std::pair<std::string, int>> items;
    } cases[] = {
        {"key#1|coin#1", {{"key", 1}, {"coin", 1}}},
        {"key#1|key#1", {{"key", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finds);
        Items().clear();
        auto* game = Make<CRevertXO>();
        game->BuildFindList(c.finds);
        std::vector<std::pair<std::string, int>> items;
        for (const TInventoryItem& item : Items()) {
            items.emplace_back(item.name, item.count);
            EXPECT_EQ(item.value_b, 2) << "the returned items' kind";
        }
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(SceneGames, ReturnOffersTheObjectThatTakesTheFirstItem) {
    LoadObjects(kReturnObjects);
    TSubLocation sub;
    // Points at a local variable, so it is set back to null before the test ends. It is also
    // required: without a current sub-location ClickObject offers nothing, as the last check
    // shows.
    g_PlayState.currentSubLocation = &sub;
    auto* game = Make<CRevertXO>();
    const std::vector<CWorldObject*> objects = Place(game, {{"purse", 0}, {"lockbox", 0}});
    // The order of the items decides. With key before coin the lockbox (index 1) is offered, with
    // the order swapped the purse (index 0). An item no object takes, or an empty list, offers
    // nothing.
    struct Case {
        std::vector<std::string> items;
        int offered; // index into objects, -1 none
    } cases[] = {{{"key", "coin"}, 1}, {{"coin", "key"}, 0}, {{"ring"}, -1}, {{}, -1}};
    for (const Case& c : cases) {
        Items().clear();
        for (const std::string& name : c.items)
            Items().AddItem(name, -1, -1, 2, -1);
        EXPECT_EQ(game->ClickObject(), c.offered < 0 ? nullptr : objects[static_cast<size_t>(c.offered)])
            << (c.items.empty() ? "none" : c.items.front());
        CWorldObject* second = nullptr;
        if (c.offered >= 0) {
            EXPECT_EQ(game->FindHintTarget(&second, 0), objects[static_cast<size_t>(c.offered)]);
        }
    }
    g_PlayState.currentSubLocation = nullptr;
    Items() = TInventoryItemList();
    // The key would normally lead to the lockbox, so the null result below can come only from the
    // missing sub-location.
    Items().AddItem("key", -1, -1, 2, -1);
    EXPECT_EQ(game->ClickObject(), nullptr) << "without a sub-location no object is active";
}

TEST_F(SceneGames, AContinuedReturnGameWaitsForItsItemsThoughTheStripWasNotRefilled) {
    LoadObjects(kReturnObjects);
    // The layout loaded below names CMultiElement as a class, so the widget types are registered
    // first.
    RegisterGameScreenWidgets();
    const std::string strip = WriteFile(
        "strip.xml", Layout("<ctrls><ctrl><type>Button</type><name>left</name><id>1</id><pos x=\"0\" "
                            "y=\"0\"/><width>10</width><height>10</height></ctrl></ctrls>"));
    ASSERT_TRUE(LoadLayout("<ctrls><ctrl><class_name>CMultiElement</class_name><name>inventory</name>"
                           "<ext_path>" +
                           strip +
                           "</ext_path><width_segment>50</width_segment><height_segment>50</height_segment>"
                           "<max_visible>5</max_visible><horizontal>1</horizontal><left_button_id>1"
                           "</left_button_id></ctrl></ctrls>"));
    g_GameScreen.separateInventory = true;
    auto* shown = dynamic_cast<CMultiElement*>(GetInventoryWidget());
    ASSERT_NE(shown, nullptr);
    // The game was left with its key still in the player's list; continued, it builds no find list and
    // its strip is still empty.
    TGame record;
    record.n = 4;
    Items().clear();
    Items().AddItem("key", -1, -1, 2, 4);
    auto* game = Make<CRevertXO>();
    game->SetSceneRecord(&record);
    // Seven frames over three seconds, well beyond the one-second wait. A game that judged by the
    // empty strip alone would have ended within this loop.
    for (unsigned t = 5000; t <= 8000; t += 500) {
        clockMs = t;
        Frame(*game, false);
    }
    EXPECT_EQ(game->endState, 0) << "the key is still held";
    EXPECT_FALSE(game->IsCompleted());
    // Once the key is used the game ends as before.
    Items().RemoveItem("key");
    clockMs = 9000;
    Frame(*game, false);
    EXPECT_EQ(game->endState, 9);
    // The wait began at 9000, so 10001 is 1001 ms later, the first millisecond that counts as more
    // than a second.
    clockMs = 10001;
    Frame(*game, false);
    EXPECT_TRUE(game->IsCompleted());
    // The game was given the address of the local record, so it is destroyed while that record
    // still exists instead of in TearDown.
    games.clear();
}

TEST_F(SceneGames, ReturnEndsMoreThanASecondAfterTheInventoryEmptied) {
    LoadObjects(kReturnObjects);
    struct Case {
        const char* what;
        bool widget;
    } cases[] = {{"the toolbar's inventory", true}, {"no inventory widget: the player's list", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case finishes with a key put back into the list, which would otherwise
        // carry over into this one.
        Items().clear();
        if (c.widget) {
            RegisterGameScreenWidgets();
            const std::string strip = WriteFile(
                "strip.xml",
                Layout("<ctrls><ctrl><type>Button</type><name>left</name><id>1</id><pos x=\"0\" "
                       "y=\"0\"/><width>10</width><height>10</height></ctrl><ctrl><type>Button</type>"
                       "<name>right</name><id>2</id><pos x=\"390\" y=\"0\"/><width>10</width>"
                       "<height>10</height></ctrl></ctrls>"));
            ASSERT_TRUE(LoadLayout("<ctrls><ctrl><class_name>CMultiElement</class_name><name>inventory</name>"
                                   "<ext_path>" +
                                   strip +
                                   "</ext_path><width_segment>50</width_segment>"
                                   "<height_segment>50</height_segment><max_visible>5</max_visible>"
                                   "<horizontal>1</horizontal><left_button_id>1</left_button_id>"
                                   "<right_button_id>2</right_button_id></ctrl></ctrls>"));
            g_GameScreen.separateInventory = true;
        } else {
            // Removes the layout loaded by the case before, so that GetInventoryWidget finds no
            // strip and the game has to go by the player's list.
            g_GuiManager.Reset();
            g_GameScreen.separateInventory = false;
        }
        auto* strip = dynamic_cast<CMultiElement*>(GetInventoryWidget());
        ASSERT_EQ(strip != nullptr, c.widget);
        auto* game = Make<CRevertXO>();
        game->BuildFindList("key#1");
        ASSERT_EQ(Items().size(), 1u);
        if (strip) {
            // BuildFindList has put the key in the player's list; the strip is filled by hand so
            // that both show the same item.
            strip->AddElement(KeyFrame(), "key", -1, "", "", 1, true, false, 2, -1);
        }
        clockMs = 5000;
        Frame(*game, false);
        EXPECT_EQ(game->endState, 0);
        // The key is used: the list (and the strip) no longer hold it.
        Items().clear();
        if (strip)
            strip->RemoveElement("key");
        // The wait runs from the first frame that finds the inventory empty, here 6000. At 7000
        // the difference is exactly 1000 and the game goes on; at 7001 it is 1001 and the game
        // completes.
        clockMs = 6000;
        Frame(*game, false);
        EXPECT_EQ(game->endState, 9);
        clockMs = 7000;
        Frame(*game, false);
        EXPECT_FALSE(game->IsCompleted()) << "exactly one second is not more than one";
        // An item coming back does not start the wait again.
        Items().AddItem("key", -1, -1, 2, -1);
        if (strip)
            strip->AddElement(KeyFrame(), "key", -1, "", "", 1, true, false, 2, -1);
        clockMs = 7001;
        Frame(*game, false);
        EXPECT_TRUE(game->IsCompleted());
        EXPECT_TRUE(game->IsFinished());
        games.clear();
        g_worldObjectManager.Reset();
        LoadObjects(kReturnObjects);
    }
}

} // namespace
