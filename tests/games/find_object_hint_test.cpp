// The hint of the hidden-object game: the order of its targets (listed, linked and composite objects,
// scenario actions, the crucible, sub-game triggers, inventory use, mini-window games), its fallbacks
// (another game of the sub-location, the way out of a mini-window, the inventory, the player buttons), the
// hint arrows and the game's per-frame effects.
#include "games_fixture.h"

#include "controller/hint_particle.h"
#include "controller/mini_game_windows.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "fixtures/game_screen.h"
#include "fixtures/play_state_reset.h"
#include "fixtures/scene_layouts.h"
#include "fixtures/working_folder.h"
#include "games/game_adapter.h"
#include "games/scene_layout_cache.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "media/particle_manager.h"
#include "profiles/player_progress.h"
#include "support/plugin_modules.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "world/world_services.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Screen services that hand the crucible a chosen target.
class CrucibleScreen : public IGameScreenServices {
public:
    // Holds the answer as an untyped pointer because the services interface returns one. Null
    // stands for no object under the crucible; the drop test switches between both answers.
    void* target = nullptr;
    int asked = 0;
    // Counting the calls lets a test prove that nothing was asked at all, which the returned
    // pointer alone could not show. The sleep value is written only when the caller passes a place
    // for it.
    void* FindCrucibleTarget(void*, const qelSprite*, const qelVector&, float* sleep) override {
        ++asked;
        if (sleep)
            *sleep = 0.0f;
        return target;
    }
};

// Fixture shared by the tests here. The globals of the play state, the GUI and the mini-windows
// point into its members or into objects of a test body, so SetUp sets those pointers afresh and
// TearDown clears them before the members are destroyed. A new global used by a test needs the
// same care.
class HintTest : public GamesTest {
protected:
    // The base set-up comes first, then the play state is cleared, and only then are the
    // sub-location and its number written. With the reset last, the pointer to the sub-location
    // would be lost.
    void SetUp() override {
        GamesTest::SetUp();
        ResetPlayState();
        ClearSceneLayoutCache();
        g_hintExitArrowAllowed = false;
        g_hintInProgress = false;
        // Screen size and view transform decide what counts as in view. With a 1024 by 768 screen
        // and no offset, an object at x 5 is visible and one at x 3000 is not, which several tests
        // rely on.
        g_screenWidth = 1024;
        g_screenHeight = 768;
        g_viewTransform = TViewTransform();
        // The arguments of ObjectXml are name, type and states. Find lists such as "listed#1" go
        // by type, while linked objects and CreateObjectAt go by name. The objects ca and cb name
        // each other to form a ring, pe carries the empty sprite, key_item needs two parts, and
        // trig and two have two states so that one can be before its end.
        LoadObjects({
            {"o/l.xml", ObjectXml("l", "listed", State(""))},
            {"o/lk.xml", ObjectXml("lk", "linked", State("<linked_objects>x</linked_objects>"))},
            {"o/lm.xml", ObjectXml("lm", "linkmiss", State("<linked_objects>key_item</linked_objects>"))},
            {"o/x.xml", ObjectXml("x", "x_t", State(""))},
            {"o/ca.xml", ObjectXml("ca", "ca_t", State("<linked_objects>cb</linked_objects>"))},
            {"o/cb.xml", ObjectXml("cb", "cb_t", State("<linked_objects>ca</linked_objects>"))},
            {"o/comp.xml", ObjectXml("comp", "comp", State(""))},
            {"o/p1.xml", ObjectXml("p1", "part1", State(""))},
            {"o/p2.xml", ObjectXml("p2", "part2", State(""))},
            {"o/pe.xml", ObjectXml("pe", "parte", State("<sprite>spt_f-empty</sprite>"))},
            {"o/c1.xml", ObjectXml("c1", "click1", State("<mode>Click</mode>"))},
            {"o/tg.xml", ObjectXml("tg", "tiegel", State("<iterate_tiegel>1</iterate_tiegel>"))},
            {"o/inv.xml",
             ObjectXml("inv", "door", State("<inventory_cast_obj>key_item</inventory_cast_obj>"))},
            {"o/key.xml",
             "<Object><name>key_item</name><name_desc>k</name_desc><type>key_item</type><states>" +
                 State("") +
                 "</states><sprite>pic.png</sprite><inventory_max_parts>2</inventory_max_parts>"
                 "</Object>"},
            {"o/trig.xml", ObjectXml("trig", "trig",
                                     State("<arrow_hint_pos><x>40</x><y>50</y></arrow_hint_pos>"
                                           "<arrow_hint_rot>1.5</arrow_hint_rot>") +
                                         State(""))},
            {"o/gate.xml", ObjectXml("gate", "gate",
                                     State("<arrow_hint_pos><x>300</x><y>60</y></arrow_hint_pos>"
                                           "<arrow_hint_rot>0.5</arrow_hint_rot>"))},
            {"o/hatch.xml",
             ObjectXml("hatch", "hatch", State("<arrow_hint_pos><x>500</x><y>70</y></arrow_hint_pos>"))},
            {"o/two.xml", ObjectXml("two", "two", State("") + State(""))},
            {"o/way.xml", ObjectXml("way", "way", State("<mode>ScrollToBackScreen</mode>"))},
        });
        // The number 1 is also the index SubLocationRecord uses in the profile, so both have to
        // change together.
        sub.n = 1;
        sub.Games.resize(5);
        // A game's number equals its place in the vector, so Game(2).n is 2. Entries name their
        // game by this number, and the profile counters are indexed by it.
        for (int i = 0; i < 5; ++i)
            sub.Games[static_cast<size_t>(i)].n = i;
        g_PlayState.currentSubLocationN = 1;
        g_PlayState.currentSubLocation = &sub;
    }
    // The crucible goes first, while the GUI and its resources still exist. The global resource
    // pointer is cleared before its owner is released, so it never points at a dead manager.
    void TearDown() override {
        CTiegel::DestroyInstance();
        ResetGameScreen();
        g_GuiManager.Reset();
        g_GuiGlobalResources = nullptr;
        guiResources.reset();
        // A test that sets this pointer owns the adapter in its own body, so the adapter is
        // already destroyed by now. The pointer must not reach the next test.
        g_MiniGameWindows.lastWindowGame = nullptr;
        g_hintExitArrowAllowed = false;
        ResetPlayState();
        ClearSceneLayoutCache();
        g_particleManager.Reset();
        GamesTest::TearDown();
    }

public:
    // Places the named objects in a field of the game, 30 pixels apart.
    std::vector<CWorldObject*> Place(TestFindGame& g, const std::vector<std::string>& names, float x0 = 5) {
        // The field is far wider than the screen, so a start of 3000 still lies inside the field
        // while being out of view.
        Field(0, 0, 4000, 400, &g);
        std::vector<CWorldObject*> made;
        float x = x0;
        for (const std::string& n : names) {
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(n, x, 5, &g);
            EXPECT_NE(o, nullptr) << n;
            // The flag belongs to the object's description and not to the placed object, so it is
            // cleared through GetDesc after creation.
            if (o)
                o->GetDesc()->decor = false;
            // A failed creation still adds its null, which keeps the result in step with the
            // names: element 2 belongs to the third name whatever happened before it.
            made.push_back(o);
            x += 30;
        }
        return made;
    }
    // Takes 0 to 4 without a check. The reference points into the vector, so resizing sub.Games
    // would invalidate references and pointers taken earlier, such as a game's record.
    TGame& Game(int n) { return sub.Games[static_cast<size_t>(n)]; }
    // A scene file for game n holding one object of that name at the given state.
    void SceneOf(int n, const std::string& object, int state = 0) {
        // One path per game lets several games have different layouts at once. Calling this again
        // for the same game replaces the text, but a layout already read may still come from the
        // cache, so ClearSceneLayoutCache has to follow.
        const std::string path = "games/g" + std::to_string(n) + ".xml";
        Files()[path] =
            "<Scene><fields><field><index>1</index><rect><left>0</left><top>0</top><right>10</right>"
            "<bottom>10</bottom></rect><objects><object><name>" +
            object +
            "</name><position><x>1</x><y>2</y></position><rotation>0</rotation><hide>0</hide>"
            "<type>0</type><current_state>" +
            std::to_string(state) + "</current_state></object></objects></field></fields></Scene>";
        // Storing the path is what ties the layout to the game. A game whose path was never set is
        // the case of a game without a layout.
        Game(n).path = path;
    }
    // The state is the one the trigger must stand in for the entry to apply; with the default 0
    // that is its first state. The remaining fields keep their defaults, and tests set only_cursor
    // by hand.
    static TSubGameDesc Entry(const std::string& clk, int game, bool miniWindow = false, int state = 0) {
        TSubGameDesc e;
        e.clk_object = clk;
        e.game = game;
        e.mini_window = miniWindow;
        e.state = state;
        return e;
    }
    // Its counters_a is indexed by game number. In the cases here 1 means the game is in play and
    // 2 that it is held but not in play; a counter left alone means the game was not opened yet.
    TSavedGameState& SubLocationRecord(TProfile* p) { return p->progress.sub_location_states[1]; }
    // The count is a number of parts, added one by one to the inventory of the current player. As
    // key_item needs two parts, a count of 2 gives a usable item and 1 an incomplete one.
    void Hold(TProfile* p, const std::string& item, int count) {
        TInventoryItemList& items = p->progress.GetInventoryState(p->progress.player_index).items;
        for (int i = 0; i < count; ++i)
            items.AddItem(item, -1, 1, 0, -1);
    }
    // The current profile, made once per test.
    TProfile* Profile() {
        // An existing profile is reused so that several set-up steps of one case write to the same
        // progress instead of each starting a new profile.
        if (TProfile* p = g_ProfileManager.GetCurrentProfile())
            return p;
        return MakeProfile();
    }
    static CInterface* Layer2() {
        // The layer is made only when its slot is empty, so a menu and an inventory added by one
        // test share it. After g_GuiManager.Reset the layer has to be fetched again; an older
        // pointer must not be kept.
        if (!g_GuiManager.layers[2])
            g_GuiManager.layers[2] = new CInterface;
        return g_GuiManager.layers[2];
    }
    // A crucible on the right menu of the play screen, switched on.
    CTiegel* MakeCrucible() {
        // The flag is static, so the modules are loaded once for the whole program run and not
        // once per test or per fixture object.
        static bool pluginsLoaded = false;
        if (!pluginsLoaded) {
            LoadPluginModulesFrom(QEL_GUI_PLUGIN_DIR);
            pluginsLoaded = true;
        }
        EXPECT_NE(GetVfsInterface(), nullptr) << "the file-system module was not found";
        Layer2();
        auto* menu = new CBaseGui;
        menu->name = "right_menu";
        auto* button = new CBaseGui;
        button->name = "TiegelButton";
        menuChildren.controls.push_back(button);
        // The children are attached by address. They live in the fixture and not in this function
        // because the menu goes on using them after the function returns.
        menu->AttachChildInterface(97, &menuChildren);
        g_GuiManager.layers[2]->controls.push_back(menu);
        Files()["gui.res"] = "";
        guiResources = std::make_unique<qelResourceManager>("gui.res");
        g_GuiGlobalResources = guiResources.get();
        // This file is written to disk under the test's root folder and passed by its full path,
        // unlike gui.res, which goes into the Files table.
        const std::string file = (root / "Tiegel.xml").string();
        std::ofstream(file) << "<Tiegel/>";
        EXPECT_TRUE(CTiegel::Create(file.c_str()));
        CTiegel* crucible = CTiegel::GetInstance();
        // The instance may be missing when creation failed, so the result can be null. Callers
        // that use it assert on it first.
        if (crucible)
            crucible->SetActive(true);
        return crucible;
    }
    // Effects the hint starts, read from files beside the program.
    void LoadHintEffects() {
        // The program folder and the working folder both lead to the test's root, so the relative
        // paths below resolve there. The working folder object is a member because its effect must
        // last beyond this function, until the fixture is gone.
        engine->programFolder = root.string() + "/";
        workingFolder = std::make_unique<CWorkingFolder>(root);
        const char* emitter =
            "particles 1\nemitter e\ntexture spark.png 8 8\nrate 10\nduration 5\nlife 1 1\nend\n";
        std::filesystem::create_directories(root / "Data/Particles");
        std::filesystem::create_directories(root / "Data/Scripts/Particles");
        std::ofstream(root / "Data/Particles/e.ptc") << emitter;
        // The list refers to the emitter file written just above by its relative path, so both
        // have to exist, and the working folder has to be set, before the list is loaded.
        std::ofstream(root / "Data/Scripts/Particles/magic.xml")
            << "<magic_particles><array><particle><name>HintPlayer</name><dir>Data/Particles/e.ptc</dir>"
               "<loop>0</loop></particle></array></magic_particles>";
        // A failed ASSERT leaves only this helper and not the test that called it. The test then
        // goes on and fails later, at its own check of the emitter.
        ASSERT_TRUE(g_particleManager.LoadEffectList("Data/Scripts/Particles/magic.xml"));
    }

