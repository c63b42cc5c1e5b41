// The game-screen services the shell installs: world-object descriptions and pixel overlap from the world,
// sounds and animations from the media managers.
#include "app/game_screen_adapter.h"

#include "gui/game_screen.h"
#include "media/animation_manager.h"
#include "media/sound_manager.h"
#include "world/object_desc.h"
#include "world/sprite_overlap.h"
#include "world/world_object_manager.h"

namespace {

class CGameScreenAdapter final : public IGameScreenServices {
public:
    const THidingObjectDesc* GetDescByType(const std::string& type) override {
        return g_worldObjectManager.GetDescByType(type.c_str());
    }
    const THidingObjectDesc* GetDesc(const std::string& name) override {
        return g_worldObjectManager.GetDesc(name.c_str());
    }
    qelResourceManager* GetLocationResources() override { return g_worldObjectManager.ObjectResources(); }
    std::vector<const THidingObjectDesc*> GetLocationObjectDescs() override {
        const std::vector<TObjectDesc*>& descs = g_worldObjectManager.AllDescs();
        return std::vector<const THidingObjectDesc*>(descs.begin(), descs.end());
    }
    bool TestSpritesOverlapPixels(const qelSprite* a, float xa, float ya, const qelSprite* b, float xb,
                                  float yb, float threshold) override {
        return ::TestSpritesOverlapPixels(a, xa, ya, b, xb, yb, threshold);
    }
    bool IsSoundPlaying(const char* name) override { return name && g_SoundManager.IsSoundPlaying(name); }
    bool IsAnimationFinished(int id) override { return g_AnimationManager.IsAnimationFinished(id); }
    void RewindAnimation(int id) override { g_AnimationManager.RewindAnimation(id); }
};

CGameScreenAdapter g_gameScreenAdapter;

} // namespace

IGameScreenServices& ShellGameScreenServices() {
    return g_gameScreenAdapter;
}

void InstallGameScreen() {
    RegisterGameScreenWidgets();
    g_GameScreenServices = &g_gameScreenAdapter;
}
