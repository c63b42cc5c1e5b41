// The profile list of the main menu: rows in the profile manager's order, the profile limit, new rows
// and renames typed into the list itself, renames through the rename dialog, deletes with their
// confirmation, the buttons and sibling dialogs wired to their steps, and what closing does.
#include "dialogs_fixture.h"

#include "dialogs/profile_dialogs.h"
#include "gui/edit_field.h"
#include "gui/list_box.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

namespace {

// Drives a profile list dialog built from layout text and compares its rows, buttons and messages
// with what the global profile manager holds. A test first fills the manager with Make, then calls
// Load to build the widgets, then opens the dialog; the helpers below Load work through the dialog
// pointer that Load sets. Input arrives either as direct calls such as StartRename and
// CommitRowEdit, or as keys and click events. The key-driven tests need frames in between, because
// the list reaches LIST_EDITING a frame after editing is requested.
class ProfileList : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        // The new-profile dialog offers this name once the last profile is deleted, so that test
        // depends on it.
        g_GameParams.default_player_name = "Player";
    }
    void TearDown() override { ProfileDialogsTest::TearDown(); }
    // The menu layer; without the rename dialog names are edited in the list itself.
    void Load(bool withRenameDialog = true) {
        // The names typed key by key in these tests stay within this set. The slash belongs to it
        // so that "x/y" can be typed and then refused by the profile manager, not stopped at the
        // keyboard.
        const std::string chars = "<available_chars>abdnoxyzABNOP/</available_chars>";
        // Row templates for the list, kept in a file of their own that the list names in its
        // ext_path. Their ids 1 and 2 must match the list's text_id and edit_id below.
        const std::string listChildren = WriteFile(
            "rows.xml", Layout(Ctrls(Ctrl("<type>Text</type><name>row</name><id>1</id>"
                                          "<font_name>main</font_name><width>80</width><height>10</height>") +
                                     Ctrl("<type>Edit</type><name>row_edit</name><id>2</id>"
                                          "<font_name>main</font_name><width>80</width><height>10</height>" +
                                          chars))));
        const std::string list =
            Ctrl("<type>ListBox</type><name>list_profiles</name><id>3</id><width>80</width>"
                 "<height>60</height><text_id>1</text_id><edit_id>2</edit_id><ext_path>" +
                 listChildren + "</ext_path>");
        std::string buttons;
        for (const char* name : {"button_new", "button_rename", "button_delete", "button_ok"})
            buttons += Ctrl(std::string("<type>Button</type><name>") + name + "</name>");
        buttons += Ctrl("<type>Text</type><name>error_text</name><font_name>main</font_name>");
        // Shared by the rename and the new-profile dialog, so both have a child called
        // edit_profile; tests reach it through the nameField of the dialog they mean.
        const std::string nameField =
            Ctrl("<type>Edit</type><name>edit_profile</name><font_name>main</font_name>"
                 "<second_font_name>second</second_font_name>"
                 "<width>80</width><height>12</height>" +
                 chars);
        // With this dialog left out, StartRename edits the name in the selected row, which the
        // tests calling Load(false) rely on.
        const std::string renameDialog =
            withRenameDialog
                ? DialogCtrl("CEditProfileDialog", "edit_profile_dialog",
                             nameField +
                                 Ctrl("<type>Text</type><name>error_text</name><font_name>main</font_name>"))
                : "";
        // The trailing 1 is the layer, and the lookups in this class pass the same number; a
        // different one here would leave them searching elsewhere.
        ASSERT_TRUE(
            LoadLayout(Ctrls(DialogCtrl("CProfileDialog", "profile_dialog", list + buttons, 200, 100) +
                             renameDialog + DialogCtrl("CNewProfileDialog", "new_profile_dialog", nameField) +
                             DialogCtrl("CXDialog", "delete_profile_confirm_dialog", "") +
                             DialogCtrl("CXDialog", "profile_already_exist_dialog", "")),
                       1));
        dialog = FindAs<CProfileDialog>("profile_dialog", 1);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->List(), nullptr);
    }
    // Creates the profiles in the order given, which may differ from the order the list shows. The
    // current profile is chosen last, when the name already exists.
    void Make(std::initializer_list<const wchar_t*> names, const wchar_t* current) {
        for (const wchar_t* name : names)
            ASSERT_TRUE(g_ProfileManager.CreateProfile(name, "Newcomer"));
        g_ProfileManager.SelectProfile(current);
    }
    // Copies the row texts as they stand, including a new row that is still being typed, so
    // expected lists must count that row too.
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> out;
        for (const CListBoxBaseElement& row : dialog->List()->rows)
            out.push_back(row.text);
        return out;
    }
    // Sets the selection directly, without a click or a selection event. A text that matches no
    // row leaves the old selection in place, and with equal texts the last row wins.
    void SelectRow(const std::wstring& text) {
        CBaseListBox* list = dialog->List();
        for (size_t i = 0; i < list->rows.size(); ++i)
            if (list->rows[i].text == text)
                list->selected = static_cast<int>(i);
    }
    // A widget that does not exist counts as not shown, so a false result alone does not prove
    // that the dialog was loaded.
    bool Shown(const char* name) { return Find(name, 1) && Find(name, 1)->visible; }
    // The child must exist, as the result of the lookup is used without a check.
    bool Enabled(const char* child) { return dialog->FindChild(child)->enabled; }
    // The states of "button_new", "button_rename", "button_delete" and "button_ok", as "1" and "0".
    std::string Buttons() {
        // One digit per button in the order of the loop, so "0001" means that OK alone is enabled
        // and "1111" that all four are.
        std::string out;
        for (const char* name : {"button_new", "button_rename", "button_delete", "button_ok"})
            out += Enabled(name) ? '1' : '0';
        return out;
    }
    std::wstring Problem() {
        auto* w = dynamic_cast<CText*>(dialog->FindChild("error_text"));
        return w ? w->text : L"<none>";
    }
    // Keys as the player presses them, one frame each ('\b' backspace, '\r' Enter, '\x1b' Escape).
    void Type(const std::string& keys) {
        for (char c : keys) {
            // The first argument is the key, the second the character. For 'a' they are 65 and 97,
            // for 'A' both are 65, so the case of a letter travels in the character alone. The
            // cast to unsigned char keeps toupper within the range it is defined for.
            Key(c == 13 || c == 27 || c == 8 ? c : std::toupper(static_cast<unsigned char>(c)),
                static_cast<uint32_t>(static_cast<unsigned char>(c)));
            Frame();
        }
    }
    // Fires the click event straight at the widget, with no mouse position involved. The helper
    // does not look at whether the button is enabled.
    void Click(const char* child) {
        g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, dialog->FindChild(child));
    }
    // A row's value holds the address of its profile, so comparing it with GetProfile checks
    // identity and not just an equal name. An index past the end throws from at().
    TProfile* RowProfile(int row) { return reinterpret_cast<TProfile*>(dialog->List()->rows.at(row).value); }
    CProfileDialog* dialog = nullptr;
};

