// What the player sees of the play screen's layers and of the dialogs over them, in the real program:
// the dock's buttons and counters show whole over the cellar's darkness and are dimmed alike under a
// dialog, with the scene and its things dimmed alike beneath them; Escape closes the dialog shown on top
// (the title card, the guide, the level map, the laboratory, the notes, the skip question, the "How to
// play" card, the main menu's extras, achievements and mini-games), the level map also by its OK button, and
// the shop's Escape leaves the room for the main menu, while the developer's list of games stays until its
// button; the settings' "Change" shows the difficulty offer over the settings, in the main menu and in a
// room, and the choice reaches the settings, whose buttons answer again.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new player (the name dialog, a name, OK) and the main menu's Play.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const char* const kPlay = "470 click 512 322\n";
// The location map's spots (shown from frame 600 on) and the room's title card button.
const char* const kAtticSpot = "605 click 512 364\n";
const char* const kCellarSpot = "605 click 657 96\n";
const char* const kStudySpot = "605 click 73 96\n";

struct TArea {
    int x, y, w, h;
};

// A button of the dock: its picture's file (Data/Gui/Hiding/Pictures/Hud/<face>_normal.png) and its place.
struct TDockButton {
    const char* face;
    int x, y;
};
const TDockButton kDock[] = {{"guide", 964, 532}, {"shop", 784, 592}, {"lab", 844, 592}, {"levels", 904, 592},
                             {"notes", 964, 592}, {"hint", 784, 652}, {"map", 904, 652}, {"menu", 964, 652},
                             {"items", 784, 712}, {"pause", 964, 8}};

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string Key(int frame, const char* key) {
    return std::to_string(frame) + " key " + key + "\n";
}

// How a region of a screenshot compares with a picture (or another screenshot's region): the one factor
// that brings the picture nearest (the region = factor x the picture), the mean difference left after it
// (0-255 a channel) and the correlation of the two brightness patterns. A blank or solid region has no
// pattern to correlate (0); a wrong picture correlates poorly.
struct TFit {
    double factor = 0.0;
    double residual = 255.0;
    double correlation = 0.0;
};

TFit FitRegion(const std::vector<double>& seen, const std::vector<double>& want) {
    TFit fit;
    double sw = 0.0, ww = 0.0;
    for (size_t i = 0; i < seen.size(); ++i) {
        sw += seen[i] * want[i];
        ww += want[i] * want[i];
    }
    if (seen.empty() || ww <= 0.0)
        return fit;
    fit.factor = sw / ww;
    double left = 0.0;
    for (size_t i = 0; i < seen.size(); ++i)
        left += std::fabs(seen[i] - fit.factor * want[i]);
    fit.residual = left / static_cast<double>(seen.size());
    // The correlation of the brightness (every third value is a pixel's first channel: the sum of three).
    std::vector<double> a, b;
    for (size_t i = 0; i + 2 < seen.size(); i += 3) {
        a.push_back(seen[i] + seen[i + 1] + seen[i + 2]);
        b.push_back(want[i] + want[i + 1] + want[i + 2]);
    }
    const double n = static_cast<double>(a.size());
    double ma = 0.0, mb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        ma += a[i] / n, mb += b[i] / n;
    double cab = 0.0, caa = 0.0, cbb = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        cab += (a[i] - ma) * (b[i] - mb);
        caa += (a[i] - ma) * (a[i] - ma);
        cbb += (b[i] - mb) * (b[i] - mb);
    }
    fit.correlation = caa > 0.0 && cbb > 0.0 ? cab / std::sqrt(caa * cbb) : 0.0;
    return fit;
}

std::vector<double> Channels(const TScreenshot& shot, TArea area) {
    std::vector<double> values;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            int r = 0, g = 0, b = 0;
            shot.Pixel(x, y, &r, &g, &b);
            values.insert(values.end(), {double(r), double(g), double(b)});
        }
    return values;
}

// The shot's region against the same region of another shot.
TFit FitShots(const TScreenshot& shot, const TScreenshot& reference, TArea area) {
    return FitRegion(Channels(shot, area), Channels(reference, area));
}

