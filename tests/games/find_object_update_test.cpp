// The hidden-object game's per-frame update on a small play screen: the click needs a frame with the
// button up before it, the penalty and the play screen's widgets hold clicks back, the tutorial's filter,
// objects leading to another sub-location, the state-control cheat and the object overlay, the debug
// lists of the location's games, wrong-click marks and the timers of revealed secret objects.
#include "controller/hint_behavior_manager.h"
#include "controller/play_state.h"
#include "fixtures/frame_mouse.h"
#include "games/find_object.h"
#include "games/null_game_presenter.h"
#include "games/sub_location_conditions.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_fixture.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/draw_helpers.h"
#include "world/world_fixture.h"

#include "fixtures/play_state_reset.h"
#include "square_picking.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using UpdateGame = SquarePicking<CFindObject>;

// Objects of the scene: name, type, number of states, where it stands.
struct TPlaced {
    const char* name;
    const char* type;
    int states;
    float x, y;
    const char* mode = "";
};

// Layouts come from disk through the file-system plug-in; the object files from memory through the
// engine's load hook, since object files are named inside the data root.
class FindObjectUpdate : public GuiTest, protected MemoryFiles {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        InstallMemoryFiles(engine);
        SetWorldGame(&worldGame);
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_GameParams = TGameParams();
        g_GameParams.max_false_clicks = 3;
        g_GameParams.time_blocked_false_clicks = 1.0f;
        ResetPlayState();
        g_worldObjectManager.Reset();
        g_ProfileManager.Reset();
        g_HintBehaviorManager.Reset();
        SubLocationConditionTable.clear();
        g_objectDebugOverlay = false;
        g_debugListActive[0] = g_debugListActive[1] = false;
        g_misclickEmitter = -1;
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "rank"));
        g_ProfileManager.SetCurrentName(L"Ann");
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        profile->settings.difficulty = 0;
    }
    void TearDown() override {
        game.reset();
        g_HintBehaviorManager.Reset();
        g_worldObjectManager.Reset();
        SetWorldGame(nullptr);
        ResetPlayState();
        SubLocationConditionTable.clear();
        g_ProfileManager.Reset();
        g_objectDebugOverlay = false;
        g_debugListActive[0] = g_debugListActive[1] = false;
        GuiTest::TearDown();
        Files().clear();
    }

    // The play screen (the engine's mouse stays inside 800 x 600): the right menu (400 x 100 at the bottom
    // right, with its menu button to its left), a small layer-2 button, the tutorial's balloon with its OK
    // button and the two developer texts, and what the test adds.
    void LoadScreen(const std::string& more = std::string()) {
        const std::string splash = WriteFile(
            "splash.xml", Layout("<ctrls>" + Ctrl("BackGround", "button_ok", 0, 0, 10, 10) + "</ctrls>"));
        const std::string menu =
            WriteFile("menu.xml", Layout("<ctrls>" + Ctrl("BackGround", "ButtonMenu", -60, 0, 40, 40) +
                                         Ctrl("Text", "remaining_obj", 8, 8, 80, 20) + "</ctrls>"));
        Files()[Path("gui.res")] = SpriteScript();
        ASSERT_TRUE(LoadLayout(
            "<ctrls>" +
            Ctrl("BackGround", "right_menu", 400, 500, 400, 100, "<ext_path>" + menu + "</ext_path>") +
            Ctrl("BackGround", "layer_button", 100, 300, 40, 40) +
            Ctrl("BackGround", "hint_splash", 0, 0, 20, 20,
                 "<visible>0</visible><ext_path>" + splash + "</ext_path>") +
            Ctrl("Text", "game_state_control", 0, 580, 10, 10, "<visible>0</visible>") +
            Ctrl("Text", "game_obj_state", 20, 580, 10, 10, "<visible>0</visible>") + more + "</ctrls>"));
        // The play screen's widgets are hit where they were last drawn.
        g_GuiManager.Render();
    }

    // Loads the descriptions of the objects (each state plain), places them in a field of a new game and
    // lists the types given as the game's search list.
    void MakeGame(const std::vector<TPlaced>& placed, const std::string& finds) {
        std::string list = "<Objects>";
        for (const TPlaced& p : placed) {
            std::string states;
            for (int i = 0; i < p.states; ++i)
                states += std::string("<state><mode>") + p.mode + "</mode></state>";
            const std::string file = std::string("o/") + p.name + ".xml";
            Files()[file] =
                std::string("<Object><name>") + p.name + "</name><name_desc>" + p.name +
                "</name_desc><type>" + p.type + "</type><states>" + states +
                "</states><sprite>pic.png</sprite><layer>1</layer><hide_alpha>255</hide_alpha></Object>";
            list += "<Object>" + file + "</Object>";
        }
        list += "</Objects>";
        Files()["loc/Objects.xml"] = list;
        Files()["loc/Objects.res"] = "";
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
        game = std::make_unique<UpdateGame>();
        TWorldField layout;
        layout.rect = {0, 0, 1024, 768};
        ASSERT_NE(g_worldObjectManager.AddField(layout, game.get()), nullptr);
        for (const TPlaced& p : placed) {
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(p.name, p.x, p.y, game.get());
            ASSERT_NE(o, nullptr) << p.name;
            o->GetDesc()->decor = false;
            objects[p.name] = o;
        }
        ASSERT_TRUE(game->Init());
        game->listWidget = &game->list;
        game->findCount = 5;
        game->BuildFindList(finds);
    }

    // One frame as the controller runs it; the engine then forgets this frame's keys.
    void Step(float dt = 1.0f / 60.0f) {
        BeginTestFrame(input, engine, &guitest::QueryHeld);
        if (takeClicks != EClickOwner::None && engine->Input_KeyPressed(1))
            input.click.Take(takeClicks, "before the game");
        game->Step(dt, input);
        engine->Input_ClearQueue();
    }
    // Moves the pointer, then a frame with the button down and one with it up.
    void ClickScene(float x, float y) {
        MoveMouse(x, y);
        Step();
        Button(true);
        Step();
        Button(false);
        Step();
    }
    bool InScene(const char* name) { return g_worldObjectManager.LookupLiveObject(objects[name]) != nullptr; }

    // One frame as the shell runs it: the frame's input record begun once and handed to the GUI's update
    // (its widgets and its top dialog take their clicks on it), then to the game's; the widgets are drawn
    // (they are hit where they were last drawn) and the engine forgets the frame's keys.
    void ShellFrame(float dt = 1.0f / 60.0f) {
        engine->Timer_Advance(dt);
        BeginTestFrame(input, engine, &guitest::QueryHeld);
        g_GuiManager.Update(dt, input);
        game->Step(dt, input);
        g_GuiManager.Render();
        engine->Input_ClearQueue();
    }
    // The pointer rests on a point for a frame, a press and release within the next one, one frame more.
    void ShellTap(float x, float y) {
        MoveMouse(x, y);
        ShellFrame();
        Button(true);
        Button(false);
        ShellFrame();
        ShellFrame();
    }

    // Who takes every press before the game updates, as the GUI does before the scene.
    EClickOwner takeClicks = EClickOwner::None;
    // The frame's input record, as the shell keeps it and the controller hands it to the game.
    TFrameInput input;

    ::FakeGame worldGame;
    TProfile* profile = nullptr;
    std::unique_ptr<UpdateGame> game;
    std::map<std::string, CWorldObject*> objects;
};

