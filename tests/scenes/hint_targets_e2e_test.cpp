// Where the hint button leads, and what a miss leaves, in the running program on the demo's rooms. In the
// pair room, with the first of a pair picked, the hint leads to that thing's twin: its glow settles on the
// twin and on nothing else of the room, the picked one included; a miss there leaves its mark. In the
// lantern room a miss leaves no mark where the lantern shows the floor, and the hint leads to the wine, which
// the lantern then shows. In the boathouse the listed
// crate is fetched with what the rope and the hook make: the hint leads through the crate to the two of
// them, and its glow settles on both. In the room of the two players, where the player's own desk offers
// the hint nothing, the hint points at the other player's button.
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From a new profile to the location map.
const std::string kToTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The hint button of the play screen (56 x 56 at 784, 652).
const std::string kHintButton = "812 680";
// The mark a miss leaves, centred on the click (32 x 32).
const char* const kMarkFile = "Data/Gui/Hiding/Pictures/wrong_click.png";
constexpr int kMarkHalf = 16;

fs::path DataFolder() {
    return fs::path(QEL_GAME_PROGRAM).parent_path();
}

struct TBox {
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
    int CentreX() const { return left + width / 2; }
    int CentreY() const { return top + height / 2; }
};

// The objects of a room's layout (`layoutFile` in the room's folder under Data/Maps/Demo, its objects'
// descriptions in the folder's Objects), in the layout's order, each with the box of its picture on the
// screen (the rooms are one screen large).
std::vector<TBox> RoomObjects(const std::string& room, const std::string& layoutFile) {
    const fs::path folder = DataFolder() / "Data/Maps/Demo" / room;
    const std::string layout = ReadTextFile(folder / layoutFile);
    const std::regex placed("<object><name>([^<]+)</name><position><x>(-?\\d+)</x><y>(-?\\d+)</y>");
    const std::regex sprite("<sprite>([^<]+)</sprite>");
    std::vector<TBox> boxes;
    for (std::sregex_iterator it(layout.begin(), layout.end(), placed), end; it != end; ++it) {
        const std::string description = ReadTextFile(folder / "Objects" / ((*it)[1].str() + ".xml"));
        std::smatch file;
        if (!std::regex_search(description, file, sprite))
            continue;
        const qelimage::Image picture = ReadDemoPicture(file[1].str());
        boxes.push_back({(*it)[1].str(), std::stoi((*it)[2]), std::stoi((*it)[3]), picture.info.width,
                         picture.info.height});
    }
    return boxes;
}

// The middle of a sub-location's spot on the location map.
void SpotCentre(int sub, int* x, int* y) {
    const std::string map = ReadTextFile(DataFolder() / "Data/Scripts/Game/Maps.xml");
    const size_t at = map.find("<sub_location>" + std::to_string(sub) + "</sub_location>");
    *x = *y = 0;
    if (at == std::string::npos)
        return;
    const std::string entry = map.substr(at, map.find("</sub>", at) - at);
    auto element = [&entry](const std::string& tag) {
        std::smatch match;
        return std::regex_search(entry, match, std::regex("<" + tag + ">(-?\\d+)</" + tag + ">"))
                   ? std::stoi(match[1].str())
                   : 0;
    };
    *x = element("x") + element("right") / 2;
    *y = element("y") + element("bottom") / 2;
}