    // g_PlayState.currentSubLocation points at this member during a test, and the records of the
    // tested games point at its elements.
    TSubLocation sub;
    // What a table case sets up: the sub-game entries of the game asked and whether a hint is looking.
    std::vector<TSubGameDesc> entries;
    // The case's set-up writes it and the test copies it into hintLookupRunning, because the game
    // object does not exist yet when the set-up runs.
    bool lookup = false;
    std::unique_ptr<CWorkingFolder> workingFolder;
    CInterface menuChildren;
    std::unique_ptr<qelResourceManager> guiResources;
};

// No object gives an empty name, so a table can state "no target" as an empty string and compare
// both situations in the same way.
std::string NameOf(const CWorldObject* o) {
    return o ? o->GetName() : std::string();
}

// Each case builds a fresh game; the target, the second target, the inventory text and the crucible flag
// are what the finder answers.
TEST_F(HintTest, TargetsFollowTheirOrderOfPreference) {
    // The objects are given by name and the find list by type with a count. The set-up receives
    // the placed objects in the order of the names, so o[0] is the first one listed.
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        std::string finds;
        std::function<void(HintTest&, TestFindGame&, std::vector<CWorldObject*>&)> setup;
        std::string target, second, inventoryText;
        bool crucible = false;
        // The two parts of a composite come in the field's order, which is by identity: either may lead.
        bool partsInEitherOrder = false;
    };
    // The receiver and its parts belong together by sharing a mutex number, here 7. The set-up
    // reads three objects, so it may serve only cases that list at least three.
    auto composite = [](HintTest&, TestFindGame&, std::vector<CWorldObject*>& o) {
        o[0]->receiver_mutex = 7;
        o[1]->combi_mutex = 7;
        o[2]->combi_mutex = 7;
    };
    auto crucibleOn = [](HintTest& t, TestFindGame&, std::vector<CWorldObject*>&) { t.MakeCrucible(); };
    // A factory for set-ups: the inner lambda copies the count, because it runs much later, inside
    // the case loop.
    auto hold = [](int count) {
        return [count](HintTest& t, TestFindGame&, std::vector<CWorldObject*>&) {
            t.Hold(t.Profile(), "key_item", count);
        };
    };
    // Builds the set-up for a click on trig that opens the given game. Game 3 gets type 4 each
    // time, but it matters only when startingDefault is 3: an unheld location view is then judged
    // by game 3 and becomes a target, while a held one is judged by itself and does not.
    auto trigger = [](int game, bool location, int type, int startingDefault, bool held) {
        return [=](HintTest& t, TestFindGame& g, std::vector<CWorldObject*>&) {
            TProfile* p = t.Profile();
            if (held)
                t.SubLocationRecord(p).counters_a[game] = 2;
            t.Game(game).Location = location;
            t.Game(game).game_type = type;
            t.Game(game).starting_default_game_n = startingDefault;
            t.Game(3).game_type = 4;
            g.record->subgames = {Entry("trig", game)};
        };
    };
    // Puts one object into the layout of game 4 and opens that game in a mini-window. A negative
    // profileState leaves the counter untouched, which gives the game not yet opened; 1 and 2 are
    // written as they are.
    auto miniWindow = [](const std::string& object, int state, int profileState) {
        return [=](HintTest& t, TestFindGame& g, std::vector<CWorldObject*>&) {
            TProfile* p = t.Profile();
            if (profileState >= 0)
                t.SubLocationRecord(p).counters_a[4] = profileState;
            t.SceneOf(4, object, state);
            g.record->subgames = {Entry("trig", 4, true)};
        };
    };
    // The rows pair up to isolate one cause each: the same object with and without the crucible,
    // with two parts and with one, or the same mini-window layout with counter 2 and counter 1.
    // When adding a row, keep its neighbour so that the difference stays visible.
    const Case cases[] = {
        {"a listed object leads to its linked object", {"lk", "x"}, "linked#1", nullptr, "x", "", ""},
        {"a linked name without object points into the inventory",
         {"lm"},
         "linkmiss#1",
         nullptr,
         "",
         "",
         "key_item"},
        {"a composite object shows its first two parts",
         {"comp", "p1", "p2"},
         "comp#1",
         composite,
         "p1",
         "p2",
         "",
         false,
         true},
        {"an empty part passes the composite over",
         {"comp", "p1", "pe"},
         "comp#1",
         [](HintTest&, TestFindGame&, std::vector<CWorldObject*>& o) {
             // The numbers are the same as in the composite set-up. The different answer therefore
             // comes from the part pe with its empty sprite, not from a missing link.
             o[0]->receiver_mutex = 7;
             o[1]->combi_mutex = 7;
             o[2]->combi_mutex = 7;
         },
         "",
         "",
         ""},
        {"a click wins over the crucible", {"tg", "c1"}, "", crucibleOn, "c1", "", ""},
        {"the crucible object with the crucible in play", {"tg"}, "", crucibleOn, "tg", "", "", true},
        {"no crucible, no crucible target", {"tg"}, "", nullptr, "", "", ""},
        {"a complete held item and the object that takes it", {"inv"}, "", hold(2), "inv", "", "key_item"},
        {"an item short of its parts is not used", {"inv"}, "", hold(1), "", "", ""},
        {"a game without record still uses the held item",
         {"inv"},
         "",
         [](HintTest& t, TestFindGame& g, std::vector<CWorldObject*>&) {
             t.Hold(t.Profile(), "key_item", 2);
             // The loop has already given the game a record, so the set-up takes it away again.
             // The finder must reach the held item without looking at sub-game entries.
             g.record = nullptr;
         },
         "inv",
         "",
         "key_item"},
        {"a trigger of a hidden-object sub-game",
         {"trig"},
         "",
         trigger(2, false, 3, -1, false),
         "trig",
         "",
         ""},
        {"a trigger of a location view is not a target",
         {"trig"},
         "",
         trigger(2, true, 0, -1, false),
         "",
         "",
         ""},
        {"a game not yet held is judged by its starting game",
         {"trig"},
         "",
         trigger(2, true, 0, 3, false),
         "trig",
         "",
         ""},
        {"a held game is judged by itself", {"trig"}, "", trigger(2, true, 0, 3, true), "", "", ""},
        {"a scenario action wins over a trigger",
         {"trig", "c1"},
         "",
         trigger(2, false, 3, -1, false),
         "c1",
         "",
         ""},
        {"a mini-window game with a click to make", {"trig"}, "", miniWindow("c1", 0, 2), "trig", "", ""},
        {"a mini-window game with all at its end, not in play",
         {"trig"},
         "",
         miniWindow("x", 0, 2),
         "trig",
         "",
         ""},
        {"a mini-window game in play with nothing to do", {"trig"}, "", miniWindow("x", 0, 1), "", "", ""},
        {"a mini-window game not yet opened is remembered",
         {"trig"},
         "",
         miniWindow("two", 0, -1),
         "trig",
         "",
         ""},
        {"nothing at all", {"x"}, "", nullptr, "", "", ""},
    };
    // SetUp and TearDown run once for the whole table, so the loop itself has to undo whatever a
    // case changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFindGame game;
        game.record = &Game(1);
        // The record is Game(1), which outlives the local game, so entries from the case before
        // would still be there.
        game.record->subgames.clear();
        std::vector<CWorldObject*> objects = Place(game, c.objects);
        // Set before the list is built, and larger than the number of types listed in any case, so
        // that the limit cuts nothing off.
        game.findCount = 5;
        game.BuildFindList(c.finds);
        // Runs after placing and listing because it may change the placed objects, as the
        // composite does, or drop the record that the lines above have just set.
        if (c.setup)
            c.setup(*this, game, objects);
        CWorldObject* second = nullptr;
        CWorldObject* target = game.FindHintTarget(&second, -1);
        // When p2 leads, the target must be p2 and the second p1, so the expected names are
        // compared crosswise. Any other answer falls to the normal check and fails there.
        if (c.partsInEitherOrder && NameOf(target) == c.second) {
            EXPECT_EQ(NameOf(second), c.target);
        } else {
            EXPECT_EQ(NameOf(target), c.target);
            EXPECT_EQ(NameOf(second), c.second);
        }
        EXPECT_EQ(game.hintInventoryText, c.inventoryText);
        EXPECT_EQ(game.crucibleHint, c.crucible);
        // The objects are registered under the address of the local game, so they are removed
        // before that game goes out of scope.
        g_worldObjectManager.DestroyGameFields(&game);
        CTiegel::DestroyInstance();
        g_GuiManager.Reset();
        if (TProfile* p = g_ProfileManager.GetCurrentProfile())
            p->progress = TPlayerProgress();
        // The mini-window cases write different layouts to the same path for game 4, so a layout
        // left in the cache would answer for the wrong case.
        ClearSceneLayoutCache();
        // Takes back the fields the trigger set-up writes. A Location flag left on game 2, for
        // example, would hide the trigger of a later case.
        for (TGame& g : sub.Games) {
            g.Location = false;
            g.game_type = 0;
            g.starting_default_game_n = -1;
        }
    }
}

