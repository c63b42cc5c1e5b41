// The location map as a player meets it, through the real program: a click on the cottage's locked room
// fades the map out and brings it back with a card that says why the room is locked and what opens it, and
// the player goes on from the same map to the open room; the locked room stays locked while the room it
// waits on is only entered; a location whose map file is missing is told and logged, and conditions that
// can never be met are logged once; a new player's map leads to the house's first room, and the attic's
// card says it ends the house.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

// The cottage from the play-through's player folder: Play (at 470) opens its map with Theo's room locked
// and Mira's open.
const int kPlay[2] = {512, 322};
const int kTheosSpot[2] = {690, 332};
const int kMirasSpot[2] = {334, 332};
// The map's title and its picture where only the picture lies (beside the card).
const TTextBox kMapTitle(312, 20, 400, 28);
const char* const kMapPicture = "Data/Gui/GlobalMap/Pictures/map_back.png";
// The help card (400 x 300 at 312, 234): its caption, its text and its OK button.
const TTextBox kCardCaption(312, 266, 400, 32);
const TTextBox kCardText(322, 336, 380, 32);
const int kCardOk[2] = {312 + 180 + 20, 234 + 232 + 20};
// The in-game menu's title, which a locked room must not lead to.
const TTextBox kMenuTitle(312, 204, 400, 24);
// Mira's ribbon; the play screen's menu button, the menu's way to the main menu and the saved adventure's
// Continue.
const int kRibbon[2] = {272, 380};
const int kMenuButton[2] = {992, 680};
const int kToMainMenu[2] = {592, 404};
const int kContinue[2] = {387, 471};
// The map's spot looks side by side (64 x 64 each): the open look first, the locked one third; Theo's spot
// has its corner at (658, 300).
const char* const kSpotLooks = "Data/Gui/GlobalMap/Pictures/spots_small.png";
constexpr int kOpenLook = 0;
constexpr int kLockedLook = 2;
const float kTheosSpotCorner[2] = {658.0f, 300.0f};
// A new player's house map: the study's big spot (its corner), in the looks that lead a newcomer there (128
// x 128 each, the open look first), the lamp room's small spot beside it; the attic's small spot and where
// the house's big looks would put it; the attic's title card (500 x 140 at 262, 250) and its text.
const char* const kSuggestedLooks = "Data/Gui/GlobalMap/Pictures/spot_suggested.png";
const char* const kBigLooks = "Data/Gui/GlobalMap/Pictures/spots.png";
const float kStudyCorner[2] = {9.0f, 16.0f};
const float kLampRoomCorner[2] = {187.0f, 64.0f};
const int kAttic[2] = {512, 364};
const float kAtticCorner[2] = {479.0f, 332.0f};
const float kAtticBigCorner[2] = {448.0f, 300.0f};
const TTextBox kTitleCardText(262, 294, 500, 56);
// The band of notices across the screen, a third of the way down.
const TTextBox kNotice(0, 232, 1024, 48);

// One spot look cut out of a picture of looks of the given size side by side.
qelimage::Image SpotLook(int look, const char* file = kSpotLooks, int size = 64) {
    const qelimage::Image looks = ReadDemoPicture(file);
    qelimage::Image cut;
    if (looks.info.width < (look + 1) * size || looks.info.height < size)
        return cut;
    cut.info = looks.info;
    cut.info.width = cut.info.height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            cut.pixels.push_back(looks.pixels[static_cast<size_t>(y) * looks.info.width + look * size + x]);
    return cut;
}

class LocationMapRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_cottage", home / "data", fs::copy_options::recursive);
    }
};