const std::vector<TPlaced> kTwoListed = {{"apple", "t_apple", 1, 100, 100}, {"cup", "t_cup", 1, 200, 100}};

TEST_F(FindObjectUpdate, AClickFindsMissesOrBelongsToTheScreen) {
    // Where a widget stands, the cup is put under it: a held-back click neither finds it nor misses.
    struct Case {
        float x, y;
        bool cupUnder;
        bool found;
        int misses;
        const char* what;
    } cases[] = {
        {110, 110, false, true, 0, "a listed object is found"},
        {500, 300, false, false, 1, "a click on nothing is a miss"},
        {610, 550, true, false, 0, "the right menu holds the click"},
        {345, 505, true, false, 0, "so does the menu button"},
        {110, 310, true, false, 0, "and any widget of the play screen"},
    };
    for (const Case& c : cases) {
        LoadScreen();
        MakeGame(kTwoListed, "t_apple#1|t_cup#1");
        if (c.cupUnder)
            objects["cup"]->SetPosition(c.x - 5, c.y - 5);
        ClickScene(c.x, c.y);
        EXPECT_EQ(game->foundCounts.count(c.cupUnder ? "t_cup" : "t_apple") != 0, c.found) << c.what;
        EXPECT_EQ(game->misclicks, c.misses) << c.what;
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// A click that a widget or a dialog took before the game's update is theirs alone: over an object it finds
// nothing, over nothing it is no miss and leaves no mark, pressed and released in one frame (a tap that
// closed a dialog) or in two. The next click, which nobody takes, is the room's again.
TEST_F(FindObjectUpdate, AClickAWidgetOrADialogTookIsNeitherAFindNorAMiss) {
    g_GameParams.ios_test = true;
    for (const EClickOwner owner : {EClickOwner::Widget, EClickOwner::Dialog})
        for (const bool tap : {true, false}) {
            SCOPED_TRACE(std::string(owner == EClickOwner::Widget ? "widget" : "dialog") +
                         (tap ? " tap" : ""));
            LoadScreen();
            MakeGame(kTwoListed, "t_apple#1|t_cup#1");
            takeClicks = owner;
            for (const float x : {110.0f, 500.0f}) {
                MoveMouse(x, x == 500.0f ? 300.0f : 110.0f);
                Step();
                Button(true);
                if (tap)
                    Button(false);
                Step();
                Button(false);
                Step();
                Step();
            }
            EXPECT_TRUE(InScene("apple"));
            EXPECT_EQ(game->misclicks, 0);
            EXPECT_TRUE(game->wrongClickMarks.empty());
            takeClicks = EClickOwner::None;
            ClickScene(500, 300);
            EXPECT_EQ(game->misclicks, 1);
            EXPECT_EQ(game->wrongClickMarks.size(), 1u);
            ClickScene(110, 110);
            EXPECT_FALSE(InScene("apple"));
            game.reset();
            g_worldObjectManager.Reset();
        }
}

// A button's click handler that puts the button away, as the play screen's switch buttons do.
void HideClickedWidget(void* source, void*) {
    static_cast<CBaseGui*>(source)->SetVisible(false);
}

// A tap on a button that puts itself away, or on the OK button of a dialog that the tap closes, leaves no
// widget over the point by the time the game updates in the same frame; the widget took the click on the
// frame's record, so over an object it finds nothing and over nothing it is no miss. The same tap once the
// widget is gone is the room's.
TEST_F(FindObjectUpdate, ATapThatPutsAWidgetAwayIsNeitherAFindNorAMissInTheRoom) {
    g_GameParams.ios_test = true;
    const std::string okLayout = WriteFile(
        "note.xml", Layout("<ctrls>" +
                           Ctrl("Button", "ok", 10, 50, 40, 40,
                                "<id>1</id><unique_name>u_ok</unique_name><sprites><spt>b</spt></sprites>") +
                           "</ctrls>"));
    const std::string widgets =
        Ctrl("Button", "switch_button", 300, 400, 40, 40,
             "<unique_name>u_switch</unique_name><sprites><spt>a</spt><spt>b</spt><spt>c</spt><spt>d</spt>"
             "<spt>e</spt></sprites>") +
        Ctrl("Dialog", "note_dialog", 450, 250, 100, 80,
             "<visible>0</visible><ext_path>" + okLayout +
                 "</ext_path><ok_id>1</ok_id><cancel_id>2</cancel_id>");
    struct Case {
        const char* what;
        bool dialog;
        float x, y;
    } cases[] = {
        {"a button that hides itself", false, 310, 410},
        {"the OK button of a dialog it closes", true, 470, 310},
    };
    for (const Case& c : cases)
        for (const bool overObject : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (overObject ? ", over the apple" : ", over nothing"));
            LoadScreen(widgets);
            MakeGame(kTwoListed, "t_apple#1|t_cup#1");
            if (overObject)
                objects["apple"]->SetPosition(c.x - 5, c.y - 5);
            CBaseGui* button = Find("switch_button");
            auto* dialog = FindAs<CXDialog>("note_dialog");
            ASSERT_NE(button, nullptr);
            ASSERT_NE(dialog, nullptr);
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, button, nullptr,
                                        &HideClickedWidget);
            if (c.dialog) {
                dialog->Open();
                ASSERT_EQ(GetTopDialog(), dialog);
            }

            ShellTap(c.x, c.y);
            // The widget acted on the tap: the point is the room's in the game's update of that frame.
            EXPECT_FALSE(c.dialog ? dialog->visible : button->visible);
            EXPECT_EQ(GetTopDialog(), nullptr);
            EXPECT_EQ(input.click.Owner(), EClickOwner::None) << "the frame after the release";
            EXPECT_TRUE(InScene("apple"));
            EXPECT_EQ(game->misclicks, 0);
            EXPECT_TRUE(game->wrongClickMarks.empty());

            ShellTap(c.x, c.y);
            EXPECT_EQ(InScene("apple"), !overObject);
            EXPECT_EQ(game->misclicks, overObject ? 0 : 1);
            game.reset();
            g_worldObjectManager.Reset();
        }
}

