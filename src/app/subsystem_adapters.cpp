// Adapters over the GUI manager, the profile manager and the effect managers, installed into the
// interfaces that the shell, the scenes, the GUI and the profiles declare.
#include "app/subsystem_adapters.h"

#include "app/shell.h"
#include "app/shell_services.h"
#include "controller/hint_behavior_manager.h"
#include "controller/play_state.h"
#include "dialogs/achievement_popup.h"
#include "dialogs/notepad_dialog.h"
#include "engine/engine_ref.h"
#include "gui/button.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_services.h"
#include "scenes/scene_host.h"
#include "schemas/scene_objects.h"
#include "support/cursor_set.h"
#include "support/text_format.h"
#include "world/world_object_manager.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// Translates the calls of the shell, the profiles and the GUI into calls on the global managers.
// The adapters have no data members: each call looks up the current widget, profile or music
// channel again, so nothing goes stale when a layer or profile changes. Widget calls go through
// one lookup that turns kCurrentGuiLayer into the manager's current layer, and a name that is not
// found makes the call do nothing or answer false. InstallSubsystemAdapters at the end connects
// them, and reads the shell's advanced-log flag while doing so.
int LayerOf(int layer) {
    return layer == kCurrentGuiLayer ? g_GuiManager.currentLayer : layer;
}

// Null when the layer has no widget of that name, so callers test the result before using it.
CBaseGui* Widget(int layer, const char* name) {
    return g_GuiManager.FindWidget(LayerOf(layer), name);
}

class CGuiAdapter final : public IShellGui {
public:
    bool IsAvailable() override { return true; }
    int CurrentLayer() override { return g_GuiManager.currentLayer; }
    void LoadLayer(int layer) override { g_GuiManager.LoadLayer(layer); }
    void DestroyCurrentLayer() override { g_GuiManager.DestroyCurrentLayer(); }
    // The state is written only when the widget exists, and it may be null when the caller just
    // wants to know whether the widget is there.
    bool FindWidget(int layer, const char* name, TWidgetState* state) override {
        CBaseGui* widget = Widget(layer, name);
        if (widget && state) {
            state->visible = widget->visible;
            state->enabled = widget->enabled;
        }
        return widget != nullptr;
    }
    void SetWidgetShown(int layer, const char* name, bool visible, bool enabled) override {
        if (CBaseGui* widget = Widget(layer, name)) {
            widget->SetVisible(visible);
            widget->SetEnabled(enabled);
        }
    }
    void SetWidgetText(int layer, const char* name, const std::wstring& text) override {
        // A dynamic_cast of null gives null, so a missing widget and a widget that is not a text
        // both end here without effect.
        if (CText* widget = dynamic_cast<CText*>(Widget(layer, name)))
            widget->SetText(text);
    }
    void DrawWidget(int layer, const char* name) override {
        if (CBaseGui* widget = Widget(layer, name))
            widget->Render();
    }
    void OpenDialog(int layer, const char* name) override {
        if (CXDialog* dialog = dynamic_cast<CXDialog*>(Widget(layer, name)))
            dialog->Open();
    }
    void CloseDialog(int layer, const char* name, bool result) override {
        // The widget is looked up once as its base type because two different casts are tried on
        // it, the more special one first.
        CBaseGui* widget = Widget(layer, name);
        // The notes close only through their own request, as their close button asks: the closing
        // animation plays and the dialog then closes itself (a close asked of it directly is ignored).
        if (auto* notes = dynamic_cast<CGlobalHelpDialog*>(widget)) {
            notes->RequestClose();
            // Leaving here keeps the direct Close below from following the request; the result
            // argument has no part in this path.
            return;
        }
        if (CXDialog* dialog = dynamic_cast<CXDialog*>(widget))
            dialog->Close(result);
    }
    void SetDrawOrder(int layer, const char* name, int order) override {
        if (CBaseGui* widget = Widget(layer, name))
            widget->SetDrawOrder(order);
    }
    // The leading :: reaches the free function. Without it the name would find this method, which
    // takes no argument, and the call would not compile.
    void HideOpenDialogs() override { ::HideOpenDialogs(nullptr); }
    bool HasOpenDialogs() override { return !g_GuiManager.openDialogs.empty(); }
    // Name and enabled flag are each optional, and neither is touched when no dialog is open.
    bool TopDialog(std::string* name, bool* enabled) override {
        CXDialog* top = GetTopDialog();
        if (!top)
            return false;
        if (name)
            *name = top->name;
        if (enabled)
            *enabled = top->enabled;
        return true;
    }
    bool DialogOpening() override { return g_GuiManager.DialogOpening(); }
    void FocusTopDialog() override {
        // A widget that already holds the focus keeps it, so repeated calls do not pull the focus
        // away from, say, a field inside the dialog.
        if (g_GuiManager.focus)
            return;
        if (CXDialog* top = GetTopDialog())
            top->SetFocus();
    }
    void Update(float dt, TFrameInput& input) override {
        // The widgets and dialogs get the input record first; the achievement popups then advance
        // by the same time step and see no input.
        g_GuiManager.Update(dt, input);
        g_AchievementPopupQueue.Update(dt);
    }
    void Render() override { g_GuiManager.Render(); }
    void RenderDialogs(bool top, bool lower) override { g_GuiManager.RenderDialogs(top, lower); }
    void OnChar(int chr) override { g_GuiManager.OnChar(chr); }
    void OnKeyDown(int key) override { g_GuiManager.OnKeyDown(key); }
    void FireEvent(int channel, int event, const void* source) override {
        // The interface promises not to change the source, but the registry takes a plain pointer,
        // hence the cast.
        g_GuiEventRegistry.Fire(channel, event, const_cast<void*>(source));
    }
    void ClearEvents() override { g_GuiEventRegistry.ClearAll(); }
    bool WidgetAt(float x, float y, std::string* name, float* wx, float* wy) override {
        CBaseGui* widget = nullptr;
        // A false answer and a null widget both count as nothing under the point, and then the
        // outputs stay as they were.
        if (!g_GuiManager.FindWidgetAtPointTop(x, y, g_GuiManager.currentLayer, &widget) || !widget)
            return false;
        if (name)
            *name = widget->name;
        if (wx)
            *wx = widget->position.x;
        if (wy)
            *wy = widget->position.y;
        return true;
    }
    void MoveWidget(const std::string& name, float dx, float dy, float* x, float* y) override {
        // The -1 is the value of kCurrentGuiLayer, so the name is looked up in the current layer.
        CBaseGui* widget = Widget(-1, name.c_str());
        if (!widget)
            return;
        // Home and position move by the same offset, which keeps the distance between them: with
        // home x 100, position x 120 and dx 5 they become 105 and 125. Moving the position alone
        // would change that distance.
        widget->home.x += dx;
        widget->home.y += dy;
        widget->SetPosition(widget->position.x + dx, widget->position.y + dy);
        // Read back after SetPosition, so the caller gets the position the widget really holds
        // rather than its own sum.
        if (x)
            *x = widget->position.x;
        if (y)
            *y = widget->position.y;
    }
};

