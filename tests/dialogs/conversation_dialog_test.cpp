// The character conversation under a scripted clock: scenes, lines and their order, the black between
// lines, the fades at both ends, the skip and OK buttons, click to continue, and the files it refuses.
#include "dialogs_fixture.h"

#include "dialogs/conversation_dialog.h"
#include "fixtures/registry_sink.h"
#include "fixtures/working_folder.h"
#include "profiles/profile_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A line; pictures are its "image" and "Images" elements, which come first.
std::string Line(const char* speech, int type, int time, const std::string& pictures = "") {
    // The speech and pictures go into the XML as they are, so they must not hold characters that
    // need escaping. The text position is fixed at 30, 40, which the first test checks on the
    // shown text. Type 0 lines appear in persText and type 1 lines in allText; the time is in
    // whole seconds.
    return "<Conversation>" + pictures + "<speech>" + speech + "</speech><type>" + std::to_string(type) +
           "</type><talk_pos><x>30</x><y>40</y></talk_pos><time>" + std::to_string(time) +
           "</time></Conversation>";
}

// noBlackStart puts its element before the lines and noBlackBlender after them; when false, the
// element is left out rather than written as 0. The size attribute is taken from the vector, so it
// matches the lines, and an empty vector gives a scene with size 0.
std::string Scene(const std::vector<std::string>& lines, bool noBlackStart = false,
                  bool noBlackBlender = false) {
    std::string body;
    for (const std::string& l : lines)
        body += l;
    return std::string("<Dialog>") + (noBlackStart ? "<no_black_start>1</no_black_start>" : "") +
           "<Conversations size=\"" + std::to_string(lines.size()) + "\">" + body + "</Conversations>" +
           (noBlackBlender ? "<no_black_blender>1</no_black_blender>" : "") + "</Dialog>";
}

// head is placed inside the root before the scenes, for settings that hold for the whole file such
// as Resources or Show_button_dialog. root can be replaced to build a file the dialog must refuse.
std::string Conversation(const std::vector<std::string>& scenes, const std::string& head = "",
                         const char* root = "TPersDialogs") {
    std::string body;
    for (const std::string& s : scenes)
        body += s;
    return std::string("<") + root + ">" + head + "<Dialogs size=\"" + std::to_string(scenes.size()) + "\">" +
           body + "</Dialogs></" + root + ">";
}

// What the player sees of a frame: the state and the text shown.
struct TSeen {
    int state;
    std::wstring text;
    // Compares state and text together, so a change in either one counts as a new sight when the
    // tests collect what was seen.
    bool operator==(const TSeen&) const = default;
};
// GoogleTest finds this by its name and argument type when an expectation fails. Each wide
// character is narrowed on its own, so only plain ASCII speech prints readably.
void PrintTo(const TSeen& seen, std::ostream* out) {
    *out << "state " << seen.state << " text \"" << std::string(seen.text.begin(), seen.text.end()) << "\"";
}