TEST_F(FindObjectUpdate, AButtonHeldWhenTheGameOpensDoesNotClick) {
    LoadScreen();
    MoveMouse(110, 110);
    Button(true);
    MakeGame(kTwoListed, "t_apple#1|t_cup#1");
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(InScene("apple")) << "the press began before the game";
    EXPECT_EQ(game->misclicks, 0);
    Button(false);
    Step();
    Button(true);
    Step();
    EXPECT_FALSE(InScene("apple"));
    EXPECT_EQ(game->foundCounts["t_apple"], 1);
    // Held on, the button clicks no second time.
    MoveMouse(210, 110);
    Step();
    Step();
    EXPECT_TRUE(InScene("cup"));
}

TEST_F(FindObjectUpdate, NothingReactsDuringThePenalty) {
    LoadScreen();
    MakeGame(kTwoListed, "t_apple#1|t_cup#1");
    for (int i = 0; i < 3; ++i)
        ClickScene(500, 300);
    ASSERT_TRUE(game->penaltyRunning);
    ASSERT_GT(game->penaltyTime, 0.9f);
    const int misses = game->misclicks;
    ClickScene(110, 110);
    ClickScene(500, 300);
    EXPECT_TRUE(InScene("apple"));
    EXPECT_EQ(game->misclicks, misses);
    // Once the penalty has run out the scene answers again.
    MoveMouse(110, 110);
    Step(1.0f);
    EXPECT_FALSE(game->penaltyRunning);
    ClickScene(110, 110);
    EXPECT_FALSE(InScene("apple"));
}

