// The scenario actions of scene objects driven through the hidden-object game's per-frame update on a small
// play screen: each action a state's "mode" names, the automatic scans (timed states, sub-game triggers,
// conversations waiting for a released click), free-search mode and a data file outside the data root.
#include "controller/hint_behavior_manager.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "games/find_object.h"
#include "games/null_game_presenter.h"
#include "gui/base_gui.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_fixture.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "media/avi_object.h"
#include "platform/data_paths.h"
#include "profiles/extras_catalogue.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "world/world_fixture.h"

#include "fixtures/play_state_reset.h"
#include "fixtures/working_folder.h"
#include "square_picking.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using ActionGame = SquarePicking<CFindObject>;

// Notes the conversations and object hints the games ask the dialogs for.
class ActionPresenter : public NullGamePresenter {
public:
    bool ShowPrompt(const TPromt&) override { return false; }
    void EnqueueAchievement(const TAchievementDesc&) override {}
    bool StartConversation(CBaseGui* dialog, const std::string& file) override {
        conversations.push_back(file);
        return dialog != nullptr;
    }
    bool LoadObjectHint(CBaseGui* dialog, const std::string& file) override {
        hints.push_back(file);
        return dialog != nullptr;
    }
    std::vector<std::string> conversations;
    std::vector<std::string> hints;
};

// An object of the scene: its name and type, where it stands and its states (the inner XML of each, its
// elements in the order of the state's record: later ones out of order are not read).
struct TSceneObject {
    std::string name;
    std::string type;
    float x, y;
    std::vector<std::string> states;
};

class FindObjectActions : public GuiTest, protected MemoryFiles {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        InstallMemoryFiles(engine);
        SetWorldGame(&worldGame);
        ResetWorldMediaManagers();
        // The actions' media: the swap sound (a sample not loaded yet) and the movie.
        g_SoundManager.samples["swap"] = 0;
        DeclareWorldMovies({"movie_m"});
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_GameParams = TGameParams();
        ResetPlayState();
        g_worldObjectManager.Reset();
        g_ProfileManager.Reset();
        g_HintBehaviorManager.Reset();
        g_misclickEmitter = -1;
        g_notepadObjectNotes.clear();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "rank"));
        g_ProfileManager.SetCurrentName(L"Ann");
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        SetGamePresenter(&presenter);
    }
    void TearDown() override {
        SetGamePresenter(nullptr);
        CTiegel::DestroyInstance();
        g_ExtrasCatalogue.Reset();
        extrasFolder.reset();
        platform::ForgetDataPathIndex();
        g_GameScreen.separateInventory = false;
        game.reset();
        g_HintBehaviorManager.Reset();
        g_worldObjectManager.Reset();
        ResetWorldMediaManagers();
        SetWorldGame(nullptr);
        ResetPlayState();
        g_ProfileManager.Reset();
        GuiTest::TearDown();
        Files().clear();
    }

