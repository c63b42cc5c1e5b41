// The dialogs' smaller buttons through the real program on the demo data, as the player sees them:
// - the settings' controls that act at once: in the main menu the player unticks "Game cursor" and "Special
//   effects", clicks the Sounds bar at a quarter of its length and leaves with Cancel; opened again, the
//   settings show both boxes empty and the Sounds bar cut at its new place with its percent. Then "Full
//   screen" and "Wide screen", ticked and left with Cancel, are ticked again when the settings are opened
//   once more;
// - the shop's question refused: a rose dragged out of the list and "No" put it back in the list, unpaid,
//   and the next rose dragged out is bought;
// - the help book's Back: Next shows the second page, Back the first again; the notepad's Book tab shows
//   the book again after its Tasks tab;
// - the mini-games' part map: the part under the pointer shows its gauge, Help opens the help book over the
//   map and Menu goes back to the main menu;
// - the custom difficulty's recharge bars: the seconds they set are shown, and shown again when it reopens;
// - the extras' Next and Previous turn between two concept pictures, and their Save asks first;
// - the player dialogs: a suggested name kept once the caret moves, a rename ended with Enter, an empty new
//   row of the list kept open;
// - a medal's counter in the achievements gallery's tip;
// - the level map: the task a room's object opened, shown in a game spot's frame, and the play screen's menu
//   button kept above the map;
// - the conversation's skip button, and a conversation before a room's game;
// - the location map's arrow at the player's level.
#include "engine/image_codec.h"
#include "fixtures/demo_pack.h"
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

bool Alike(const std::vector<double>& a, const std::vector<double>& b) {
    const TLikeness like = Compare(a, b);
    return like.difference < 16.0 && (like.correlation > 0.8 || like.difference < 6.0);
}

// A new player (the name dialog, a name, OK); the main menu's Settings; the settings stand at (212, 144).
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const int kSettings[2] = {512, 490};
const int kLeft = 212, kTop = 144;

// A check box of the settings (24 x 24 at its place in the dialog): where it is clicked, and its inner look
// in a shot whose picture stands at the given scale.
struct TBox {
    int x, y;
    int ClickX() const { return kLeft + x + 12; }
    int ClickY() const { return kTop + y + 12; }
    std::vector<double> Look(const TScreenshot& shot, double sx = 1.0, double sy = 1.0) const {
        return Brightness(shot, static_cast<int>((kLeft + x + 5) * sx), static_cast<int>((kTop + y + 5) * sy),
                          static_cast<int>(14 * sx), static_cast<int>(14 * sy));
    }
};
const TBox kFullScreen{30, 250}, kWideScreen{30, 286}, kGameCursor{30, 322}, kSpecialEffects{220, 250},
    kRelaxed{220, 286}, kRowsOf3{400, 250};
// The OK and Cancel buttons.
const int kCancel[2] = {kLeft + 340 + 55, kTop + 420 + 18};

// The bars (200 x 16 at 180 in the dialog): Music at 60, Sounds at 96. A stretch of a bar from 40 to 60 of
// its hundred is filled at 70 or 80 percent and empty at 25; the music bar's stretch from 78 to 98 is empty
// at its 70.
std::vector<double> BarStretch(const TScreenshot& shot, int barTop, int from) {
    return Brightness(shot, kLeft + 180 + 2 * from, kTop + barTop + 4, 40, 8);
}
const int kMusicBar = 60, kSoundsBar = 96;
// The Sounds bar clicked a quarter along; its percent (80 wide at 400, 94).
const int kSoundsQuarter[2] = {kLeft + 180 + 50, kTop + kSoundsBar + 8};
const TTextBox kSoundsPercent(kLeft + 394, kTop + 90, 92, 28, "0123456789%");

// Wide screen in full screen on the 1024 x 768 display of these runs: the wide picture (1280 x 800) is
// shown squeezed onto the display, so the settings, drawn where they stand in it, take 0.8 of their width
// and 0.96 of their height, and the wide picture's right part, where the menu draws nothing, stays black.
const double kFullX = 0.8, kFullY = 0.96;

// The help book stands at (212, 144): its page (at 20, 50 in the book), its Back, Close and Next (110 x 36
// at 30, 245 and 460, 420).
const int kBookBack[2] = {212 + 30 + 55, 144 + 420 + 18};
const int kBookClose[2] = {212 + 245 + 55, 144 + 420 + 18};
const int kBookNext[2] = {212 + 460 + 55, 144 + 420 + 18};

