// The profile list, new-profile and rename dialogs.
#include "dialogs/profile_dialogs.h"

#include "gui/edit_field.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "schemas/game_params.h"
#include "support/text_format.h"

#include <cstdint>
#include <cwctype>

namespace {

// Gives nullptr both when the layer has no widget of that name and when the widget is no dialog.
// Callers treat that as "this layout does without it" and take another way, so test the result.
CXDialog* LayerDialog(const char* name) {
    return dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_MAIN_MENU, name));
}

void OpenLayerDialog(const char* name) {
    if (CXDialog* dialog = LayerDialog(name))
        dialog->Open();
}

// Only the space character is cut: "Ann  " becomes "Ann" and a name of spaces becomes empty. A
// trailing tab stays and is refused later by ProfileNameProblem.
std::wstring WithoutTrailingBlanks(std::wstring text) {
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

// The delete question names the player it deletes: its layout's text holds "%s" where the name goes (a
// text without it is shown as it is).
void NameThePlayerAsked(CXDialog* confirm, const std::wstring& name) {
    auto* question = confirm ? dynamic_cast<CText*>(confirm->FindChild("question")) : nullptr;
    if (!question)
        return;
    // The text is built from the layout's property, not from what the widget shows now. After the
    // first question the shown text no longer holds "%s", and the next player's name would find no
    // place.
    std::wstring text = WidenUtf8(question->GetProperty("default_text"));
    const size_t at = text.find(L"%s");
    if (at == std::wstring::npos)
        return;
    // The name is put in as plain text at the first "%s" only: "Delete %s?" with Ann gives "Delete
    // Ann?". A percent sign in a name therefore does no harm.
    text.replace(at, 2, name);
    question->SetText(text);
}

// Turns a method without parameters into the plain two-pointer callback the registry takes. The
// user data must have been registered as a T*, because it is cast back from void* unchecked.
template <class T, void (T::*Method)()> void Call(void*, void* self) {
    (static_cast<T*>(self)->*Method)();
}

} // namespace

// Only 0 falls back to 5; another value is taken as it stands.
int ProfileLimit() {
    return g_GameParams.max_list_profiles == 0 ? 5 : g_GameParams.max_list_profiles;
}

// Gives the text to show for the first rule the name breaks, or an empty string when it may be
// used. It looks at the spelling only; whether another player has the name is checked by the
// callers that save it.
std::wstring ProfileNameProblem(const std::wstring& name) {
    size_t end = name.find_last_not_of(L' ');
    // This catches the empty string too, which front() and back() below depend on.
    if (end == std::wstring::npos)
        return L"Please type a name.";
    // A name of exactly kMaxProfileNameChars characters still passes.
    if (name.size() > kMaxProfileNameChars)
        return L"The name is too long.";
    if (std::iswspace(static_cast<wint_t>(name.front())) || std::iswspace(static_cast<wint_t>(name.back())))
        return L"The name may not begin or end with a blank.";
    if (!IsValidProfileName(name))
        return L"The name may not hold / \\ or control characters, nor be . or ..";
    return std::wstring();
}

CNewProfileDialog::~CNewProfileDialog() {
    // The registry holds this dialog as user data; an entry left behind would call into a
    // destroyed object.
    g_GuiEventRegistry.UnregisterUserData(this);
}

bool CNewProfileDialog::Init() {
    CXDialog::Init();
    okButton = FindChild("button_ok");
    nameField = dynamic_cast<CEditField*>(FindChild("edit_profile"));
    if (nameField) {
        nameField->SetEndOnOutsidePress(false);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_DONE, nameField, this,
                                    &OnNameEntered);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_ESCAPE, nameField, this,
                                    &OnNameEscape);
    }
    return true;
}

void CNewProfileDialog::OnNameEntered(void*, void* dialog) {
    auto* self = static_cast<CNewProfileDialog*>(dialog);
    // A valid name also means nameField is not null. Close checks the name again and can still
    // refuse it, for example when it is taken, so the dialog may remain open after the call.
    if (self->IsNameValid()) {
        self->Close(true);
        self->RemoveSuggestionHandlers();
        return;
    }
    // Enter took the field out of editing; with no usable name the player must be able to type on (the
    // dialog cannot be cancelled at the first start).
    self->ShowProblem(ProfileNameProblem(self->nameField->GetText()));
    self->nameField->BeginEdit();
}

