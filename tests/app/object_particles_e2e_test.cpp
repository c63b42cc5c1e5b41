// A scene object's further particle effects through the real program: a copy of the demo whose lamp gives
// its unlit state a list of further effects besides its own sparkle (one at its foot, firing without
// pause). In the lamp room the effect shows at the foot of the lamp, where the demo's own lamp shows only
// the room, and nothing else on the screen changes.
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
    "            <particles_array size=\"1\"><particle><particle>sparkle</particle>"
    "<particle_pos><x>0</x><y>60</y></particle_pos>"
    "<particle_wait_min_limit>0</particle_wait_min_limit><particle_wait_max_limit>0</particle_wait_max_limit>"
    "<particle_fire_min_limit>100</particle_fire_min_limit><particle_fire_max_limit>100</"
    "particle_fire_max_limit>"
    "</particle></particles_array>\n";

class ObjectParticlesRun : public GameRunTest {
protected:
    // The lamp room as a new player first sees it, on the program run now.
    TScreenshot LampRoom() {
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        EXPECT_EQ(Run(Script(kIntoTheLampRoom) +
                      "QEL_TRACE=1 QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=" + std::to_string(kShot)),
                  0)
            << output;
        EXPECT_NE(TraceFrame("dialog none"), -1) << output;
        return Shot(kShot);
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

TEST_F(ObjectParticlesRun, ALampsFurtherEffectShowsAtItsFoot) {
    const TScreenshot demo = LampRoom();
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(ReplaceInFile(data / "Maps/Demo/Objects/lamp.xml",
                              "<particle_fire_max_limit>1</particle_fire_max_limit>\n", kFurtherEffects));
    const TScreenshot further = LampRoom();
    ASSERT_EQ(demo.width, 1024);
    ASSERT_EQ(further.width, 1024);
    // The effect's sparks at the lamp's foot, where the demo's lamp shows the room.
    EXPECT_GE(PointsApart(demo, further, kFoot, false), 40);
    // Everywhere away from the lamp the two rooms are the same picture.
    EXPECT_LE(PointsApart(demo, further, kLamp, true), 20);
}

} // namespace