TEST_F(FindObjectUpdate, ObjectsOfTheOtherSearchModeFadesAndArrowsAreNotClickable) {
    struct Case {
        bool freeSearch;
        int clickType;
        float arrowAlpha;
        float fade;
        bool found;
        const char* what;
    } cases[] = {
        {false, 0, 0, 255, true, "a plain object"},
        {false, 1, 0, 255, false, "marked for free search, in the story"},
        {false, 2, 0, 255, true, "marked for the story, in the story"},
        {true, 2, 0, 255, false, "marked for the story, in free search"},
        {true, 1, 0, 255, true, "marked for free search, in free search"},
        {false, 0, 120, 255, false, "a hint arrow shows"},
        {false, 0, 0, 128, false, "the backdrop fades"},
        {false, 0, 0, 0, true, "the backdrop is gone"},
    };
    for (const Case& c : cases) {
        LoadScreen();
        MakeGame(kTwoListed, "t_apple#1|t_cup#1");
        g_PlayState.freeSearchMode = c.freeSearch;
        objects["apple"]->click_type = c.clickType;
        game->arrowAlpha = c.arrowAlpha;
        g_backdropAlpha = c.fade;
        ClickScene(110, 110);
        EXPECT_EQ(!InScene("apple"), c.found) << c.what;
        game.reset();
        g_worldObjectManager.Reset();
        ResetPlayState();
        g_backdropAlpha = 0.0f;
    }
}

// A tutorial host with a profile and the tutorial switched on.
class TutorialOn : public ITutorialHost {
public:
    bool HasProfile() override { return true; }
    bool TutorialOption() override { return true; }
};

TEST_F(FindObjectUpdate, TheTutorialStepFiltersClicks) {
    LoadScreen();
    MakeGame({{"apple", "t_apple", 1, 100, 100},
              {"cup", "t_cup", 1, 200, 100},
              {"lock", "t_lock", 1, 300, 100},
              {"part", "t_part", 1, 400, 100}},
             "t_apple#1|t_cup#1");
    TutorialOn host;
    g_HintBehaviorManager.SetHost(&host);
    g_HintBehaviorManager.Blocks().assign(1, THintBlock());
    g_HintBehaviorManager.Blocks()[0].steps.assign(1, THintStep());
    THintStep& step = g_HintBehaviorManager.Blocks()[0].steps[0];
    CBaseGui* splash = g_GuiManager.FindWidget(2, "hint_splash");
    ASSERT_NE(splash, nullptr);
    // The lock's state takes the apple; the lock is the receiver of combination 4 and the part its part.
    objects["lock"]->GetDesc()->states[0].inventory_cast_set = {"t_apple"};
    objects["lock"]->receiver_mutex = 0;
    objects["part"]->combi_mutex = 4;
    CWorldObject* apple = objects["apple"];
    CWorldObject* part = objects["part"];
    struct Case {
        int kind;
        const char* first;
        bool splashShown;
        bool splashEnabled;
        CWorldObject* object;
        bool clickable;
        const char* what;
    } cases[] = {
        {9, "", true, true, nullptr, false, "the balloon waits for OK, even over nothing"},
        {9, "", false, true, apple, true, "OK step without its balloon"},
        {16, "", false, false, apple, false, "two items are to be combined"},
        {36, "", false, false, apple, false, "zoom in"},
        {38, "", false, false, apple, false, "zoom move"},
        {11, "t_apple", false, false, apple, true, "the part to drag"},
        {11, "t_cup", false, false, apple, false, "another part to drag"},
        {22, "", false, true, apple, false, "the inventory is to be opened"},
        {22, "", false, false, apple, true, "the inventory step without its balloon"},
        {25, "t_lock", false, true, apple, true, "the lock takes the apple"},
        {25, "t_cup", false, true, apple, false, "the cup takes nothing"},
        {25, "t_apple", false, true, apple, true, "the item itself"},
        {25, "t_cup", false, false, apple, true, "use step without its balloon"},
        {26, "t_apple", false, false, apple, true, "the palette's object"},
        {26, "t_cup", false, false, apple, false, "another palette object"},
        {13, "t_cup", false, false, nullptr, true, "a click on nothing"},
    };
    for (const Case& c : cases) {
        step.showTypeIndex = c.kind;
        step.desc.param1 = c.first;
        splash->visible = c.splashShown;
        splash->enabled = c.splashEnabled;
        EXPECT_EQ(game->IsObjectClickable(c.object), c.clickable) << c.what;
    }
    // Building a combination: only a part of every named receiver.
    splash->visible = false;
    step.showTypeIndex = 12;
    step.desc.param1 = "t_lock";
    objects["lock"]->receiver_mutex = 4;
    EXPECT_TRUE(game->IsObjectClickable(part));
    EXPECT_FALSE(game->IsObjectClickable(apple));

    // A step of kind 35 holds every scene click back: no find and no miss.
    step.showTypeIndex = 35;
    ClickScene(110, 110);
    EXPECT_TRUE(InScene("apple"));
    EXPECT_EQ(game->misclicks, 1) << "with the object held back the click found nothing";
    step.showTypeIndex = TutorialEventFindObject;
    step.desc.param1 = "t_apple";
    ClickScene(110, 110);
    EXPECT_FALSE(InScene("apple"));
    g_HintBehaviorManager.SetHost(nullptr);
}