// Theo's room is locked until Mira's is won: its click fades the map out, and the map comes back with the
// card telling why. The spot has no text of its own for it: the card names the room its opening waits on,
// with the name the map gives that room's spot. Its OK leaves the player on the map, whose open room is then
// entered.
TEST_F(LocationMapRun, ALockedRoomTellsWhyAndTheMapStays) {
    const std::string script =
        Click(470, kPlay) + Click(800, kTheosSpot) + Click(1000, kCardOk) + Click(1100, kMirasSpot);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1300 QEL_SCREENSHOTS=780,960,1080"), 0) << output;
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_GT(map, 470) << output;
    ASSERT_LT(map, 780) << output;
    ASSERT_NE(TraceFrame("map locked 72"), -1) << output;
    // The map fades out and comes back, and once it has faded in the card opens over it; no menu and no
    // room.
    const int card = TraceFrameFrom("dialog help_dialog", 800);
    EXPECT_GT(card, 800) << output;
    EXPECT_LT(card, 940) << output;
    EXPECT_EQ(TraceFrame("dialog menu_dialog"), -1) << output;
    EXPECT_EQ(TraceFrameFrom("playing 72", 800), -1) << output;

    const qelimage::Image picture = ReadDemoPicture(kMapPicture);
    const auto showsMapPart = [&](const TScreenshot& shot) {
        // The map's right part below the spots, the card's side: the picture as drawn there.
        qelimage::Image part;
        part.info = picture.info;
        part.info.width = 160;
        part.info.height = 120;
        for (int y = 420; y < 540; ++y)
            for (int x = 780; x < 940; ++x)
                part.pixels.push_back(picture.pixels[static_cast<size_t>(y) * picture.info.width + x]);
        return ShowsImage(shot, part, kMapPicture, 780.0f, 420.0f);
    };
    const TScreenshot before = Shot(780);
    EXPECT_TRUE(ShowsText(before, kMapTitle, {"The cottage"}));
    EXPECT_TRUE(showsMapPart(before));

    // The card over the map: why the room is locked and what opens it.
    const TScreenshot told = Shot(960);
    EXPECT_TRUE(ShowsText(told, kMapTitle, {"The cottage"}));
    EXPECT_TRUE(ShowsText(told, kCardCaption, {"Not yet"}));
    EXPECT_TRUE(ShowsText(told, kCardText, {"Theo's room opens once Mira's room is done."}));
    EXPECT_FALSE(ShowsText(told, kMenuTitle, {"Menu"}));

    // The card put away, the map waits; Mira's open room is entered from it.
    const TScreenshot after = Shot(1080);
    EXPECT_TRUE(ShowsText(after, kMapTitle, {"The cottage"}));
    EXPECT_FALSE(ShowsText(after, kCardCaption, {"Not yet"}));
    const int mira = TraceFrameFrom("playing 71 0 player 0", 1100);
    EXPECT_GT(mira, 1100) << output;
    EXPECT_LT(mira, 1200) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// Mira's room only entered (one of its two things found), left through the in-game menu and continued:
// the map still keeps Theo's room locked, in its locked look, until Mira's is won.
TEST_F(LocationMapRun, TheNextRoomStaysLockedWhileTheRoomItWaitsOnIsOnlyEntered) {
    const std::string script = Click(470, kPlay) + Click(800, kMirasSpot) + Click(1000, kRibbon) +
                               Click(1100, kMenuButton) + Click(1140, kToMainMenu) + Click(1300, kPlay) +
                               Click(1330, kContinue);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1500 QEL_SCREENSHOTS=1480"), 0) << output;
    ASSERT_GT(TraceFrameFrom("playing 71 0 player 0", 800), 800) << output;
    ASSERT_GE(TraceFrameFrom("found twins_ribbon", 1000), 1000) << output;
    EXPECT_EQ(TraceFrame("found twins_pencil"), -1) << output;
    const int map = TraceFrameFrom("dialog global_map_dialog", 1330);
    ASSERT_GT(map, 1330) << output;
    ASSERT_LT(map, 1470) << output;
    EXPECT_GE(TraceFrameFrom("map locked 72", 1330), 1330) << output;
    const TScreenshot shown = Shot(1480);
    EXPECT_TRUE(ShowsText(shown, kMapTitle, {"The cottage"}));
    const qelimage::Image open = SpotLook(kOpenLook), locked = SpotLook(kLockedLook);
    EXPECT_TRUE(ShowsImage(shown, locked, kSpotLooks, kTheosSpotCorner[0], kTheosSpotCorner[1]));
    EXPECT_FALSE(ShowsImage(shown, open, kSpotLooks, kTheosSpotCorner[0], kTheosSpotCorner[1]));
}

// The cottage's map file missing from a copy of the program: the cottage does not open on an empty map;
// the player is told on screen, the log names the file, and the main menu comes back.
TEST_F(LocationMapRun, AMissingMapIsToldAndLogged) {
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(fs::remove(data / "Maps" / "Cottage" / "map.xml"));
    ASSERT_EQ(Run(Script(Click(470, kPlay)) + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=560"), 0) << output;
    EXPECT_EQ(TraceFrame("dialog global_map_dialog"), -1) << output;
    EXPECT_GT(TraceFrameFrom("scene 1", 471), 470) << output;
    EXPECT_TRUE(ShowsText(Shot(560), kNotice, {"The location", "Cottage", "could not be loaded"}));
    const std::string log = ReadTextFile(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log");
    EXPECT_NE(log.find("Location \"Cottage\" cannot load: its map \"Data/Maps/Cottage/map.xml\" could not be "
                       "read"),
              std::string::npos)
        << log;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// Conditions that can never be met, on a copy of the program: Theo's room waiting on a room the cottage
// lacks, or Mira's and Theo's waiting on each other. The map shows the rooms locked, and the log says once
// why they never open.
TEST_F(LocationMapRun, RoomsThatNeverOpenAreNamedOnceInTheLog) {
    const struct {
        const char* what;
        bool miraWaitsOnTheo;
        const char* theosCondition;
        const char* line;
        const char* locked;
    } cases[] = {
        {"a room the cottage lacks", false, "subloc:99",
         "Location \"Cottage\": sub-location 72 waits on sub-location 99, which the location lacks: it never "
         "opens",
         "map locked 72"},
        {"two rooms waiting on each other", true, "subloc:71",
         "Location \"Cottage\": sub-locations 71, 72 wait on each other: they never open",
         "map locked 71 72"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path main = UseProgramCopy() / "Maps" / "Cottage" / "main.xml";
        ASSERT_TRUE(ReplaceInFile(main, "<action>subloc:71</action>",
                                  std::string("<action>") + c.theosCondition + "</action>"));
        if (c.miraWaitsOnTheo) {
            ASSERT_TRUE(
                ReplaceInFile(main, "<n>71</n>\n            <enable_default>1</enable_default>",
                              "<n>71</n>\n            <enable_default>1</enable_default>\n"
                              "            <enable_work_dependes size=\"1\"><action>subloc:72</action>"
                              "</enable_work_dependes>"));
        }
        const fs::path log = home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log";
        fs::remove(log);
        ASSERT_EQ(Run(Script(Click(470, kPlay)) + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=690"), 0) << output;
        EXPECT_NE(TraceFrame(c.locked), -1) << output;
        EXPECT_TRUE(ShowsText(Shot(690), kMapTitle, {"The cottage"}));
        const std::string text = ReadTextFile(log);
        const size_t at = text.find(c.line);
        EXPECT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find(c.line, at + 1), std::string::npos) << "logged once\n" << text;
    }
}

// A new player's map leads to the study, the house's first room: its spot is the map's one big spot, in a
// look of its own (a book under a magnifying glass in a wide gold ring), not in the look of the other rooms;
// the attic, the house's last room, is a small spot like the others, not the house's big picture, and its
// title card says it is the house's last room.
TEST_F(LocationMapRun, ANewPlayersMapLeadsToTheFirstRoomAndTheAtticSaysItEndsTheHouse) {
    fs::remove_all(home / "data");
    fs::create_directories(home / "data");
    const std::string script = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                               "500 move 900 700\n" +
                               Click(610, kAttic);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=710 QEL_SCREENSHOTS=600,700"), 0) << output;
    ASSERT_GT(TraceFrame("dialog global_map_dialog"), 470) << output;
    const TScreenshot map = Shot(600);
    EXPECT_TRUE(ShowsText(map, kMapTitle, {"The old house"}));
    const qelimage::Image suggested = SpotLook(kOpenLook, kSuggestedLooks, 128);
    const qelimage::Image small = SpotLook(kOpenLook);
    const qelimage::Image house = SpotLook(kOpenLook, kBigLooks, 128);
    EXPECT_TRUE(ShowsImage(map, suggested, kSuggestedLooks, kStudyCorner[0], kStudyCorner[1]));
    EXPECT_FALSE(ShowsImage(map, small, kSpotLooks, kStudyCorner[0] + 32, kStudyCorner[1] + 32));
    // The lamp room beside it keeps the look of the others.
    EXPECT_TRUE(ShowsImage(map, small, kSpotLooks, kLampRoomCorner[0], kLampRoomCorner[1]));
    // The attic: small, in the others' look, not the big house.
    EXPECT_TRUE(ShowsImage(map, small, kSpotLooks, kAtticCorner[0], kAtticCorner[1]));
    EXPECT_FALSE(ShowsImage(map, house, kBigLooks, kAtticBigCorner[0], kAtticBigCorner[1]));
    EXPECT_FALSE(ShowsImage(map, suggested, kSuggestedLooks, kAtticBigCorner[0], kAtticBigCorner[1]));

    ASSERT_GT(TraceFrameFrom("dialog title_game_dialog", 610), 610) << output;
    EXPECT_TRUE(ShowsText(Shot(700), kTitleCardText, {"The house's last room", "cottage"}));
}

} // namespace
