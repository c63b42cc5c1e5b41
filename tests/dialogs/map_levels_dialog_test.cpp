// The level map: its file read from the data folder (the resource script only from inside it), the states
// its spots and arrows show with the pictures they have, the level an opening shows, the emitters of its
// controls made at every reading and destroyed with the controls, the task frame, and the player's open
// tasks kept as "game|task" pairs.
#include "dialogs_fixture.h"

#include "controller/play_state.h"
#include "dialogs/map_levels_dialog.h"
#include "profiles/profile.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Serves both as the file SetUp writes and as the name put into the levels file, so it must stay
// inside the data folder for the pictures to load.
constexpr const char* kScript = "Data/Gui/Dialogs/MapLevels/map.res";

// A ctrl element of the levels file.
std::string Control(const std::string& type, int game, int pictures, const std::string& extra = "") {
    // Builds one control. A game of -2 leaves the game element out altogether, because -1 is the
    // value a control without one ends up with. The pictures are named s0, s1 and so on, and the
    // script declares four, so up to four can be found. For example, a "Sprite" with game -2 and
    // one picture yields a type and a sprites block holding s0 alone.
    std::string text = "<ctrl><type>" + type + "</type>";
    if (game != -2)
        text += "<game>" + std::to_string(game) + "</game>";
    // The extra elements come before the state pictures, so a place given in them is overridden by
    // the 10, 20 of the sprites block.
    text += extra;
    // Without pictures the whole sprites block is missing, and with it that place.
    if (pictures == 0)
        return text + "</ctrl>";
    text += "<sprites x=\"10\" y=\"20\">";
    for (int i = 0; i < pictures; ++i)
        text += "<sprite>s" + std::to_string(i) + "</sprite>";
    return text + "</sprites></ctrl>";
}

// Runs the map against real files in a temporary data folder. A test writes a levels file with
// WriteLevels(), builds the dialog with Load(), and then either reads the file directly through
// LoadLevels() or lets Open() do it. What the player has open comes from the profile's saved state
// and from g_PlayState, both of which the tests change by hand.
class MapLevels : public ProfileDialogsTest {
protected:
    // The old working folder is remembered before the change, since the map's file names are
    // relative and are looked up from the working folder. The resource script is written here
    // once, while each test supplies its own levels file.
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        before = fs::current_path();
        UseSoundTable();
        fs::current_path(folder);
        ReadDataFromWorkingFolder();
        fs::create_directories(folder / "Data/Gui/Dialogs/MapLevels");
        WriteFile(kScript, "Sprite s0 { rect = 0, 0, 40, 20 }\nSprite s1 { rect = 0, 0, 40, 20 }\n"
                           "Sprite s2 { rect = 0, 0, 40, 20 }\nSprite s3 { rect = 0, 0, 40, 20 }\n"
                           "Sprite plain { rect = 0, 0, 40, 20 }\nSprite mini { rect = 0, 0, 16, 16 }\n"
                           "Sprite top { rect = 0, 0, 100, 10 }\nSprite centre { rect = 0, 0, 100, 4 }\n"
                           "Sprite bottom { rect = 0, 0, 100, 10 }\n");
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
        // Points into the current profile, so it must not be used after a test resets the profile
        // manager.
        progress = &g_ProfileManager.GetCurrentProfile()->progress;
        g_PlayState.currentSubLocationN = 0;
        g_PlayState.currentGameDesc = nullptr;
    }
    void TearDown() override {
        // Tests aim this pointer at a TGame on their own stack, which is gone by now, so it is
        // cleared before anything else is torn down.
        g_PlayState.currentGameDesc = nullptr;
        g_PlayState.currentSubLocationN = 0;
        fs::current_path(before);
        ProfileDialogsTest::TearDown();
    }
    // Replaces the levels file at the path the dialog itself reads, so a later Open() or
    // LoadLevels() sees the new content. The body may hold several levels as well as the frame,
    // tasks and sounds.
    void WriteLevels(const std::string& body, const std::string& script = kScript) {
        WriteFile(CMapLevels::kLevelsFile,
                  "<MapLevels><resources>" + script + "</resources>" + body + "</MapLevels>");
    }
    // The ok button is part of every layout; the optional children are for the task text. The map
    // is only created here and has no levels until its file is read.
    void Load(const std::string& children = "") {
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CMapLevels", "map_levels_dialog",
                                                Ctrl("<type>Button</type><name>button_ok</name><subtype>box"
                                                     "</subtype><width>10</width><height>10</height>") +
                                                    children,
                                                400, 300))));
        map = FindAs<CMapLevels>("map_levels_dialog");
        ASSERT_NE(map, nullptr);
    }
    // A text stored under a game's number in sub-location 0 is what makes that game open; the
    // tests store one under -1 for controls that name no game.
    void OpenGame(int n) { progress->sub_location_states[0].texts_by_game[n] = "saved"; }
    // The sprites belong to the map's resources, which exist only between a successful reading and
    // the closing, so this is called after LoadLevels() or Open().
    qelSprite* Sprite(const char* name) { return map->resources->GetSprite(name); }

    fs::path before;
    TPlayerProgress* progress = nullptr;
    CMapLevels* map = nullptr;
};

