// An artefact of the laboratory bought twice, through the real program: a new player with the attic's money
// buys the elixir, which stays on offer, and buys it again. Each purchase takes its price from the money the
// laboratory shows, and the second adds to the elixir the player already holds rather than holding a
// second one beside it; the toolbar's strip of items then shows the elixir with its count.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"
#include "playthrough/player_folder_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A new player, the attic and four of its finds (200 money), the play screen's laboratory button; the
// elixir (the strip's second place) chosen and bought with the Buy word, the pointer taken off; chosen
// and bought again; the laboratory closed; the toolbar's Items button brings the strip up and the pointer
// rests away from it.
const char* const kScript = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                            "560 click 512 364\n606 click 512 364\n750 click 164 324\n770 click 732 442\n"
                            "810 click 444 542\n870 click 846 356\n920 click 872 620\n935 click 380 660\n"
                            "955 click 760 660\n1000 move 500 500\n1040 click 380 660\n1060 click 760 660\n"
                            "1100 move 500 500\n1150 click 960 700\n1200 click 812 740\n1210 move 600 600\n";

constexpr int kOnce = 1030;
constexpr int kTwice = 1140;
constexpr int kClosed = 1190;
constexpr int kStrip = 1250;
// The elixir's picture in the strip's first place (48 x 48 at 220, 684) and its count beside it.
const char* const kElixirPicture = "Data/Gui/Shop/Pictures/lab_elixir_icon.png";
const TTextBox kFirstPlaceCount(256, 720, 44, 28);

// The laboratory's money and the price of the chosen purchase; the strip's second place, its price
// written over the purchase's picture; the play screen's money under the counters.
const TTextBox kMoney(310, 64, 200, 32);
const TTextBox kSecondPlace(342, 628, 46, 38);
const TTextBox kPlayMoney(4, 690, 134, 28);

class LaboratoryArtefactRun : public GameRunTest {};

TEST_F(LaboratoryArtefactRun, TheElixirBoughtTwiceIsPaidTwiceAndHeldAsTwo) {
    ASSERT_EQ(Run(Script(kScript) + "QEL_MAX_FRAMES=1260 QEL_SCREENSHOTS=" + std::to_string(kOnce) + "," +
                  std::to_string(kTwice) + "," + std::to_string(kClosed) + "," + std::to_string(kStrip)),
              0)
        << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // The first purchase puts one elixir into the player's inventory, the second makes it two; both are
    // counted among the purchases.
    const int first = TraceFrame("inventory elixir 1");
    ASSERT_GE(first, 955) << output;
    EXPECT_LT(first, 1000) << output;
    const int second = TraceFrame("inventory elixir 2");
    ASSERT_GE(second, 1060) << output;
    EXPECT_LT(second, 1100) << output;
    EXPECT_EQ(TraceFrame("purchases elixir=2"), second) << output;
    EXPECT_EQ(TraceFrame("money 180"), second) << output;
    // The saved game holds the one elixir item with its count of two.
    const std::vector<std::string> saved = PlayerFolderState(home / "data");
    int inventories = 0;
    for (const std::string& line : saved)
        if (line.find("inventory 0:") != std::string::npos) {
            ++inventories;
            EXPECT_NE(line.find("elixir x2"), std::string::npos) << line;
            EXPECT_EQ(line.find("elixir x1"), std::string::npos) << line;
        }
    EXPECT_EQ(inventories, 1) << PlayerFolderStateDifference({}, saved);

    // As the player sees it: the money after each purchase, the elixir still on offer at its price, and
    // the money on the play screen once the laboratory is closed.
    const TScreenshot once = Shot(kOnce), twice = Shot(kTwice);
    EXPECT_TRUE(ShowsText(once, kMoney, {"Money: 190"}));
    EXPECT_TRUE(ShowsText(once, kSecondPlace, {"10"}));
    EXPECT_TRUE(ShowsText(twice, kMoney, {"Money: 180"}));
    EXPECT_FALSE(ShowsText(twice, kMoney, {"190"}));
    EXPECT_TRUE(ShowsText(twice, kSecondPlace, {"10"}));
    EXPECT_TRUE(ShowsText(Shot(kClosed), kPlayMoney, {"Money:180"}));
    // Among the items the elixir shows in the strip's first place, counted twice.
    const TScreenshot strip = Shot(kStrip);
    EXPECT_TRUE(ShowsDemoPicture(strip, kElixirPicture, 220, 684));
    EXPECT_TRUE(ShowsText(strip, kFirstPlaceCount, {"x2"}));
}

} // namespace
