// The play screen's paths that the demo's own rooms do not take, through the real program on a copy of the
// demo whose data gives them (every room of the demo is played by the play-through, whose runs would see
// any change to the rooms or to the play screen they share): a conversation before a room's game, which
// the game waits for; the wind a room names, drawn over the room; the question the in-game menu's way back
// to the main menu asks when the play screen has one; the things a game started afresh gives to a player
// whose things are kept by kind, the others dropped; the play screen's button of the collected objects,
// which starts their conversation; the right menu's Skip, which a play screen with one shows in a game that
// can be skipped and which ends that game; and the notice a player gets when the game a room goes on to is
// missing from its data. And, on the demo itself, the reward panel of a won puzzle put away by a click on
// its picture.
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"
#include "fixtures/swap_puzzle_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The cottage from the play-through's player folder: Play (at 470) opens its map, Mira's spot (at 800)
// her room.
const char* const kIntoMirasRoom = "470 click 512 322\n800 click 334 332\n";
// The conversation: its line of text and the portrait beside it; a click anywhere goes on.
const TTextBox kTalkText(172, 600, 680, 40);
const char* const kPortrait = "Data/Scripts/Dialogs/Pictures/keeper_portrait.png";
// The room: its backdrop and its search list.
const char* const kMirasRoom = "Data/Maps/Demo/Twins/Pictures/mira.png";
const TTextBox kSearchList(164, 668, 606, 88);
// The wall above the desk on both sides of the room's title card and the tutorial's card and arrow, where
// nothing but the wind draws over the room: left and width of each, from the top down to kWallBottom.
const std::vector<TWallStrip> kWalls = {{0, 280}, {680, 270}};
const int kWallBottom = 200;
// The play screen's Menu button, the menu's Main menu, the question's box and its left button.
const int kMenuButton[2] = {992, 680};
const int kMenuToMainMenu[2] = {592, 404};
const TTextBox kQuestion(272, 312, 480, 56);
const int kQuestionLeave[2] = {262 + 140 + 20, 300 + 88 + 20};
// The main menu's Play caption.
const TTextBox kPlayCaption(412, 308, 200, 28);

// The puzzle room from the play-through's player folder: Play, Continue, the room's spot on the map; its
// first game (the keys, the first at 332, 300) and the one after it (the bars, the first at 312, 200).
const char* const kIntoThePuzzleRoom = "470 click 512 322\n490 click 387 471\n800 click 219 364\n";
const char* const kFirstKey = "Data/Maps/Demo/Puzzles/Pictures/key_1.png";
const char* const kBar = "Data/Maps/Demo/Puzzles/Pictures/bar.png";
// The room's third game (the reliefs, the last at 532, 404 turned a quarter to the left) and the notice's
// box across the screen, a third of the way down.
const char* const kLastRelief = "Data/Maps/Demo/Puzzles/Pictures/relief_2.png";
const TTextBox kNotice(352, 232, 320, 48);
// The right menu's Skip (40 x 40 at 784, 412 in the copy), its face the first of its picture's strip.
const int kSkip[2] = {784 + 20, 412 + 20};
const char* const kSkipFaces = "Data/Gui/Hiding/Pictures/skip_button.png";

// A new player into the attic's corner, its chest's puzzle open in its window (as the puzzle window's runs
// go there): the name dialog, Play, the attic past its title card, the right menu's level map and its
// corner spot, the corner's cards put away, the chest.
const char* const kToTheCornersChest = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                       "470 click 512 322\n560 click 512 364\n606 click 512 364\n"
                                       "650 click 932 620\n800 click 688 376\n900 click 512 364\n"
                                       "960 click 600 146\n1020 click 348 470\n";
// The reward panel (400 x 300 at 312, 184): its title and the picture in it (100 x 100 at 462, 274).
const TTextBox kRewardTitle(312, 194, 400, 34);
const int kRewardPicture[2] = {512, 324};

