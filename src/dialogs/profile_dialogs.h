// The profile dialogs of the main menu: the list of players (choose, new, rename, delete), the new-profile
// dialog that asks for a name (the suggested name first) and the rename dialog. Names the profile manager
// cannot keep are refused with the reason shown; every change goes through the profile manager.
#pragma once

#include "gui/xdialog.h"

#include <string>

class CBaseListBox;
class CEditField;
class CListBoxBaseElement;
class TProfile;

// How many profiles the list may hold ("max_list_profiles"; 0 means 5).
int ProfileLimit();

// Why a typed name cannot be a profile name; empty when it can. Names are checked by the profile
// manager's own rules (they become folder and file names).
std::wstring ProfileNameProblem(const std::wstring& name);

class CNewProfileDialog : public CXDialog {
public:
    CNewProfileDialog() = default;
    CNewProfileDialog(const CNewProfileDialog&) = default;
    CNewProfileDialog& operator=(const CNewProfileDialog&) = default;
    ~CNewProfileDialog() override;

    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    bool IsNameValid();
    void FillDefaultName();
    // With true the field shows its text as a suggestion (second font) that the first key replaces,
    // clears or accepts; with false the text is ordinary (primary font).
    void EnableNameInput(bool suggestion);
    // Shows the reason a name was refused in the child "error_text" (empty clears it).
    void ShowProblem(const std::wstring& text);

    CEditField* nameField = nullptr;
    CBaseGui* okButton = nullptr;

private:
    void RemoveSuggestionHandlers();
    bool ShowsSuggestion() const;
    static void OnNameEntered(void* source, void* dialog);
    static void OnNameEscape(void* source, void* dialog);
    static void OnSuggestionChar(void* source, void* dialog);
    static void OnSuggestionBackspace(void* source, void* dialog);
    static void OnSuggestionCaret(void* source, void* dialog);
};

class CProfileDialog : public CXDialog {
public:
    CProfileDialog() = default;
    CProfileDialog(const CProfileDialog&) = default;
    CProfileDialog& operator=(const CProfileDialog&) = default;
    ~CProfileDialog() override;

    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    // One row per profile, ascending by name; the current profile's row selected.
    void FillList();
    // Gives the selected row the profile (when one is given) and enables the buttons again.
    void UpdateSelectedRow(TProfile* profile);
    void OnNew();
    void StartRename();
    void OnDelete();
    void DeleteSelected();
    void CommitRowEdit();
    void OnRowRemoved();
    CBaseListBox* List();
    // Shows the reason a typed name was refused in the child "error_text" (empty clears it).
    void ShowProblem(const std::wstring& text);

    // The id of the child "list_profiles" (-1 until Init, or when the layout has none).
    int listId = -1;
    bool renaming = false;

private:
    void EnableButtons(bool on);
    void EnableNewButton();
    // The bindings to the sibling dialogs of the layer; binding again adds only those that are new.
    void BindSiblings();
    // The selected row goes back to editing. The list drops a new row that still has no profile once its
    // edit has been handled, so such a row is noted and put back, with its text, at the next update.
    void KeepEditing(CBaseListBox* list, const CListBoxBaseElement& row);
    void RestoreDroppedRow();
    void EndRenaming();
    static void OnProfileCreated(void* source, void* dialog);

    bool keepNewRow = false;
    bool restoreNewRow = false;
    std::wstring newRowText;
};

class CEditProfileDialog : public CXDialog {
public:
    CEditProfileDialog() = default;
    CEditProfileDialog(const CEditProfileDialog&) = default;
    CEditProfileDialog& operator=(const CEditProfileDialog&) = default;
    ~CEditProfileDialog() override;

    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    bool IsNameValid();
    void SetProfile(TProfile* value) { profile = value; }
    void ShowProblem(const std::wstring& text);

    CEditField* nameField = nullptr;
    CBaseGui* okButton = nullptr;
    TProfile* profile = nullptr;

private:
    static void OnNameEntered(void* source, void* dialog);
};
