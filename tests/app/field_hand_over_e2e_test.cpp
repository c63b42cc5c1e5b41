// A game that hands its field over to the game after it, through the real program on a copy of the demo whose
// cottage has it: Mira's room opens on a first game whose default game, laid out by the same scene, takes
// over its field with the objects in it instead of building the scene again. The second game plays on that
// field to its win, and the room after it (Theo's) builds its own scene: the hand-over ends with the start
// that made it.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <fstream>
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

class FieldHandOverRun : public GameRunTest {
protected:
    // The cottage's player folder from the play-through, and a copy of the program whose Mira's room has the
    // second game.
    void SetUpHandOverCopy() {
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_cottage", home / "data", fs::copy_options::recursive);
        const fs::path main = UseProgramCopy() / "Maps" / "Cottage" / "main.xml";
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

} // namespace