// Escape also takes the field out of editing; the name is still needed, so editing goes on.
void CNewProfileDialog::OnNameEscape(void*, void* dialog) {
    static_cast<CNewProfileDialog*>(dialog)->nameField->BeginEdit();
}

// Takes off only the three handlers that wait for the first key on a suggestion. The Enter and
// Escape handlers registered by Init stay for the dialog's whole life.
void CNewProfileDialog::RemoveSuggestionHandlers() {
    for (int event : {GUI_EVENT_EDIT_CHAR, GUI_EVENT_EDIT_BACKSPACE, GUI_EVENT_EDIT_CARET})
        g_GuiEventRegistry.UnregisterEvent(GUI_CHANNEL_WIDGETS, event, this);
}

// The font is the state: a field not using its primary font holds a suggestion. There is no
// separate flag, so changing the font elsewhere would also change how the next key is treated.
bool CNewProfileDialog::ShowsSuggestion() const {
    return nameField && !nameField->usePrimary;
}

void CNewProfileDialog::EnableNameInput(bool suggestion) {
    if (!nameField)
        return;
    // Removing first lets this be called repeatedly, as Open and then DeleteSelected of the list
    // dialog do, without leaving handlers from the earlier call.
    RemoveSuggestionHandlers();
    nameField->UsePrimaryFont(!suggestion);
    if (!suggestion)
        return;
    g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_CHAR, nameField, this, &OnSuggestionChar);
    g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_BACKSPACE, nameField, this,
                                &OnSuggestionBackspace);
    g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_CARET, nameField, this,
                                &OnSuggestionCaret);
}

// The first key on a suggestion: a typed character replaces it.
void CNewProfileDialog::OnSuggestionChar(void*, void* dialog) {
    auto* self = static_cast<CNewProfileDialog*>(dialog);
    // The handlers serve one key only, so they go before anything else, even when the text turns
    // out to be no suggestion any more.
    self->RemoveSuggestionHandlers();
    if (!self->ShowsSuggestion())
        return;
    const std::wstring typed = self->nameField->GetText();
    // The typed character already stands in the text, so its last character is kept: "player" and
    // then "A" reads "playerA" and becomes "A". This counts on the caret being at the end of the
    // suggestion.
    self->nameField->SetText(typed.empty() ? std::wstring() : typed.substr(typed.size() - 1));
    self->nameField->BeginEdit();
    self->nameField->UsePrimaryFont(true);
}

// Backspace on a suggestion clears it.
void CNewProfileDialog::OnSuggestionBackspace(void*, void* dialog) {
    auto* self = static_cast<CNewProfileDialog*>(dialog);
    self->RemoveSuggestionHandlers();
    if (!self->ShowsSuggestion())
        return;
    self->nameField->SetText(L"");
    self->nameField->BeginEdit();
    self->nameField->UsePrimaryFont(true);
}

// Moving the caret or deleting keeps the suggestion as ordinary text.
void CNewProfileDialog::OnSuggestionCaret(void*, void* dialog) {
    auto* self = static_cast<CNewProfileDialog*>(dialog);
    self->RemoveSuggestionHandlers();
    if (self->ShowsSuggestion())
        self->nameField->UsePrimaryFont(true);
}

// Says nothing about a name already taken; Close finds that out.
bool CNewProfileDialog::IsNameValid() {
    return nameField && ProfileNameProblem(nameField->GetText()).empty();
}

void CNewProfileDialog::FillDefaultName() {
    if (!nameField)
        return;
    std::wstring name;
    Utf8ToWide(g_GameParams.default_player_name, name);
    // The suggestion is shown in lower case: "Player" is offered as "player". Close reads the
    // parameter again in its own spelling when it looks for the automatic player.
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    nameField->SetText(name);
    nameField->BeginEdit();
}

void CNewProfileDialog::ShowProblem(const std::wstring& text) {
    if (auto* w = dynamic_cast<CText*>(FindChild("error_text")))
        w->SetText(text);
}