// The toolbar's Items and, on its panel, the first thing's picture and its name above it.
const int kItems[2] = {812, 740};
const char* const kKite = "Data/Maps/Demo/Twins/Pictures/kite.png";
const TTextBox kFirstThingName(196, 638, 104, 26);
const TTextBox kThingNames(140, 638, 640, 26);
// The play screen's button of the collected objects (56 x 56 at 40, 440 in the copy).
const int kCollectionsButton[2] = {40 + 28, 440 + 28};

// A square picture turned a quarter to the left.
qelimage::Image TurnedLeft(const qelimage::Image& picture) {
    qelimage::Image turned = picture;
    const int n = picture.info.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            turned.pixels[static_cast<size_t>(y) * n + x] =
                picture.pixels[static_cast<size_t>(x) * n + (n - 1 - y)];
    return turned;
}

class ControllerPathsRun : public SwapPuzzleRun {
protected:
    // The cottage's player folder from the play-through and a copy of the program whose data has Mira's room
    // open with a conversation before its game and with the wind, and the play screen with the question
    // before the main menu.
    void SetUpCottageCopy() {
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_cottage", home / "data", fs::copy_options::recursive);
        const fs::path data = UseProgramCopy();
        std::ofstream(data / "Scripts" / "Dialogs" / "cottage_hello.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TPersDialogs>"
               "<Resources>Data/Scripts/Dialogs/keeper.res</Resources><Click_to_continue>1</"
               "Click_to_continue>"
               "<Show_button_dialog>3</Show_button_dialog><Dialogs size=\"1\"><Dialog><Conversations "
               "size=\"1\">"
               "<Conversation><image><sprite>spt_keeper_portrait</sprite><draw_layer>1</"
               "draw_layer><pos><x>80</x>"
               "<y>300</y></pos></image><speech>cottage_mira_hello</speech><align>0</align><type>0</type>"
               "<talk_pos><x>180</x><y>610</y></talk_pos><time>3</time></Conversation></Conversations></"
               "Dialog>"
               "</Dialogs><Static_Images "
               "size=\"2\"><image><sprite>spt_talk_back</sprite><draw_layer>0</draw_layer>"
               "<pos><x>0</x><y>0</y></pos></image><image><sprite>spt_talk_panel</sprite><draw_layer>2</"
               "draw_layer>"
               "<pos><x>162</x><y>590</y></pos></image></Static_Images></TPersDialogs>\n";
        const fs::path cottage = data / "Maps" / "Cottage";
        ASSERT_TRUE(
            ReplaceInFile(cottage / "Localization.xml", "</Localization>",
                          "<Element><Token>cottage_mira_hello</Token><Text>Mira waits at her desk.</Text>"
                          "</Element></Localization>"));
        const std::string backgrounds =
            "<Backgrounds size=\"1\"><action>spt_twins_mira_room</action></Backgrounds>";
        ASSERT_TRUE(ReplaceInFile(
            cottage / "main.xml", backgrounds,
            backgrounds + "<dialog_before>Data/Scripts/Dialogs/cottage_hello.xml</dialog_before>"));
        // Mira's room keeps the stages before its game: the map's splash it asks for and its map.
        const std::string before = "<action>dialog_after_global</action><action>global_map</action>";
        ASSERT_TRUE(
            ReplaceInFile(cottage / "main.xml",
                          "<game_behavior size=\"3\">" + before + "<action>game</action></game_behavior>",
                          "<game_behavior size=\"4\">" + before +
                              "<action>dialog_before</action><action>game</action></game_behavior>"
                              "<wind_name>leafs1</wind_name>"));
        // The question takes the look of the play screen's other question.
        const fs::path gui = data / "Gui" / "Hiding";
        std::string question = ReadTextFile(gui / "skip_confirm_dialog.xml");
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"Skip this puzzle?", "Back to the main menu?"},
              {"It is solved for you.", "The adventure waits here."},
              {">Skip<", ">Leave<"}}) {
            const size_t at = question.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            question.replace(at, from.size(), to);
        }
        std::ofstream(gui / "return_confirm_dialog.xml", std::ios::binary) << question;
        ASSERT_TRUE(ReplaceInFile(
            gui / "main.xml", "<ctrl><name>skip_minigame_confirm_dialog</name>",
            "<ctrl><name>return_to_menu_confirm_dialog</name><class_name>CXDialog</class_name><type>Dialog</"
            "type>"
            "<pos x=\"262\" "
            "y=\"300\"/><width>500</width><height>140</height><visible>0</visible><ok_id>1</ok_id>"
            "<cancel_id>2</cancel_id><ext_path>Data/Gui/Hiding/return_confirm_dialog.xml</ext_path></ctrl>"
            "<ctrl><name>skip_minigame_confirm_dialog</name>"));
    }

    // On top of the cottage's copy, the play screen's button of the collected objects and their conversation.
    void AddCollectionsButton() {
        const fs::path data = fs::path(program).parent_path() / "Data";
        std::string talk = ReadTextFile(data / "Scripts" / "Dialogs" / "cottage_hello.xml");
        const size_t at = talk.find("cottage_mira_hello");
        ASSERT_NE(at, std::string::npos);
        talk.replace(at, std::string("cottage_mira_hello").size(), "cottage_collections");
        std::ofstream(data / "Scripts" / "Dialogs" / "cottage_collections.xml", std::ios::binary) << talk;
        ASSERT_TRUE(
            ReplaceInFile(data / "Maps" / "Cottage" / "Localization.xml", "</Localization>",
                          "<Element><Token>cottage_collections</Token><Text>Nothing is collected yet.</Text>"
                          "</Element></Localization>"));
        ASSERT_TRUE(ReplaceInFile(
            data / "Gui" / "Hiding" / "main.xml", "<ctrl><name>skip_minigame_confirm_dialog</name>",
            "<ctrl><name>global_obj_btn</name><type>Button</type><pos x=\"40\" y=\"440\"/><sprites>"
            "<spt>spt_hud_guide_normal</spt><spt>spt_hud_guide_hover</spt><spt>spt_hud_guide_pressed</spt>"
            "<spt>spt_hud_guide_hover_pressed</spt><spt>spt_hud_guide_disabled</spt></sprites><width>56</"
            "width>"
            "<height>56</height></ctrl><ctrl><name>glob_obj_dlg</name><class_name>CDialogsDialog</class_name>"
            "<type>Dialog</type><pos x=\"0\" y=\"0\"/><width>1024</width><height>768</height>"
            "<visible>0</visible><enable>0</enable>"
            "<ext_path>Data/Gui/Hiding/conversation.xml</ext_path>"
            "<file>Data/Scripts/Dialogs/cottage_collections.xml</file></ctrl>"
            "<ctrl><name>skip_minigame_confirm_dialog</name>"));
    }

    // On top of the cottage's copy, things kept by kind: every game start hands out a ball, and Mira's room,
    // started afresh, a kite (both with a picture for the toolbar's panel).
    void AddStartInventory() {
        const fs::path data = fs::path(program).parent_path() / "Data";
        ASSERT_TRUE(ReplaceInFile(data / "Game_Param.xml", "<inventory_type>1</inventory_type>",
                                  "<inventory_type>2</inventory_type><inventory_per_create size=\"1\">"
                                  "<action>twins_ball</action></inventory_per_create>"));
        ASSERT_TRUE(ReplaceInFile(data / "Maps" / "Cottage" / "main.xml", "</game_behavior><wind_name>",
                                  "</game_behavior><inventory_start size=\"1\"><action>twins_kite</action>"
                                  "</inventory_start><wind_name>"));
        for (const char* thing : {"kite", "ball"})
            ASSERT_TRUE(ReplaceInFile(
                data / "Maps" / "Demo" / "Twins" / "Objects" / ("twins_" + std::string(thing) + ".xml"),
                "<layer>", "<sprite_icon>spt_cottage_" + std::string(thing) + "_icon</sprite_icon><layer>"));
        std::ofstream(data / "Maps" / "Cottage" / "Objects.res", std::ios::app)
            << "\nTexture tex_cottage_kite { filename = \"" << kKite
            << "\" }\nSprite spt_cottage_kite_icon { texture = tex_cottage_kite rect = 0,0,56,80 }\n"
            << "Texture tex_cottage_ball { filename = \"Data/Maps/Demo/Twins/Pictures/ball.png\" }\n"
            << "Sprite spt_cottage_ball_icon { texture = tex_cottage_ball rect = 0,0,48,48 }\n";
    }

    // The puzzle room's player folder from the play-through and a copy of the program whose right menu has
    // a Skip button.
    // With `missingSecond`, the room's second game is renumbered out of its place: the game after the first
    // is missing.
    void SetUpSkipCopy(bool missingSecond = false) {
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "puzzle_room", home / "data", fs::copy_options::recursive);
        const fs::path data = UseProgramCopy();
        const std::string before = "<!-- helper switches";
        ASSERT_TRUE(ReplaceInFile(
            data / "Gui" / "Hiding" / "right_menu.xml", before,
            "<ctrl><name>ButtonSkip</name><type>Button</type><pos x=\"-136\" y=\"-148\"/><sprites>"
            "<spt>spt_skip_btn_normal</spt><spt>spt_skip_btn_hover</spt><spt>spt_skip_btn_pressed</spt>"
            "<spt>spt_skip_btn_hover_pressed</spt><spt>spt_skip_btn_disabled</spt></sprites><width>40</width>"
            "<height>40</height><visible>0</visible></ctrl>" +
                before));
        if (missingSecond) {
            const std::string second =
                "<n>1</n>\n                    <starting_default_game_n>-1</starting_default_game_n>\n"
                "                    <return_to_game_n>-1</return_to_game_n>\n"
                "                    <unique_name>puzzles_gate</unique_name>";
            std::string renumbered = second;
            renumbered.replace(0, 8, "<n>99</n>");
            ASSERT_TRUE(ReplaceInFile(data / "Maps" / "Demo" / "main.xml", second, renumbered));
        }
    }
};

