// The hint's walk through the games behind a room, in the running program on a copy of the demo's data. The
// copy's porch offers the hint nothing of its own: its lantern, boots and padlock are never pointed out.
// Behind the padlock lies the dials' game, now a room of its own (the porch's layout again) whose padlock
// opens, in a window, a third game that holds only a padlock still waiting for its click: a game still to be
// played, though the hint would point out nothing in it. The hint walks from the porch into the dials' game,
// finds no work in its layout, asks its padlock, which leads to the unfinished third game, and so shows its
// arrow over the porch's padlock, the way to all that. In the porch as the demo has it, save that nothing of
// it is pointed out, the padlock still opens the dials' window, never played: the hint remembers the padlock
// as the way to a game not yet begun, and its glow settles on the padlock. In a boathouse whose crate takes
// the rope, with the rope taken, the hint leads from the held rope to the crate; in one whose crate is made
// of the rope and the hook, it leads through the crate to both. And a dials' game laid out as things that all
// stand at their last state, not yet done in the profile, still counts as work left.
#include "fixtures/game_run.h"
#include "fixtures/hint_arrow.h"
#include "fixtures/region_likeness.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// From a new profile to the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// From a new profile to the location map, the porch's spot (64 x 64 at 917, 574) and the hidden-object
// card's button.
const std::string kIntoThePorch = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                  "560 click 949 606\n720 click 600 146\n";
// The hint button of the play screen (56 x 56 at 784, 652).
const std::string kHintButton = "812 680";
// The padlock's place in the porch (tools' porch layout) and the tip of the arrow the copy gives it: just
// above the padlock, pointing down.
constexpr int kPadlock[2] = {560, 360};
constexpr int kArrowAt[2] = {580, 350};

// Replaces the first `from` at or after `after` in the file's text with `to`; false when there is none.
bool Replace(const fs::path& file, const std::string& from, const std::string& to,
             const std::string& after = "") {
    std::string text = ReadTextFile(file);
    const size_t start = after.empty() ? 0 : text.find(after);
    if (start == std::string::npos)
        return false;
    const size_t at = text.find(from, start);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary) << text;
    return true;
}

struct TBox {
    int left = 0, top = 0, width = 0, height = 0;
};

class HintWalkRun : public GameRunTest {
protected:
    // A copy of the demo's data whose porch never has its lantern and boots pointed out.
    void CopyWithFindsUnpointed() {
        data = UseProgramCopy();
        const fs::path porch = data / "Maps/Demo/Porch";
        for (const char* find : {"porch_lantern.xml", "porch_boots.xml"}) {
            const std::string sprite = ".png</sprite>\n";
            ASSERT_TRUE(
                Replace(porch / "Objects" / find, sprite, sprite + "            <no_hint>1</no_hint>\n"))
                << find;
        }
    }

    // A copy of the demo's data whose porch offers the hint nothing of its own: its finds and its padlock are
    // never pointed out, and the padlock, with an arrow for the hint, leads to the dials' game from a state
    // it never stands at, so that the hint's own steps pass it by and only the walk through the games behind
    // the porch reaches it. No tutorial balloon: the porch's own steps are not what these runs are about.
    void PorchWithPadlockArrow() {
        ASSERT_NO_FATAL_FAILURE(CopyWithFindsUnpointed());
        const fs::path porch = data / "Maps/Demo/Porch";
        ASSERT_TRUE(
            Replace(porch / "Objects/porch_padlock.xml", "<mode>Click</mode>",
                    "<mode>Click</mode>\n            <no_hint>1</no_hint>\n            <arrow_hint_pos><x>" +
                        std::to_string(kArrowAt[0]) + "</x><y>" + std::to_string(kArrowAt[1]) +
                        "</y></arrow_hint_pos>\n            <arrow_hint_rot>1.5708</arrow_hint_rot>"));
        const fs::path maps = data / "Maps/Demo/main.xml";
        const std::string room = "<n>67</n>";
        ASSERT_TRUE(Replace(maps,
                            "<clk_object>porch_padlock</clk_object><game>1</game><sublocation>-1</"
                            "sublocation><state>0</state>",
                            "<clk_object>porch_padlock</clk_object><game>1</game><sublocation>-1</"
                            "sublocation><state>1</state>",
                            room));
        ASSERT_TRUE(
            Replace(maps, "<hint_path_name>Data/Maps/Demo/Porch/tutorial.xml</hint_path_name>", "", room));
        ASSERT_TRUE(
            Replace(maps, "<hint_path_res>Data/Maps/Demo/Porch/tutorial.res</hint_path_res>", "", room));
    }

