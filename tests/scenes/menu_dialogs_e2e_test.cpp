// The real program on the demo data, driven from the main menu: the settings dialog's music slider is
// heard at once (the mixer's level follows) and Cancel keeps it, full screen goes on and off from its box
// with every later click still hitting, the difficulty is offered again with the custom one; the records
// table shows the new player, and after a level shows what the level added; the help book turns a page;
// Play over the saved adventure asks first, with the picture the last save kept; Escape closes the dialog
// shown on top, or asks whether to leave.
#include "engine/image_codec.h"
#include "fixtures/demo_pack.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first start's name dialog (field, a name, OK), at the demo layout's places.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

class MenuDialogsRun : public GameRunTest {
protected:
    // A point of the screen shows the help page's picture at a point of the page (the page stands at
    // 232, 194 on the screen). The book ships in the demo's pack.
    void ExpectHelpPage(const TScreenshot& shot, const char* page, int px, int py) {
        const std::string bytes = DemoPackEntry(QEL_GAME_PROGRAM, std::string("Data/Scripts/Help/") + page);
        qelimage::Image picture;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << page;
        const uint32_t argb = picture.pixels[static_cast<size_t>(py) * picture.info.width + px];
        const int expected[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                                 static_cast<int>(argb & 0xFF)};
        int seen[3] = {0, 0, 0};
        ASSERT_TRUE(shot.Pixel(232 + px, 194 + py, &seen[0], &seen[1], &seen[2]));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], expected[i], 16) << page << " channel " << i;
    }
};