class CProfilesAdapter final : public IShellProfiles {
public:
    bool IsAvailable() override { return true; }
    void LoadAll() override { g_ProfileManager.LoadAll(); }
    // Fills a copy of the settings: later changes to the profile show only after another call.
    // With a null argument it just tells whether a profile is current.
    bool Current(TShellProfile* out) override {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (!profile)
            return false;
        if (out) {
            const TProfileSettings& s = profile->settings;
            out->fullScreen = s.full_screen;
            out->customCursor = s.custom_cursor;
            out->wideScreen = s.wide_screen;
            out->tutorialRunning = profile->progress.tutorial_on;
            // The braces fill the volumes by position, so this order has to follow the order of
            // the fields in TSoundVolumes.
            out->volumes = {s.music_volume, s.sound_volume, s.effects_volume, s.environment_volume,
                            s.voice_volume};
        }
        return true;
    }
    // A change is written to the profile file at once: the next start comes up in the same mode even when
    // nothing else is saved before the run ends.
    void SetFullScreen(bool fullScreen) override {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        // An unchanged value returns before the write, so repeating the same mode costs no file
        // access.
        if (!profile || profile->settings.full_screen == fullScreen)
            return;
        profile->settings.full_screen = fullScreen;
        // A failed write is only logged, and only when the engine can be reached; the new value
        // stays in the profile in memory.
        if (!profile->WriteProfileFile())
            if (EngineRef qel; qel) {
                qel->System_WriteLog("The player's full-screen setting could not be written");
            }
    }
    void ApplySettings() override {
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            profile->ApplySettings();
    }
};