TEST_F(HintTest, LinkedNamesResolveToObjectsOrTheInventory) {
    TestFindGame game;
    std::vector<CWorldObject*> o = Place(game, {"x", "c1", "lk", "lm", "ca", "cb"});
    // Names are separated by semicolons. The first two that exist become object and second, and
    // the first that does not exist becomes the inventory text: "c1;ghost" gives c1 and "ghost",
    // and "ghost;phantom" keeps "ghost". The answer is true as soon as either kind was found, and
    // false when there is no name at all, as in ";;".
    struct Case {
        std::string text;
        bool answer;
        std::string object, second, inventoryText;
    } cases[] = {
        {"", false, "", "", ""},
        {"x;c1", true, "x", "c1", ""},
        {"c1;ghost", true, "c1", "", "ghost"},
        {"ghost;phantom", true, "", "", "ghost"},
        {"lk", true, "x", "", ""}, // an object naming further objects is followed
        {";;", false, "", "", ""},
        {"lm", true, "", "", "key_item"}, // a chain that ends at a missing name leads to the inventory
        {"ca", true, "cb", "", ""},       // objects that name each other end the chain
    };
    for (const Case& c : cases) {
        // The outputs start out empty for every row, so a result left over from the row before
        // cannot pass as this row's answer.
        CWorldObject* object = nullptr;
        CWorldObject* second = nullptr;
        std::string inventoryText;
        EXPECT_EQ(game.ResolveLinkedObjects(c.text, &object, &second, &inventoryText), c.answer) << c.text;
        EXPECT_EQ(NameOf(object), c.object) << c.text;
        EXPECT_EQ(NameOf(second), c.second) << c.text;
        EXPECT_EQ(inventoryText, c.inventoryText) << c.text;
    }
    CWorldObject* object = nullptr;
    // The name x resolves in the table above, so the false answer here comes from the null outputs
    // alone.
    EXPECT_FALSE(game.ResolveLinkedObjects("x", &object, nullptr, nullptr)) << "missing outputs";
}