TEST_F(ProfileList, RowsFollowTheManagersOrderWithTheCurrentOneSelected) {
    Make({L"bob", L"Ann", L"Cid"}, L"Cid");
    Load();
    dialog->Open();
    // Capitals come before small letters, so "bob" follows "Cid" although it was created first.
    // That puts the current profile, Cid, at index 1.
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Ann", L"Cid", L"bob"}));
    EXPECT_EQ(dialog->List()->selected, 1);
    EXPECT_EQ(reinterpret_cast<TProfile*>(dialog->List()->rows[1].value),
              g_ProfileManager.GetProfile(L"Cid"));

    // OK makes the selected row current; cancel keeps the current name only while it exists.
    SelectRow(L"bob");
    dialog->Close(true);
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"bob");
}

TEST_F(ProfileList, TheLimitStopsNewProfiles) {
    // A parameter of 0 gives the limit 5, while 3 is taken as it stands.
    struct Case {
        int param, limit;
    } cases[] = {{0, 5}, {3, 3}};
    for (const Case& c : cases) {
        // The profiles of the previous case would otherwise count towards this one's limit.
        g_ProfileManager.Reset();
        g_GameParams.max_list_profiles = c.param;
        // With this flag set, OnNew opens the new-profile dialog; the tests that leave it alone
        // get a new row in the list instead.
        g_GameParams.authorize_menu_behavior = true;
        EXPECT_EQ(ProfileLimit(), c.limit);
        // Stops one short of the limit, at 4 profiles for the first case and 2 for the second, so
        // that creating "last" further down reaches it exactly.
        for (int i = 0; i < c.limit - 1; ++i)
            ASSERT_TRUE(g_ProfileManager.CreateProfile(L"p" + std::to_wstring(i), "Newcomer"));
        Load();
        dialog->Open();
        EXPECT_TRUE(dialog->FindChild("button_new")->enabled) << c.param;
        dialog->OnNew();
        EXPECT_TRUE(Shown("new_profile_dialog"));
        // Cancelled, so no profile is made and one place stays free.
        FindAs<CXDialog>("new_profile_dialog", 1)->Close(false);

        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"last", "Newcomer"));
        // Opened again so that the button state is worked out from the new count.
        dialog->Open();
        EXPECT_FALSE(dialog->FindChild("button_new")->enabled) << c.param;
        FindAs<CXDialog>("new_profile_dialog", 1)->visible = false;
        // Called directly, past the disabled button: the step itself has to respect the limit.
        dialog->OnNew();
        EXPECT_FALSE(Shown("new_profile_dialog")) << c.param;
    }
}