    // The copy's porch as told first above.
    void ShapeThePorch() {
        ASSERT_NO_FATAL_FAILURE(PorchWithPadlockArrow());
        const fs::path porch = data / "Maps/Demo/Porch";
        // The third game: the padlock alone, shut.
        std::ofstream(porch / "inner.xml", std::ios::binary)
            << "<?xml version=\"1.0\" ?>\n<Scene>\n    <fields size=\"1\">\n        <field>\n"
               "            <index>1</index>\n"
               "            <rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>\n"
               "            <objects size=\"1\">\n"
               "                <object><name>porch_padlock</name><position><x>560</x><y>360</y></position>"
               "<rotation>0</rotation><hide>0</hide><type>0</type></object>\n"
               "            </objects>\n        </field>\n    </fields>\n</Scene>\n";

        const fs::path maps = data / "Maps/Demo/main.xml";
        const std::string room = "<n>67</n>";
        // The dials' game becomes a room laid out as the porch, whose padlock opens the third game in a
        // window.
        ASSERT_TRUE(Replace(maps, "<path>Data/Maps/Demo/Porch/dials.xml</path>",
                            "<path>Data/Maps/Demo/Porch/scene.xml</path>", room));
        ASSERT_TRUE(Replace(
            maps, "<action>game</action></game_behavior>\n",
            "<action>game</action></game_behavior>\n"
            "                    <subgames "
            "size=\"1\"><subgame><clk_object>porch_padlock</clk_object><game>2</game>"
            "<sublocation>-1</sublocation><state>0</state><mini_window>1</mini_window><sub_game_block>"
            "<unique_name>porch_inner_window</unique_name><back_spt>spt_mg_window</"
            "back_spt><window_pos><x>312</x>"
            "<y>150</y></window_pos><button_delta><x>352</x><y>8</y></button_delta><button_skip_delta><x>8</"
            "x>"
            "<y>8</y></button_skip_delta></sub_game_block></subgame></subgames>\n",
            room));
        ASSERT_TRUE(
            Replace(maps, "<Games size=\"2\">",
                    "<Games size=\"3\">\n                <Game>\n                    <n>2</n>\n"
                    "                    <starting_default_game_n>-1</starting_default_game_n>\n"
                    "                    <return_to_game_n>-1</return_to_game_n>\n"
                    "                    <unique_name>porch_inner</unique_name>\n"
                    "                    <path>Data/Maps/Demo/Porch/inner.xml</path>\n"
                    "                    <back_width>1024</back_width>\n"
                    "                    <back_height>768</back_height>\n"
                    "                    <game_type>0</game_type>\n"
                    "                    <game_behavior size=\"1\"><action>game</action></game_behavior>\n"
                    "                </Game>",
                    room));
    }

    // The copy's porch whose dials' game is laid out as the boots alone, at their only and so last state,
    // while the profile has not marked that game done.
    void PorchWhoseDialsGameStandsAtItsEnd() {
        ASSERT_NO_FATAL_FAILURE(PorchWithPadlockArrow());
        std::ofstream(data / "Maps/Demo/Porch/ended.xml", std::ios::binary)
            << "<?xml version=\"1.0\" ?>\n<Scene>\n    <fields size=\"1\">\n        <field>\n"
               "            <index>1</index>\n"
               "            <rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>\n"
               "            <objects size=\"1\">\n"
               "                <object><name>porch_boots</name><position><x>150</x><y>540</y></position>"
               "<rotation>0</rotation><hide>0</hide><type>0</type></object>\n"
               "            </objects>\n        </field>\n    </fields>\n</Scene>\n";
        ASSERT_TRUE(Replace(data / "Maps/Demo/main.xml", "<path>Data/Maps/Demo/Porch/dials.xml</path>",
                            "<path>Data/Maps/Demo/Porch/ended.xml</path>", "<n>67</n>"));
    }