class DialogButtonsRun : public GameRunTest {
protected:
    // The share of the points where two pictures differ (on a grid of 8 pixels) at which the shot shows the
    // first of them with its corner at (left, top); a blank, a solid block and the other picture show few.
    static double ShownOverOther(const TScreenshot& shot, const qelimage::Image& shown,
                                 const qelimage::Image& other, int left, int top) {
        const int w = static_cast<int>(shown.info.width), h = static_cast<int>(shown.info.height);
        if (w <= 0 || h <= 0 || other.info.width != shown.info.width ||
            other.info.height != shown.info.height)
            return 0.0;
        const auto channel = [](uint32_t argb, int c) {
            return static_cast<int>((argb >> (16 - 8 * c)) & 0xFF);
        };
        int differing = 0, seenAlike = 0;
        for (int y = 4; y < h - 4; y += 8)
            for (int x = 4; x < w - 4; x += 8) {
                const uint32_t want = shown.pixels[static_cast<size_t>(y) * w + x];
                const uint32_t not_ = other.pixels[static_cast<size_t>(y) * w + x];
                int apart = 0;
                for (int c = 0; c < 3; ++c)
                    apart = std::max(apart, std::abs(channel(want, c) - channel(not_, c)));
                if (apart < 48)
                    continue;
                ++differing;
                int seen[3] = {0, 0, 0};
                shot.Pixel(left + x, top + y, &seen[0], &seen[1], &seen[2]);
                bool alike = true;
                for (int c = 0; c < 3; ++c)
                    alike = alike && std::abs(seen[c] - channel(want, c)) <= 24;
                seenAlike += alike ? 1 : 0;
            }
        EXPECT_GT(differing, 50) << "the two pictures differ";
        return differing > 0 ? static_cast<double>(seenAlike) / differing : 0.0;
    }
    static qelimage::Image Picture(const std::string& bytes) {
        qelimage::Image picture;
        EXPECT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture));
        return picture;
    }
    // The share for the help book's page `n` (1 or 2) against the other; the pages ship in the demo's pack.
    double PageShown(const TScreenshot& shot, int n) {
        const qelimage::Image one = Picture(DemoPackEntry(QEL_GAME_PROGRAM, "Data/Scripts/Help/page1.png"));
        const qelimage::Image two = Picture(DemoPackEntry(QEL_GAME_PROGRAM, "Data/Scripts/Help/page2.png"));
        return n == 1 ? ShownOverOther(shot, one, two, kPage[0], kPage[1])
                      : ShownOverOther(shot, two, one, kPage[0], kPage[1]);
    }
    static constexpr int kPage[2] = {212 + 20, 144 + 50};
};

