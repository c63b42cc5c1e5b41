// The real program run headless on the demo data, in the lamp room: the moth flies off with a click and its
// state takes the cobweb along and wakes the bell, whose balloon answers clicks only from then on; the books
// keep their state, but a puff of dust rises from them with each click; the music box plays its tune of
// rising notes with each click, and the magic lantern, lit by a click, its film over and over; the matches
// from the tin light the lamp once they are carried; the four little pictures go into the extras, which the
// saved game records, and the scene they unlock replays the room from the extras; the door leaves the house
// for the next location, the cottage. The window shows the view outside going by, and stands still with the
// rest of the room while the in-game menu is open; the candle beside it lights the wall around it until a
// click puts it out.
#include "fixtures/demo_pictures.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A new profile, Play, the lamp room's spot on the location map at 560 and its opening comics skipped at
// 700: the room plays from about 760 on.
const char* const kToTheLampRoom = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                   "560 click 219 96\n700 click 945 734\n";

class LampRoomRun : public DemoPictureRunTest {
protected:
    void ExpectThing(const TScreenshot& shot, const std::string& name, int left, int top, int x, int y) {
        ExpectPictureOverRoom(shot, "Data/Maps/Demo/Actions/Pictures/" + name + ".png", left, top, x, y,
                              name.c_str());
    }
    // The player's saved game, read whole; empty when there is none.
    std::string SavedGame() const {
        const fs::path folder = home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles";
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            if (entry.path().extension() == ".save") {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream out;
                out << in.rdbuf();
                return out.str();
            }
        return {};
    }
    // Whether the saved extras group of the type holds the element of that number unlocked: 1 or 0, -1 when
    // the save holds no such group or element.
    static int ElementUnlocked(const std::string& save, const std::string& type, int id) {
        const size_t group = save.find("<Group type=\"" + type + "\"");
        if (group == std::string::npos)
            return -1;
        const size_t end = save.find("</Group>", group);
        const size_t element = save.find("<element id=\"" + std::to_string(id) + "\" enabled=\"", group);
        if (element == std::string::npos || element > end)
            return -1;
        const char flag =
            save[element + std::string("<element id=\"\" enabled=\"").size() + std::to_string(id).size()];
        return flag == '1' ? 1 : flag == '0' ? 0 : -1;
    }
};

// The things of the room, where their pictures' corners lie.
constexpr int kMoth[2] = {470, 120}, kCobweb[2] = {16, 16}, kBell[2] = {200, 192}, kBooks[2] = {100, 192};
constexpr int kMusicBox[2] = {290, 196}, kDoor[2] = {40, 300};

