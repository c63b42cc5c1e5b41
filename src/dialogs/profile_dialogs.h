// The new-profile dialog of the main menu: asks for a player name (the suggested name first), refuses
// names the profile manager cannot keep and says why, and makes the new profile current.
#pragma once

#include "gui/xdialog.h"

#include <string>

class CEditField;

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
    // Shows the reason a name was refused in the child "error_text" (empty clears it).
    void ShowProblem(const std::wstring& text);

    CEditField* nameField = nullptr;
    CBaseGui* okButton = nullptr;

private:
    static void OnNameEntered(void* source, void* dialog);
};