TEST_F(DialogButtonsRun, TheSettingsControlsThatActAtOnceKeepTheirNewValuesAfterCancel) {
    std::string script = std::string(kNewPlayer) + Click(470, kSettings[0], kSettings[1]);
    // Game cursor and Special effects unticked, the Sounds bar clicked a quarter along; Cancel; reopened.
    script += Click(500, kGameCursor.ClickX(), kGameCursor.ClickY()) +
              Click(510, kSpecialEffects.ClickX(), kSpecialEffects.ClickY()) +
              Click(520, kSoundsQuarter[0], kSoundsQuarter[1]) + Click(550, kCancel[0], kCancel[1]) +
              Click(580, kSettings[0], kSettings[1]);
    // Full screen, then Wide screen (offered only in full screen) ticked; Cancel; reopened.
    script += Click(620, kFullScreen.ClickX(), kFullScreen.ClickY()) +
              Click(640, kWideScreen.ClickX(), kWideScreen.ClickY()) + Click(660, kCancel[0], kCancel[1]) +
              Click(690, kSettings[0], kSettings[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=740 QEL_SCREENSHOTS=495,610,730"), 0) << output;
    ASSERT_EQ(TraceFrame("dialog setting_dialog", 0), 473) << output;
    ASSERT_EQ(TraceFrame("dialog setting_dialog", 1), 583) << output;
    ASSERT_EQ(TraceFrame("dialog setting_dialog", 2), 693) << output;

    // As opened first: both boxes ticked, the Sounds bar filled over the stretch, at 80 percent.
    const TScreenshot first = Shot(495);
    const std::vector<double> ticked = kRowsOf3.Look(first), empty = kRelaxed.Look(first);
    ASSERT_FALSE(Alike(ticked, empty)) << "a ticked box and an empty one look apart";
    EXPECT_TRUE(Alike(kGameCursor.Look(first), ticked));
    EXPECT_TRUE(Alike(kSpecialEffects.Look(first), ticked));
    const std::vector<double> filled = BarStretch(first, kMusicBar, 40),
                              track = BarStretch(first, kMusicBar, 78);
    ASSERT_FALSE(Alike(filled, track)) << "a filled stretch and an empty one look apart";
    EXPECT_TRUE(Alike(BarStretch(first, kSoundsBar, 40), filled));
    EXPECT_TRUE(ShowsText(first, kSoundsPercent, {"80%"}));

    // Opened again after Cancel: both boxes empty, the Sounds bar cut at a quarter, showing 25 percent.
    const TScreenshot again = Shot(610);
    EXPECT_TRUE(Alike(kRowsOf3.Look(again), ticked)) << "the rows-of-3 box is still ticked";
    EXPECT_TRUE(Alike(kGameCursor.Look(again), empty)) << "Game cursor unticked";
    EXPECT_TRUE(Alike(kSpecialEffects.Look(again), empty)) << "Special effects unticked";
    EXPECT_TRUE(Alike(BarStretch(again, kSoundsBar, 40), track)) << "the Sounds bar cut short";
    EXPECT_TRUE(Alike(BarStretch(again, kMusicBar, 40), filled)) << "the Music bar as it was";
    EXPECT_TRUE(ShowsText(again, kSoundsPercent, {"25%"}));
    EXPECT_FALSE(ShowsText(again, kSoundsPercent, {"80%"}));

    // In full screen, opened once more: the wide picture, Full screen and Wide screen ticked, Game cursor
    // still empty.
    const TScreenshot wide = Shot(730);
    const std::vector<double> rightStrip = Brightness(wide, 860, 100, 140, 500);
    EXPECT_TRUE(Alike(rightStrip, std::vector<double>(rightStrip.size(), 0.0)))
        << "the wide picture, squeezed";
    const std::vector<double> rightBefore = Brightness(again, 860, 100, 140, 500);
    EXPECT_FALSE(Alike(rightBefore, std::vector<double>(rightBefore.size(), 0.0)))
        << "the menu's own picture";
    const std::vector<double> wideTicked = kRowsOf3.Look(wide, kFullX, kFullY),
                              wideEmpty = kRelaxed.Look(wide, kFullX, kFullY);
    ASSERT_FALSE(Alike(wideTicked, wideEmpty)) << "a ticked box and an empty one look apart";
    EXPECT_TRUE(Alike(kFullScreen.Look(wide, kFullX, kFullY), wideTicked)) << "Full screen ticked";
    EXPECT_TRUE(Alike(kWideScreen.Look(wide, kFullX, kFullY), wideTicked)) << "Wide screen ticked";
    EXPECT_TRUE(Alike(kGameCursor.Look(wide, kFullX, kFullY), wideEmpty)) << "Game cursor still empty";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A drag out of the shop's list: the button goes down on the row, the pointer leaves the list, the button
// comes up at the drop point.
std::string Drag(int frame, int fromX, int fromY, int toX, int toY) {
    const auto at = [&](int f) { return std::to_string(frame + f) + " "; };
    return at(0) + "down " + std::to_string(fromX) + " " + std::to_string(fromY) + "\n" + at(6) +
           "move 300 300\n" + at(10) + "move " + std::to_string(toX) + " " + std::to_string(toY) + "\n" +
           at(16) + "up " + std::to_string(toX) + " " + std::to_string(toY) + "\n";
}

// The shop's question "Buy this?" (320 x 140 at 352, 314): its "Buy" and "No" buttons (40 x 40 at 80, 60 and
// 200, 60 in it); the rose's row of the list (its icon at 40, 145 and its count at 100, 170); the money.
TEST_F(DialogButtonsRun, TheShopsNoPutsTheDraggedRoseBackUnpaid) {
    // A new player into the demo room, four of its five finds (50 money each), then the shop; the flowers'
    // category shown.
    std::string script = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                         "470 click 512 322\n560 click 512 364\n606 click 512 364\n"
                         "750 click 164 324\n770 click 732 442\n810 click 444 542\n870 click 846 356\n"
                         "900 click 812 620\n920 click 100 276\n935 click 100 132\n";
    // A rose dragged out and refused; another dragged out and bought.
    script += Drag(950, 100, 170, 600, 400) + Click(975, 572, 394) + Drag(1000, 100, 170, 600, 400) +
              Click(1030, 452, 394);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1050 QEL_SCREENSHOTS=945,972,990,1045"), 0) << output;
    ASSERT_GE(TraceFrame("dialog shop_dialog"), 900) << output;
    ASSERT_GE(TraceFrame("dialog cast_shop_dialog"), 966) << output;

    const TTextBox question(352 + 20, 314 + 16, 280, 32), roseCount(90, 164, 60, 30),
        money(430, 64, 90, 32, "0123456789");
    const auto roseIcon = [](const TScreenshot& shot) { return Brightness(shot, 44, 150, 30, 30); };
    const TScreenshot before = Shot(945), asked = Shot(972), refused = Shot(990), bought = Shot(1045);
    EXPECT_TRUE(ShowsText(before, roseCount, {"x3"}));
    EXPECT_TRUE(ShowsText(before, money, {"200"}));
    // Asked: the rose is out of the list.
    EXPECT_TRUE(ShowsText(asked, question, {"Buy this?"}));
    EXPECT_FALSE(Alike(roseIcon(asked), roseIcon(before))) << "the rose is out of the list while asked";
    // Refused: the rose is back in the list with its three, and nothing is paid.
    EXPECT_FALSE(ShowsText(refused, question, {"Buy this?"}));
    EXPECT_TRUE(Alike(roseIcon(refused), roseIcon(before))) << "the rose back in the list";
    EXPECT_TRUE(ShowsText(refused, roseCount, {"x3"}));
    EXPECT_TRUE(ShowsText(refused, money, {"200"}));
    // The next rose dragged out is bought: two left, 30 paid.
    EXPECT_TRUE(ShowsText(bought, roseCount, {"x2"}));
    EXPECT_TRUE(ShowsText(bought, money, {"170"}));
}

TEST_F(DialogButtonsRun, TheHelpBooksNextTurnsToTheSecondPageAndBackToTheFirst) {
    const std::string script = std::string(kNewPlayer) + Click(470, kSettings[0], kSettings[1]) +
                               Click(500, 212 + 440 + 55, 144 + 358 + 18) +
                               Click(660, kBookNext[0], kBookNext[1]) +
                               Click(740, kBookBack[0], kBookBack[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=820 QEL_SCREENSHOTS=650,735,810"), 0) << output;
    ASSERT_GT(TraceFrame("dialog help_global"), 500) << output;
    ASSERT_LT(TraceFrame("dialog help_global"), 650) << output;
    EXPECT_GT(PageShown(Shot(650), 1), 0.8) << "the first page";
    EXPECT_LT(PageShown(Shot(650), 2), 0.3) << "not the second";
    EXPECT_GT(PageShown(Shot(735), 2), 0.8) << "Next: the second page";
    EXPECT_LT(PageShown(Shot(735), 1), 0.3) << "Next: not the first";
    EXPECT_GT(PageShown(Shot(810), 1), 0.8) << "Back: the first page again";
    EXPECT_LT(PageShown(Shot(810), 2), 0.3) << "Back: not the second";
}

// The part map of the mini-games (the main menu's Mini-games, "All levels"): its Part 1 button (110 x 36 at
// 175, 400), its Help and Menu (110 x 36 at 640, 700 and 770, 700). The gauge of a hovered part stands
// below it (its back 460 x 90 at 115, 433): the player in part 1 has done nothing of it yet, so the gauge
// shows its red mark in the first of its places (24 x 24 at 148, 483) and no blue one.
TEST_F(DialogButtonsRun, ThePartMapShowsAPartsGaugeOpensTheHelpBookAndGoesBackToTheMenu) {
    const std::string script = std::string(kNewPlayer) + Click(480, 870, 490) + Click(520, 327, 222) +
                               "630 move 230 418\n" + Click(650, 695, 718) +
                               Click(710, kBookClose[0], kBookClose[1]) + Click(740, 825, 718);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=830 QEL_SCREENSHOTS=620,640,700,735,820"), 0) << output;
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_GT(map, 520) << output;
    ASSERT_LT(map, 620) << output;

    // The gauge: absent before the pointer comes, then its red mark in the first place and nothing after it.
    const auto red = [](const TScreenshot& shot, int x, int y) {
        int n = 0;
        for (int dy = 4; dy < 20; ++dy)
            for (int dx = 4; dx < 20; ++dx) {
                int r = 0, g = 0, b = 0;
                shot.Pixel(x + dx, y + dy, &r, &g, &b);
                n += r > 170 && g < 100 && b < 100 ? 1 : 0;
            }
        return n;
    };
    const TScreenshot idle = Shot(620), hovered = Shot(640);
    const std::vector<double> gaugeBack = Brightness(hovered, 300, 450, 200, 60);
    EXPECT_FALSE(Alike(Brightness(idle, 300, 450, 200, 60), gaugeBack))
        << "no gauge before the pointer comes";
    EXPECT_LT(red(idle, 148, 483), 20) << "no red mark before the pointer comes";
    EXPECT_GT(red(hovered, 148, 483), 200) << "the red mark in the first place";
    for (int place = 1; place < 14; ++place)
        EXPECT_LT(red(hovered, 148 + 28 * place, 483), 20) << "no mark in place " << place;
    const TLikeness dark = Compare(gaugeBack, std::vector<double>(gaugeBack.size(), 32.0));
    EXPECT_LT(dark.difference, 12.0) << "the gauge's dark back";

    // Help: the book's first page over the map; closed, the map again with its buttons; Menu: the main menu.
    EXPECT_GT(PageShown(Shot(700), 1), 0.8) << "the help book's first page";
    const TTextBox helpCaption(648, 704, 94, 28), menuCaption(778, 704, 94, 28), welcome(430, 190, 170, 80);
    EXPECT_TRUE(ShowsText(Shot(735), helpCaption, {"Help"}));
    EXPECT_TRUE(ShowsText(Shot(735), menuCaption, {"Menu"}));
    EXPECT_LT(PageShown(Shot(735), 1), 0.3) << "the book closed";
    const int menu = TraceFrameFrom("scene 1", 740);
    EXPECT_GE(menu, 740) << output;
    EXPECT_LT(menu, 760) << output;
    EXPECT_TRUE(ShowsText(Shot(820), welcome, {"Welcome", "Anna"}));
    EXPECT_FALSE(ShowsText(Shot(820), menuCaption, {"Menu"}));
}

// The notepad in the attic (600 x 480 at 212, 144; its pages at 20, 60 in it; its Book and Tasks tabs 110 x
// 36 at 60, 12 and 245, 12): the letter in the attic brings the second book page, on which the notepad
// opens; the Tasks tab shows the task paper, and the Book tab the book's page again.
TEST_F(DialogButtonsRun, TheNotepadsBookTabShowsTheBookAgainAfterTheTasks) {
    const std::string script =
        std::string(kNewPlayer) + Click(470, 512, 322) +
        "560 click 512 364\n606 click 512 364\n660 click 436 308\n700 click 164 324\n" +
        Click(760, 992, 620) + Click(810, 212 + 245 + 55, 144 + 12 + 18) +
        Click(850, 212 + 60 + 55, 144 + 12 + 18);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=900 QEL_SCREENSHOTS=800,840,890"), 0) << output;
    const int opened = TraceFrame("dialog notepad_dialog");
    ASSERT_GE(opened, 760) << output;
    ASSERT_LE(opened, 765) << output;

    const fs::path data = fs::path(QEL_GAME_PROGRAM).parent_path();
    const qelimage::Image page = Picture(ReadTextFile(data / "Data/Scripts/Notepad/page2.png"));
    const qelimage::Image paper = Picture(ReadTextFile(data / "Data/Gui/Notepad/Pictures/task_paper.png"));
    const int left = 212 + 20, top = 144 + 60;
    EXPECT_GT(ShownOverOther(Shot(800), page, paper, left, top), 0.8) << "opened on the book's page";
    EXPECT_GT(ShownOverOther(Shot(840), paper, page, left, top), 0.8) << "Tasks: the task paper";
    EXPECT_LT(ShownOverOther(Shot(840), page, paper, left, top), 0.3) << "Tasks: not the book's page";
    EXPECT_GT(ShownOverOther(Shot(890), page, paper, left, top), 0.8) << "Book: the book's page again";
    EXPECT_LT(ShownOverOther(Shot(890), paper, page, left, top), 0.3) << "Book: not the task paper";
}

// The custom difficulty (400 x 240 at 312, 264), opened from the main menu's settings: Change, then the
// offer's Custom box (24 x 24 at 422, 410). Its recharge bars (80 x 16 at 64, 168 and 254, 168), captioned
// "Hint" and "Skip", clicked a quarter and three quarters along give 34 and 71 seconds (15 to 90 seconds over
// the bar; it opens on 90), shown beside them with their unit (at 158, 164 and 348, 164), clear of the knob
// at the bar's end and inside the frame; OK, Easy and Custom again open it on the same values.
TEST_F(DialogButtonsRun, TheCustomDifficultysRechargeBarsSetTheSecondsTheyShow) {
    const std::string script = std::string(kNewPlayer) + Click(470, kSettings[0], kSettings[1]) +
                               Click(500, 567, 520) + Click(540, 434, 422) +
                               Click(580, 312 + 64 + 20, 264 + 176) + Click(600, 312 + 254 + 60, 264 + 176) +
                               Click(630, 437, 472) + Click(660, 434, 326) + Click(680, 434, 422);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=730 QEL_SCREENSHOTS=570,620,650,720"), 0) << output;
    ASSERT_GE(TraceFrame("dialog CustomDifficlutyDialog"), 540) << output;
    ASSERT_LT(TraceFrame("dialog CustomDifficlutyDialog"), 570) << output;
    ASSERT_GE(TraceFrame("dialog CustomDifficlutyDialog", 1), 680) << output;
    ASSERT_LT(TraceFrame("dialog CustomDifficlutyDialog", 1), 720) << output;

    const TTextBox hintSeconds(468, 424, 30, 28, "0123456789"), skipSeconds(658, 424, 30, 28, "0123456789");
    // The seconds with their unit, and the captions before the bars.
    const TTextBox hintValue(468, 424, 46, 28), skipValue(658, 424, 46, 28);
    const TTextBox hintCaption(330, 424, 44, 28), skipCaption(520, 424, 44, 28);
    // The hint bar's stretch from 40 to 80 of its hundred: filled at the 90 seconds it opens on, empty at 34.
    const auto hintStretch = [](const TScreenshot& shot) {
        return Brightness(shot, 312 + 64 + 32, 264 + 172, 32, 8);
    };
    const TScreenshot opened = Shot(570), set = Shot(620), closed = Shot(650), again = Shot(720);
    // Opened on 90 seconds, the knobs at the bars' ends: the seconds read whole beside them.
    EXPECT_TRUE(ShowsText(opened, hintValue, {"90 s"}));
    EXPECT_TRUE(ShowsText(opened, skipValue, {"90 s"}));
    EXPECT_TRUE(ShowsText(opened, hintCaption, {"Hint"}));
    EXPECT_TRUE(ShowsText(opened, skipCaption, {"Skip"}));
    EXPECT_FALSE(ShowsText(opened, hintCaption, {"Hint s"}));
    EXPECT_FALSE(ShowsText(opened, hintSeconds, {"34"}));
    EXPECT_FALSE(ShowsText(opened, skipSeconds, {"71"}));
    EXPECT_TRUE(ShowsText(set, hintSeconds, {"34"}));
    EXPECT_TRUE(ShowsText(set, skipSeconds, {"71"}));
    EXPECT_FALSE(Alike(hintStretch(set), hintStretch(opened))) << "the hint bar cut at its new place";
    EXPECT_FALSE(ShowsText(closed, hintSeconds, {"34"})) << "closed";
    EXPECT_TRUE(ShowsText(again, hintSeconds, {"34"}));
    EXPECT_TRUE(ShowsText(again, skipSeconds, {"71"}));
    EXPECT_TRUE(Alike(hintStretch(again), hintStretch(set))) << "the hint bar where it was left";
}

// The extras (800 x 600 at 112, 84) of a player who has put the lamp room's pictures into them (the folder
// the play-through's boathouse run starts on): the concept art tab (110 x 36 at 195, 60) holds two pictures,
// counted below the picture (at 0, 400); Next (110 x 36 at 580, 252) turns to the second, Previous (at 110,
// 252) back to the first.
TEST_F(DialogButtonsRun, TheExtrasNextAndPreviousTurnBetweenTheConceptPictures) {
    fs::remove_all(home / "data");
    fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "to_the_boathouse", home / "data", fs::copy_options::recursive);
    const std::string script = Click(450, 870, 322) + Click(500, 112 + 195 + 55, 84 + 60 + 18) +
                               Click(540, 112 + 580 + 55, 84 + 252 + 18) +
                               Click(580, 112 + 110 + 55, 84 + 252 + 18);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=620 QEL_SCREENSHOTS=530,570,610"), 0) << output;
    const int extras = TraceFrame("dialog extra_dialog");
    ASSERT_GE(extras, 450) << output;
    ASSERT_LT(extras, 500) << output;
    const TTextBox count(112 + 300, 84 + 394, 200, 32, "0123456789/ ");
    // Both concept pictures are the evening sketch, drawn in the gallery's picture place (320 x 240 at 240,
    // 150 in the dialog) on either page.
    const std::string sketch = "Data/Gui/Galleries/Pictures/evening.png";
    const qelimage::Image evening = ReadDemoPicture(sketch);
    EXPECT_TRUE(ShowsImage(Shot(530), evening, sketch, 112 + 240, 84 + 150));
    EXPECT_TRUE(ShowsImage(Shot(570), evening, sketch, 112 + 240, 84 + 150)) << "Next";
    EXPECT_TRUE(ShowsText(Shot(530), count, {"1 / 2"}));
    EXPECT_TRUE(ShowsText(Shot(570), count, {"2 / 2"})) << "Next";
    EXPECT_FALSE(ShowsText(Shot(570), count, {"1 / 2"})) << "Next";
    EXPECT_TRUE(ShowsText(Shot(610), count, {"1 / 2"})) << "Previous";
    EXPECT_FALSE(ShowsText(Shot(610), count, {"2 / 2"})) << "Previous";
}

// The extras' Save of a concept picture asks first: the gallery's question "Save this picture?" (320 x 140 at
// 352, 314, with Save and No, 110 x 36 at 40, 84 and 170, 84 in it). No saves nothing; Save saves the picture
// into the documents folder and the notice says so.
TEST_F(DialogButtonsRun, TheExtrasSaveAsksFirstAndSavesOnlyOnYes) {
    const fs::path documents = home / "Documents";
    // Extras, the concept art tab, Save, No; Save, Save.
    const std::string script = std::string(kNewPlayer) + Click(480, 870, 322) + Click(530, 362, 162) +
                               Click(545, 512, 542) + Click(575, 352 + 170 + 55, 314 + 84 + 18) +
                               Click(590, 512, 542) + Click(605, 352 + 40 + 55, 314 + 84 + 18);
    ASSERT_EQ(Run(Script(script) + "XDG_DOCUMENTS_DIR='" + documents.string() +
                  "' QEL_MAX_FRAMES=660 QEL_SCREENSHOTS=560,585,650"),
              0)
        << output;
    const int asked = TraceFrame("dialog save_concept_confirm_dialog");
    ASSERT_GE(asked, 545) << output;
    ASSERT_LT(asked, 560) << output;
    const int saved =
        TraceFrame("notice Saved as " + (documents / "QelAdventure" / "evening_sketch.png").string());
    EXPECT_GE(saved, 605) << "saved only after the second question's Save\n" << output;

    const TTextBox question(352 + 10, 314 + 16, 300, 34), notice(96, 220, 832, 72);
    EXPECT_TRUE(ShowsText(Shot(560), question, {"Save this picture?"}));
    EXPECT_FALSE(ShowsText(Shot(585), question, {"Save this picture?"})) << "No closed the question";
    EXPECT_FALSE(ShowsText(Shot(585), notice, {"Saved as"})) << "No saved nothing";
    EXPECT_TRUE(ShowsText(Shot(650), notice, {"Saved as", "evening_sketch.png"}));
    const std::string picture =
        ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / "Data/Gui/Galleries/Pictures/evening.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(ReadTextFile(documents / "QelAdventure" / "evening_sketch.png"), picture) << output;
}

// The player dialogs (at 312, 264). At the first start the name dialog offers the parameters' player name in
// small letters ("player"); Left moves the caret into it, which keeps it as the player's own text, so "Z"
// typed then goes in before its last letter and OK makes "playeZr". The profiles dialog's Rename (110 x 36
// at 260, 88) opens the rename dialog on that name: emptied, Enter says a name is needed and editing goes on;
// "Dora" and Enter rename the player, whom the list (from 352, 312) and the menu's greeting then name.
TEST_F(DialogButtonsRun, TheNameDialogsKeepACaretMovedSuggestionAndRenameOnEnter) {
    std::string script = "430 click 512 366\n440 key left\n445 text Z\n450 click 437 462\n" +
                         Click(480, 512, 378) + Click(510, 312 + 260 + 55, 264 + 88 + 18);
    for (int i = 0; i < 7; ++i)
        script += std::to_string(530 + 2 * i) + " key backspace\n";
    script += "550 key return\n570 text Dora\n580 key return\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=640 QEL_SCREENSHOTS=448,475,525,560,630"), 0) << output;
    const int rename = TraceFrame("dialog edit_profile_dialog");
    ASSERT_GE(rename, 510) << output;
    ASSERT_LT(rename, 525) << output;
    const int renamed = TraceFrameFrom("dialog profile_dialog", rename);
    EXPECT_GE(renamed, 580) << "the empty name kept the rename dialog open\n" << output;
    EXPECT_LT(renamed, 600) << output;

    const TTextBox field(312 + 40, 264 + 84, 320, 36), problem(312 + 10, 264 + 124, 380, 32),
        list(352, 310, 200, 64), greeting(312, 192, 400, 52);
    EXPECT_TRUE(ShowsText(Shot(448), field, {"playeZ"})) << "typed into the name offered";
    EXPECT_TRUE(ShowsText(Shot(475), greeting, {"playeZr"}));
    EXPECT_TRUE(ShowsText(Shot(525), field, {"playeZr"})) << "the rename dialog shows the name";
    EXPECT_TRUE(ShowsText(Shot(560), problem, {"Please type a name"}));
    EXPECT_TRUE(ShowsText(Shot(630), list, {"Dora"}));
    EXPECT_FALSE(ShowsText(Shot(630), list, {"playeZr"}));
    EXPECT_TRUE(ShowsText(Shot(630), greeting, {"Dora"}));
    EXPECT_TRUE(
        fs::exists(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles" / "Dora" / "Dora.prf"));
}

// The profiles dialog names players in its list: New puts an empty row at the top of the list; Enter on it
// leaves the row open for typing, so "Bruno" and Enter make the player.
TEST_F(DialogButtonsRun, TheListKeepsAnEmptyNewRowOpenForTyping) {
    const std::string script = std::string(kNewPlayer) + Click(480, 512, 378) +
                               Click(510, 312 + 260 + 55, 264 + 44 + 18) +
                               "530 key return\n550 text Bruno\n570 key return\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=620 QEL_SCREENSHOTS=525,545,565,610"), 0) << output;
    ASSERT_GE(TraceFrame("dialog profile_dialog"), 480) << output;
    EXPECT_TRUE(
        fs::exists(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles" / "Bruno" / "Bruno.prf"))
        << output;
    const TTextBox list(352, 310, 200, 64);
    EXPECT_TRUE(ShowsText(Shot(525), list, {"Anna"}));
    EXPECT_TRUE(ShowsText(Shot(565), list, {"Bruno", "Anna"})) << "typed into the row kept open";
    EXPECT_TRUE(ShowsText(Shot(610), list, {"Anna", "Bruno"}));
}

// A medal's counter in the achievements gallery's tip: an achievement whose data gives a counter text
// ("Earned %d times") shows it, with the number of times it was earned, below its words in the tip. The
// demo's medals have no counter and its tip no line for one: the run gives a copy's first medal the counter
// and the copy's tip the line ("extra_text", 260 x 24 at 10, 78 in the tip). With the pointer on the medal
// (96 x 96 at 380, 330) the tip stands 40 right of and below the pointer.
TEST_F(DialogButtonsRun, TheAchievementsTipShowsAMedalsCounter) {
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(ReplaceInFile(data / "Scripts/Game/Achievements/main.xml", "<desc_name>Sharp eye</desc_name>",
                              "<desc_name>Sharp eye</desc_name><text_parts>Earned %d times</text_parts>"));
    ASSERT_TRUE(ReplaceInFile(
        data / "Gui/Galleries/achievements_tip.xml", "    </ctrls>",
        "        <ctrl><name>extra_text</name><type>RichText</type><pos x=\"10\" y=\"78\"/><width>260</width>"
        "<height>24</height><font_name>fnt_main</font_name></ctrl>\n    </ctrls>"));
    const std::string script =
        std::string(kNewPlayer) + Click(520, 870, 378) + "600 move 300 200\n660 move 428 378\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=710 QEL_SCREENSHOTS=640,700"), 0) << output;
    ASSERT_GT(TraceFrame("dialog achievements_dialog"), 520) << output;
    const TTextBox title(428 + 40 + 4, 378 + 40 + 4, 270, 28), counter(428 + 40 + 4, 378 + 40 + 74, 270, 32);
    EXPECT_FALSE(ShowsText(Shot(640), title, {"Sharp eye"})) << "no tip with the pointer off the medals";
    EXPECT_TRUE(ShowsText(Shot(700), title, {"Sharp eye"}));
    EXPECT_TRUE(ShowsText(Shot(700), counter, {"Earned 0 times"}));
}

// The level map (the dock's map button at 932, 620, in the attic), whose layout keeps the play screen's menu
// button ("button_menu"). The attic's letter, once read (its second state), opens the attic's first task
// ("0|1": game 0, task 1), and its box, once opened (its second state), closes it again.
// The map is opened and the pointer put on the attic's spot (at 300, 340): the spot's frame shows the task's
// text under the miniature while the task is open, and the menu button ("Menu", 56 x 56 at 964, 652) stays
// drawn above the map.
TEST_F(DialogButtonsRun, TheLevelMapShowsTheOpenTaskAndKeepsTheMenuButton) {
    const TTextBox task(240, 304, 194, 28), menu(962, 684, 60, 24), title(312, 30, 400, 40);
    struct Case {
        const char* what;
        bool letterRead;
        bool boxOpened;
    };
    for (const Case& c : {Case{"the letter read", true, false}, Case{"nothing clicked", false, false},
                          Case{"the letter read, then the box opened", true, true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        std::string script =
            std::string(kNewPlayer) + Click(470, 512, 322) + "560 click 512 364\n606 click 512 364\n";
        if (c.letterRead)
            script += Click(660, 436, 308);
        if (c.boxOpened)
            script += Click(690, 130, 230);
        script += Click(700, 164, 324) + Click(730, 932, 620) + "780 move 340 380\n";
        ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=840 QEL_SCREENSHOTS=775,830"), 0) << output;
        const int map = TraceFrame("dialog map_levels_dialog");
        ASSERT_GE(map, 730) << output;
        ASSERT_LT(map, 775) << output;
        EXPECT_EQ(TraceFrame("state demo_letter 1") != -1, c.letterRead) << output;
        EXPECT_EQ(TraceFrame("state demo_box 1") != -1, c.boxOpened) << output;
        const TScreenshot idle = Shot(775), hovered = Shot(830);
        EXPECT_TRUE(ShowsText(idle, title, {"Level map"}));
        EXPECT_TRUE(ShowsText(idle, menu, {"Menu"})) << "the menu button above the map";
        EXPECT_FALSE(ShowsText(idle, task, {"Find the five things"})) << "no frame before the pointer comes";
        EXPECT_EQ(ShowsText(hovered, task, {"Find the five things"}), c.letterRead && !c.boxOpened);
    }
}

// The keeper's conversation in the attic (the keeper at 956, 372): each line stays three seconds; the skip
// button (40 x 40 at 880, 700) turns at once to the next line. The line is written at (180, 610).
TEST_F(DialogButtonsRun, TheConversationsSkipButtonTurnsToTheNextLineAtOnce) {
    const std::string script = std::string(kNewPlayer) + Click(470, 512, 322) +
                               "560 click 512 364\n606 click 512 364\n" + Click(700, 980, 420) +
                               Click(800, 900, 720);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=830 QEL_SCREENSHOTS=795,812"), 0) << output;
    const int first = TraceFrame("talk Welcome to the attic. I keep its things in order.");
    ASSERT_GT(first, 700) << output;
    ASSERT_LT(first, 795) << output;
    const int second = TraceFrame("talk Five of them have wandered off. The list names them.");
    EXPECT_GE(second, 800) << output;
    EXPECT_LT(second, 806) << "at once, not after the line's three seconds\n" << output;
    const TTextBox line(176, 604, 668, 36);
    EXPECT_TRUE(ShowsText(Shot(795), line, {"Welcome to the attic"}));
    EXPECT_TRUE(ShowsText(Shot(812), line, {"Five of them have wandered off"}));
    EXPECT_FALSE(ShowsText(Shot(812), line, {"Welcome to the attic"}));
}

// A conversation before a room's game: a copy of the demo whose attic plays the keeper's conversation before
// its game ("dialog_before" named in the game's record and among its stages). Entering the attic from the map
// opens the conversation, whose first line is written at (180, 610).
TEST_F(DialogButtonsRun, AConversationBeforeTheRoomsGameOpensWhenTheRoomIsEntered) {
    const fs::path data = UseProgramCopy();
    {
        const fs::path file = data / "Maps/Demo/main.xml";
        std::string text = ReadTextFile(file);
        const size_t attic = text.find("<game_name>The attic</game_name>");
        ASSERT_NE(attic, std::string::npos);
        const std::string backgrounds =
            "<Backgrounds size=\"1\"><action>spt_demo_room</action></Backgrounds>\n";
        const size_t at = text.find(backgrounds, attic);
        ASSERT_NE(at, std::string::npos);
        text.insert(
            at + backgrounds.size(),
            "                    <dialog_before>Data/Scripts/Dialogs/keeper_talk.xml</dialog_before>\n");
        const std::string stages =
            "<game_behavior size=\"2\"><action>global_map</action><action>game</action></game_behavior>";
        const size_t behaviour = text.find(stages, attic);
        ASSERT_NE(behaviour, std::string::npos);
        text.replace(behaviour, stages.size(),
                     "<game_behavior size=\"3\"><action>global_map</action><action>dialog_before</action>"
                     "<action>game</action></game_behavior>");
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::string script =
        std::string(kNewPlayer) + Click(470, 512, 322) + "560 click 512 364\n606 click 512 364\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=710 QEL_SCREENSHOTS=590,700"), 0) << output;
    const int opened = TraceFrame("dialog dialog_dialogs");
    ASSERT_GT(opened, 590) << output;
    ASSERT_LT(opened, 640) << output;
    EXPECT_GT(TraceFrame("talk Welcome to the attic. I keep its things in order."), opened) << output;
    const TTextBox line(176, 604, 668, 36);
    EXPECT_FALSE(ShowsText(Shot(590), line, {"Welcome to the attic"})) << "the map, before the room";
    EXPECT_TRUE(ShowsText(Shot(700), line, {"Welcome to the attic"}));
}

// The location map's arrow: the map points at the place the player's level stands (the demo's map description
// puts it at 512, 290 for every level) with the animation "arrow_global_map", which the demo does not have:
// the run gives a copy the hint's arrow under that name (48 x 32, its tip at 44, 16). A new player has no
// level yet, so the first map shows no arrow; the attic entered, left through the in-game menu's "Main menu"
// and the adventure continued, the map shows the arrow with its tip at its place.
TEST_F(DialogButtonsRun, TheLocationMapsArrowPointsAtThePlayersLevel) {
    const fs::path data = UseProgramCopy();
    {
        const fs::path file = data / "Scripts/Animations/Animations.xml";
        std::string text = ReadTextFile(file);
        const std::string entry =
            "    <Animation>\n        <name>hint_arrow</name>\n"
            "        <path>Data/Scripts/Animations/hint_arrow.xml</path>\n    </Animation>\n";
        const size_t at = text.find(entry);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + entry.size(),
                    "    <Animation>\n        <name>arrow_global_map</name>\n"
                    "        <path>Data/Scripts/Animations/hint_arrow.xml</path>\n    </Animation>\n");
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::string script = std::string(kNewPlayer) + Click(470, 512, 322) +
                               "560 click 512 364\n646 click 512 364\n680 click 600 146\n" +
                               Click(740, 992, 680) + Click(780, 592, 404) + Click(900, 512, 322) +
                               Click(960, 437, 462);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1080 QEL_SCREENSHOTS=550,1070"), 0) << output;
    // The map opens after the menu's fade and the outro's Skip.
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_GT(map, 500) << output;
    ASSERT_LT(map, 550) << output;
    const int again = TraceFrame("dialog global_map_dialog", 1);
    ASSERT_GT(again, 960) << output;
    ASSERT_LT(again, 1070) << output;
    // The arrow's yellow where it stands (its picture from 468, 274 to 516, 306).
    const auto yellow = [](const TScreenshot& shot) {
        int n = 0;
        for (int y = 274; y < 306; ++y)
            for (int x = 468; x < 516; ++x) {
                int r = 0, g = 0, b = 0;
                shot.Pixel(x, y, &r, &g, &b);
                n += r > 200 && g > 140 && b < 90 ? 1 : 0;
            }
        return n;
    };
    EXPECT_LT(yellow(Shot(550)), 10) << "no arrow before the player has a level";
    EXPECT_GT(yellow(Shot(1070)), 150) << "the arrow at the player's level";
    EXPECT_TRUE(ShowsText(Shot(1070), TTextBox(440, 396, 144, 26), {"The attic"}));
}

} // namespace