public:
    // The play screen: the right menu with the notepad button, the tutorial's hidden balloon and the two
    // hidden dialogs the actions open.
    void LoadScreen() {
        const std::string menu =
            WriteFile("menu.xml", Layout("<ctrls>" + Ctrl("BackGround", "NotepadBtn", 8, 8, 40, 40) +
                                         Ctrl("Button", "TiegelButton", 56, 8, 40, 40) + "</ctrls>"));
        const std::string balloon = WriteFile(
            "balloon.xml", Layout("<ctrls>" + Ctrl("Button", "button_ok", 2, 2, 10, 10) + "</ctrls>"));
        Files()[Path("gui.res")] = SpriteScript();
        ASSERT_TRUE(LoadLayout(
            "<ctrls>" +
            Ctrl("BackGround", "right_menu", 400, 500, 400, 100, "<ext_path>" + menu + "</ext_path>") +
            Ctrl("BackGround", "hint_splash", 0, 0, 20, 20,
                 "<visible>0</visible><ext_path>" + balloon + "</ext_path>") +
            Ctrl("Dialog", "hint_obj_dialog", 600, 0, 100, 100, "<visible>0</visible>") +
            Ctrl("Dialog", "dialog_dialogs_obj", 700, 0, 100, 100, "<visible>0</visible>") + "</ctrls>"));
        g_GuiManager.Render();
    }

    // Loads the descriptions, places the objects in a field of a new game numbered 5 and lists "t_cup".
    void MakeGame(const std::vector<TSceneObject>& placed) {
        std::string list = "<Objects>";
        for (const TSceneObject& p : placed) {
            std::string states;
            for (const std::string& s : p.states)
                states += "<state>" + s + "</state>";
            const std::string file = "o/" + p.name + ".xml";
            Files()[file] = "<Object><name>" + p.name + "</name><name_desc>" + p.name + "</name_desc><type>" +
                            p.type + "</type><states>" + states +
                            "</states><sprite>pic.png</sprite><layer>1</layer><hide_alpha>255</hide_alpha>"
                            "</Object>";
            list += "<Object>" + file + "</Object>";
        }
        list += "</Objects>";
        Files()["loc/Objects.xml"] = list;
        Files()["loc/Objects.res"] = "";
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
        game = std::make_unique<ActionGame>();
        record.n = 5;
        record.back_width = 2048;
        game->record = &record;
        TWorldField layout;
        layout.rect = {0, 0, 1024, 768};
        ASSERT_NE(g_worldObjectManager.AddField(layout, game.get()), nullptr);
        objects.clear();
        for (const TSceneObject& p : placed) {
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(p.name, p.x, p.y, game.get());
            ASSERT_NE(o, nullptr) << p.name;
            o->GetDesc()->decor = false;
            objects[p.name] = o;
        }
        ASSERT_TRUE(game->Init());
        game->listWidget = &game->list;
        game->findCount = 5;
        game->BuildFindList("t_cup#1");
    }

    void Step(float dt = 1.0f / 60.0f) {
        game->Update(dt);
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
    // The crucible of the play screen, not yet handed to the player (its button off).
    void MakeCrucible(bool on) {
        if (!on) {
            CTiegel::DestroyInstance();
            return;
        }
        Files()[kCrucibleFile] = "<Tiegel/>";
        ASSERT_TRUE(CTiegel::Create());
        CTiegel::GetInstance()->SetActive(false);
    }
    // The extras catalogue with three locked elements in each kind a scene object can unlock, read from a
    // data folder of the test's own.
    void MakeExtras(bool on) {
        g_ExtrasCatalogue.Reset();
        extrasFolder.reset();
        platform::ForgetDataPathIndex();
        if (!on)
            return;
        const std::filesystem::path data = Path("extras_data");
        std::filesystem::create_directories(data / "Data/Scripts/Extra");
        std::string main = "<ExtraGroups>";
        for (const char* kind : {"ET_WALLPAPERS", "ET_CONCEPT_ART", "ET_FREE_SEARCH", "ET_PUZZLES"}) {
            const std::string file = std::string("Data/Scripts/Extra/") + kind + ".xml";
            std::ofstream(data / file) << "<Group type=\"" << kind
                                       << "\" enabled=\"1\"><element id=\"0\"/><element id=\"1\"/>"
                                          "<element id=\"2\"/></Group>";
            main += "<Group path=\"" + file + "\"/>";
        }
        std::ofstream(data / kExtrasFile) << main << "</ExtraGroups>";
        extrasFolder = std::make_unique<CWorkingFolder>(data);
        platform::ForgetDataPathIndex();
        g_ExtrasCatalogue.Load();
        ASSERT_TRUE(g_ExtrasCatalogue.IsLoaded());
        profile->progress.extras_state.clear();
        g_ExtrasCatalogue.LoadState(profile);
    }
    // The unlocked elements of each kind of the extras, by kind.
    static std::map<int, std::vector<int>> UnlockedExtras() {
        std::map<int, std::vector<int>> out;
        for (int kind : {1, 2, 4, 5})
            if (TExtraGroup* group = g_ExtrasCatalogue.FindGroup(kind)) {
                std::vector<int>& unlocked = out[kind];
                for (size_t i = 0; i < group->elements.size(); ++i)
                    if (group->elements[i].enabled)
                        unlocked.push_back(static_cast<int>(i));
            }
        return out;
    }
    bool InScene(const std::string& name) {
        return g_worldObjectManager.LookupLiveObject(objects[name]) != nullptr;
    }
    // A scene of the object under test (two states: the action's, then a plain one) and the listed cup.
    void MakeActionScene(const std::string& firstState) {
        LoadScreen();
        MakeGame({{"obj", "t_obj", 100, 100, {firstState, "<mode></mode>"}},
                  {"cup", "t_cup", 300, 100, {"<mode></mode>"}}});
    }

    using GuiTest::EngineLog;
    std::unique_ptr<CWorkingFolder> extrasFolder;
    ::FakeGame worldGame;
    ActionPresenter presenter;
    TProfile* profile = nullptr;
    TGame record;
    std::unique_ptr<ActionGame> game;
    std::map<std::string, CWorldObject*> objects;
    std::unique_ptr<qelSprite> first;
    std::unique_ptr<qelSprite> second;
};