TEST_F(MapLevels, SpotsAndArrowsShowOnlyStatesTheyHavePicturesFor) {
    // The record played now is game 9; games 1 and 9's neighbours are open as their saved states say.
    TGame record;
    // Game 9 gets no saved state, so a control showing it as playing can only have learned it from
    // g_PlayState.
    record.n = 9;
    g_PlayState.currentGameDesc = &record;
    OpenGame(1);
    OpenGame(-1);
    struct Case {
        const char* what;
        const char* type;
        int game;
        int pictures;
        int expected;
    };
    // The picture count limits the state: three pictures are enough for playing and four are
    // needed for locked, and a control that lacks the picture falls back to open. Game 9 with
    // three pictures is playing, for instance, but with two it is open.
    const Case cases[] = {
        {"a locked game with its locked picture", "Game", 2, 4, TMapLevelCtrl::StateLocked},
        {"a locked game without it shows open", "Game", 2, 3, TMapLevelCtrl::StateOpen},
        {"an open game", "Game", 1, 4, TMapLevelCtrl::StateOpen},
        {"the game played, not stored yet", "Game", 9, 4, TMapLevelCtrl::StatePlaying},
        {"the game played with three pictures", "Game", 9, 3, TMapLevelCtrl::StatePlaying},
        {"the game played with two pictures shows open", "Game", 9, 2, TMapLevelCtrl::StateOpen},
        {"a locked arrow", "Arrow", 2, 4, TMapLevelCtrl::StateLocked},
        {"a locked arrow without its picture shows open", "Arrow", 2, 3, TMapLevelCtrl::StateOpen},
        {"an open arrow", "Arrow", 1, 4, TMapLevelCtrl::StateOpen},
        {"an arrow never shows the game played", "Arrow", 9, 4, TMapLevelCtrl::StateLocked},
        {"an arrow without a game: the state stored under -1", "Arrow", -2, 4, TMapLevelCtrl::StateOpen},
        {"a plain picture keeps its state", "Sprite", 2, 4, TMapLevelCtrl::StateHover},
        {"an unknown kind is a plain picture", "Door", 2, 4, TMapLevelCtrl::StateHover},
    };
    std::string level;
    for (const Case& c : cases)
        level += Control(c.type, c.game, c.pictures);
    WriteLevels("<Level>" + level + "</Level>");
    Load();
    ASSERT_TRUE(map->LoadLevels(CMapLevels::kLevelsFile));
    // A reference into the map's own level, so the states set by ShowLevel() are seen through it.
    // It holds only while the file is not read again.
    std::vector<TMapLevelCtrl>& controls = map->levels.at(0);
    ASSERT_EQ(controls.size(), std::size(cases));
    // Hover is a state no game or arrow row expects, so a row that still has it afterwards shows
    // that ShowLevel() left the control alone.
    for (TMapLevelCtrl& control : controls)
        control.state = TMapLevelCtrl::StateHover;
    map->ShowLevel(0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(controls[i].state, cases[i].expected) << cases[i].what;

    // Without a stored state under -1 the arrow without a game is locked like any other.
    progress->sub_location_states[0].texts_by_game.erase(-1);
    map->ShowLevel(0);
    // Index 10 is the row of the arrow without a game; adding a case above it would shift this
    // number.
    EXPECT_EQ(controls[10].state, TMapLevelCtrl::StateLocked);
    // Without a profile nothing is open.
    g_ProfileManager.Reset();
    // Game 1 still had its saved state a moment ago, so the answer changes only because the
    // profile is gone.
    EXPECT_FALSE(map->IsGameOpen(1));
}

TEST_F(MapLevels, TheFileGivesLevelsControlsFrameTasksAndSounds) {
    // One file covers the reading rules: places given twice or badly, a missing picture name, an
    // empty level, repeated and empty tasks, and the frame and sounds.
    WriteLevels(
        "<Level>" +
        Control("Game", 4, 3,
                "<sprite x=\"1\" y=\"2\">plain</sprite><mini_frame x=\"6\" y=\"7\">mini</mini_frame>") +
        "<ctrl><type>Arrow</type><game>4</game><layer>1</layer><sprite x=\"5\" y=\"6\">plain</sprite>"
        "<sprites><sprite>s0</sprite><sprite>nothing</sprite><sprite>s2</sprite></sprites></ctrl>"
        "</Level><Level/>"
        "<Level>" +
        Control("Sprite", -2, 0, "<sprite x=\"oops\" y=\"3\">plain</sprite>") +
        "</Level>"
        "<Frame x=\"-12\" y=\"8\"><frame_top>top</frame_top><frame_center>centre</frame_center>"
        "<frame_bottom>bottom</frame_bottom></Frame>"
        "<Tasks><task game=\"4\" number=\"1\">first</task><task game=\"4\" number=\"1\">again</task>"
        "<task game=\"4\" number=\"2\"></task><task game=\"5\" number=\"2\">other</task></Tasks>"
        "<Sound><press_arrow>press</press_arrow><show_frame>frame</show_frame></Sound>");
    Load();
    ASSERT_TRUE(map->LoadLevels(CMapLevels::kLevelsFile));
    // The empty level still takes number 1, so the picture written in the third element is found
    // under 2.
    ASSERT_EQ(map->levels.size(), 3u);
    EXPECT_TRUE(map->levels.at(1).empty());
    const TMapLevelCtrl& spot = map->levels.at(0)[0];
    EXPECT_EQ(spot.type, TMapLevelCtrl::TypeGame);
    EXPECT_EQ(spot.game, 4);
    // The state pictures' place is read after the plain picture's, so it wins.
    EXPECT_EQ(spot.x, 10.0f);
    EXPECT_EQ(spot.y, 20.0f);
    EXPECT_EQ(spot.sprite, Sprite("plain"));
    EXPECT_EQ(spot.stateSprites, (std::vector<qelSprite*>{Sprite("s0"), Sprite("s1"), Sprite("s2")}));
    EXPECT_EQ(spot.miniFrame, Sprite("mini"));
    EXPECT_EQ(spot.miniFrameX, 6.0f);
    EXPECT_EQ(spot.miniFrameY, 7.0f);
    const TMapLevelCtrl& arrow = map->levels.at(0)[1];
    EXPECT_EQ(arrow.type, TMapLevelCtrl::TypeArrow);
    EXPECT_EQ(arrow.layer, 1);
    EXPECT_EQ(arrow.x, 5.0f) << "state pictures without a place keep the plain picture's";
    // A name the script lacks is left out: the next picture takes its state.
    EXPECT_EQ(arrow.stateSprites, (std::vector<qelSprite*>{Sprite("s0"), Sprite("s2")}));
    const TMapLevelCtrl& picture = map->levels.at(2)[0];
    // Neither a game nor a layer was written for this control, and both read as -1.
    EXPECT_EQ(picture.game, -1);
    EXPECT_EQ(picture.layer, -1);
    EXPECT_EQ(picture.x, 0.0f) << "an unreadable coordinate leaves the value";
    EXPECT_EQ(picture.y, 3.0f);
    EXPECT_EQ(map->frameTop, Sprite("top"));
    EXPECT_EQ(map->frameCenter, Sprite("centre"));
    EXPECT_EQ(map->frameBottom, Sprite("bottom"));
    EXPECT_EQ(map->frameX, -12.0f);
    EXPECT_EQ(map->frameY, 8.0f);
    // Game 4 has number 1 twice, and the second text is ignored instead of overwriting the first.
    EXPECT_EQ(map->GetTaskText(4, 1), "first") << "the first task of a number stays";
    EXPECT_EQ(map->GetTaskText(4, 2), "") << "a task without text is left out";
    EXPECT_EQ(map->GetTaskText(5, 2), "other");
    // Asking for a game that has no tasks gives an empty text, the same answer as for a task that
    // was left out.
    EXPECT_EQ(map->GetTaskText(6, 1), "");
    EXPECT_EQ(map->pressSound, "press");
    EXPECT_EQ(map->showFrameSound, "frame");

    // The tasks are read once: a later file's tasks do not replace them.
    WriteLevels("<Level/><Tasks><task game=\"7\" number=\"1\">late</task></Tasks>");
    // The same map reads a second file, so the levels are replaced while the tasks stay those of
    // the first reading.
    ASSERT_TRUE(map->LoadLevels(CMapLevels::kLevelsFile));
    EXPECT_EQ(map->GetTaskText(7, 1), "");
    EXPECT_EQ(map->GetTaskText(4, 1), "first");
    ASSERT_EQ(map->levels.size(), 1u);

    // A missing file changes nothing; another root empties the levels.
    EXPECT_FALSE(map->LoadLevels("Data/Gui/Dialogs/MapLevels/missing.xml"));
    EXPECT_EQ(map->levels.size(), 1u);
    // A null name is refused in the same way as a missing file, without touching what is loaded.
    EXPECT_FALSE(map->LoadLevels(nullptr));
    WriteFile(CMapLevels::kLevelsFile, "<Levels><Level/></Levels>");
    EXPECT_FALSE(map->LoadLevels(CMapLevels::kLevelsFile));
    EXPECT_TRUE(map->levels.empty());
}

TEST_F(MapLevels, TheResourceScriptIsReadOnlyFromInsideTheDataFolder) {
    // The same script reached from outside the data root by name is not read.
    fs::create_directories(folder / "outside");
    // The copy is identical to the good script, so pictures would appear if one of the paths below
    // were accepted.
    fs::copy_file(folder / kScript, folder / "outside/map.res");
    Load();
    // Three ways out of the data folder are tried: an absolute path, a path that starts by
    // climbing, and one that enters Data first and then leaves it.
    for (const std::string& script :
         {(folder / "outside/map.res").string(), std::string("../outside/map.res"),
          std::string("Data/../outside/map.res")}) {
        WriteLevels("<Level>" + Control("Game", 1, 2) + "</Level>", script);
        // A refused script does not fail the reading: the level and its control are still made,
        // only without pictures.
        ASSERT_TRUE(map->LoadLevels(CMapLevels::kLevelsFile)) << script;
        EXPECT_EQ(map->resources, nullptr) << script;
        EXPECT_TRUE(map->levels.at(0)[0].stateSprites.empty()) << script;
    }
    // The same control with the script inside the folder gets both its pictures, which shows that
    // the path alone made the difference above.
    WriteLevels("<Level>" + Control("Game", 1, 2) + "</Level>");
    ASSERT_TRUE(map->LoadLevels(CMapLevels::kLevelsFile));
    EXPECT_EQ(map->levels.at(0)[0].stateSprites.size(), 2u);
}

TEST_F(MapLevels, OpeningShowsTheLevelOfTheGamePlayedElseTheLastOne) {
    // Game 3 has a spot in the second and the third level, so the choice between them is put to
    // the test.
    WriteLevels("<Level>" + Control("Game", 1, 4) + "</Level><Level>" + Control("Game", 2, 4) +
                Control("Game", 3, 4) + "</Level><Level>" + Control("Game", 3, 4) + "</Level>");
    Load();
    TGame record;
    record.n = 3;
    g_PlayState.currentGameDesc = &record;
    // Nothing has called LoadLevels() here; opening reads the file on its own, and closing throws
    // the controls away again.
    map->Open();
    EXPECT_EQ(map->currentLevel, 1) << "the first level with the game's spot";
    EXPECT_EQ(map->levels.at(1)[1].state, TMapLevelCtrl::StatePlaying);
    map->Close(true);
    EXPECT_TRUE(map->levels.empty()) << "closing drops the controls";

    g_PlayState.currentGameDesc = nullptr;
    // The level is set by hand to one that an opening without a game would not reach by searching,
    // so finding it unchanged shows that it was kept across the reading.
    map->currentLevel = 2;
    map->Open();
    EXPECT_EQ(map->currentLevel, 2);
    map->Close(true);
    // The record stays in place and only its number changes; no control in the file names game 7.
    record.n = 7;
    g_PlayState.currentGameDesc = &record;
    map->Open();
    EXPECT_EQ(map->currentLevel, 2) << "a game without a spot keeps the level";
}

TEST_F(MapLevels, TheControlsEmittersAreDestroyedWithTheControls) {
    DeclareEffects({"glow", "spark"});
    // Three of the five controls carry an effect, two in the first level and one in the second,
    // while the plain picture and its level mates show that others get none. The second level is
    // there to hold an emitter that is made but not started.
    WriteLevels("<Level>" + Control("Game", 1, 2, "<particle x=\"3\" y=\"4\">glow</particle>") +
                Control("Arrow", 1, 2, "<particle>spark</particle>") + Control("Sprite", -2, 1) +
                "</Level><Level>" + Control("Game", 2, 2, "<particle>glow</particle>") + "</Level>");
    Load();
    // Collects the emitters of all levels, not just the one shown; -1 marks a control that has
    // none.
    auto handles = [&] {
        std::vector<int> out;
        for (const auto& [n, controls] : map->levels)
            for (const TMapLevelCtrl& control : controls)
                if (control.emitter != -1)
                    out.push_back(control.emitter);
        return out;
    };
    map->Open();
    const std::vector<int> first = handles();
    ASSERT_EQ(first.size(), 3u) << "one emitter for each control with an effect";
    // The total is compared with the handles found, so an emitter that no control refers to would
    // be noticed.
    EXPECT_EQ(effects.LiveEmitters(), 3);
    // Only the level shown starts its emitters.
    for (const auto& [n, controls] : map->levels)
        for (const TMapLevelCtrl& control : controls)
            if (control.emitter != -1) {
                EXPECT_EQ(GuiEffects::State(control.emitter),
                          n == map->currentLevel ? MAGIC_STATE_UPDATE : MAGIC_STATE_STOP)
                    << "level " << n;
            }

    // Reading the file again while open replaces the controls and their emitters.
    map->Open();
    // The old handles are asked one by one, because a total of three could not tell replaced
    // emitters from kept ones.
    for (int handle : first)
        EXPECT_FALSE(GuiEffects::Alive(handle));
    const std::vector<int> second = handles();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(effects.LiveEmitters(), 3);

    map->Close(false);
    for (int handle : second)
        EXPECT_FALSE(GuiEffects::Alive(handle)) << "closing destroys every emitter";
    EXPECT_EQ(effects.LiveEmitters(), 0);
    for (const auto& [n, controls] : map->levels)
        for (const TMapLevelCtrl& control : controls)
            EXPECT_EQ(control.emitter, -1);

    // A map destroyed while open leaves no emitter behind either.
    map->Open();
    EXPECT_EQ(effects.LiveEmitters(), 3);
    // This destroys the map itself, so the pointer to it must not be used from here on.
    g_GuiManager.Reset();
    EXPECT_EQ(effects.LiveEmitters(), 0);
}

TEST_F(MapLevels, EveryCloseIsAnOkAndKeepsTheTasks) {
    WriteLevels("<Level>" + Control("Game", 1, 2) +
                "</Level><Tasks><task game=\"1\" number=\"1\">t</task></Tasks>");
    Load();
    // Both outcomes are listened to, so a cancel would appear in the log as well.
    Listen(map, {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL});
    map->Open();
    // Closing with false would be a cancel for an ordinary dialog; here it is logged as 7, the
    // same as the ok button's click below.
    map->Close(false);
    map->Open();
    // The click is fired straight at the registry with the button as its source, so no pointer
    // position or frame is involved.
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, map->FindChild("button_ok"));
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"map_levels_dialog:7", "map_levels_dialog:7"}));
    EXPECT_FALSE(map->visible);
    // Closing drops the resources but not the tasks, which are read once and have to last for
    // later openings.
    EXPECT_EQ(map->GetTaskText(1, 1), "t");
    EXPECT_EQ(map->resources, nullptr);
}