TEST_F(HintTest, AListedTargetInViewGetsTheFlight) {
    TestFindGame game;
    game.record = &Game(1);
    Place(game, {"l"});
    game.findCount = 5;
    game.BuildFindList("listed#1");
    // A value other than zero makes the two outcomes distinct: a restart of the recharge would
    // show as 0, while a flight leaves the 5.
    g_PlayState.hintChargeTimer = 5.0f;
    game.UseHint();
    EXPECT_EQ(NameOf(game.hintTarget), "l");
    EXPECT_TRUE(g_hintInProgress);
    EXPECT_TRUE(game.hintShowFlight);
    EXPECT_NE(game.hintParticles[0]->GetPhase(), 0);
    // The effect must carry the target itself, not merely be running. The check for null keeps a
    // missing object a failed comparison.
    EXPECT_EQ(game.hintParticles[0]->GetObject() ? NameOf(game.hintParticles[0]->GetObject()) : "", "l");
    EXPECT_EQ(game.hintParticles[1]->GetPhase(), 0);
    EXPECT_TRUE(game.hintArrows.empty());
    EXPECT_FLOAT_EQ(g_PlayState.hintChargeTimer, 5.0f) << "a flight leaves the recharge alone";
    EXPECT_FALSE(game.hintLookupRunning);
}

TEST_F(HintTest, ATargetOutOfViewShowsTheTriggerArrowsInstead) {
    // The lifetime is read when an arrow is added, so it is set before the hint is used; 2 is the
    // life expected of the new arrow below.
    g_GameParams.life_time_hint_arrow = 2.0f;
    TestFindGame game;
    game.record = &Game(1);
    Game(2).Location = true;
    TSubGameDesc entry = Entry("trig", 2);
    entry.only_cursor = true;
    // The trigger arrows are looked up in the entries of the running game, game.subGames, while
    // the finder tests fill the entries of its record. A test of arrows has to fill this list.
    game.subGames = {entry};
    std::vector<CWorldObject*> o = Place(game, {"trig"});
    // Placed at x 3000, the listed object is still found as the target, but it lies beyond the
    // 1024 pixel screen. That separates what the hint finds from how it shows it.
    CWorldObject* far = g_worldObjectManager.CreateObjectAt("l", 3000, 5, &game);
    ASSERT_NE(far, nullptr);
    game.findCount = 5;
    game.BuildFindList("listed#1");
    g_PlayState.hintChargeTimer = 5.0f;
    game.UseHint();
    EXPECT_EQ(game.hintTarget, far);
    EXPECT_FALSE(game.hintShowFlight);
    EXPECT_EQ(game.hintParticles[0]->GetPhase(), 0);
    EXPECT_EQ(game.hintParticles[1]->GetPhase(), 0);
    EXPECT_FLOAT_EQ(g_PlayState.hintChargeTimer, 0.0f) << "the recharge restarts";
    ASSERT_EQ(game.hintArrows.size(), 1u);
    // The place and the turn come from the trigger state's arrow_hint_pos and arrow_hint_rot, 40,
    // 50 and 1.5. They are not the object's own position, which Place put at 5, 5.
    EXPECT_FLOAT_EQ(game.hintArrows[0].position.x, 40.0f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].position.y, 50.0f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].angle, 1.5f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].alpha, 0.0f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].life, 2.0f);

    // A trigger in another state than its entry's gets no arrow.
    game.hintArrows.clear();
    // The entry asks for state 0, so moving trig to its second state is enough to break the match.
    // The old arrows are cleared first to make a new one visible.
    o[0]->state_index = 1;
    game.UseHint();
    EXPECT_TRUE(game.hintArrows.empty());
}

TEST_F(HintTest, AnotherGameWithWorkGetsAnArrowAtItsTrigger) {
    Profile();
    TestFindGame game;
    game.record = &Game(1);
    game.record->subgames = {Entry("trig", 2)};
    // The search goes two steps deep: trig opens game 2, which has nothing left, and the entry of
    // game 2 leads to game 3, where c1 waits. The arrow still points at trig, the first step of
    // the way.
    Game(2).subgames = {Entry("nothing", 3)};
    SceneOf(2, "x", 0); // every object at its end, the game in play: nothing left there
    // Counter 1 marks game 2 as in play, so a layout with every object at its end gives no work.
    // With another counter the same layout could count as work, as the mini-window cases of the
    // table show.
    SubLocationRecord(g_ProfileManager.GetCurrentProfile()).counters_a[2] = 1;
    SceneOf(3, "c1"); // but the game behind it still waits for a click
    // As a location view, game 2 makes its trigger no direct target of the finder, so the arrow
    // can come only from the fallback that looks into other games.
    Game(2).Location = true;
    Place(game, {"trig"});
    g_GameParams.life_time_hint_arrow = 4.0f;
    g_PlayState.hintChargeTimer = 5.0f;
    game.UseHint();
    EXPECT_EQ(NameOf(game.hintTarget), "trig");
    EXPECT_TRUE(game.hintArrowShown);
    EXPECT_FLOAT_EQ(game.hintArrowLifetime, 4.0f);
    // An arrow is not a flight, so the flag that a hint is in progress stays off.
    EXPECT_FALSE(g_hintInProgress);
    ASSERT_EQ(game.hintArrows.size(), 1u);
    EXPECT_FLOAT_EQ(game.hintArrows[0].position.x, 40.0f);
    EXPECT_EQ(game.hintParticles[0]->GetPhase(), 0) << "the arrow takes the place of the flight";
    EXPECT_FLOAT_EQ(g_PlayState.hintChargeTimer, 0.0f);

    // Without work anywhere nothing is pointed at.
    Files()["games/g3.xml"] = Files()["games/g2.xml"];
    // The layout of game 3 was read during the first hint. Without clearing the cache, the old
    // layout with its waiting click would still be used.
    ClearSceneLayoutCache();
    // Game 3 now has the layout and the counter of game 2, so both games are in play with nothing
    // left and the chain ends without work.
    SubLocationRecord(g_ProfileManager.GetCurrentProfile()).counters_a[3] = 1;
    game.hintArrows.clear();
    // Both traces of the first hint are removed, so whatever stands there after the next one was
    // made by it.
    game.hintArrowShown = false;
    game.UseHint();
    EXPECT_EQ(game.hintTarget, nullptr);
    EXPECT_TRUE(game.hintArrows.empty());
}

TEST_F(HintTest, NothingLeftShowsTheWayOutOfTheMiniWindow) {
    TestFindGame game;
    game.record = &Game(1);
    Place(game, {"x"});
    // The adapter owns its game, and the record is set on that inner game. Both the adapter and
    // windowRecord live in the test body, as the global pointer and the game only refer to them.
    auto last = std::make_unique<CGameAdapter>(std::make_unique<TestFindGame>());
    TGame windowRecord;
    windowRecord.exit_pos = qelVector(900.0f, 20.0f);
    windowRecord.exit_pos_angle = 3.0f;
    last->Game()->record = &windowRecord;
    g_MiniGameWindows.lastWindowGame = last.get();

    // SetUp turned the switch off, so this first call shows that a known last window with an exit
    // position is not enough by itself.
    game.UseHint();
    EXPECT_FALSE(game.hintArrowShown) << "the exit arrow needs its switch";
    EXPECT_TRUE(game.hintArrows.empty());

    g_hintExitArrowAllowed = true;
    // Set again right before the second call, so that the 0 checked below can come only from the
    // exit arrow's restart of the recharge.
    g_PlayState.hintChargeTimer = 5.0f;
    game.UseHint();
    EXPECT_TRUE(game.hintArrowShown);
    ASSERT_EQ(game.hintArrows.size(), 1u);
    EXPECT_FLOAT_EQ(game.hintArrows[0].position.x, 900.0f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].angle, 3.0f);
    EXPECT_FLOAT_EQ(g_PlayState.hintChargeTimer, 0.0f);
    EXPECT_EQ(game.hintParticles[0]->GetPhase(), 0);
    EXPECT_EQ(game.hintParticles[1]->GetPhase(), 0);
}