TEST_F(MenuDialogsRun, SettingsRecordsAndHelpFromTheMenu) {
    const std::string script =
        std::string(kNewPlayer) +
        "# Settings; the music slider to 40 %\n470 click 512 490\n490 click 472 212\n"
        "# full screen on, then off again by the same box\n510 click 254 406\n540 click 254 406\n"
        "# the difficulty again: Change, the custom box, its OK, the offer's OK\n"
        "570 click 567 520\n590 click 434 422\n610 click 437 472\n630 click 512 472\n"
        "# Cancel\n660 click 607 582\n"
        "# Best players, then its Close\n690 click 512 546\n720 click 512 582\n"
        "# How to play (after the menu's fade), Next, Close\n750 click 512 602\n850 click 727 582\n"
        "920 click 512 582\n";
    ASSERT_EQ(
        Run(Script(script) + "QEL_DESKTOP_SIZE=1920x1080 QEL_MAX_FRAMES=950 QEL_SCREENSHOTS=530,560,840,900"),
        0)
        << output;

    // The dialogs open and close at the clicks.
    const struct {
        const char* line;
        int from, to;
    } steps[] = {{"dialog setting_dialog", 470, 475},
                 {"dialog offer_dialog", 570, 575},
                 {"dialog CustomDifficlutyDialog", 590, 595},
                 {"dialog offer_dialog", 610, 615},
                 {"dialog setting_dialog", 630, 635},
                 {"dialog none", 660, 665},
                 {"dialog records", 690, 695},
                 {"dialog none", 720, 725},
                 {"dialog help_global", 751, 840},
                 {"dialog none", 920, 925}};
    int after = 460;
    for (const auto& step : steps) {
        const int frame = TraceFrameFrom(step.line, after);
        EXPECT_GE(frame, step.from) << step.line << "\n" << output;
        EXPECT_LE(frame, step.to) << step.line << "\n" << output;
        if (frame != -1)
            after = frame + 1;
    }

    // The mixer plays the music at the profile's 70 from the start, follows the slider down to 40 at once,
    // and Cancel keeps it there.
    const auto levels = Lines("music volume ");
    ASSERT_FALSE(levels.empty()) << output;
    EXPECT_EQ(levels.front().second, "70") << output;
    EXPECT_LT(levels.front().first, 470) << output;
    EXPECT_EQ(levels.back().second, "40") << output;
    EXPECT_GE(levels.back().first, 490) << output;
    EXPECT_LT(levels.back().first, 510) << "the level follows at once\n" << output;

    // The box switched the window to full screen (the picture scaled onto the 1920 x 1080 desktop) and back.
    const TScreenshot full = Shot(530), windowed = Shot(560);
    EXPECT_EQ(full.width, 1440);
    EXPECT_EQ(full.height, 1080);
    EXPECT_EQ(windowed.width, 1024);
    EXPECT_EQ(windowed.height, 768);
    // The dialog as the player reads it: its caption, the sliders' labels and the levels of the two with
    // one (the music at the slider's 40 %), the boxes' labels and the difficulty chosen.
    EXPECT_TRUE(ShowsText(windowed, {220, 155, 580, 40}, {"Settings"}));
    EXPECT_TRUE(
        ShowsText(windowed, {236, 195, 150, 175}, {"Music", "Sounds", "Effects", "Surroundings", "Voices"}));
    EXPECT_TRUE(ShowsText(windowed, {600, 195, 60, 70}, {"40 80"}));
    // The play mode's boxes say what they choose: how many like gems in a row the helper match board takes.
    EXPECT_TRUE(
        ShowsText(windowed, {236, 390, 620, 145},
                  {"Full screen", "Special effects", "Gems: rows of 3", "Wide screen", "Relaxed play",
                   "Gems: rows of 4", "Game cursor", "Play-back", "Gems: rows of 5", "Difficulty: easy"}));

    // The records table shows the new player with nothing played yet.
    EXPECT_EQ(TraceFrame("record 01 Anna 0 00:00:00"), TraceFrame("dialog records")) << output;
    EXPECT_EQ(TraceFrame("record 02", 0), -1) << output;

    // The help book shows its first page, then the second after Next.
    ExpectHelpPage(Shot(840), "page1.png", 280, 110);
    ExpectHelpPage(Shot(900), "page2.png", 280, 110);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// Escape in the main menu closes the dialog shown on top: the settings (as their Cancel, which keeps the
// music slider's 40 and writes it to the player's file), the records and the help book; with nothing
// shown it asks whether to leave, and a second Escape closes that question. Started again, the music
// plays at the 40 kept.
TEST_F(MenuDialogsRun, EscapeClosesTheShownDialogAndOtherwiseAsksToLeave) {
    const std::string script = std::string(kNewPlayer) +
                               "# Settings, the music slider to 40 %, Escape\n470 click 512 490\n"
                               "490 click 472 212\n520 key escape\n"
                               "# Escape opens the question to leave, Escape closes it\n550 key escape\n"
                               "580 key escape\n"
                               "# Best players, Escape\n600 click 512 546\n630 key escape\n"
                               "# How to play (after the menu's fade), Escape\n660 click 512 602\n"
                               "780 key escape\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=880"), 0) << output;
    const struct {
        const char* line;
        int from, to;
    } steps[] = {{"dialog setting_dialog", 470, 475}, {"dialog none", 520, 522},
                 {"dialog exit_dialog", 550, 552},    {"dialog none", 580, 582},
                 {"dialog records", 600, 605},        {"dialog none", 630, 632},
                 {"dialog help_global", 661, 779},    {"dialog none", 780, 870}};
    int after = 460;
    for (const auto& step : steps) {
        const int frame = TraceFrameFrom(step.line, after);
        EXPECT_GE(frame, step.from) << step.line << "\n" << output;
        EXPECT_LE(frame, step.to) << step.line << "\n" << output;
        if (frame != -1)
            after = frame + 1;
    }
    EXPECT_EQ(TraceFrame("scene 4"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    const auto levels = Lines("music volume ");
    ASSERT_FALSE(levels.empty()) << output;
    EXPECT_EQ(levels.back().second, "40") << output;

    // The next start plays the music at the 40 kept by the Escape.
    ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=480"), 0) << output;
    const auto again = Lines("music volume ");
    ASSERT_FALSE(again.empty()) << output;
    EXPECT_EQ(again.front().second, "40") << output;
    EXPECT_EQ(again.back().second, "40") << output;
}

TEST_F(MenuDialogsRun, ALevelPlayedShowsInTheRecordsAndPlayAsksFirst) {
    // The demo room played to its end (the finds of the play-through, a click on its closing picture, the
    // level end's Continue, which leads on to the cottage); the cottage's map's menu button, and Best
    // players in the main menu that follows.
    std::string lines = std::string(kNewPlayer) + "470 click 512 322\n560 click 512 364\n606 click 512 364\n";
    const struct {
        int frame, x, y;
    } finds[] = {{750, 164, 324}, {770, 732, 442}, {810, 444, 542}, {870, 846, 356}, {1140, 254, 182}};
    for (const auto& f : finds)
        lines += std::to_string(f.frame) + " click " + std::to_string(f.x) + " " + std::to_string(f.y) + "\n";
    lines += "1250 click 512 444\n1300 click 512 444\n1420 click 73 721\n1520 click 512 546\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1550"), 0) << output;
    ASSERT_NE(TraceFrame("location loaded Cottage"), -1) << output;
    const int menuAgain = TraceFrame("scene 1", 1);
    ASSERT_GT(menuAgain, 1420) << output;
    const int records = TraceFrame("dialog records");
    ASSERT_GT(records, 1520) << output;
    const auto rows = Lines("record ");
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0].first, records);
    // "01 Anna <score> <h:m:s>": the time the level took is in the table now.
    std::istringstream row(rows[0].second);
    std::string place, name, score, time;
    row >> place >> name >> score >> time;
    EXPECT_EQ(place, "01");
    EXPECT_EQ(name, "Anna");
    ASSERT_EQ(time.size(), 8u) << rows[0].second;
    const int seconds = std::atoi(time.substr(0, 2).c_str()) * 3600 +
                        std::atoi(time.substr(3, 2).c_str()) * 60 + std::atoi(time.substr(6, 2).c_str());
    // The score of the attic, played to its end, is the player's; the time counts the play in the location
    // the player is in, the cottage, entered afresh (moving on keeps the score, not the time).
    EXPECT_GT(std::atoi(score.c_str()), 0) << rows[0].second;
    EXPECT_GE(seconds, 0) << rows[0].second;
    EXPECT_LE(seconds, 5) << rows[0].second;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // The last save kept the picture of the room in the player's folder.
    const fs::path screen =
        home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles" / "Anna" / "screen";
    TScreenshot saved;
    ASSERT_TRUE(ReadScreenshot(screen, &saved)) << screen;
    EXPECT_EQ(saved.height, 768);

    // Started again, Play goes on in the cottage without a question (none of its rooms is under way): its
    // first room is entered (its hidden-things card put away) and left through the in-game menu.
    ASSERT_EQ(Run(Script("470 click 512 322\n560 click 334 332\n620 click 600 146\n660 click 992 680\n"
                         "700 click 592 404\n") +
                  "QEL_MAX_FRAMES=800"),
              0)
        << output;
    EXPECT_EQ(TraceFrame("dialog play_game_confirm_dialog"), -1) << output;
    ASSERT_NE(TraceFrame("playing 71 0 player 0"), -1) << output;
    ASSERT_GT(TraceFrame("scene 1", 1), 700) << output;

    // Started once more, Play asks before the saved adventure, showing the picture of the last save; Back
    // closes the question.
    const std::string again =
        Script("470 click 512 322\n500 click 637 472\n") + "QEL_MAX_FRAMES=520 QEL_SCREENSHOTS=490";
    ASSERT_EQ(Run(again), 0) << output;
    const int asked = TraceFrame("dialog play_game_confirm_dialog");
    EXPECT_GE(asked, 470) << output;
    EXPECT_LE(asked, 475) << output;
    EXPECT_GE(TraceFrameFrom("dialog none", asked), 500) << output;
    EXPECT_LE(TraceFrameFrom("dialog none", asked), 505) << output;
    EXPECT_EQ(TraceFrame("scene 4"), -1) << output;
    const TScreenshot withPicture = Shot(490);

    // Without the file the question shows no picture there: the picture area differs from before.
    fs::remove(screen);
    ASSERT_EQ(Run(again), 0) << output;
    EXPECT_GE(TraceFrame("dialog play_game_confirm_dialog"), 470) << output;
    const TScreenshot withoutPicture = Shot(490);
    // The picture widget: 128 x 96 at (136, 16) of the dialog at (312, 264).
    long difference = 0;
    for (int y = 280; y < 376; y += 4)
        for (int x = 448; x < 576; x += 4) {
            int a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
            ASSERT_TRUE(withPicture.Pixel(x, y, &a[0], &a[1], &a[2]));
            ASSERT_TRUE(withoutPicture.Pixel(x, y, &b[0], &b[1], &b[2]));
            for (int i = 0; i < 3; ++i)
                difference += std::abs(a[i] - b[i]);
        }
    // 768 points of three channels: on average more than 10 apart.
    EXPECT_GT(difference, 768L * 3 * 10) << "the saved picture is drawn in the question";
}

} // namespace