TEST_F(MapLevels, TheTaskFrameOpensOverTheSpotWithThePlayersTasks) {
    WriteLevels(
        "<Level>" + Control("Game", 4, 2, "<mini_frame x=\"6\" y=\"7\">mini</mini_frame>") +
        "</Level><Frame x=\"-12\" y=\"8\"><frame_top>top</frame_top><frame_center>centre</frame_center>"
        "<frame_bottom>bottom</frame_bottom></Frame>"
        "<Tasks><task game=\"4\" number=\"1\">Find the key</task>"
        "<task game=\"4\" number=\"3\">Open the chest</task></Tasks>"
        "<Sound><show_frame>frame_sound</show_frame></Sound>");
    // The text's top position of 30 is the margin that enters the frame's height below.
    Load(Ctrl("<type>RichText</type><name>text_task</name><pos x=\"4\" y=\"30\"/><width>200</width>"
              "<height>12</height><font_name>main</font_name><manual_render>1</manual_render>"));
    // Task 3 is added before task 1 so that the ascending order of the drawn texts cannot come
    // from the order of adding. The pair of game 5 must not show over a spot of game 4.
    AddProfileGamePair("4|3");
    AddProfileGamePair("4|1");
    AddProfileGamePair("5|1");
    map->Open();
    map->position = qelVector(100.0f, 50.0f);
    // The hovered spot is set directly instead of moving the mouse. It points into the level's
    // controls, so it is valid only until they are dropped or read again.
    map->hovered = &map->levels.at(0)[0];
    // Forgets the sounds played so far, so that the frame's own sound stands alone in the list.
    ClearMedia();
    // The frame opens in a quarter of a second: 400 units a second from 0 to 100.
    engine->timers[0].delta = 0.05f;
    // Gives the texts in the order they were drawn, which is also the order of the lines in the
    // frame.
    const auto texts = [this] {
        std::vector<std::wstring> out;
        for (const TGuiDrawRecord& r : draws.records)
            if (r.kind == TGuiDrawRecord::Text)
                out.push_back(r.text);
        return out;
    };
    // Finds the first record of the sprite and copies its place. When the sprite was not drawn it
    // returns false and leaves x and y as they were, so each use is asserted.
    const auto drawnAt = [this](qelSprite* sprite, float* x, float* y) {
        for (const TGuiDrawRecord& r : draws.records)
            if (r.sprite == sprite) {
                *x = r.x;
                *y = r.y;
                return true;
            }
        return false;
    };
    draws.records.clear();
    map->Render();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"frame_sound"}));
    // One frame of 0.05 s at 400 units a second gives 20 of 100, hence 0.2.
    EXPECT_FLOAT_EQ(map->frameProgress, 0.2f);
    EXPECT_TRUE(texts().empty()) << "no text until the frame is open";
    // Four more frames of 0.2 bring the progress to exactly full. The records are cleared before
    // each one, so what is examined afterwards is the last frame alone.
    for (int i = 0; i < 4; ++i) {
        draws.records.clear();
        map->Render();
    }
    EXPECT_FLOAT_EQ(map->frameProgress, 1.0f);
    EXPECT_EQ(Sounds().size(), 1u) << "the same spot does not sound again";
    // Two lines of the font's 10 pixels with 5 between, under the text's top margin of 30: H = 60. The
    // anchor (100 + 10 - 12, 50 + 20 + 8) = (98, 78) lies 18 below the top, so the frame moves down 0.
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(drawnAt(map->frameTop, &x, &y));
    EXPECT_FLOAT_EQ(x, 98.0f);
    EXPECT_FLOAT_EQ(y, 78.0f - 60.0f);
    ASSERT_TRUE(drawnAt(map->frameBottom, &x, &y));
    // The bottom piece sits at the anchor itself, and the top piece is the height of 60 above it.
    EXPECT_FLOAT_EQ(y, 78.0f);
    ASSERT_TRUE(drawnAt(map->levels.at(0)[0].miniFrame, &x, &y));
    // The small picture is placed from the frame's top left corner by its own 6, 7 and not from
    // the spot.
    EXPECT_FLOAT_EQ(x, 98.0f + 6.0f);
    EXPECT_FLOAT_EQ(y, 78.0f - 60.0f + 7.0f);
    // The tasks of the spot's game in ascending number, not the other game's.
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"Find the key", L"Open the chest"}));

    // With the tasks' indication off the frame holds no text and is sized by the margin alone.
    g_ProfileManager.GetCurrentProfile()->settings.active_task_indication = false;
    draws.records.clear();
    // One render is enough, since the frame is already open; its height falls from 60 to 30, so
    // the top moves from 18 to 48.
    map->Render();
    EXPECT_TRUE(texts().empty());
    ASSERT_TRUE(drawnAt(map->frameTop, &x, &y));
    EXPECT_FLOAT_EQ(y, 78.0f - 30.0f + 0.0f);

    // Near the top the frame is pushed down by what it lacks: its anchor at 28 is 2 short of its height 30.
    map->position = qelVector(100.0f, 0.0f);
    draws.records.clear();
    map->Render();
    ASSERT_TRUE(drawnAt(map->frameTop, &x, &y));
    // The result is 0: the frame's top is held at the upper edge instead of starting 2 above it.
    EXPECT_FLOAT_EQ(y, 28.0f - 30.0f + 2.0f);
}

