// The narrow interfaces through which widgets reach the subsystems above them: media (particle
// emitters, animations) and the game (tutorial, current game, world objects,
// cursors). The shell installs adapters at start-up; while a pointer is null every call does nothing and
// every query answers as if there were no media and no game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBaseGui;
class qelSprite;
struct TMagicParticleDescStruct;
struct qelVector;

class IGuiMedia {
public:
    virtual ~IGuiMedia() = default;

    // Particle emitters by handle; -1 is no emitter.
    virtual int CreateEmitter(const char* effect) = 0;
    virtual void StartEmitter(int handle) = 0;
    virtual void StopEmitter(int handle, bool atOnce) = 0;
    virtual void UpdateEmitter(float dt, int handle) = 0;
    virtual void SetEmitterPosition(int handle, const qelVector& point, bool carry) = 0;
    virtual void RenderEmitter(int handle, const float* alpha) = 0;
    virtual void DestroyEmitter(int& handle) = 0;
    virtual bool IsEmitterActive(int handle) = 0;
    // Looping on or off (an emitter that does not loop plays its effect once).
    virtual void SetEmitterLoopMode(int /*handle*/, bool /*loop*/) {}

    // A widget's particle list (emitters with their sounds and repeat waits).
    virtual void StartSceneParticles(std::vector<TMagicParticleDescStruct>& list) = 0;
    virtual void UpdateSceneParticles(std::vector<TMagicParticleDescStruct>& list, float dt) = 0;
    virtual void RenderSceneParticles(std::vector<TMagicParticleDescStruct>& list) = 0;
    virtual void DestroySceneParticles(std::vector<TMagicParticleDescStruct>& list) = 0;

    // Animation instances by id; -1 is none.
    virtual int CreateAnimation(const char* name) = 0;
    virtual void PlayAnimation(int id) = 0;
    virtual void UpdateAnimation(int id, float dt) = 0;
    virtual void RenderAnimation(int id, float x, float y, int alpha) = 0;
    virtual void DeleteAnimation(int& id) = 0;
    virtual void JumpAnimationToEnd(int id) = 0;
};

class IGuiGame {
public:
    virtual ~IGuiGame() = default;

    // Tutorial.
    virtual bool IsButtonAllowed(CBaseGui* widget) = 0;
    virtual void NoteButtonPressed(const std::string& uniqueName) = 0;
    virtual void NoteDialogOpened(const std::string& uniqueName) = 0;
    virtual void NoteDialogClosed(const std::string& uniqueName) = 0;

    // The game being played: its type (0-71), or -1 when none is being played.
    virtual int CurrentGameType() = 0;
    // Whether the current game is a spot-the-difference game (its rows are not drawn by list boxes).
    virtual bool IsSpotDifferenceGame() = 0;

    // Cursors of the shell's cursor set; the index also becomes the running game's cursor.
    virtual int FindCursor(const char* name) = 0;
    virtual void SelectCursor(int index) = 0;

    // World objects: a sprite of the current location's resources, and the two names of a world object
    // handed to a list row as its value.
    virtual qelSprite* GetLocationSprite(const char* name) = 0;
    virtual std::string GetWorldObjectName(intptr_t object) = 0;
    virtual std::string GetWorldObjectTagName(intptr_t object) = 0;
};

// Installed by the shell (and by tests); null until then.
extern IGuiMedia* g_GuiMedia;
extern IGuiGame* g_GuiGame;

// Null-safe forms of the calls widgets make.
namespace gui {

int CreateEmitter(const char* effect);
void StartEmitter(int handle);
void StopEmitter(int handle, bool atOnce);
void UpdateEmitter(float dt, int handle);
void SetEmitterPosition(int handle, const qelVector& point, bool carry);
void RenderEmitter(int handle, const float* alpha);
void DestroyEmitter(int& handle);
bool IsEmitterActive(int handle);
void SetEmitterLoopMode(int handle, bool loop);

void StartSceneParticles(std::vector<TMagicParticleDescStruct>& list);
void UpdateSceneParticles(std::vector<TMagicParticleDescStruct>& list, float dt);
void RenderSceneParticles(std::vector<TMagicParticleDescStruct>& list);
void DestroySceneParticles(std::vector<TMagicParticleDescStruct>& list);

int CreateAnimation(const char* name);
void PlayAnimation(int id);
void UpdateAnimation(int id, float dt);
void RenderAnimation(int id, float x, float y, int alpha);
void DeleteAnimation(int& id);
void JumpAnimationToEnd(int id);

bool IsButtonAllowed(CBaseGui* widget);
void NoteButtonPressed(const std::string& uniqueName);
void NoteDialogOpened(const std::string& uniqueName);
void NoteDialogClosed(const std::string& uniqueName);
int CurrentGameType();
bool IsSpotDifferenceGame();
int FindCursor(const char* name);
void SelectCursor(int index);
qelSprite* GetLocationSprite(const char* name);
std::string GetWorldObjectName(intptr_t object);
std::string GetWorldObjectTagName(intptr_t object);

} // namespace gui