std::string At(int frame, const std::string& what, int x, int y) {
    return std::to_string(frame) + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Whether the shot shows the mark a miss leaves with its top left corner at (left, top). The mark is a thin
// red ring with a cross: 7 of every 10 of its opaque pixels must look red, and 9 of every 10 of its clear
// ones (away from the ring) must not, so that neither a blank, a solid red block nor another picture passes.
::testing::AssertionResult ShowsMark(const TScreenshot& shot, int left, int top) {
    const qelimage::Image mark = ReadDemoPicture(kMarkFile);
    const int w = mark.info.width, h = mark.info.height;
    if (w <= 2 || h <= 2 || mark.pixels.size() < static_cast<size_t>(w) * h)
        return ::testing::AssertionFailure() << kMarkFile << " cannot be read";
    auto alpha = [&](int x, int y) { return mark.pixels[static_cast<size_t>(y) * w + x] >> 24; };
    int inked = 0, inkSeen = 0, clear = 0, clearSeen = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int r = 0, g = 0, b = 0;
            if (!shot.Pixel(left + x, top + y, &r, &g, &b))
                continue;
            const bool red = r - std::max(g, b) > 60;
            if (alpha(x, y) == 0xFF) {
                ++inked;
                inkSeen += red ? 1 : 0;
                continue;
            }
            // A clear pixel counts only where no ink lies beside it: the picture's edges blend there.
            bool open = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    open = open && alpha(x + dx, y + dy) == 0;
            if (open) {
                ++clear;
                clearSeen += red ? 0 : 1;
            }
        }
    if (inked == 0 || clear == 0)
        return ::testing::AssertionFailure() << kMarkFile << " has no ring and no clear middle to look at";
    if (inkSeen * 10 >= inked * 7 && clearSeen * 10 >= clear * 9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the mark at " << left << "," << top << ": " << inkSeen << " of " << inked
           << " ring pixels red, " << clearSeen << " of " << clear << " clear pixels not";
}

// The brightest pixel (r + g + b) of the box.
int Brightest(const TScreenshot& shot, const TBox& box) {
    int most = -1;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            int r = 0, g = 0, b = 0;
            if (shot.Pixel(x, y, &r, &g, &b))
                most = std::max(most, r + g + b);
        }
    return most;
}

class HintTargetsRun : public GameRunTest {};