// Runs one CDialogsDialog from a small layout, with a selected profile and all its files in the
// test's own folder. Tests write a conversation file, hand its name to the dialog, start it and
// step frames by hand, so times are counted in frames and not measured.
class ConversationTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        SetBlackBlenderEventSink(&sink);
        UseSoundTable();
        // The data folder and the game's names are set before ResetGamePath and before the profile
        // is created, so that the profile is made with the test's own settings.
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Talk";
        ResetGamePath();
        g_ProfileManager.Reset();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Tester", "Recruit"));
        g_ProfileManager.SelectProfile(L"Tester");
        // The positions matter to the clicks below: OK covers 600 to 640 and skip 700 to 740
        // across, both 500 to 540 down. So 620, 510 hits OK, 720, 510 hits skip, and 300, 300 hits
        // neither.
        std::string children =
            Ctrl("<type>Text</type><name>all_text</name><font_name>main</font_name><width>400</width>"
                 "<height>40</height>") +
            Ctrl("<type>Text</type><name>pers_text</name><font_name>main</font_name><width>400</width>"
                 "<height>40</height>") +
            Ctrl("<type>Button</type><name>button_ok</name><sprites><spt>a</spt></"
                 "sprites><pos x=\"600\" "
                 "y=\"500\"/><width>40</width>"
                 "<height>40</height>") +
            Ctrl("<type>Button</type><name>button_skip_to_next</name><sprites><spt>b</"
                 "spt></sprites><pos x=\"700\" "
                 "y=\"500\"/>"
                 "<width>40</width><height>40</height>");
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CDialogsDialog", "dialog_dialogs", children, 800, 600))));
        dialog = FindAs<CDialogsDialog>("dialog_dialogs");
        ASSERT_NE(dialog, nullptr);
        Listen(dialog, {GUI_EVENT_DIALOG_OK});
        // Only face and hand exist as sprites; the picture test also names one that is not here.
        WriteFile("talk.res", "Sprite face { rect = 0, 0, 32, 32 }\nSprite hand { rect = 0, 0, 16, 16 }\n");
        // Data names are read from the test's folder, by the data reader and by the engine's resources.
        here = std::make_unique<CWorkingFolder>(folder);
        engine->programFolder = folder.string() + "/";
    }
    void TearDown() override {
        here.reset();
        // The sink is a member of this fixture, so the pointer to it must be gone before the
        // fixture is destroyed.
        SetBlackBlenderEventSink(nullptr);
        g_ProfileManager.Reset();
        ResetGamePath();
        DialogsTest::TearDown();
    }

    // With neither text visible the result is an empty string; if both were visible, persText
    // would win because it comes last in the loop.
    TSeen Seen() const {
        std::wstring text;
        for (CText* t : {dialog->allText, dialog->persText})
            if (t && t->visible)
                text = t->text;
        return {dialog->talkState, text};
    }
    // Counts the dialog's OK events in the log, the only event SetUp listens for. It counts from
    // the last clearing of the log, so a test that runs several conversations clears it before
    // each.
    int Ends() const {
        int n = 0;
        for (const std::string& e : EventLog())
            n += e == "dialog_dialogs:7";
        return n;
    }
    // Runs frames of dt until the conversation has ended (or the limit), noting every change of what is
    // seen; returns the seconds it took.
    float RunToEnd(std::vector<TSeen>* seen, float dt = 0.05f, int limit = 2000) {
        // An OK event already in the log ends the loop before the first frame and gives 0.
        // Reaching the limit, 100 seconds at the default step, returns like a normal end, so
        // callers check Ends() afterwards.
        float t = 0.0f;
        for (int i = 0; i < limit && Ends() == 0; ++i) {
            Frame(dt);
            t += dt;
            const TSeen now = Seen();
            // Only a sight that differs from the last one is stored, so a line shown for 20 frames
            // in one state gives a single entry.
            if (seen && (seen->empty() || !(seen->back() == now)))
                seen->push_back(now);
        }
        return t;
    }

    // The fades report to this sink as long as it is set, so it lives as long as the fixture.
    RegistrySink sink;
    CDialogsDialog* dialog = nullptr;
    std::unique_ptr<CWorkingFolder> here;
};