TEST_F(LampRoomRun, TheMothTakesTheCobwebAlongAndWakesTheBellWhileTheBooksStayPut) {
    // The bell swung out and back while it sleeps, the books, the moth, then the bell swung out again.
    const std::string lines = std::string(kToTheLampRoom) +
                              "800 click 216 212\n900 click 216 212\n940 click 136 212\n960 click 486 132\n"
                              "1100 click 216 212\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1200 QEL_SCREENSHOTS=790,890,950,1090,1180"), 0) << output;
    // The sleeping bell opens no balloon; the one woken by the moth does.
    const int balloon = TraceFrame("shown hint_obj_dialog");
    EXPECT_GE(balloon, 1100) << output;
    EXPECT_LE(balloon, 1104) << output;
    EXPECT_EQ(TraceFrame("state ac_books 1"), -1) << "the books keep their state\n" << output;

    // Before: the moth on the wall, the cobweb in its corner, the bell and the books on the shelf.
    ExpectThing(Shot(790), "ac_moth", kMoth[0], kMoth[1], 486, 126);
    ExpectThing(Shot(790), "ac_cobweb", kCobweb[0], kCobweb[1], 16 + 40, 16 + 40);
    ExpectThing(Shot(790), "ac_bell", kBell[0], kBell[1], 216, 212);
    ExpectThing(Shot(790), "ac_books", kBooks[0], kBooks[1], 104, 220);
    // Swung out, and back again.
    ExpectThing(Shot(890), "ac_bell_swung", kBell[0], kBell[1], 222, 222);
    ExpectThing(Shot(950), "ac_bell", kBell[0], kBell[1], 216, 212);
    // The books' click changed nothing.
    ExpectThing(Shot(950), "ac_books", kBooks[0], kBooks[1], 104, 220);
    ExpectThing(Shot(950), "ac_moth", kMoth[0], kMoth[1], 486, 126);
    // The moth has flown off, and the cobweb went with it; the bell stays.
    ExpectRoom(Shot(1090), 486, 126, "where the moth sat");
    ExpectRoom(Shot(1090), 16 + 40, 16 + 40, "where the cobweb hung");
    ExpectThing(Shot(1090), "ac_bell", kBell[0], kBell[1], 216, 212);
    ExpectThing(Shot(1090), "ac_books", kBooks[0], kBooks[1], 104, 220);
    // The bell's balloon (flown to 510, 120) says what it has to say.
    const std::string said = ReadScreenText(Shot(1180), TTextBox(530, 140, 260, 60));
    EXPECT_NE(said.find("bell"), std::string::npos) << said;
    EXPECT_NE(said.find("awake"), std::string::npos) << said;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(LampRoomRun, APuffOfDustRisesFromTheClickedBooksAndClears) {
    // Two clicks on the books, the second once the first puff has cleared.
    const std::string lines = std::string(kToTheLampRoom) + "800 click 136 212\n900 click 136 212\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=960 QEL_SCREENSHOTS=790,806,830,880,906"), 0) << output;
    // The dust is a grey brown; the wall above the books is lighter, the books' spines more colourful.
    const auto dust = [](int r, int g, int b) {
        return r >= 90 && r <= 165 && g >= 80 && g <= 155 && b >= 70 && b <= 145 && r >= b && r - b <= 35;
    };
    // Above the books (72 x 40 at 100, 192), where the puff rises, and the height of its middle there.
    const auto puff = [&](int frame) { return CountPixels(Shot(frame), 100, 130, 180, 192, dust); };
    const auto middle = [&](int frame) {
        int sum = 0, n = 0, r = 0, g = 0, b = 0;
        const TScreenshot shot = Shot(frame);
        for (int y = 130; y < 192; ++y)
            for (int x = 100; x < 180; ++x)
                if (shot.Pixel(x, y, &r, &g, &b) && dust(r, g, b)) {
                    sum += y;
                    ++n;
                }
        return n ? sum / n : -1;
    };
    EXPECT_LT(puff(790), 20) << "no dust before the click";
    EXPECT_GT(puff(806), 600) << "the puff right after the click";
    EXPECT_GT(puff(830), 200) << "still rising";
    EXPECT_LT(middle(830), middle(806) - 5) << "it rises";
    EXPECT_LT(puff(880), 20) << "cleared away";
    EXPECT_GT(puff(906), 600) << "the second click raises it again";
    // Nowhere else: the wall right of the books stays bare.
    EXPECT_LT(CountPixels(Shot(806), 180, 130, 196, 192, dust), 10);
    ExpectRoom(Shot(880), 136, 170, "where the dust was");
    // The books themselves stay as they were, under the dust and after it.
    for (const int frame : {806, 830, 880})
        ExpectThing(Shot(frame), "ac_books", kBooks[0], kBooks[1], 104, 220);
    EXPECT_EQ(TraceFrame("state ac_books 1"), -1) << "the books keep their state\n" << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(LampRoomRun, TheMusicBoxPlaysItsTuneWithEachClick) {
    // Two clicks on the box, the second once the first tune has ended.
    const std::string lines = std::string(kToTheLampRoom) + "800 click 314 214\n960 click 314 214\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1040 QEL_SCREENSHOTS=790,830,880,950,1000"), 0) << output;
    // The notes are dark blue, above the box and right of it; the wall there is light.
    const auto note = [](int r, int g, int b) { return r < 90 && g < 90 && b > r + 15 && b < 140; };
    const auto notes = [&](int frame) {
        return CountPixels(Shot(frame), kMusicBox[0] - 10, kMusicBox[1] - 90, kMusicBox[0] + 100,
                           kMusicBox[1] + 2, note);
    };
    EXPECT_EQ(notes(790), 0) << "silent before the click";
    EXPECT_GT(notes(830), 30) << "the first note rises";
    EXPECT_GT(notes(880), 30) << "two notes";
    EXPECT_EQ(notes(950), 0) << "the tune has ended";
    EXPECT_GT(notes(1000), 30) << "the second click plays it again";
    // The box stays in its place while it plays.
    for (const int frame : {830, 880, 950})
        ExpectThing(Shot(frame), "ac_music_box", kMusicBox[0], kMusicBox[1], 300, 224);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(LampRoomRun, TheMagicLanternLitByAClickShowsItsFilmOverAndOver) {
    // The lantern's screen (64 x 48 inside its frame at 200, 300) clicked; its film lasts two seconds.
    const std::string lines = std::string(kToTheLampRoom) + "800 click 240 330\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=790,820,830,950,990"), 0) << output;
    // The film's night-blue field and its red ball, inside the frame.
    const auto field = [](int r, int g, int b) { return b > 80 && r < 60 && g < 70; };
    const auto ball = [](int r, int g, int b) { return r > 160 && g < 90 && b < 90; };
    const auto count = [&](int frame, auto test) {
        return CountPixels(Shot(frame), 208, 306, 272, 354, test);
    };
    EXPECT_EQ(count(790, field), 0) << "the dark screen before the click";
    ExpectThing(Shot(790), "ac_lantern", 200, 300, 240, 330);
    for (const int frame : {820, 950, 990}) {
        EXPECT_GT(count(frame, field), 1500) << "the film at " << frame;
        EXPECT_GT(count(frame, ball), 30) << "its ball at " << frame;
    }
    // The ball moves between two pictures.
    const auto ballX = [&](int frame) {
        int sum = 0, n = 0, r = 0, g = 0, b = 0;
        const TScreenshot shot = Shot(frame);
        for (int y = 306; y < 354; ++y)
            for (int x = 208; x < 272; ++x)
                if (shot.Pixel(x, y, &r, &g, &b) && r > 160 && g < 90 && b < 90) {
                    sum += x;
                    ++n;
                }
        return n ? sum / n : -1;
    };
    EXPECT_GT(ballX(830), ballX(820) + 3);
    // The frame around the screen stays.
    ExpectThing(Shot(950), "ac_lantern", 200, 300, 203, 330);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(LampRoomRun, TheMatchesFromTheTinLightTheLampOnceTheyAreCarried) {
    // The tin (36 x 28 at 460, 420) hands a box of matches over through its close-up, whose picture's click
    // sends the box into the inventory; a second box, later, lights nothing more.
    const std::string lines = std::string(kToTheLampRoom) +
                              "800 click 478 434\n860 click 512 324\n900 click 478 434\n960 click 512 324\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1040 QEL_SCREENSHOTS=790,850,1030"), 0) << output;
    const int carried = TraceFrame("inventory ac_matches 1");
    EXPECT_GE(carried, 860) << output;
    EXPECT_LE(carried, 866) << output;
    const int lit = TraceFrame("state demo_lamp 1");
    EXPECT_GE(lit, carried) << output;
    EXPECT_LE(lit, carried + 2) << output;
    EXPECT_GT(TraceFrame("inventory ac_matches 2"), 960) << output;
    EXPECT_EQ(TraceFrame("state demo_lamp 2"), -1) << "the second box lights nothing\n" << output;
    // The lamp (64 x 90 at 560, 300): off until the box is carried, on from then.
    ExpectPictureOverRoom(Shot(790), "Data/Maps/Demo/Pictures/lamp_off.png", 560, 300, 592, 324,
                          "the lamp off");
    ExpectPictureOverRoom(Shot(1030), "Data/Maps/Demo/Pictures/lamp_on.png", 560, 300, 592, 324,
                          "the lamp on");
    ExpectThing(Shot(1030), "ac_tin", 460, 420, 478, 434);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(LampRoomRun, ThePicturesGoIntoTheExtrasAndTheSaveKeepsThem) {
    // The four little pictures below the window, then the in-game menu's way to the main menu, which
    // saves the game.
    const std::string lines = std::string(kToTheLampRoom) +
                              "800 click 680 336\n820 click 740 336\n840 click 800 336\n860 click 860 336\n"
                              "940 click 992 680\n980 click 592 404\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1060 QEL_SCREENSHOTS=790,930"), 0) << output;
    EXPECT_GT(TraceFrame("scene 1", 1), 980) << output;
    const char* names[] = {"ac_wallpaper", "ac_concept", "ac_scene", "ac_puzzle"};
    for (int i = 0; i < 4; ++i) {
        const int left = 660 + 60 * i;
        EXPECT_GE(TraceFrame(std::string("state ") + names[i] + " 1"), 800 + 20 * i) << output;
        ExpectThing(Shot(790), names[i], left, 320, left + 9, 320 + 9);
        ExpectThing(Shot(930), "ac_frame", left, 320, left + 9, 320 + 9);
    }
    const std::string save = SavedGame();
    ASSERT_FALSE(save.empty()) << output;
    EXPECT_EQ(ElementUnlocked(save, "ET_WALLPAPERS", 0), 1);
    EXPECT_EQ(ElementUnlocked(save, "ET_CONCEPT_ART", 1), 1);
    EXPECT_EQ(ElementUnlocked(save, "ET_FREE_SEARCH", 1), 1);
    EXPECT_EQ(ElementUnlocked(save, "ET_PUZZLES", 1), 1);
    // What was there already stays as it was.
    EXPECT_EQ(ElementUnlocked(save, "ET_CONCEPT_ART", 0), 1);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(LampRoomRun, TheUnlockedSceneReplaysTheLampRoomFromTheExtras) {
    // The scene's picture, the way to the main menu, then the extras' scenes tab, its second scene (the
    // one the picture unlocked, which names no game: the room plays the game the progress keeps) and Play.
    const std::string lines =
        std::string(kToTheLampRoom) +
        "840 click 800 336\n940 click 992 680\n980 click 592 404\n"
        "1060 click 870 322\n1110 click 642 162\n1130 click 747 354\n1160 click 512 542\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1310 QEL_SCREENSHOTS=1300"), 0) << output;
    EXPECT_GE(TraceFrame("state ac_scene 1"), 840) << output;
    const int menu = TraceFrame("scene 1", 1);
    ASSERT_GT(menu, 980) << output;
    // The replay goes through the map of the locations into the room's game.
    const int replay = TraceFrame("scene 4", 1);
    ASSERT_GT(replay, 1160) << output;
    EXPECT_EQ(TraceFrame("dialog global_map_dialog_locations"), replay) << output;
    const int room = TraceFrameFrom("controller state 2", replay);
    ASSERT_GT(room, replay) << output;
    ASSERT_LT(room, 1300) << output;

    // The lamp room's things, not the attic's.
    const TScreenshot shot = Shot(1300);
    ExpectThing(shot, "ac_door", kDoor[0], kDoor[1], 60, 340);
    ExpectThing(shot, "ac_bell", kBell[0], kBell[1], 216, 212);
    ExpectThing(shot, "ac_books", kBooks[0], kBooks[1], 104, 220);
}