// Applied profile settings go to the sound manager, the cursor set and the particle manager's creation rule.
class CSettingsOutput final : public IProfileSettingsOutput {
public:
    // Stream 0 is the current music channel and every other number is the next one; the methods
    // below use the same mapping. A channel handle of 0 means the stream has no music.
    bool HasMusicStream(int stream) const override {
        return (stream == 0 ? g_SoundManager.GetMusicChannel() : g_SoundManager.GetNextMusicChannel()) != 0;
    }
    void SetMusicStreamVolume(int stream, int volume) override {
        // The handle is fetched at the moment of the call, so the volume goes to whichever channel
        // the sound manager holds then.
        g_SoundManager.SetChannelVolume(
            stream == 0 ? g_SoundManager.GetMusicChannel() : g_SoundManager.GetNextMusicChannel(), volume);
    }
    void ResumeMusicStream(int stream) override {
        g_SoundManager.ResumeChannel(stream == 0 ? g_SoundManager.GetMusicChannel()
                                                 : g_SoundManager.GetNextMusicChannel());
    }
    bool HasSoundTable() const override { return g_soundLock != nullptr; }
    void SetGroupVolumes(int sound, int effects, int environment, int voice) override {
        g_SoundManager.SetGroupVolumes(sound, effects, environment, voice);
    }
    void SelectCursor(int index) override { g_CursorSet.SelectCursor(index); }
    void SetEffectSettings(int difficulty, bool sparklesOnActiveAreas, bool sparklesOnHiddenObjects,
                           bool specialEffects) override {
        g_particleManager.SetProfileSettings(difficulty, sparklesOnActiveAreas, sparklesOnHiddenObjects,
                                             specialEffects);
    }
    void ClearEffectSettings() override { g_particleManager.ClearProfileSettings(); }
};

// The tutorial decides which buttons may be pressed and hears of presses and dialogs (without a tutorial
// step every button is allowed).
class CGuiGame final : public IGuiGame {
public:
    bool IsButtonAllowed(CBaseGui* button) override { return g_HintBehaviorManager.IsButtonAllowed(button); }
    // The :: is essential here and in the next two methods: the free functions have the same names
    // and arguments, so without it each method would call itself without end.
    void NoteButtonPressed(const std::string& name) override { ::NoteButtonPressed(name); }
    void NoteDialogOpened(const std::string& name) override { ::NoteDialogOpened(name); }
    void NoteDialogClosed(const std::string& name) override { ::NoteDialogClosed(name); }
    // The type of the game being played, which widgets with a game type of their own follow; -1 outside
    // play, where they keep their state.
    int CurrentGameType() override {
        // Both the game and its description must be set before the type is read; with either one
        // missing the answer is -1.
        return g_PlayState.currentGame && g_PlayState.currentGameDesc ? g_PlayState.currentGameDesc->game_type
                                                                      : -1;
    }
    bool IsSpotDifferenceGame() override { return false; }
    int FindCursor(const char* name) override { return CCursorSet::FindCursor(name); }
    void SelectCursor(int index) override { g_CursorSet.SelectCursor(index); }
    // Inventory icons, drag pictures and description pictures come from the current location's resources.
    qelSprite* GetLocationSprite(const char* name) override {
        return g_worldObjectManager.GetLocationSprite(name);
    }
    // The hidden-object games give each row of their list of objects to find the object's description as
    // its value; the object's name is its description's.
    std::string GetWorldObjectName(intptr_t object) override {
        // The number is the address of a THidingObjectDesc carried as an integer. Zero gives an
        // empty name; any other value is dereferenced unchecked, so it must point to a description
        // that still exists.
        return object ? reinterpret_cast<const THidingObjectDesc*>(object)->name : std::string();
    }
    std::string GetWorldObjectTagName(intptr_t) override { return std::string(); }
};

// The advanced log: one line per call, appended to "debug_adv.log" in the game's folder.
void WriteAdvancedLog(const std::string& line) {
    // The file is opened and closed for each line, so a line is handed to the system before the
    // call returns and survives a later crash of the program. If the file cannot be opened the
    // line is dropped silently.
    const std::string path = ShellDataFolder() + "/debug_adv.log";
    FILE* file = std::fopen(path.c_str(), "a+");
    if (!file)
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps just the part within the second: a count of 12345678 milliseconds gives
    // 678. The hour, minute and second come from the same reading of the clock, so the parts
    // belong together.
    const int millis = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    // localtime_r fills the caller's own structure instead of a shared static one, so another
    // thread converting a time cannot overwrite it.
    localtime_r(&seconds, &local);
    std::fprintf(file, "%d:%d:%d.%d : , %s \n", local.tm_hour, local.tm_min, local.tm_sec, millis,
                 line.c_str());
    std::fclose(file);
}

// These objects have static lifetime because the installation below hands out their addresses,
// which are used long after it returns.
CGuiAdapter g_guiAdapter;
CProfilesAdapter g_profilesAdapter;
CSettingsOutput g_settingsOutput;
CGuiGame g_guiGame;

} // namespace

// Until this runs the shell's accessors give the do-nothing objects, so anything that needs the
// real GUI or profiles has to come after it.
void InstallSubsystemAdapters() {
    SetShellGui(&g_guiAdapter);
    SetShellProfiles(&g_profilesAdapter);
    SetProfileSettingsOutput(&g_settingsOutput);
    // The flag is read once, here: it must be set before installation, and setting it later does
    // not start the log.
    if (g_shell.advancedLog)
        SetProfileLogSink(&WriteAdvancedLog);
    g_GuiGame = &g_guiGame;
    g_sceneServices.loadingOverlay = ShellLoadingOverlay();
}