TEST_F(ConversationTest, ScenesAndLinesFollowInOrderWithBlackBetweenAndFadesAtBothEnds) {
    // The first scene has two lines of one second each, of different types; the second has one
    // line of two seconds. This covers both a change of line within a scene and a change of scene.
    WriteFile("two.xml", Conversation({Scene({Line("first", 0, 1), Line("second", 1, 1)}),
                                       Scene({Line("third", 0, 2)})}));
    dialog->SetDialogFile("two.xml");
    dialog->Start(false);
    // The picture first goes black; the first line waits for it.
    EXPECT_TRUE(dialog->visible);
    EXPECT_TRUE(dialog->waitingForBlack);
    EXPECT_EQ(dialog->talkState, CDialogsDialog::TalkIdle);
    EXPECT_EQ(SoundCount("pers_dialog_active"), 1);

    std::vector<TSeen> seen;
    bool blackBeforeFirstLine = false;
    float firstLineAt = -1.0f, t = 0.0f;
    // Stepping frame by frame, rather than through RunToEnd, lets the fade be looked at in each
    // frame; full black lasts so briefly that a look afterwards could miss it. The limit is 200
    // frames, or 10 seconds.
    for (int i = 0; i < 200 && dialog->talkState != CDialogsDialog::TalkLine; ++i) {
        Frame(0.05f);
        t += 0.05f;
        if (dialog->fade.alpha >= 255.0f)
            blackBeforeFirstLine = true;
    }
    firstLineAt = t;
    EXPECT_TRUE(blackBeforeFirstLine);
    // 255 alpha units at 300 a second.
    EXPECT_NEAR(firstLineAt, 0.85f, 0.1f);
    // The inner parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma between the braces.
    EXPECT_EQ(Seen(), (TSeen{CDialogsDialog::TalkLine, L"first"}));
    EXPECT_TRUE(dialog->persText->visible);
    EXPECT_FALSE(dialog->allText->visible);
    EXPECT_EQ(dialog->persText->position, qelVector(30, 40));

    // The drawn black between lines reaches full strength before the second line comes.
    float blackWhileFirst = 0.0f;
    // The loop below compares with seen.back(), so the list must not be empty when it starts.
    seen.push_back(Seen());
    float total = firstLineAt;
    bool closingSeen = false;
    for (int i = 0; i < 2000 && Ends() == 0; ++i) {
        Frame(0.05f);
        total += 0.05f;
        const TSeen now = Seen();
        if (!(seen.back() == now)) {
            seen.push_back(now);
        }
        // The highest value is kept only while the first line is still shown, which proves that
        // the black was reached before the text changed and not after.
        if (now.text == L"first")
            blackWhileFirst = std::max(blackWhileFirst, dialog->blackAlpha);
        if (dialog->talkState == CDialogsDialog::TalkClosing)
            closingSeen = true;
    }
    ASSERT_EQ(Ends(), 1);
    EXPECT_TRUE(closingSeen);
    // It arrives at full black, and the frame that changes the line already takes one step back.
    EXPECT_GE(blackWhileFirst, 255.0f - 300.0f * 0.05f - 1.0f);
    // Lines in order; the first scene's lines change through the black, the last scene's without it.
    std::vector<std::wstring> texts;
    // Collects the states noted after the second line first appears and before the third does.
    std::vector<int> statesBetweenSecondAndThird;
    bool afterSecond = false;
    // The order of the three checks on s.text matters. The third line clears the flag before its
    // entry could be recorded, and the second line sets it after, so its first entry is left out.
    // Later entries that still show the second line in another state, such as TalkDarkening, are
    // recorded.
    for (const TSeen& s : seen) {
        if (!s.text.empty() && (texts.empty() || texts.back() != s.text))
            texts.push_back(s.text);
        if (s.text == L"third")
            afterSecond = false;
        if (afterSecond)
            statesBetweenSecondAndThird.push_back(s.state);
        if (s.text == L"second")
            afterSecond = true;
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"first", L"second", L"third"}));
    EXPECT_NE(std::find(statesBetweenSecondAndThird.begin(), statesBetweenSecondAndThird.end(),
                        CDialogsDialog::TalkDarkening),
              statesBetweenSecondAndThird.end());
    // 0.85 s to black, 1 + 0.85 + 1 + 0.85 + 2 s of lines and black, then 0.85 s to black again.
    EXPECT_NEAR(total, 0.85f + 1.0f + 0.85f + 1.0f + 0.85f + 2.0f + 0.85f, 0.5f);
    // Closed at the black point (the fade has taken one step back from it), back at rest.
    EXPECT_GT(dialog->fade.alpha, 200.0f);
    // After the end the dialog must be as it was before Start: hidden, idle and with no scene
    // chosen, so that it can be started again.
    EXPECT_FALSE(dialog->visible);
    EXPECT_EQ(dialog->talkState, CDialogsDialog::TalkIdle);
    EXPECT_EQ(dialog->sceneIndex, -1);
}

TEST_F(ConversationTest, ButtonsAppearAfterTheDelaySkipAdvancesOneLineAndOkEndsIt) {
    // The buttons are due after half a second. The checks below look on both sides of it: 5 frames
    // make 0.25 s, and 8 more make 0.65 s.
    g_GameParams.delay_skip = 0.5f;
    WriteFile("talk.xml",
              Conversation({Scene({Line("one", 0, 30), Line("two", 0, 30), Line("three", 0, 30)}, true)},
                           "<Click_to_continue>1</Click_to_continue>"
                           "<Show_button_dialog>3</Show_button_dialog>"));
    dialog->SetDialogFile("talk.xml");
    dialog->Start(false);
    // No black start: the first line at once, no fade sound.
    EXPECT_EQ(Seen(), (TSeen{CDialogsDialog::TalkLine, L"one"}));
    EXPECT_EQ(SoundCount("pers_dialog_active"), 0);
    Frames(5, 0.05f);
    EXPECT_FALSE(dialog->okButton->visible);
    EXPECT_FALSE(dialog->skipButton->visible);
    Frames(8, 0.05f);
    EXPECT_TRUE(dialog->okButton->visible);
    EXPECT_TRUE(dialog->skipButton->visible);
    EXPECT_TRUE(dialog->buttonsShown);

    // A press that begins on the skip button is not a click to continue: the button's own click moves
    // one line on.
    ClickAt(720, 510);
    // If the same press also counted as a click to continue, two lines would have passed and
    // "three" would show here. The lines last 30 seconds, so none of them ends by its own time.
    Frames(2, 0.05f);
    EXPECT_EQ(Seen(), (TSeen{CDialogsDialog::TalkLine, L"two"}));
    // A click elsewhere ends the line (click to continue with the skip button shown).
    ClickAt(300, 300);
    Frames(2, 0.05f);
    EXPECT_EQ(Seen(), (TSeen{CDialogsDialog::TalkLine, L"three"}));
    EXPECT_EQ(Ends(), 0);

    // OK ends the whole conversation through the fade to black.
    ClickAt(620, 510);
    // OK starts the closing at once but does not end the conversation; the OK event comes only
    // after the frames that RunToEnd runs.
    EXPECT_EQ(dialog->talkState, CDialogsDialog::TalkClosing);
    EXPECT_FALSE(dialog->skipButton->visible);
    RunToEnd(nullptr);
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(dialog->talkState, CDialogsDialog::TalkIdle);
    EXPECT_FALSE(dialog->visible);
}

