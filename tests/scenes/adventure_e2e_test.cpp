// The real program run headless on the demo data: the splash hands over to the main menu, whose layer
// shows its backdrop, and the run ends in order at its frame limit.
#include "engine/image_codec.h"
#include "fixtures/demo_pictures.h"
#include "fixtures/game_run.h"
#include "fixtures/play_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class AdventureRun : public DemoPictureRunTest {
protected:
    // A point of a screenshot shows the demo picture's pixel (drawn at left, top) over what lies below.
    static void ExpectPicture(const TScreenshot& shot, const std::string& file, int left, int top, int x,
                              int y, const char* what, int under0 = 0, int under1 = 0, int under2 = 0) {
        const int under[3] = {under0, under1, under2};
        ExpectPictureOver(shot, file, left, top, x, y, under, 12, what);
    }
};

TEST_F(AdventureRun, TheSplashHandsOverToTheMainMenu) {
    ASSERT_EQ(Run("QEL_MAX_FRAMES=820 QEL_SCREENSHOTS=100,800"), 0) << output;
    // The menu's backdrop picture, drawn full screen: points of its sky and moon away from the dialogs. The
    // first start's new-profile dialog is open over it, so the backdrop is dimmed: the black sprite is drawn
    // over the whole picture twice at the parameters' black_alpha of 128, leaving (1 - 128 / 255)² of it.
    const double dim = (1.0 - 128.0 / 255.0) * (1.0 - 128.0 / 255.0);
    const fs::path backdrop =
        fs::path(QEL_GAME_PROGRAM).parent_path() / "Data/Gui/Authorize/Pictures/menu_back.png";
    const std::string bytes = ReadTextFile(backdrop);
    qelimage::Image picture;
    ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture));

    TScreenshot splash, menu;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame100.jpg", &splash));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame800.jpg", &menu));
    ASSERT_EQ(menu.width, 1024);
    ASSERT_EQ(menu.height, 768);
    const int points[][2] = {{820, 150}, {100, 100}, {900, 60}};
    for (const auto& p : points) {
        const uint32_t argb = picture.pixels[static_cast<size_t>(p[1]) * picture.info.width + p[0]];
        const int er = static_cast<int>(((argb >> 16) & 0xFF) * dim + 0.5);
        const int eg = static_cast<int>(((argb >> 8) & 0xFF) * dim + 0.5);
        const int eb = static_cast<int>((argb & 0xFF) * dim + 0.5);
        int r = 0, g = 0, b = 0, sr = 0, sg = 0, sb = 0;
        ASSERT_TRUE(menu.Pixel(p[0], p[1], &r, &g, &b));
        EXPECT_NEAR(r, er, 10) << p[0] << "," << p[1];
        EXPECT_NEAR(g, eg, 10) << p[0] << "," << p[1];
        EXPECT_NEAR(b, eb, 10) << p[0] << "," << p[1];
        ASSERT_TRUE(splash.Pixel(p[0], p[1], &sr, &sg, &sb));
        EXPECT_GT(std::abs(sr - r) + std::abs(sg - g) + std::abs(sb - b), 30) << "the splash still showing";
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A first start: the new-profile dialog opens at once; a name is typed and confirmed, "Play" starts the
// adventure, whose loading screen draws while the demo location loads; the controller waits on the location
// map; the map's menu button releases the adventure into the main menu; the run ends in order.
TEST_F(AdventureRun, FirstStartPlaysIntoTheLocationMapAndBackToTheMenu) {
    const std::string script = Script("# the name field of the new-profile dialog, a name, OK\n"
                                      "430 click 512 366\n"
                                      "440 text Anna\n"
                                      "450 click 437 462\n"
                                      "# Play\n"
                                      "470 click 512 322\n"
                                      "# the location map's menu button\n"
                                      "620 click 73 721\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=760 QEL_SCREENSHOTS=600,loading,750"), 0) << output;

    // The flow, in order, from the trace.
    const int menu = TraceFrame("scene 1");
    const int newProfile = TraceFrame("dialog new_profile_dialog");
    const int adventure = TraceFrame("scene 4");
    const int loaded = TraceFrame("location loaded Demo");
    const int mapStage = TraceFrame("controller stage 3");
    const int mapDialog = TraceFrame("dialog global_map_dialog");
    const int backToMenu = TraceFrame("scene 1", 1);
    ASSERT_GT(menu, 0) << output;
    // The intro's Skip is pressed at frame 412 (fixtures/game_run.h).
    EXPECT_LE(newProfile - menu, 6) << "a first start asks for a name once the intro is skipped\n" << output;
    ASSERT_GT(adventure, 470) << output;
    EXPECT_EQ(loaded, adventure) << "the location loads inside the scene's start\n" << output;
    EXPECT_EQ(TraceFrame("controller state 0"), adventure) << output;
    EXPECT_EQ(mapStage, adventure) << "the first stage is the location map\n" << output;
    EXPECT_EQ(mapDialog, adventure) << output;
    ASSERT_GT(backToMenu, 620) << "the map's menu button leads back to the main menu\n" << output;
    EXPECT_LT(backToMenu, 760) << output;

    // The player was created and the adventure's start was saved for them.
    int profiles = 0;
    const fs::path folder = home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles";
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        profiles += entry.path().extension() == ".prf" ? 1 : 0;
    EXPECT_EQ(profiles, 1);

    // The loading screen's own thread drew frames while the location loaded.
    int loadingShots = 0;
    for (const auto& entry : fs::directory_iterator(home / "shots"))
        loadingShots += entry.path().filename().string().rfind("loading", 0) == 0 ? 1 : 0;
    EXPECT_GE(loadingShots, 1);

    // The location map: its picture all over the screen (sampled where no spot or label stands), the menu
    // button in its corner.
    TScreenshot map, after;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame600.jpg", &map));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame750.jpg", &after));
    const char* back = "Data/Gui/GlobalMap/Pictures/map_back.png";
    const int mapPoints[][2] = {{900, 110}, {300, 440}, {700, 600}, {250, 300}};
    for (const auto& p : mapPoints) {
        ExpectPicture(map, back, 0, 0, p[0], p[1], "map");
        int r = 0, g = 0, b = 0, under[3] = {0, 0, 0}, expected[3] = {0, 0, 0};
        ASSERT_TRUE(PictureColour(back, p[0], p[1], under, expected));
        ASSERT_TRUE(after.Pixel(p[0], p[1], &r, &g, &b));
        EXPECT_GT(std::abs(r - expected[0]) + std::abs(g - expected[1]) + std::abs(b - expected[2]), 40)
            << "the map is gone once the adventure is released, at " << p[0] << "," << p[1];
    }
    ExpectPicture(map, "Data/Gui/GlobalMap/Pictures/menu_button.png", 24, 708, 40, 720, "menu button");
    ExpectPicture(map, "Data/Gui/GlobalMap/Pictures/menu_button.png", 24, 708, 100, 743, "menu button");
    // The map's title names the location.
    EXPECT_TRUE(ShowsText(map, {400, 20, 224, 28}, {"The old house"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The demo room played through: the map leads into the room; five empty clicks in a row start the
// misclick penalty of the player's difficulty, which holds the scene for its time; each listed object is
// clicked where the demo layout puts it (the hint button and one more empty click in between), its row
// leaves the search list and the find scores with the combo; the room, the adventure's last game, shows
// its closing picture, which a click closes; the level ends with its window and Continue finishes the
// location, the house, and leads through the next-location scene into the next one, the cottage; a second
// start continues there.
TEST_F(AdventureRun, PlayThroughToTheLevelEndLeadsToTheNextLocation) {
    struct Find {
        const char* name;
        int frame, x, y;
        int combo; // the multiple of the click score the find earns
    };
    // Object positions of the demo layout plus half their picture's size. The room's combo window is
    // "time_per_click:5": finds within 5 s of the last raise the multiple, the bottle after 5.4 s starts
    // it again.
    const Find finds[] = {{"apple", 750, 164, 324, 1},
                          {"book", 770, 732, 442, 2},
                          {"cup", 810, 444, 542, 3},
                          {"star", 870, 846, 356, 4},
                          {"bottle", 1140, 254, 182, 1}};
    std::string lines = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                        "# the attic's spot on the location map\n560 click 512 364\n"
                        "# the attic's title card, closed with its button\n606 click 512 364\n"
                        "# five misses in a row on the empty floor\n";
    for (int frame = 610; frame <= 630; frame += 5)
        lines += std::to_string(frame) + " click 620 620\n";
    lines += "# the hint button, and one more miss\n780 click 812 680\n820 click 620 620\n";
    for (const Find& f : finds)
        lines += std::to_string(f.frame) + " click " + std::to_string(f.x) + " " + std::to_string(f.y) + "\n";
    // A click closes the closing picture; the level end window's Continue: the room's end leaves no game
    // to play (the sub-location's other games are the room's mini-game windows, a type without a game
    // class and a view of the room that only the level map and the list of games start).
    lines += "1250 click 512 444\n1300 click 512 444\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1500 QEL_SCREENSHOTS=605,690,790,860,1290"), 0) << output;

    const int playing = TraceFrame("controller state 2");
    ASSERT_GT(playing, 560) << "the map's spot starts the room\n" << output;
    EXPECT_LT(playing, 605) << output;
    // The room's record has a title: its card opens as the game starts and its button closes it.
    EXPECT_EQ(TraceFrame("dialog title_game_dialog"), playing) << output;
    const int cardClosed = TraceFrame("dialog none", 1);
    EXPECT_GE(cardClosed, 606) << output;
    EXPECT_LT(cardClosed, 610) << output;
    for (const Find& f : finds) {
        const int frame = TraceFrame(std::string("found ") + f.name);
        EXPECT_GE(frame, f.frame) << f.name << "\n" << output;
        EXPECT_LE(frame, f.frame + 2) << f.name << "\n" << output;
        EXPECT_EQ(TraceFrame(std::string("found ") + f.name, 1), -1) << f.name << " found once";
        // The search list shows every object from the start and drops each row as its object is found.
        EXPECT_EQ(TraceFrame(std::string("list ") + f.name), playing) << f.name << "\n" << output;
        EXPECT_EQ(TraceFrame(std::string("list ") + f.name + " gone"), frame) << f.name << "\n" << output;
    }
    // Nothing else was found: not by the hint button, not on the empty spot.
    const auto countLines = [this](const std::string& start) {
        size_t n = 0;
        for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1))
            n += at == 0 || output[at - 1] == '\n' ? 1 : 0;
        return n;
    };
    EXPECT_EQ(countLines("found "), 5u) << output;
    // The hint button points the hint at one of the listed objects still to be found at that time.
    {
        std::istringstream in(output);
        std::string hintLine;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("hint ", 0) == 0) {
                hintLine = line;
                break;
            }
        ASSERT_FALSE(hintLine.empty()) << "the hint button gives a hint\n" << output;
        const size_t at = hintLine.find(" (frame ");
        ASSERT_NE(at, std::string::npos) << hintLine;
        const std::string target = hintLine.substr(5, at - 5);
        const int frame = std::atoi(hintLine.c_str() + at + 8);
        EXPECT_GE(frame, 780) << hintLine;
        EXPECT_LE(frame, 785) << hintLine;
        EXPECT_TRUE(target == "demo_cup" || target == "demo_star" || target == "demo_bottle") << hintLine;
        EXPECT_EQ(TraceFrame("sound get_hint"), frame) << output;
    }
    // Every find sounds; the level end plays its sounds as it comes and passes.
    for (const Find& f : finds) {
        const int found = TraceFrame(std::string("found ") + f.name);
        bool sounded = false;
        for (int n = 0; n < 5 && !sounded; ++n)
            sounded = TraceFrame("sound find_object", n) == found;
        EXPECT_TRUE(sounded) << f.name << "\n" << output;
    }
    EXPECT_EQ(countLines("sound find_object"), 5u) << output;

    // Each find's combo multiple, in the order of the finds.
    std::vector<int> combos, expectedCombos;
    for (const Find& f : finds)
        expectedCombos.push_back(f.combo);
    {
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("combo ", 0) == 0)
                combos.push_back(std::atoi(line.c_str() + 6));
    }
    EXPECT_EQ(combos, expectedCombos) << output;
    for (const Find& f : finds)
        EXPECT_EQ(TraceFrame("combo " + std::to_string(f.combo), f.name == std::string("bottle") ? 1 : 0),
                  TraceFrame(std::string("found ") + f.name))
            << f.name;
    // The attic has a time limit ("level_time"), so each find scores the room's click score times its combo
    // multiple ("click_score:100"), even in the relax mode "Play" starts: the score steps at each find and
    // only then.
    EXPECT_EQ(TraceFrame("score 0"), playing) << output;
    int score = 0;
    for (const Find& f : finds) {
        score += 100 * f.combo;
        EXPECT_EQ(TraceFrame("score " + std::to_string(score)), TraceFrame(std::string("found ") + f.name))
            << f.name << "\n"
            << output;
    }
    EXPECT_EQ(countLines("score "), 1u + std::size(finds)) << output;

    // A new player plays the easy difficulty: its penalty starts at the fifth miss in a row and holds the
    // scene 2 s (Game_Param.xml "max_false_clicks", "time_blocked_false_clicks"), 100 frames of 20 ms.
    int previous = playing;
    for (int run = 1; run <= 5; ++run) {
        const int frame = TraceFrame("misclick " + std::to_string(run) + " of 5");
        EXPECT_GT(frame, previous) << run << "\n" << output;
        previous = frame;
    }
    const int penalty = TraceFrame("penalty 2000 ms");
    EXPECT_EQ(penalty, previous) << output;
    EXPECT_NEAR(TraceFrame("penalty over"), penalty + 100, 1) << output;
    EXPECT_LT(TraceFrame("penalty over"), finds[0].frame) << output;
    // The single miss later starts a new run and no penalty.
    const int lateMiss = TraceFrame("misclick 1 of 5", 1);
    EXPECT_GE(lateMiss, 820) << output;
    EXPECT_LE(lateMiss, 822) << output;
    EXPECT_EQ(countLines("misclick "), 6u) << output;
    EXPECT_EQ(countLines("penalty "), 2u) << output;

    const int levelEnd = TraceFrame("controller state 4");
    EXPECT_GT(levelEnd, finds[4].frame) << output;
    // The closing picture opens as the room ends, and the level-end window waits until a click closes it.
    EXPECT_EQ(TraceFrame("dialog FinalDialog"), levelEnd) << output;
    const int pictureClosed = TraceFrame("dialog none", 2);
    EXPECT_GE(pictureClosed, 1250) << output;
    EXPECT_LE(pictureClosed, 1252) << output;
    EXPECT_GT(TraceFrame("dialog exit_splash"), pictureClosed) << "the level-end window\n" << output;
    // The window reads the values the trace says it shows.
    EXPECT_TRUE(ShowsTracedLevelEnd(Shot(1290), output, levelEnd, 1290));
    EXPECT_EQ(TraceFrame("sound level_end"), levelEnd) << output;
    for (const char* sound : {"sound game_end", "sound game_results", "sound end_level_dlg_activate"}) {
        EXPECT_GE(TraceFrame(sound), levelEnd) << sound << "\n" << output;
        EXPECT_LT(TraceFrame(sound), 1300) << sound << "\n" << output;
    }

    // Continue: no game is left in the location, so the location ends (state 14) instead of reopening the
    // map on the finished room; the next-location scene (5) leads into the adventure scene again, which
    // loads the next location of the sequence, the cottage, and opens its map.
    const int locationEnd = TraceFrame("controller state 14");
    EXPECT_GE(locationEnd, 1300) << "Continue ends the room and with it the location\n" << output;
    EXPECT_LE(locationEnd, 1304) << output;
    const int between = TraceFrame("scene 5");
    EXPECT_GT(between, locationEnd) << output;
    const int next = TraceFrame("location loaded Cottage");
    EXPECT_EQ(TraceFrame("scene 4", 1), next) << output;
    EXPECT_GT(next, between) << output;
    EXPECT_LT(next, between + 10) << output;
    EXPECT_EQ(TraceFrame("controller state 16"), -1) << "no closing comics between the locations\n" << output;
    EXPECT_EQ(TraceFrame("scene 1", 1), -1) << "the main menu does not come\n" << output;
    EXPECT_EQ(TraceFrameFrom("dialog global_map_dialog", next), next) << output;
    EXPECT_EQ(TraceFrame("controller state 2", 1), -1) << "no room starts again\n" << output;

    // The room's objects are drawn where the layout puts them; a found one is gone once its pick-up
    // effect has played.
    TScreenshot before, after, gone;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame690.jpg", &before));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame790.jpg", &after));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame860.jpg", &gone));
    // The title card covers the middle of the room while it is open.
    TScreenshot card;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame605.jpg", &card));
    {
        int cr = 0, cg = 0, cb = 0, rr = 0, rg = 0, rb = 0;
        ASSERT_TRUE(card.Pixel(300, 270, &cr, &cg, &cb));
        ASSERT_TRUE(before.Pixel(300, 270, &rr, &rg, &rb));
        EXPECT_GT(std::abs(cr - rr) + std::abs(cg - rg) + std::abs(cb - rb), 60) << "the title card is drawn";
    }
    ExpectPicture(before, "Data/Maps/Demo/Pictures/apple.png", 140, 300, 164, 328, "apple");
    ExpectPicture(before, "Data/Maps/Demo/Pictures/star.png", 820, 330, 846, 356, "star");
    ExpectPicture(after, "Data/Maps/Demo/Pictures/star.png", 820, 330, 846, 356, "star still there");
    int r = 0, g = 0, b = 0, under[3] = {0, 0, 0}, apple[3] = {0, 0, 0};
    ASSERT_TRUE(PictureColour("Data/Maps/Demo/Pictures/apple.png", 24, 28, under, apple));
    ASSERT_TRUE(gone.Pixel(164, 328, &r, &g, &b));
    EXPECT_GT(std::abs(r - apple[0]) + std::abs(g - apple[1]) + std::abs(b - apple[2]), 60)
        << "the apple was taken";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // Started again: Play goes on in the cottage, where no room is under way yet, so nothing is asked.
    ASSERT_EQ(Run(Script("470 click 512 322\n") + "QEL_MAX_FRAMES=600"), 0) << output;
    EXPECT_EQ(TraceFrame("dialog new_profile_dialog"), -1) << "the player is known\n" << output;
    EXPECT_EQ(TraceFrame("dialog play_game_confirm_dialog"), -1) << output;
    EXPECT_GT(TraceFrame("location loaded Cottage"), 470) << output;
    EXPECT_EQ(TraceFrame("location loaded Demo"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A room left unfinished through the in-game menu does not take the map: after Play and Continue the map
// waits for a choice, and another room's spot starts that room. Without the menu (a room started again
// after a restart) the map still passes back into the unfinished room, as the other runs show.
TEST_F(AdventureRun, AfterARoomIsLeftThroughTheMenuTheMapWaitsAndAnotherRoomIsPlayed) {
    const std::string script = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                               "# the attic's spot, its title card, the apple\n560 click 512 364\n"
                               "606 click 512 364\n750 click 164 324\n"
                               "# the menu button, the menu's way back to the main menu\n800 click 992 680\n"
                               "840 click 592 404\n# Play, Continue\n950 click 512 322\n970 click 387 471\n"
                               "# the toy room's spot, its ball\n1070 click 803 96\n1230 click 442 322\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1300"), 0) << output;
    ASSERT_NE(TraceFrame("found apple"), -1) << output;
    const int menu = TraceFrame("scene 1", 1);
    ASSERT_GT(menu, 840) << output;
    ASSERT_LT(menu, 950) << output;
    const int asked = TraceFrame("dialog play_game_confirm_dialog");
    EXPECT_GE(asked, 950) << output;
    // Back in the adventure the map opens and stays: no room plays before its spot is clicked.
    const int loaded = TraceFrame("scene 4", 1);
    ASSERT_GT(loaded, 970) << output;
    int mapAgain = -1;
    for (int n = 0; mapAgain < loaded; ++n)
        if ((mapAgain = TraceFrame("dialog global_map_dialog", n)) == -1)
            break;
    EXPECT_GE(mapAgain, loaded) << output;
    EXPECT_LT(mapAgain, 1070) << output;
    for (int n = 0;; ++n) {
        const int playing = TraceFrame("controller state 2", n);
        if (playing == -1)
            break;
        EXPECT_TRUE(playing < 950 || playing > 1070) << "a room plays before the choice\n" << output;
    }
    // The other room is played; the attic's apple was found once.
    const int ball = TraceFrame("found toy_ball");
    EXPECT_GE(ball, 1230) << output;
    EXPECT_EQ(TraceFrame("found apple", 1), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The room's menu button and Escape open the in-game menu, whose Resume goes back to the room; two objects
// are found and the menu's "Main menu" leaves the room. Started again, Continue brings the room back with
// the two finds counted from its start and the other three still listed; they are found and the level ends.
TEST_F(AdventureRun, TheInGameMenuLeavesAfterTwoFindsAndContinueResumesThem) {
    const std::string start = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                              "560 click 512 364\n606 click 512 364\n";
    ASSERT_EQ(
        Run(Script(start + "# the menu button, Resume\n650 click 992 680\n700 click 432 404\n"
                           "# the apple and the book\n750 click 164 324\n770 click 732 442\n"
                           "# the hint button, pressed again while it recharges\n775 click 812 680\n"
                           "790 click 812 680\n"
                           "# Escape closes the how-to-play card, then opens the menu and closes it again\n"
                           "797 key escape\n800 key escape\n850 key escape\n"
                           "# the menu button, then the menu's way back to the main menu\n"
                           "1150 click 992 680\n1200 click 592 404\n") +
            "QEL_MAX_FRAMES=1270 QEL_SCREENSHOTS=680,720,795,1140"),
        0)
        << output;
    const int playing = TraceFrame("controller state 2");
    ASSERT_GT(playing, 560) << output;
    ASSERT_LT(playing, 606) << output;
    // The menu opens by its button and by Escape, closes by Resume and by Escape.
    const struct {
        const char* line;
        int n, from, to;
    } menuSteps[] = {{"dialog menu_dialog", 0, 650, 655},
                     {"dialog none", 2, 700, 705},
                     {"dialog menu_dialog", 1, 800, 802},
                     {"dialog none", 3, 850, 852},
                     {"dialog menu_dialog", 2, 1150, 1155}};
    for (const auto& step : menuSteps) {
        const int frame = TraceFrame(step.line, step.n);
        EXPECT_GE(frame, step.from) << step.line << " " << step.n << "\n" << output;
        EXPECT_LE(frame, step.to) << step.line << " " << step.n << "\n" << output;
    }
    EXPECT_NE(TraceFrame("found apple"), -1) << output;
    EXPECT_NE(TraceFrame("found book"), -1) << output;
    // "Main menu": the room fades out into the main menu.
    const int menu = TraceFrame("scene 1", 1);
    EXPECT_GT(menu, 1200) << output;
    EXPECT_LT(menu, 1260) << output;
    // The hint is given once: the second press falls while it recharges (Game_Param.xml "hint_charge_time"
    // 30 s), when the button is hidden under its charge indicator.
    const int hintFrame = TraceFrame("sound get_hint");
    EXPECT_GE(hintFrame, 775) << output;
    EXPECT_LE(hintFrame, 785) << output;
    EXPECT_EQ(TraceFrame("sound get_hint", 1), -1) << output;
    EXPECT_EQ(output.find("\nhint ", output.find("\nhint ") + 1), std::string::npos) << output;
    // The press on the recharging button is the button's, not a miss in the room (nor is any other click
    // of this run).
    EXPECT_EQ(output.find("\nmisclick "), std::string::npos) << output;

    EXPECT_EQ(TraceFrame("controller state 4"), -1) << output;
    // The hint recharges after its use: the indicator covers the hidden button (56 x 56 at (784, 652)),
    // grey while the first 2 s of the charge run, then with the green fill growing from its left edge.
    {
        TScreenshot charging, filling;
        ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame795.jpg", &charging));
        ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame1140.jpg", &filling));
        const auto green = [](const TScreenshot& shot, int x, int y) {
            int r = 0, g = 0, b = 0;
            shot.Pixel(x, y, &r, &g, &b);
            return g - std::max(r, b);
        };
        const auto grey = [](const TScreenshot& shot, int x, int y) {
            int r = 0, g = 0, b = 0;
            shot.Pixel(x, y, &r, &g, &b);
            return std::abs(r - 110) < 20 && std::abs(g - 110) < 20 && std::abs(b - 110) < 20;
        };
        EXPECT_TRUE(grey(charging, 789, 670)) << "grey at the left edge while the first seconds run";
        EXPECT_TRUE(grey(charging, 812, 670)) << "grey in the middle";
        EXPECT_LT(green(charging, 789, 670), 30);
        // The charge stands while the menu is open: 6.2 s into it, (6.2 - 2) / 30 of the width, about 7
        // pixels, is green.
        EXPECT_GT(green(filling, 787, 670), 80) << "the fill has started";
        EXPECT_TRUE(grey(filling, 812, 670)) << "the rest is still grey";
    }

    // The open menu is drawn over the room: its panel covers the middle of the screen.
    {
        TScreenshot open, closed;
        ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame680.jpg", &open));
        ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame720.jpg", &closed));
        int room[3] = {0, 0, 0};
        ASSERT_TRUE(closed.Pixel(500, 300, &room[0], &room[1], &room[2]));
        ExpectPicture(open, "Data/Gui/Hiding/Pictures/dialog_back.png", 312, 184, 500, 300, "menu panel",
                      room[0], room[1], room[2]);
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // Started again: Continue resumes the room with its two finds counted at once, and only them.
    ASSERT_EQ(
        Run(Script("470 click 512 322\n# Continue\n490 click 387 471\n# the title card\n560 click 512 364\n"
                   "# the cup, the star and the bottle\n600 click 444 542\n620 click 846 356\n"
                   "640 click 254 182\n") +
            "QEL_MAX_FRAMES=760"),
        0)
        << output;
    const int again = TraceFrame("location loaded Demo");
    ASSERT_GT(again, 490) << output;
    for (const char* name : {"apple", "book"}) {
        const int found = TraceFrame(std::string("found ") + name);
        EXPECT_GE(found, again) << name << "\n" << output;
        EXPECT_LE(found, again + 2) << name << "\n" << output;
        EXPECT_EQ(TraceFrame(std::string("found ") + name, 1), -1) << name << "\n" << output;
    }
    for (const char* name : {"cup", "star", "bottle"}) {
        EXPECT_NE(TraceFrame(std::string("list ") + name), -1) << name << " still listed\n" << output;
        const int found = TraceFrame(std::string("found ") + name);
        EXPECT_GE(found, 600) << name << " is found by its click, not restored\n" << output;
    }
    const int levelEnd = TraceFrame("controller state 4");
    EXPECT_GT(levelEnd, TraceFrame("found bottle")) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The play screen's own pieces in the demo room: the toolbar panel set up for the started game (the search
// list up, its check box pressed, the inventory's open button away), the hint button drawn only on the
// toolbar, the crucible away until the pot on the shelf hands it over, then resting on its plate, carried at
// the pointer and flying back after a miss, a find's
// pick-up effect (it swells, flies off with its particles and is gone), and a hint on a scene object that
// leaves the search list where it is.
TEST_F(AdventureRun, ThePlayScreenShowsTheToolbarTheCrucibleAndThePickUpEffect) {
    const std::string lines = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                              "560 click 512 364\n606 click 512 364\n"
                              "# the crucible's pot on the shelf\n700 click 294 220\n"
                              "# the apple, then the hint button\n750 click 164 324\n780 click 812 680\n"
                              "# the crucible's button, the pot carried to the floor and dropped there\n"
                              "800 click 872 680\n810 move 400 600\n830 click 400 600\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=990 QEL_SCREENSHOTS=690,740,760,804,815,900,980"), 0)
        << output;
    ASSERT_GT(TraceFrame("controller state 2"), 560) << output;
    ASSERT_GE(TraceFrame("found apple"), 750) << output;
    const size_t hint = output.find("\nhint demo_");
    ASSERT_NE(hint, std::string::npos) << "the hint points at a scene object\n" << output;

    TScreenshot playing, handed, swollen, flying, carried, later, back;
    for (const auto& [frame, shot] :
         {std::pair{690, &playing}, std::pair{740, &handed}, std::pair{760, &swollen},
          std::pair{804, &flying}, std::pair{815, &carried}, std::pair{900, &later}, std::pair{980, &back}})
        ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(frame) + ".jpg"), shot))
            << frame;
    const char* room = "Data/Maps/Demo/Pictures/room.png";
    const auto face = [](const char* look) {
        return std::string("Data/Gui/Hiding/Pictures/Hud/") + look + ".png";
    };

    // The toolbar took the game, whose search list has rows: the inventory's open button ("InventoryBtn2")
    // is away, the room shows there, while the switches between the list and the inventory are up.
    ExpectPicture(playing, room, 0, 0, 932, 740, "where the inventory's open button was");
    // Points of the buttons' pictures (56 x 56 faces in the dock right of the toolbar): the inventory
    // switch's sack, the search-list switch's lines (it is down), the hint button's bulb.
    ExpectPicture(playing, face("items_normal"), 784, 712, 807, 724, "the inventory switch");
    ExpectPicture(playing, face("list_pressed"), 844, 712, 875, 720, "the search-list switch");
    // The hint button is drawn beside the toolbar and nowhere at the top of the room.
    ExpectPicture(playing, face("hint_normal"), 784, 652, 811, 674, "the hint button");
    ExpectPicture(playing, room, 0, 0, 720, 28, "the top of the room");

    // The crucible is away until a click on its pot on the shelf hands it over (the pot leaves its ring
    // there); then it rests on its plate (at its button's place with the description's offsets) with its
    // pot over the button; the plate is looked at between the button and the row above; carried, only the pot
    // is drawn, at the pointer; after the miss it flies back and rests again.
    const char* plate = "Data/Gui/Hiding/Pictures/crucible_plate.png";
    const char* pot = "Data/Gui/Hiding/Pictures/crucible_front.png";
    const int potTaken = TraceFrame("state demo_pot 1");
    EXPECT_GE(potTaken, 700) << output;
    EXPECT_LE(potTaken, 702) << output;
    ExpectPicture(playing, room, 0, 0, 859, 650, "no plate before the crucible is handed over");
    ExpectPicture(playing, "Data/Maps/Demo/Pictures/pot.png", 278, 208, 294, 222, "the pot on the shelf");
    ExpectPicture(handed, room, 0, 0, 294, 222, "the pot left the shelf");
    ExpectPicture(handed, plate, 848, 644, 859, 650, "the crucible's plate");
    ExpectPicture(handed, pot, 860, 656, 871, 658, "the crucible's pot at rest");
    ExpectPicture(carried, room, 0, 0, 859, 650, "no plate while carried");
    ExpectPicture(carried, "Data/Gui/Hiding/Pictures/crucible_drag.png", 380, 580, 400, 610,
                  "the carried pot");
    ExpectPicture(later, room, 0, 0, 400, 610, "the pot left the floor");
    ExpectPicture(back, plate, 848, 644, 859, 650, "the plate again");
    ExpectPicture(back, pot, 860, 656, 871, 658, "the pot at rest again");

    // The found apple swells where it lay, then flies off towards the bottom left with its particles and
    // is gone.
    const auto red = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
    const auto glow = [](int r, int g, int b) { return r + g + b > 660; };
    const int lying = CountPixels(playing, 110, 270, 220, 380, red);
    ASSERT_GT(lying, 500);
    // Each count bounded on both sides: one apple, a little larger or smaller, and scattered sparks, where a
    // block of red or white would count many times more.
    const int swelled = CountPixels(swollen, 110, 270, 220, 380, red);
    EXPECT_GT(swelled, lying * 6 / 5) << "the apple swells";
    EXPECT_LT(swelled, lying * 3) << "the apple swells";
    EXPECT_EQ(CountPixels(flying, 110, 270, 220, 380, red), 0) << "the apple left its place";
    const int flown = CountPixels(flying, 0, 340, 140, 700, red);
    EXPECT_GT(flown, 500) << "the apple flies to the bottom left";
    EXPECT_LT(flown, lying * 2) << "the apple flies to the bottom left";
    // (Above the toolbar, whose search list shows its rows in light text, and above the Pin over the list's
    // left end, whose caption is light too.)
    EXPECT_EQ(CountPixels(playing, 0, 280, 230, 600, glow), 0);
    const int sparks = CountPixels(flying, 0, 280, 230, 600, glow);
    EXPECT_GT(sparks, 100) << "the pick-up particles";
    EXPECT_LT(sparks, 230 * 320 / 5) << "the pick-up particles";
    EXPECT_EQ(CountPixels(later, 0, 270, 230, 700, red), 0) << "the apple is gone";

    // The search list reads the rows the trace says it shows, named as the demo names them; the apple's row
    // has left it once the apple is found.
    for (const char* row : {"apple reads Apple", "book reads Blue book", "cup reads Cup",
                            "star reads Gold star", "bottle reads Bottle"})
        EXPECT_NE(TraceFrame(std::string("list ") + row), -1) << row << "\n" << output;
    EXPECT_TRUE(ShowsTracedList(playing, output, 0, 690));
    EXPECT_TRUE(ShowsTracedList(carried, output, 0, 815));
    EXPECT_FALSE(ShowsText(carried, {164, 668, 606, 88}, {"Apple"}));
    // The hint on a scene object leaves the search list up: no row greys out.
    EXPECT_EQ(output.find("grey ("), std::string::npos) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// In cheat mode F10 turns the debug overlay on: the room lists the location's hidden-object scenes and
