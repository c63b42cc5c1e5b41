// What a newcomer reads in the real program: every button of the play screen says what it does under its
// picture, at one place in every room, and the counters beside the toolbar read their names.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// From a new profile to the location map, then into the attic past its title card.
constexpr const char* kOntoTheMap =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
constexpr const char* kIntoTheAttic = "560 click 512 364\n606 click 512 364\n";

// A button of the dock right of the toolbar (56 x 56 faces, four columns and rows from (784, 532), 60
// apart): the box of its name, under its picture.
TTextBox NameOf(int column, int row) {
    return {784 + 60 * column, 532 + 60 * row + 33, 56, 23};
}

struct TNamedButton {
    int column, row;
    const char* name;
};

class ReadableRun : public GameRunTest {};

} // namespace

// The buttons every room shows, with the names they read.
const std::vector<TNamedButton> kEverywhere = {{3, 0, "Guide"},  {0, 1, "Shop"},  {1, 1, "Lab"},
                                               {2, 1, "Levels"}, {3, 1, "Notes"}, {0, 2, "Hint"},
                                               {2, 2, "Map"},    {3, 2, "Menu"},  {1, 3, "List"}};

// In the attic (a hidden-object room) the buttons read their names and the counters left of the toolbar
// theirs.
TEST_F(ReadableRun, TheAtticsButtonsAndCountersReadTheirNames) {
    ASSERT_EQ(
        Run(Script(std::string(kOntoTheMap) + kIntoTheAttic) + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=690"), 0)
        << output;
    TScreenshot attic;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame690.jpg", &attic));
    for (const TNamedButton& b : kEverywhere)
        EXPECT_TRUE(ShowsText(attic, NameOf(b.column, b.row), {b.name})) << b.name;
    EXPECT_TRUE(ShowsText(attic, NameOf(0, 3), {"Items"}));
    EXPECT_TRUE(ShowsText(attic, {4, 664, 134, 58}, {"Feathers 0", "Money"}));
}

// In the study's word search (a mini-game of its own scene) the same buttons read the same names at the
// same places.
TEST_F(ReadableRun, TheStudysWordSearchShowsTheSameButtonsAtTheSamePlaces) {
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + "560 click 73 96\n") +
                  "QEL_MAX_FRAMES=720 QEL_SCREENSHOTS=710"),
              0)
        << output;
    ASSERT_NE(TraceFrame("list  reads Lamp"), -1) << "the word search lists its words\n" << output;
    TScreenshot study;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame710.jpg", &study));
    for (const TNamedButton& b : kEverywhere)
        EXPECT_TRUE(ShowsText(study, NameOf(b.column, b.row), {b.name})) << b.name;
    // The word search's own help button, above the dock.
    EXPECT_TRUE(ShowsText(study, {784, 472 + 33, 56, 23}, {"Help"}));
}

// The location map names its spots on labels under them, in rows in the order the demo is played; the
// menu button reads its name.
TEST_F(ReadableRun, TheMapsSpotsReadTheirNames) {
    ASSERT_EQ(Run(Script(kOntoTheMap) + "QEL_MAX_FRAMES=620 QEL_SCREENSHOTS=610"), 0) << output;
    ASSERT_NE(TraceFrame("dialog global_map_dialog"), -1) << output;
    TScreenshot map;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame610.jpg", &map));
    // Labels 142 x 22 under the spots: seven columns 146 apart, the rows' labels at y 130, 234, 398, 536
    // and 640; the study's under its big spot in the top left corner at 146.
    struct TLabel {
        int column, top;
        const char* name;
    };
    for (const TLabel& label :
         {TLabel{0, 146, "The study"}, TLabel{1, 130, "The lamp room"}, TLabel{2, 130, "The pantry"},
          TLabel{1, 234, "The conservatory"}, TLabel{5, 234, "The hall"}, TLabel{1, 398, "The puzzle room"},
          TLabel{0, 536, "Match three"}, TLabel{4, 640, "More puzzles"}})
        EXPECT_TRUE(ShowsText(map, {146 * label.column + 2, label.top, 142, 22}, {label.name})) << label.name;
    EXPECT_TRUE(ShowsText(map, {441, 398, 142, 22}, {"The attic"}));
    EXPECT_TRUE(ShowsText(map, {24, 708, 100, 44}, {"Menu"}));
}