TEST_F(ConversationTest, ClickToContinueNeedsTheSkipButtonShown) {
    // Show_button_dialog values 0 and 1 leave the click without effect even though click to
    // continue is on; 2 lets it through. The fourth case shows both buttons but turns the setting
    // off, and the last repeats the third with a tap.
    struct Case {
        int buttons;
        bool clickToContinue;
        bool clickEndsLine;
        bool tap = false;
    } cases[] = {
        {0, true, false}, {1, true, false}, {2, true, true}, {3, false, false}, {2, true, true, true}};
    for (const Case& c : cases) {
        // Without this the OK event of the case before would still be counted, and RunToEnd below
        // would return without running a frame.
        EventLog().clear();
        WriteFile("click.xml",
                  Conversation({Scene({Line("one", 1, 30), Line("two", 1, 30)}, true)},
                               std::string("<Click_to_continue>") + (c.clickToContinue ? "1" : "0") +
                                   "</Click_to_continue><Show_button_dialog>" + std::to_string(c.buttons) +
                                   "</Show_button_dialog>"));
        dialog->SetDialogFile("click.xml");
        dialog->Start(true);
        Frames(2, 0.05f);
        if (c.tap)
            TapAt(300, 300);
        else
            ClickAt(300, 300);
        Frames(2, 0.05f);
        EXPECT_EQ(Seen().text, c.clickEndsLine ? L"two" : L"one")
            << c.buttons << " " << c.clickToContinue << " " << c.tap;
        // Closes the conversation whichever line it is on, and RunToEnd sees it through to its
        // event, so the next case starts from a dialog at rest.
        dialog->Close(true);
        RunToEnd(nullptr);
        EXPECT_EQ(Ends(), 1);
    }
}

TEST_F(ConversationTest, LastSceneWithoutBlackEndsWithoutTheFade) {
    // No black at the start and none at the end leaves just the line's one second. A closing fade
    // would add about 0.85 s, well outside the 0.2 s allowed below.
    WriteFile("open.xml", Conversation({Scene({Line("only", 0, 1)}, true, true)}));
    dialog->SetDialogFile("open.xml");
    dialog->Start(false);
    EXPECT_TRUE(dialog->LastHasNoBlackBlender());
    std::vector<TSeen> seen;
    const float took = RunToEnd(&seen);
    EXPECT_EQ(Ends(), 1);
    EXPECT_NEAR(took, 1.0f, 0.2f);
    EXPECT_LT(dialog->fade.alpha, 1.0f);
    EXPECT_FALSE(dialog->visible);
}

