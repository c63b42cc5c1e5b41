// The new-profile dialog.
#include "dialogs/profile_dialogs.h"

#include "gui/edit_field.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "schemas/game_params.h"
#include "support/text_format.h"

#include <cwctype>

std::wstring ProfileNameProblem(const std::wstring& name) {
    size_t end = name.find_last_not_of(L' ');
    if (end == std::wstring::npos)
        return L"Please type a name.";
    if (name.size() > kMaxProfileNameChars)
        return L"The name is too long.";
    if (std::iswspace(static_cast<wint_t>(name.front())) || std::iswspace(static_cast<wint_t>(name.back())))
        return L"The name may not begin or end with a blank.";
    if (!IsValidProfileName(name))
        return L"The name may not hold / \\ or control characters, nor be . or ..";
    return std::wstring();
}

CNewProfileDialog::~CNewProfileDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

bool CNewProfileDialog::Init() {
    CXDialog::Init();
    okButton = FindChild("button_ok");
    nameField = dynamic_cast<CEditField*>(FindChild("edit_profile"));
    if (nameField) {
        nameField->SetEndOnOutsidePress(false);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, 10, nameField, this, &OnNameEntered);
    }
    return true;
}

void CNewProfileDialog::OnNameEntered(void*, void* dialog) {
    auto* self = static_cast<CNewProfileDialog*>(dialog);
    if (self->IsNameValid())
        self->Close(true);
}

bool CNewProfileDialog::IsNameValid() {
    return nameField && ProfileNameProblem(nameField->GetText()).empty();
}

void CNewProfileDialog::FillDefaultName() {
    if (!nameField)
        return;
    std::wstring name;
    Utf8ToWide(g_GameParams.default_player_name, name);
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
    if (CBaseGui* cancel = FindChild("button_cancel"))
        cancel->SetEnabled(g_ProfileManager.GetProfileCount() > 0 && !g_FirstStartFlag &&
                           !g_ProfilesLostFlag);
    ShowProblem(L"");
    FillDefaultName();
}

void CNewProfileDialog::Update(float dt) {
    if (okButton)
        okButton->SetEnabled(IsNameValid());
    CXDialog::Update(dt);
}

void CNewProfileDialog::Close(bool ok) {
    if (!ok) {
        if (!g_ProfileManager.GetCurrentProfile())
            return;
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
    const std::string rank = g_ProfileManager.GetFirstRankName();
    if (g_ProfilesLostFlag) {
        if (TProfile* current = g_ProfileManager.GetCurrentProfile())
            g_ProfileManager.DeleteProfile(current->name);
    } else if (g_ProfileManager.FindProfile(name)) {
        if (g_FirstStartFlag) {
            g_FirstStartFlag = false;
            CXDialog::Close(true);
            return;
        }
        if (auto* exists =
                dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(1, "profile_already_exist_dialog")))
            exists->Open();
        ShowProblem(L"A player of that name exists already.");
        nameField->BeginEdit();
        return;
    } else if (g_FirstStartFlag) {
        std::wstring automatic;
        Utf8ToWide(g_GameParams.default_player_name, automatic);
        g_ProfileManager.DeleteProfile(automatic);
    }
    if (!g_ProfileManager.CreateProfile(name, rank.c_str())) {
        ShowProblem(L"The player could not be saved.");
        nameField->BeginEdit();
        return;
    }
    g_ProfileManager.SelectProfile(name);
    g_ProfilesLostFlag = false;
    g_FirstStartFlag = false;
    CXDialog::Close(true);
}