TEST_F(HintTest, AnInventoryItemGetsTheSecondEffectAndTheCrucibleTheLast) {
    // The item named by a linked object: the second effect flies to its element, tagged.
    TestFindGame game;
    game.record = &Game(1);
    Place(game, {"lm"});
    game.findCount = 5;
    game.BuildFindList("linkmiss#1");
    // The target is an item name and not an object, so the hint needs an inventory in the GUI to
    // fly to. It is put on layer 2 under the name "inventory".
    auto* inventory = new CInventory;
    inventory->name = "inventory";
    Layer2()->controls.push_back(inventory);
    g_GameScreen.separateInventory = true;
    game.UseHint();
    EXPECT_EQ(game.hintTarget, nullptr);
    EXPECT_EQ(game.hintInventoryText, "key_item");
    EXPECT_NE(game.hintParticles[1]->GetPhase(), 0);
    // The tag tells a flight to an inventory element from other flights of the same effect; the
    // crucible below uses the second effect as well.
    EXPECT_EQ(game.hintParticles[1]->GetTag(), 1);
    EXPECT_EQ(game.hintParticles[0]->GetPhase(), 0);
    // The first half is cleared away before the second starts: the linked object must not remain
    // in a game, and the inventory must not stay on the layer where MakeCrucible puts its menu.
    g_worldObjectManager.DestroyGameFields(&game);
    g_GuiManager.Reset();
    g_GameScreen.separateInventory = false;

    // A crucible target out of view: the second effect flies to the crucible instead.
    TestFindGame other;
    other.record = &Game(1);
    CTiegel* crucible = MakeCrucible();
    ASSERT_NE(crucible, nullptr);
    // The start at 3000 puts the object out of view. In view, the flight would go to the object
    // itself.
    Place(other, {"tg"}, 3000);
    other.UseHint();
    EXPECT_EQ(NameOf(other.hintTarget), "tg");
    EXPECT_TRUE(other.crucibleHint);
    EXPECT_FALSE(other.hintShowFlight);
    EXPECT_EQ(other.hintParticles[0]->GetPhase(), 0);
    EXPECT_NE(other.hintParticles[1]->GetPhase(), 0);
    // Compared with the crucible's own position, so the check holds wherever the crucible was
    // placed.
    EXPECT_FLOAT_EQ(other.hintParticles[1]->GetTargetPos().x, crucible->GetPosition().x);
}

TEST_F(HintTest, NothingToPointAtLightsTheOtherPlayersButton) {
    LoadHintEffects();
    CInterface& children = menuChildren;
    auto* menu = new CBaseGui;
    menu->name = "right_menu";
    auto* one = new CBaseGui;
    one->name = "ButtonPlayer1";
    one->position = qelVector(100.0f, 200.0f);
    one->rect.width = 40;
    one->rect.height = 20;
    auto* two = new CBaseGui;
    two->name = "ButtonPlayer2";
    two->position = qelVector(300.0f, 400.0f);
    two->rect.width = 60;
    two->rect.height = 10;
    // Both buttons hang below the right menu, through the fixture's own child interface, which
    // stays alive for the whole test.
    children.controls = {one, two};
    menu->AttachChildInterface(96, &children);
    Layer2()->controls.push_back(menu);

    struct Case {
        int player;
        qelVector centre;
    } cases[] = {{1, {120.0f, 210.0f}}, {0, {330.0f, 405.0f}}};
    // The player number counts from 0 and the button names from 1. Player 1 therefore lights
    // ButtonPlayer1 and player 0 lights ButtonPlayer2. The centre is the position plus half the
    // size: 100 + 40 / 2 = 120 and 200 + 20 / 2 = 210, then 300 + 60 / 2 = 330 and 400 + 10 / 2 =
    // 405.
    for (const Case& c : cases) {
        TestFindGame game;
        game.record = &Game(1);
        game.rightMenu = menu;
        // The object x has a plain state and is in no find list, so neither a target nor another
        // fallback comes before the buttons.
        Place(game, {"x"});
        g_PlayState.currentPlayer = c.player;
        game.UseHint();
        // An id of -1 means that no emitter was made. The assertion stops the test before such an
        // id is passed to the particle manager.
        ASSERT_NE(game.hintPlayerEmitter.id, -1);
        EXPECT_TRUE(g_particleManager.IsEmitterActive(game.hintPlayerEmitter.id)) << c.player;
        qelVector at;
        g_particleManager.GetEmitterPosition(game.hintPlayerEmitter.id, &at);
        EXPECT_FLOAT_EQ(at.x, c.centre.x) << c.player;
        EXPECT_FLOAT_EQ(at.y, c.centre.y) << c.player;
        g_worldObjectManager.DestroyGameFields(&game);
    }

    // Without the buttons the effect is made but never started.
    children.ClearControls(true);
    TestFindGame game;
    game.record = &Game(1);
    game.rightMenu = menu;
    game.UseHint();
    // Both outcomes are accepted, no emitter at all or one that is not running. The id is tested
    // first so that -1 is never looked up.
    EXPECT_FALSE(game.hintPlayerEmitter.id != -1 &&
                 g_particleManager.IsEmitterActive(game.hintPlayerEmitter.id));
}

TEST_F(HintTest, ArrowsFadeInLiveTheirLifeAndFadeOut) {
    // 510 alpha units a second: full in half a second.
    std::vector<THintArrow> arrows(1);
    // The life of one second runs from the first step, the fade-in included: 0.25 + 0.25 + 0.25 +
    // 0.30 = 1.05 ends it in the fourth step. That step still leaves alpha at 255, and the
    // fade-out begins with the next one, at 0.25 * 510 = 127.5.
    arrows[0].life = 1.0f;
    struct Step {
        float dt;
        float alpha;
        bool active;
        size_t count;
    } steps[] = {
        {0.25f, 127.5f, true, 1},  {0.25f, 255.0f, true, 1},
        {0.25f, 255.0f, true, 1},  {0.30f, 255.0f, false, 1}, // life over at full alpha: no longer active
        {0.25f, 127.5f, false, 1}, {0.25f, 0.0f, false, 0},
    };
    for (const Step& s : steps) {
        // The last argument is the change of alpha per second, used for rising and falling alike.
        // Alpha stops at 255 and at 0, and an arrow no longer active is removed when it reaches 0.
        UpdateHintArrowList(arrows, s.dt, 510.0f);
        ASSERT_EQ(arrows.size(), s.count);
        // The last step empties the list, so there is no arrow left to read.
        if (!arrows.empty()) {
            EXPECT_FLOAT_EQ(arrows[0].alpha, s.alpha);
            EXPECT_EQ(arrows[0].active, s.active);
        }
    }

    // Adding with clearOthers fades every earlier arrow out.
    TestFindGame game;
    g_GameParams.life_time_hint_arrow = 3.0f;
    // At 1000 units a second the 0.5 seconds below bring the first two arrows to full alpha, and
    // 0.3 seconds are enough to take them from 255 to 0.
    g_GameParams.coeff_int_alpha_hint_arrow = 1000.0f;
    game.AddHintArrow({1, 2}, 0.5f, false);
    game.AddHintArrow({3, 4}, 0.0f, false);
    game.UpdateHintArrows(0.5f);
    game.AddHintArrow({5, 6}, 0.0f, true);
    // Clearing the others only marks them as no longer active. They stay in the list until faded,
    // so the count is still three here and falls to one after the next update.
    ASSERT_EQ(game.hintArrows.size(), 3u);
    EXPECT_FALSE(game.hintArrows[0].active);
    EXPECT_FALSE(game.hintArrows[1].active);
    EXPECT_TRUE(game.hintArrows[2].active);
    EXPECT_FLOAT_EQ(game.hintArrows[2].life, 3.0f);
    game.UpdateHintArrows(0.3f);
    ASSERT_EQ(game.hintArrows.size(), 1u) << "the faded arrows are gone";
    EXPECT_FLOAT_EQ(game.hintArrows[0].position.x, 5.0f);
}

TEST_F(HintTest, NextLocationTextFadesAt1500PerSecond) {
    TestFindGame game;
    // Traced at 1500 a second: 0.1 s gives 150, another 0.05 s gives 225, and the next step would
    // reach 375 but stops at 255. Going down, 255 - 150 = 105, and the step after that stops at 0
    // instead of going below it.
    struct Step {
        bool over;
        float dt;
        float alpha;
    } steps[] = {{true, 0.1f, 150.0f},  {true, 0.05f, 225.0f}, {true, 0.1f, 255.0f},
                 {false, 0.1f, 105.0f}, {false, 0.1f, 0.0f},   {false, 0.1f, 0.0f}};
    for (const Step& s : steps) {
        game.overNextLocation = s.over;
        game.UpdateEffects(s.dt);
        EXPECT_NEAR(game.nextLocationTextAlpha, s.alpha, 1e-3f);
    }
}

