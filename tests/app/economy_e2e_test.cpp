// The shop, the garden and the laboratory through the real program: money found in the demo room buys
// articles dragged out of the shop's list (one too dear for the money stays disabled); the bought pieces
// are planted in the garden, where a place past the bed's edge and one over a plant are refused and
// places touching the edge or only a plant's corner are taken; the killer takes the first plant it covers
// back; the laboratory offers an element only after what it needs is bought, and an artefact goes into
// the inventory. Hovering an article shows its name and price in the list's tip. A purchase in the
// laboratory bursts with its particles while its picture pops up, then the element stands there with its
// permanent glow. Started again, the money, purchases, garden and laboratory are as they were left.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A new player into the demo room, four of its five finds (50 money each), then the shop.
const char* const kIntoTheRoom =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n"
    "470 click 512 322\n560 click 512 364\n606 click 512 364\n"
    "750 click 164 324\n770 click 732 442\n810 click 444 542\n870 click 846 356\n"
    "900 click 812 620\n";

// A drag out of the list: the button goes down on the row, the pointer leaves the list, the button comes
// up at the drop point.
std::string Drag(int frame, int fromX, int fromY, int toX, int toY) {
    const auto at = [&](int f) { return std::to_string(frame + f) + " "; };
    return at(0) + "down " + std::to_string(fromX) + " " + std::to_string(fromY) + "\n" + at(6) +
           "move 300 300\n" + at(10) + "move " + std::to_string(toX) + " " + std::to_string(toY) + "\n" +
           at(16) + "up " + std::to_string(toX) + " " + std::to_string(toY) + "\n";
}

class EconomyRun : public GameRunTest {
protected:
    // The line is traced between the two frames (its first time at or after `after`).
    void ExpectLine(const std::string& line, int after, int before) {
        int frame = -1;
        for (int n = 0; (frame = TraceFrame(line, n)) != -1 && frame < after; ++n) {
        }
        EXPECT_GE(frame, after) << line << "\n" << output;
        EXPECT_LE(frame, before) << line << "\n" << output;
    }
    // Pixels of the rectangle, less an inner one, that are nearly white: the glowing particles, brighter than
    // the laboratory's dark picture and its elements' colours.
    static int Glowing(const TScreenshot& shot, int left, int top, int right, int bottom, int skipLeft = 0,
                       int skipTop = 0, int skipRight = 0, int skipBottom = 0) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                if (x >= skipLeft && x < skipRight && y >= skipTop && y < skipBottom)
                    continue;
                int r = 0, g = 0, b = 0;
                n += shot.Pixel(x, y, &r, &g, &b) && r + g + b > 690 ? 1 : 0;
            }
        return n;
    }
    // Pixels of the rectangle whose colour is off the given one by more than a little in a channel: none
    // where an opaque panel of that colour is drawn, many where the room shows through it.
    static int OffColour(const TScreenshot& shot, int left, int top, int right, int bottom, int r0, int g0,
                         int b0) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                int r = 0, g = 0, b = 0;
                if (!shot.Pixel(x, y, &r, &g, &b) || std::abs(r - r0) > 3 || std::abs(g - g0) > 3 ||
                    std::abs(b - b0) > 3)
                    ++n;
            }
        return n;
    }
    // A demo picture's colour at a point of it (ARGB).
    uint32_t Colour(const char* file, int x, int y) {
        const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / file);
        qelimage::Image picture;
        EXPECT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
        return picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
    }
    void ExpectPixel(const TScreenshot& shot, int x, int y, uint32_t argb, const char* what) {
        int seen[3] = {0, 0, 0};
        ASSERT_TRUE(shot.Pixel(x, y, &seen[0], &seen[1], &seen[2]));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], static_cast<int>((argb >> (16 - 8 * i)) & 0xFF), 24)
                << what << " at " << x << "," << y << " channel " << i;
    }
};

