// What the player reads on the play screen as finds are made, in the real program on the demo data: the
// library room (whose game lists its objects and tells them in a line of text) counts the objects left
// under the money counter, and the count goes down by one with each find.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ObjectCounterRun : public GameRunTest {};

// A new player, Play, the library's spot on the map; then the globe and the quill, two of its three
// objects, where the room's layout puts them.
const char* const kTwoFindsInTheLibrary = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                          "470 click 512 322\n560 click 511 96\n"
                                          "720 click 226 366\n780 click 512 384\n";

TEST_F(ObjectCounterRun, TheObjectsLeftCountDownAsTheFindsAreMade) {
    ASSERT_EQ(Run(Script(kTwoFindsInTheLibrary) + "QEL_MAX_FRAMES=830 QEL_SCREENSHOTS=710,770,820"), 0)
        << output;
    ASSERT_GT(TraceFrame("controller state 2"), 560) << output;
    ASSERT_EQ(TraceFrame("found globe"), 720) << output;
    ASSERT_EQ(TraceFrame("found quill"), 780) << output;
    // The counter stands under "Money", left of the list.
    const TTextBox counter(2, 718, 100, 24, "0123456789");
    struct TShown {
        int frame;
        const char* count;
    };
    for (const TShown& shown : {TShown{710, "3"}, TShown{770, "2"}, TShown{820, "1"}}) {
        const std::string read = ReadScreenText(Shot(shown.frame), counter);
        EXPECT_EQ(TextWords(read), std::vector<std::string>{shown.count})
            << "frame " << shown.frame << " reads \"" << read << "\"";
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