void CNewProfileDialog::Open() {
    CXDialog::Open();
    if (nameField) {
        nameField->SetText(L"");
        nameField->BeginEdit();
    }
    // Cancelling needs a player to go back to. All three conditions must hold: with two profiles
    // and neither flag set the button works, while at the first start or after lost profiles it is
    // off even though a profile exists.
    if (CBaseGui* cancel = FindChild("button_cancel"))
        cancel->SetEnabled(g_ProfileManager.GetProfileCount() > 0 && !g_FirstStartFlag &&
                           !g_ProfilesLostFlag);
    ShowProblem(L"");
    FillDefaultName();
    // Comes after the text is filled in, and marks that text as a suggestion the first key may
    // replace.
    EnableNameInput(true);
}

void CNewProfileDialog::Update(float dt) {
    // Checked anew at each update, so the button follows the typing without a handler of its own.
    if (okButton)
        okButton->SetEnabled(IsNameValid());
    CXDialog::Update(dt);
}

// Cancelling keeps the current player. OK runs through the cases in order: lost profiles, a taken
// name, the first start, and then creates and selects the new player. Each refusal returns before
// the base class is called, so the dialog stays open with the field in editing again.
void CNewProfileDialog::Close(bool ok) {
    if (!ok) {
        // Without a current player the cancel is ignored and the dialog stays, since the game
        // would have nobody to play as.
        if (!g_ProfileManager.GetCurrentProfile())
            return;
        // Left without a new name, the automatic player is the one chosen: it plays, and keeps what it plays.
        g_ProfileManager.ConfirmFirstName();
        CXDialog::Close(false);
        return;
    }
    if (!nameField)
        return;
    std::wstring name = nameField->GetText();
    std::wstring problem = ProfileNameProblem(name);
    if (!problem.empty()) {
        ShowProblem(problem);
        nameField->BeginEdit();
        return;
    }
    // Fetched before the branches below delete a profile.
    const std::string rank = g_ProfileManager.GetFirstRankName();
    // This case comes before the test for a taken name, because the current profile is being
    // replaced: the new player may bear the same name as the one deleted here.
    if (g_ProfilesLostFlag) {
        if (TProfile* current = g_ProfileManager.GetCurrentProfile())
            g_ProfileManager.DeleteProfile(current->name);
    } else if (g_ProfileManager.FindProfile(name)) {
        // At the first start a name that is found counts as accepting the player already there. It
        // is confirmed and kept, and nothing is created.
        if (g_FirstStartFlag) {
            g_FirstStartFlag = false;
            g_ProfileManager.ConfirmFirstName();
            CXDialog::Close(true);
            return;
        }
        if (auto* exists = dynamic_cast<CXDialog*>(
                g_GuiManager.FindWidget(GUI_LAYER_MAIN_MENU, "profile_already_exist_dialog")))
            exists->Open();
        ShowProblem(L"A player of that name exists already.");
        nameField->BeginEdit();
        return;
    } else if (g_FirstStartFlag) {
        // Another name was chosen at the first start, so the player under the default name gives
        // way to the new one.
        std::wstring automatic;
        Utf8ToWide(g_GameParams.default_player_name, automatic);
        g_ProfileManager.DeleteProfile(automatic);
    }
    // On failure both flags keep their values, so a second try goes through the same case again.
    if (!g_ProfileManager.CreateProfile(name, rank.c_str())) {
        ShowProblem(L"The player could not be saved.");
        nameField->BeginEdit();
        return;
    }
    // The selection, the confirmation and the flags are settled before the base class closes the
    // dialog. The profile list refills itself on this dialog's OK event and marks the current
    // player, so it should find the new one in place.
    g_ProfileManager.SelectProfile(name);
    g_ProfileManager.ConfirmFirstName();
    g_ProfilesLostFlag = false;
    g_FirstStartFlag = false;
    CXDialog::Close(true);
}

// ---- the profile list

CProfileDialog::~CProfileDialog() {
    // Entries on the list, the buttons and the sibling dialogs all carry this dialog as user data,
    // so one call clears them together.
    g_GuiEventRegistry.UnregisterUserData(this);
}

// Gives nullptr before Init has set the id, when the layout has no such child, and when the child
// is no list box. The list is looked up on each call, so no pointer to it is kept.
CBaseListBox* CProfileDialog::List() {
    return listId == -1 ? nullptr : dynamic_cast<CBaseListBox*>(FindChildById(listId));
}

