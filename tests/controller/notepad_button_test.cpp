// The notepad button: the flash on a new page (add or add2 by the reading button), its end, the opening and
// closing animations and the notepad's own button.
#include "controller/notepad_button.h"
#include "controller/play_state.h"
#include "fixtures/play_state_reset.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The tests drive a CNotepadButton through a host kept in memory, which records the drawn buttons,
// the playing animations and a log of plays and sounds in call order. The fixture gives the button
// four different animation ids, so a logged or playing id tells which animation was chosen. No
// time runs in the fake: a test ends a flash by putting its id into passEnds, and an opening or
// closing by erasing its id from playing. The next UpdateNotepadAnimation then lets the button
// react.
class FakeNotepadHost : public INotepadButtonHost {
public:
    std::set<std::string> buttons{"NotepadBtn", "NotepadBtnReading"};
    std::map<std::string, bool> drawn{{"NotepadBtn", true}, {"NotepadBtnReading", false}};
    bool dialog = true;
    bool ownButton = false;
    int showOwn = 0;
    std::vector<std::string> log;
    std::set<int> playing;
    // Ids whose Advance reports the end of a pass. An id stays here until the test takes it out,
    // so the end is reported again on each update.
    std::set<int> passEnds;

    bool ButtonExists(const char* name) override { return buttons.count(name) > 0; }
    // The map's index operator adds an absent name as false, so an unknown button counts as not
    // drawn.
    bool IsDrawn(const char* name) override { return drawn[name]; }
    void Show(const char* name, bool shown) override {
        if (buttons.count(name))
            drawn[name] = shown;
    }
    bool DialogExists() override { return dialog; }
    bool DialogHasOwnButton() override { return ownButton; }
    void SetShowOwnButton() override { ++showOwn; }
    void RewindAndPlay(int id) override {
        // An id of -1 stands for no animation and leaves neither a playing id nor a log entry.
        if (id != -1) {
            playing.insert(id);
            log.push_back("play " + std::to_string(id));
        }
    }
    void Stop(int id) override { playing.erase(id); }
    bool Advance(int id, float) override { return passEnds.count(id) > 0; }
    bool IsPlaying(int id) override { return playing.count(id) > 0; }
    void PlaySound(const char* name) override { log.push_back(name); }
};

class NotepadButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayState();
        button.animAdd = 1;
        button.animAdd2 = 2;
        button.animOpen = 3;
        button.animClose = 4;
    }
    void TearDown() override { ResetPlayState(); }
    FakeNotepadHost host;
    // Declared after host, so the host exists when its address is taken and is destroyed after the
    // button.
    CNotepadButton button{&host};
};

TEST_F(NotepadButtonTest, FlashUsesAddOrAdd2ByTheReadingButton) {
    const std::vector<std::tuple<bool, int, std::string>> table = {{false, 1, "play 1"}, {true, 2, "play 2"}};
    for (const auto& [readingDrawn, kind, played] : table) {
        // Both rows use the same button, and the first flash is still running when the second
        // starts. The log and the drawn flags must be put back, because a flash hides both
        // buttons.
        host.log.clear();
        host.drawn = {{"NotepadBtn", true}, {"NotepadBtnReading", readingDrawn}};
        button.FlashNotepadButton();
        EXPECT_EQ(button.animKind, kind);
        EXPECT_TRUE(button.flashing);
        EXPECT_EQ(host.log, (std::vector<std::string>{played, "add_to_notebook"}));
        EXPECT_FALSE(host.drawn["NotepadBtn"]);
        EXPECT_FALSE(host.drawn["NotepadBtnReading"]);
    }
}

TEST_F(NotepadButtonTest, FlashWithoutItsAnimationChangesNothing) {
    // Only the add animation is removed: the reading button is not drawn, so add2 would not be
    // chosen anyway.
    button.animAdd = -1;
    button.FlashNotepadButton();
    EXPECT_FALSE(button.flashing);
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(host.drawn["NotepadBtn"]);
}

TEST_F(NotepadButtonTest, FlashEndsWithItsPassUnlessTheToolbarIsLocked) {
    button.FlashNotepadButton();
    button.UpdateNotepadAnimation(0.1f);
    EXPECT_TRUE(button.flashing);
    host.passEnds = {1};
    // The pass has ended, but a locked toolbar holds the flash; the first update after unlocking
    // ends it and shows the button.
    g_PlayState.toolbarLocked = true;
    button.UpdateNotepadAnimation(0.1f);
    EXPECT_TRUE(button.flashing);
    g_PlayState.toolbarLocked = false;
    button.UpdateNotepadAnimation(0.1f);
    EXPECT_FALSE(button.flashing);
    EXPECT_TRUE(host.drawn["NotepadBtn"]);
}

TEST_F(NotepadButtonTest, OpeningAndClosingAnimateAndEndOnTheRightButton) {
    // The opening animates only while "NotepadBtn" is hidden, so it is hidden first.
    host.drawn["NotepadBtn"] = false;
    button.OnNotepadOpening();
    EXPECT_EQ(button.animKind, CNotepadButton::KindOpen);
    EXPECT_TRUE(host.IsPlaying(3));
    host.playing.erase(3);
    button.UpdateNotepadAnimation(0.1f);
    EXPECT_FALSE(button.flashing);
    EXPECT_TRUE(host.drawn["NotepadBtn"]);

    button.ShowNotepadReadingButton();
    EXPECT_EQ(button.animKind, CNotepadButton::KindClose);
    host.playing.erase(4);
    button.UpdateNotepadAnimation(0.1f);
    EXPECT_TRUE(host.drawn["NotepadBtnReading"]);

    // Without a close animation the two buttons swap within the call itself, with no update
    // needed.
    button.animClose = -1;
    host.drawn = {{"NotepadBtn", true}, {"NotepadBtnReading", false}};
    button.ShowNotepadReadingButton();
    EXPECT_TRUE(host.drawn["NotepadBtnReading"]);
    EXPECT_FALSE(host.drawn["NotepadBtn"]);
}

TEST_F(NotepadButtonTest, OpeningWithTheDialogsOwnButton) {
    host.ownButton = true;
    button.OnNotepadOpening(); // "NotepadBtn" drawn: only the own button is asked for
    EXPECT_EQ(host.showOwn, 1);
    EXPECT_FALSE(button.flashing);
    host.drawn["NotepadBtn"] = false;
    button.animOpen = -1;
    button.OnNotepadOpening();
    EXPECT_EQ(host.showOwn, 2);
    EXPECT_FALSE(button.flashing);
    host.ownButton = false;
    // "NotepadBtn" is still hidden and animOpen still -1 from the step before, so only the missing
    // own button makes the difference.
    button.OnNotepadOpening();
    EXPECT_TRUE(host.drawn["NotepadBtn"]) << "no open animation and no own button: the button shows";
}

} // namespace