TEST_F(HintTest, HintTimeRunsDownOnlyWhileTheHintFlies) {
    TestFindGame game;
    game.hintTime = 3.0f;
    game.UpdateEffects(0.5f);
    EXPECT_FLOAT_EQ(game.hintTime, 3.0f) << "no hint in flight";
    // Only the second effect is put in flight, which shows that either effect alone is enough to
    // let the time run.
    game.hintParticles[1]->SetPhase(2);
    game.UpdateEffects(0.5f);
    EXPECT_FLOAT_EQ(game.hintTime, 2.5f);
    // Back in phase 0 the time stands still but keeps its value of 2.5; the end of a flight does
    // not reset it.
    game.hintParticles[1]->SetPhase(0);
    game.UpdateEffects(0.5f);
    EXPECT_FLOAT_EQ(game.hintTime, 2.5f);
}

TEST_F(HintTest, ANewClickDropsTheCrucibleOnItsTarget) {
    CrucibleScreen screen;
    g_GameScreenServices = &screen;
    TestFindGame game;
    std::vector<CWorldObject*> o = Place(game, {"tg"});
    screen.target = o[0];
    CTiegel* crucible = MakeCrucible();
    ASSERT_NE(crucible, nullptr);
    // The drag sprite lives on the stack of this test and the crucible only points at it. The
    // pointer is therefore taken back at the end of the test, before the sprite is gone and before
    // TearDown destroys the crucible.
    qelSprite drag(nullptr, 0.0f, 0.0f, 20.0f, 20.0f);
    crucible->dragSprite = &drag;

    // Held but not pressed this frame: nothing happens.
    crucible->state = CRUCIBLE_DRAGGING;
    game.crucibleHint = true;
    // Cleared beforehand, so a type found here later must come from the drop tried in between.
    g_lastActivatedType.clear();
    game.UpdateEffects(0.01f);
    EXPECT_EQ(crucible->state, CRUCIBLE_DRAGGING);
    EXPECT_TRUE(game.crucibleHint);
    EXPECT_EQ(screen.asked, 0);

    // A new click: the crucible hint ends; the drop is tried.
    engine->keyTable[1] |= 1;
    game.UpdateEffects(0.01f);
    engine->keyTable[1] = 0;
    EXPECT_FALSE(game.crucibleHint);
    EXPECT_EQ(screen.asked, 1);
    EXPECT_EQ(crucible->state, CRUCIBLE_REST);
    EXPECT_EQ(g_lastActivatedType, "tiegel") << "the object moves on to its next state";

    // A click where nothing takes it: the crucible flies back and no object changes.
    screen.target = nullptr;
    // The successful drop left the crucible at rest, so it is put back into dragging by hand. Only
    // the screen's answer differs from the click before.
    crucible->state = CRUCIBLE_DRAGGING;
    g_lastActivatedType.clear();
    engine->keyTable[1] |= 1;
    game.UpdateEffects(0.01f);
    engine->keyTable[1] = 0;
    EXPECT_EQ(crucible->state, CRUCIBLE_RETURNING);
    EXPECT_TRUE(g_lastActivatedType.empty());
    crucible->dragSprite = nullptr;
}

TEST_F(HintTest, TheMenuEndsEveryDrag) {
    TestFindGame game;
    std::vector<CWorldObject*> o = Place(game, {"x"});
    // Two drags run at once, an object of the scene and an item of the inventory, because the open
    // menu has to end both.
    game.draggedObject = o[0];
    auto* menu = new CBaseGui;
    menu->name = "menu_dialog";
    menu->visible = false;
    auto* inventory = new CInventory;
    inventory->name = "inventory";
    inventory->dragState = DRAG_DRAGGING;
    Layer2()->controls.push_back(menu);
    Layer2()->controls.push_back(inventory);
    g_GameScreen.separateInventory = true;

    // The menu already exists on its layer but is hidden. This shows that its visibility counts
    // and not its presence.
    game.UpdateEffects(0.01f);
    EXPECT_FALSE(game.dragReturning) << "the menu is closed";
    EXPECT_EQ(inventory->dragState, DRAG_DRAGGING);

    menu->visible = true;
    game.UpdateEffects(0.01f);
    EXPECT_TRUE(game.dragReturning);
    EXPECT_EQ(inventory->dragState, DRAG_RELEASED);
    EXPECT_TRUE(inventory->returnRequested);
    // The game must not keep an object as dragged once the check is done, so the pointer is
    // dropped before the test ends.
    game.draggedObject = nullptr;
    g_GameScreen.separateInventory = false;
}

} // namespace

