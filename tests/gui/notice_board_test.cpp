// The notice board shows each notice for its time, one after another, repeats none that is already
// showing or waiting, keeps a bounded queue and fades at both ends; ShowPlayerNotice reaches it only while
// it is installed.
#include "gui/notice_board.h"
#include "support/player_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class NoticeBoardTest : public ::testing::Test {
protected:
    void TearDown() override { SetPlayerNoticeSink(nullptr); }

    // Steps the board in 0.1 s frames for the given seconds; returns the notices shown, in order of
    // their first appearance.
    std::vector<std::string> Run(float seconds) {
        std::vector<std::string> seen;
        for (float t = 0.0f; t < seconds; t += 0.1f) {
            if (!board.Current().empty() && (seen.empty() || seen.back() != board.Current()))
                seen.push_back(board.Current());
            board.Update(0.1f);
        }
        return seen;
    }

    CNoticeBoard board;
};

TEST_F(NoticeBoardTest, NoticesShowOneAfterAnotherForTheirTime) {
    board.ShowNotice("first");
    board.ShowNotice("second");
    EXPECT_EQ(board.Current(), "first");
    EXPECT_EQ(board.Waiting(), 1u);
    board.Update(CNoticeBoard::kShowSeconds - 0.5f);
    EXPECT_EQ(board.Current(), "first");
    board.Update(0.6f);
    EXPECT_EQ(board.Current(), "second");
    EXPECT_EQ(board.Waiting(), 0u);
    board.Update(CNoticeBoard::kShowSeconds + 0.1f);
    EXPECT_TRUE(board.Current().empty());
    EXPECT_EQ(board.Opacity(), 0.0f);
}

TEST_F(NoticeBoardTest, RepeatsAndEmptyTextsAreNotQueued) {
    struct Case {
        std::vector<std::string> shown;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"a", "a", "a"}, {"a"}},
        {{"a", "b", "b"}, {"a", "b"}},
        // A text equal to the one still shown is not repeated either.
        {{"a", "b", "a"}, {"a", "b"}},
        {{"a", "b", "c", "b"}, {"a", "b", "c", "b"}},
        {{"", "a", ""}, {"a"}},
    };
    for (const Case& c : cases) {
        board.Reset();
        for (const std::string& text : c.shown)
            board.ShowNotice(text);
        EXPECT_EQ(Run(30.0f), c.expected);
    }
}

TEST_F(NoticeBoardTest, QueueIsBoundedAndResetEmptiesIt) {
    for (int i = 0; i < 10; ++i)
        board.ShowNotice("notice " + std::to_string(i));
    EXPECT_EQ(board.Waiting(), CNoticeBoard::kMaxWaiting);
    const std::vector<std::string> seen = Run(60.0f);
    ASSERT_EQ(seen.size(), CNoticeBoard::kMaxWaiting + 1);
    EXPECT_EQ(seen.front(), "notice 0");
    EXPECT_EQ(seen.back(), "notice " + std::to_string(CNoticeBoard::kMaxWaiting));
    board.ShowNotice("x");
    board.ShowNotice("y");
    board.Reset();
    EXPECT_TRUE(board.Current().empty());
    EXPECT_EQ(board.Waiting(), 0u);
}

TEST_F(NoticeBoardTest, FadesInAndOut) {
    board.ShowNotice("fading");
    EXPECT_EQ(board.Opacity(), 0.0f);
    board.Update(CNoticeBoard::kFadeSeconds / 2.0f);
    EXPECT_NEAR(board.Opacity(), 0.5f, 1e-4f);
    board.Update(1.0f);
    EXPECT_EQ(board.Opacity(), 1.0f);
    board.Update(CNoticeBoard::kShowSeconds - 1.0f - CNoticeBoard::kFadeSeconds);
    EXPECT_NEAR(board.Opacity(), 0.5f, 1e-3f);
}

TEST_F(NoticeBoardTest, PlayerNoticesReachTheInstalledBoardOnly) {
    ShowPlayerNotice("before");
    EXPECT_TRUE(board.Current().empty());
    SetPlayerNoticeSink(&board);
    ShowPlayerNotice("The game could not be saved");
    EXPECT_EQ(board.Current(), "The game could not be saved");
    SetPlayerNoticeSink(nullptr);
    ShowPlayerNotice("after");
    EXPECT_EQ(board.Waiting(), 0u);
}

// A notice is wrapped at its spaces into lines no wider than the width, its own line breaks kept; only a
// word that alone is wider (a long path) is shortened, keeping its end from a '/' behind "...". Each
// character is 10 wide here.
TEST(LayNoticeLines, ProseWrapsAndOnlyAWordTooWideLosesItsStart) {
    const auto width = [](const std::wstring& s) { return 10.0f * static_cast<float>(s.size()); };
    const struct {
        std::wstring text;
        float max;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"Saved as /a/b/song.wav", 300.0f, {L"Saved as /a/b/song.wav"}},
        {L"Saved as /home/player/Documents/Game/song.wav",
         300.0f,
         {L"Saved as", L".../Documents/Game/song.wav"}},
        {L"Saved as /home/player/Documents/Game/song.wav", 200.0f, {L"Saved as", L".../Game/song.wav"}},
        {L"Saved as /home/player/Documents/Game/song.wav", 160.0f, {L"Saved as", L".../song.wav"}},
        {L"The file could not be saved: the folder is full.",
         200.0f,
         {L"The file could not", L"be saved: the folder", L"is full."}},
        {L"One line\nand another one", 100.0f, {L"One line", L"and", L"another", L"one"}},
        {L"abcdefghij", 70.0f, {L"...ghij"}},
        {L"abcdefghij", 20.0f, {L"..."}},
        {L"", 10.0f, {L""}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const std::vector<std::wstring> lines = LayNoticeLines(c.text, c.max, width);
        EXPECT_EQ(lines, c.lines);
        for (const std::wstring& line : lines)
            EXPECT_LE(width(line), std::max(c.max, width(L"...")));
    }
}

} // namespace