TEST_F(ProfileList, NamesTypedIntoTheListMakeProfilesUnlessTakenOrRefused) {
    Make({L"Ann"}, L"Ann");
    Load();
    dialog->Open();
    // The cases share one profile manager and build on each other: "Dan" from the first case is
    // the second row in the later ones. For "ann" the list goes from 2 rows to 3 with the new row,
    // and back to 2 when that row is dropped.
    struct Case {
        std::wstring typed;
        bool created;
        size_t rows;
    } cases[] = {
        {L"Dan  ", true, 2}, // trailing blanks dropped
        {L"ann", false, 2},  // taken in other letters: the row goes
        {L"   ", false, 3},  // empty: the row stays in editing
        {L"x/y", false, 3},  // refused by the profile manager: stays in editing
    };
    for (const Case& c : cases) {
        CBaseListBox* list = dialog->List();
        // Rebuilds the rows from the manager, which clears away a row the previous case left in
        // editing.
        dialog->FillList();
        // The count expected after the commit, worked out beforehand: one more than now if the
        // case creates a profile, otherwise unchanged.
        const size_t before = g_ProfileManager.GetProfileCount() + (c.created ? 1 : 0);
        dialog->OnNew();
        ASSERT_EQ(list->selected, 0);
        // Written into the row and committed without keys or frames, so this covers the commit
        // step apart from the edit field.
        list->rows[0].text = c.typed;
        dialog->CommitRowEdit();
        EXPECT_EQ(Rows().size(), c.rows) << std::string(c.typed.begin(), c.typed.end());
        if (c.created) {
            ASSERT_NE(g_ProfileManager.GetProfile(L"Dan"), nullptr);
            EXPECT_EQ(reinterpret_cast<TProfile*>(list->rows[0].value), g_ProfileManager.GetProfile(L"Dan"));
            EXPECT_EQ(list->rows[0].text, L"Dan");
        } else if (c.rows == 3) {
            // Still only requested, because no frame has run since the commit; the key-driven
            // tests see LIST_EDITING after one.
            EXPECT_EQ(list->state, LIST_EDIT_REQUESTED);
        }
        EXPECT_EQ(g_ProfileManager.GetProfileCount(), before);
    }
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 2u);
}

TEST_F(ProfileList, RenameKeepsTheProfileAndRefusesAnotherOnesName) {
    Make({L"Ann", L"Bob"}, L"Ann");
    Load();
    dialog->Open();
    auto* edit = FindAs<CEditProfileDialog>("edit_profile_dialog", 1);
    ASSERT_NE(edit, nullptr);

    SelectRow(L"Ann");
    dialog->StartRename();
    ASSERT_TRUE(edit->visible);
    EXPECT_EQ(edit->nameField->GetText(), L"Ann");
    EXPECT_FALSE(dialog->FindChild("button_delete")->enabled);
    // Differs from the old name in letter case alone. The clash check must not count the profile
    // being renamed as another owner of the name.
    edit->nameField->SetText(L"ANN");
    edit->Close(true);
    EXPECT_FALSE(edit->visible);
    EXPECT_NE(g_ProfileManager.GetProfile(L"ANN"), nullptr);
    // Lookup by name is case-sensitive, unlike the check for taken names, so the old spelling
    // finds nothing.
    EXPECT_EQ(g_ProfileManager.GetProfile(L"Ann"), nullptr);
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 2u);
    EXPECT_TRUE(dialog->FindChild("button_delete")->enabled);

    SelectRow(L"Bob");
    dialog->StartRename();
    // Matches "ANN" when case is ignored, and that is another profile than Bob, so OK leaves the
    // dialog open and shows the message.
    edit->nameField->SetText(L"ann");
    edit->Close(true);
    EXPECT_TRUE(edit->visible);
    EXPECT_TRUE(Shown("profile_already_exist_dialog"));
    EXPECT_NE(g_ProfileManager.GetProfile(L"Bob"), nullptr);

    // A name the profile manager refuses keeps the dialog open with the reason.
    edit->nameField->SetText(L"..");
    edit->Close(true);
    EXPECT_TRUE(edit->visible);
    EXPECT_NE(g_ProfileManager.GetProfile(L"Bob"), nullptr);
    edit->Close(false);
    EXPECT_FALSE(edit->visible);
    // The dialog must not hold on to a profile after closing, since that profile may be deleted
    // later.
    EXPECT_EQ(edit->profile, nullptr);
}

