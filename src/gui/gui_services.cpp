// Null-safe forwarding of the widgets' media and game calls to the adapters the shell installs.
#include "gui/gui_services.h"

#include "schemas/scene_layout.h"
#include "schemas/shared_values.h"

IGuiMedia* g_GuiMedia = nullptr;
IGuiGame* g_GuiGame = nullptr;

namespace gui {

int CreateEmitter(const char* effect) {
    return g_GuiMedia && effect ? g_GuiMedia->CreateEmitter(effect) : -1;
}
void StartEmitter(int handle) {
    if (g_GuiMedia && handle != -1)
        g_GuiMedia->StartEmitter(handle);
}
void StopEmitter(int handle, bool atOnce) {
    if (g_GuiMedia && handle != -1)
        g_GuiMedia->StopEmitter(handle, atOnce);
}
void UpdateEmitter(float dt, int handle) {
    if (g_GuiMedia && handle != -1)
        g_GuiMedia->UpdateEmitter(dt, handle);
}
void SetEmitterPosition(int handle, const qelVector& point, bool carry) {
    if (g_GuiMedia && handle != -1)
        g_GuiMedia->SetEmitterPosition(handle, point, carry);
}
void RenderEmitter(int handle, const float* alpha) {
    if (g_GuiMedia && handle != -1)
        g_GuiMedia->RenderEmitter(handle, alpha);
}
void SetEmitterLoopMode(int handle, bool loop) {
    if (g_GuiMedia && handle != -1)
        g_GuiMedia->SetEmitterLoopMode(handle, loop);
}
void DestroyEmitter(int& handle) {
    if (g_GuiMedia && handle != -1)
        g_GuiMedia->DestroyEmitter(handle);
    handle = -1;
}
bool IsEmitterActive(int handle) {
    return g_GuiMedia && handle != -1 && g_GuiMedia->IsEmitterActive(handle);
}

void StartSceneParticles(std::vector<TMagicParticleDescStruct>& list) {
    if (g_GuiMedia)
        g_GuiMedia->StartSceneParticles(list);
}
void UpdateSceneParticles(std::vector<TMagicParticleDescStruct>& list, float dt) {
    if (g_GuiMedia && !list.empty())
        g_GuiMedia->UpdateSceneParticles(list, dt);
}
void RenderSceneParticles(std::vector<TMagicParticleDescStruct>& list) {
    if (g_GuiMedia && !list.empty())
        g_GuiMedia->RenderSceneParticles(list);
}
void DestroySceneParticles(std::vector<TMagicParticleDescStruct>& list) {
    if (g_GuiMedia)
        g_GuiMedia->DestroySceneParticles(list);
    list.clear();
}

int CreateAnimation(const char* name) {
    return g_GuiMedia && name && *name ? g_GuiMedia->CreateAnimation(name) : -1;
}
void PlayAnimation(int id) {
    if (g_GuiMedia && id != -1)
        g_GuiMedia->PlayAnimation(id);
}
void UpdateAnimation(int id, float dt) {
    if (g_GuiMedia && id != -1)
        g_GuiMedia->UpdateAnimation(id, dt);
}
void RenderAnimation(int id, float x, float y, int alpha) {
    if (g_GuiMedia && id != -1 && alpha != 0)
        g_GuiMedia->RenderAnimation(id, x, y, alpha);
}
void DeleteAnimation(int& id) {
    if (g_GuiMedia && id != -1)
        g_GuiMedia->DeleteAnimation(id);
    id = -1;
}
void JumpAnimationToEnd(int id) {
    if (g_GuiMedia && id != -1)
        g_GuiMedia->JumpAnimationToEnd(id);
}

bool IsButtonAllowed(CBaseGui* widget) {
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
    return g_GuiGame && object ? g_GuiGame->GetWorldObjectName(object) : std::string();
}
std::string GetWorldObjectTagName(intptr_t object) {
    return g_GuiGame && object ? g_GuiGame->GetWorldObjectTagName(object) : std::string();
}

} // namespace gui