TEST_F(FindObjectUpdate, AnObjectLeadingToAnotherSubLocationRequestsIt) {
    struct Case {
        bool subLocationExists;
        bool savedUndone;
        int cursor;
        int requested;
        const char* what;
    } cases[] = {
        {true, false, 6, 2, "an enabled sub-location is requested"},
        {false, false, 0, -1, "a sub-location the location does not enable is refused"},
        {false, true, 6, -1, "a started one still shows the way, but the click is refused while disabled"},
        {true, true, 6, 2, "a started and enabled one is requested"},
    };
    for (const Case& c : cases) {
        LoadScreen();
        g_PlayState.currentLocation = TLocation();
        g_PlayState.currentLocation.Location.resize(1);
        g_PlayState.currentLocation.Location[0].n = 1;
        if (c.subLocationExists) {
            g_PlayState.currentLocation.Location.resize(2);
            g_PlayState.currentLocation.Location[1].n = 2;
        }
        profile->progress.sub_location_states.clear();
        if (c.savedUndone)
            profile->progress.sub_location_states[2].done_flag = false;
        MakeGame({{"door", "t_door", 1, 100, 100}, {"cup", "t_cup", 1, 200, 100}}, "t_cup#1");
        TSubGameDesc entry;
        entry.clk_object = "t_door";
        entry.sublocation = 2;
        game->subGames = {entry};
        MoveMouse(110, 110);
        Step();
        EXPECT_EQ(game->cursor, c.cursor) << c.what;
        ClickScene(110, 110);
        EXPECT_EQ(game->requestedSubLocation, c.requested) << c.what;
        EXPECT_EQ(game->misclicks, c.requested != -1 ? 0 : 1) << c.what << ": handled, or a miss";
        EXPECT_TRUE(InScene("door")) << c.what;
        game.reset();
        g_worldObjectManager.Reset();
    }
}

TEST_F(FindObjectUpdate, CheatKeysStepTheObjectUnderTheMouse) {
    LoadScreen();
    MakeGame({{"chest", "t_chest", 3, 100, 100}}, "");
    CWorldObject* chest = objects["chest"];
    auto* control = dynamic_cast<CText*>(g_GuiManager.FindWidget(2, "game_state_control"));
    auto* state = dynamic_cast<CText*>(g_GuiManager.FindWidget(2, "game_obj_state"));
    ASSERT_NE(control, nullptr);
    ASSERT_NE(state, nullptr);
    MoveMouse(110, 110);
    struct Case {
        bool cheat;
        int key;
        int before;
        int after;
        const char* what;
    } cases[] = {
        {false, 33, 0, 0, "without the cheat the keys do nothing"},
        {true, 33, 0, 1, "next state"},
        {true, 33, 2, 2, "no state after the last"},
        {true, 34, 2, 1, "one state back"},
        {true, 34, 0, 0, "no state before the first"},
        {false, 34, 2, 2, "without the cheat, not back either"},
    };
    for (const Case& c : cases) {
        g_GuiFrame.cheatsOn = c.cheat;
        chest->state_index = c.before;
        Key(c.key);
        Step();
        EXPECT_EQ(chest->state_index, c.after) << c.what;
        EXPECT_EQ(control->text, c.cheat ? L"State Control Enable: On" : L"State Control Enable: Off")
            << c.what;
        EXPECT_TRUE(control->visible);
    }
    EXPECT_EQ(chest->previous_state_index, 2) << "stepping back keeps the state it left";

    // Key 121 switches the overlay only with the cheat on; the overlay names the object under the mouse.
    g_GuiFrame.cheatsOn = false;
    Key(121);
    Step();
    EXPECT_FALSE(g_objectDebugOverlay);
    EXPECT_TRUE(state->visible);
    EXPECT_EQ(state->text, L"");
    g_GuiFrame.cheatsOn = true;
    game->record = nullptr;
    Key(121);
    Step();
    EXPECT_TRUE(g_objectDebugOverlay);
    EXPECT_EQ(state->text, L"Object : chest Current State: 2 Is Enabled: 1 desc: t_chest Game Num: -1");
    MoveMouse(500, 300);
    Step();
    EXPECT_FALSE(state->visible) << "nothing under the mouse";
    Key(121);
    Step();
    EXPECT_FALSE(g_objectDebugOverlay);
}

