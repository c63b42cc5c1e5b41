// The main menu's galleries through the real program: the extras gallery saves its concept picture into
// the documents folder that the desktop's user-dirs file names (next to a file of the same name, which
// stays), plays its music track, and the achievements gallery and the global-object collection open from
// their menu buttons and close again; the mini-games menu starts the mini-games mode, with one game
// (no part map) or with the whole list, which opens the part map at the player's first part; the extras
// replay a scene and a puzzle in free search; in a developer's run a key earns every achievement.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;

const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

class GalleriesRun : public GameRunTest {
protected:
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The text after "notice Saved as " on the first such trace line; empty when there is none.
    std::string SavedPath() const {
        std::istringstream lines(output);
        const std::string prefix = "notice Saved as ";
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0) {
                const size_t end = line.rfind(" (frame ");
                return line.substr(prefix.size(), end - prefix.size());
            }
        return {};
    }
};

TEST_F(GalleriesRun, GalleriesOpenFromTheMenuAndTheExtrasSaveIntoTheDocumentsFolder) {
    // The documents folder comes from the user-dirs file; a picture of the same name is already there.
    ::unsetenv("XDG_DOCUMENTS_DIR");
    const fs::path config = home / "config";
    const fs::path folder = home / "My Docs" / "QelAdventure";
    fs::create_directories(config);
    fs::create_directories(folder);
    std::ofstream(config / "user-dirs.dirs")
        << "# written by the test\nXDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\n";
    std::ofstream(folder / "evening_sketch.png") << "the player's own file";

    const std::string script = Script(
        std::string(kNewPlayer) + "# Extras: concept art, save and its question's Save, music, play, back\n"
                                  "480 click 870 322\n530 click 362 162\n545 click 512 542\n"
                                  "565 click 447 416\n"
                                  "580 click 502 162\n585 click 557 264\n600 click 512 642\n"
                                  "# Achievements and back\n630 click 870 378\n710 click 512 618\n"
                                  "# Collection and back\n770 click 870 434\n790 click 512 582\n"
                                  "# Mini-games: the first slot, its help closed, the mode's menu button\n"
                                  "830 click 870 490\n870 click 327 276\n910 click 727 582\n"
                                  "950 click 945 38\n");
    ASSERT_EQ(Run(script + "HOME='" + home.string() + "' XDG_CONFIG_HOME='" + config.string() +
                  "' QEL_MAX_FRAMES=1030"),
              0)
        << output;

    const int extras = TraceFrame("dialog extra_dialog");
    ASSERT_GT(extras, 480) << output;
    const fs::path saved = SavedPath();
    ASSERT_FALSE(saved.empty()) << output;
    EXPECT_EQ(saved, folder / "evening_sketch (2).png") << "numbered beside the file already there";
    const std::string picture =
        ReadFile(fs::path(program).parent_path() / "Data/Gui/Galleries/Pictures/evening.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(ReadFile(saved), picture) << "the picture's own bytes";
    EXPECT_EQ(ReadFile(folder / "evening_sketch.png"), "the player's own file") << "never overwritten";

    EXPECT_GT(TraceFrame("sound extra_evening_song"), extras) << output;
    const int extrasClosed = TraceFrame("dialog none", 1);
    EXPECT_GE(extrasClosed, 600) << output;

    const int achievements = TraceFrame("dialog achievements_dialog");
    EXPECT_GT(achievements, 630) << output;
    const int achievementsClosed = TraceFrame("dialog none", 2);
    EXPECT_GT(achievementsClosed, 710) << "closed when the fade is black\n" << output;

    const int collection = TraceFrame("dialog global_object_dialog");
    EXPECT_GT(collection, 770) << output;
    EXPECT_GT(TraceFrame("dialog none", 3), 790) << output;

    // A new player stands at the mini-games list's first level: its game's slot is open and starts the
    // mini-games mode, whose menu button leads back.
    const int miniGames = TraceFrame("dialog mini_games_dialog");
    EXPECT_GT(miniGames, 830) << output;
    const int mode = TraceFrame("scene 2");
    EXPECT_GT(mode, 870) << output;
    EXPECT_GT(TraceFrame("scene 1", 1), 950) << output;
    EXPECT_EQ(TraceFrame("dialog global_map_dialog"), -1) << "a chosen game shows no part map\n" << output;
}

TEST_F(GalleriesRun, TheWholeListOpensThePartMapAtThePlayersFirstPart) {
    // Mini-games, "All levels", the part map's "Go on", the level's help closed, then the mode's menu button.
    const std::string script = Script(std::string(kNewPlayer) + "480 click 870 490\n520 click 327 222\n"
                                                                "640 click 955 718\n660 click 727 582\n"
                                                                "680 click 945 38\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=720 QEL_SCREENSHOTS=620"), 0) << output;

    const int mode = TraceFrame("scene 2");
    ASSERT_GT(mode, 520) << output;
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_GE(map, mode) << output;
    ASSERT_LT(map, 620) << output;
    EXPECT_GT(TraceFrame("dialog none", 2), 640) << "Go on closes the map\n" << output;
    EXPECT_GT(TraceFrame("scene 1", 1), 680) << output;

    // The part map's picture, and a cloud still resting on the last part: the player stands in part 1.
    TScreenshot shot;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame620.jpg", &shot));
    // A demo picture's colour at a point of it (ARGB).
    const auto colour = [&](const char* file, int x, int y) -> uint32_t {
        const std::string bytes = ReadFile(fs::path(program).parent_path() / file);
        qelimage::Image picture;
        EXPECT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
        if (x < 0 || y < 0 || x >= picture.info.width || y >= picture.info.height)
            return 0;
        return picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
    };
    // What the frame shows at (x, y): `over` blended by its alpha onto `under`.
    const auto expectSeen = [&](int x, int y, uint32_t over, uint32_t under, const char* what) {
        const int alpha = static_cast<int>(over >> 24);
        int seen[3] = {0, 0, 0};
        ASSERT_TRUE(shot.Pixel(x, y, &seen[0], &seen[1], &seen[2]));
        for (int i = 0; i < 3; ++i) {
            const int shift = 16 - 8 * i;
            const int expected = (static_cast<int>((over >> shift) & 0xFF) * alpha +
                                  static_cast<int>((under >> shift) & 0xFF) * (255 - alpha)) /
                                 255;
            EXPECT_NEAR(seen[i], expected, 20) << what << " at " << x << "," << y << " channel " << i;
        }
    };
    const char* const mapPicture = "Data/Gui/Galleries/Pictures/part_map.png";
    const uint32_t cloud = colour("Data/Gui/Galleries/Pictures/cloud.png", 840 - 730, 170 - 122);
    ASSERT_GT(cloud >> 24, 200u) << "the point lies inside the cloud";
    expectSeen(900, 400, colour(mapPicture, 900, 400), 0, "the map");
    expectSeen(840, 170, cloud, colour(mapPicture, 840, 170), "the cloud over part 5");
}

