// What the player hears of the demo location through the real program: the main menu's tune on the first
// music channel; once the location is loaded one of its tracks (from the demo's pack) on the second, in
// place of the tune; when a game starts, the second channel fades in to the player's music volume. The
// gallery's first view plays its ambient loop; going through the door to the far end hands that loop back
// to fade out at the sound manager's pace, and the far end plays its two short sounds one at a time: after
// a random wait one of them, chosen at random, plays out before the next wait begins. Levels and plays are
// those the mixer reports.
#include "fixtures/demo_pack.h"
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A first start's name, Play, the gallery's spot on the location map, its door (it opens), then the open
// door (through to the far end); places as in tests/scenes/gallery_e2e_test.cpp.
const char* const kGalleryWalk = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                 "560 click 657 200\n640 click 332 405\n900 click 332 405\n";
// The profile's music and surroundings volumes ("default_settings" of the demo's game parameters).
constexpr int kMusicVolume = 70;
constexpr int kSurroundingsVolume = 60;
// The far end's sounds played once, with the frames (of 20 ms) each lasts, the range of the wait after
// one has played out before the next starts, in frames (0.4 to 0.8 s), and the range of each sound's own
// pause between its start and its play (0.1 to 0.2 s).
const std::map<std::string, int> kFarEndSounds = {{"chime", 25}, {"tick", 15}};
constexpr int kWaitMin = 20;
constexpr int kWaitMax = 40;
constexpr int kPauseMin = 5;
constexpr int kPauseMax = 10;
// The location's tracks and the pack entry of each.
const std::map<std::string, std::string> kTracks = {
    {"location_music_air", "Data/Music/Location/attic_air.wav"},
    {"location_music_waltz", "Data/Music/Location/attic_waltz.wav"}};

class LocationSoundRun : public GameRunTest {
protected:
    // The level a traced channel stands at in a frame: its last traced level at or before it, -1 before
    // the first.
    static int LevelAt(const std::vector<std::pair<int, std::string>>& levels, int frame) {
        int level = -1;
        for (const auto& [at, text] : levels)
            if (at <= frame)
                level = std::atoi(text.c_str());
        return level;
    }
};

TEST_F(LocationSoundRun, TheGameHandsTheMusicToTheLocationAndEachViewPlaysItsOwnSurroundings) {
    ASSERT_EQ(Run(Script(kGalleryWalk) + "QEL_MAX_FRAMES=1200"), 0) << output;
    const int location = TraceFrame("scene 4");
    ASSERT_GT(location, 470) << output;
    const int started = TraceFrame("controller state 2");
    ASSERT_GT(started, 560) << output;
    ASSERT_LT(started, 620) << output;

    // One of the location's tracks starts on the second channel once the location is loaded, before any
    // game: a track the pack holds, since the channel exists only when its sample was read.
    const auto tracks = Lines("location track ");
    ASSERT_FALSE(tracks.empty()) << output;
    const int track = tracks.front().first;
    EXPECT_GE(track, location) << output;
    EXPECT_LT(track, started) << output;
    ASSERT_EQ(kTracks.count(tracks.front().second), 1u) << tracks.front().second;
    EXPECT_FALSE(DemoPackEntry(program, kTracks.at(tracks.front().second)).empty());
    const int played = TraceFrame("sound " + tracks.front().second);
    EXPECT_GE(played, track - 1) << output;
    EXPECT_LE(played, track) << output;

    // The track is silent until a game starts; then it fades in at 30 a second, never falling back, to the
    // player's music volume: 70 in about 117 frames of 20 ms.
    const auto levels = Lines("location music volume ");
    EXPECT_EQ(LevelAt(levels, started - 1), 0) << output;
    const int half = LevelAt(levels, started + 58);
    EXPECT_GE(half, 25) << output;
    EXPECT_LE(half, 45) << output;
    int full = -1, last = 0;
    for (const auto& [frame, text] : levels) {
        const int level = std::atoi(text.c_str());
        if (frame < started || full != -1)
            continue;
        EXPECT_GE(level, last) << frame << "\n" << output;
        last = level;
        if (level == kMusicVolume)
            full = frame;
    }
    EXPECT_GE(full, started + 108) << output;
    EXPECT_LE(full, started + 120) << output;
    // The menu's tune went with the choice of the location's track: the first channel plays nothing more.
    const auto tune = Lines("music volume ");
    ASSERT_FALSE(tune.empty()) << output;
    EXPECT_EQ(tune.front().second, std::to_string(kMusicVolume)) << output;
    EXPECT_LT(tune.back().first, track) << output;

    // The gallery's first view plays its hum after a short wait (0.2 to 0.4 s).
    const int hum = TraceFrameFrom("sound ambient_gallery_hum", started);
    EXPECT_GE(hum, started + 10) << output;
    EXPECT_LE(hum, started + 22) << output;

    // Through the door the far end starts: the hum, still playing, is handed back at the surroundings' level
    // and fades out at 50 a second (60 frames of 20 ms) before it stops.
    ASSERT_GE(TraceFrame("state gallery_door 2"), 900) << output;
    const int farEnd = TraceFrame("playing 64 1 player 0");
    ASSERT_GT(farEnd, 900) << output;
    const auto fades = Lines("fade out ambient_gallery_hum from ");
    ASSERT_EQ(fades.size(), 1u) << output;
    EXPECT_GE(fades.front().first, farEnd - 1) << output;
    EXPECT_LE(fades.front().first, farEnd) << output;
    const int from = std::atoi(fades.front().second.c_str());
    EXPECT_GE(from, kSurroundingsVolume - 3) << output;
    EXPECT_LE(from, kSurroundingsVolume) << output;
    EXPECT_NE(fades.front().second.find(" playing yes"), std::string::npos) << output;
    const auto faded = Lines("faded out ambient_gallery_hum ");
    ASSERT_EQ(faded.size(), 1u) << output;
    EXPECT_EQ(faded.front().second, "playing no") << output;
    const int fadeFrames = faded.front().first - fades.front().first;
    EXPECT_GE(fadeFrames, from - 3) << output;
    EXPECT_LE(fadeFrames, from + 3) << output;
    EXPECT_EQ(TraceFrame("sound ambient_gallery_hum", 1), -1) << "a loop starts once\n" << output;

    // The far end's sounds, each played once per choice: the first after a wait and its own pause, then each
    // one only once the one before has played out and a new wait and pause have passed, so they never
    // overlap and never pause longer than a wait and a pause; a sound chosen again plays as the first time
    // did. Over the 300 frames there, at least four plays.
    const auto shots = Lines("sound ambient_far_end_");
    ASSERT_GE(shots.size(), 4u) << output;
    EXPECT_GE(shots.front().first, farEnd + kWaitMin + kPauseMin) << output;
    EXPECT_LE(shots.front().first, farEnd + kWaitMax + kPauseMax + 4) << output;
    for (size_t i = 0; i < shots.size(); ++i) {
        ASSERT_EQ(kFarEndSounds.count(shots[i].second), 1u) << shots[i].second << "\n" << output;
        if (i == 0)
            continue;
        const int length = kFarEndSounds.at(shots[i - 1].second);
        const int gap = shots[i].first - shots[i - 1].first;
        EXPECT_GE(gap, length + kWaitMin + kPauseMin - 1) << "play " << i << " at " << shots[i].first << "\n"
                                                          << output;
        EXPECT_LE(gap, length + kWaitMax + kPauseMax + 6) << "play " << i << " at " << shots[i].first << "\n"
                                                          << output;
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