TEST_F(EconomyRun, MoneyFromTheRoomBuysPlantsAndEquipsAndAllComesBackAfterARestart) {
    std::string script = kIntoTheRoom;
    // The fountain's category, then the flowers' again; two roses and a killer dragged out and confirmed.
    script += "920 click 100 276\n935 click 100 132\n";
    // The pointer rests on the rose's row: its tip.
    script += "940 move 100 170\n";
    script += Drag(950, 100, 170, 600, 400) + "980 click 452 394\n";
    script += Drag(1000, 100, 170, 600, 400) + "1030 click 452 394\n";
    script += "1045 click 100 308\n" + Drag(1060, 100, 230, 600, 450) + "1090 click 452 394\n";
    // The garden (its bed from (420, 180) to (900, 560); a rose is 48 x 48, dropped centred on the
    // pointer): past the left edge, touching it, over the first rose, on its corner only; then the killer
    // over the first rose.
    script += "1105 click 160 700\n";
    script += Drag(1120, 100, 170, 430, 300) + Drag(1150, 100, 170, 444, 300);
    script += Drag(1180, 100, 170, 470, 310) + Drag(1210, 100, 170, 492, 348);
    script += Drag(1240, 100, 170, 440, 300);
    // Closed; the laboratory: the lamp, then the telescope it opens, then the elixir; closed once the lamp
    // and the telescope stand there.
    script += "1270 click 960 700\n1285 click 872 620\n1300 click 300 660\n1315 click 760 660\n"
              "1330 click 760 660\n1345 click 380 660\n1360 click 760 660\n1455 click 960 700\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1470 QEL_SCREENSHOTS=915,945,975,1265,1298,1328,1445"), 0)
        << output;

    EXPECT_GE(TraceFrame("money 200"), 870) << "four finds of 50\n" << output;
    const int shop = TraceFrame("dialog shop_dialog");
    ASSERT_GE(shop, 900) << output;
    EXPECT_EQ(TraceFrame("shop: 1 rose x3 sunflower x2 | 2 fountain x1 | 3 killer x5"), shop) << output;
    ExpectLine("shop: 1 rose x3 sunflower x2 | 2 fountain x1 off | 3 killer x5", 920, 934);
    // As the player reads the two-level list: the three categories, the first open with its two articles'
    // counts between it and the second.
    TScreenshot list;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame915.jpg", &list));
    EXPECT_TRUE(ShowsText(list, {40, 120, 200, 200}, {"Flowers x3 x2 Fountains Tools"}));
    // The list's panel is opaque: under its rows it is its own colour throughout, the room behind unseen.
    const uint32_t listPanel = Colour("Data/Gui/Shop/Pictures/shop_back.png", 150, 500);
    EXPECT_EQ(listPanel >> 24, 0xFFu) << "the panel's picture is opaque";
    EXPECT_EQ(OffColour(list, 30, 420, 290, 650, (listPanel >> 16) & 0xFF, (listPanel >> 8) & 0xFF,
                        listPanel & 0xFF),
              0);
    // Each category marked right of its caption (the list's corner (40, 120) plus the marks' offset (206,
    // 2)): the open one by the mark pointing down, the closed ones (32 and 64 pixels under the open one's two
    // articles) by the mark pointing right.
    const char* const open = "Data/Gui/Shop/Pictures/row_open.png";
    const char* const closed = "Data/Gui/Shop/Pictures/row_closed.png";
    EXPECT_TRUE(ShowsDemoPicture(list, open, 246, 122));
    EXPECT_FALSE(ShowsDemoPicture(list, closed, 246, 122));
    for (int top : {266, 298}) {
        EXPECT_TRUE(ShowsDemoPicture(list, closed, 246, top)) << top;
        EXPECT_FALSE(ShowsDemoPicture(list, open, 246, top)) << top;
    }

    // The tip of the hovered row: the article's caption and its price, drawn beside the pointer (at
    // (138, 205)) in the tip's frame.
    ExpectLine("tip Rose | Price: 30", 940, 944);
    TScreenshot tip;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame945.jpg", &tip));
    ExpectPixel(tip, 138 + 180, 205 + 24, Colour("Data/Gui/Shop/Pictures/tip_middle.png", 100, 10),
                "the tip");
    ExpectPixel(tip, 138 + 230, 205 + 24, Colour("Data/Gui/Shop/Pictures/shop_back.png", 368, 229),
                "beside it");
    // As the player reads them: the tip's article and price, the shop's title and the money to spend.
    EXPECT_TRUE(ShowsText(tip, {140, 207, 196, 66}, {"Rose", "Price: 30"}));
    EXPECT_TRUE(ShowsText(tip, {300, 20, 450, 80}, {"Shop and garden", "Money: 200"}));
    // The switch to the garden reads its way alone (the way back to the shop is its hidden other side).
    EXPECT_TRUE(ShowsText(tip, {80, 690, 160, 40}, {"To the garden"}));
    EXPECT_FALSE(ShowsText(tip, {80, 690, 160, 40}, {"To the shop"}));

    // Each purchase: asked first, then paid and counted, the list counting one fewer.
    ExpectLine("dialog cast_shop_dialog", 966, 979);
    // The purchase question is drawn over the shop: its panel where it stands, the shop right beside it.
    TScreenshot question;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame975.jpg", &question));
    const uint32_t panel = Colour("Data/Gui/Shop/Pictures/cast_back.png", 20, 50);
    const uint32_t shopBack = Colour("Data/Gui/Shop/Pictures/shop_back.png", 372, 364);
    int apart = 0;
    for (int shift : {0, 8, 16})
        apart = std::max(apart, std::abs(static_cast<int>((panel >> shift) & 0xFF) -
                                         static_cast<int>((shopBack >> shift) & 0xFF)));
    ASSERT_GT(apart, 60) << "the check tells the question from the shop under it";
    ExpectPixel(question, 352 + 20, 314 + 50, panel, "the purchase question's panel");
    ExpectPixel(question, 352 + 300, 314 + 120, Colour("Data/Gui/Shop/Pictures/cast_back.png", 300, 120),
                "the purchase question's panel");
    ExpectPixel(question, 340, 364, Colour("Data/Gui/Shop/Pictures/shop_back.png", 340, 364),
                "the shop beside the question");
    ExpectLine("money 170", 980, 990);
    ExpectLine("purchases rose=1", 980, 990);
    ExpectLine("shop: 1 rose x2 sunflower x2 | 2 fountain x1 | 3 killer x5", 980, 990);
    ExpectLine("money 140", 1030, 1040);
    ExpectLine("purchases killer=1 rose=2", 1090, 1100);
    ExpectLine("money 120", 1090, 1100);
    ExpectLine("shop: 1 rose x1 sunflower x2 | 2 fountain x1 | 3 killer x4", 1090, 1100);

    // The garden lists what was bought; the refused drops plant nothing.
    ExpectLine("garden: 1 rose x2 | 3 killer x1", 1105, 1115);
    ExpectLine("planted rose 420 276", 1166, 1176);
    ExpectLine("purchases killer=1 rose=1", 1166, 1176);
    ExpectLine("planted rose 420 276 rose 468 324", 1226, 1236);
    EXPECT_EQ(TraceFrame("planted rose 420 276", 1), -1) << output;
    // The killer takes the first rose back and is used up.
    ExpectLine("planted rose 468 324", 1256, 1266);
    ExpectLine("purchases rose=1", 1256, 1266);

    // The garden as drawn: the second rose at its place, the bed where the first one was.
    TScreenshot garden;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame1265.jpg", &garden));
    ExpectPixel(garden, 492, 348, Colour("Data/Gui/Shop/Pictures/rose.png", 24, 24), "the planted rose");
    ExpectPixel(garden, 444, 300, Colour("Data/Gui/Shop/Pictures/shop_back.png", 444, 300), "the bed");

    // The laboratory offers the telescope only once the lamp is bought; the elixir goes into the inventory
    // and stays on offer, and opens the candle, the globe and the quill.
    ExpectLine("laboratory offers lamp elixir", 1285, 1295);
    ExpectLine("money 100", 1315, 1325);
    ExpectLine("laboratory offers telescope elixir [lamp]", 1315, 1325);
    ExpectLine("money 70", 1330, 1340);
    ExpectLine("laboratory offers elixir [lamp] [telescope]", 1330, 1340);
    ExpectLine("inventory elixir 1", 1360, 1370);
    ExpectLine("money 60", 1360, 1370);
    ExpectLine("purchases elixir=1 lamp=1 rose=1 telescope=1", 1360, 1370);
    ExpectLine("laboratory offers elixir candle globe quill [lamp] [telescope]", 1360, 1370);

    // Each purchase is animated: the picture pops up and pulses for most of a second before it stands at
    // its place; the artefact then flies off past the lower right corner, which takes longer. The glows
    // over the lamp and the telescope run from their purchase on.
    ExpectLine("laboratory animates lamp", 1315, 1320);
    ExpectLine("laboratory particles lamp=1", 1315, 1320);
    ExpectLine("laboratory animates lamp telescope", 1330, 1335);
    ExpectLine("laboratory particles lamp=1 telescope=2", 1330, 1335);
    const int lampBought = TraceFrame("purchases lamp=1 rose=1");
    const int lampStands = TraceFrame("laboratory animates telescope");
    EXPECT_GE(lampStands, lampBought + 30) << output;
    EXPECT_LE(lampStands, lampBought + 50) << output;
    const int telescopeStands = TraceFrame("laboratory animates elixir");
    EXPECT_NEAR(telescopeStands - TraceFrame("purchases lamp=1 rose=1 telescope=1"), lampStands - lampBought,
                1)
        << output;
    ExpectLine("laboratory animates telescope elixir", 1360, 1365);
    int elixirGone = -1;
    for (int n = 0; (elixirGone = TraceFrame("laboratory animates nothing", n)) != -1 && elixirGone < 1360;
         ++n) {
    }
    EXPECT_GT(elixirGone - TraceFrame("purchases elixir=1 lamp=1 rose=1 telescope=1"),
              lampStands - lampBought + 20)
        << output;
    EXPECT_LT(elixirGone, 1445) << output;
    // As drawn: nothing glows before the purchase; the lamp's burst flies out around it (below its glow);
    // the glows rise over the lamp and the telescope once they stand there.
    TScreenshot before, burst, standing;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame1298.jpg", &before));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame1328.jpg", &burst));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame1445.jpg", &standing));
    EXPECT_LT(Glowing(before, 232, 250, 432, 392), 5);
    // Glows and bursts are scattered light, bounded on both sides: a white block over them counts far more.
    EXPECT_GT(Glowing(burst, 232, 250, 432, 392), 150) << "the lamp's burst";
    EXPECT_LT(Glowing(burst, 232, 250, 432, 392), 200 * 142 / 3) << "the lamp's burst";
    EXPECT_LT(Glowing(standing, 232, 250, 432, 392), 5) << "the burst is over";
    EXPECT_LT(Glowing(before, 302, 170, 362, 250) + Glowing(before, 546, 150, 638, 230), 5);
    EXPECT_GT(Glowing(standing, 302, 170, 362, 250), 100) << "the lamp's glow";
    EXPECT_LT(Glowing(standing, 302, 170, 362, 250), 60 * 80 / 2) << "the lamp's glow";
    EXPECT_GT(Glowing(standing, 546, 150, 638, 230), 150) << "the telescope's glows";
    EXPECT_LT(Glowing(standing, 546, 150, 638, 230), 92 * 80 / 2) << "the telescope's glows";
    ExpectPixel(standing, 332, 300, Colour("Data/Gui/Shop/Pictures/lab_lamp.png", 32, 40), "the lamp");
    // The strip of purchases (its first place at 260, 620, the places 80 apart; the price written over the
    // middle of each picture is left out): the lamp stands first and the elixir second before the lamp is
    // chosen and bought; once bought, the lamp has left the strip and the elixir stays where it was (the
    // telescope, now chosen, shows at half strength in the lamp's place).
    const char* const lampIcon = "Data/Gui/Shop/Pictures/lab_lamp_icon.png";
    const char* const elixirIcon = "Data/Gui/Shop/Pictures/lab_elixir_icon.png";
    const qelimage::Image lamp = ReadDemoPicture(lampIcon), elixir = ReadDemoPicture(elixirIcon);
    EXPECT_TRUE(ShowsImage(before, lamp, lampIcon, 260, 620, 1.0f, 40, 24, 24, 19)) << "the lamp on offer";
    EXPECT_TRUE(ShowsImage(before, elixir, elixirIcon, 340, 620, 1.0f, 40, 24, 24, 19))
        << "the elixir on offer";
    EXPECT_FALSE(ShowsImage(burst, lamp, lampIcon, 260, 620, 1.0f, 40, 24, 24, 19)) << "the bought lamp";
    EXPECT_FALSE(ShowsImage(burst, lamp, lampIcon, 340, 620, 1.0f, 40, 24, 24, 19)) << "the bought lamp";
    EXPECT_TRUE(ShowsImage(burst, elixir, elixirIcon, 340, 620, 1.0f, 40, 24, 24, 19))
        << "the elixir still on offer";

    // Started again: the saved game brings everything back, in the menu already and in the room's
    // dialogs (Play, continue the adventure, the room's title card, the shop, its garden, the laboratory).
    const std::string again = "470 click 512 322\n500 click 387 472\n560 click 512 364\n580 click 812 620\n"
                              "600 click 160 700\n620 click 960 700\n640 click 872 620\n";
    ASSERT_EQ(Run(Script(again) + "QEL_MAX_FRAMES=670"), 0) << output;
    const int menu = TraceFrame("scene 1");
    ASSERT_GT(menu, 0) << output;
    EXPECT_EQ(TraceFrame("money 60"), menu) << output;
    EXPECT_EQ(TraceFrame("purchases elixir=1 lamp=1 rose=1 telescope=1"), menu) << output;
    EXPECT_EQ(TraceFrame("planted rose 468 324"), menu) << output;
    ExpectLine("shop: 1 rose x1 sunflower x2 | 2 fountain x1 | 3 killer x5", 580, 590);
    ExpectLine("garden: 1 rose x1", 600, 610);
    ExpectLine("laboratory offers elixir candle globe quill [lamp] [telescope]", 640, 650);
    ExpectLine("laboratory particles lamp=1 telescope=2", 640, 650);
    EXPECT_EQ(TraceFrame("laboratory animates lamp"), -1) << "nothing is bought again\n" << output;
}