TEST_F(ProfileList, DeletingAsksFirstAndTheLastProfileAsksForANewOne) {
    g_GameParams.authorize_menu_behavior = true;
    Make({L"Ann"}, L"Ann");
    Load();
    dialog->Open();
    SelectRow(L"Ann");
    // Opens the confirmation and deletes nothing yet; the profile goes when that dialog is closed
    // with OK.
    dialog->OnDelete();
    auto* confirm = FindAs<CXDialog>("delete_profile_confirm_dialog", 1);
    ASSERT_TRUE(confirm->visible);
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 1u);
    confirm->Close(true);
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 0u);
    EXPECT_TRUE(Rows().empty());
    auto* create = FindAs<CNewProfileDialog>("new_profile_dialog", 1);
    ASSERT_TRUE(create->visible);
    // The default name set in SetUp is "Player", and the field is expected to offer it in small
    // letters.
    EXPECT_EQ(create->nameField->GetText(), L"player");
    EXPECT_FALSE(create->nameField->usePrimary);

    // In-place mode never deletes the last profile.
    create->Close(false);
    g_GameParams.authorize_menu_behavior = false;
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Bea", "Newcomer"));
    dialog->FillList();
    SelectRow(L"Bea");
    // Called without the confirmation, so the guard for the last profile has to sit in the
    // deleting step itself. Bea is the sole profile here, and the count stays at 1.
    dialog->DeleteSelected();
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 1u);
}

TEST_F(ProfileList, RenamingInTheListItself) {
    Make({L"Ann", L"Bob"}, L"Ann");
    Load(false);
    dialog->Open();
    Frame();
    SelectRow(L"Ann");
    dialog->StartRename();
    EXPECT_TRUE(dialog->renaming);
    // Rows cannot be selected during a rename, which keeps the selection on the row being edited.
    EXPECT_FALSE(dialog->List()->selectable);
    // StartRename only asks for editing; after this frame the list is editing and the field holds
    // the old name.
    Frame();
    EXPECT_EQ(dialog->List()->state, LIST_EDITING);
    EXPECT_EQ(dialog->List()->GetEditText(), L"Ann");
    EXPECT_EQ(Buttons(), "0001");
    // OK follows the edit text while renaming.
    Type("\b\b\b");
    EXPECT_EQ(Buttons(), "0000");
    // Enter on nothing keeps the row in editing.
    Type("\r");
    Frame();
    EXPECT_EQ(dialog->List()->state, LIST_EDITING);
    EXPECT_TRUE(dialog->renaming);
    // The same name in capitals renames the same profile.
    Type("ANN\r");
    EXPECT_FALSE(dialog->renaming);
    EXPECT_TRUE(dialog->List()->selectable);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"ANN", L"Bob"}));
    EXPECT_EQ(RowProfile(0), g_ProfileManager.GetProfile(L"ANN"));
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 2u);
    EXPECT_EQ(Buttons(), "1111");

    // Another profile's name in small letters is refused with the message, the row staying in editing.
    SelectRow(L"Bob");
    dialog->StartRename();
    Frame();
    // The backspaces clear "Bob" first; without them the typed letters would be added to it.
    Type("\b\b\bann\r");
    EXPECT_TRUE(Shown("profile_already_exist_dialog"));
    EXPECT_TRUE(dialog->renaming);
    EXPECT_NE(g_ProfileManager.GetProfile(L"Bob"), nullptr);
    FindAs<CXDialog>("profile_already_exist_dialog", 1)->Close(true);
    // The list returns to editing in the frame after the message is closed.
    Frame();
    EXPECT_EQ(dialog->List()->state, LIST_EDITING);
    // Escape gives the rename up: the row names its profile again and the buttons come back.
    Type("\x1b");
    EXPECT_FALSE(dialog->renaming);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"ANN", L"Bob"}));
    EXPECT_EQ(Buttons(), "1111");
    EXPECT_TRUE(dialog->List()->selectable);
}

