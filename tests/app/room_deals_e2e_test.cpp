// Each room deals from its own random sequence, through the real program: a copy of the demo data whose
// library holds one more object, an animation that loops (drawing a new start delay at each turn) while
// the player finds the library's things, deals the swaps room's tiles, played next, as the demo's own data
// does, and the screen shows the same board; a run of another seed deals them otherwise, and shows it.
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// A new player, Play, the library's spot; its globe, quill and inkpot found, its level end's map button;
// then the swaps room's spot, whose first game, the sliding tiles, is dealt as the room starts.
const char* const kLibraryThenSwaps =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
    "560 click 511 96\n720 click 226 366\n740 click 512 384\n"
    "760 click 718 478\n960 click 932 680\n1030 click 949 364\n";
// The frames the library and the tiles are looked at; the run ends soon after.
constexpr int kInTheLibrary = 700;
constexpr int kShot = 1230;
// The tiles' board: four by four tiles 80 across from (312, 184).
struct TBox {
    int left, top, width, height;
};
constexpr TBox kBoard{312, 184, 320, 320};
// The top left corner of the chip the copy adds to the library (52 by 52 about 380, 200, on the bare wall).
constexpr int kChipLeft = 354, kChipTop = 174;

// A step of the chip's animation, "m3_green_gone": the green chip's row on the chips' page, its columns 2
// to 4 the three steps of its shrinking away.
qelimage::Image ChipStep(int step) {
    const qelimage::Image page = ReadDemoPicture("Data/Maps/Demo/Match3/Pictures/chips.png");
    constexpr int size = 52, row = 54;
    qelimage::Image frame;
    if (page.info.width < 5 * size || page.info.height < row + size)
        return frame;
    frame.info = page.info;
    frame.info.width = size;
    frame.info.height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            frame.pixels.push_back(
                page.pixels[static_cast<size_t>(row + y) * page.info.width + (2 + step) * size + x]);
    return frame;
}

// Whether the shot shows one of the chip's steps at its place.
bool ShowsTheChip(const TScreenshot& shot) {
    for (int step = 0; step < 3; ++step)
        if (ShowsImage(shot, ChipStep(step), "chip step " + std::to_string(step), kChipLeft, kChipTop))
            return true;
    return false;
}

class RoomDealsRun : public GameRunTest {
protected:
    // What one run shows: the tiles as the trace deals them (the first board line of the swaps room's game
    // 0), the picture of the board, and the library before it.
    struct TDeal {
        std::string tiles;
        TScreenshot shot, library;
    };
    TDeal PlayToTheTiles(const std::string& environment = "") {
        TDeal deal;
        // Each run starts as a first start: no player of a run before.
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        EXPECT_EQ(Run(Script(kLibraryThenSwaps) + "QEL_MAX_FRAMES=" + std::to_string(kShot + 10) +
                      " QEL_SCREENSHOTS=" + std::to_string(kInTheLibrary) + "," + std::to_string(kShot) +
                      " " + environment),
                  0)
            << output;
        // The library was won and left before the swaps room started.
        EXPECT_GE(TraceFrame("found inkpot"), 760) << output;
        EXPECT_GT(TraceFrameFrom("dialog global_map_dialog", 960), 960) << output;
        for (const auto& [frame, rest] : Lines("puzzle 0 "))
            if (frame >= 1030 && rest != "solved" && deal.tiles.empty())
                deal.tiles = rest;
        EXPECT_FALSE(deal.tiles.empty()) << output;
        deal.shot = Shot(kShot);
        deal.library = Shot(kInTheLibrary);
        return deal;
    }
    // A copy of the program whose library lays out one more object: the green chip's looping animation.
    void GiveTheLibraryAnAnimation() {
        const fs::path data = UseProgramCopy();
        const std::string file = "Data/Maps/Demo/Variants/Objects/lib_looping_chip.xml";
        std::ofstream(data.parent_path() / file)
            << "<Object>\n    <name>lib_looping_chip</name>\n    <name_desc>lib_looping_chip</name_desc>\n"
               "    <type>lib_looping_chip</type>\n"
               "    <sprite>Data/Maps/Demo/Match3/Pictures/chip_green.png</sprite>\n"
               "    <animation_descs size=\"1\">\n        <animation><name>idle</name><states size=\"1\">"
               "<action>m3_green_gone</action></states></animation>\n    </animation_descs>\n"
               "    <layer>3</layer>\n    <hide_alpha>255</hide_alpha>\n</Object>\n";
        ASSERT_TRUE(ReplaceInFile(data / "Maps/Demo/Objects.xml", "</Objects>",
                                  "    <Object>" + file + "</Object>\n</Objects>"));
        const fs::path layout = data / "Maps/Demo/Variants/coincidence.xml";
        const std::string text = ReadTextFile(layout);
        size_t placed = 0;
        for (size_t at = text.find("<object><name>"); at != std::string::npos;
             at = text.find("<object><name>", at + 1))
            ++placed;
        ASSERT_TRUE(ReplaceInFile(layout, "<objects size=\"" + std::to_string(placed) + "\">",
                                  "<objects size=\"" + std::to_string(placed + 1) + "\">"));
        ASSERT_TRUE(ReplaceInFile(layout, "</objects>",
                                  "    <object><name>lib_looping_chip</name><position><x>380</x><y>200</y>"
                                  "</position><rotation>0</rotation><hide>0</hide><type>1</type></object>\n"
                                  "            </objects>"));
    }
};

TEST_F(RoomDealsRun, AnotherRoomsAnimationLeavesTheTilesDealtAsTheyWere) {
    const TDeal demo = PlayToTheTiles();
    ASSERT_FALSE(HasFailure());
    const TDeal otherSeed = PlayToTheTiles("QEL_RANDOM_SEED=4077");
    ASSERT_FALSE(HasFailure());
    GiveTheLibraryAnAnimation();
    ASSERT_FALSE(HasFailure());
    const TDeal changed = PlayToTheTiles();
    ASSERT_FALSE(HasFailure());
    // The copy's library shows its chip, which the demo's does not.
    EXPECT_EQ(output.find("which the location's object list does not describe"), std::string::npos) << output;
    EXPECT_FALSE(ShowsTheChip(demo.library));
    EXPECT_TRUE(ShowsTheChip(changed.library));

    // The same tiles, dealt and shown; the other seed's tiles differ, on the screen too (so neither board
    // is blank or a solid block).
    EXPECT_EQ(changed.tiles, demo.tiles);
    EXPECT_NE(otherSeed.tiles, demo.tiles);
    EXPECT_LT(ChangedPixels(demo.shot, changed.shot, kBoard), kBoard.width * kBoard.height / 100);
    EXPECT_GT(ChangedPixels(demo.shot, otherSeed.shot, kBoard), kBoard.width * kBoard.height / 10);
}

} // namespace
