// The real program on a desktop or in a window of another size than its picture: windowed in a larger
// window (the engine letterboxes), full screen on a wide desktop (the shell scales, with bars), and a
// switch to full screen that leaves the window its size (no window manager). In each the player clicks
// through the menu and the location map; the saved frames show the picture scaled where it should be.
// Also: a switch to full screen comes back at the next start, taps (press and release between two frames)
// are taken, Alt+F shows the frame rate, and Enter reaches the profile dialog once a dialog opened from it
// has closed.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first start's name dialog (field, a name, OK) and the menu's Play, at the demo layout's places.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

class ScreenRun : public GameRunTest {
protected:
    // A point of the 1024 x 768 picture, seen in a saved frame that shows the picture scaled to the frame's
    // size: the demo picture's colour there (drawn at left, top), within the blur of scaling and JPEG.
    void ExpectScaledPicture(const TScreenshot& shot, const std::string& file, int left, int top, int x,
                             int y, const char* what) {
        const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / file);
        qelimage::Image picture;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
        ASSERT_TRUE(x - left >= 0 && y - top >= 0 && x - left < picture.info.width &&
                    y - top < picture.info.height);
        const uint32_t argb = picture.pixels[static_cast<size_t>(y - top) * picture.info.width + (x - left)];
        const int expected[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                                 static_cast<int>(argb & 0xFF)};
        const int sx = x * shot.width / 1024, sy = y * shot.height / 768;
        int seen[3] = {0, 0, 0};
        ASSERT_TRUE(shot.Pixel(sx, sy, &seen[0], &seen[1], &seen[2]));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], expected[i], 20) << what << " at picture " << x << "," << y << " (frame "
                                                  << sx << "," << sy << ") channel " << i;
    }

    // The words tesseract reads in a rectangle of a saved frame (enlarged three times, one line of text).
    std::string ReadWords(const TScreenshot& shot, int left, int top, int width, int height) {
        const fs::path crop = home / "crop.ppm";
        {
            std::ofstream out(crop, std::ios::binary);
            out << "P6\n" << width * 3 << " " << height * 3 << "\n255\n";
            for (int y = 0; y < height * 3; ++y)
                for (int x = 0; x < width * 3; ++x) {
                    int r = 0, g = 0, b = 0;
                    shot.Pixel(left + x / 3, top + y / 3, &r, &g, &b);
                    out << static_cast<char>(r) << static_cast<char>(g) << static_cast<char>(b);
                }
        }
        std::string text;
        // One thread: tesseract's worker threads spin for a long time on a busy machine.
        const std::string command =
            "OMP_THREAD_LIMIT=1 tesseract '" + crop.string() + "' - --psm 7 2>/dev/null";
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe))
                text += buffer;
            ::pclose(pipe);
        }
        return text;
    }

    void ExpectShotSize(const TScreenshot& shot, int width, int height, const char* what) {
        EXPECT_EQ(shot.width, width) << what;
        EXPECT_EQ(shot.height, height) << what;
    }

    // The location map's picture, scaled as the frame is, at points between the spots and their labels and
    // clear of the free places a new room's spot takes (tools/guigen/map_spots_gui.py).
    void ExpectMap(const TScreenshot& shot) {
        const int points[][2] = {{900, 110}, {300, 440}, {700, 600}, {120, 446}};
        for (const auto& p : points)
            ExpectScaledPicture(shot, "Data/Gui/GlobalMap/Pictures/map_back.png", 0, 0, p[0], p[1], "map");
    }
    // The main menu's backdrop, scaled as the frame is, away from its dialogs and buttons.
    void ExpectMenu(const TScreenshot& shot) {
        const int points[][2] = {{820, 150}, {100, 100}, {900, 60}};
        for (const auto& p : points)
            ExpectScaledPicture(shot, "Data/Gui/Authorize/Pictures/menu_back.png", 0, 0, p[0], p[1], "menu");
    }

    // Play, the attic's spot on the location map once it has faded in (the frame MapShown(play) shows it),
    // and the title card's button once the room has faded in: the room starts and its card closes. `play`
    // is the frame of the Play click; the rest follow at the demo's own pace.
    static int MapShown(int play) { return play + 130; }
    static int RunLength(int play) { return play + 200; }
    static std::string PlayIntoTheRoom(int play) {
        return std::to_string(play) + " click 512 322\n" + std::to_string(play + 135) + " click 512 364\n" +
               std::to_string(play + 182) + " click 512 364\n";
    }
    void ExpectRoomStarted(int play) {
        const int adventure = TraceFrame("scene 4");
        ASSERT_GT(adventure, play) << "Play was hit\n" << output;
        EXPECT_EQ(TraceFrame("controller stage 3"), adventure) << output;
        const int room = TraceFrame("controller state 2");
        ASSERT_GT(room, play + 135) << "the map's spot was hit\n" << output;
        EXPECT_LT(room, play + 182) << output;
        EXPECT_EQ(TraceFrame("dialog title_game_dialog"), room) << output;
        // The first time no dialog is open after the card opened.
        int cardClosed = -1;
        for (int n = 0;; ++n) {
            cardClosed = TraceFrame("dialog none", n);
            if (cardClosed == -1 || cardClosed > room)
                break;
        }
        EXPECT_GE(cardClosed, play + 182) << "the title card's button was hit\n" << output;
        EXPECT_LT(cardClosed, play + 186) << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
    // The run's length and its two saved frames: the menu just before Play, the map before its spot.
    static std::string Frames(int play) {
        return "QEL_MAX_FRAMES=" + std::to_string(RunLength(play)) +
               " QEL_SCREENSHOTS=" + std::to_string(play - 5) + "," + std::to_string(MapShown(play)) + " ";
    }
};

