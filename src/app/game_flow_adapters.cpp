// The game flow's services for the profiles, the world objects, the media and the effects, answered from
// the controller's play state, the running game, the GUI and the shell's view.
#include "app/game_flow_adapters.h"

#include "controller/adventure_game.h"
#include "controller/game_controller.h"
#include "controller/game_lookup.h"
#include "controller/hint_behavior_manager.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "dialogs/map_levels_dialog.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "games/base_game.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "games/list_flight.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "gui/xdialog.h"
#include "media/game_services.h"
#include "media/particle_view.h"
#include "media/sound_manager.h"
#include "media/sprite_effect.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_services.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/mini_game_session.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/draw_helpers.h"
#include "support/localization.h"
#include "support/pointer_input.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"

#include <set>
#include <string>
#include <vector>

namespace {

// The game running for a record: the current game for the current record, else the record's own
// (a mini-game window's game); null when none runs for it.
CBaseGame* RunningGameOf(const TGame& record) {
    if (&record == g_PlayState.currentGameDesc && g_PlayState.currentGame)
        return GameOf(g_PlayState.currentGame);
    return record.running_game;
}

CBaseGame* CurrentBaseGame() {
    return g_PlayState.currentGame ? GameOf(g_PlayState.currentGame) : nullptr;
}

// --- profiles ---

class CProfileGameFlow final : public IProfileGameFlow {
public:
    bool IsFreeSearchMode() const override { return g_PlayState.freeSearchMode; }
    int GetCurrentPlayerIndex() const override { return g_PlayState.currentPlayer; }
    int GetChosenMiniGame() const override { return g_miniGamesChoice; }
    // The first music stream is the audible one while the background music plays.
    bool IsBackgroundMusicOn() const override { return g_SoundManager.musicChannelActive; }
    bool IsResumeMusicRequested() const override { return resumeMusic; }
    void RequestResumeMusic() override { resumeMusic = true; }
    void ClearResumeMusicRequest() override { resumeMusic = false; }
    bool IsAchievementsSwitchOn() const override { return g_PlayState.recordAchievements; }
    bool IsMiniWindowSwitchOn() const override { return g_PlayState.windowOpen; }
    // A game end clears the keep-sub-game-views flag for its duration.
    bool IsGameEndSwitchOn() const override { return !g_PlayState.keepSubGameViews; }
    bool IsFirstRestoreSwitchOn() const override { return g_PlayState.returningFromSubGame; }
    bool IsSecondRestoreSwitchOn() const override { return g_PlayState.switchingGames; }
    IRecordedGame* GetRecordedGame(const TGame& record) override {
        if (&record == g_PlayState.currentGameDesc && g_PlayState.currentGame)
            return dynamic_cast<IRecordedGame*>(g_PlayState.currentGame);
        return nullptr;
    }
    // The play keeps no separate timer per record.
    float GetRecordTimer(const TGame&) const override { return 0.0f; }
    std::set<int> GetRecordUsedObjectIds(const TGame& record) const override {
        std::set<int> ids;
        if (CBaseGame* game = RunningGameOf(record))
            game->CollectUsedObjectIds(&ids);
        return ids;
    }
    // Set by the controller when the sub-location's last game ends.
    bool GetSubLocationFlagA(const TSubLocation& sub) const override { return sub.finished_flag_a != 0; }
    bool GetSubLocationFlagB(const TSubLocation& sub) const override { return sub.finished_flag_b != 0; }
    // Where the scene was scrolled to.
    qelVector GetSavedViewPoint() const override { return g_PlayState.drawOffset; }
    std::string GetPreviousLocationName(const std::string& techName) const override {
        return g_LocationSequence.GetPreviousName(techName);
    }
    bool GetCurrentGameRemainingTime(int& seconds) const override {
        if (!g_PlayState.currentGame)
            return false;
        seconds = static_cast<int>(g_PlayState.currentGame->GetRemainingTime());
        return true;
    }

    bool resumeMusic = false;
};

// --- world objects ---

// The two buttons of the play screen over a playing state movie: one ends the movie, the other lets it go
// on past the point where it waits for a click.
constexpr const char* kSkipButton = "ButtonSkip";
constexpr const char* kSkipToContinueButton = "ButtonSkipToContinue";

void ShowPlayButton(const char* name, bool on) {
    if (CBaseGui* button = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name)) {
        button->SetVisible(on);
        button->SetEnabled(on);
    }
}

