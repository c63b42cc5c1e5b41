// The real program on the demo data, from the house to the cottage, the adventure's second and last
// location (tools/cottagegen/cottagegen.py): the attic's end leads through the next-location scene into
// the cottage, whose map has a title and labels of its own and shows Theo's room locked until Mira's room
// is won; a click on the locked room does not enter it and the map comes back with a card that says why. With
// both rooms won, the map opens the end-of-location dialog (its play time read), whose Continue leads to the
// closing comics, whose pages turn by themselves after eight seconds until Skip ends them in the main menu:
// the adventure is completed. Started again after a locked room's click, Play brings back the cottage.
#include "engine/image_codec.h"
#include "fixtures/demo_pictures.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the first start through the attic to its end: the name dialog, Play, the attic's spot and title
// card, its five listed things, and the level end's Continue once the closing picture has closed itself.
const char* const kThroughTheAttic =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
    "560 click 512 364\n606 click 512 364\n"
    "650 click 164 324\n660 click 732 442\n670 click 444 542\n"
    "680 click 846 356\n690 click 254 182\n980 click 512 444\n";

// The cottage's map: its title on the plate at the top, the two rooms' spots (64 x 64) and their labels.
const TTextBox kTitle(312, 20, 400, 28);
const int kMiraSpot[2] = {302, 300};
const int kTheoSpot[2] = {658, 300};
const TTextBox kMiraLabel(263, 366, 142, 22);
const TTextBox kTheoLabel(619, 366, 142, 22);
// Where the house's map labels the attic: nothing of the house shows on the cottage's map.
const TTextBox kAtticLabel(441, 398, 142, 22);
// The spots' looks, side by side in one picture: the open look first, the locked ("inactive") third.
constexpr const char* kSpotLooks = "Data/Gui/GlobalMap/Pictures/spots_small.png";
constexpr int kOpenLook = 0;
constexpr int kLockedLook = 2;
// The end-of-location dialog's title and its time played ("MM:SS", right-aligned in the third row).
const TTextBox kEndTitle(312, 204, 400, 24);
const TTextBox kEndTime(512, 346, 160, 28, "0123456789:");

// The minutes and seconds a box reads ("MM:SS") as seconds; -1 when it reads no such time.
int ShownMinutesAndSeconds(const TScreenshot& shot, const TTextBox& box) {
    const std::string read = ReadScreenText(shot, box);
    const std::vector<std::string> words = TextWords(read);
    if (words.size() != 2 || words[0].size() != 2 || words[1].size() != 2 ||
        read.find(':') == std::string::npos)
        return -1;
    for (const std::string& word : words)
        if (word.find_first_not_of("0123456789") != std::string::npos)
            return -1;
    const int seconds = std::atoi(words[1].c_str());
    return seconds < 60 ? std::atoi(words[0].c_str()) * 60 + seconds : -1;
}

class NextLocationRun : public DemoPictureRunTest {
protected:
    // The share (in percent) of the opaque pixels of a spot look that the screenshot shows at the spot
    // placed with its corner at (x, y): each channel within a JPEG's error.
    static int LookShown(const TScreenshot& shot, int x, int y, int look) {
        const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / kSpotLooks);
        qelimage::Image picture;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &picture))
            return -1;
        int opaque = 0, matching = 0;
        for (int py = 2; py < 62; py += 2)
            for (int px = 2; px < 62; px += 2) {
                const uint32_t argb =
                    picture.pixels[static_cast<size_t>(py) * picture.info.width + look * 64 + px];
                if ((argb >> 24) != 255)
                    continue;
                ++opaque;
                int r = 0, g = 0, b = 0;
                if (!shot.Pixel(x + px, y + py, &r, &g, &b))
                    continue;
                const int distance = std::abs(r - static_cast<int>((argb >> 16) & 0xFF)) +
                                     std::abs(g - static_cast<int>((argb >> 8) & 0xFF)) +
                                     std::abs(b - static_cast<int>(argb & 0xFF));
                matching += distance < 48 ? 1 : 0;
            }
        return opaque > 100 ? matching * 100 / opaque : -1;
    }
    static void ExpectLook(const TScreenshot& shot, const int spot[2], int look, int other,
                           const char* what) {
        EXPECT_GE(LookShown(shot, spot[0], spot[1], look), 80) << what;
        EXPECT_LE(LookShown(shot, spot[0], spot[1], other), 50) << what;
    }
};