namespace {

// The partner choice of the pair game: listed objects nearest the centre of the visible picture, a trigger
// of a sub-game before them, and the objects waiting for an action when nothing listed is left.
TEST_F(HintTest, TheNearCentreFinderPrefersSubGameTriggersThenTheNearest) {
    struct Placed {
        std::string name;
        float x, y;
    };
    // With no offset the centre of the picture is 512, 384. In the first row x is about 9 pixels
    // away and l about 500. An offset of 400 moves the centre to 912, 384, and l at 900, 380
    // becomes the nearer one. The trigger at 10, 10 lies more than 600 pixels away, so it can win
    // only by its rank.
    struct Case {
        const char* what;
        std::vector<Placed> objects;
        std::string finds;
        bool subGame;
        float offsetX;
        std::string expected;
    } cases[] = {
        {"the nearest listed object", {{"l", 900, 700}, {"x", 520, 380}}, "listed#1|x_t#1", false, 0, "x"},
        {"the view offset moves the centre",
         {{"l", 900, 380}, {"x", 520, 380}},
         "listed#1|x_t#1",
         false,
         400,
         "l"},
        {"a sub-game trigger wins over nearer objects",
         {{"x", 512, 384}, {"trig", 10, 10}},
         "x_t#1|trig#1",
         true,
         0,
         "trig"},
        {"a trigger of a game that is no sub-game does not",
         {{"x", 512, 384}, {"trig", 10, 10}},
         "x_t#1|trig#1",
         false,
         0,
         "x"},
        {"nothing listed: the nearest object waiting for an action",
         {{"c1", 100, 100}, {"x", 512, 384}},
         "",
         false,
         0,
         "c1"},
        {"nothing at all", {{"x", 512, 384}}, "", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFindGame game;
        game.record = &Game(1);
        // Every case gets the same entry. Only the sub_game flag of game 2 changes, so it alone
        // decides whether trig outranks the nearer object.
        game.record->subgames = {Entry("trig", 2)};
        Game(2).sub_game = c.subGame;
        g_viewTransform.offsetX = c.offsetX;
        // Taller than the field Place makes, because objects here stand as low as y 700. The
        // objects are therefore created directly, each at its own point.
        Field(0, 0, 4000, 4000, &game);
        for (const Placed& p : c.objects) {
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(p.name, p.x, p.y, &game);
            ASSERT_NE(o, nullptr);
            o->GetDesc()->decor = false;
        }
        game.findCount = 5;
        game.BuildFindList(c.finds);
        EXPECT_EQ(NameOf(game.FindHintTargetNearCentre(nullptr)), c.expected);
        g_worldObjectManager.DestroyGameFields(&game);
    }
}

} // namespace

namespace {

// The automatic view scroll runs to the middle of a wide picture at the game's speed, slows down near its
// target and arrives exactly; the next one goes back; the game in the mini-window never scrolls.
TEST_F(HintTest, TheViewScrollRunsToTheMiddleAndBack) {
    g_GameParams.scroll_int_coeff = 3000.0f;
    // The engine's frame time is set to the same 0.1 seconds that the updates are given.
    engine->timers[0].delta = 0.1f;
    g_viewTransform.offsetX = 0.0f;
    g_viewTransform.offsetY = 0.0f;
    TestFindGame game;
    game.record = &Game(1);
    game.record->back_width = 2048.0f;
    game.StartHalfScroll();
    ASSERT_EQ(game.viewScrollState, 1);
    // The picture is 2048 wide, so its middle is at 1024.
    EXPECT_FLOAT_EQ(game.scrollTarget.x, 1024.0f);
    game.UpdateEffects(0.1f);
    EXPECT_NEAR(g_viewTransform.offsetX, 99.9f, 0.01f) << "3000 / 1000 * 333 pixels a second";
    // The value 5000 is a marker. A restart would write 1024 over it, so finding it unchanged
    // proves that the second call did nothing. The real target is put back before the scroll goes
    // on.
    game.scrollTarget.x = 5000.0f;
    game.StartHalfScroll();
    EXPECT_FLOAT_EQ(game.scrollTarget.x, 5000.0f) << "a running scroll is not restarted";
    game.scrollTarget.x = 1024.0f;
    int frames = 0;
    // The limit of 100 frames keeps a scroll that never arrives from hanging the test; the state
    // check after the loop then fails instead.
    while (game.viewScrollState == 1 && frames < 100) {
        game.UpdateEffects(0.1f);
        ++frames;
    }
    EXPECT_EQ(game.viewScrollState, 0);
    EXPECT_FLOAT_EQ(g_viewTransform.offsetX, 1024.0f);
    // A quarter of the starting 3000. The speed is kept in the game after arrival, so it can still
    // be read here.
    EXPECT_FLOAT_EQ(game.scrollSpeed, 750.0f) << "slowed to a quarter near the target";
    // At full speed the remaining 924 pixels would take about ten frames at 99.9 pixels each, so
    // more than twelve shows that the scroll slowed down.
    EXPECT_GT(frames, 12) << "the last 350 pixels take longer than the first";

    game.StartHalfScroll();
    EXPECT_FLOAT_EQ(game.scrollTarget.x, 0.0f) << "from the middle the scroll goes back";
    // Stops the scroll back by hand, so it does not run on into the part about the mini-window.
    game.viewScrollState = 0;

    auto window = std::make_unique<CGameAdapter>(std::make_unique<TestFindGame>());
    // The cast is valid because the adapter was built around a TestFindGame one line earlier. The
    // adapter keeps the ownership.
    auto* inWindow = static_cast<TestFindGame*>(window->Game());
    inWindow->record = &Game(2);
    g_PlayState.windowOpen = true;
    g_MiniGameWindows.windowGame = window.get();
    inWindow->StartHalfScroll();
    EXPECT_EQ(inWindow->viewScrollState, 0);
    // Cleared while the adapter still exists; it is destroyed at the end of this test, and the
    // global must not outlast it.
    g_MiniGameWindows.windowGame = nullptr;
    g_PlayState.windowOpen = false;
    g_viewTransform.offsetX = 0.0f;
}

// A click on an object whose state leads to the other half of the picture starts the view scroll there;
// the click is taken, so it is no misclick. A plain object starts nothing.
TEST_F(HintTest, AClickOnAWayToTheBackScreenScrollsThere) {
    TestFindGame game;
    game.record = &Game(1);
    game.record->back_width = 2048.0f;
    const std::vector<CWorldObject*> objects = Place(game, {"way", "l"});
    ASSERT_EQ(objects.size(), 2u);
    // The plain object comes first, while no scroll is running, so the state of 0 after it is a
    // real answer. In the reverse order the scroll started by the way would hide it.
    EXPECT_FALSE(game.DispatchObjectAction(objects[1], false, true));
    EXPECT_EQ(game.viewScrollState, 0);
    EXPECT_TRUE(game.DispatchObjectAction(objects[0], false, true));
    EXPECT_EQ(game.viewScrollState, 1);
    EXPECT_FLOAT_EQ(game.scrollTarget.x, 1024.0f);
    g_worldObjectManager.DestroyGameFields(&game);
}

// Whether an object of a layout still offers something: its state's action or held item first, then the
// sub-game its click opens (a mini-window game only while a hint looks for its target, and only with
// work left); the cursor-only answer marks a trigger of a location view that waits for a plain click.
TEST_F(HintTest, AnObjectIsStillActiveByItsStateItsItemOrTheGameItsClickOpens) {
    // The set-up is a plain function pointer, so its lambdas cannot capture anything. They pass
    // their data through the fixture members entries and lookup, which is why those members are
    // public.
    struct TCase {
        const char* name;
        const char* type;
        int state;
        bool disabled;
        void (*setUp)(HintTest& t, TProfile* p);
        bool active;
        bool cursorOnly;
    };
    // The columns after the type are the placed state, the disabled flag, the set-up, and the two
    // answers. The row with a count shows that the profile's count is added to the placed state: 0
    // + 1 = 1, which is the state its entry asks for.
    const TCase cases[] = {
        {"a state that waits for a click", "click1", 0, false, nullptr, true, false},
        {"a plain state offers nothing", "listed", 0, false, nullptr, false, false},
        {"an item held in all its parts", "door", 0, false,
         [](HintTest& t, TProfile* p) { t.Hold(p, "key_item", 2); }, true, false},
        {"an item held in part", "door", 0, false, [](HintTest& t, TProfile* p) { t.Hold(p, "key_item", 1); },
         false, false},
        {"a trigger of a location view waits only for the click", "trig", 0, false,
         [](HintTest& t, TProfile*) {
             t.Game(2).Location = true;
             t.entries = {Entry("trig", 2)};
         },
         false, true},
        {"a trigger of a sub-game still to play", "trig", 0, false,
         [](HintTest& t, TProfile*) {
             t.Game(2).sub_game = true;
             t.entries = {Entry("trig", 2)};
         },
         true, false},
        {"a sub-game of type 29 never counts", "trig", 0, false,
         [](HintTest& t, TProfile*) {
             t.Game(2).sub_game = true;
             t.Game(2).game_type = 29;
             t.entries = {Entry("trig", 2)};
         },
         false, false},
        {"a disabled trigger opens nothing", "trig", 0, true,
         [](HintTest& t, TProfile*) {
             t.Game(2).sub_game = true;
             t.entries = {Entry("trig", 2)};
         },
         false, false},
        {"a disabled trigger the profile activated", "trig", 0, true,
         [](HintTest& t, TProfile* p) {
             t.Game(2).sub_game = true;
             t.entries = {Entry("trig", 2)};
             p->progress.activated_objects[1].insert("trig");
         },
         true, false},
        {"a count from another game moves the trigger to its entry's state", "trig", 0, false,
         [](HintTest& t, TProfile* p) {
             t.Game(2).sub_game = true;
             t.entries = {Entry("trig", 2, false, 1)};
             p->progress.iterated_objects[1]["trig"] = {1, 0};
         },
         true, false},
        {"a mini-window game outside a hint's lookup", "trig", 0, false,
         [](HintTest& t, TProfile*) {
             t.SceneOf(2, "c1");
             t.entries = {Entry("trig", 2, true)};
         },
         false, false},
        {"a mini-window game with a click left, during a hint's lookup", "trig", 0, false,
         [](HintTest& t, TProfile*) {
             t.SceneOf(2, "c1");
             t.entries = {Entry("trig", 2, true)};
             t.lookup = true;
         },
         true, false},
        {"a mini-window game with nothing left, during a hint's lookup", "trig", 0, false,
         [](HintTest& t, TProfile*) {
             t.SceneOf(2, "two");
             t.entries = {Entry("trig", 2, true)};
             t.lookup = true;
         },
         false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_ProfileManager.Reset();
        ClearSceneLayoutCache();
        TProfile* p = MakeProfile();
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 5; ++i) {
            // A new TGame removes the flags and the layout path of the case before, and its number
            // has to be written again because entries find their game by it.
            Game(i) = TGame();
            Game(i).n = i;
        }
        entries.clear();
        lookup = false;
        if (c.setUp)
            c.setUp(*this, p);
        TestFindGame game;
        game.record = &Game(1);
        game.hintLookupRunning = lookup;
        const THidingObjectDesc* desc = g_worldObjectManager.GetDescByType(c.type);
        ASSERT_NE(desc, nullptr);
        THOObject placed;
        placed.name = c.type;
        placed.current_state = c.state;
        placed.disable = c.disabled;
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // really writes the output, for false as well as for true.
        bool cursorOnly = !c.cursorOnly;
        EXPECT_EQ(game.IsObjectStillActive(*desc, placed, entries, 1, &cursorOnly), c.active);
        EXPECT_EQ(cursorOnly, c.cursorOnly);

        // The same object live in the scene: only the trigger that waits for the click alone counts.
        game.subGames = entries;
        // The live object is made by the description's name, while the table gives the type; for
        // "click1" that name is "c1".
        std::vector<CWorldObject*> live = Place(game, {desc->name});
        ASSERT_NE(live[0], nullptr);
        // State and enabled flag are copied to the live object, so both questions are asked about
        // the same situation.
        live[0]->state_index = c.state;
        live[0]->enabled = !c.disabled;
        // The expression is true in a single row, the trigger of a location view. An object that
        // offers something of its own answers false here, although IsObjectStillActive calls it
        // active.
        EXPECT_EQ(game.IsPlacedObjectActive(live[0]), !c.active && c.cursorOnly);
        g_worldObjectManager.DestroyGameFields(&game);
    }
}

// Whether the game a sub-game opens still has work: only while a hint looks for its target; a game
// without a layout counts as having work; an object waiting for an action or a held item, or every
// object at its last state, gives work; an object waiting for an item the player does not hold in full
// outweighs the actions.
TEST_F(HintTest, AGameIsStillActiveWhileAHintLooksAndItsLayoutHasWork) {
    struct TCase {
        const char* name;
        bool lookup;
        const char* object; // the layout's one object; null for no layout
        int state;
        int iterated;
        int held;
        bool active;
    };
    // The type two has two states. Placed at 0 it is before its end and gives no work, at 1 it is
    // at its end, and a count of 1 moves it from 0 to 1. The row for the door holds both parts of
    // the item, so it counts as work.
    const TCase cases[] = {
        {"outside a hint's lookup", false, "click1", 0, 0, 0, false},
        {"a game without a layout", true, nullptr, 0, 0, 0, true},
        {"an object waiting for a click", true, "click1", 0, 0, 0, true},
        {"an object before its last state with nothing to do", true, "two", 0, 0, 0, false},
        {"every object at its last state", true, "two", 1, 0, 0, true},
        {"a count from elsewhere brings the object to its end", true, "two", 0, 1, 0, true},
        {"an item waited for and held in full", true, "door", 0, 0, 2, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_ProfileManager.Reset();
        ClearSceneLayoutCache();
        TProfile* p = MakeProfile();
        ASSERT_NE(p, nullptr);
        // A fresh game has no layout path, so a row without an object needs nothing more to stand
        // for a game without a layout.
        Game(3) = TGame();
        Game(3).n = 3;
        if (c.object)
            SceneOf(3, c.object, c.state);
        // The count is stored under the number of the game asked about, 3, and not under that of
        // the running game, 1.
        if (c.iterated)
            p->progress.iterated_objects[3][c.object] = {c.iterated, 0};
        if (c.held)
            Hold(p, "key_item", c.held);
        TestFindGame game;
        game.record = &Game(1);
        game.hintLookupRunning = c.lookup;
        EXPECT_EQ(game.IsGameStillActive(&Game(3)), c.active);
    }
    TestFindGame game;
    game.hintLookupRunning = true;
    // The lookup is switched on here, so the false answer comes from the missing game and not from
    // the lookup rule of the first row.
    EXPECT_FALSE(game.IsGameStillActive(nullptr));
}

// The hint's arrow to a way into a location view: a trigger whose entry is not marked for the cursor
// gets it too when the view is all it offers, and not while it offers something else.
TEST_F(HintTest, ATriggerThatOffersOnlyItsViewGetsTheArrow) {
    Profile();
    g_GameParams.life_time_hint_arrow = 2.0f;
    TestFindGame game;
    game.record = &Game(1);
    Game(2).Location = true;
    // The entry keeps only_cursor unset, unlike in the earlier test of the trigger arrows, so the
    // arrow depends on what the trigger offers.
    game.subGames = {Entry("trig", 2)};
    std::vector<CWorldObject*> o = Place(game, {"trig"});
    game.AddSubGameTriggerArrow();
    ASSERT_EQ(game.hintArrows.size(), 1u);
    EXPECT_FLOAT_EQ(game.hintArrows[0].position.x, 40.0f);

    // Once the view's game is a sub-game still to play, the trigger offers that game instead.
    game.hintArrows.clear();
    // Location stays set. The sub_game flag alone gives the trigger something else to offer, and
    // that takes the arrow away.
    Game(2).sub_game = true;
    game.AddSubGameTriggerArrow();
    EXPECT_TRUE(game.hintArrows.empty());
}

// The progress values of the sub-location's games as the controller reports them.
class ProgressScreen : public IGameScreenServices {
public:
    std::map<int, int> progress;
    int GetGameStateInProfile(int n) override {
        // A lookup with find leaves the map as it is. A game that was not entered answers 0, so it
        // counts as not completed; 2 is the value for completed in the test below.
        auto it = progress.find(n);
        return it == progress.end() ? 0 : it->second;
    }
};

// The button to the other location views: an arrow at each opening object that stands in its entry's
// state on a way into a location view of the sub-location not yet completed, at its state's arrow place
// and turn; another click revives an arrow already there instead of adding a second one.
TEST_F(HintTest, MoveLocationArrowsPointAtTheOpenWaysIntoOtherViews) {
    ProgressScreen screen;
    g_GameScreenServices = &screen;
    g_GameParams.life_time_hint_arrow = 2.0f;
    TestFindGame game;
    game.record = &Game(1);
    Game(2).Location = true;
    Game(3).Location = true;
    screen.progress[3] = 2;
    // The same trigger appears twice, first for state 1 and then for state 0. The first entry does
    // not fit, so the arrow also proves that the search goes on past it.
    game.subGames = {Entry("trig", 2, false, 1), Entry("trig", 2), Entry("gate", 3), Entry("hatch", 4),
                     Entry("missing", 2)};
    Place(game, {"trig", "gate", "hatch"});

    // The trigger's way only: the gate's view is completed, the hatch's game is no view, the first entry
    // waits for another state and nothing of the last entry's type is in the game.
    game.ShowMoveLocations();
    ASSERT_EQ(game.hintArrows.size(), 1u);
    EXPECT_FLOAT_EQ(game.hintArrows[0].position.x, 40.0f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].position.y, 50.0f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].angle, 1.5f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].life, 2.0f);
    EXPECT_TRUE(game.hintArrows[0].active);