    // The porch on the demo's data as it is, save that none of its things is ever pointed out and the
    // tutorial is gone (the padlock's state keeps its click, its "no_hint" in the file's order after "mode").
    void PorchWithNothingPointedOut() {
        ASSERT_NO_FATAL_FAILURE(CopyWithFindsUnpointed());
        ASSERT_TRUE(Replace(data / "Maps/Demo/Porch/Objects/porch_padlock.xml", "<mode>Click</mode>",
                            "<mode>Click</mode>\n            <no_hint>1</no_hint>"));
        const fs::path maps = data / "Maps/Demo/main.xml";
        ASSERT_TRUE(Replace(maps, "<hint_path_name>Data/Maps/Demo/Porch/tutorial.xml</hint_path_name>", ""));
        ASSERT_TRUE(Replace(maps, "<hint_path_res>Data/Maps/Demo/Porch/tutorial.res</hint_path_res>", ""));
    }

    // A copy of the demo's data whose boathouse crate takes the rope itself, and neither the crate nor any
    // thing to take but the rope (the hook, the jetty's odds and ends) is ever pointed out ("no_hint" in the
    // file's order: after "mode", before "inventory_cast_obj").
    void BoathouseWhoseCrateTakesTheRope() {
        data = UseProgramCopy();
        const fs::path objects = data / "Maps/Demo/Boathouse/Objects";
        ASSERT_TRUE(
            Replace(objects / "bh_crate.xml", "<inventory_cast_obj>bh_grapple</inventory_cast_obj>",
                    "<no_hint>1</no_hint>\n            <inventory_cast_obj>bh_rope</inventory_cast_obj>"));
        ASSERT_TRUE(Replace(objects / "bh_crate.xml",
                            "<linked_objects>bh_grapple;bh_rope;bh_hook</linked_objects>", ""));
        int unhinted = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(objects))
            if (entry.path().filename() != "bh_rope.xml" &&
                Replace(entry.path(), "<mode>ToInventory</mode>",
                        "<mode>ToInventory</mode>\n            <no_hint>1</no_hint>"))
                ++unhinted;
        ASSERT_GT(unhinted, 0);
    }

    // A copy of the demo's data whose boathouse crate is made of its parts: it receives what the rope and the
    // hook, its parts, combine into (their numbers in the layout), and names no linked objects.
    void BoathouseWhoseCrateIsMadeOfParts() {
        data = UseProgramCopy();
        const fs::path layout = data / "Maps/Demo/Boathouse/scene.xml";
        const std::string end = "<type>0</type></object>";
        for (const char* part : {"<name>bh_rope</name>", "<name>bh_hook</name>"})
            ASSERT_TRUE(Replace(layout, end, "<type>0</type><combi_mutex>1</combi_mutex></object>", part))
                << part;
        ASSERT_TRUE(Replace(layout, end, "<type>0</type><receiver_mutex>1</receiver_mutex></object>",
                            "<name>bh_crate</name>"));
        ASSERT_TRUE(Replace(data / "Maps/Demo/Boathouse/Objects/bh_crate.xml",
                            "<linked_objects>bh_grapple;bh_rope;bh_hook</linked_objects>", ""));
    }

    fs::path data;
};