void OnSkipStateMovie(void*, void* object) {
    static_cast<CWorldObject*>(object)->StopStateMovie();
}

void OnContinueStateMovie(void*, void* object) {
    static_cast<CWorldObject*>(object)->ContinueStateMovie();
}

// The running adventure scene's game controller, null outside the adventure.
CGameController* AdventureController() {
    auto* adventure = g_SceneManager.GetCurrentType() == SCENE_ADVENTURE
                          ? dynamic_cast<CHidingObjectsScene*>(g_SceneManager.GetCurrentScene())
                          : nullptr;
    return adventure ? adventure->controller.get() : nullptr;
}

class CWorldGameAdapter final : public IWorldGame {
public:
    void ShowSkipButtons(bool skip, bool skipToContinue) override {
        ShowPlayButton(kSkipButton, skip);
        ShowPlayButton(kSkipToContinueButton, skipToContinue);
    }
    void RenderSkipButtons() override {
        for (const char* name : {kSkipButton, kSkipToContinueButton})
            if (CBaseGui* button = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
                button && button->visible)
                button->Render();
    }
    void RegisterSkipHandlers(CWorldObject* object) override {
        if (!object)
            return;
        if (CBaseGui* skip = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, kSkipButton))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, skip, object,
                                        &OnSkipStateMovie);
        if (CBaseGui* next = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, kSkipToContinueButton))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, next, object,
                                        &OnContinueStateMovie);
    }
    void UnregisterUserData(CWorldObject* object) override {
        if (object)
            g_GuiEventRegistry.UnregisterUserData(object);
    }
    // Window close requests wait while an object's state action runs.
    void SetWorldActionRunning(bool running) override { g_MiniGameWindows.worldActionRunning = running; }
    CBaseGame* CurrentGame() override { return CurrentBaseGame(); }
    float GameZoom(CBaseGame* game) override { return game ? game->zoom : 1.0f; }
    bool IsSearchedObject(const THidingObjectDesc* desc) override {
        CBaseGame* game = CurrentBaseGame();
        return game && desc && game->IsSearchedObject(desc);
    }
    bool IsInVisibleSearchList(const THidingObjectDesc* desc) override {
        CBaseGame* game = CurrentBaseGame();
        return game && desc && game->IsInVisibleSearchList(desc);
    }
    bool IsHiddenObjectGame() override {
        return g_PlayState.currentGame && g_PlayState.currentGame->IsHiddenObjectScene();
    }
    // Whether the object, in its current state, opens one of the current game's sub-games: a click over an
    // open window then picks it before the objects over it.
    bool IsSubGameObject(const CWorldObject* object) override {
        const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
        return desc && ::IsSubGameObject(&desc->type, object->state_index);
    }
    // A swung-out state's balloon: the play layer's hint dialog loads the description file and opens.
    bool OpenHintObjectDialog(const std::string& descriptionFile) override {
        auto* dialog =
            dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_obj_dialog"));
        IGamePresenter* presenter = GetGamePresenter();
        if (!dialog || !presenter || !CFindObject::IsActionFileAllowed(descriptionFile) ||
            !presenter->LoadObjectHint(dialog, descriptionFile))
            return false;
        dialog->Open();
        return true;
    }
    // The object list's row of the activated object takes the font its interface's "text_template" names.
    void MarkLinkedObjectsRow(const std::string& nameDesc) override {
        auto* list = dynamic_cast<CBaseListBox*>(GetToolbarObjectList());
        CInterface* rows = list ? list->GetChildInterface() : nullptr;
        CBaseGui* textTemplate = rows ? rows->FindWidgetByName("text_template") : nullptr;
        if (!textTemplate || !g_pResourceManager)
            return;
        if (CListBoxBaseElement* row = list->FindRowByText(g_Localization.GetText(nameDesc.c_str())))
            row->font = g_pResourceManager->GetFont(textTemplate->GetProperty("font_name").c_str());
    }
    // The running game shows the close-up of an object that a state event activates.
    void OpenObjectCloseUp(CWorldObject* object) override {
        if (g_PlayState.currentGame && object)
            g_PlayState.currentGame->OpenObjectCloseUp(object);
    }
    // A found object flies to its rows of the object list, as one of the current game's flying objects.
    bool StartCollectFlight(CWorldObject* object, qelSprite* sprite, const std::string& particle) override {
        return FlyFoundObjectToList(CurrentBaseGame(), object, sprite, particle);
    }
    bool FlyingItemsDone() override {
        CBaseGame* game = CurrentBaseGame();
        return !game || game->flyingObjects.empty();
    }
    bool FreeSearchMode() override { return g_PlayState.freeSearchMode; }
    // The game most recently opened in a window (null once it closed): the objects outside its newest field
    // give up their sparkles while it is open, and none plays its hover sound while it draws its background.
    CBaseGame* LastWindowGame() override { return GameOf(g_MiniGameWindows.lastWindowGame); }
    bool UsesMiniWindowBackground() override {
        CBaseGame* window = LastWindowGame();
        return window && window->UsesMiniWindowBackground();
    }
    // While the controller draws a window's objects they fade with the window.
    bool RenderingInWindow() override { return g_PlayState.renderingInWindow; }
    float WindowAlpha() override { return g_PlayState.windowAlpha; }
    bool IsDialogOpen() override { return !g_GuiManager.openDialogs.empty(); }
    std::string TopDialogName() override {
        CXDialog* top = GetTopDialog();
        return top ? top->name : std::string();
    }
    bool IsHintSplashVisible() override {
        CBaseGui* splash = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_splash");
        return splash && splash->visible;
    }
    bool IsDialogEnabled(const char* name) override {
        CBaseGui* dialog = name ? g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name) : nullptr;
        return dialog && dialog->enabled;
    }
    // A state's task texts change the player's open tasks, which the level map shows.
    void ChangeGameTasks(const std::string& remove, const std::string& add) override {
        RemoveProfileGamePair(remove);
        AddProfileGamePair(add);
    }
    // A scene object changed its state: the adventure's controller looks again whether a way into another
    // location view is open.
    void UpdateMoveLocationButton() override {
        if (CGameController* controller = AdventureController())
            controller->UpdateMoveLocationButton();
    }
    // An "Earthquake" state shakes the scene through the adventure's controller; without one, nothing.
    void StartViewShift(float amplitude) override {
        if (CGameController* controller = AdventureController())
            controller->StartViewShift(amplitude);
    }
    // A swapped sprite's notebook page goes to the current player's notepad; nothing without a profile.
    void AddNotebookPage(int page) override {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (!profile)
            return;
        std::vector<int>& pages = profile->progress.notepad_pages[g_PlayState.currentPlayer];
        // A page beyond those every game starts with is the player's first own entry: the tutorial hears.
        if (pages.size() <= g_GameParams.pages_notebook_first.size())
            g_TutorialNotes.firstNotebookEntry = true;
        pages.push_back(page);
        NotepadPageAdded();
    }
    void NotepadPageAdded() override {
        if (CGameController* controller = AdventureController()) {
            controller->PlayNotepadParticle();
            controller->FlashNotepadButton();
        }
    }
};