// Windowed in a window the window manager made 1600 x 1000: the engine letterboxes the 1024 x 768 picture
// into a 1333 x 1000 rectangle and maps the pointer back.
TEST_F(ScreenRun, WindowedInALargerWindowTheMenuAndTheMapAreHit) {
    const int play = 470;
    const std::string script = Script(std::string(kNewPlayer) + PlayIntoTheRoom(play));
    ASSERT_EQ(Run(script + "QEL_DESKTOP_SIZE=1920x1080 QEL_WINDOW_SIZE=1600x1000 " + Frames(play)), 0)
        << output;
    ExpectRoomStarted(play);
    const TScreenshot menu = Shot(play - 5), map = Shot(MapShown(play));
    ExpectShotSize(menu, 1333, 1000, "the picture's rectangle in the window");
    ExpectMenu(menu);
    ExpectMap(map);
}

// Full screen on a 1920 x 1080 desktop: the player switches with Alt+Enter and quits; the next start comes
// up full screen, scaled by 1080 / 768 with bars of 240 desktop pixels at the sides, and Play, the map's
// spot and the title card are hit there.
TEST_F(ScreenRun, FullScreenOnAWideDesktopComesBackAndItsClicksHit) {
    const std::string first = Script(std::string(kNewPlayer) + "460 key Alt+Return\n");
    ASSERT_EQ(Run(first + "QEL_DESKTOP_SIZE=1920x1080 QEL_MAX_FRAMES=480 QEL_SCREENSHOTS=458,475"), 0)
        << output;
    ExpectShotSize(Shot(458), 1024, 768, "a new player plays in a window");
    const TScreenshot switched = Shot(475);
    ExpectShotSize(switched, 1440, 1080, "the scaled picture between the bars");
    ExpectMenu(switched);

    const int play = 470;
    ASSERT_EQ(Run(Script(PlayIntoTheRoom(play)) + "QEL_DESKTOP_SIZE=1920x1080 " + Frames(play)), 0) << output;
    ExpectRoomStarted(play);
    const TScreenshot menu = Shot(play - 5), map = Shot(MapShown(play));
    ExpectShotSize(menu, 1440, 1080, "the next start is full screen");
    ExpectMenu(menu);
    ExpectMap(map);
}