// Whether the region shows the same picture as in the reference shot: the same brightness, little
// difference and the same pattern (a blank, a block, a dimmed or another picture fail).
::testing::AssertionResult ShowsAsIn(const TScreenshot& shot, const TScreenshot& reference, TArea area) {
    const TFit fit = FitShots(shot, reference, area);
    if (std::fabs(fit.factor - 1.0) < 0.1 && fit.residual < 14.0 && fit.correlation > 0.9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the region " << area.x << "," << area.y << " " << area.w << "x"
                                         << area.h << " differs: factor " << fit.factor << ", difference "
                                         << fit.residual << ", correlation " << fit.correlation;
}

class DialogLayersRun : public GameRunTest {
protected:
    // A button's face as the dock shows it, at rest, against its picture; only the picture's opaque
    // pixels, a margin inside its edge (the JPEG blurs edges).
    TFit FitFace(const TScreenshot& shot, const TDockButton& button) {
        const std::string file = std::string("Data/Gui/Hiding/Pictures/Hud/") + button.face + "_normal.png";
        const std::string bytes = ReadTextFile(fs::path(program).parent_path() / file);
        qelimage::Image picture;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &picture)) {
            ADD_FAILURE() << file;
            return {};
        }
        std::vector<double> seen, want;
        for (int y = 3; y < picture.info.height - 3; ++y)
            for (int x = 3; x < picture.info.width - 3; ++x) {
                const uint32_t argb = picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
                if ((argb >> 24) < 250)
                    continue;
                int r = 0, g = 0, b = 0;
                shot.Pixel(button.x + x, button.y + y, &r, &g, &b);
                seen.insert(seen.end(), {double(r), double(g), double(b)});
                want.insert(want.end(),
                            {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF)});
            }
        return FitRegion(seen, want);
    }
};

// In the cellar the lantern's darkness lies over the room: every button of the dock and the money counter
// show over it as they do anywhere, the buttons the GUI layer draws (shop, laboratory, map, guide, pause)
// as well as those the play screen draws itself.
TEST_F(DialogLayersRun, TheDockShowsWholeOverTheCellarsDarkness) {
    const std::string script = Script(std::string(kNewPlayer) + kPlay + kCellarSpot + "700 move 400 300\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=820 QEL_SCREENSHOTS=800"), 0) << output;
    ASSERT_GT(TraceFrame("playing 23 0 player 0"), 605) << output;
    const TScreenshot dark = Shot(800);
    for (const TDockButton& button : kDock) {
        SCOPED_TRACE(button.face);
        const TFit fit = FitFace(dark, button);
        EXPECT_NEAR(fit.factor, 1.0, 0.1);
        EXPECT_LT(fit.residual, 16.0);
        EXPECT_GT(fit.correlation, 0.9);
    }
    EXPECT_TRUE(ShowsText(dark, {0, 690, 140, 26}, {"Money: 0"}));
}

// Under the attic's title card the veil dims every button of the dock alike (none twice as much as another),
// all of them still dimmed, under the card; and the room's five things to find are dimmed as the room
// around them, none drawn over the veil.
TEST_F(DialogLayersRun, UnderTheTitleCardEveryButtonIsDimmedAlikeAndTheThingsWithTheRoom) {
    const std::string script = Script(std::string(kNewPlayer) + kPlay + kAtticSpot + Click(700, 512, 364));
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=690,780"), 0) << output;
    const int card = TraceFrame("dialog title_game_dialog");
    ASSERT_GT(card, 605) << output;
    ASSERT_LT(card, 690) << output;
    ASSERT_GE(TraceFrameFrom("dialog none", card), 700) << output;
    const TScreenshot veiled = Shot(690), clear = Shot(780);
    std::vector<double> factors;
    for (const TDockButton& button : kDock) {
        SCOPED_TRACE(button.face);
        const TFit fit = FitFace(veiled, button);
        EXPECT_GT(fit.correlation, 0.9);
        EXPECT_LT(fit.factor, 0.75) << "under the veil";
        factors.push_back(fit.factor);
        EXPECT_NEAR(FitFace(clear, button).factor, 1.0, 0.1) << "bright once the card is closed";
    }
    const auto [low, high] = std::minmax_element(factors.begin(), factors.end());
    EXPECT_LT(*high - *low, 0.08) << "dimmed from " << *low << " to " << *high;

    // The apple, the gold star, the blue book, the cup and the bottle, and two places of the wall.
    const TArea things[] = {
        {155, 320, 20, 20}, {835, 347, 20, 20}, {712, 430, 40, 20}, {420, 522, 52, 46}, {240, 150, 28, 70}};
    const TArea wall[] = {{430, 400, 40, 30}, {930, 230, 40, 40}};
    const double room = FitShots(veiled, clear, wall[0]).factor;
    EXPECT_LT(room, 0.75) << "the room is dimmed";
    EXPECT_NEAR(FitShots(veiled, clear, wall[1]).factor, room, 0.05);
    for (const TArea& thing : things) {
        const TFit fit = FitShots(veiled, clear, thing);
        EXPECT_NEAR(fit.factor, room, 0.06) << "the thing at " << thing.x << "," << thing.y;
        EXPECT_GT(fit.correlation, 0.9) << "the thing at " << thing.x << "," << thing.y;
    }
}