TEST_F(HintTargetsRun, InThePairRoomTheHintLeadsFromThePickedThingToItsTwin) {
    const std::vector<TBox> objects = RoomObjects("Variants", "pairs.xml");
    ASSERT_EQ(objects.size(), 16u);
    int spotX = 0, spotY = 0;
    SpotCentre(26, &spotX, &spotY);
    ASSERT_GT(spotX, 0);
    // The layout's third and fourth objects are a pair: the third is picked, the fourth is its twin.
    const TBox& picked = objects[2];
    const TBox& twin = objects[3];
    ASSERT_EQ(picked.name, twin.name);
    // A miss on the wall first, clear of every object.
    const int missX = 250, missY = 190;
    for (const TBox& o : objects)
        ASSERT_FALSE(missX + kMarkHalf > o.left && missX - kMarkHalf < o.left + o.width &&
                     missY + kMarkHalf > o.top && missY - kMarkHalf < o.top + o.height)
            << o.name;
    const std::string lines = kToTheMap + At(560, "click", spotX, spotY) + At(700, "click", missX, missY) +
                              At(720, "click", picked.CentreX(), picked.CentreY()) + "760 click " +
                              kHintButton + "\n";
    // The mark after the miss; the room before the hint and with the hint's glow settled on its target.
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=710,758,792"), 0) << output;

    EXPECT_EQ(TraceFrame("misclick 1 of 5"), 700) << output;
    EXPECT_EQ(TraceFrame("found spool"), -1) << "the picked thing is not found yet\n" << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 760) << output;
    ASSERT_LE(hinted, 765) << output;
    EXPECT_EQ(TraceFrame("hint " + twin.name), hinted) << output;

    // The miss leaves its mark where it landed.
    EXPECT_TRUE(ShowsMark(Shot(710), missX - kMarkHalf, missY - kMarkHalf)) << "the miss's mark";
    // Before the hint both things of the pair are shown as they are; with the hint the glow covers the twin
    // and leaves the picked one and every other thing of the room as they were.
    const TScreenshot before = Shot(758);
    const TScreenshot glow = Shot(792);
    for (const TBox* o : {&picked, &twin})
        EXPECT_TRUE(
            ShowsDemoPicture(before, "Data/Maps/Demo/Variants/Pictures/pairs_spool.png", o->left, o->top))
            << o->name << " at " << o->left << "," << o->top;
    EXPECT_GT(ChangedPixels(before, glow, twin), twin.width * twin.height / 6) << "the glow on the twin";
    for (size_t i = 0; i < objects.size(); ++i) {
        if (&objects[i] != &twin) {
            EXPECT_LE(ChangedPixels(before, glow, objects[i]), 2)
                << objects[i].name << " at " << objects[i].left << "," << objects[i].top;
        }
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(HintTargetsRun, InTheLanternRoomAMissLeavesNoMarkWhereTheLanternShines) {
    const std::vector<TBox> objects = RoomObjects("Variants", "lantern.xml");
    ASSERT_EQ(objects.size(), 3u);
    int spotX = 0, spotY = 0;
    SpotCentre(23, &spotX, &spotY);
    ASSERT_GT(spotX, 0);
    // The hint's target: the first thing of the search list.
    const TBox& wine = objects[0];
    ASSERT_EQ(wine.name, "var_lantern_wine");
    // A miss on the floor; the pointer then moves a little aside, so its lantern still lights the place.
    // After the hint the pointer goes near the wine, which the lantern then shows.
    const int missX = 400, missY = 150;
    const std::string lines = kToTheMap + At(560, "click", spotX, spotY) + At(720, "click", missX, missY) +
                              At(722, "move", missX + 40, missY + 40) + "760 click " + kHintButton + "\n" +
                              At(764, "move", wine.CentreX() + 40, wine.CentreY() + 40);
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=730,792"), 0) << output;

    EXPECT_EQ(TraceFrame("misclick 1 of 5"), 720) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 760) << output;
    ASSERT_LE(hinted, 765) << output;
    EXPECT_EQ(TraceFrame("hint " + wine.name), hinted) << output;

    // The miss's place lies in the lantern's light (the floor is seen there), and no mark is on it.
    const TScreenshot missed = Shot(730);
    const TBox place{"the miss", missX - kMarkHalf, missY - kMarkHalf, 2 * kMarkHalf, 2 * kMarkHalf};
    EXPECT_GT(Brightest(missed, place), 3 * 120) << "the lantern lights the miss's place";
    EXPECT_FALSE(ShowsMark(missed, place.left, place.top)) << "no mark in the lantern room";
    // The pointer near the wine lights it.
    const TScreenshot lit = Shot(792);
    EXPECT_TRUE(
        ShowsDemoPicture(lit, "Data/Maps/Demo/Variants/Pictures/lantern_wine.png", wine.left, wine.top))
        << "the wine in the lantern's light";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(HintTargetsRun, InTheBoathouseTheHintLeadsThroughTheCrateToTheRopeAndTheHook) {
    const std::vector<TBox> objects = RoomObjects("Boathouse", "scene.xml");
    const auto named = [&objects](const std::string& name) {
        const auto it =
            std::find_if(objects.begin(), objects.end(), [&name](const TBox& o) { return o.name == name; });
        return it == objects.end() ? TBox() : *it;
    };
    const TBox rope = named("bh_rope");
    const TBox hook = named("bh_hook");
    ASSERT_GT(rope.width, 0);
    ASSERT_GT(hook.width, 0);
    ASSERT_GT(named("bh_board").width, 0);
    ASSERT_GT(named("bh_coin").width, 0);
    int spotX = 0, spotY = 0;
    SpotCentre(65, &spotX, &spotY);
    ASSERT_GT(spotX, 0);
    // The hint as soon as the room is played, with the crate the only thing listed and nothing taken yet.
    const std::string lines = kToTheMap + At(560, "click", spotX, spotY) + "700 click " + kHintButton + "\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=698,850"), 0) << output;

    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 700) << output;
    ASSERT_LE(hinted, 705) << output;
    EXPECT_EQ(TraceFrame("hint bh_rope"), hinted) << output;
    EXPECT_EQ(TraceFrame("found bh_crate"), -1) << output;

    // The rope and the hook shown before the hint; with it the glow covers both, and every other thing of
    // the room (the board, the coin's place, the jetty's odds and ends) stays as it was.
    const TScreenshot before = Shot(698);
    const TScreenshot glow = Shot(850);
    EXPECT_TRUE(ShowsDemoPicture(before, "Data/Maps/Demo/Boathouse/Pictures/rope.png", rope.left, rope.top));
    EXPECT_TRUE(ShowsDemoPicture(before, "Data/Maps/Demo/Boathouse/Pictures/hook.png", hook.left, hook.top));
    for (const TBox* o : {&rope, &hook})
        EXPECT_GT(ChangedPixels(before, glow, *o), o->width * o->height / 6) << "the glow on " << o->name;
    for (const TBox& o : objects) {
        if (o.name != rope.name && o.name != hook.name) {
            EXPECT_LE(ChangedPixels(before, glow, o), 2) << o.name;
        }
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The room of the two desks on a copy of the demo's data in which Mira's pencil is never pointed out and the
// hint has a glow for the player buttons ("HintPlayer", the hint's own sparkle): with her ribbon found, her
// desk offers the hint nothing, and the hint points at Theo's button, the other player's, instead.
TEST_F(HintTargetsRun, WithNothingLeftToPointOutTheHintPointsAtTheOtherPlayersButton) {
    const fs::path data = UseProgramCopy();
    const fs::path particles = data / "Scripts/Particles/magic.xml";
    std::string text = ReadTextFile(particles);
    const size_t end = text.find("    </array>");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "        <particle><name>HintPlayer</name>"
                     "<dir>Data\\Scripts\\Particles\\Effects\\get_hint.ptc</dir></particle>\n");
    std::ofstream(particles, std::ios::binary) << text;
    const fs::path pencil = data / "Maps/Demo/Twins/Objects/twins_pencil.xml";
    text = ReadTextFile(pencil);
    const std::string sprite = "pencil.png</sprite>\n";
    const size_t at = text.find(sprite);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + sprite.size(), "            <no_hint>1</no_hint>\n");
    std::ofstream(pencil, std::ios::binary) << text;

    // The room's spot on the map, the hidden-object card's button, Mira's ribbon (on its knot), the hint.
    const std::string lines = kToTheMap + At(560, "click", 949, 708) + At(720, "click", 600, 146) +
                              At(780, "click", 272, 380) + "840 click " + kHintButton + "\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=910 QEL_SCREENSHOTS=838,900"), 0) << output;

    EXPECT_GE(TraceFrame("found twins_ribbon"), 780) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 840) << output;
    ASSERT_LE(hinted, 845) << output;
    EXPECT_EQ(output.find("\nhint "), std::string::npos) << "no thing of the desk is pointed out\n" << output;
    EXPECT_EQ(TraceFrame("found twins_pencil"), -1) << output;

    // The player buttons (56 x 56 at 844, 8 and 904, 8), each with a margin the glow may reach; the sign
    // over the desk and the pencil.
    const TBox mira{"Mira's button", 836, 0, 64, 72};
    const TBox theo{"Theo's button", 900, 0, 64, 72};
    const TBox sign{"the sign", 352, 296, 248, 68};
    const TBox pencilBox{"the pencil", 600, 396, 96, 20};
    // The glow's stars are born unseen and brighten over the first third of their life, and they gather for
    // two and a half seconds: it is read a second after the hint, once they have gathered on the button.
    const TScreenshot before = Shot(838);
    const TScreenshot glow = Shot(900);
    EXPECT_TRUE(ShowsText(before, TTextBox(906, 40, 52, 20), {"Theo"}));
    const int onTheo = ChangedPixels(before, glow, theo);
    EXPECT_GT(onTheo, 100) << "the glow on Theo's button";
    EXPECT_LT(ChangedPixels(before, glow, mira) * 4, onTheo) << "Mira's button stays as it was";
    EXPECT_LE(ChangedPixels(before, glow, sign), 2);
    EXPECT_LE(ChangedPixels(before, glow, pencilBox), 2);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