TEST_F(NextLocationRun, TheHousesEndLeadsIntoTheCottageWhoseRoomsOpenInTurnAndWhoseEndCompletesTheAdventure) {
    // On the cottage's map: Mira's room; its things (the ribbon's knot, the pencil) once the hidden-things
    // card is put away; the map button; Theo's room, now open, and its things (the kite, the ball); the map
    // room's pick-up of the coin it gives, put away by a click on its picture; the map button again, which
    // brings the end of the location; its Continue; the closing comics' Skip.
    const std::string script =
        std::string(kThroughTheAttic) +
        "1100 click 334 332\n1160 click 600 146\n1300 click 272 380\n1320 click 648 406\n"
        "1450 click 932 680\n1600 click 690 332\n1800 click 308 320\n1820 click 644 392\n"
        "1940 click 512 312\n2100 click 932 680\n2250 click 512 444\n2750 click 945 734\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=2910 QEL_SCREENSHOTS=1090,1580,2200,2350,2630,2670,2740"),
              0)
        << output;

    // The attic's Continue ends the house: the next-location scene, then the adventure scene again, which
    // loads the cottage and opens its map.
    const int leaving = TraceFrame("controller state 14");
    ASSERT_GE(leaving, 980) << output;
    ASSERT_LE(leaving, 984) << output;
    const int between = TraceFrame("scene 5");
    ASSERT_GT(between, leaving) << output;
    EXPECT_LT(between, leaving + 60) << "the fade to black before the next location\n" << output;
    const int arrived = TraceFrame("location loaded Cottage");
    EXPECT_EQ(TraceFrame("scene 4", 1), arrived) << output;
    EXPECT_GT(arrived, between) << output;
    EXPECT_LE(arrived, between + 5) << "the scene between the locations lasts a few frames\n" << output;
    EXPECT_EQ(TraceFrame("controller state 16"), -1) << "the house's end shows no closing comics\n" << output;
    EXPECT_EQ(TraceFrameFrom("dialog global_map_dialog", arrived), arrived) << output;
    EXPECT_EQ(TraceFrame("map locked 72"), arrived) << "Theo's room is locked at first\n" << output;

    // The cottage's own map: its title and its two rooms' labels, nothing of the house's; Mira's room open,
    // Theo's in the locked look.
    const TScreenshot first = Shot(1090);
    EXPECT_TRUE(ShowsText(first, kTitle, {"The cottage"}));
    EXPECT_FALSE(ShowsText(first, kTitle, {"house"}));
    EXPECT_TRUE(ShowsText(first, kMiraLabel, {"Mira's room"}));
    EXPECT_TRUE(ShowsText(first, kTheoLabel, {"Theo's room"}));
    EXPECT_FALSE(ShowsText(first, kAtticLabel, {"attic"}));
    ExpectLook(first, kMiraSpot, kOpenLook, kLockedLook, "Mira's room, open");
    ExpectLook(first, kTheoSpot, kLockedLook, kOpenLook, "Theo's room, locked");

    // Mira's room plays her desk's scene; won, it plays on, and the map shows Theo's room open (once the
    // splash Mira's room asks for, two seconds of a shaded map, is over).
    const int mira = TraceFrame("playing 71 0 player 0");
    ASSERT_GT(mira, 1100) << output;
    EXPECT_LT(mira, 1160) << output;
    EXPECT_GE(TraceFrame("found twins_ribbon"), 1300) << output;
    EXPECT_GE(TraceFrame("found twins_pencil"), 1320) << output;
    const int mapAgain = TraceFrameFrom("dialog global_map_dialog", 1450);
    ASSERT_GT(mapAgain, 1450) << output;
    EXPECT_LT(mapAgain, 1500) << output;
    EXPECT_EQ(TraceFrame("map locked 72", 1), -1) << "Theo's room opens once Mira's is won\n" << output;
    const TScreenshot second = Shot(1580);
    ExpectLook(second, kTheoSpot, kOpenLook, kLockedLook, "Theo's room, open");
    EXPECT_TRUE(ShowsText(second, kTitle, {"The cottage"}));

    // Theo's room; won, it gives its coin, and once the coin is in the inventory the map brings the end of
    // the location: the end-of-location dialog, its Continue the closing comics, whose first page turns by
    // itself after eight seconds, their Skip the main menu.
    const int theo = TraceFrame("playing 72 0 player 0");
    ASSERT_GT(theo, 1600) << output;
    EXPECT_LT(theo, 1660) << output;
    EXPECT_GE(TraceFrame("found twins_kite"), 1800) << output;
    EXPECT_GE(TraceFrame("found twins_ball"), 1820) << output;
    const int reward = TraceFrame("dialog Get_Object_After_Level");
    EXPECT_GT(reward, 1820) << output;
    EXPECT_LT(reward, 1940) << output;
    EXPECT_GT(TraceFrameFrom("inventory coin 1", 1820), 1820) << output;
    const int end = TraceFrame("dialog end_location_dialog");
    ASSERT_GT(end, 2100) << output;
    EXPECT_LT(end, 2110) << output;
    const TScreenshot endShot = Shot(2200);
    EXPECT_TRUE(ShowsText(endShot, kEndTitle, {"Location complete"}));
    // Its time is the play time of the cottage's rooms: at least the searches, from Mira's card put away
    // (1160) to her last find (1320) and from Theo's entry (after 1600) to his last find (1820), 7 seconds;
    // no more than the time since the cottage loaded.
    const int shownSeconds = ShownMinutesAndSeconds(endShot, kEndTime);
    EXPECT_GE(shownSeconds, 7) << ReadScreenText(endShot, kEndTime);
    EXPECT_LE(shownSeconds, (end - arrived) / 50 + 1) << ReadScreenText(endShot, kEndTime);
    const int comics = TraceFrame("dialog comics_dialog");
    ASSERT_GT(comics, 2250) << output;
    EXPECT_LT(comics, 2260) << output;
    const int black[3] = {0, 0, 0};
    const struct {
        int frame;
        const char* page;
    } pages[] = {{2350, "Data/Maps/Demo/Pictures/comic_end1.png"},
                 {2630, "Data/Maps/Demo/Pictures/comic_end1.png"},
                 {2670, "Data/Maps/Demo/Pictures/comic_end2.png"},
                 {2740, "Data/Maps/Demo/Pictures/comic_end2.png"}};
    for (const auto& p : pages) {
        const TScreenshot shot = Shot(p.frame);
        for (const auto& at : {std::pair{256, 192}, std::pair{768, 576}})
            ExpectPictureOver(shot, p.page, 0, 0, at.first, at.second, black, 24,
                              "the closing comics at frame " + std::to_string(p.frame));
    }
    const int menu = TraceFrameFrom("scene 1", 2750);
    EXPECT_GT(menu, 2750) << output;
    EXPECT_LT(menu, 2870) << output;
    EXPECT_EQ(TraceFrame("scene 5", 1), -1) << "no location follows the cottage\n" << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // Started again, the adventure is completed: Play offers the saved adventure, but its Continue leads
    // nowhere.
    ASSERT_EQ(Run(Script("470 click 512 322\n490 click 387 471\n") + "QEL_MAX_FRAMES=600"), 0) << output;
    EXPECT_GT(TraceFrame("dialog play_game_confirm_dialog"), 470) << output;
    EXPECT_EQ(TraceFrame("scene 4"), -1) << "a completed adventure is not continued\n" << output;
}