// Mira's room opens on the conversation: its line and portrait are shown while the game waits; a click ends
// it and the room's game starts, the wind's leaves drifting over the wall; the Menu's Main menu asks its
// question first, and its Leave goes back to the main menu.
TEST_F(ControllerPathsRun, ARoomsConversationWindAndTheQuestionBeforeTheMainMenu) {
    SetUpCottageCopy();
    const std::string script = std::string(kIntoMirasRoom) + Click(950, 512, 400) +
                               Click(1110, kMenuButton[0], kMenuButton[1]) +
                               Click(1150, kMenuToMainMenu[0], kMenuToMainMenu[1]) +
                               Click(1190, kQuestionLeave[0], kQuestionLeave[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1360 QEL_SCREENSHOTS=940,1060,1080,1100,1180,1350"), 0)
        << output;
    // The conversation opens as the room starts and holds its game back until the click.
    const int talk = TraceFrameFrom("dialog dialog_dialogs", 800);
    ASSERT_GT(talk, 800) << output;
    EXPECT_LT(talk, 900) << output;
    const int game = TraceFrameFrom("controller stage 4", talk);
    EXPECT_GT(game, 950) << output;
    EXPECT_LT(game, 1060) << output;
    const TScreenshot talking = Shot(940);
    EXPECT_TRUE(ShowsText(talking, kTalkText, {"Mira waits at her desk."}));
    EXPECT_TRUE(ShowsDemoPicture(talking, kPortrait, 80, 300));
    EXPECT_FALSE(ShowsText(talking, kSearchList, {"Ribbon"}));

    // The room: its wall under leaves that move from shot to shot.
    const qelimage::Image backdrop = ReadDemoPicture(kMirasRoom);
    ASSERT_EQ(backdrop.info.width, 1024);

    std::vector<std::vector<int>> leaves;
    for (int frame : {1060, 1080, 1100}) {
        const TScreenshot room = Shot(frame);
        for (const auto& wall : kWalls)
            EXPECT_TRUE(ShowsImage(room, CutPicture(backdrop, wall.left, 0, wall.width, kWallBottom),
                                   kMirasRoom, wall.left, 0))
                << frame;
        leaves.push_back(PointsOffBackdrop(room, backdrop, kWalls, kWallBottom));
        EXPECT_GE(leaves.back().size(), 100u) << frame << ": no leaf over the wall";
    }
    EXPECT_NE(leaves[0], leaves[1]);
    EXPECT_NE(leaves[1], leaves[2]);
    EXPECT_TRUE(ShowsText(Shot(1100), kSearchList, {"Ribbon", "Pencil"}));

    // The question over the menu; its Leave, and the main menu.
    const int asked = TraceFrameFrom("dialog return_to_menu_confirm_dialog", 1150);
    EXPECT_GE(asked, 1150) << output;
    EXPECT_LT(asked, 1180) << output;
    EXPECT_TRUE(ShowsText(Shot(1180), kQuestion, {"Back to the main menu?", "The adventure waits here."}));
    const int menu = TraceFrameFrom("scene 1", 1190);
    EXPECT_GT(menu, 1190) << output;
    EXPECT_LT(menu, 1340) << output;
    const TScreenshot main = Shot(1350);
    EXPECT_TRUE(ShowsText(main, kPlayCaption, {"Play"}));
    EXPECT_FALSE(ShowsText(main, kQuestion, {"Back to the main menu?"}));
}

// Mira's room started afresh gives its kite: the toolbar's panel shows it; the ball every start hands out
// is not kept, since it is of no kind.
TEST_F(ControllerPathsRun, AGameStartedAfreshGivesItsThingsAndDropsTheUnkept) {
    SetUpCottageCopy();
    AddStartInventory();
    const std::string script =
        std::string(kIntoMirasRoom) + Click(950, 512, 400) + Click(1050, kItems[0], kItems[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1110 QEL_SCREENSHOTS=1040,1100"), 0) << output;
    const int given = TraceFrameFrom("inventory twins_kite 1", 800);
    EXPECT_GT(given, 800) << output;
    EXPECT_LT(given, 900) << output;
    EXPECT_EQ(TraceFrameFrom("inventory twins_ball 1", 800), -1) << output;

    const TScreenshot list = Shot(1040), items = Shot(1100);
    // The panel cuts the kite's tail off below its first 64 rows.
    const qelimage::Image kite = CutPicture(ReadDemoPicture(kKite), 0, 0, 56, 64);
    EXPECT_FALSE(ShowsImage(list, kite, kKite, 220, 684));
    EXPECT_TRUE(ShowsImage(items, kite, kKite, 220, 684));
    EXPECT_TRUE(ShowsText(items, kFirstThingName, {"Kite"}));
    EXPECT_FALSE(ShowsText(items, kThingNames, {"Ball"}));
}

// In Mira's room, the button of the collected objects starts their conversation over the room.
TEST_F(ControllerPathsRun, TheCollectionsButtonStartsItsConversation) {
    SetUpCottageCopy();
    AddCollectionsButton();
    const std::string script = std::string(kIntoMirasRoom) + Click(950, 512, 400) +
                               Click(1070, kCollectionsButton[0], kCollectionsButton[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1200 QEL_SCREENSHOTS=1060,1190"), 0) << output;
    const int talk = TraceFrameFrom("dialog glob_obj_dlg", 1070);
    EXPECT_GE(talk, 1070) << output;
    EXPECT_LT(talk, 1100) << output;

    const TScreenshot room = Shot(1060), talking = Shot(1190);
    EXPECT_TRUE(ShowsText(room, kSearchList, {"Ribbon", "Pencil"}));
    EXPECT_FALSE(ShowsText(room, kTalkText, {"Nothing is collected yet."}));
    EXPECT_TRUE(ShowsText(talking, kTalkText, {"Nothing is collected yet."}));
    EXPECT_TRUE(ShowsDemoPicture(talking, kPortrait, 80, 300));
}

// The puzzle room's first game shows the right menu's Skip; pressed, it ends that game and the room's next
// game takes its place.
TEST_F(ControllerPathsRun, TheRightMenusSkipEndsAGameThatCanBeSkipped) {
    SetUpSkipCopy();
    const std::string script = std::string(kIntoThePuzzleRoom) + Click(900, kSkip[0], kSkip[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1010 QEL_SCREENSHOTS=890,1000"), 0) << output;
    const int first = TraceFrameFrom("playing 31 0 player 0", 800);
    ASSERT_GT(first, 800) << output;
    EXPECT_LT(first, 890) << output;
    const int next = TraceFrameFrom("playing 31 1 player 0", first);
    EXPECT_GE(next, 900) << output;
    EXPECT_LT(next, 1000) << output;

    const qelimage::Image skipFace = CutPicture(ReadDemoPicture(kSkipFaces), 0, 0, 40, 40);
    const TScreenshot before = Shot(890);
    EXPECT_TRUE(ShowsDemoPicture(before, kFirstKey, 332, 300));
    EXPECT_TRUE(ShowsImage(before, skipFace, kSkipFaces, 784, 412));
    const TScreenshot after = Shot(1000);
    EXPECT_FALSE(ShowsDemoPicture(after, kFirstKey, 332, 300));
    EXPECT_TRUE(ShowsDemoPicture(after, kBar, 312, 200));
}

// The same Skip in a copy whose room has no game numbered 1 (its second game is numbered 99): the player
// is told which game is missing, and the room's next game, its third, starts.
TEST_F(ControllerPathsRun, AMissingNextGameIsToldAndTheOneAfterItStarts) {
    SetUpSkipCopy(true);
    const std::string script = std::string(kIntoThePuzzleRoom) + Click(900, kSkip[0], kSkip[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1010 QEL_SCREENSHOTS=890,1000"), 0) << output;
    const int next = TraceFrameFrom("playing 31 2 player 0", 900);
    EXPECT_GE(next, 900) << output;
    EXPECT_LT(next, 950) << output;
    EXPECT_EQ(TraceFrameFrom("playing 31 1 player 0", 800), -1) << output;

    EXPECT_FALSE(ShowsText(Shot(890), kNotice, {"Can't find game"}));
    const TScreenshot after = Shot(1000);
    EXPECT_TRUE(ShowsText(after, kNotice, {"Error: Can't find game with n=1"}));
    EXPECT_TRUE(ShowsImage(after, TurnedLeft(ReadDemoPicture(kLastRelief)), kLastRelief, 532, 404));
    EXPECT_FALSE(ShowsDemoPicture(after, kBar, 312, 200));
}

// The chest's puzzle won in the attic's corner brings its reward panel; a click on the panel's picture puts
// it away, and the corner is played on.
TEST_F(ControllerPathsRun, AClickOnTheRewardsPictureClosesItsPanel) {
    // The pieces as the puzzle deals them, read as its window opens; their swaps end at frame 1295.
    const std::vector<int> dealt = OpenTheDeal(kToTheCornersChest, 1020, "QEL_SCREENSHOTS=1410,1490");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(
        PlayOnTo(SwapsHomeClicksEndingAt(dealt, 1295) + Click(1420, kRewardPicture[0], kRewardPicture[1]),
                 1500),
        0)
        << output;
    const int rewarded = TraceFrame("dialog Get_Object_After_Level");
    ASSERT_GT(rewarded, 1100) << output;
    ASSERT_LT(rewarded, 1410) << output;
    const int closed = TraceFrameFrom("dialog none", rewarded);
    EXPECT_GE(closed, 1420) << output;
    EXPECT_LT(closed, 1490) << output;

    EXPECT_TRUE(ShowsText(Shot(1410), kRewardTitle, {"A coin in the chest"}));
    EXPECT_FALSE(ShowsText(Shot(1490), kRewardTitle, {"A coin in the chest"}));
}

} // namespace