TEST_F(LampRoomRun, UntouchedPicturesStayLockedInTheSave) {
    // Only the wallpaper's picture is clicked before the game is saved.
    const std::string lines = std::string(kToTheLampRoom) + "800 click 680 336\n940 click 992 680\n"
                                                            "980 click 592 404\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1060"), 0) << output;
    const std::string save = SavedGame();
    ASSERT_FALSE(save.empty()) << output;
    EXPECT_EQ(ElementUnlocked(save, "ET_WALLPAPERS", 0), 1);
    EXPECT_EQ(ElementUnlocked(save, "ET_CONCEPT_ART", 1), 0);
    EXPECT_EQ(ElementUnlocked(save, "ET_FREE_SEARCH", 1), 0);
    EXPECT_EQ(ElementUnlocked(save, "ET_PUZZLES", 1), 0);
}

TEST_F(LampRoomRun, TheDoorLeavesTheHouseForTheNextLocation) {
    const std::string lines = std::string(kToTheLampRoom) + "800 click 80 375\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=790,990"), 0) << output;
    const int leaving = TraceFrame("controller state 14");
    EXPECT_GE(leaving, 800) << output;
    EXPECT_LT(leaving, 810) << output;
    const int next = TraceFrame("location loaded Cottage");
    EXPECT_GT(next, leaving) << output;
    EXPECT_LT(next, 900) << output;
    EXPECT_EQ(TraceFrame("dialog comics_dialog", 1), -1) << "the house is not the adventure's end\n"
                                                         << output;
    ExpectThing(Shot(790), "ac_door", kDoor[0], kDoor[1], 60, 340);
    // The cottage's map shows where the room was, with its own title.
    EXPECT_TRUE(ShowsText(Shot(990), TTextBox(312, 20, 400, 28), {"The cottage"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The window's glass in the room's picture (the frame's outer edge at 600, 60 to 860, 280, 10 wide), and
// the bars where its frame crosses it.
constexpr int kGlass[4] = {612, 72, 848, 268};
constexpr int kBarAcross[2] = {680, 170}, kBarDown[2] = {730, 120};

// The pixels of the window's glass that differ clearly between two pictures.
int GlassChanges(const TScreenshot& first, const TScreenshot& second) {
    int n = 0;
    for (int y = kGlass[1]; y < kGlass[3]; ++y)
        for (int x = kGlass[0]; x < kGlass[2]; ++x) {
            int r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
            if (first.Pixel(x, y, &r1, &g1, &b1) && second.Pixel(x, y, &r2, &g2, &b2))
                n += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > 60 ? 1 : 0;
        }
    return n;
}

TEST_F(LampRoomRun, TheWindowShowsTheViewOutsideGoingBy) {
    // The room has faded in by 792.
    ASSERT_EQ(Run(Script(kToTheLampRoom) + "QEL_MAX_FRAMES=840 QEL_SCREENSHOTS=795,810,825"), 0) << output;
    // White clouds in a blue sky; the bare room's window is an even pale blue in its frame.
    const auto cloud = [](int r, int g, int b) { return r > 228 && g > 228 && b > 228; };
    const auto sky = [](int r, int /*g*/, int b) { return b > 200 && b > r + 40; };
    const int frames[] = {795, 810, 825};
    for (const int frame : frames) {
        const TScreenshot shot = Shot(frame);
        EXPECT_GT(CountPixels(shot, kGlass[0], kGlass[1], kGlass[2], kGlass[3], cloud), 300)
            << "clouds at " << frame;
        EXPECT_GT(CountPixels(shot, kGlass[0], kGlass[1], kGlass[2], kGlass[3], sky), 10000)
            << "sky at " << frame;
        // The view lies inside the frame: its bars stay where the room's picture has them.
        ExpectRoom(shot, kBarAcross[0], kBarAcross[1], "the window's bar across");
        ExpectRoom(shot, kBarDown[0], kBarDown[1], "the window's bar down");
        ExpectRoom(shot, 604, 170, "the window's frame");
    }
    // The view moves on: between two pictures the clouds have drifted.
    const auto changed = [&](int a, int b) { return GlassChanges(Shot(a), Shot(b)); };
    EXPECT_GT(changed(795, 810), 500);
    EXPECT_GT(changed(810, 825), 500);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The in-game menu opened over the room holds the game's clock: the view out of the window, a film that
// otherwise never stops, stands still behind the dimmed room while the menu is open, and goes on once
// Resume closes it.
TEST_F(LampRoomRun, TheRoomStandsStillWhileTheMenuIsOpen) {
    // The menu button at 800 once the room has faded in, Resume at 900.
    const std::string lines = std::string(kToTheLampRoom) + "800 click 992 680\n900 click 432 404\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=840,880,940,980"), 0) << output;
    const int opened = TraceFrame("dialog menu_dialog");
    ASSERT_GE(opened, 800) << output;
    ASSERT_LE(opened, 803) << output;
    const int closed = TraceFrameFrom("dialog none", opened);
    ASSERT_GE(closed, 900) << output;
    ASSERT_LE(closed, 903) << output;

    // Both pictures under the menu show it open over the room, and the room's window with its view in it,
    // dimmed: clouds of grey in a dark blue sky.
    const TScreenshot first = Shot(840), second = Shot(880);
    const auto dimSky = [](int r, int /*g*/, int b) { return b > 40 && b > r + 15; };
    const auto dimCloud = [](int r, int g, int b) { return r > 50 && g > 50 && std::abs(r - b) < 12; };
    for (const TScreenshot* shot : {&first, &second}) {
        EXPECT_TRUE(ShowsText(*shot, TTextBox(312, 184, 400, 300), {"Menu", "Resume", "Main menu"}));
        EXPECT_GT(CountPixels(*shot, kGlass[0], kGlass[1], kGlass[2], kGlass[3], dimSky), 5000);
        EXPECT_GT(CountPixels(*shot, kGlass[0], kGlass[1], kGlass[2], kGlass[3], dimCloud), 300);
    }
    // Forty frames apart, the view has not moved.
    EXPECT_LT(GlassChanges(first, second), 20) << "the view stands still under the menu";
    // Once the menu has closed, the view goes by again.
    EXPECT_GT(GlassChanges(Shot(940), Shot(980)), 500) << "the view goes on after Resume";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The candle (24 x 56 at 928, 160) on its sconce right of the window, its flame at (940, 168) in the middle
// of its light's glow (120 x 120); the sconce's dish, where a click reaches it.
constexpr int kCandle[2] = {928, 160}, kFlame[2] = {940, 168}, kDish[2] = {940, 198};
const char* const kGlow = "Data/Maps/Demo/Actions/Pictures/ac_candle_glow.png";

TEST_F(LampRoomRun, TheCandleLightsTheWallAroundItUntilAClickPutsItOut) {
    // The candle clicked at 820, once the room has faded in, and the pointer moved off it.
    const std::string lines = std::string(kToTheLampRoom) + "820 click " + std::to_string(kDish[0]) + " " +
                              std::to_string(kDish[1]) + "\n830 move 600 600\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=880 QEL_SCREENSHOTS=795,810,860"), 0) << output;
    const int out = TraceFrame("state ac_candle 1");
    EXPECT_GE(out, 820) << output;
    EXPECT_LE(out, 822) << output;
    // The wall beside the candle, inside its glow, and a piece of wall beyond the glow's reach: the sum of
    // the three channels over each box, on average.
    const auto brightness = [&](int frame, int x0, int y0, int x1, int y1) {
        const TScreenshot shot = Shot(frame);
        long sum = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int r = 0, g = 0, b = 0;
                if (shot.Pixel(x, y, &r, &g, &b)) {
                    sum += r + g + b;
                    ++n;
                }
            }
        return n ? static_cast<int>(sum / n) : -1;
    };
    const auto beside = [&](int frame) {
        return (brightness(frame, 900, 140, 924, 200) + brightness(frame, 956, 140, 980, 200)) / 2;
    };
    const auto beyond = [&](int frame) { return brightness(frame, 900, 250, 924, 270); };
    // Burning, in both pictures; put out, the wall beside it is as dark as elsewhere.
    EXPECT_GT(beside(795), beside(860) + 30);
    EXPECT_GT(beside(810), beside(860) + 30);
    EXPECT_NEAR(beside(860), beyond(860), 12);
    EXPECT_NEAR(beyond(810), beyond(860), 6) << "the light reaches only round the candle";
    // The glow is the light's picture centred on the flame over the wall, above and to both sides of the
    // candle: the room's game draws its objects a second time over the scene, so the glow lies there twice.
    // Once the candle is out the bare wall shows there.
    const int points[][2] = {{kFlame[0] - 30, kFlame[1]},
                             {kFlame[0], kFlame[1] - 30},
                             {kFlame[0] + 30, kFlame[1] + 10},
                             {kFlame[0] - 20, kFlame[1] + 30}};
    const TScreenshot lit = Shot(810);
    for (const auto& p : points) {
        const int black[3] = {0, 0, 0};
        int wall[3] = {0, 0, 0}, once[3] = {0, 0, 0};
        ASSERT_TRUE(PictureColour(kRoomPicture, p[0], p[1], black, wall));
        const int gx = p[0] - (kFlame[0] - 60), gy = p[1] - (kFlame[1] - 60);
        ASSERT_TRUE(PictureColour(kGlow, gx, gy, wall, once));
        ExpectPictureOver(lit, kGlow, kFlame[0] - 60, kFlame[1] - 60, p[0], p[1], once, 14, "the glow");
        ExpectRoom(Shot(860), p[0], p[1], "the wall once the candle is out");
    }
    ExpectThing(Shot(860), "ac_candle_out", kCandle[0], kCandle[1], kCandle[0] + 10, kCandle[1] + 24);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