TEST_F(FindObjectUpdate, TheDebugListsSwitchGamesAndHoldTheScene) {
    LoadScreen();
    MakeGame(kTwoListed, "t_apple#1|t_cup#1");
    TSubLocation sub;
    sub.n = 0;
    for (auto [n, type] : std::vector<std::pair<int, int>>{{10, 0}, {11, 40}, {12, 4}, {13, 13}}) {
        TGame g;
        g.n = n;
        g.game_type = type;
        g.game_name = "game" + std::to_string(n);
        sub.Games.push_back(g);
    }
    g_PlayState.currentSubLocation = &sub;
    // Hidden-object scenes (10, 12) in the left list, mini-games (11, 13) in the right one, one line each
    // under the title: the second line of the right list is game 13.
    const float right = 340 + 10, secondLine = 60 + 2 * 20 + 5;
    g_objectDebugOverlay = false;
    MoveMouse(right, secondLine);
    Button(true);
    game->RenderDebugObjectList();
    EXPECT_EQ(game->requestedNextGame, -1) << "no lists without the overlay";
    EXPECT_FALSE(g_debugListActive[1]);
    Button(false);
    engine->Input_ClearQueue();

    g_objectDebugOverlay = true;
    game->RenderDebugObjectList();
    EXPECT_TRUE(g_debugListActive[1]);
    EXPECT_FALSE(g_debugListActive[0]);
    EXPECT_EQ(game->requestedNextGame, -1) << "resting on a line is no click";
    Button(true);
    game->RenderDebugObjectList();
    EXPECT_EQ(game->requestedNextGame, 13);
    // While the pointer rests on a list the scene takes no click.
    Button(false);
    engine->Input_ClearQueue();
    objects["apple"]->SetPosition(right - 5, secondLine - 5);
    game->RenderDebugObjectList();
    Button(true);
    Step();
    EXPECT_TRUE(InScene("apple"));
    EXPECT_EQ(game->misclicks, 0);
    g_PlayState.currentSubLocation = nullptr;
}

TEST_F(FindObjectUpdate, WrongClickMarksWhereAClickFoundNothing) {
    g_GameParams.ios_test = true;
    struct Case {
        float x, y;
        bool touch;
        size_t marks;
        const char* what;
    } cases[] = {
        {500, 300, true, 1, "a click on nothing"},
        {110, 110, true, 0, "a click on an object"},
        {610, 550, true, 0, "a click on the right menu"},
        {110, 310, true, 0, "a click on a widget of the play screen"},
        {500, 300, false, 0, "not on a desktop build"},
    };
    for (const Case& c : cases) {
        g_GameParams.ios_test = c.touch;
        LoadScreen();
        MakeGame(kTwoListed, "t_apple#1|t_cup#1");
        ClickScene(c.x, c.y);
        ASSERT_EQ(game->wrongClickMarks.size(), c.marks) << c.what;
        if (c.marks) {
            EXPECT_EQ(game->wrongClickMarks[0].x, c.x);
            EXPECT_EQ(game->wrongClickMarks[0].y, c.y);
        }
        game.reset();
        g_worldObjectManager.Reset();
    }
    // No mark while the tutorial's balloon shows.
    g_GameParams.ios_test = true;
    LoadScreen();
    MakeGame(kTwoListed, "t_apple#1|t_cup#1");
    g_GuiManager.FindWidget(2, "hint_splash")->visible = true;
    ClickScene(500, 300);
    EXPECT_TRUE(game->wrongClickMarks.empty());
}

