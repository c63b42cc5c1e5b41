// The new-profile dialog: the lower-cased suggestion and what the first key does to it, names refused by
// the profile manager's rules with the reason shown, taken names, the automatic start-up profile kept or
// replaced, the OK and cancel buttons, and typing ended by Enter or Escape. The
// level end dialog's progress circles, with lists too short to have parts and the levels of the last part.
#include "dialogs_fixture.h"

#include "dialogs/level_end_dialog.h"
#include "dialogs/profile_dialogs.h"
#include "gui/edit_field.h"
#include "gui/list_box.h"
#include "profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

namespace {

// The layout holds the name dialog and a plain dialog for the taken-name message. Tests either
// call the field and Close directly or send keys through Type, and judge by visibility, the error
// text and the profile manager. The two start-up flags are global and decide whether cancelling is
// possible and whether the existing profile is replaced.
class NewProfileDialog : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        // The capital letter makes the lower-casing of the suggestion visible.
        g_GameParams.default_player_name = "Player";
        g_FirstStartFlag = false;
        g_ProfilesLostFlag = false;
        // OK and cancel are the dialog's own controls, so Enter reaches the dialog as well as the field.
        std::string newProfile =
            DialogCtrl("CNewProfileDialog", "new_profile_dialog",
                       Ctrl("<type>Edit</type><name>edit_profile</name><font_name>main</font_name>"
                            "<second_font_name>second</second_font_name><available_chars>abkmn"
                            "</available_chars><width>80</width><height>12</height>") +
                           Ctrl("<type>Text</type><name>error_text</name><font_name>main</font_name>") +
                           Ctrl("<type>Button</type><name>button_ok</name><id>1</id>") +
                           Ctrl("<type>Button</type><name>button_cancel</name><id>2</id>"),
                       200, 100);
        // The ids have to sit inside the dialog's own element, so they are inserted just before
        // its closing tag. This relies on DialogCtrl's text ending with that tag. They match the
        // ids of button_ok and button_cancel.
        newProfile.insert(newProfile.size() - std::string("</ctrl>").size(),
                          "<ok_id>1</ok_id><cancel_id>2</cancel_id>");
        ASSERT_TRUE(
            LoadLayout(Ctrls(newProfile + DialogCtrl("CXDialog", "profile_already_exist_dialog", "")), 1));
        dialog = FindAs<CNewProfileDialog>("new_profile_dialog", 1);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->nameField, nullptr);
    }
    void TearDown() override {
        g_FirstStartFlag = false;
        g_ProfilesLostFlag = false;
        ProfileDialogsTest::TearDown();
    }
    // The cast gives null both for an absent child and for one of another type, and a marker text
    // is returned for either.
    std::wstring Problem() {
        auto* w = dynamic_cast<CText*>(dialog->FindChild("error_text"));
        return w ? w->text : L"<none>";
    }
    bool Enabled(const char* child) { return dialog->FindChild(child)->enabled; }
    bool ExistsShown() {
        CBaseGui* exists = Find("profile_already_exist_dialog", 1);
        return exists && exists->visible;
    }
    // Keys as the player presses them, one frame each.
    void Type(const std::string& keys) {
        // Enter, Escape and Backspace use their character code as the key code as well. Letters
        // send the upper-case code as the key and the typed one as the character: 'a' gives key 65
        // with character 97.
        for (char c : keys) {
            Key(c == 13 || c == 27 || c == 8 ? c : std::toupper(static_cast<unsigned char>(c)),
                static_cast<uint32_t>(static_cast<unsigned char>(c)));
            Frame();
        }
    }
    CNewProfileDialog* dialog = nullptr;
};

TEST_F(NewProfileDialog, SuggestsTheDefaultNameLowerCased) {
    dialog->Open();
    EXPECT_EQ(dialog->nameField->GetText(), L"player");
    EXPECT_TRUE(dialog->IsNameValid());
}

// While usePrimary is false the field holds the untouched suggestion. The first key turns it on: a
// letter replaces the whole text, Backspace clears it and an arrow keeps it. The 'm' typed next
// then adds one character, so "player" grows from 6 to 7.
TEST_F(NewProfileDialog, TheFirstKeyReplacesClearsOrAcceptsTheSuggestion) {
    struct Case {
        const char* what;
        int ch;  // typed character, 0 for none
        int key; // key pressed, 0 for none
        std::wstring text;
    } cases[] = {
        {"letter", 'k', 0, L"k"},
        {"backspace", 8, 0, L""},
        {"arrow", 0, VK_GUI_LEFT, L"player"},
    };
    for (const Case& c : cases) {
        dialog->Open();
        ASSERT_FALSE(dialog->nameField->usePrimary) << c.what;
        if (c.ch)
            dialog->nameField->OnChar(c.ch);
        if (c.key)
            dialog->nameField->OnKeyDown(c.key);
        EXPECT_EQ(dialog->nameField->GetText(), c.text) << c.what;
        EXPECT_TRUE(dialog->nameField->usePrimary) << c.what;
        // Later keys edit the text as usual.
        dialog->nameField->OnChar('m');
        EXPECT_EQ(dialog->nameField->GetText().size(), c.text.size() + 1) << c.what;
        EXPECT_TRUE(dialog->nameField->usePrimary) << c.what;
        // With no profile the dialog refuses this close, so the next Open has to restore the
        // suggestion in a dialog that is still showing.
        dialog->Close(false);
    }
}