TEST_F(NextLocationRun, ALockedRoomIsNotEnteredAndPlayBringsBackTheCottage) {
    // On the cottage's map: Theo's locked room, which brings the map back with the card that says why; the
    // card's OK; the map's menu button, the way to the main menu.
    const std::string script =
        std::string(kThroughTheAttic) + "1100 click 690 332\n1240 click 512 486\n1280 click 73 721\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1380 QEL_SCREENSHOTS=1220"), 0) << output;
    ASSERT_NE(TraceFrame("map locked 72"), -1) << output;
    const int card = TraceFrameFrom("dialog help_dialog", 1100);
    ASSERT_GT(card, 1100) << output;
    EXPECT_LT(card, 1220) << output;
    EXPECT_EQ(TraceFrame("dialog menu_dialog"), -1) << output;
    EXPECT_TRUE(ShowsText(Shot(1220), TTextBox(312, 266, 400, 32), {"Not yet"}));
    EXPECT_TRUE(ShowsText(Shot(1220), kTitle, {"The cottage"}));
    EXPECT_EQ(output.find("playing 72"), std::string::npos) << "the locked room is not entered\n" << output;
    EXPECT_GT(TraceFrameFrom("scene 1", 1280), 1280) << output;

    // Play: the saved game is the cottage's, where no room is under way yet, so nothing is asked; its map
    // opens with Theo's room still locked.
    ASSERT_EQ(Run(Script("470 click 512 322\n") + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=680"), 0) << output;
    EXPECT_EQ(TraceFrame("dialog play_game_confirm_dialog"), -1) << output;
    const int loaded = TraceFrame("location loaded Cottage");
    ASSERT_GT(loaded, 470) << output;
    EXPECT_EQ(TraceFrame("location loaded Demo"), -1) << output;
    EXPECT_EQ(TraceFrame("map locked 72"), loaded) << output;
    const TScreenshot map = Shot(680);
    EXPECT_TRUE(ShowsText(map, kTitle, {"The cottage"}));
    ExpectLook(map, kTheoSpot, kLockedLook, kOpenLook, "Theo's room, still locked");
}

} // namespace