TEST_F(HintWalkRun, TheHintWalksThroughTheGamesBehindThePadlockToAnUnfinishedOne) {
    ASSERT_NO_FATAL_FAILURE(ShapeThePorch());
    // The hint once the porch is played; screenshots just before it, with the arrow faded in, and after its
    // life (3 seconds) and fade.
    const std::string lines = kIntoThePorch + "800 click " + kHintButton + "\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1060 QEL_SCREENSHOTS=798,840,1040"), 0) << output;

    ASSERT_NE(TraceFrame("list porch_lantern reads Lantern"), -1) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 800) << output;
    ASSERT_LE(hinted, 805) << output;
    // The hint's target is the porch's padlock, shown by the arrow over it, once.
    EXPECT_EQ(TraceFrame("hint porch_padlock"), hinted) << output;
    const std::string arrow = "arrow " + std::to_string(kArrowAt[0]) + " " + std::to_string(kArrowAt[1]);
    EXPECT_EQ(TraceFrame(arrow), hinted) << output;
    EXPECT_EQ(TraceFrame(arrow, 1), -1) << output;

    const TScreenshot before = Shot(798);
    EXPECT_TRUE(
        ShowsDemoPicture(before, "Data/Maps/Demo/Porch/Pictures/padlock.png", kPadlock[0], kPadlock[1]))
        << "the padlock";
    EXPECT_FALSE(ShowsDownArrow(before, kArrowAt[0], kArrowAt[1])) << "no arrow before the hint";
    EXPECT_TRUE(ShowsDownArrow(Shot(840), kArrowAt[0], kArrowAt[1])) << "the arrow over the padlock";
    EXPECT_FALSE(ShowsDownArrow(Shot(1040), kArrowAt[0], kArrowAt[1])) << "the arrow is gone after its life";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(HintWalkRun, TheHintRemembersTheWayToAWindowGameNotYetBegun) {
    ASSERT_NO_FATAL_FAILURE(PorchWithNothingPointedOut());
    const std::string lines = kIntoThePorch + "800 click " + kHintButton + "\n";
    // Screenshots just before the hint and with its glow settled on the target, past its flight.
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=980 QEL_SCREENSHOTS=798,950"), 0) << output;

    ASSERT_NE(TraceFrame("list porch_lantern reads Lantern"), -1) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 800) << output;
    ASSERT_LE(hinted, 805) << output;
    EXPECT_EQ(TraceFrame("hint porch_padlock"), hinted) << output;
    EXPECT_EQ(output.find("\narrow "), std::string::npos) << "a glow, no arrow\n" << output;

    // The padlock (40 x 48), the lantern beside it (40 x 64) and the boots (80 x 64) in the porch's layout.
    const TBox padlock{kPadlock[0], kPadlock[1], 40, 48};
    const TBox lantern{640, 340, 40, 64};
    const TBox boots{150, 540, 80, 64};
    const TScreenshot before = Shot(798);
    const TScreenshot glow = Shot(950);
    EXPECT_TRUE(
        ShowsDemoPicture(before, "Data/Maps/Demo/Porch/Pictures/padlock.png", padlock.left, padlock.top))
        << "the padlock";
    EXPECT_GT(ChangedPixels(before, glow, padlock), padlock.width * padlock.height / 6)
        << "the glow on the padlock";
    EXPECT_LE(ChangedPixels(before, glow, lantern), 2) << "the lantern";
    EXPECT_LE(ChangedPixels(before, glow, boots), 2) << "the boots";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// With the rope taken, the boathouse offers nothing to point out but the crate that takes the rope: the hint