// --- media ---

class CGameServicesAdapter final : public IGameServices {
public:
    void FireStateEvent(int event, const std::string& first, const std::string& second) override {
        g_worldObjectManager.FireStateEvent(event, first, second);
    }
    // The adventure scene's controller locks its toolbar; without one there is nothing to lock.
    void LockToolbar(bool lock) override {
        if (CGameController* controller = AdventureController())
            controller->LockToolbar(lock);
    }
    bool GetMusicVolume(unsigned* volume) override {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (!profile)
            return false;
        if (volume)
            *volume = static_cast<unsigned>(profile->settings.music_volume);
        return true;
    }
    void SetMusicVolume(unsigned volume) override {
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            profile->SetMusicVolume(static_cast<int>(volume));
    }
};

// --- sprite effects ---

// The strip of items inside the play screen's toolbar panel, or null outside a room.
CMultiElement* InventoryStrip() {
    CBaseGui* panel = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "toolbar_panel");
    return panel ? dynamic_cast<CMultiElement*>(panel->FindChild("inventory")) : nullptr;
}

class CSpriteEffectServices final : public ISpriteEffectServices {
public:
    bool IsToolbarLocked() override { return g_PlayState.toolbarLocked; }
    bool IsCurrentGameMatch3() override {
        return g_PlayState.currentGame && g_PlayState.currentGame->IsMatch3Game();
    }
    // The toolbar panel's inventory strip: the size of its slots and its alpha.
    bool GetInventoryStrip(float* elementWidth, float* elementHeight, float* alpha) override {
        CMultiElement* strip = InventoryStrip();
        if (!strip)
            return false;
        qelVector segment;
        strip->GetSegmentSize(&segment);
        if (elementWidth)
            *elementWidth = segment.x;
        if (elementHeight)
            *elementHeight = segment.y;
        if (alpha)
            *alpha = static_cast<float>(strip->alpha);
        return true;
    }
    // Where the strip draws a slot now, scrolled as it is.
    bool GetInventorySlotPosition(int slot, qelVector* screen) override {
        CMultiElement* strip = InventoryStrip();
        if (!strip)
            return false;
        qelVector at;
        strip->GetElementPos(&at, slot, true);
        if (screen)
            *screen = at;
        return true;
    }
    qelSprite* GetInventoryIcon(const std::string& type) override {
        const TObjectDesc* desc = g_worldObjectManager.GetDescByType(type.c_str());
        if (!desc || desc->sprite_icon.empty())
            return nullptr;
        const char* name = desc->sprite_icon.c_str();
        qelResourceManager* const sets[] = {g_worldObjectManager.ObjectResources(),
                                            g_PlayState.locationResources.get(), g_pResourceManager};
        for (qelResourceManager* resources : sets)
            if (resources)
                if (qelSprite* sprite = resources->GetSprite(name))
                    return sprite;
        return nullptr;
    }
    bool GetProfileInventoryOpened(bool* opened) override {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (!profile)
            return false;
        if (opened)
            *opened = profile->settings.inventory_introduced;
        return true;
    }
};