// Without a window manager the window keeps its 1024 x 768 through the switch to full screen: the picture
// is scaled onto the window's real size (here 1:1), not onto the desktop's.
TEST_F(ScreenRun, FullScreenInAWindowThatKeptItsSizeFillsTheWindow) {
    const int play = 490;
    const std::string script =
        Script(std::string(kNewPlayer) + "460 key Alt+Return\n" + PlayIntoTheRoom(play));
    ASSERT_EQ(Run(script + "QEL_DESKTOP_SIZE=1920x1080 QEL_WINDOW_SIZE=1024x768 " + Frames(play)), 0)
        << output;
    ExpectRoomStarted(play);
    const TScreenshot menu = Shot(play - 5), map = Shot(MapShown(play));
    ExpectShotSize(menu, 1024, 768, "the window's own size");
    ExpectMenu(menu);
    ExpectMap(map);
}

// Taps: the pointer's press and release reach the program together, between two frames (a touchpad tap,
// a click faster than the frames). The map's spot and the title card's button each take their tap: the
// room starts on the spot's tap and the card closes on its button's.
TEST_F(ScreenRun, TapsHitTheMapSpotAndTheTitleCardButton) {
    const int play = 470;
    const std::string script =
        Script(std::string(kNewPlayer) + std::to_string(play) + " click 512 322\n" +
               std::to_string(play + 135) + " tap 512 364\n" + std::to_string(play + 182) + " tap 512 364\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=" + std::to_string(RunLength(play))), 0) << output;
    ExpectRoomStarted(play);
}

// With the debug keys on (cheats_on), Alt+F shows the frame rate at the play screen's top left, and a
// second Alt+F hides it again: the words read there are "FPS:" and a number only while it is on.
TEST_F(ScreenRun, AltFShowsTheFrameRateInTheRoom) {
    const int play = 470, on = play + 200, off = play + 220;
    const std::string script = Script(std::string(kNewPlayer) + PlayIntoTheRoom(play) + std::to_string(on) +
                                      " key Alt+F\n" + std::to_string(off) + " key Alt+F\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=" + std::to_string(off + 10) + " QEL_SCREENSHOTS=" +
                      std::to_string(on - 5) + "," + std::to_string(on + 10) + "," + std::to_string(off + 8),
                  "cheats_on"),
              0)
        << output;
    const std::string before = ReadWords(Shot(on - 5), 0, 0, 200, 30);
    const std::string shown = ReadWords(Shot(on + 10), 0, 0, 200, 30);
    const std::string after = ReadWords(Shot(off + 8), 0, 0, 200, 30);
    EXPECT_EQ(before.find("FPS"), std::string::npos) << before;
    const size_t at = shown.find("FPS:");
    ASSERT_NE(at, std::string::npos) << "read: " << shown;
    EXPECT_GT(std::atoi(shown.c_str() + at + 4), 0) << "read: " << shown;
    EXPECT_EQ(after.find("FPS"), std::string::npos) << after;
}

// A dialog opened from the profile dialog (the rename dialog) is confirmed with Enter in its edit field: the
// dialog closes and the field lets go of the input focus after it; the profile dialog takes the focus
// again, so the next Enter chooses the player and closes it.
TEST_F(ScreenRun, EnterReachesTheProfileDialogAfterANestedDialogCloses) {
    const std::string script =
        Script(std::string(kNewPlayer) + "# Profiles, Rename, more of the name and Enter\n"
                                         "470 click 512 378\n480 click 627 370\n490 click 512 366\n"
                                         "500 text Ben\n510 key Return\n"
                                         "530 key Return\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=545"), 0) << output;
    const int profiles = TraceFrame("dialog profile_dialog");
    ASSERT_GT(profiles, 470) << output;
    ASSERT_GT(TraceFrame("dialog edit_profile_dialog"), profiles) << output;
    const int back = TraceFrame("dialog profile_dialog", 1);
    ASSERT_GE(back, 510) << "the rename dialog closed\n" << output;
    const int closed = TraceFrame("dialog none", 1);
    EXPECT_GE(closed, 530) << "Enter closes the profile dialog\n" << output;
    EXPECT_LE(closed, 533) << output;
}

} // namespace
