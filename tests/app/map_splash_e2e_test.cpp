// The location map's splash through the real program on the demo: the cottage's first room asks for it, so
// the map opened after that room comes dimmed, with the mark of the current location over its spot, and the
// shade and the mark go once the player block's splash time has run out; the map itself stays and waits.
#include "fixtures/game_run.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

// The cottage from the play-through's player folder: Play (at 470) opens its map, Mira's spot (at 800) her
// room; her ribbon and pencil where the play-through finds them, and the play screen's map button once the
// room is won.
const int kPlay[2] = {512, 322};
const int kMirasSpot[2] = {334, 332};
const int kRibbon[2] = {272, 380};
const int kPencil[2] = {648, 406};
const int kMapButton[2] = {932, 680};

// The map's picture and a part of it where only the picture lies (no spot, label, notice or card).
const char* const kMapPicture = "Data/Gui/GlobalMap/Pictures/map_back.png";
const int kMapPart[4] = {760, 390, 200, 160};
// The splash's shade: black at alpha 128 over the whole map.
constexpr int kShadeAlpha = 128;
// The mark of the current location (40 x 40, centred on its point): the spot's place on the map (Mira's at
// 302, 300; Theo's at 658, 300) and the game parameters' offset (32, -12) from it.
const char* const kMarker = "Data/Sprites/map_marker.png";
const int kMirasMark[2] = {302 + 32 - 20, 300 - 12 - 20};
const int kTheosMark[2] = {658 + 32 - 20, 300 - 12 - 20};

// The part of a picture from (left, top), `width` by `height`, each colour scaled by `keep` / 255.
qelimage::Image Part(const qelimage::Image& picture, const int part[4], int keep) {
    qelimage::Image cut;
    cut.info = picture.info;
    cut.info.width = part[2];
    cut.info.height = part[3];
    if (picture.info.width < part[0] + part[2] || picture.info.height < part[1] + part[3])
        return qelimage::Image();
    for (int y = part[1]; y < part[1] + part[3]; ++y)
        for (int x = part[0]; x < part[0] + part[2]; ++x) {
            const uint32_t argb = picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
            uint32_t scaled = argb & 0xFF000000u;
            for (int shift : {16, 8, 0})
                scaled |= ((((argb >> shift) & 0xFFu) * static_cast<uint32_t>(keep)) / 255u) << shift;
            cut.pixels.push_back(scaled);
        }
    return cut;
}

class MapSplashRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_cottage", home / "data", fs::copy_options::recursive);
    }
};

// Mira's room asks for the splash; the map that follows her won room shows it: the map under a shade with
// the mark over Mira's spot (her room is where the player is), then, the splash time over, the map as it
// is, without the mark, still waiting.
TEST_F(MapSplashRun, TheMapAfterMirasRoomComesShadedThenClears) {
    const std::string script = Click(470, kPlay) + Click(800, kMirasSpot) + Click(1000, kRibbon) +
                               Click(1020, kPencil) + Click(1200, kMapButton);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1400 QEL_SCREENSHOTS=1190,1240,1340"), 0) << output;
    const int won = TraceFrameFrom("controller state 3", 1020);
    ASSERT_GT(won, 1020) << output;
    ASSERT_LT(won, 1200) << output;
    const int map = TraceFrameFrom("dialog global_map_dialog", 1200);
    ASSERT_GE(map, 1200) << output;
    ASSERT_LE(map, 1205) << output;
    // The map waits for a choice: no room starts after it.
    EXPECT_EQ(TraceFrameFrom("controller state 2", map), -1) << output;

    const qelimage::Image picture = ReadDemoPicture(kMapPicture);
    const qelimage::Image plain = Part(picture, kMapPart, 255);
    const qelimage::Image shaded = Part(picture, kMapPart, 255 - kShadeAlpha);
    const auto showsPart = [&](const TScreenshot& shot, const qelimage::Image& part) {
        return ShowsImage(shot, part, kMapPicture, static_cast<float>(kMapPart[0]),
                          static_cast<float>(kMapPart[1]));
    };

    const qelimage::Image marker = ReadDemoPicture(kMarker);
    const auto showsMark = [&](const TScreenshot& shot, const int at[2]) {
        return ShowsImage(shot, marker, kMarker, static_cast<float>(at[0]), static_cast<float>(at[1]));
    };

    // Before the map: Mira's room, the map in neither look, no mark.
    const TScreenshot room = Shot(1190);
    EXPECT_FALSE(showsPart(room, plain));
    EXPECT_FALSE(showsPart(room, shaded));
    EXPECT_FALSE(showsMark(room, kMirasMark));

    // The splash: the map under the shade, the mark over Mira's spot and not over Theo's.
    const TScreenshot splash = Shot(1240);
    EXPECT_TRUE(showsPart(splash, shaded));
    EXPECT_FALSE(showsPart(splash, plain));
    EXPECT_TRUE(showsMark(splash, kMirasMark));
    EXPECT_FALSE(showsMark(splash, kTheosMark));

    // The splash time (2 seconds, 100 frames) over: the map as it is, the mark gone with the shade.
    const TScreenshot after = Shot(1340);
    EXPECT_TRUE(showsPart(after, plain));
    EXPECT_FALSE(showsPart(after, shaded));
    EXPECT_FALSE(showsMark(after, kMirasMark));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
