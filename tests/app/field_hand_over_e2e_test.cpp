// A game that hands its field over to the game after it, through the real program on a copy of the demo whose
// cottage has it: Mira's room opens on a first game whose default game, laid out by the same scene, takes
// over its field with the objects in it instead of building the scene again. The second game plays on that
// field to its win, and the room after it (Theo's) builds its own scene: the hand-over ends with the start
// that made it.
// Left through the menu in the moment its last find has won Mira's second game, before the room plays on,
// the won game is ended on the way out: its end leads back to the game that handed it the field. The main
// menu is drawn, Continue brings back the cottage's map, and Mira's room is entered again at that first game.
// With Theo's room opened by how far the player has got in Mira's ("game:71|level": open once the game Mira's
// room keeps for the player is past that level, or the room is won), Mira's room left through the menu while
// her second game is played and the adventure continued, the map shows Theo's room open when the
// condition's level is 0 and locked when it is 1; a click on it enters it only when open, and otherwise
// brings the map back with the card that says why.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The cottage from the play-through's player folder: Play (at 470) opens its map, Mira's spot (at 800)
// her room; its ribbon and pencil (at 1000 and 1020, where the play-through finds them), the map button
// once the room is won (at 1200), Theo's spot (at 1300), his kite and ball (at 1500 and 1520).
const char* const kScript = "470 click 512 322\n800 click 334 332\n";
const int kRibbonClick[2] = {272, 380};
const int kPencilClick[2] = {648, 406};
const int kMapButton[2] = {932, 680};
const int kTheosSpot[2] = {690, 332};
const int kMirasSpot[2] = {334, 332};
const int kKiteClick[2] = {308, 320};
const int kBallClick[2] = {644, 392};
// The rooms' solid objects (the thin pencil and kite lose too much to the JPEG) where their scenes place
// them, and the search list under the room.
const char* const kRibbon = "Data/Maps/Demo/Twins/Pictures/ribbon.png";
const char* const kBall = "Data/Maps/Demo/Twins/Pictures/ball.png";
const TTextBox kSearchList(164, 668, 606, 88);

// The first of Mira's games in the demo's cottage. The game that takes its field is the same record under
// another number and name that returns to it (the link that hands a field over), and the first names it as
// its default game, which starts at once after it.
const char* const kMirasGame =
    "<n>0</n>\n                    <starting_default_game_n>-1</starting_default_game_n>\n"
    "                    <return_to_game_n>-1</return_to_game_n>\n"
    "                    <unique_name>cottage_mira</unique_name>";

// The condition in the cottage's main.xml that opens Theo's room once Mira's is won.
const char* const kTheosLock = "<action>subloc:71</action>";
// The map's spot looks side by side (64 x 64 each): the open look first, the locked one third; Theo's spot
// has its corner at (658, 300).
const char* const kSpotLooks = "Data/Gui/GlobalMap/Pictures/spots_small.png";
constexpr int kOpenLook = 0;
constexpr int kLockedLook = 2;
const int kTheosSpotCorner[2] = {658, 300};
// The play screen's menu button, the in-game menu's title and its way to the main menu; the main menu's Play
// and the saved adventure's Continue.
const int kMenuButton[2] = {992, 680};
const TTextBox kMenuTitle(312, 204, 400, 24);
const int kToMainMenu[2] = {592, 404};
const int kPlay[2] = {512, 322};
const int kContinue[2] = {387, 471};
// The main menu's Play button and its greeting; the map's title.
const TTextBox kPlayButton(412, 308, 200, 28);
const TTextBox kWelcome(312, 192, 400, 52);
const TTextBox kMapTitle(312, 20, 400, 28);
// The caption of the map's help card (400 x 300 at 312, 234).
const TTextBox kCardCaption(312, 266, 400, 32);

// One spot look cut out of the looks' picture.
qelimage::Image SpotLook(int look) {
    const qelimage::Image looks = ReadDemoPicture(kSpotLooks);
    qelimage::Image cut;
    if (looks.info.width < (look + 1) * 64 || looks.info.height < 64)
        return cut;
    cut.info.width = cut.info.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            cut.pixels.push_back(looks.pixels[static_cast<size_t>(y) * looks.info.width + look * 64 + x]);
    return cut;
}

class FieldHandOverRun : public GameRunTest {
protected:
    // The cottage's player folder from the play-through, and a copy of the program whose Mira's room has the
    // second game.
    void SetUpHandOverCopy() {
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_cottage", home / "data", fs::copy_options::recursive);
        data_ = UseProgramCopy();
        const fs::path main = data_ / "Maps" / "Cottage" / "main.xml";
        std::string text = ReadTextFile(main);
        const size_t first = text.find(kMirasGame);
        ASSERT_NE(first, std::string::npos);
        const size_t begin = text.rfind("<Game>", first);
        const size_t end = text.find("</Game>", first) + std::string("</Game>").size();
        ASSERT_NE(begin, std::string::npos);
        std::string second = text.substr(begin, end - begin);
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"<n>0</n>", "<n>1</n>"},
                                       {"<return_to_game_n>-1<", "<return_to_game_n>0<"},
                                       {"cottage_mira<", "cottage_mira_desk<"}}) {
            const size_t at = second.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            second.replace(at, from.size(), to);
        }
        text.insert(end, "\n                " + second);
        std::ofstream(main, std::ios::binary | std::ios::trunc) << text;
        ASSERT_TRUE(ReplaceInFile(main,
                                  "<Games size=\"1\">\n                <Game>\n                    <n>0</n>\n"
                                  "                    <starting_default_game_n>-1<",
                                  "<Games size=\"2\">\n                <Game>\n                    <n>0</n>\n"
                                  "                    <starting_default_game_n>1<"));
    }

    // The data folder of the test's copy of the program.
    fs::path data_;
};