// leads from the item held to the crate, and its glow settles on the crate alone.
TEST_F(HintWalkRun, TheHintLeadsFromAHeldItemToTheThingThatTakesIt) {
    ASSERT_NO_FATAL_FAILURE(BoathouseWhoseCrateTakesTheRope());
    // The boathouse's spot (64 x 64 at 479, 168), the rope's coil (48 x 48 at 200, 320) clicked on its ring,
    // the hint.
    const std::string lines =
        std::string(kOntoTheMap) + "560 click 511 200\n640 click 234 344\n700 click " + kHintButton + "\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=880 QEL_SCREENSHOTS=698,850"), 0) << output;

    const int taken = TraceFrame("inventory bh_rope 1");
    ASSERT_GE(taken, 640) << output;
    ASSERT_LT(taken, 700) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 700) << output;
    ASSERT_LE(hinted, 705) << output;
    EXPECT_EQ(TraceFrame("hint bh_crate"), hinted) << output;
    EXPECT_EQ(TraceFrame("found bh_crate"), -1) << output;

    // The crate (80 x 64), the hook (40 x 56) and the board (40 x 96) in the boathouse's layout.
    const TBox crate{740, 470, 80, 64};
    const TBox hook{700, 180, 40, 56};
    const TBox board{440, 220, 40, 96};
    const TScreenshot before = Shot(698);
    const TScreenshot glow = Shot(850);
    EXPECT_TRUE(
        ShowsDemoPicture(before, "Data/Maps/Demo/Boathouse/Pictures/crate.png", crate.left, crate.top))
        << "the crate";
    EXPECT_GT(ChangedPixels(before, glow, crate), crate.width * crate.height / 6) << "the glow on the crate";
    EXPECT_LE(ChangedPixels(before, glow, hook), 2) << "the hook";
    EXPECT_LE(ChangedPixels(before, glow, board), 2) << "the board";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The dials' game behind the padlock, laid out as things that all stand at their last state, is not yet done
// in the profile: the hint's walk counts it as work left and shows its arrow over the porch's padlock.
TEST_F(HintWalkRun, AGameAtItsEndButNotYetDoneStillLeadsTheHint) {
    ASSERT_NO_FATAL_FAILURE(PorchWhoseDialsGameStandsAtItsEnd());
    const std::string lines = kIntoThePorch + "800 click " + kHintButton + "\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=798,840"), 0) << output;

    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 800) << output;
    ASSERT_LE(hinted, 805) << output;
    EXPECT_EQ(TraceFrame("hint porch_padlock"), hinted) << output;
    const std::string arrow = "arrow " + std::to_string(kArrowAt[0]) + " " + std::to_string(kArrowAt[1]);
    EXPECT_EQ(TraceFrame(arrow), hinted) << output;
    EXPECT_FALSE(ShowsDownArrow(Shot(798), kArrowAt[0], kArrowAt[1])) << "no arrow before the hint";
    EXPECT_TRUE(ShowsDownArrow(Shot(840), kArrowAt[0], kArrowAt[1])) << "the arrow over the padlock";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The listed crate made of the rope and the hook, both in the room with their pictures: the hint leads
// through the crate to its first two parts, and its glow settles on both.
TEST_F(HintWalkRun, TheHintLeadsThroughAThingMadeOfPartsToTwoOfThem) {
    ASSERT_NO_FATAL_FAILURE(BoathouseWhoseCrateIsMadeOfParts());
    const std::string lines = std::string(kOntoTheMap) + "560 click 511 200\n700 click " + kHintButton + "\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=698,850"), 0) << output;

    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 700) << output;
    ASSERT_LE(hinted, 705) << output;
    EXPECT_EQ(TraceFrame("hint bh_rope"), hinted) << output;

    // The rope (48 x 48), the hook (40 x 56), the board (40 x 96) and the coin's place (36 x 36).
    const TBox rope{200, 320, 48, 48};
    const TBox hook{700, 180, 40, 56};
    const TBox board{440, 220, 40, 96};
    const TBox coin{520, 260, 36, 36};
    const TScreenshot before = Shot(698);
    const TScreenshot glow = Shot(850);
    EXPECT_TRUE(ShowsDemoPicture(before, "Data/Maps/Demo/Boathouse/Pictures/rope.png", rope.left, rope.top));
    EXPECT_TRUE(ShowsDemoPicture(before, "Data/Maps/Demo/Boathouse/Pictures/hook.png", hook.left, hook.top));
    EXPECT_GT(ChangedPixels(before, glow, rope), rope.width * rope.height / 6) << "the glow on the rope";
    EXPECT_GT(ChangedPixels(before, glow, hook), hook.width * hook.height / 6) << "the glow on the hook";
    EXPECT_LE(ChangedPixels(before, glow, board), 2) << "the board";
    EXPECT_LE(ChangedPixels(before, glow, coin), 2) << "the coin's place";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