    // Once the gate's view is open again its arrow joins; the trigger's arrow, fading out, comes back
    // with a fresh life in its place.
    screen.progress[3] = 1;
    // Puts the arrow into the middle of its fade-out by hand: no longer active, no life left,
    // alpha at 100. The value 100 is neither 0 nor 255, so a restart of the fade would show.
    game.hintArrows[0].active = false;
    game.hintArrows[0].life = 0.0f;
    game.hintArrows[0].alpha = 100.0f;
    game.ShowMoveLocations();
    ASSERT_EQ(game.hintArrows.size(), 2u);
    EXPECT_TRUE(game.hintArrows[0].active);
    EXPECT_FLOAT_EQ(game.hintArrows[0].life, 2.0f);
    EXPECT_FLOAT_EQ(game.hintArrows[0].alpha, 100.0f) << "a revived arrow goes on from where it stood";
    // The gate's arrow is added behind the one already there, so the trigger's arrow keeps index
    // 0.
    EXPECT_FLOAT_EQ(game.hintArrows[1].position.x, 300.0f);
    EXPECT_FLOAT_EQ(game.hintArrows[1].angle, 0.5f);
    // With both arrows already in the list, another click must leave the count at two.
    game.ShowMoveLocations();
    EXPECT_EQ(game.hintArrows.size(), 2u);

    // Without a current sub-location no way is known.
    game.hintArrows.clear();
    // The entries and objects are still in place, so the empty list afterwards is due to the
    // missing sub-location alone.
    g_PlayState.currentSubLocation = nullptr;
    game.ShowMoveLocations();
    EXPECT_TRUE(game.hintArrows.empty());
}

} // namespace