// Escape in the attic closes what is shown on top and nothing more: the title card, the guide, the level
// map, the laboratory, the notes (shown once their opening animation has played; they close only through
// their own request) and the skip question over the safe's window; each time the room shows again where the
// dialog was and the in-game menu does not open. The developer's list of games (the key G with cheats on)
// stays under Escape and closes by its button. The shop's Escape is its cancel: it leaves the room for the
// main menu.
TEST_F(DialogLayersRun, EscapeClosesTheTopDialogOfTheRoom) {
    std::string script = std::string(kNewPlayer) + kPlay + kAtticSpot + Key(680, "Escape");
    // The guide, the level map, the laboratory and the notes, each opened by its button and closed by
    // Escape 40 frames later.
    script += Click(720, 992, 560) + Key(760, "Escape") + Click(800, 932, 620) + Key(840, "Escape") +
              Click(880, 872, 620) + Key(920, "Escape") + Click(960, 992, 620) + Key(1000, "Escape");
    // The list of games: Escape, then its Close button.
    script += Key(1060, "G") + Key(1100, "Escape") + Click(1130, 512, 551);
    // The strongbox opens the safe; its skip button, charged, asks; Escape; the window's close button.
    script += Click(1170, 896, 512) + Click(1370, 340, 178) + Key(1400, "Escape") + Click(1440, 684, 178);
    // The shop, and Escape.
    script += Click(1500, 812, 620) + Key(1540, "Escape");
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1760 QEL_SCREENSHOTS=670,700,715,740,780,820,860,900,940,"
                                   "990,1020,1080,1120,1150,1360,1390,1420,1530,1750",
                  "cheats_on"),
              0)
        << output;
    EXPECT_EQ(TraceFrame("dialog menu_dialog"), -1) << "the in-game menu never opened\n" << output;
    EXPECT_EQ(TraceFrame("dialog exit_dialog"), -1) << output;
    const TScreenshot room = Shot(715);

    const struct Case {
        const char* dialog;
        int escape;
        int open, closed; // the frames of the shots with the dialog and after Escape
        TTextBox words;
        std::vector<std::string> phrases;
        TArea place; // where the dialog covers the room
    } cases[] = {
        {"title_game_dialog", 680, 670, 700, {262, 256, 500, 70}, {"The attic"}, {262, 250, 500, 140}},
        {"strategy_guide",
         760,
         740,
         780,
         {112, 620, 800, 44},
         {"Back", "Close", "Next"},
         {150, 120, 620, 480}},
        {"map_levels_dialog", 840, 820, 860, {312, 30, 400, 40}, {"Level map"}, {150, 120, 620, 480}},
        {"laboratory_dialog", 920, 900, 940, {312, 16, 400, 40}, {"Laboratory"}, {150, 120, 620, 480}},
        // The notes' Back and Next cannot be used on their only page: their captions are dimmed.
        {"notepad_dialog", 1000, 990, 1020, {240, 564, 540, 34}, {"Close"}, {240, 200, 540, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const int opened = TraceFrame(std::string("dialog ") + c.dialog);
        ASSERT_GT(opened, 0) << output;
        EXPECT_LT(opened, c.open) << output;
        const int gone = TraceFrameFrom("dialog none", opened);
        EXPECT_GE(gone, c.escape) << output;
        EXPECT_LE(gone, c.escape + 3) << output;
        const TScreenshot open = Shot(c.open), closed = Shot(c.closed);
        EXPECT_TRUE(ShowsText(open, c.words, c.phrases));
        EXPECT_FALSE(ShowsText(closed, c.words, c.phrases));
        EXPECT_TRUE(ShowsAsIn(closed, room, c.place)) << "the room where the dialog was";
    }

    // The list of games: still there after Escape, gone after its button.
    const int list = TraceFrame("dialog show_all_game_dialog");
    ASSERT_GE(list, 1060) << output;
    EXPECT_GE(TraceFrameFrom("dialog none", list), 1130) << output;
    const TTextBox listButton = {412, 530, 200, 44};
    EXPECT_TRUE(ShowsText(Shot(1080), listButton, {"Close"}));
    EXPECT_TRUE(ShowsText(Shot(1120), listButton, {"Close"})) << "the list stays under Escape";
    EXPECT_TRUE(ShowsAsIn(Shot(1150), room, {240, 200, 540, 340}));

    // The skip question: closed by Escape, the safe's window still open under it.
    const int asked = TraceFrame("dialog skip_minigame_confirm_dialog");
    ASSERT_GE(asked, 1370) << output;
    EXPECT_EQ(TraceFrameFrom("dialog none", asked), 1400) << output;
    EXPECT_GE(TraceFrame("window 3 closed"), 1440) << "Escape left the window open\n" << output;
    const TTextBox question = {262, 306, 500, 70};
    EXPECT_TRUE(ShowsText(Shot(1390), question, {"Skip this puzzle?"}));
    EXPECT_FALSE(ShowsText(Shot(1420), question, {"Skip this puzzle?"}));
    EXPECT_TRUE(ShowsAsIn(Shot(1420), Shot(1360), {330, 300, 360, 140})) << "the window as it was";

    // The shop: Escape is its cancel, the room is left for the main menu.
    const int shop = TraceFrame("dialog shop_dialog");
    ASSERT_GE(shop, 1500) << output;
    EXPECT_EQ(TraceFrameFrom("dialog none", shop), 1540) << output;
    EXPECT_GT(TraceFrameFrom("scene 1", 1540), 1540) << output;
    EXPECT_TRUE(ShowsText(Shot(1530), {312, 0, 400, 60}, {"Shop and garden"}));
    const TScreenshot menu = Shot(1750);
    EXPECT_FALSE(ShowsText(menu, {312, 0, 400, 60}, {"Shop and garden"}));
    EXPECT_TRUE(ShowsText(menu, {408, 306, 208, 32}, {"Play"}));
    EXPECT_TRUE(ShowsText(menu, {766, 306, 208, 32}, {"Extras"}));
}

// The level map, opened by its dock button in the attic, closes by its own OK button: the room shows again
// where it was.
TEST_F(DialogLayersRun, TheLevelMapClosesByItsOkButton) {
    const std::string script = std::string(kNewPlayer) + kPlay + kAtticSpot + Key(680, "Escape") +
                               Click(720, 932, 620) + Click(780, 457 + 55, 660 + 18);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=830 QEL_SCREENSHOTS=715,760,820"), 0) << output;
    const int opened = TraceFrame("dialog map_levels_dialog");
    ASSERT_GE(opened, 720) << output;
    ASSERT_LT(opened, 760) << output;
    const int gone = TraceFrameFrom("dialog none", opened);
    EXPECT_GE(gone, 780) << output;
    EXPECT_LE(gone, 783) << output;
    const TTextBox title = {312, 30, 400, 40};
    EXPECT_TRUE(ShowsText(Shot(760), title, {"Level map"}));
    EXPECT_FALSE(ShowsText(Shot(820), title, {"Level map"}));
    EXPECT_TRUE(ShowsAsIn(Shot(820), Shot(715), {150, 120, 620, 480})) << "the room where the map was";
}

// The word search's "How to play" card closes by Escape, and the in-game menu does not open over it.
TEST_F(DialogLayersRun, EscapeClosesTheHowToPlayCard) {
    const std::string script =
        Script(std::string(kNewPlayer) + kPlay + kStudySpot + Click(760, 812, 500) + Key(800, "Escape"));
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=840 QEL_SCREENSHOTS=750,790,830"), 0) << output;
    EXPECT_EQ(TraceFrame("dialog menu_dialog"), -1) << output;
    const int card = TraceFrame("dialog minigame_help_dialog");
    ASSERT_GE(card, 760) << output;
    EXPECT_EQ(TraceFrameFrom("dialog none", card), 800) << output;
    const TTextBox words = {312, 200, 400, 40};
    EXPECT_TRUE(ShowsText(Shot(790), words, {"How to play"}));
    EXPECT_FALSE(ShowsText(Shot(830), words, {"How to play"}));
    EXPECT_TRUE(ShowsAsIn(Shot(830), Shot(750), {312, 184, 400, 300}));
}

// In the main menu Escape closes the extras, the achievements and the mini-games, each shown on top, and
// the menu shows again where they were.
TEST_F(DialogLayersRun, EscapeClosesTheMainMenusGalleries) {
    const std::string script =
        Script(std::string(kNewPlayer) + Click(480, 870, 322) + Key(560, "Escape") + Click(600, 870, 378) +
               Key(690, "Escape") + Click(800, 870, 490) + Key(880, "Escape"));
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=960 QEL_SCREENSHOTS=470,550,580,680,790,870,950"), 0) << output;
    EXPECT_EQ(TraceFrame("dialog exit_dialog"), -1) << output;
    const TScreenshot menu = Shot(470);
    const struct Case {
        const char* dialog;
        int escape;
        int open, closed;
        TTextBox words;
        const char* phrase;
    } cases[] = {
        {"extra_dialog", 560, 550, 580, {112, 84, 800, 60}, "Extras"},
        {"achievements_dialog", 690, 680, 790, {312, 190, 400, 40}, "Achievements"},
        {"mini_games_dialog", 880, 870, 950, {212, 144, 600, 50}, "Mini-games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const int opened = TraceFrame(std::string("dialog ") + c.dialog);
        ASSERT_GT(opened, 0) << output;
        EXPECT_LT(opened, c.open) << output;
        const int closed = TraceFrameFrom("dialog none", opened);
        EXPECT_GE(closed, c.escape) << output;
        EXPECT_LT(closed, c.closed) << output;
        EXPECT_TRUE(ShowsText(Shot(c.open), c.words, {c.phrase}));
        EXPECT_FALSE(ShowsText(Shot(c.closed), c.words, {c.phrase}));
        // The menu's column of buttons, which every one of them covers (the backdrop's lights move).
        EXPECT_TRUE(ShowsAsIn(Shot(c.closed), menu, {402, 300, 220, 324})) << "the menu where the dialog was";
    }
}

// The settings' "Change" shows the difficulty offer over the settings, in the main menu and in a room (the
// in-game menu's settings): it reads its question and the difficulties; Hard and Start close it, the
// settings then read the new difficulty and their OK answers.
TEST_F(DialogLayersRun, TheDifficultyOfferShowsOverTheSettingsInTheMenuAndInARoom) {
    // Settings, Change; Hard, Start; OK — at the frame given.
    const auto change = [](int at) {
        return Click(at + 40, 567, 520) + Click(at + 80, 434, 390) + Click(at + 110, 512, 472) +
               Click(at + 150, 417, 582);
    };
    const TTextBox offer = {312, 264, 400, 240}, difficulty = {352, 506, 140, 28};
    const std::vector<std::string> offered = {"Choose a difficulty", "Easy", "Normal", "Hard"};
    struct Place {
        const char* what;
        std::string script;
        int settings; // the frame of the click that opens the settings
    };
    const Place places[] = {
        {"the main menu", std::string(kNewPlayer) + Click(500, 512, 490) + change(500), 500},
        {"a room",
         std::string(kNewPlayer) + kPlay + kAtticSpot + Click(680, 512, 364) + Key(705, "Escape") +
             Key(720, "Escape") + Click(760, 592, 304) + change(760),
         760},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // A new player in each place.
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        const int at = place.settings;
        const std::string shots = std::to_string(at + 30) + "," + std::to_string(at + 70) + "," +
                                  std::to_string(at + 140) + "," + std::to_string(at + 180);
        ASSERT_EQ(Run(Script(place.script) + "QEL_MAX_FRAMES=" + std::to_string(at + 200) +
                      " QEL_SCREENSHOTS=" + shots),
                  0)
            << output;
        const int settings = TraceFrame("dialog setting_dialog");
        ASSERT_GT(settings, at) << output;
        const int asked = TraceFrame("dialog offer_dialog");
        ASSERT_GT(asked, at + 40) << output;
        EXPECT_LT(asked, at + 70) << output;
        EXPECT_EQ(TraceFrameFrom("dialog setting_dialog", asked), at + 110 + 3) << output;
        const int closed = TraceFrameFrom("dialog none", asked);
        EXPECT_GE(closed, at + 150) << "the settings' OK answers\n" << output;
        EXPECT_LT(closed, at + 160) << output;

        EXPECT_FALSE(ShowsText(Shot(at + 30), offer, {"Choose a difficulty"})) << "not before Change";
        EXPECT_TRUE(ShowsText(Shot(at + 70), offer, offered));
        EXPECT_TRUE(ShowsText(Shot(at + 30), difficulty, {"easy"}));
        const TScreenshot chosen = Shot(at + 140);
        EXPECT_FALSE(ShowsText(chosen, offer, {"Choose a difficulty"}));
        EXPECT_TRUE(ShowsText(chosen, difficulty, {"hard"}));
        EXPECT_FALSE(ShowsText(Shot(at + 180), difficulty, {"hard"})) << "the settings closed";
    }
}

} // namespace