// A double click on an article of the open category chooses its row, which the list passes on from its
// second level; the shop buys only what is dragged out: no question, the money and the counts as they were.
TEST_F(EconomyRun, ADoubleClickOnAnArticleBuysNothing) {
    // The pointer then leaves the list, so that its tip does not cover it.
    const std::string script =
        std::string(kIntoTheRoom) + "930 click 100 170\n936 click 100 170\n960 move 600 600\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=990"), 0) << output;
    const int shop = TraceFrame("dialog shop_dialog");
    ASSERT_GE(shop, 900) << output;
    ASSERT_LT(shop, 930) << output;
    // The rose's row answered the pointer, on both clicks.
    ExpectLine("tip Rose | Price: 30", 930, 940);
    EXPECT_EQ(TraceFrame("dialog cast_shop_dialog"), -1) << output;
    EXPECT_EQ(output.find("purchases rose"), std::string::npos) << output;
    EXPECT_EQ(TraceFrame("money 170"), -1) << output;

    // As the player reads the shop afterwards: the money to spend and the rose's count unchanged.
    TScreenshot after;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame990.jpg", &after));
    EXPECT_TRUE(ShowsText(after, {300, 20, 450, 80}, {"Shop and garden", "Money: 200"}));
    EXPECT_TRUE(ShowsText(after, {40, 120, 200, 200}, {"Flowers x3 x2 Fountains Tools"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The Close buttons of the shop and the laboratory wear their word on their face, in the row of the shop's
// switch to the garden (160 x 40 at 840, 690): the word is read on the button, and no caption of its own
// stands below it. Opened from the room's Shop (812, 620) and Lab (872, 620) buttons.
TEST_F(EconomyRun, TheShopAndTheLaboratoryCloseButtonsCarryTheirWord) {
    const struct {
        const char* dialog;
        int x;
    } opened[] = {{"shop_dialog", 812}, {"laboratory_dialog", 872}};
    for (const auto& c : opened) {
        SCOPED_TRACE(c.dialog);
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        const std::string script = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                   "560 click 512 364\n606 click 512 364\n700 click " +
                                   std::to_string(c.x) + " 620\n";
        ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=770 QEL_SCREENSHOTS=760"), 0) << output;
        const int open = TraceFrame(std::string("dialog ") + c.dialog);
        ASSERT_GE(open, 700) << output;
        ASSERT_LT(open, 740) << output;
        const TScreenshot shot = Shot(760);
        EXPECT_TRUE(ShowsText(shot, {844, 694, 152, 32}, {"Close"}));
        EXPECT_FALSE(ShowsText(shot, {820, 730, 204, 38}, {"Close"})) << "a caption below the button";
    }
}

} // namespace