// Every action a state's "mode" names, one row each: the scene is clicked on the object (or left alone for
// the automatic ones) and what the action leaves behind is checked.
TEST_F(FindObjectActions, EachScenarioActionRunsThroughTheUpdate) {
    struct Row {
        const char* mode;
        std::string state;
        bool click;
        std::function<void(FindObjectActions&)> check;
        // Run on the scene before it is played; undone after the check.
        std::function<void(FindObjectActions&, bool)> prepare = nullptr;
    };
    const std::string record7 = "<mode_param>t_other</mode_param><mode_param2>7</mode_param2>";
    const std::vector<Row> rows = {
        {"ToInventory", "", true,
         [](FindObjectActions& t) {
             EXPECT_FALSE(t.InScene("obj"));
             EXPECT_EQ(t.game->misclicks, 0);
         }},
        {"Click", record7 + "<active_obj>1</active_obj><iterate_obj>1</iterate_obj>", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.objects["obj"]->state_index, 1);
             EXPECT_EQ(t.profile->progress.activated_objects[7].count("t_other"), 1u);
             EXPECT_EQ(t.profile->progress.iterated_objects[7]["t_other"], std::make_pair(1, 0));
             EXPECT_EQ(g_TutorialNotes.clickedObject, "t_obj");
             EXPECT_EQ(t.game->misclicks, 0);
         }},
        {"ActiveAny", record7 + "<accept_obj>1</accept_obj>", true,
         [](FindObjectActions& t) {
             EXPECT_FALSE(t.InScene("obj"));
             EXPECT_EQ(t.profile->progress.accepted_objects[7].count("t_other"), 1u);
         }},
        {"ActiveDrag", "", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.game->draggedObject, t.objects["obj"]);
             EXPECT_FLOAT_EQ(t.game->dragOffset.x, 10.0f);
             EXPECT_FLOAT_EQ(t.game->dragOffset.y, 10.0f);
         }},
        {"DialogActive", "<mode_param>hints/lamp.xml</mode_param>", true,
         [](FindObjectActions& t) {
             ASSERT_EQ(t.presenter.hints.size(), 1u);
             EXPECT_EQ(t.presenter.hints[0], "hints/lamp.xml");
             EXPECT_TRUE(g_GuiManager.FindWidget(2, "hint_obj_dialog")->visible);
         }},
        // Without "click_play" a conversation never starts.
        {"PersDialog", "<mode_param>talk/a.xml</mode_param>", true,
         [](FindObjectActions& t) { EXPECT_TRUE(t.presenter.conversations.empty()); }},
        {"GroupObj", "", true, [](FindObjectActions& t) { EXPECT_EQ(t.objects["obj"]->state_index, 0); }},
        {"AutoPlayGame", "", false, [](FindObjectActions& t) { EXPECT_EQ(t.game->requestedNextGame, 9); }},
        {"CombineObjOnCreate", "", true,
         [](FindObjectActions& t) { EXPECT_EQ(t.objects["obj"]->state_index, 0); }},
        {"NextLocationStart", "", true,
         [](FindObjectActions& t) { EXPECT_TRUE(t.game->nextLocationRequested); }},
        {"SwapSpriteStates", "<sound_swap_states>swap</sound_swap_states>", true,
         [](FindObjectActions& t) {
             EXPECT_TRUE(g_SoundManager.channelsBySound.count("swap"));
             EXPECT_FALSE(t.objects["obj"]->first_sprite_set);
         },
         // The state's two pictures, which swap.
         [](FindObjectActions& t, bool on) {
             TStateHidingObjDesc* state = t.objects["obj"]->GetCurrentState();
             if (on) {
                 t.first = std::make_unique<qelSprite>(nullptr, 0.0f, 0.0f, 8.0f, 8.0f);
                 t.second = std::make_unique<qelSprite>(nullptr, 0.0f, 0.0f, 8.0f, 8.0f);
             }
             state->sprite_ptr = on ? t.first.get() : nullptr;
             state->sprite_second_state_ptr = on ? t.second.get() : nullptr;
             if (!on) {
                 t.first.reset();
                 t.second.reset();
             }
         }},
        {"WaitTime", "<mode_param>0.1</mode_param>", false,
         [](FindObjectActions& t) { EXPECT_EQ(t.objects["obj"]->state_index, 1); }},
        {"MoviePlay", "<mode_param>movie_m</mode_param>", true,
         [](FindObjectActions&) {
             CVarlinMovie* movie = g_VarlinMovieManager.FindLiveMovie("movie_m");
             ASSERT_NE(movie, nullptr);
             EXPECT_EQ(movie->GetUseCount(), 1);
         }},
        {"ScrollToBackScreen", "", true, [](FindObjectActions& t) { EXPECT_EQ(t.game->viewScrollState, 1); }},
        {"AviPlay", "<mode_param>v.avi</mode_param><mode_param2>1</mode_param2>", true,
         [](FindObjectActions& t) {
             // The state's video was opened by its name (there is no such file) and set to loop.
             EXPECT_NE(t.EngineLog().find("Can't open video: v.avi"), std::string::npos);
             TStateRuntime* rt = t.objects["obj"]->GetDesc()->Runtime(0);
             ASSERT_NE(rt->mode_param_video, nullptr);
             EXPECT_TRUE(rt->mode_param_video->IsLooping());
         }},
        {"CreatePalette", "", true,
         [](FindObjectActions& t) {
             EXPECT_TRUE(t.profile->progress.palette.palette_active);
             EXPECT_FALSE(t.InScene("obj"));
         }},
        {"ToBrush", "<mode_param>3</mode_param>", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.profile->progress.palette.palette_list_a, std::vector<int>{3});
             EXPECT_EQ(t.objects["obj"]->state_index, 1);
         }},
        {"ToPaint", "<mode_param>4</mode_param>", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.profile->progress.palette.palette_list_b, std::vector<int>{4});
             EXPECT_FALSE(t.InScene("obj"));
         }},
        // The crucible is handed over: its button comes on, the profile keeps it, the object moves on.
        {"CreateTiegel", "", true,
         [](FindObjectActions& t) {
             ASSERT_NE(CTiegel::GetInstance(), nullptr);
             EXPECT_TRUE(CTiegel::GetInstance()->button->visible);
             EXPECT_TRUE(CTiegel::GetInstance()->button->enabled);
             EXPECT_TRUE(t.profile->progress.crucible_made);
             EXPECT_EQ(t.objects["obj"]->state_index, 1);
         },
         [](FindObjectActions& t, bool on) { t.MakeCrucible(on); }},
        {"Earthquake", "", true, [](FindObjectActions& t) { EXPECT_EQ(t.objects["obj"]->state_index, 0); }},
        {"AddToNotepad", "", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.objects["obj"]->state_index, 1);
             EXPECT_EQ(g_notepadObjectNotes.count("t_obj"), 1u);
         }},
        // Each extras action unlocks element "mode_param" of its own kind only.
        {"ExtraContentOpenWallpaper", "<mode_param>1</mode_param>", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.objects["obj"]->state_index, 1);
             EXPECT_EQ(UnlockedExtras(),
                       (std::map<int, std::vector<int>>{{1, {1}}, {2, {}}, {4, {}}, {5, {}}}));
         },
         [](FindObjectActions& t, bool on) { t.MakeExtras(on); }},
        {"ExtraContentOpenConceptArt", "<mode_param>2</mode_param>", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.objects["obj"]->state_index, 1);
             EXPECT_EQ(UnlockedExtras(),
                       (std::map<int, std::vector<int>>{{1, {}}, {2, {2}}, {4, {}}, {5, {}}}));
         },
         [](FindObjectActions& t, bool on) { t.MakeExtras(on); }},
        {"ExtraContentOpenFreeSearch", "<mode_param>0</mode_param>", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.objects["obj"]->state_index, 1);
             EXPECT_EQ(UnlockedExtras(),
                       (std::map<int, std::vector<int>>{{1, {}}, {2, {}}, {4, {0}}, {5, {}}}));
         },
         [](FindObjectActions& t, bool on) { t.MakeExtras(on); }},
        {"ExtraContentOpenPuzzle", "<mode_param>1</mode_param>", true,
         [](FindObjectActions& t) {
             EXPECT_EQ(t.objects["obj"]->state_index, 1);
             EXPECT_EQ(UnlockedExtras(),
                       (std::map<int, std::vector<int>>{{1, {}}, {2, {}}, {4, {}}, {5, {1}}}));
         },
         [](FindObjectActions& t, bool on) { t.MakeExtras(on); }},
    };
    ASSERT_EQ(rows.size(), 25u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        g_SoundManager.channelsBySound.clear();
        presenter.hints.clear();
        presenter.conversations.clear();
        g_TutorialNotes = TTutorialNotes();
        MakeActionScene(std::string("<mode>") + row.mode + "</mode>" + row.state);
        TSubGameDesc trigger;
        trigger.clk_object = "t_obj";
        trigger.game = 9;
        game->subGames.push_back(trigger);
        if (row.prepare)
            row.prepare(*this, true);
        if (row.click) {
            ClickScene(110, 110);
        } else {
            for (int i = 0; i < 12; ++i)
                Step();
        }
        row.check(*this);
        if (row.prepare)
            row.prepare(*this, false);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// A carried item whose state acts on its making ("CombineObjOnCreate") applies that state's lists once, on
// the next frame, and moves on to its next state; an item in any other state is left alone.
TEST_F(FindObjectActions, AnItemMadeInACreationStateAppliesItsListsOnce) {
    const std::string lists = "<activated_objects><object><type>t_lamp</type><game_n>7</game_n></object>"
                              "</activated_objects><iterated_objects><object><type>t_other</type><game_n>7"
                              "</game_n></object></iterated_objects>";
    LoadScreen();
    MakeGame(
        {{"cup", "t_cup", 300, 100, {"<mode></mode>"}},
         {"made", "t_made", 500, 100, {"<mode>CombineObjOnCreate</mode>" + lists, "<mode></mode>" + lists}},
         {"plain", "t_plain", 600, 100, {"<mode>Click</mode>" + lists}}});
    TInventoryItemList* items = GetCurrentInventoryList();
    ASSERT_NE(items, nullptr);
    items->AddItem("t_plain", 0, 1, 0, -1);
    Step();
    EXPECT_TRUE(profile->progress.iterated_objects[7].empty()) << "a plain item does nothing";
    items->AddItem("t_made", 1, 1, 0, -1);
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ(profile->progress.iterated_objects[7]["t_other"], std::make_pair(1, 0)) << "once";
    EXPECT_EQ(profile->progress.activated_objects[7].count("t_lamp"), 1u);
    ASSERT_NE(FindNamedCounter(*GetCurrentInventoryList(), "t_made"), nullptr);
    EXPECT_EQ(FindNamedCounter(*GetCurrentInventoryList(), "t_made")->value_a, 1);
    EXPECT_EQ(FindNamedCounter(*GetCurrentInventoryList(), "t_plain")->value_a, 0);
}

// A timed state changes its object once its seconds have passed, without a click; the scene goes on by
// itself meanwhile and nothing is missed.
TEST_F(FindObjectActions, ATimedStateChangesItsObjectAfterItsSeconds) {
    MakeActionScene("<mode>WaitTime</mode><mode_param>2.5</mode_param>");
    for (int i = 0; i < 5; ++i)
        Step(0.5f);
    EXPECT_EQ(objects["obj"]->state_index, 0) << "2.5 s have passed, not more";
    Step(0.5f);
    EXPECT_EQ(objects["obj"]->state_index, 1);
    Step(0.5f);
    EXPECT_EQ(objects["obj"]->state_index, 1) << "the plain state stays";
    EXPECT_EQ(game->misclicks, 0);
}

// A timed state goes on counting while the tutorial's balloon waits for its OK, and in the frames an item
// carried out of the inventory holds the mouse; the balloon only holds back clicked actions.
TEST_F(FindObjectActions, ATimedStateCountsOnWhileTheBalloonWaitsOrAnItemIsCarried) {
    for (const bool balloon : {true, false}) {
        SCOPED_TRACE(balloon ? "the balloon waits" : "an item is carried");
        MakeActionScene("<mode>WaitTime</mode><mode_param>1.0</mode_param>");
        CBaseGui* splash = g_GuiManager.FindWidget(2, "hint_splash");
        ASSERT_NE(splash, nullptr);
        CInventory* strip = nullptr;
        if (balloon) {
            ASSERT_NE(splash->FindChild("button_ok"), nullptr);
            splash->SetVisible(true);
            ASSERT_TRUE(splash->FindChild("button_ok")->visible);
        } else {
            strip = new CInventory;
            strip->name = "inventory";
            g_GuiManager.layers[2]->controls.push_back(strip);
            g_GameScreen.separateInventory = true;
            strip->dragState = DRAG_DRAGGING;
            Button(true);
        }
        for (int i = 0; i < 3; ++i)
            Step(0.25f);
        EXPECT_EQ(objects["obj"]->state_index, 0) << "0.75 s have passed";
        Step(0.5f);
        EXPECT_EQ(objects["obj"]->state_index, 1) << "1.25 s have passed";
        if (strip)
            strip->dragState = DRAG_IDLE;
        Button(false);
        splash->SetVisible(false);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// In free-search mode only "Click" objects react to a click; the others stay as they are.
TEST_F(FindObjectActions, FreeSearchModeLetsOnlyClickObjectsReact) {
    struct Case {
        const char* mode;
        bool reacts;
    } cases[] = {{"Click", true},
                 {"ToInventory", false},
                 {"DialogActive", false},
                 {"ToBrush", false},
                 {"AddToNotepad", false}};
    for (bool freeSearch : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.mode) + (freeSearch ? " in free search" : " in play"));
            presenter.hints.clear();
            MakeActionScene(std::string("<mode>") + c.mode + "</mode><mode_param>1</mode_param>");
            g_PlayState.freeSearchMode = freeSearch;
            ClickScene(110, 110);
            const bool changed =
                !InScene("obj") || objects["obj"]->state_index != 0 || !presenter.hints.empty();
            EXPECT_EQ(changed, c.reacts || !freeSearch);
            g_PlayState.freeSearchMode = false;
            game.reset();
            g_worldObjectManager.Reset();
        }
}

// A conversation object (automatic and started by a click) becomes pending by itself, a released click
// anywhere arms it and the conversation starts with its file, once, and the controller remembers the
// object. The dialog must be there and hidden.
TEST_F(FindObjectActions, AConversationStartsOnTheReleaseOfAClick) {
    for (bool dialogShown : {false, true}) {
        SCOPED_TRACE(dialogShown ? "dialog already shown" : "dialog hidden");
        presenter.conversations.clear();
        g_PlayState.pendingCloseUpObject = nullptr;
        MakeActionScene(
            "<mode>PersDialog</mode><mode_param>talk/first.xml</mode_param><auto_play>1</auto_play>"
            "<click_play>1</click_play>");
        g_GuiManager.FindWidget(2, "dialog_dialogs_obj")->visible = dialogShown;
        Step();
        Step();
        EXPECT_EQ(game->pendingConversation, objects["obj"]);
        EXPECT_TRUE(presenter.conversations.empty()) << "no click yet";
        ClickScene(500, 300);
        if (dialogShown) {
            EXPECT_TRUE(presenter.conversations.empty());
            EXPECT_EQ(g_PlayState.pendingCloseUpObject, nullptr);
        } else {
            EXPECT_EQ(presenter.conversations, std::vector<std::string>{"talk/first.xml"});
            EXPECT_EQ(game->pendingConversation, nullptr);
            // The controller is told which object talks, to move it on once the conversation closes.
            EXPECT_EQ(g_PlayState.pendingCloseUpObject, objects["obj"]);
        }
        g_PlayState.pendingCloseUpObject = nullptr;
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// Files named by an object's state are opened only inside the data root: a conversation or hint file
// outside it is refused before any dialog sees it.
TEST_F(FindObjectActions, AStateFileOutsideTheDataRootIsRefused) {
    struct Case {
        const char* file;
        bool allowed;
    } cases[] = {{"talk/a.xml", true},
                 {"../talk/a.xml", false},
                 {"talk/../../a.xml", false},
                 {"/etc/passwd", false},
                 {"c:/a.xml", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(CFindObject::IsActionFileAllowed(c.file), c.allowed);
        presenter.conversations.clear();
        presenter.hints.clear();
        MakeActionScene(std::string("<mode>PersDialog</mode><mode_param>") + c.file +
                        "</mode_param><auto_play>1</auto_play><click_play>1</click_play>");
        Step();
        ClickScene(500, 300);
        EXPECT_EQ(presenter.conversations.size(), c.allowed ? 1u : 0u);
        game.reset();
        g_worldObjectManager.Reset();
        MakeActionScene(std::string("<mode>DialogActive</mode><mode_param>") + c.file + "</mode_param>");
        ClickScene(110, 110);
        EXPECT_EQ(presenter.hints.size(), c.allowed ? 1u : 0u);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// A clicked state's lists: the item it adds comes into the inventory once per application, and every held
// piece of a taken-away item goes at once.
TEST_F(FindObjectActions, AClickedStateAddsAndTakesAwayInventoryItems) {
    LoadScreen();
    MakeGame({{"obj",
               "t_obj",
               100,
               100,
               {"<mode>Click</mode><inventory_add_obj>t_gem</inventory_add_obj>",
                "<mode>Click</mode><kill_inventory size=\"1\"><object><type>t_key</type></object>"
                "</kill_inventory><inventory_add_obj>t_gem</inventory_add_obj>",
                "<mode></mode>"}},
              {"gem", "t_gem", 600, 400, {"<mode></mode>"}},
              {"cup", "t_cup", 300, 100, {"<mode></mode>"}}});
    TInventoryItemList& items = profile->progress.GetInventoryState(g_PlayState.currentPlayer).items;
    items.AddItem("t_key", -1, -1, 0, -1);
    FindNamedCounter(items, "t_key")->count = 3;
    ClickScene(110, 110);
    ASSERT_NE(FindNamedCounter(items, "t_gem"), nullptr);
    EXPECT_EQ(FindNamedCounter(items, "t_gem")->count, 1);
    EXPECT_EQ(FindNamedCounter(items, "t_key")->count, 3) << "the first state takes nothing away";
    ClickScene(110, 110);
    EXPECT_EQ(FindNamedCounter(items, "t_gem")->count, 2);
    EXPECT_EQ(FindNamedCounter(items, "t_key"), nullptr) << "all three pieces go at once";
    EXPECT_EQ(objects["obj"]->state_index, 2);
}

// What the profile holds for the game's objects is put back at the start of the next update: iterated
// counts move the objects (count 3 without special value two states on, with special value 2 to state 4),
// activated types switch objects on, accepted types leave the scene; each entry is used once.
TEST_F(FindObjectActions, TheProfilesProgressGoesBackOntoTheObjects) {
    struct Case {
        std::pair<int, int> iterated;
        int state;
    } cases[] = {{{3, 0}, 2}, {{3, 2}, 4}, {{1, 0}, 1}};
    std::vector<std::string> states(7, "<mode></mode>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterated.first * 10 + c.iterated.second);
        LoadScreen();
        MakeGame({{"obj", "t_obj", 100, 100, states},
                  {"lamp", "t_lamp", 200, 100, {"<mode></mode>"}},
                  {"box", "t_box", 300, 300, {"<mode></mode>"}},
                  {"cup", "t_cup", 300, 100, {"<mode></mode>"}}});
        objects["lamp"]->enabled = false;
        profile->progress.iterated_objects[5]["t_obj"] = c.iterated;
        profile->progress.activated_objects[5] = {"t_lamp"};
        profile->progress.accepted_objects[5] = {"t_box"};
        Step();
        EXPECT_EQ(objects["obj"]->state_index, c.state);
        EXPECT_TRUE(objects["lamp"]->enabled);
        EXPECT_FALSE(InScene("box"));
        EXPECT_TRUE(profile->progress.iterated_objects[5].empty());
        EXPECT_TRUE(profile->progress.activated_objects[5].empty());
        EXPECT_TRUE(profile->progress.accepted_objects[5].empty());
        Step();
        EXPECT_EQ(objects["obj"]->state_index, c.state) << "applied once";
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// A finished sub-game moves each of its trigger objects on by exactly one state (also when two entries name
// the object), writes its lists into the profile and uses up or moves on the inventory items that open it.
TEST_F(FindObjectActions, AFinishedSubGameAdvancesItsTriggersByOne) {
    LoadScreen();
    MakeGame({{"door", "t_door", 100, 100, {"<mode>Click</mode>", "<mode>Click</mode>", "<mode></mode>"}},
              {"bell", "t_bell", 200, 100, {"<mode>Click</mode>", "<mode></mode>"}},
              {"key", "t_key", 600, 400, {"<mode_param>0</mode_param>"}},
              {"rope", "t_rope", 650, 400, {"<mode_param>1</mode_param>", "<mode_param>0</mode_param>"}},
              {"cup", "t_cup", 300, 100, {"<mode></mode>"}}});
    TSubGameDesc first;
    first.clk_object = "t_door";
    first.game = 9;
    first.activated_objects.push_back({"t_lamp", 4, -1});
    first.iterate_objects.push_back({"t_chest", 4, -1});
    TSubGameDesc second = first;
    TSubGameDesc other;
    other.clk_object = "t_bell";
    other.game = 8;
    game->subGames = {first, second, other};
    TSubGameDesc keyLink;
    keyLink.inventory_link = true;
    keyLink.clk_object = "t_key";
    keyLink.game = 9;
    TSubGameDesc ropeLink = keyLink;
    ropeLink.clk_object = "t_rope";
    g_PlayState.currentLocation.Location.resize(1);
    g_PlayState.currentLocation.Location[0].Games.resize(1);
    g_PlayState.currentLocation.Location[0].Games[0].subgames = {keyLink, ropeLink};
    TInventoryItemList& items = profile->progress.GetInventoryState(g_PlayState.currentPlayer).items;
    items.AddItem("t_key", -1, -1, 0, -1);
    items.AddItem("t_rope", -1, -1, 0, -1);

    game->OnSubGameFinished(9);
    EXPECT_EQ(objects["door"]->state_index, 1) << "one state on, not two";
    EXPECT_FALSE(objects["door"]->enabled);
    EXPECT_EQ(objects["bell"]->state_index, 0) << "another sub-game's trigger";
    EXPECT_EQ(profile->progress.activated_objects[4].count("t_lamp"), 1u);
    EXPECT_EQ(profile->progress.iterated_objects[4]["t_chest"], std::make_pair(1, 0));
    EXPECT_EQ(FindNamedCounter(items, "t_key"), nullptr) << "a state whose value is 0 uses the item up";
    ASSERT_NE(FindNamedCounter(items, "t_rope"), nullptr);
    EXPECT_EQ(FindNamedCounter(items, "t_rope")->value_a, 1) << "a state whose value is 1 moves it on";

    game->OnSubGameFinished(9);
    EXPECT_EQ(objects["door"]->state_index, 2);
    EXPECT_EQ(profile->progress.iterated_objects[4]["t_chest"], std::make_pair(2, 0));
    EXPECT_EQ(FindNamedCounter(items, "t_rope"), nullptr) << "its next state's value is 0";
}

// A state that hides the item in hand keeps the inventory's items from being taken up once it takes
// effect; the next state without it lets them be taken again.
TEST_F(FindObjectActions, AStateThatHidesTheItemInHandHoldsTheInventoryBack) {
    LoadScreen();
    auto* strip = new CInventory;
    strip->name = "inventory";
    strip->draggableStrip = true;
    g_GuiManager.layers[2]->controls.push_back(strip);
    g_GameScreen.separateInventory = true;
    MakeGame({{"obj",
               "t_obj",
               100,
               100,
               {"<mode>Click</mode><hide_cursor_object>1</hide_cursor_object>", "<mode>Click</mode>",
                "<mode></mode>"}},
              {"cup", "t_cup", 300, 100, {"<mode></mode>"}}});
    ASSERT_EQ(GetInventoryWidget(), strip);
    ClickScene(110, 110);
    EXPECT_EQ(objects["obj"]->state_index, 1);
    EXPECT_FALSE(strip->draggableStrip) << "the hiding state took effect";
    ClickScene(110, 110);
    EXPECT_EQ(objects["obj"]->state_index, 2);
    EXPECT_TRUE(strip->draggableStrip) << "a state without it gives the items back";
}

// A sub-game trigger that plays by itself asks for its game without a click, unless the item that opens
// it must come from the inventory; a trigger whose state records its object applies its state's lists.
TEST_F(FindObjectActions, AnAutomaticSubGameTriggerAsksForItsGame) {
    for (bool inventoryLink : {false, true}) {
        SCOPED_TRACE(inventoryLink ? "opened from the inventory" : "opened by itself");
        MakeActionScene(
            "<mode>AutoPlayGame</mode><iterate_obj>1</iterate_obj>"
            "<activated_objects "
            "size=\"1\"><object><type>t_lamp</type><game_n>3</game_n></object></activated_objects>");
        TSubGameDesc trigger;
        trigger.clk_object = "t_obj";
        trigger.game = 9;
        trigger.inventory_link = inventoryLink;
        game->subGames.push_back(trigger);
        profile->progress.activated_objects.clear();
        Step();
        EXPECT_EQ(game->requestedNextGame, inventoryLink ? -1 : 9);
        EXPECT_EQ(profile->progress.activated_objects[3].count("t_lamp"), inventoryLink ? 0u : 1u);
        game.reset();
        g_worldObjectManager.Reset();
    }
}

// A brush or a paint comes into the profile once, however often a state hands it over; a state with a
// notebook page adds that page (counted from 1 in the data) to the player's notepad.
TEST_F(FindObjectActions, BrushesPaintsAndNotebookPagesAreRecorded) {
    LoadScreen();
    MakeGame(
        {{"obj",
          "t_obj",
          100,
          100,
          {"<mode>ToBrush</mode><mode_param>3</mode_param>", "<mode>ToBrush</mode><mode_param>3</mode_param>",
           "<mode>ToBrush</mode><mode_param>5</mode_param>",
           "<mode>Click</mode><iterate_notebook>1</iterate_notebook>", "<mode></mode>"}},
         {"cup", "t_cup", 300, 100, {"<mode></mode>"}}});
    for (int i = 0; i < 3; ++i)
        ClickScene(110, 110);
    EXPECT_EQ(profile->progress.palette.palette_list_a, (std::vector<int>{3, 5}));
    EXPECT_TRUE(profile->progress.notepad_pages[g_PlayState.currentPlayer].empty());
    // The page every game starts with is held: the state's page is the player's own, which the tutorial
    // hears of.
    const std::vector<int> firstPages = g_GameParams.pages_notebook_first;
    g_GameParams.pages_notebook_first = {6};
    profile->progress.notepad_pages[g_PlayState.currentPlayer] = {6};
    g_TutorialNotes.firstNotebookEntry = false;
    ClickScene(110, 110);
    EXPECT_EQ(profile->progress.notepad_pages[g_PlayState.currentPlayer], (std::vector<int>{6, 0}));
    EXPECT_TRUE(g_TutorialNotes.firstNotebookEntry);
    EXPECT_EQ(objects["obj"]->state_index, 4);
    g_TutorialNotes.firstNotebookEntry = false;
    g_GameParams.pages_notebook_first = firstPages;
}

// A window button's look from sprites: the tracks are the button's states by number (normal, over, pressed,
// pressed again, and disabled when given), a missing one shows the normal sprite, and the button takes the
// first sprite's rectangle; without the first sprite nothing changes.
TEST(WindowButtonLook, TheSpritesBecomeTheButtonsStates) {
    qelSprite normal(nullptr, 0, 0, 48, 36), over(nullptr, 0, 0, 48, 36), pressed(nullptr, 0, 0, 48, 36),
        disabled(nullptr, 0, 0, 48, 36);
    struct Case {
        const char* what;
        qelSprite* over;
        qelSprite* fifth;
        std::vector<qelSprite*> tracks;
    };
    for (const Case& c :
         {Case{"all five", &over, &disabled, {&normal, &over, &pressed, &pressed, &disabled}},
          Case{"no over, no fifth", nullptr, nullptr, {&normal, &normal, &pressed, &pressed}}}) {
        SCOPED_TRACE(c.what);
        CBaseGui button;
        button.SetRect(0, 0, 40, 40);
        ASSERT_TRUE(CFindObject::BuildButtonLook(&button, &normal, c.over, &pressed, &pressed, c.fifth));
        ASSERT_EQ(button.tracks.size(), c.tracks.size());
        for (size_t i = 0; i < c.tracks.size(); ++i) {
            ASSERT_EQ(button.tracks[i].frames.size(), 1u) << i;
            EXPECT_EQ(button.tracks[i].frames[0].sprite, c.tracks[i]) << i;
        }
        EXPECT_EQ(button.rect.width, 48);
        EXPECT_EQ(button.rect.height, 36);
    }
    CBaseGui untouched;
    untouched.AddSprite(&over);
    EXPECT_FALSE(CFindObject::BuildButtonLook(&untouched, nullptr, &over, &pressed, &pressed, nullptr));
    ASSERT_EQ(untouched.tracks.size(), 1u);
    EXPECT_EQ(untouched.tracks[0].frames[0].sprite, &over);
}

} // namespace
