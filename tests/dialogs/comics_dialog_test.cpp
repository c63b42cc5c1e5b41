// The comic pages: unknown names skipped, pages turned every eight seconds without an OK button and only
// by the button with one, the dialog closed with OK once the fade after the last page is black, and at
// once when opened without pages.
#include "dialogs_fixture.h"

#include "dialogs/comics_dialog.h"
#include "engine/qel_resource_manager.h"
#include "media/black_blender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Hands the fades' events to the GUI's registry, as the shell does.
class RegistrySink : public IBlenderEventSink {
public:
    void Fire(int channel, int event, const void* source) override {
        g_GuiEventRegistry.Fire(channel, event, const_cast<void*>(source));
    }
};

class Comics : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        SetBlackBlenderEventSink(&sink);
    }
    void TearDown() override {
        res.reset();
        SetBlackBlenderEventSink(nullptr);
        DialogsTest::TearDown();
    }
    void Load(bool withOk) {
        const std::string ok = withOk ? Ctrl("<type>Button</type><name>button_ok</name><subtype>box</subtype>"
                                             "<width>20</width><height>10</height>")
                                      : std::string();
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CComicsDialog", "comics_dialog", ok, 200, 100))));
        dialog = FindAs<CComicsDialog>("comics_dialog");
        ASSERT_NE(dialog, nullptr);
        Listen(dialog, {GUI_EVENT_DIALOG_OK});
        res = std::make_unique<qelResourceManager>(Path("gui.res").c_str());
    }
    int OkCount() const {
        return static_cast<int>(std::count(EventLog().begin(), EventLog().end(), "comics_dialog:7"));
    }
    // Runs whole seconds until the dialog closes; the seconds it took, or -1 after limit seconds.
    int SecondsToClose(int limit) {
        for (int second = 1; second <= limit; ++second) {
            Frame(1.0f);
            if (!dialog->enabled)
                return second;
        }
        return -1;
    }
    RegistrySink sink;
    std::unique_ptr<qelResourceManager> res;
    CComicsDialog* dialog = nullptr;
};

TEST_F(Comics, WithoutOkButtonEachPageTurnsAfterEightSeconds) {
    Load(false);
    ASSERT_EQ(dialog->okButton, nullptr);
    struct Case {
        std::vector<std::string> names;
        int pages;
        int closedAt; // whole seconds: the pages' time, then the fade's start, its black and the close
    };
    const std::vector<Case> cases = {
        {{"a", "b", "c"}, 3, 27},
        {{"a", "nowhere", "b"}, 2, 19},
        {{"nowhere"}, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        EventLog().clear();
        dialog->SetPages(c.names, res.get());
        ASSERT_EQ(static_cast<int>(dialog->pages.size()), c.pages);
        dialog->Open();
        ASSERT_TRUE(dialog->enabled);
        const int pageTurns = std::max(c.pages, 1);
        for (int page = 0; page < c.pages; ++page) {
            Frames(7, 1.0f);
            EXPECT_EQ(dialog->currentPage, page);
            Frame(1.0f);
        }
        if (c.pages == 0)
            Frames(8, 1.0f);
        const int closed = SecondsToClose(10);
        ASSERT_GT(closed, 0);
        EXPECT_EQ(pageTurns * 8 + closed, c.closedAt);
        EXPECT_EQ(OkCount(), 1);
    }
}

TEST_F(Comics, WithOkButtonOnlyTheButtonTurnsThePages) {
    Load(true);
    ASSERT_NE(dialog->okButton, nullptr);
    dialog->SetPages({"a", "b", "c"}, res.get());
    dialog->Open();
    Frames(30, 1.0f);
    EXPECT_EQ(dialog->currentPage, 0);
    EXPECT_TRUE(dialog->enabled);
    for (int expected : {1, 2, 2}) {
        g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, dialog->okButton);
        EXPECT_EQ(dialog->currentPage, expected);
    }
    // The third click ended the pages: the fade starts at the next update; a click meanwhile changes nothing.
    Frame(0.1f);
    EXPECT_EQ(dialog->comicsState, CComicsDialog::StateIdle);
    Frame(0.1f);
    const float darkening = dialog->fade.alpha;
    EXPECT_GT(darkening, 0.0f);
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, dialog->okButton);
    Frame(0.1f);
    EXPECT_EQ(dialog->comicsState, CComicsDialog::StateIdle);
    EXPECT_EQ(dialog->currentPage, 2);
    EXPECT_GT(dialog->fade.alpha, darkening) << "the fade goes on darkening";
    EXPECT_TRUE(dialog->enabled);
    EXPECT_GT(SecondsToClose(3), 0);
    EXPECT_EQ(OkCount(), 1);
}

TEST_F(Comics, ClosingSkipsTheRemainingPagesThroughTheFade) {
    Load(true);
    dialog->SetPages({"a", "b", "c"}, res.get());
    dialog->Open();
    Frames(2, 1.0f);
    dialog->Close(false);
    EXPECT_TRUE(dialog->enabled) << "it closes once black";
    EXPECT_GT(SecondsToClose(3), 0);
    EXPECT_EQ(OkCount(), 1);
}

TEST_F(Comics, OpenedWithoutPagesItClosesAtOnce) {
    Load(true);
    dialog->Open();
    Frame(0.1f);
    EXPECT_FALSE(dialog->enabled);
    EXPECT_EQ(OkCount(), 1);
}

TEST_F(Comics, DrawsTheCurrentPageUnderItsWidgets) {
    Load(true);
    dialog->SetPages({"a", "b"}, res.get());
    dialog->Open();
    Frames(3, 1.0f);
    auto pageDrawn = [&](const char* name) {
        qelSprite* sprite = res.get()->GetSprite(name);
        return std::any_of(draws.records.begin(), draws.records.end(),
                           [&](const TGuiDrawRecord& r) { return r.sprite == sprite; });
    };
    EXPECT_TRUE(pageDrawn("a"));
    EXPECT_FALSE(pageDrawn("b"));
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, dialog->okButton);
    Frame(0.1f);
    EXPECT_TRUE(pageDrawn("b"));
    EXPECT_FALSE(pageDrawn("a"));
}

} // namespace