TEST_F(FindObjectUpdate, AWrongClickMarkGrowsHoldsAndFades) {
    g_GameParams.ios_test = true;
    g_GameParams.DragObjectTouchYOffset = 30;
    CFindObject marks;
    marks.AddWrongClickMark(qelVector(50, 80), true);
    ASSERT_EQ(marks.wrongClickMarks.size(), 1u);
    EXPECT_EQ(marks.wrongClickMarks[0].y, 50.0f) << "raised by the touch offset";
    // Time in 10 ms steps of 12.5 alpha each: full alpha after about 0.2 s, held until 0.5 s, gone about
    // 0.2 s later (each probe within one step of where the hold ends).
    struct Probe {
        int step;
        float alpha; // -1: removed
    } probes[] = {{10, 1.0f + 125.0f},          {21, 255.0f}, {48, 255.0f},
                  {60, 255.0f - 12.5f * 10.5f}, {68, 23.75f}, {72, -1}};
    int done = 0;
    for (const Probe& p : probes) {
        for (; done < p.step; ++done)
            marks.UpdateWrongClickMarks(0.01f);
        if (p.alpha < 0) {
            EXPECT_TRUE(marks.wrongClickMarks.empty()) << "step " << p.step;
        } else {
            ASSERT_EQ(marks.wrongClickMarks.size(), 1u) << "step " << p.step;
            EXPECT_NEAR(marks.wrongClickMarks[0].alpha, p.alpha, 6.5f) << "step " << p.step;
        }
    }
}

TEST_F(FindObjectUpdate, SecretObjectsVanishWhenTheirTimerRunsOut) {
    LoadScreen();
    MakeGame({{"gem", "t_gem", 1, 100, 100},
              {"coin", "t_coin", 1, 200, 100},
              {"ring", "t_ring", 1, 300, 100},
              {"key", "t_key", 1, 400, 100}},
             "");
    // The gem and the coin are revealed secrets with their timers; the ring is still hidden (its timer does
    // not run); the key is revealed without a timer.
    objects["gem"]->hide_object_mutex = -1;
    objects["gem"]->time_secret_last = 0.45f;
    objects["coin"]->hide_object_mutex = -1;
    objects["coin"]->time_secret_last = 2.0f;
    objects["ring"]->hide_object_mutex = 3;
    objects["ring"]->time_secret_last = 0.5f;
    objects["key"]->hide_object_mutex = -1;
    MoveMouse(700, 300);
    for (int i = 0; i < 4; ++i)
        Step(0.1f);
    EXPECT_TRUE(InScene("gem"));
    EXPECT_NEAR(objects["gem"]->time_secret_last, 0.05f, 1e-4);
    Step(0.1f);
    EXPECT_FALSE(InScene("gem"));
    EXPECT_NEAR(objects["coin"]->time_secret_last, 1.5f, 1e-4);
    for (int i = 0; i < 5; ++i)
        Step(0.1f);
    EXPECT_TRUE(InScene("coin"));
    EXPECT_NEAR(objects["coin"]->time_secret_last, 1.0f, 1e-3);
    EXPECT_TRUE(InScene("ring"));
    EXPECT_EQ(objects["ring"]->time_secret_last, 0.5f);
    EXPECT_TRUE(InScene("key"));
}

TEST_F(FindObjectUpdate, ASecretObjectRevealsItsGroup) {
    LoadScreen();
    MakeGame({{"box", "t_box", 1, 100, 100}, {"gem", "t_gem", 1, 200, 100}, {"coin", "t_coin", 1, 300, 100}},
             "");
    objects["box"]->hide_mutex_secret = 7;
    objects["gem"]->hide_object_mutex = 7;
    objects["coin"]->hide_object_mutex = 8;
    ClickScene(110, 110);
    EXPECT_FALSE(InScene("box")) << "taken although not listed";
    EXPECT_EQ(objects["gem"]->hide_object_mutex, -1);
    EXPECT_EQ(objects["coin"]->hide_object_mutex, 8);
    EXPECT_EQ(game->misclicks, 0);
}