// mini-games at its top left, over the room; F10 again takes them away.
TEST_F(AdventureRun, TheCheatModeListsTheLocationsGamesOverTheRoom) {
    const std::string lines = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                              "560 click 512 364\n606 click 512 364\n650 key F10\n700 key F10\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=720 QEL_SCREENSHOTS=640,690,715", "cheats_on"), 0)
        << output;
    ASSERT_GT(TraceFrame("controller state 2"), 560) << output;
    TScreenshot before, listed, after;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame640.jpg", &before));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame690.jpg", &listed));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame715.jpg", &after));
    // The lists' text is pale yellow over the room's wall. Only the part left of the tutorial card is
    // read: the card of a first play can still be up at these frames, and its text is pale too.
    const auto text = [](int r, int g, int b) { return r > 200 && g > 190 && b < 190 && r + g + b > 560; };
    EXPECT_EQ(CountPixels(before, 20, 60, 320, 160, text), 0);
    // The first list's title and the attic, its hidden-object scene, read as words.
    EXPECT_TRUE(ShowsText(listed, {16, 56, 300, 48}, {"HO Scenes", "The attic"}));
    EXPECT_EQ(CountPixels(after, 20, 60, 320, 160, text), 0);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A room won is marked on the location map once it ends: the toy room's four things found, the won room