bool CProfileDialog::Init() {
    CXDialog::Init();
    // The list of players is reached by its id from here on.
    listId = GetChildIdByName("list_profiles");
    CBaseListBox* list = List();
    // Needs the id set just above; earlier, List would give nullptr and no row would be made.
    FillList();
    if (list) {
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_DONE, list, this,
                                    &Call<CProfileDialog, &CProfileDialog::CommitRowEdit>);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_ROW_REMOVING, list, this,
                                    &Call<CProfileDialog, &CProfileDialog::OnRowRemoved>);
    }
    if (CBaseGui* b = FindChild("button_rename"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, b, this,
                                    &Call<CProfileDialog, &CProfileDialog::StartRename>);
    if (CBaseGui* b = FindChild("button_new"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, b, this,
                                    &Call<CProfileDialog, &CProfileDialog::OnNew>);
    if (CBaseGui* b = FindChild("button_delete"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, b, this,
                                    &Call<CProfileDialog, &CProfileDialog::OnDelete>);
    BindSiblings();
    return true;
}

// The sibling dialogs may be made after this one when the layer loads, so Open binds again; the registry
// keeps one entry per callback and dialog.
void CProfileDialog::BindSiblings() {
    if (CXDialog* confirm = LayerDialog("delete_profile_confirm_dialog"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_OK, confirm, this,
                                    &Call<CProfileDialog, &CProfileDialog::DeleteSelected>);
    if (CXDialog* create = LayerDialog("new_profile_dialog"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_OK, create, this,
                                    &OnProfileCreated);
}

// A new profile changes both the rows and the count, so the list is rebuilt and the limit asked
// again.
void CProfileDialog::OnProfileCreated(void*, void* self) {
    auto* dialog = static_cast<CProfileDialog*>(self);
    dialog->FillList();
    dialog->EnableNewButton();
}

void CProfileDialog::ShowProblem(const std::wstring& text) {
    if (auto* w = dynamic_cast<CText*>(FindChild("error_text")))
        w->SetText(text);
}

// With a limit of 5 the button works at four players and is off at five. OnNew makes the same test
// again before it adds anything.
void CProfileDialog::EnableNewButton() {
    if (CBaseGui* b = FindChild("button_new"))
        b->SetEnabled(static_cast<int>(g_ProfileManager.GetProfileCount()) < ProfileLimit());
}

// Switches "button_new" without asking the limit. Close uses it to turn all three on, and the next
// Open corrects that one through EnableNewButton.
void CProfileDialog::EnableButtons(bool on) {
    for (const char* name : {"button_new", "button_rename", "button_delete"})
        if (CBaseGui* b = FindChild(name))
            b->SetEnabled(on);
}

void CProfileDialog::Open() {
    BindSiblings();
    CXDialog::Open();
    ShowProblem(L"");
    EnableNewButton();
    FillList();
}

// Rebuilds the rows in the manager's order. Each row's value holds the address of its profile as
// an integer, and 0 marks a new row with no profile yet; the other methods tell renaming from
// creating by this. The addresses hold only as long as the manager keeps the profiles where they
// are.
void CProfileDialog::FillList() {
    CBaseListBox* list = List();
    if (!list)
        return;
    list->Clear();
    // A new row still waiting to be restored belongs to the old contents and must not turn up in
    // the fresh list.
    keepNewRow = false;
    restoreNewRow = false;
    TProfile* current = g_ProfileManager.GetCurrentProfile();
    int index = 0;
    for (const auto& [name, profile] : g_ProfileManager.GetProfiles()) {
        list->AddRow(name, reinterpret_cast<intptr_t>(&profile), nullptr);
        if (&profile == current)
            list->selected = index;
        ++index;
    }
}

void CProfileDialog::OnNew() {
    if (static_cast<int>(g_ProfileManager.GetProfileCount()) >= ProfileLimit())
        return;
    // The dialog is used only when it exists and the parameter allows it. Otherwise the name is
    // typed into a blank row of the list, and CommitRowEdit creates the player.
    if (LayerDialog("new_profile_dialog") && g_GameParams.authorize_menu_behavior) {
        OpenLayerDialog("new_profile_dialog");
        return;
    }
    if (CBaseListBox* list = List())
        list->AddBlankRow();
}

void CProfileDialog::StartRename() {
    CBaseListBox* list = List();
    CListBoxBaseElement* row = list ? list->GetRow(list->selected) : nullptr;
    // A row without a profile has nothing to rename yet.
    if (!row || row->value == 0)
        return;
    if (auto* edit = dynamic_cast<CEditProfileDialog*>(LayerDialog("edit_profile_dialog"))) {
        // The profile must be set before Open, which copies its name into the field.
        edit->SetProfile(reinterpret_cast<TProfile*>(row->value));
        edit->Open();
    } else {
        // Without the rename dialog the row is edited in place. The selection is locked so that
        // the commit meets the same row, and the renaming flag makes Update watch for the end of
        // editing.
        list->state = LIST_EDIT_REQUESTED;
        list->selectable = false;
        renaming = true;
    }
    // The buttons stay off until UpdateSelectedRow turns them on again, after a commit, an Escape
    // or the closing of the rename dialog.
    EnableButtons(false);
}

void CProfileDialog::Update(float dt) {
    // Goes before the base update, so a row dropped since the last update is back before the
    // widgets are updated again.
    RestoreDroppedRow();
    CXDialog::Update(dt);
    if (!renaming)
        return;
    CBaseListBox* list = List();
    CBaseGui* ok = FindChild("button_ok");
    // The list left editing without a commit (Escape): the rename is given up, the row names its profile
    // again (a refused name may still stand in it) and the dialog is usable again.
    if (!list || list->state == LIST_IDLE) {
        CListBoxBaseElement* row = list ? list->GetRow(list->selected) : nullptr;
        EndRenaming();
        UpdateSelectedRow(row ? reinterpret_cast<TProfile*>(row->value) : nullptr);
        if (ok)
            ok->SetEnabled(true);
        return;
    }
    // Only an empty text turns OK off while renaming; the other rules are applied by
    // CommitRowEdit.
    if (ok)
        ok->SetEnabled(!list->GetEditText().empty());
}

// Sends the list back to editing after a refused name. A row with a profile needs no more than the
// state, but a new row may be dropped by the list, so its text is saved for RestoreDroppedRow.
void CProfileDialog::KeepEditing(CBaseListBox* list, const CListBoxBaseElement& row) {
    list->state = LIST_EDIT_REQUESTED;
    if (row.value == 0) {
        keepNewRow = true;
        newRowText = row.text;
    }
}

// The keepNewRow mark lasts until the next update at most: a row not dropped by then is still in
// the list and needs no restoring.
void CProfileDialog::RestoreDroppedRow() {
    keepNewRow = false;
    if (!restoreNewRow)
        return;
    restoreNewRow = false;
    if (CBaseListBox* list = List()) {
        list->AddBlankRow();
        // Relies on AddBlankRow putting the new row at the front.
        list->rows.front().text = newRowText;
    }
}

// Is also called when no rename is running, as after a new row's commit; the list then simply
// stays selectable.
void CProfileDialog::EndRenaming() {
    if (CBaseListBox* list = List())
        list->selectable = true;
    renaming = false;
}

// Handles the end of editing for both kinds of row. A row with a profile is renamed, a row with
// value 0 creates a player, and a new row under a taken name is replaced by that player's row. A
// refused rename or an unusable name returns early with editing going on, so UpdateSelectedRow and
// EndRenaming are reached only when editing is over.
void CProfileDialog::CommitRowEdit() {
    CBaseListBox* list = List();
    CListBoxBaseElement* row = list ? list->GetRow(list->selected) : nullptr;
    if (!row)
        return;
    const std::wstring name = WithoutTrailingBlanks(row->text);
    // An empty name, or one the profile manager refuses (it becomes a folder name): keep editing.
    const std::wstring problem = ProfileNameProblem(name);
    if (!problem.empty()) {
        ShowProblem(problem);
        KeepEditing(list, *row);
        return;
    }
    ShowProblem(L"");
    TProfile* kept = nullptr;
    if (row->value != 0) {
        auto* profile = reinterpret_cast<TProfile*>(row->value);
        TProfile* other = g_ProfileManager.FindProfile(name);
        // Finding the row's own profile is no clash, so an unchanged name passes, and the next
        // test then skips the rename.
        if (other && other != profile) {
            KeepEditing(list, *row);
            OpenLayerDialog("profile_already_exist_dialog");
            return;
        }
        if (profile->name != name && !g_ProfileManager.RenameProfile(profile->name, name)) {
            ShowProblem(L"The player could not be renamed.");
            KeepEditing(list, *row);
            return;
        }
        kept = g_ProfileManager.FindProfile(name);
    } else if (TProfile* taken = g_ProfileManager.FindProfile(name)) {
        // A new row under a taken name is dropped and the selection moves to that player's own row, so the
        // row now selected is not given another player's name and profile.
        list->EraseSelectedRow();
        // The selection is cleared before the search, so it cannot point at whichever row moved
        // into the erased place.
        list->selected = -1;
        for (size_t i = 0; i < list->rows.size(); ++i)
            if (list->rows[i].value == reinterpret_cast<intptr_t>(taken))
                list->selected = static_cast<int>(i);
        kept = taken;
    } else {
        const std::string rank = g_ProfileManager.GetFirstRankName();
        if (!g_ProfileManager.CreateProfile(name, rank.c_str()))
            ShowProblem(L"The player could not be saved.");
        // After a failed creation no profile is found, and UpdateSelectedRow leaves the row's text
        // and its value 0 alone.
        kept = g_ProfileManager.FindProfile(name);
    }
    UpdateSelectedRow(kept);
    EndRenaming();
}

// Writes the profile's name and current address into the selected row, and turns the buttons back
// on. With nullptr only the buttons are touched, which is how a cancelled rename uses it. The
// rename dialog calls this too, so the selected row must still be the one being renamed.
void CProfileDialog::UpdateSelectedRow(TProfile* profile) {
    CBaseListBox* list = List();
    if (profile && list)
        if (CListBoxBaseElement* row = list->GetRow(list->selected)) {
            const std::wstring name = profile->name;
            row->value = reinterpret_cast<intptr_t>(g_ProfileManager.FindProfile(name));
            row->text = name;
        }
    EnableNewButton();
    for (const char* name : {"button_rename", "button_delete"})
        if (CBaseGui* b = FindChild(name))
            b->SetEnabled(true);
}

void CProfileDialog::OnDelete() {
    // With the question dialog the deletion waits for its OK event, bound in BindSiblings; a
    // layout without it deletes at once.
    if (CXDialog* confirm = LayerDialog("delete_profile_confirm_dialog")) {
        CBaseListBox* list = List();
        CListBoxBaseElement* row = list ? list->GetRow(list->selected) : nullptr;
        NameThePlayerAsked(confirm, row ? row->text : std::wstring());
        OpenLayerDialog("delete_profile_confirm_dialog");
    } else
        DeleteSelected();
}

void CProfileDialog::DeleteSelected() {
    // The last player can be deleted only when authorize_menu_behavior is set.
    if (g_ProfileManager.GetProfileCount() <= 1 && !g_GameParams.authorize_menu_behavior)
        return;
    // The profile itself is not deleted here but in OnRowRemoved, which answers the list's
    // row-removing event. FillList then rebuilds the rows from what the manager has left.
    if (CBaseListBox* list = List())
        list->RemoveSelectedRow();
    FillList();
    // With nobody left a new player is asked for at once. That dialog ignores a cancel as long as
    // there is no current player.
    if (g_ProfileManager.GetProfileCount() == 0) {
        if (auto* create = dynamic_cast<CNewProfileDialog*>(LayerDialog("new_profile_dialog"))) {
            create->Open();
            create->FillDefaultName();
            create->EnableNameInput(true);
        }
    }
    EnableNewButton();
}

// Runs while the row going away is still the selected one, and reads its profile from there. It
// serves the deletion of a player as well as the list dropping an unfinished new row.
void CProfileDialog::OnRowRemoved() {
    CBaseListBox* list = List();
    CListBoxBaseElement* row = list ? list->GetRow(list->selected) : nullptr;
    if (!row)
        return;
    if (row->value != 0) {
        // The name is copied because DeleteProfile destroys the profile it would otherwise refer
        // to.
        const std::wstring name = reinterpret_cast<TProfile*>(row->value)->name;
        g_ProfileManager.DeleteProfile(name);
        // The address is no longer valid, and 0 keeps later code from following it.
        row->value = 0;
    } else if (keepNewRow) {
        // The list drops the new row that was sent back to editing: it comes back at the next update.
        keepNewRow = false;
        restoreNewRow = true;
    }
    list->selected = 0;
}

void CProfileDialog::Close(bool ok) {
    CBaseListBox* list = List();
    // Editing is ended by hand, so the list does not come up in the middle of an edit at the next
    // opening.
    if (list && (list->state == LIST_EDITING || list->state == LIST_EDIT_REQUESTED)) {
        if (CEditField* edit = list->EditField())
            edit->EndEdit();
        list->state = LIST_IDLE;
    }
    CListBoxBaseElement* row = list ? list->GetRow(list->selected) : nullptr;
    // A rename left unfinished: the row names its profile again, not the refused text typed into it.
    if (renaming && row && row->value != 0)
        row->text = reinterpret_cast<TProfile*>(row->value)->name;
    if (ok) {
        if (row && !row->text.empty())
            g_ProfileManager.SelectProfile(row->text);
    } else {
        // The current player may have been deleted or renamed while the list was open, even though
        // the dialog is now cancelled.
        g_ProfileManager.ValidateCurrentProfile();
    }
    // Update may have turned OK off over an empty text. The flag must be asked before EndRenaming
    // clears it.
    if (renaming)
        if (CBaseGui* button = FindChild("button_ok"))
            button->SetEnabled(true);
    EndRenaming();
    keepNewRow = false;
    restoreNewRow = false;
    EnableButtons(true);
    CXDialog::Close(ok);
}

// ---- the rename dialog

CEditProfileDialog::~CEditProfileDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

bool CEditProfileDialog::Init() {
    CXDialog::Init();
    okButton = FindChild("button_ok");
    nameField = dynamic_cast<CEditField*>(FindChild("edit_profile"));
    if (nameField) {
        nameField->SetEndOnOutsidePress(false);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_DONE, nameField, this,
                                    &OnNameEntered);
    }
    return true;
}

void CEditProfileDialog::OnNameEntered(void*, void* dialog) {
    auto* self = static_cast<CEditProfileDialog*>(dialog);
    if (self->IsNameValid()) {
        self->Close(true);
        return;
    }
    // Enter took the field out of editing: say why the name cannot be used and let the player type on.
    self->ShowProblem(ProfileNameProblem(self->nameField->GetText()));
    self->nameField->BeginEdit();
}

bool CEditProfileDialog::IsNameValid() {
    return nameField && ProfileNameProblem(nameField->GetText()).empty();
}

void CEditProfileDialog::ShowProblem(const std::wstring& text) {
    if (auto* w = dynamic_cast<CText*>(FindChild("error_text")))
        w->SetText(text);
}

void CEditProfileDialog::Open() {
    CXDialog::Open();
    ShowProblem(L"");
    if (!nameField)
        return;
    // Without a profile set beforehand the field keeps the text it had.
    if (profile)
        nameField->SetText(profile->name);
    nameField->BeginEdit();
}

void CEditProfileDialog::Update(float dt) {
    if (okButton)
        okButton->SetEnabled(IsNameValid());
    CXDialog::Update(dt);
}

// OK checks the spelling, then whether another player has the name, then renames; a refusal at any
// of these leaves the dialog open and the profile set for another try. Cancel skips all of this,
// but still goes through the list dialog.
void CEditProfileDialog::Close(bool ok) {
    std::wstring text;
    if (ok) {
        if (!nameField)
            return;
        text = nameField->GetText();
        const std::wstring problem = ProfileNameProblem(text);
        if (!problem.empty()) {
            ShowProblem(problem);
            nameField->BeginEdit();
            return;
        }
        TProfile* other = g_ProfileManager.FindProfile(text);
        // The player's own name is allowed, and the unchanged name then closes the dialog without
        // a rename.
        if (other && other != profile) {
            nameField->BeginEdit();
            OpenLayerDialog("profile_already_exist_dialog");
            ShowProblem(L"A player of that name exists already.");
            return;
        }
        if (profile && profile->name != text && !g_ProfileManager.RenameProfile(profile->name, text)) {
            ShowProblem(L"The player could not be renamed.");
            nameField->BeginEdit();
            return;
        }
    }
    // The list turned its buttons off when it opened this dialog, so it must be told on cancel as
    // well: nullptr turns them on and leaves the row alone.
    if (auto* list = dynamic_cast<CProfileDialog*>(LayerDialog("profile_dialog")))
        list->UpdateSelectedRow(ok ? g_ProfileManager.FindProfile(text) : nullptr);
    CXDialog::Close(ok);
    // Forgotten once closed, so a later Open cannot use a profile deleted in the meantime.
    profile = nullptr;
}
