// Particle effects that the records of a copy of the demo place, through the real program, each compared
// with the same screen of the demo itself:
// - a scene object's further effects: the lamp gives its unlit state a list of further effects besides its
//   own sparkle (a glow at its foot, firing without pause); in the lamp room the glow shows at the foot of
//   the lamp, where the demo's own lamp shows only the room, and nothing else on the screen changes;
// - a map spot's effect: the attic's spot on the map names an effect (a glow) and its place; the map shows
//   it there and is otherwise the demo's map.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A new player (the name dialog, a name, OK), Play, the lamp room's spot on the map and its title card.
const char* const kIntoTheLampRoom =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n560 click 219 96\n"
    "700 click 945 734\n";
const int kShot = 790;

// The lamp stands with its middle at (560, 300) in the lamp room; its own sparkle plays above it, and the
// further effect is placed 60 below its middle.
struct TBox {
    int left, top, width, height;
    bool Holds(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};
const TBox kLamp{512, 236, 96, 164};
const TBox kFoot{528, 336, 64, 56};

const char* const kFurtherEffects =
    "<particle_fire_max_limit>1</particle_fire_max_limit>\n"
    "            <particles_array size=\"1\"><particle><particle>lab_glow</particle>"
    "<particle_pos><x>0</x><y>60</y></particle_pos>"
    "<particle_wait_min_limit>0</particle_wait_min_limit><particle_wait_max_limit>0</particle_wait_max_limit>"
    "<particle_fire_min_limit>100</particle_fire_min_limit>"
    "<particle_fire_max_limit>100</particle_fire_max_limit></particle></particles_array>\n";

class PlacedParticlesRun : public GameRunTest {
protected:
    // The screen a new player sees at the frame, after the script, on the program run now.
    TScreenshot FirstPlay(const std::string& script, int frame) {
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        EXPECT_EQ(Run(Script(script) + "QEL_TRACE=1 QEL_MAX_FRAMES=" + std::to_string(frame + 10) +
                      " QEL_SCREENSHOTS=" + std::to_string(frame)),
                  0)
            << output;
        EXPECT_NE(TraceFrame("dialog global_map_dialog"), -1) << output;
        return Shot(frame);
    }
    // The points of the box (or, with outside set, of the screen outside it) where the two shots differ.
    static int PointsApart(const TScreenshot& a, const TScreenshot& b, const TBox& box, bool outside) {
        int apart = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (box.Holds(x, y) == outside)
                    continue;
                int p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
                if (!a.Pixel(x, y, &p[0], &p[1], &p[2]) || !b.Pixel(x, y, &q[0], &q[1], &q[2]))
                    return -1;
                apart += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
            }
        return apart;
    }
};

TEST_F(PlacedParticlesRun, ALampsFurtherEffectShowsAtItsFoot) {
    const TScreenshot demo = FirstPlay(kIntoTheLampRoom, kShot);
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(ReplaceInFile(data / "Maps/Demo/Objects/lamp.xml",
                              "<particle_fire_max_limit>1</particle_fire_max_limit>\n", kFurtherEffects));
    const TScreenshot further = FirstPlay(kIntoTheLampRoom, kShot);
    ASSERT_EQ(demo.width, 1024);
    ASSERT_EQ(further.width, 1024);
    // The glow at the lamp's foot, where the demo's lamp shows the room.
    EXPECT_GE(PointsApart(demo, further, kFoot, false), 300);
    // Everywhere away from the lamp the two rooms are the same picture.
    EXPECT_LE(PointsApart(demo, further, kLamp, true), 20);
}

// The map as it opens (frame 524), before the attic's spot is clicked; the effect the copy places on it
// at (700, 200).
const int kMapShot = 556;
const TBox kMapEffect{656, 152, 96, 96};
const char* const kToTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";

TEST_F(PlacedParticlesRun, AMapSpotsEffectShowsOnTheMap) {
    const TScreenshot demo = FirstPlay(kToTheMap, kMapShot);
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(ReplaceInFile(data / "Scripts/Game/Maps.xml",
                              "<finish_text>Nothing is left to find in the attic.</finish_text>\n",
                              "<finish_text>Nothing is left to find in the attic.</finish_text>\n"
                              "                    <transition><particle>lab_glow</particle>"
                              "<position><x>700</x><y>200</y></position></transition>\n"));
    const TScreenshot further = FirstPlay(kToTheMap, kMapShot);
    // The glow where the spot names it, on the map the demo shows there without it.
    EXPECT_GE(PointsApart(demo, further, kMapEffect, false), 300);
    EXPECT_LE(PointsApart(demo, further, kMapEffect, true), 20);
}

} // namespace