TEST_F(ProfileList, NewRowsTypedWithTheKeys) {
    Make({L"Ann", L"Bob"}, L"Ann");
    Load();
    dialog->Open();
    Frame();
    // The accepted name comes last because it adds a profile, which would lengthen the expected
    // rows of any case after it. Its row stays at index 0, where it was typed, although the
    // manager's order puts "dan" after "Bob"; the list is not sorted again until it is refilled.
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::wstring> rows; // after the keys
        int selected;
        bool editing; // the new row is still being typed
        bool problem;
    } cases[] = {
        {"Enter on nothing", "\r", {L"", L"Ann", L"Bob"}, 0, true, true},
        {"a refused name", "x/y\r", {L"x/y", L"Ann", L"Bob"}, 0, true, true},
        // The row goes and the taken name's own row is selected; no other row changes.
        {"a taken name", "bob\r", {L"Ann", L"Bob"}, 1, false, false},
        {"Escape", "bd\x1b", {L"Ann", L"Bob"}, -1, false, false},
        {"a new name", "dan\r", {L"dan", L"Ann", L"Bob"}, 0, false, false},
    };
    for (const Case& c : cases) {
        dialog->FillList();
        Click("button_new");
        // Turns the requested editing into real editing; the keys below need an active field.
        Frame();
        ASSERT_EQ(dialog->List()->state, LIST_EDITING) << c.what;
        Type(c.keys);
        // A refused name needs one more frame before its row is back in LIST_EDITING.
        Frame();
        EXPECT_EQ(Rows(), c.rows) << c.what;
        EXPECT_EQ(dialog->List()->selected, c.selected) << c.what;
        EXPECT_EQ(dialog->List()->state == LIST_EDITING, c.editing) << c.what;
        EXPECT_EQ(!Problem().empty(), c.problem) << c.what;
        // Every row that names a profile carries it.
        for (size_t i = 0; i < Rows().size(); ++i) {
            if (!Rows()[i].empty()) {
                // For the refused "x/y" the manager has no profile, so this expects the row to
                // carry null.
                EXPECT_EQ(RowProfile(static_cast<int>(i)), g_ProfileManager.GetProfile(Rows()[i])) << c.what;
            }
        }
        // Ends the editing a refused name left open, so the next case starts from an idle list.
        if (c.editing)
            Type("\x1b");
    }
    // Ann, Bob and dan: one of the five cases creates a profile.
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 3u);
    EXPECT_NE(g_ProfileManager.GetProfile(L"dan"), nullptr);
}

TEST_F(ProfileList, ButtonsAndSiblingDialogsRunTheirSteps) {
    g_GameParams.authorize_menu_behavior = true;
    Make({L"Ann", L"Bob"}, L"Ann");
    Load();
    dialog->Open();
    auto* create = FindAs<CNewProfileDialog>("new_profile_dialog", 1);
    auto* edit = FindAs<CEditProfileDialog>("edit_profile_dialog", 1);
    auto* confirm = FindAs<CXDialog>("delete_profile_confirm_dialog", 1);

    SelectRow(L"Bob");
    Click("button_rename");
    ASSERT_TRUE(edit->visible);
    // The rename dialog works on the profile of the row selected at the moment of the click.
    EXPECT_EQ(edit->profile, g_ProfileManager.GetProfile(L"Bob"));
    EXPECT_EQ(Buttons(), "0001");
    edit->Close(false);
    EXPECT_EQ(Buttons(), "1111");

    // A confirmed delete removes the selected profile; a refused one keeps it.
    Click("button_delete");
    ASSERT_TRUE(confirm->visible);
    confirm->Close(false);
    EXPECT_EQ(g_ProfileManager.GetProfileCount(), 2u);
    // Nothing is selected anew here: Bob's row must still be the selected one after the refused
    // confirmation.
    Click("button_delete");
    confirm->Close(true);
    EXPECT_EQ(g_ProfileManager.GetProfile(L"Bob"), nullptr);
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Ann"});

    // A profile made in the new-profile dialog shows up in the list.
    Click("button_new");
    ASSERT_TRUE(create->visible);
    create->nameField->SetText(L"Dan");
    create->Close(true);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Ann", L"Dan"}));
    EXPECT_EQ(RowProfile(1), g_ProfileManager.GetProfile(L"Dan"));
}