TEST_F(FindObjectUpdate, WhileTheBalloonWaitsForOkObjectsRunNoActionOfTheirOwn) {
    for (bool waiting : {false, true}) {
        LoadScreen();
        MakeGame({{"coin", "t_coin", 1, 100, 100, "ToInventory"}, {"cup", "t_cup", 1, 200, 100}}, "t_cup#1");
        g_GuiManager.FindWidget(2, "hint_splash")->visible = waiting;
        ClickScene(110, 110);
        EXPECT_EQ(InScene("coin"), waiting) << (waiting ? "held back" : "taken into the inventory");
        EXPECT_EQ(game->misclicks, waiting ? 1 : 0);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// Notes what the games ask the second prompt dialog to show.
class ClickPrompts : public NullGamePresenter {
public:
    bool ShowPrompt(const TPromt&) override { return false; }
    void EnqueueAchievement(const TAchievementDesc&) override {}
    bool ShowClickPrompt(const TPromt& prompt) override {
        shown.push_back(prompt);
        return true;
    }
    std::vector<TPromt> shown;
};

// A click on either object of a find-and-open pair shows the pair's text at the pair's place: the key's own
// text, the chest's "not yet" text until the key is found and its opening text afterwards. Objects of no
// pair and texts left empty show nothing.
TEST_F(FindObjectUpdate, ClicksOnAFindAndOpenPairShowThePairsText) {
    ClickPrompts prompts;
    IGamePresenter* before = GetGamePresenter();
    SetGamePresenter(&prompts);
    LoadScreen();
    MakeGame({{"key", "t_key", 1, 100, 100},
              {"chest", "t_chest", 1, 200, 100},
              {"cup", "t_cup", 1, 300, 100},
              {"vase", "t_vase", 1, 400, 100}},
             "t_key#1|t_cup#1");
    TGame rec;
    TBlockFindOpen pair;
    pair.find = "t_key";
    pair.open = "t_chest";
    pair.empty_click_text = "Locked.";
    pair.find_click_text = "A key!";
    pair.open_click_text = "The key fits.";
    pair.dlg_pos = qelVector(40, 60);
    TBlockFindOpen silent;
    silent.find = "t_cup";
    silent.open = "t_vase";
    rec.find_open_objects = {pair, silent};
    game->record = &rec;

    struct Click {
        float x, y;
        const char* text; // null: nothing shown
    } clicks[] = {
        {210, 110, "Locked."},      // the chest before the key
        {410, 110, nullptr},        // the vase: its pair has no texts
        {110, 110, "A key!"},       // the key, which is found
        {210, 110, "The key fits."} // the chest once the key is found
    };
    for (const Click& c : clicks) {
        prompts.shown.clear();
        ClickScene(c.x, c.y);
        if (!c.text) {
            EXPECT_TRUE(prompts.shown.empty()) << c.x;
            continue;
        }
        ASSERT_EQ(prompts.shown.size(), 1u) << c.text;
        EXPECT_EQ(prompts.shown[0].text, c.text);
        EXPECT_EQ(prompts.shown[0].position.x, 40.0f);
        EXPECT_EQ(prompts.shown[0].position.y, 60.0f);
    }
    EXPECT_EQ(game->foundCounts.count("t_key"), 1u);
    game->record = nullptr;
    SetGamePresenter(before);
}

TEST_F(FindObjectUpdate, ALocationViewStaysOpenWhileItsObjectsLeadOn) {
    for (bool pending : {false, true}) {
        LoadScreen();
        g_PlayState.currentLocation = TLocation();
        g_PlayState.currentLocation.Location.resize(2);
        g_PlayState.currentLocation.Location[0].n = 1;
        g_PlayState.currentLocation.Location[1].n = 2;
        MakeGame({{"door", "t_door", 1, 100, 100}, {"cup", "t_cup", 1, 200, 100}}, "t_cup#1");
        TGame view;
        view.Location = true;
        game->record = &view;
        if (pending) {
            TSubGameDesc entry;
            entry.clk_object = "t_door";
            entry.sublocation = 2;
            game->subGames = {entry};
        }
        ClickScene(210, 110);
        ASSERT_FALSE(InScene("cup"));
        Step();
        EXPECT_EQ(game->finished, !pending) << (pending ? "the door still leads on" : "nothing leads on");
        EXPECT_FALSE(game->completed && pending);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

} // namespace

namespace {

// With a current sub-location the record's end effect plays before the game counts as completed: until its
// time runs out, or until the player clicks.
TEST_F(FindObjectUpdate, TheLocationEndEffectPlaysBeforeCompletion) {
    for (bool click : {false, true}) {
        LoadScreen();
        MakeGame(kTwoListed, "t_cup#1");
        TSubLocation sub;
        sub.n = 1;
        g_PlayState.currentSubLocation = &sub;
        TGame rec;
        rec.time_win = 0.5f;
        game->record = &rec;
        ClickScene(210, 110);
        ASSERT_FALSE(InScene("cup"));
        // The found object is collected by the world's own update.
        MoveMouse(500, 300);
        for (int i = 0; i < 600 && !g_worldObjectManager.freeObjects.empty(); ++i) {
            g_worldObjectManager.Update(0.05f);
            Step(0.0f);
        }
        ASSERT_TRUE(g_worldObjectManager.freeObjects.empty());
        Step(0.1f);
        EXPECT_EQ(game->endEmitterState, 1);
        EXPECT_FALSE(game->completed) << "the end effect plays first";
        if (click) {
            Button(true);
            Step(0.1f);
            EXPECT_TRUE(game->completed) << "a click ends the effect";
            Button(false);
        } else {
            Step(0.3f);
            EXPECT_FALSE(game->completed);
            Step(0.2f);
            EXPECT_TRUE(game->completed) << "its time has run out";
        }
        Step(0.1f);
        EXPECT_TRUE(game->completed) << "and it stays over";
        EXPECT_EQ(game->endEmitterState, 2);
        g_PlayState.currentSubLocation = nullptr;
        game.reset();
        g_worldObjectManager.Reset();
    }
}

} // namespace