// The names cover blanks, an empty text, a trailing space, a slash, "..", a tab and 101
// characters. The dialog is opened once, because each refusal has to leave it open for the next
// name.
TEST_F(NewProfileDialog, RefusedNamesKeepItOpenAndSayWhy) {
    const std::wstring names[] = {L"   ", L"", L"ann ", L"a/b", L"..", L"tab\tname", std::wstring(101, L'x')};
    dialog->Open();
    for (const std::wstring& name : names) {
        dialog->nameField->SetText(name);
        dialog->Close(true);
        EXPECT_TRUE(dialog->visible) << std::string(name.begin(), name.end());
        EXPECT_FALSE(Problem().empty());
        EXPECT_EQ(g_ProfileManager.GetProfileCount(), 0u);
    }
}

TEST_F(NewProfileDialog, MakesTheProfileCurrentAndRefusesATakenName) {
    dialog->Open();
    dialog->nameField->SetText(L"Ann");
    dialog->Close(true);
    EXPECT_FALSE(dialog->visible);
    ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->name, L"Ann");

    // The same name in other letters is taken.
    dialog->Open();
    // "ANN" clashes with "Ann", so the comparison of names ignores case and the count stays at 1.
    dialog->nameField->SetText(L"ANN");
    dialog->Close(true);
    EXPECT_TRUE(dialog->visible);
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 1u);
    EXPECT_FALSE(Problem().empty());
    // With a profile, cancel closes.
    dialog->Close(false);
    EXPECT_FALSE(dialog->visible);
}

TEST_F(NewProfileDialog, CancelNeedsAProfileAndFirstStartReplacesTheAutomaticOne) {
    dialog->Open();
    // With no profile to fall back on, cancelling is refused.
    dialog->Close(false);
    EXPECT_TRUE(dialog->visible);

    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Player", ""));
    g_ProfileManager.SelectProfile(L"Player");
    // The flag is set while the dialog is already open, so it has to be read at the time of
    // closing for "Bea" to replace "Player".
    g_FirstStartFlag = true;
    dialog->nameField->SetText(L"Bea");
    dialog->Close(true);
    EXPECT_FALSE(dialog->visible);
    EXPECT_FALSE(g_FirstStartFlag);
    EXPECT_EQ(g_ProfileManager.GetProfile(L"Player"), nullptr);
    ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->name, L"Bea");
}

TEST_F(NewProfileDialog, OkFollowsTheNameAndCancelNeedsARealProfile) {
    dialog->Open();
    const struct {
        std::wstring text;
        bool ok;
    } names[] = {{L"ann", true}, {L"   ", false}, {L"", false}, {L"a/b", false}, {L"b ann", true}};
    for (const auto& n : names) {
        dialog->nameField->SetText(n.text);
        // The button's state is refreshed by Update, not by SetText, so one update without elapsed
        // time is run before the check. A space inside a name, as in "b ann", is allowed.
        dialog->Update(0.0f);
        EXPECT_EQ(Enabled("button_ok"), n.ok) << std::string(n.text.begin(), n.text.end());
    }
    dialog->Close(false);

    // Cancel needs a profile and neither start-up flag; one flag is enough to turn it off.
    const struct {
        const char* what;
        bool profile, firstStart, lost, cancel;
    } starts[] = {
        {"no profile", false, false, false, false},
        {"a profile", true, false, false, true},
        {"first start", true, true, false, false},
        {"profiles lost", true, false, true, false},
    };
    for (const auto& c : starts) {
        g_ProfileManager.Reset();
        if (c.profile) {
            ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Player", "Newcomer"));
            g_ProfileManager.SelectProfile(L"Player");
        }
        g_FirstStartFlag = c.firstStart;
        g_ProfilesLostFlag = c.lost;
        dialog->Open();
        EXPECT_EQ(Enabled("button_cancel"), c.cancel) << c.what;
        // The qualified call goes past the dialog's own Close, which would refuse to cancel in the
        // cases where cancelling is not possible.
        dialog->CXDialog::Close(false);
    }
}