TEST_F(ProfileList, ClosingEndsEditingAndSettlesTheCurrentProfile) {
    // Bob starts as the current profile, so finding Ann current at the end shows that OK chose the
    // selected row.
    Make({L"Ann", L"Bob"}, L"Bob");
    Load(false);
    dialog->Open();
    Frame();
    // Closed in the middle of a rename with a refused name typed: the row names its profile again and
    // OK chooses that profile.
    SelectRow(L"Ann");
    dialog->StartRename();
    Frame();
    Type("\b\b\bbob\r");
    FindAs<CXDialog>("profile_already_exist_dialog", 1)->Close(true);
    Frame();
    ASSERT_EQ(dialog->List()->state, LIST_EDITING);
    // Closing with OK does not commit the typed text: "bob" is dropped, and the editing state, the
    // button states and the list's selectability all return to normal.
    dialog->Close(true);
    EXPECT_EQ(dialog->List()->state, LIST_IDLE);
    EXPECT_EQ(dialog->List()->EditField()->editing, 0);
    EXPECT_FALSE(dialog->renaming);
    EXPECT_TRUE(dialog->List()->selectable);
    EXPECT_EQ(Buttons(), "1111");
    EXPECT_EQ(g_ProfileManager.GetCurrentName(), L"Ann");

    // Cancel forgets a current name whose profile is gone, and keeps one that exists.
    const struct {
        const wchar_t* deleted;
        std::wstring current;
    } cases[] = {{nullptr, L"Ann"}, {L"Ann", L""}};
    for (const auto& c : cases) {
        dialog->Open();
        if (c.deleted) {
            // Deleted through the manager while the dialog is open, so the dialog has to check the
            // current name when it closes.
            ASSERT_TRUE(g_ProfileManager.DeleteProfile(c.deleted));
        }
        dialog->Close(false);
        EXPECT_EQ(g_ProfileManager.GetCurrentName(), c.current);
    }
}

TEST_F(ProfileList, TheRenameDialogRefusesUnusableNames) {
    Make({L"Ann"}, L"Ann");
    Load();
    dialog->Open();
    SelectRow(L"Ann");
    dialog->StartRename();
    auto* edit = FindAs<CEditProfileDialog>("edit_profile_dialog", 1);
    ASSERT_TRUE(edit->visible);
    // Reads the label anew on each call, since the text changes with the name tried. The label
    // must exist in the rename dialog's layout.
    auto problem = [&] { return dynamic_cast<CText*>(edit->FindChild("error_text"))->text; };
    // Blanks, nothing, a name of dots, a slash, and "ann ", which differs from the profile's own
    // name in case and a trailing blank. The list drops trailing blanks from a new name such as
    // "Dan  ", but here "ann " is refused.
    for (const std::wstring& name : {std::wstring(L"   "), std::wstring(), std::wstring(L".."),
                                     std::wstring(L"a/b"), std::wstring(L"ann ")}) {
        const std::string shown(name.begin(), name.end());
        edit->nameField->SetText(name);
        EXPECT_FALSE(edit->IsNameValid()) << shown;
        edit->Close(true);
        EXPECT_TRUE(edit->visible) << shown;
        EXPECT_FALSE(problem().empty()) << shown;
        // The field must still be editing after a refused OK, or the player could not correct the
        // name.
        EXPECT_EQ(edit->nameField->editing, 1) << shown;
    }
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Ann"});
    ASSERT_NE(g_ProfileManager.GetProfile(L"Ann"), nullptr);

    // Enter on an empty name keeps the field editing, so the player can type a usable one.
    Frame();
    edit->nameField->SetText(L"");
    edit->nameField->BeginEdit();
    Type("\r");
    EXPECT_TRUE(edit->visible);
    EXPECT_EQ(edit->nameField->editing, 1);
    // Typed into the empty field, so the name is exactly "Bob". Enter acts as OK here: the dialog
    // closes and the list row takes the new name.
    Type("Bob\r");
    EXPECT_FALSE(edit->visible);
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Bob"});
    EXPECT_EQ(RowProfile(0), g_ProfileManager.GetProfile(L"Bob"));
}

} // namespace
