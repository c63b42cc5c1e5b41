// The tutorial's steps that wait on the crucible and a mini-game window's own tutorial, in the running
// program. The run plays a copy of the demo whose attic carries a tutorial script and whose strongbox window
// carries one of its own (only the attic's pot makes the crucible, and every run of the attic relies on it
// having no tutorial; the steps that wait on an item in the inventory play on the demo's own data in the
// potting shed, tests/scenes/shed_e2e_test.cpp). Half a second into the attic the balloon asks for the key;
// the strongbox opens its window, whose own tutorial asks for its dials, and once the window is closed the
// attic's balloon asks for the key again. The key taken into the inventory, the balloon asks for the
// crucible; the crucible handed over by its pot, the balloon asks for it to be carried; carried from its
// button, the balloon has gone. A second run, on the demo's own data, takes a bomb from the toolbar's strip
// in a match-3 level: the bomb's card comes up.
#include "fixtures/followed_run.h"
#include "fixtures/game_run.h"
#include "fixtures/match3_board.h"
#include "fixtures/match3_followed_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A new player, Play, the attic's spot on the location map, the title card's button and the tick of the card
// that introduces hidden things (the tutorial waits for it to close).
const char* const kToTheAttic = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                "560 click 512 364\n606 click 512 364\n700 click 600 146\n";
// The strongbox, the close button of its window, the key on the chest, the crucible's pot on the shelf, the
// crucible's button in the right menu and a place of the floor the crucible is carried to.
const int kStrongbox[2] = {896, 512};
const int kCloseWindow[2] = {684, 178};
const int kKey[2] = {352, 442};
const int kPot[2] = {294, 220};
const int kCrucible[2] = {872, 680};
const int kFloor[2] = {400, 600};

// The balloon's panel (the porch's, 400 x 64) where every step of the scripts shows it, and its line of text.
const int kBalloon[4] = {312, 40, 400, 64};
const TTextBox kBalloonText(330, 56, 364, 32);

const char* const kKeyWords = "Take the key off the chest";
const char* const kDialsWords = "Turn the dials of the strongbox";
const char* const kPotWords = "Click the pot for the crucible";
const char* const kCarryWords = "Carry the crucible from its button";

std::string At(int frame, const char* verb, const int at[2]) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(at[0]) + " " + std::to_string(at[1]) +
           "\n";
}

// A step of a tutorial script: what shows the balloon, what closes it and with which parameter, its text
// token and the buttons it lets the player press.
std::string Step(const char* show, const char* showParam, const char* close, const char* closeParam,
                 const char* token, const char* allowed) {
    return std::string("<step><type_action>") + show + "</type_action><close_type>" + close +
           "</close_type><param1>" + showParam + "</param1><param2>" + closeParam +
           "</param2><hint_desc><back_spt>spt_items_balloon</back_spt>"
           "<back_positions><x>312</x><y>40</y></back_positions><text>" +
           token +
           "</text><text_local_pos><x>24</x><y>24</y></text_local_pos><text_width>352</text_width>"
           "<text_height>24</text_height><allow_disabled size=\"1\"><action>" +
           allowed + "</action></allow_disabled></hint_desc></step>\n";
}

std::string TutorialScript(const std::string& steps, int count) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<hint_behavior><Blocks size=\"1\"><Block><steps "
           "size=\"" +
           std::to_string(count) + "\">\n" + steps + "</steps></Block></Blocks></hint_behavior>\n";
}

// Puts `add` into the file before the first `mark` found after `after`.
void InsertAfter(const fs::path& file, const std::string& after, const std::string& mark,
                 const std::string& add) {
    std::string text = ReadTextFile(file);
    const size_t from = text.find(after);
    ASSERT_NE(from, std::string::npos) << after;
    const size_t at = text.find(mark, from);
    ASSERT_NE(at, std::string::npos) << mark;
    text.insert(at, add);
    std::ofstream(file, std::ios::binary) << text;
}

// The balloon's dark blue.
bool Navy(int r, int g, int b) {
    return b > 50 && b - r > 25 && r < 60 && g < 60;
}

class TutorialItemsRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        const fs::path data = UseProgramCopy();
        const fs::path demo = data / "Maps" / "Demo";
        const std::string root = "Data/Maps/Demo/TutorialItems";
        fs::create_directories(demo / "TutorialItems");
        std::ofstream(demo / "TutorialItems" / "attic.xml") << TutorialScript(
            Step("ET_TIME", "0.5", "ET_TEST_INVENTORY_OBJECT", "key", "tut_items_key", "none") +
                Step("ET_TIME_MOD", "", "ET_CREATE_TIEGEL", "", "tut_items_pot", "none") +
                Step("ET_TIME_MOD", "", "ET_TIEGEL_DRAG", "", "tut_items_carry", "TiegelButton"),
            3);
        std::ofstream(demo / "TutorialItems" / "safe.xml") << TutorialScript(
            Step("ET_TIME", "0.2", "ET_ACCEPT_LEVEL", "", "tut_items_dials", "CloseMiniWindowBtn"), 1);
        std::ofstream(demo / "TutorialItems" / "tutorial.res")
            << "Texture tex_items_balloon { filename = \"Data/Maps/Demo/Porch/Pictures/balloon.png\" }\n"
               "Sprite spt_items_balloon { texture = tex_items_balloon rect = 0,0,400,64 }\n";
        // The attic's tutorial, after its sub-games; the strongbox's, after its parameters and before the
        // things it keeps (the record is read in order).
        InsertAfter(demo / "main.xml", "<unique_name>demo_room</unique_name>", "<final_image>",
                    "<hint_path_name>" + root + "/attic.xml</hint_path_name><hint_path_res>" + root +
                        "/tutorial.res</hint_path_res>\n");
        InsertAfter(demo / "main.xml", "<unique_name>demo_safe</unique_name>", "<kill_inventory>",
                    "<hint_path_name>" + root + "/safe.xml</hint_path_name><hint_path_res>" + root +
                        "/tutorial.res</hint_path_res>\n");
        InsertAfter(demo / "Localization.xml", "<Localization>", "</Localization>",
                    std::string("<Element><Token>tut_items_key</Token><Text>") + kKeyWords +
                        ".</Text></Element>\n<Element><Token>tut_items_dials</Token><Text>" + kDialsWords +
                        ".</Text></Element>\n<Element><Token>tut_items_pot</Token><Text>" + kPotWords +
                        ".</Text></Element>\n<Element><Token>tut_items_carry</Token><Text>" + kCarryWords +
                        ".</Text></Element>\n");
    }

    static int Navies(const TScreenshot& shot) {
        int n = 0, r = 0, g = 0, b = 0;
        for (int y = kBalloon[1]; y < kBalloon[1] + kBalloon[3]; ++y)
            for (int x = kBalloon[0]; x < kBalloon[0] + kBalloon[2]; ++x)
                n += shot.Pixel(x, y, &r, &g, &b) && Navy(r, g, b) ? 1 : 0;
        return n;
    }

    // The shot shows the balloon's panel with the words, and none of the other steps' words.
    static void ExpectBalloon(const TScreenshot& shot, const char* words, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_GT(Navies(shot), kBalloon[2] * kBalloon[3] * 7 / 10) << "the balloon's panel";
        for (const char* each : {kKeyWords, kDialsWords, kPotWords, kCarryWords})
            EXPECT_EQ(ShowsText(shot, kBalloonText, {each}), each == words) << each;
    }
};