TEST_F(GalleriesRun, TheExtrasReplayTheAtticAndTheChestsPuzzleInFreeSearch) {
    // Extras, the scenes' tab, Play; the room's title card; back in the extras, the puzzles' tab, Play.
    const std::string script =
        Script(std::string(kNewPlayer) + "480 click 870 322\n530 click 642 162\n545 click 512 542\n"
                                         "640 click 512 364\n720 click 782 162\n735 click 512 542\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=880"), 0) << output;

    // The scene: the map of the locations hands the choice on and the attic's room is played.
    const int replay = TraceFrame("scene 4");
    ASSERT_GT(replay, 545) << output;
    EXPECT_EQ(TraceFrame("dialog global_map_dialog_locations"), replay) << output;
    const int room = TraceFrame("controller state 2");
    EXPECT_GT(room, replay) << output;
    // Its end leads back to the menu with the extras open again.
    const int back = TraceFrame("scene 1", 1);
    ASSERT_GT(back, room) << output;
    EXPECT_EQ(TraceFrame("dialog extra_dialog", 1), back) << output;

    // The puzzle opens in its window over the attic, as the chest opens it.
    const int again = TraceFrame("scene 4", 1);
    ASSERT_GT(again, 735) << output;
    EXPECT_EQ(TraceFrame("dialog global_map_dialog_locations", 1), again) << output;
    const int window = TraceFrame("window 1 open");
    EXPECT_GT(window, again) << output;
    EXPECT_EQ(TraceFrame("controller state 3"), window) << output;
    EXPECT_EQ(TraceFrame("controller state 2", 1), -1) << "no room game is started\n" << output;
}

TEST_F(GalleriesRun, TheDevelopersAwardKeyEarnsEveryAchievementForTheGallery) {
    // In a developer's run: the gallery and Close, Play, V held on the location map, the map's menu
    // button, the gallery again.
    const std::string script = Script(std::string(kNewPlayer) +
                                      "600 click 870 378\n740 click 512 618\n820 click 512 322\n"
                                      "980 keydown V\n984 keyup V\n1000 click 73 721\n1130 click 870 378\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=1280 QEL_SCREENSHOTS=720,1260", "cheats_on"), 0) << output;
    const int before = TraceFrame("dialog achievements_dialog");
    ASSERT_GT(before, 600) << output;
    ASSERT_LT(before, 720) << output;
    ASSERT_LT(TraceFrame("dialog global_map_dialog"), 980) << "V is held on the location map\n" << output;
    const int after = TraceFrame("dialog achievements_dialog", 1);
    ASSERT_GT(after, 1130) << output;
    ASSERT_LT(after, 1260) << output;

    // The medals stand at 380, 330 and 548, 330: one not earned is drawn greyed and half seen, an earned
    // one as it is.
    const fs::path pictures = fs::path(program).parent_path() / "Data/Scripts/Game/Achievements/Pictures";
    const auto distance = [&](int frame, const char* file, int left) {
        const std::string bytes = ReadFile(pictures / file);
        qelimage::Image picture;
        EXPECT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
        TScreenshot shot;
        EXPECT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(frame) + ".jpg"), &shot));
        if (picture.pixels.empty())
            return -1;
        const uint32_t argb = picture.pixels[static_cast<size_t>(48) * picture.info.width + 48];
        int seen[3] = {0, 0, 0};
        EXPECT_TRUE(shot.Pixel(left + 48, 330 + 48, &seen[0], &seen[1], &seen[2]));
        int sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += std::abs(seen[i] - static_cast<int>((argb >> (16 - 8 * i)) & 0xFF));
        return sum;
    };
    for (const auto& [file, left] :
         {std::pair<const char*, int>{"sharp_eye.png", 380}, {"steady_hand.png", 548}}) {
        EXPECT_GT(distance(720, file, left), 80) << file << " is not earned yet";
        const int earned = distance(1260, file, left);
        EXPECT_GE(earned, 0) << file;
        EXPECT_LT(earned, 40) << file << " is earned by the key";
    }
}

} // namespace
