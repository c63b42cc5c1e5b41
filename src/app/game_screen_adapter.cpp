// The game-screen services the shell installs: world-object descriptions and pixel overlap from the world,
// sounds and animations from the media managers, and the running game, the controller and the tutorial
// from the adventure play.
#include "app/game_screen_adapter.h"

#include "controller/adventure_game.h"
#include "controller/game_controller.h"
#include "controller/hint_behavior_manager.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "games/base_game.h"
#include "games/game_adapter.h"
#include "gui/game_screen.h"
#include "media/animation_manager.h"
#include "media/sound_manager.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"
#include "schemas/game_types.h"
#include "schemas/locations.h"
#include "world/object_desc.h"
#include "world/sprite_overlap.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

namespace {

// The controller of the adventure scene, null outside it.
CGameController* ScreenAdventureController() {
    if (g_SceneManager.GetCurrentType() != SCENE_ADVENTURE)
        return nullptr;
    auto* adventure = dynamic_cast<CHidingObjectsScene*>(g_SceneManager.GetCurrentScene());
    return adventure ? adventure->controller.get() : nullptr;
}

// The match-3 board played in the mini-window over the running game, when one plays there.
CBaseGame* WindowMatch3Game() {
    CBaseGame* game = g_MiniGameWindows.lastWindowGame ? GameOf(g_MiniGameWindows.lastWindowGame) : nullptr;
    return game && game->IsMatch3Game() ? game : nullptr;
}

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

    // The crucible dropped at a scene point lands on the first object of the game whose current state
    // takes it and whose click mask meets the drag sprite there (their pictures' rectangles touching is
    // enough); the object's rest time is how long the spent crucible sleeps.
    void* FindCrucibleTarget(void* game, const qelSprite* dragSprite, const qelVector& at,
                             float* sleepTime) override {
        if (!game || !dragSprite)
            return nullptr;
        for (auto& [index, field] : g_worldObjectManager.fields) {
            if (field.owner != game)
                continue;
            for (CWorldObject* object : field.objects) {
                const TStateHidingObjDesc* state = object->GetCurrentState();
                const qelSprite* mask = state && state->iterate_tiegel ? object->GetMaskSprite() : nullptr;
                if (!mask)
                    continue;
                const qelVector place = object->GetPosition();
                if (!::TestSpritesOverlap(dragSprite, at.x, at.y, mask, place.x, place.y, true))
                    continue;
                if (sleepTime)
                    *sleepTime = object->GetDesc() ? object->GetDesc()->sleep_tiegel : 0.0f;
                return object;
            }
        }
        return nullptr;
    }

    // The running game and the controller's record of it.
    bool HasCurrentGame() override { return g_PlayState.currentGame != nullptr; }
    // The kind of the running game's record, as the game gives its picked-up items: 1 for the first match-3
    // game, 2 for the game type 43, else 0. The second match-3 game is of no special kind: its tools are
    // the player's ordinary items, which the toolbar's strip shows while it runs.
    int GetSpecialGameKind() override {
        if (!g_PlayState.currentGameDesc)
            return 0;
        if (g_PlayState.currentGameDesc->game_type == game_type::kRevertXO)
            return 2;
        return g_PlayState.currentGame && g_PlayState.currentGameDesc->game_type == game_type::kMatch3 ? 1
                                                                                                       : 0;
    }
    // A match-3 board played in the mini-window gives its tools the kind of its own record, and its strip
    // shows them there.
    int GetToolStripGameKind() override {
        if (CBaseGame* board = WindowMatch3Game())
            return board->GetSpecialGameKind();
        return GetSpecialGameKind();
    }
    bool IsWindowMatch3Game() override { return WindowMatch3Game() != nullptr; }
    int GetGameNumber() override { return g_PlayState.currentGameDesc ? g_PlayState.currentGameDesc->n : -1; }
    bool IsMatch3Game() override {
        return g_PlayState.currentGame && g_PlayState.currentGame->IsMatch3Game();
    }
    // The running game's own keys: a match-3 board's scroll arrows and its cursor.
    bool HandleGameKeys() override {
        CBaseGame* game = g_PlayState.currentGame ? GameOf(g_PlayState.currentGame) : nullptr;
        return game && game->HandleKeys();
    }
    // The item an inventory combination made: the tutorial's step that waits for an item used sees it.
    void NoteUsedInventoryItem(const std::string& name) override { ::NoteUsedInventoryItem(name); }
    const TGame* GetCurrentGameRecord() override { return g_PlayState.currentGameDesc; }
    bool IsMenuDialogOpen() override {
        CGameController* controller = ScreenAdventureController();
        return controller && controller->IsMenuDialogOpen();
    }
    // A game the sub-location's progress does not hold yet counts as not started.
    int GetGameStateInProfile(int gameN) override {
        CGameController* controller = ScreenAdventureController();
        const int state = controller ? controller->GetGameStateInProfile(gameN) : 0;
        return state < 0 ? 0 : state;
    }

    // The tutorial's current step.
    const TStepHint* GetCurrentTutorialStep() override {
        THintStep* step = g_HintBehaviorManager.GetCurrentStep();
        return step ? &step->desc : nullptr;
    }
    bool IsTutorialStepShown() override {
        THintStep* step = g_HintBehaviorManager.GetCurrentStep();
        return step && step->shown;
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
    g_GameScreenServices = &ShellGameScreenServices();
}