// (which plays on) is left through the in-game menu for the main menu, which ends it; Play and Continue
// bring back a map whose toy-room spot wears the finished mark (a white disc with a green tick at the
// spot's corner). The mark is kept in the saved game: after a restart the map shows it again, and a click
// on the marked spot opens the finished room's note instead of entering it.
TEST_F(AdventureRun, AWonRoomIsMarkedOnTheMapAndStaysMarkedAfterARestart) {
    // The toy room's spot at (771, 64): the mark's disc is white at (777, 80) and (787, 72).
    const int disc[][2] = {{777, 80}, {787, 72}};
    const auto white = [](const TScreenshot& shot, int x, int y) {
        int r = 0, g = 0, b = 0;
        return shot.Pixel(x, y, &r, &g, &b) && r > 225 && g > 225 && b > 215;
    };
    const std::string first = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                              "560 click 803 96\n720 click 442 322\n740 click 208 444\n760 click 668 584\n"
                              "780 click 800 400\n900 click 992 680\n940 click 592 404\n"
                              "1050 click 512 322\n1070 click 387 471\n1210 click 73 721\n";
    ASSERT_EQ(Run(Script(first) + "QEL_MAX_FRAMES=1360 QEL_SCREENSHOTS=556,1200"), 0) << output;
    const int won = TraceFrame("controller state 4");
    ASSERT_GT(won, 780) << output;
    ASSERT_LT(won, 900) << output;
    const int left = TraceFrame("scene 1", 1);
    ASSERT_GT(left, 940) << output;
    const int back = TraceFrame("dialog global_map_dialog", 1);
    ASSERT_GT(back, left) << output;
    EXPECT_EQ(TraceFrame("map finished 24"), back) << "the map shown after the room ended marks it\n"
                                                   << output;
    EXPECT_EQ(TraceFrame("map finished 24", 1), -1) << output;
    TScreenshot before, after;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame556.jpg", &before));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame1200.jpg", &after));
    for (const auto& p : disc) {
        EXPECT_FALSE(white(before, p[0], p[1])) << "no mark before the win at " << p[0] << "," << p[1];
        EXPECT_TRUE(white(after, p[0], p[1])) << "the mark after the win at " << p[0] << "," << p[1];
    }
    ASSERT_GT(TraceFrame("scene 1", 2), 1210) << output;

    // Continue: the saved game brings the mark back; the marked spot opens the finished room's help.
    const std::string second = "470 click 512 322\n490 click 387 471\n660 click 803 96\n";
    ASSERT_EQ(Run(Script(second) + "QEL_MAX_FRAMES=760 QEL_SCREENSHOTS=650"), 0) << output;
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_GT(map, 0) << output;
    EXPECT_EQ(TraceFrame("map finished 24"), map) << output;
    TScreenshot again;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame650.jpg", &again));
    for (const auto& p : disc)
        EXPECT_TRUE(white(again, p[0], p[1])) << "the mark after the restart at " << p[0] << "," << p[1];
    EXPECT_GE(TraceFrame("dialog help_dialog"), 660) << output;
    EXPECT_EQ(TraceFrame("found toy_ball"), -1) << "the finished room is not entered again\n" << output;
    EXPECT_EQ(TraceFrame("controller state 2"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
