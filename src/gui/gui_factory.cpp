// The type-word and class-name tables with the constructors of the standard widgets.
#include "gui/gui_factory.h"

#include "gui/background.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit_field.h"
#include "gui/gui_env.h"
#include "gui/list_box.h"
#include "gui/rich_text.h"
#include "gui/status_check.h"
#include "gui/text.h"
#include "gui/tool_tip.h"
#include "gui/xdialog.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Creates widgets from a type word or a class name by looking up a constructor in shared tables.
// The constant arrays here supply the starting entries; GuiClassTables() copies them on first use,
// and the register functions then change that copy. Type words match without regard to ASCII case
// and lead through their index to a constructor, while class names must match exactly.
// Registration can fill or replace an entry but cannot add a new name.
const char* const kTypeWords[kGuiTypeCount] = {"BackGround",  "Button",       "Dialog",  "CheckBox",
                                               "StatusCheck", "Text",         "ListBox", "Edit",
                                               "RichText",    "MultiElement", "Palette"};

// A null constructor reserves a name: creating that class logs a line and returns null until
// RegisterGuiClass supplies one, as RegisterGameScreenWidgets does for "CInventory". The list and
// kGuiClassCount must agree, because the lookups pass every entry's name to strcmp.
const TGuiClassEntry kStandardClasses[kGuiClassCount] = {
    {"CBackGround", &NewGuiWidget<CBackGround>},
    {"CButton", &NewGuiWidget<CButton>},
    {"CXDialog", &NewGuiWidget<CXDialog>},
    {"CCheckBox", &NewGuiWidget<CCheckBox>},
    {"CStatusCheck", &NewGuiWidget<CStatusCheck>},
    {"CText", &NewGuiWidget<CText>},
    {"CSettingDialog", nullptr},
    {"CProfileDialog", nullptr},
    {"CNewProfileDialog", nullptr},
    {"CEditProfileDialog", nullptr},
    {"CPlayGameConfirmDialog", nullptr},
    {"CBaseListBox", &NewGuiWidget<CBaseListBox>},
    {"CEditField", &NewGuiWidget<CEditField>},
    {"CRichText", &NewGuiWidget<CRichText>},
    {"CCompositeListBox", &NewGuiWidget<CCompositeListBox>},
    {"CToolTip", &NewGuiWidget<CToolTip>},
    {"CMiniGameDialog", nullptr},
    {"CRecordsDialog", nullptr},
    {"CGlobalHelpDialog", nullptr},
    {"CGlobalMapDialog", nullptr},
    {"CLevelEndDialog", nullptr},
    {"CDialogsDialog", nullptr},
    {"CComicsDialog", nullptr},
    {"CGlobalMapHidingDialog", nullptr},
    {"CGlobalObjectFindDialog", nullptr},
    {"CAchievementDialog", nullptr},
    {"CPromtDialog", nullptr},
    {"CAchievementsDialog", nullptr},
    {"CGlobalMapLocations", nullptr},
    {"CSubSubLocationDialog", nullptr},
    {"CMultiElement", nullptr},
    {"CInventory", nullptr},
    {"CStaticInventory", nullptr},
    {"CGlobalObjectDialog", nullptr},
    {"CShopDialog", nullptr},
    {"CHintDialog", nullptr},
    {"CLaboratoryDialog", nullptr},
    {"CTutorialDialog", nullptr},
    {"CFinalDialog", nullptr},
    {"CHintObjectDialog", nullptr},
    {"CToolbarPanel", nullptr},
    {"CStrategyGuide", nullptr},
    {"CTitleGame", nullptr},
    {"CHelpDialog", nullptr},
    {"CShowAllGameDialog", nullptr},
    {"CMapLevels", nullptr},
    {"CCustomDifficultyDialog", nullptr},
    {"CExtraDialog", nullptr},
};

// Runs parallel to kTypeWords, so both must keep the same order: "ListBox" is index 6 and builds
// CBaseListBox. The nulls at 9 and 10 belong to "MultiElement" and "Palette".
const TGuiWidgetConstructor kStandardTypes[kGuiTypeCount] = {
    &NewGuiWidget<CBackGround>,
    &NewGuiWidget<CButton>,
    &NewGuiWidget<CXDialog>,
    &NewGuiWidget<CCheckBox>,
    &NewGuiWidget<CStatusCheck>,
    &NewGuiWidget<CText>,
    &NewGuiWidget<CBaseListBox>,
    &NewGuiWidget<CEditField>,
    &NewGuiWidget<CRichText>,
    nullptr,
    nullptr,
};

// Folds only A to Z, whatever the locale; other bytes must be identical. The loop stops at the
// first terminator, so the last comparison succeeds only if both words end together: "Text"
// against "TextBox" compares the terminator with 'B' and fails.
bool EqualsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char ca = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        char cb = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

} // namespace

// Copies the entries, so that registration never touches the constant arrays.
TGuiClassTables::TGuiClassTables() {
    for (int i = 0; i < kGuiClassCount; ++i)
        classes[i] = kStandardClasses[i];
    for (int i = 0; i < kGuiTypeCount; ++i)
        types[i] = kStandardTypes[i];
}

TGuiClassTables& GuiClassTables() {
    // Built on the first call and shared by all later ones, so a registration holds until another
    // replaces it.
    static TGuiClassTables tables;
    return tables;
}

int GetGuiTypeIndex(const char* word) {
    if (!word)
        return -1;
    for (int i = 0; i < kGuiTypeCount; ++i)
        if (EqualsNoCase(kTypeWords[i], word))
            return i;
    return -1;
}

// An unknown or null word gives null silently, while a known word without a constructor is also
// logged, in the table's spelling rather than the caller's.
CBaseGui* CreateWidgetByType(const char* word) {
    const int index = GetGuiTypeIndex(word);
    if (index < 0)
        return nullptr;
    TGuiWidgetConstructor constructor = GuiClassTables().types[index];
    if (!constructor) {
        gui::WriteLog(std::string("GUI widget kind without a registered class: ") + kTypeWords[index]);
        return nullptr;
    }
    return constructor();
}

CBaseGui* CreateWidgetByClassName(const char* name) {
    if (!name)
        return nullptr;
    for (const TGuiClassEntry& entry : GuiClassTables().classes) {
        // Case matters here: "cbutton" finds nothing, although "button" is accepted as a type
        // word.
        if (std::strcmp(entry.name, name) != 0)
            continue;
        if (!entry.constructor) {
            gui::WriteLog(std::string("GUI class without a registered constructor: ") + name);
            return nullptr;
        }
        return entry.constructor();
    }
    return nullptr;
}

// Returns false for a null or unlisted name and leaves the tables as they were. A null constructor
// is accepted and puts the class back into the reserved state.
bool RegisterGuiClass(const char* className, TGuiWidgetConstructor constructor) {
    if (!className)
        return false;
    for (TGuiClassEntry& entry : GuiClassTables().classes)
        if (std::strcmp(entry.name, className) == 0) {
            entry.constructor = constructor;
            return true;
        }
    return false;
}

bool RegisterGuiTypeConstructor(int typeIndex, TGuiWidgetConstructor constructor) {
    // The index is used directly as an array position, so anything outside 0 to kGuiTypeCount - 1
    // is refused before the write.
    if (typeIndex < 0 || typeIndex >= kGuiTypeCount)
        return false;
    GuiClassTables().types[typeIndex] = constructor;
    return true;
}