// The flags treat a repeated suggestion differently: on first start "player" keeps the existing
// "Player" with its spelling, while after lost profiles the entry becomes "player" as typed.
// Another name replaces the old profile under either flag, and with no flag both remain.
TEST_F(NewProfileDialog, TheAutomaticStartUpProfileIsKeptOrReplaced) {
    const struct {
        const char* what;
        bool firstStart, lost;
        std::wstring typed;
        std::vector<std::wstring> profiles; // afterwards, in the manager's order
        std::wstring current;
    } cases[] = {
        {"first start, the suggestion again", true, false, L"player", {L"Player"}, L"Player"},
        {"first start, another name", true, false, L"Bea", {L"Bea"}, L"Bea"},
        {"profiles lost, another name", false, true, L"Bea", {L"Bea"}, L"Bea"},
        {"profiles lost, the suggestion again", false, true, L"player", {L"player"}, L"player"},
        {"no flag, a new name", false, false, L"Bea", {L"Bea", L"Player"}, L"Bea"},
    };
    for (const auto& c : cases) {
        g_ProfileManager.Reset();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Player", "Newcomer"));
        g_ProfileManager.SelectProfile(L"Player");
        g_FirstStartFlag = c.firstStart;
        g_ProfilesLostFlag = c.lost;
        dialog->Open();
        dialog->nameField->SetText(c.typed);
        dialog->Close(true);
        EXPECT_FALSE(dialog->visible) << c.what;
        EXPECT_FALSE(g_FirstStartFlag) << c.what;
        EXPECT_FALSE(g_ProfilesLostFlag) << c.what;
        std::vector<std::wstring> names;
        for (const auto& entry : g_ProfileManager.GetProfiles())
            names.push_back(entry.first);
        EXPECT_EQ(names, c.profiles) << c.what;
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr) << c.what;
        EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->name, c.current) << c.what;
        EXPECT_FALSE(ExistsShown()) << c.what;
    }

    // Without a start-up flag a taken name (in any letters) is refused with the message dialog.
    dialog->Open();
    // The last case left "Bea" and "Player" with both flags cleared, so this name is taken and the
    // count stays at 2.
    dialog->nameField->SetText(L"PLAYER");
    dialog->Close(true);
    EXPECT_TRUE(dialog->visible);
    EXPECT_TRUE(ExistsShown());
    // The field keeps editing, so another name can be typed at once.
    EXPECT_EQ(dialog->nameField->editing, 1);
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 2u);
}

TEST_F(NewProfileDialog, EnterAndEscapeWhileTyping) {
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Player", "Newcomer"));
    g_ProfileManager.SelectProfile(L"Player");
    g_FirstStartFlag = true; // the dialog cannot be cancelled
    dialog->Open();
    Frame();
    // Backspace clears the suggestion; Enter on the empty field keeps the dialog open and the field editing.
    Type("\b\r");
    EXPECT_TRUE(dialog->visible);
    EXPECT_EQ(dialog->nameField->editing, 1);
    EXPECT_FALSE(Problem().empty());
    // Escape does not leave the player without a way to type.
    Type("\x1b");
    EXPECT_EQ(dialog->nameField->editing, 1);
    // The earlier Backspace left the field empty, so the name is exactly "ann". These letters are
    // in the field's available_chars, which typed names need to keep to.
    Type("ann\r");
    EXPECT_FALSE(dialog->visible);
    // Enter reaches the dialog too, and closes it only once: no message about a taken name.
    EXPECT_FALSE(ExistsShown());
    EXPECT_NE(g_ProfileManager.GetProfile(L"ann"), nullptr);
    EXPECT_EQ(g_ProfileManager.GetProfile(L"Player"), nullptr);
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"ann");
}

// Turning the suggestion off keeps its text but makes it ordinary input, so 'k' is added at the
// end instead of replacing "player".
TEST_F(NewProfileDialog, WithoutTheSuggestionTypingAppends) {
    dialog->Open();
    dialog->EnableNameInput(false);
    EXPECT_TRUE(dialog->nameField->usePrimary);
    dialog->nameField->OnChar('k');
    EXPECT_EQ(dialog->nameField->GetText(), L"playerk");
}

// The expected values fit parts of unflagged / 5 levels and a full count of 14, both rounded down.
// With 25 levels a part has 5, so level 0 gives 14 / 5 = 2 and level 4 gives 14. With 12 levels a
// part has 2, and level 11 is the second of its part, giving 14. With 4 levels the part length
// would be 0, and the count is 0.
TEST(LevelEndCircles, ProgressThroughThePartsOfTheList) {
    struct Case {
        int b, unflagged, circles;
    } cases[] = {
        {0, 10, 7}, {1, 10, 14}, {2, 10, 7}, {3, 10, 14}, {8, 10, 7},   {9, 10, 14},
        {0, 4, 0},  {3, 0, 0},   {0, 25, 2}, {4, 25, 14}, {11, 12, 14}, {8, 12, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelEndCircleCount(c.b, c.unflagged), c.circles) << c.b << " of " << c.unflagged;
}

} // namespace