// --- the effects' view of the screen ---

class CShellEffectView final : public IEffectView {
public:
    qelVector ScreenToView(const qelVector& screen) override {
        qelVector view;
        g_viewTransform.ScreenToView(&view, &screen);
        return view;
    }
    qelVector ViewToScreen(const qelVector& view) override {
        qelVector screen;
        g_viewTransform.ViewToScreen(&screen, &view);
        return screen;
    }
    float ViewScale() override { return g_viewTransform.scale; }
    void GetVirtualMousePos(float* x, float* y) override { FramePointer().GetPointer(x, y); }
    float EffectAreaWidth() override { return g_viewTransform.effectsWidth; }
    float EffectAreaHeight() override { return g_viewTransform.scrollHeight; }
    void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                      const uint32_t* color, const TEffectGlow* glow) override {
        if (!glow) {
            ::DrawSpriteEx(sprite, x, y, rotation, hscale, vscale, color, nullptr);
            return;
        }
        TSpriteGlow passes;
        passes.passes = glow->passes;
        passes.alpha = glow->alpha;
        passes.rgb = glow->rgb;
        ::DrawSpriteEx(sprite, x, y, rotation, hscale, vscale, color, &passes);
    }
    void DrawSpriteInView(qelSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                          const uint32_t* color) override {
        ::DrawSpriteInView(sprite, x, y, rotation, hscale, vscale, color);
    }
};

CProfileGameFlow g_profileGameFlow;
CWorldGameAdapter g_worldGame;
CGameServicesAdapter g_gameServicesAdapter;
CSpriteEffectServices g_spriteEffectServices;
CShellEffectView g_effectView;

} // namespace

IProfileGameFlow& ShellProfileGameFlow() {
    return g_profileGameFlow;
}
IWorldGame& ShellWorldGame() {
    return g_worldGame;
}
IGameServices& ShellGameServices() {
    return g_gameServicesAdapter;
}
ISpriteEffectServices& ShellSpriteEffectServices() {
    return g_spriteEffectServices;
}
IEffectView& ShellEffectView() {
    return g_effectView;
}

void InstallGameFlowAdapters() {
    SetProfileGameFlow(&ShellProfileGameFlow());
    SetWorldGame(&ShellWorldGame());
    SetGameServices(&ShellGameServices());
    SetSpriteEffectServices(&ShellSpriteEffectServices());
    SetEffectView(&ShellEffectView());
}

void RemoveGameFlowAdapters() {
    SetProfileGameFlow(nullptr);
    SetWorldGame(nullptr);
    SetGameServices(nullptr);
    SetSpriteEffectServices(nullptr);
    SetEffectView(nullptr);
}