TEST_F(TutorialItemsRun, TheBalloonWaitsForTheKeyInTheInventoryTheCrucibleHandedOverAndCarried) {
    const std::string script = std::string(kToTheAttic) + At(780, "click", kStrongbox) +
                               At(880, "click", kCloseWindow) + At(980, "click", kKey) +
                               At(1050, "click", kPot) + At(1130, "click", kCrucible) +
                               At(1140, "move", kFloor);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=770,860,960,1030,1110,1180 QEL_MAX_FRAMES=1200"), 0)
        << output;

    // Each balloon comes with the event its step waits for: the window's as the window opens, the room's
    // again after it has closed, the crucible's as the key goes into the inventory, the carrying's as the pot
    // hands the crucible over.
    const int opened = TraceFrame("window 3 open"), closed = TraceFrame("window 3 closed");
    const int key = TraceFrame("inventory key 1"), pot = TraceFrame("state demo_pot 1");
    EXPECT_GE(opened, 780) << output;
    EXPECT_GT(closed, opened) << output;
    EXPECT_GE(key, 980) << output;
    EXPECT_GE(pot, 1050) << output;
    // The frames from the event to its balloon's sound (-1 when no balloon followed it).
    const auto after = [this](int from) {
        const int frame = TraceFrameFrom("sound hint_activate", from);
        return frame == -1 ? -1 : frame - from;
    };
    EXPECT_GE(after(opened), 0) << output;
    EXPECT_LE(after(opened), 15) << output;
    EXPECT_GE(after(closed), 1) << output;
    EXPECT_LE(after(closed), 30) << output;
    EXPECT_GE(after(key), 0) << output;
    EXPECT_LE(after(key), 3) << output;
    EXPECT_GE(after(pot), 0) << output;
    EXPECT_LE(after(pot), 3) << output;

    // Half a second into the room the key's balloon; the strongbox's window its own; closed, the key's again.
    ExpectBalloon(Shot(770), kKeyWords, "the key asked for");
    ExpectBalloon(Shot(860), kDialsWords, "the window's own tutorial");
    ExpectBalloon(Shot(960), kKeyWords, "the room's tutorial back");
    // The key in the inventory: the crucible asked for; handed over: to be carried; carried: gone.
    ExpectBalloon(Shot(1030), kPotWords, "the key taken");
    ExpectBalloon(Shot(1110), kCarryWords, "the crucible handed over");
    const TScreenshot carried = Shot(1180);
    EXPECT_EQ(Navies(carried), 0) << "no balloon once the crucible is carried";
    for (const char* each : {kKeyWords, kDialsWords, kPotWords, kCarryWords})
        EXPECT_FALSE(ShowsText(carried, kBalloonText, {each})) << each;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The card of an inventory object, through the running program on the demo's own data: the play screen's
// second card, beside the board's right edge, names the bomb. In the second match-3 game's level of bombs
// (tools/match3gen), a bomb lies under every cell: a swap read from the board takes a run and its bombs go
// into the toolbar's strip; the first bomb taken from there brings up its card, and its OK puts it away.
const char* const kToTheBombs = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                "560 click 219 708\n830 click 600 146\n";
const int kBoardRests = 840;
// The toolbar's Panel button and the middle of the first place of its strip once it is up.
const int kPanel[2] = {932, 740};
const int kFirstTool[2] = {244, 708};
// The card (300 x 160 at 724, 16): its caption, its text and its OK button.
const TTextBox kCardCaption(734, 22, 280, 30);
const TTextBox kCardText(734, 52, 280, 48);
const int kCardOk[2] = {994, 146};

std::string Later(int frames, const char* verb, int x, int y) {
    return "+" + std::to_string(frames) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) +
           "\n";
}

class ToolCardRun : public Match3FollowedRunTest {};

TEST_F(ToolCardRun, TheFirstBombTakenFromTheStripBringsUpItsCard) {
    ASSERT_TRUE(Start(kToTheBombs, "QEL_MAX_FRAMES=20000")) << output;
    TMatch3Board b = WaitForRest(kBoardRests);
    ASSERT_TRUE(b.read) << output;
    const std::optional<TMatch3Swap> swap = FindMatch3Swap(b.rows, {});
    ASSERT_TRUE(swap.has_value()) << output;
    long sent = Send(Later(2, "click", Match3CellX(swap->c1), Match3CellY(swap->r1)) +
                     Later(12, "click", Match3CellX(swap->c2), Match3CellY(swap->r2)));
    ASSERT_NE(sent, -1) << output;
    ASSERT_TRUE(WaitForRest(sent + 15).read) << output;
    // The bombs fly off the board into the strip; the Panel button brings the strip up.
    ASSERT_NE(WaitForFrame(sent + 200), -1) << output;
    ASSERT_NE(output.find("\ninventory bomb "), std::string::npos) << output;
    sent = Send(Later(2, "click", kPanel[0], kPanel[1]) + "+40 wait\n");
    ASSERT_NE(sent, -1) << output;
    const TScreenshot up = ShotNow();
    EXPECT_FALSE(ShowsText(up, kCardCaption, {"The bomb"})) << "no card before a bomb is taken";
    // A bomb taken from the strip and carried over the board: its card comes up.
    sent = Send(Later(2, "click", kFirstTool[0], kFirstTool[1]) + Later(8, "move", 512, 300) + "+30 wait\n");
    ASSERT_NE(sent, -1) << output;
    const TScreenshot taken = ShotNow();
    EXPECT_TRUE(ShowsText(taken, kCardCaption, {"The bomb"}));
    EXPECT_TRUE(ShowsText(taken, kCardText, {"Drop it on the board"}));
    // Its OK puts the card away.
    sent = Send(Later(2, "click", kCardOk[0], kCardOk[1]) + "+30 wait\n");
    ASSERT_NE(sent, -1) << output;
    const TScreenshot closed = ShotNow();
    EXPECT_FALSE(ShowsText(closed, kCardCaption, {"The bomb"}));
    EXPECT_FALSE(ShowsText(closed, kCardText, {"Drop it on the board"}));
    EXPECT_EQ(Finish(), 0) << output;
}

} // namespace