TEST_F(MapLevels, GameTaskPairsAreAddedAndRemovedPerGame) {
    struct Step {
        bool add;
        const char* text;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::map<int, std::set<int>> expected;
    };
    // Each row starts from no pairs and runs its steps in order. A part that is absent or
    // unreadable counts as -1, and removing the last task keeps the game with an empty set, which
    // is different from the game never having been added.
    const Case cases[] = {
        {"added", {{true, "3|7"}}, {{3, {7}}}},
        {"added and removed leaves the game's empty set", {{true, "3|7"}, {false, "3|7"}}, {{3, {}}}},
        {"a game alone is task -1", {{true, "3"}}, {{3, {-1}}}},
        {"nothing readable is game and task -1", {{true, "x"}}, {{-1, {-1}}}},
        {"an empty text changes nothing", {{true, ""}, {false, ""}}, {}},
        {"removing from a game without tasks adds nothing", {{false, "4|1"}}, {}},
        {"two tasks of a game, one removed", {{true, "2|7"}, {true, "2|5"}, {false, "2|7"}}, {{2, {5}}}},
    };
    for (const Case& c : cases) {
        // The profile is shared by all rows, so the pairs of the previous row have to go first.
        progress->game_pairs.clear();
        for (const Step& s : c.steps)
            (s.add ? AddProfileGamePair : RemoveProfileGamePair)(s.text);
        EXPECT_EQ(progress->game_pairs, c.expected) << c.what;
    }
    // From here the progress pointer is no longer used. Without a profile both calls have nowhere
    // to store a pair, and neither may create a profile to do so.
    g_ProfileManager.Reset();
    AddProfileGamePair("1|1");
    RemoveProfileGamePair("1|1");
    EXPECT_EQ(g_ProfileManager.GetCurrentProfile(), nullptr);
}

} // namespace
