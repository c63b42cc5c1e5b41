// Null-safe forwarding of the widgets' game calls to the adapter the shell installs.
#include "gui/gui_services.h"

// Passes the widgets' calls on to the installed game object, or answers for it when there is none:
// notices are dropped and queries get a neutral value. The pointer is read on each call, so
// installing an adapter takes effect from the next call.
IGuiGame* g_GuiGame = nullptr;

namespace gui {

bool IsButtonAllowed(CBaseGui* widget) {
    // Allowed by default, so buttons are not blocked when no game is there to restrict them.
    return g_GuiGame ? g_GuiGame->IsButtonAllowed(widget) : true;
}
void NoteButtonPressed(const std::string& uniqueName) {
    if (g_GuiGame)
        g_GuiGame->NoteButtonPressed(uniqueName);
}
void NoteDialogOpened(const std::string& uniqueName) {
    if (g_GuiGame)
        g_GuiGame->NoteDialogOpened(uniqueName);
}
void NoteDialogClosed(const std::string& uniqueName) {
    if (g_GuiGame)
        g_GuiGame->NoteDialogClosed(uniqueName);
}
int CurrentGameType() {
    return g_GuiGame ? g_GuiGame->CurrentGameType() : -1;
}
bool IsSpotDifferenceGame() {
    return g_GuiGame ? g_GuiGame->IsSpotDifferenceGame() : false;
}
int FindCursor(const char* name) {
    // A null or empty name gives -1 too, without asking the game.
    return g_GuiGame && name && *name ? g_GuiGame->FindCursor(name) : -1;
}
void SelectCursor(int index) {
    if (g_GuiGame)
        g_GuiGame->SelectCursor(index);
}
qelSprite* GetLocationSprite(const char* name) {
    return g_GuiGame && name ? g_GuiGame->GetLocationSprite(name) : nullptr;
}
std::string GetWorldObjectName(intptr_t object) {
    // A zero handle counts as no object and gives an empty name.
    return g_GuiGame && object ? g_GuiGame->GetWorldObjectName(object) : std::string();
}
std::string GetWorldObjectTagName(intptr_t object) {
    return g_GuiGame && object ? g_GuiGame->GetWorldObjectTagName(object) : std::string();
}

} // namespace gui