TEST_F(ConversationTest, TwoLinesOfASceneLoadTheirPicturesTogetherAndAgainForTheSecond) {
    // Line "a" uses the single image element and line "b" the Images list, so both ways of giving
    // pictures are covered.
    const std::string pictures = "<image><sprite>face</sprite><pos><x>10</x><y>20</y></pos></image>";
    const std::string others = "<Images size=\"2\"><image><sprite>hand</sprite><start_time>0.5</start_time>"
                               "</image><image><sprite>nobody</sprite></image></Images>";
    WriteFile("pics.xml",
              Conversation({Scene({Line("a", 0, 1, pictures), Line("b", 0, 1, others)}, true, true)},
                           "<Resources>talk.res</Resources>"));
    dialog->SetDialogFile("pics.xml");
    dialog->Start(false);
    // Three pictures are named across the two lines, but "nobody" is not in talk.res and gets no
    // entry. The pictures of "b" are already there while "a" is being shown.
    ASSERT_EQ(dialog->lineImages.size(), 2u);
    EXPECT_EQ(dialog->lineImages[0].image.sprite, "face");
    EXPECT_EQ(dialog->lineImages[1].image.sprite, "hand");
    // Ten frames make 0.5 s, exactly the hand's start time, so it is drawn in the last of them.
    Frames(10, 0.05f);
    EXPECT_GT(dialog->lineImages[0].timer, 0.4f);
    // The face is drawn from the first frame; the hand only from its start time.
    auto drawn = [this](const char* name) {
        // Without resources or the sprite the count stays 0; the null check below keeps a missing
        // sprite from matching records that have none.
        const qelSprite* sprite = dialog->resources ? dialog->resources->GetSprite(name) : nullptr;
        int n = 0;
        for (const TGuiDrawRecord& r : draws.records)
            n += r.kind == TGuiDrawRecord::Sprite && sprite && r.sprite == sprite;
        return n;
    };
    EXPECT_EQ(drawn("face"), 1);
    EXPECT_EQ(drawn("hand"), 1);
    // Now 1.1 s have passed: "a" ended after one second and "b" has run for about 0.1 s. The
    // pictures were loaded again with their timers at zero, so the face's timer is small and the
    // hand is not yet due.
    Frames(12, 0.05f);
    EXPECT_EQ(Seen().text, L"b");
    ASSERT_EQ(dialog->lineImages.size(), 2u);
    EXPECT_LT(dialog->lineImages[0].timer, 0.2f);
    EXPECT_EQ(drawn("hand"), 0);
}

TEST_F(ConversationTest, RefusedOrEmptyFilesEndAtOnceSoTheSceneGoesOn) {
    WriteFile("wrong_root.xml", Conversation({Scene({Line("x", 0, 1)})}, "", "Conversation"));
    WriteFile("no_scene.xml", "<TPersDialogs><Dialogs size=\"0\"></Dialogs></TPersDialogs>");
    WriteFile("no_line.xml", Conversation({Scene({})}));
    // The folder and outside.xml both exist, so "inner/../outside.xml" and the absolute path lead
    // to a readable file. They are refused for the form of the path, not because nothing is there.
    std::filesystem::create_directories(folder / "inner");
    WriteFile("outside.xml", Conversation({Scene({Line("x", 0, 1)})}));
    struct Case {
        std::string file;
        const char* logged;
    } cases[] = {
        {"wrong_root.xml", "root element is not \"TPersDialogs\""},
        {"missing.xml", "cannot read"},
        {"inner/../outside.xml", "not a relative path inside the data folder"},
        {Path("outside.xml"), "not a relative path inside the data folder"},
        {"no_scene.xml", nullptr},
        {"no_line.xml", nullptr},
    };
    for (const Case& c : cases) {
        EventLog().clear();
        dialog->SetDialogFile(c.file);
        dialog->Start(false);
        // No frame has run yet, so the OK event must come from within Start itself.
        EXPECT_EQ(Ends(), 1) << c.file;
        EXPECT_FALSE(dialog->visible) << c.file;
        EXPECT_EQ(dialog->talkState, CDialogsDialog::TalkIdle) << c.file;
        EXPECT_FALSE(dialog->waitingForBlack) << c.file;
        if (c.logged) {
            const std::string log = EngineLog();
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.file << "\n" << log;
            EXPECT_NE(log.find(c.file), std::string::npos) << c.file;
        }
        // Further frames must not send a second OK event.
        Frames(3, 0.05f);
        EXPECT_EQ(Ends(), 1) << c.file;
    }
}

TEST_F(ConversationTest, OpenedByNameWithTheFilePropertyAsTheControllerDoes) {
    WriteFile("before.xml", Conversation({Scene({Line("hello", 1, 1)}, true)}));
    dialog->SetProperty("file", "before.xml");
    // Opened through the base class, which takes no file name, so the name has to come from the
    // "file" property set before. The scene has no black start, so its line shows without a frame
    // being run.
    static_cast<CXDialog*>(dialog)->Open();
    EXPECT_EQ(dialog->filePath, "before.xml");
    EXPECT_EQ(Seen(), (TSeen{CDialogsDialog::TalkLine, L"hello"}));
    EXPECT_TRUE(dialog->allText->visible);
    RunToEnd(nullptr);
    EXPECT_EQ(Ends(), 1);
}

} // namespace