// Mira's first game hands its field to her second: the room shows her ribbon and pencil once, the second
// game finds both on the field it took and is won; Theo's room then shows its own kite and ball, builds
// its own list and is won in turn.
TEST_F(FieldHandOverRun, TheSecondGamePlaysOnTheFieldItTookAndTheNextRoomBuildsItsOwn) {
    SetUpHandOverCopy();
    const std::string script =
        std::string(kScript) + Click(1000, kRibbonClick[0], kRibbonClick[1]) +
        Click(1020, kPencilClick[0], kPencilClick[1]) + Click(1200, kMapButton[0], kMapButton[1]) +
        Click(1300, kTheosSpot[0], kTheosSpot[1]) + Click(1500, kKiteClick[0], kKiteClick[1]) +
        Click(1520, kBallClick[0], kBallClick[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1700 QEL_SCREENSHOTS=990,1490,1690"), 0) << output;

    // Mira's room: her second game plays, on the objects of the field handed over, under its search list.
    const int playing = TraceFrameFrom("playing 71 1 player 0", 800);
    EXPECT_GT(playing, 800) << output;
    EXPECT_LT(playing, 990) << output;
    const TScreenshot mira = Shot(990);
    EXPECT_TRUE(ShowsDemoPicture(mira, kRibbon, 240, 360));
    EXPECT_TRUE(ShowsText(mira, kSearchList, {"Ribbon", "Pencil"}));
    // Still played when the clicks come, both objects found, and won only after them.
    const int ribbon = TraceFrameFrom("found twins_ribbon", 1000);
    const int pencil = TraceFrameFrom("found twins_pencil", 1000);
    EXPECT_GE(ribbon, 1000) << output;
    EXPECT_GE(pencil, 1020) << output;
    const int won = TraceFrameFrom("controller state 3", 800);
    EXPECT_GT(won, pencil) << output;

    // Theo's room: its own objects and list, and nothing of Mira's field.
    const TScreenshot theo = Shot(1490);
    EXPECT_TRUE(ShowsDemoPicture(theo, kBall, 620, 368));
    EXPECT_TRUE(ShowsText(theo, kSearchList, {"Kite", "Ball"}));
    EXPECT_FALSE(ShowsText(theo, kSearchList, {"Ribbon"}));
    EXPECT_GE(TraceFrameFrom("found twins_kite", 1500), 1500) << output;
    EXPECT_GE(TraceFrameFrom("found twins_ball", 1500), 1520) << output;
    EXPECT_FALSE(ShowsDemoPicture(Shot(1690), kBall, 620, 368));
}

// The second find at 1020 wins Mira's second game; the menu opens at 1040 before the room has played on,
// and its way to the main menu is taken at 1080. The main menu shows; Play and Continue (at 1200 and 1230)
// open the cottage's map again, and Mira's spot (at 1380) enters her room at the first game, the one the
// won game returned to as the program left it.
TEST_F(FieldHandOverRun, LeftAtItsWinTheGameEndsOnTheWayOutAndTheGameItReturnsToTakesOver) {
    SetUpHandOverCopy();
    const std::string script =
        std::string(kScript) + Click(1000, kRibbonClick[0], kRibbonClick[1]) +
        Click(1020, kPencilClick[0], kPencilClick[1]) + Click(1040, kMenuButton[0], kMenuButton[1]) +
        Click(1080, kToMainMenu[0], kToMainMenu[1]) + Click(1200, kPlay[0], kPlay[1]) +
        Click(1230, kContinue[0], kContinue[1]) + Click(1380, kMirasSpot[0], kMirasSpot[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1450 QEL_SCREENSHOTS=1060,1190,1370"), 0) << output;

    ASSERT_GT(TraceFrameFrom("playing 71 1 player 0", 800), 800) << output;
    ASSERT_EQ(TraceFrameFrom("found twins_pencil", 1000), 1020) << output;
    EXPECT_GE(TraceFrameFrom("found twins_ribbon", 1000), 1000) << output;
    const int menu = TraceFrameFrom("dialog menu_dialog", 1040);
    ASSERT_GT(menu, 1040) << output;
    ASSERT_LT(menu, 1060) << output;
    EXPECT_EQ(TraceFrameFrom("controller state 3", 800), -1) << "the room has not played on yet\n" << output;
    EXPECT_TRUE(ShowsText(Shot(1060), kMenuTitle, {"Menu"}));

    const int mainMenu = TraceFrameFrom("scene 1", 1080);
    ASSERT_GT(mainMenu, 1080) << output;
    ASSERT_LT(mainMenu, 1190) << output;
    const TScreenshot menuShot = Shot(1190);
    EXPECT_TRUE(ShowsText(menuShot, kPlayButton, {"Play"}));
    EXPECT_TRUE(ShowsText(menuShot, kWelcome, {"Welcome", "Anna"}));

    // Continued: the cottage's map, and Mira's room entered at its first game.
    const int map = TraceFrameFrom("dialog global_map_dialog", 1230);
    EXPECT_GT(map, 1230) << output;
    EXPECT_LT(map, 1370) << output;
    EXPECT_TRUE(ShowsText(Shot(1370), kMapTitle, {"The cottage"}));
    const auto entered = Lines("playing 71 ");
    ASSERT_FALSE(entered.empty()) << output;
    const auto again =
        std::find_if(entered.begin(), entered.end(), [](const auto& line) { return line.first >= 1380; });
    ASSERT_NE(again, entered.end()) << output;
    EXPECT_EQ(again->second, "0 player 0") << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// Theo's room behind a condition on the level of Mira's room: the level to pass and whether the map shown
// while Mira's second game is played shows his room open.
struct TLevelLock {
    int level;
    bool open;
};

std::ostream& operator<<(std::ostream& out, const TLevelLock& lock) {
    return out << "game:71|" << lock.level;
}

class RoomLevelLockRun : public FieldHandOverRun, public ::testing::WithParamInterface<TLevelLock> {};

// Mira's second game starts at once, so the level her room keeps is 1 before anything is found. The room is
// left through the menu (at 1000 and 1040) and the adventure continued from the main menu (at 1200 and
// 1230): the map shows Theo's room open behind level 0 and locked behind level 1, and his spot's click (at
// 1380) enters his room only when it is open; the locked room's click leads to the in-game menu instead.
TEST_P(RoomLevelLockRun, TheMapOpensTheNextRoomOnlyPastTheLevel) {
    const TLevelLock& lock = GetParam();
    SetUpHandOverCopy();
    ASSERT_TRUE(ReplaceInFile(data_ / "Maps" / "Cottage" / "main.xml", kTheosLock,
                              "<action>game:71|" + std::to_string(lock.level) + "</action>"));
    const std::string script = std::string(kScript) + Click(1000, kMenuButton[0], kMenuButton[1]) +
                               Click(1040, kToMainMenu[0], kToMainMenu[1]) + Click(1200, kPlay[0], kPlay[1]) +
                               Click(1230, kContinue[0], kContinue[1]) +
                               Click(1380, kTheosSpot[0], kTheosSpot[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1570 QEL_SCREENSHOTS=1370,1560"), 0) << output;

    const int playing = TraceFrameFrom("playing 71 1 player 0", 800);
    ASSERT_GT(playing, 800) << output;
    ASSERT_LT(playing, 1000) << output;
    EXPECT_EQ(TraceFrameFrom("found twins_ribbon", 800), -1) << output;
    const int map = TraceFrameFrom("dialog global_map_dialog", 1230);
    ASSERT_GT(map, 1230) << output;
    ASSERT_LT(map, 1370) << output;

    const TScreenshot shown = Shot(1370);
    const qelimage::Image open = SpotLook(kOpenLook), locked = SpotLook(kLockedLook);
    const float x = static_cast<float>(kTheosSpotCorner[0]), y = static_cast<float>(kTheosSpotCorner[1]);
    EXPECT_TRUE(ShowsImage(shown, lock.open ? open : locked, kSpotLooks, x, y));
    EXPECT_FALSE(ShowsImage(shown, lock.open ? locked : open, kSpotLooks, x, y));
    EXPECT_EQ(TraceFrameFrom("map locked 72", map) == map, !lock.open) << output;

    const TScreenshot after = Shot(1560);
    const int theo = TraceFrameFrom("playing 72 0 player 0", 1380);
    if (lock.open) {
        EXPECT_GT(theo, 1380) << output;
        EXPECT_TRUE(ShowsDemoPicture(after, kBall, 620, 368));
        EXPECT_TRUE(ShowsText(after, kSearchList, {"Kite", "Ball"}));
    } else {
        // The locked room is not entered: the map comes back with the card that says why.
        EXPECT_EQ(theo, -1) << output;
        EXPECT_EQ(TraceFrameFrom("dialog menu_dialog", 1380), -1) << output;
        EXPECT_GT(TraceFrameFrom("dialog help_dialog", 1380), 1380) << output;
        EXPECT_TRUE(ShowsText(after, kCardCaption, {"Not yet"}));
        EXPECT_TRUE(ShowsText(after, kMapTitle, {"The cottage"}));
        EXPECT_FALSE(ShowsText(after, kMenuTitle, {"Menu"}));
        EXPECT_FALSE(ShowsDemoPicture(after, kBall, 620, 368));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RoomLevelLockRun,
                         ::testing::Values(TLevelLock{0, true}, TLevelLock{1, false}));

} // namespace
