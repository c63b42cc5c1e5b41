// The settings dialog.
#include "dialogs/setting_dialog.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "gui/check_box.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/status_check.h"
#include "gui/text.h"
#include "media/translate_table.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/authorize_scene.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/shell_state.h"
#include "support/text_format.h"
#include "support/view_transform.h"

namespace {

// Moves the current profile's settings between the profile and the dialog's widgets. Init finds
// the widgets by name and binds their events; Open copies the settings into them and keeps a
// snapshot; the handlers write single values back while the dialog is up; Close stores the whole
// block on OK, or keeps what the handlers changed on Cancel. The profile is looked up afresh at
// each use and tested for null. Update keeps two boxes in line with the desktop and the window
// mode, and finishes the pointer restoring that OnFullScreen starts.
TProfile* Profile() {
    return g_ProfileManager.GetCurrentProfile();
}

// A check box counts as ticked in its pressed looks (pressed, and pressed under the pointer).
bool Ticked(const CCheckBox* box) {
    // A null box counts as unticked, so Close can pass the result of Box straight in.
    return box && (box->state == 2 || box->state == 3);
}

// Turns a member function into the plain callback the registry takes. The handler is a template
// argument, so each one gets a function of its own; the user pointer must be the CSettingDialog
// that Init registered.
template <void (CSettingDialog::*Handler)()> void CallSettingDialog(void*, void* dialog) {
    (static_cast<CSettingDialog*>(dialog)->*Handler)();
}

// The mouse is written back where it is, so that the cursor is drawn again after a mode change.
void RefreshMousePosition() {
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    ::SetVirtualMousePos(&x, &y);
}

} // namespace

// The handlers, Close and the read-outs in Render all convert through this, so the number shown is
// the number stored: a slider at 79.6 shows and stores 79.
int VolumeOfPercent(float percent) {
    return static_cast<int>(percent);
}

std::wstring DifficultyFallbackName(int difficulty) {
    static const wchar_t* const kNames[] = {L"easy", L"normal", L"hard", L"custom"};
    return difficulty >= 0 && difficulty < 4 ? kNames[difficulty] : L"";
}

CSettingDialog::~CSettingDialog() {
    // The callbacks bound in Init carry this dialog as their user data; left registered, a later
    // event would call into a destroyed object.
    g_GuiEventRegistry.UnregisterUserData(this);
}

// Null when the child is missing or is not a slider; callers test for it, so a layout may leave
// sliders out.
CStatusCheck* CSettingDialog::Slider(const char* sliderName) {
    return dynamic_cast<CStatusCheck*>(FindChild(sliderName));
}

CCheckBox* CSettingDialog::Box(const char* boxName) {
    return dynamic_cast<CCheckBox*>(FindChild(boxName));
}

bool CSettingDialog::Init() {
    if (!CXDialog::Init())
        return false;
    // Render needs these four at each drawing and finds them by id instead of searching by name.
    musicPercentId = GetChildIdByName("music_perc");
    musicSliderId = GetChildIdByName("music_status_check");
    soundPercentId = GetChildIdByName("sound_perc");
    soundSliderId = GetChildIdByName("sound_status_check");

    // A widget the layout lacks is skipped, and the remaining ones are still bound.
    auto bind = [this](CBaseGui* source, int event, TGuiCallbackFn fn) {
        if (source)
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, source, this, fn);
    };
    bind(ChildById<CStatusCheck>(musicSliderId), GUI_EVENT_SLIDER_MOVED,
         &CallSettingDialog<&CSettingDialog::OnMusicVolume>);
    // The four sound sliders share one handler, which reads all of them again whichever one moved.
    for (const char* slider : {"sound_status_check", "sound_effects_status_check",
                               "sound_enveronment_status_check", "sound_voice_status_check"})
        bind(Slider(slider), GUI_EVENT_SLIDER_MOVED, &CallSettingDialog<&CSettingDialog::OnSoundVolumes>);
    bind(FindChild("ch_custom_cur"), GUI_EVENT_CLICK, &CallSettingDialog<&CSettingDialog::OnCustomCursor>);
    bind(FindChild("ch_fullscreen"), GUI_EVENT_CLICK, &CallSettingDialog<&CSettingDialog::OnFullScreen>);
    bind(FindChild("ch_widescreen"), GUI_EVENT_CLICK, &CallSettingDialog<&CSettingDialog::OnWideScreen>);
    bind(FindChild("ch_special_effects"), GUI_EVENT_CLICK,
         &CallSettingDialog<&CSettingDialog::OnSpecialEffects>);
    bind(FindChild("button_authors"), GUI_EVENT_CLICK, &CallSettingDialog<&CSettingDialog::OnAuthors>);
    bind(FindChild("button_play_mode"), GUI_EVENT_CLICK, &CallSettingDialog<&CSettingDialog::OnPlayMode>);
    // This dialog lies outside the settings: when it closes, the difficulty shown here is read
    // again. It must already exist in the main-menu layer when Init runs, or nothing is bound.
    bind(g_GuiManager.FindWidget(GUI_LAYER_MAIN_MENU, "offer_dialog"), GUI_EVENT_DIALOG_CLOSED,
         &CallSettingDialog<&CSettingDialog::ShowDifficultyName>);
    return true;
}

void CSettingDialog::OnMusicVolume() {
    CStatusCheck* musicSlider = ChildById<CStatusCheck>(musicSliderId);
    if (TProfile* profile = Profile(); profile && musicSlider)
        profile->SetMusicVolume(VolumeOfPercent(musicSlider->percent));
}

void CSettingDialog::OnSoundVolumes() {
    TProfile* profile = Profile();
    if (!profile)
        return;
    TProfileSettings& s = profile->settings;
    // Each slider is paired with the address of its live setting. One without a slider keeps its
    // value, so SetSoundVolumes still receives four valid volumes.
    const std::pair<const char*, int*> sliders[] = {{"sound_status_check", &s.sound_volume},
                                                    {"sound_effects_status_check", &s.effects_volume},
                                                    {"sound_enveronment_status_check", &s.environment_volume},
                                                    {"sound_voice_status_check", &s.voice_volume}};
    for (const auto& [sliderName, volume] : sliders)
        if (CStatusCheck* slider = Slider(sliderName))
            *volume = VolumeOfPercent(slider->percent);
    profile->SetSoundVolumes(s.sound_volume, s.effects_volume, s.environment_volume, s.voice_volume);
}

void CSettingDialog::OnCustomCursor() {
    TProfile* profile = Profile();
    CCheckBox* box = Box("ch_custom_cur");
    if (!profile || !box)
        return;
    const bool on = Ticked(box);
    // The hide-mouse state takes the same value as the box; without an engine only the profile is
    // changed.
    if (EngineRef engine; engine)
        engine->System_SetStateBool(QEL_HIDEMOUSE, on);
    profile->settings.custom_cursor = on;
    // Applying the settings chooses the cursor afresh.
    profile->ApplySettings();
    RefreshMousePosition();
}

void CSettingDialog::OnFullScreen() {
    TProfile* profile = Profile();
    CCheckBox* box = Box("ch_fullscreen");
    if (!profile || !box)
        return;
    profile->settings.full_screen = Ticked(box);
    // The shell follows the profile's full-screen flag when the frame ends.
    profile->ApplySettings();
    // The flag is put back within this same call, before the frame ends and the shell looks at it,
    // so the window is not switched. With a game window of 1024 by 768, for example, a desktop of
    // 1280 by 720 is refused for its height alone.
    if (!profile->settings.full_screen && (g_desktopWidth < g_GameParams.default_window_width ||
                                           g_desktopHeight < g_GameParams.default_window_height)) {
        // A window of the game's size does not fit on this desktop.
        profile->settings.full_screen = true;
        box->SetChecked(true);
        auto* warning = dynamic_cast<CXDialog*>(
            g_GuiManager.FindWidget(g_GuiManager.currentLayer, "resolution_windowed_mode"));
        // A warning that is already showing is not opened a second time.
        if (warning && !warning->visible)
            warning->Open();
    }
    // The shell switches the window when the frame ends; the pointer is put back over the same point of the
    // picture once the new mode maps it.
    g_GuiManager.Mouse().GetPointer(&mouseToRestore.x, &mouseToRestore.y);
    mouseRestoreFrames = 2;
}

// Only stores the flag; unlike the full-screen handler it applies nothing, which is left to Close.
void CSettingDialog::OnWideScreen() {
    if (TProfile* profile = Profile(); profile && Box("ch_widescreen"))
        profile->settings.wide_screen = Ticked(Box("ch_widescreen"));
}

void CSettingDialog::OnSpecialEffects() {
    if (TProfile* profile = Profile(); profile && Box("ch_special_effects"))
        profile->settings.special_effects = Ticked(Box("ch_special_effects"));
}

void CSettingDialog::OnAuthors() {
    if (g_SceneManager.GetCurrentType() == SCENE_MAIN_MENU) {
        if (auto* menu = dynamic_cast<CAuthorizeScene*>(g_SceneManager.GetCurrentScene()))
            menu->BeginFadeOut(1);
    } else if (g_SceneManager.GetCurrentType() == SCENE_ADVENTURE) {
        // Close(true) is the OK path, so the values in the controls are stored and the profile
        // file is written before the help opens. Without a help dialog the settings simply stay
        // open.
        if (auto* help =
                dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "help_global"))) {
            // The book takes the settings' place (as they took the in-game menu's): left open, they would
            // stay over it.
            Close(true);
            help->SetEnabled(true);
            help->Open();
        }
    }
}

void CSettingDialog::OnPlayMode() {
    // Outside the main menu the button does nothing, because the offer is made by the menu scene.
    if (g_SceneManager.GetCurrentType() != SCENE_MAIN_MENU)
        return;
    if (auto* menu = dynamic_cast<CAuthorizeScene*>(g_SceneManager.GetCurrentScene()))
        menu->OfferProfileDifficulty();
}

void CSettingDialog::Update(float dt) {
    CXDialog::Update(dt);
    // From 2 the counter drops to 1 in the first update and to 0 in the second, which moves the
    // pointer. Once at 0 the first test stops the countdown, so the pointer is moved once per
    // switch.
    if (mouseRestoreFrames > 0 && --mouseRestoreFrames == 0)
        ::SetVirtualMousePos(&mouseToRestore.x, &mouseToRestore.y);
    TProfile* profile = Profile();
    if (CCheckBox* box = Box("ch_fullscreen"); box && profile) {
        // On a desktop of 800 by 600 the box is usable while full screen is off and disabled once
        // it is on. Close reads a disabled box as full screen, so the two places must change
        // together.
        if (g_desktopWidth < 1024 || g_desktopHeight < 700) {
            // A small desktop has room for the game only in full screen: the box can only switch it on.
            box->SetEnabled(!profile->settings.full_screen);
        } else if (!box->enabled) {
            // Reached only when the box goes from disabled to enabled; setting the tick at every
            // update would keep overwriting the player's click.
            box->SetEnabled(true);
            box->SetChecked(profile->settings.full_screen);
        }
    }
    if (CCheckBox* box = Box("ch_widescreen")) {
        EngineRef engine;
        // In a window the box is disabled, and Close then keeps the profile's own value instead of
        // reading the tick.
        if (engine && engine->System_GetStateBool(QEL_WINDOWED)) {
            box->SetEnabled(false);
        } else if (!box->enabled) {
            box->SetEnabled(true);
            box->SetChecked(profile && profile->settings.wide_screen);
        }
    }
}

void CSettingDialog::Render() {
    const std::pair<int, int> shown[] = {{musicPercentId, musicSliderId}, {soundPercentId, soundSliderId}};
    for (const auto& [textId, sliderId] : shown) {
        CText* text = ChildById<CText>(textId);
        CStatusCheck* slider = ChildById<CStatusCheck>(sliderId);
        // The texts are set before the base class draws, so a read-out shows its slider's level of
        // the same frame.
        if (text && slider)
            text->SetText(FormatWString(L"%d%%", VolumeOfPercent(slider->percent)));
    }
    CXDialog::Render();
}

void CSettingDialog::Open() {
    CXDialog::Open();
    mouseRestoreFrames = 0;
    // Cleared before the profile is looked up, so that no snapshot of an earlier opening remains
    // when there is no current profile.
    settingsAtOpen.reset();
    if (TProfile* profile = Profile()) {
        const TProfileSettings& s = profile->settings;
        settingsAtOpen = s;
        const std::pair<const char*, int> sliders[] = {
            {"music_status_check", s.music_volume},
            {"sound_status_check", s.sound_volume},
            {"sound_effects_status_check", s.effects_volume},
            {"sound_enveronment_status_check", s.environment_volume},
            {"sound_voice_status_check", s.voice_volume}};
        for (const auto& [sliderName, volume] : sliders)
            if (CStatusCheck* slider = Slider(sliderName))
                slider->SetPercent(static_cast<float>(volume));
        // The three mode boxes are ticked from one number: play mode 1 ticks "ch_mode2" and
        // unticks the other two.
        const std::pair<const char*, bool> boxes[] = {
            {"ch_fullscreen", s.full_screen}, {"ch_custom_cur", s.custom_cursor},
            {"ch_play_back", s.play_back},    {"ch_relax_mode", s.relax_mode},
            {"ch_widescreen", s.wide_screen}, {"ch_special_effects", s.special_effects},
            {"ch_mode1", s.play_mode == 0},   {"ch_mode2", s.play_mode == 1},
            {"ch_mode3", s.play_mode == 2}};
        for (const auto& [boxName, on] : boxes)
            if (CCheckBox* box = Box(boxName))
                box->SetChecked(on);
    }
    ShowDifficultyName();
}

void CSettingDialog::ShowDifficultyName() {
    TProfile* profile = Profile();
    auto* text = dynamic_cast<CText*>(FindChild("text_play_mode"));
    if (!profile || !text)
        return;
    static const char* const kTitles[] = {"DifficultyEasy", "DifficultyNormal", "DifficultyHard",
                                          "DifficultyCustom"};
    const int difficulty = profile->settings.difficulty;
    std::wstring shown;
    // The range test guards the index into the titles; a difficulty outside 0 to 3 shows an empty
    // text. Within the range, an empty translation gives way to the fixed name.
    if (difficulty >= 0 && difficulty < 4) {
        shown = g_TranslateTable.GetText(kTitles[difficulty]);
        if (shown.empty())
            shown = DifficultyFallbackName(difficulty);
    }
    text->SetText(shown);
}

void CSettingDialog::Close(bool ok) {
    CXDialog::Close(ok);
    TProfile* profile = Profile();
    // Starting from the profile's present settings keeps each value whose control is missing.
    // Without a profile the copy holds defaults and is never stored.
    TProfileSettings copy = profile ? profile->settings : TProfileSettings();
    // The snapshot is taken out before the member is cleared, so the Cancel branch can still
    // compare with it.
    const std::optional<TProfileSettings> opened = settingsAtOpen;
    settingsAtOpen.reset();
    if (!ok) {
        // What the controls changed at once stays; the rest of the profile is as it was. What they changed
        // is written, as every change of the profile is.
        if (profile) {
            profile->ApplySettings();
            // Opened at music volume 50, moved to 70 and cancelled, the profile keeps 70, differs
            // from the snapshot and is written. With nothing changed the file is left alone.
            if (opened && profile->settings != *opened)
                profile->WriteProfileFile();
        }
        return;
    }
    const std::pair<const char*, int*> sliders[] = {
        {"music_status_check", &copy.music_volume},
        {"sound_status_check", &copy.sound_volume},
        {"sound_effects_status_check", &copy.effects_volume},
        {"sound_enveronment_status_check", &copy.environment_volume},
        {"sound_voice_status_check", &copy.voice_volume}};
    for (const auto& [sliderName, volume] : sliders)
        if (CStatusCheck* slider = Slider(sliderName))
            *volume = VolumeOfPercent(slider->percent);
    CCheckBox* fullScreen = Box("ch_fullscreen");
    if (fullScreen)
        copy.full_screen = Ticked(fullScreen);
    if (CCheckBox* box = Box("ch_play_back"))
        copy.play_back = Ticked(box);
    if (CCheckBox* box = Box("ch_relax_mode"))
        copy.relax_mode = Ticked(box);
    if (CCheckBox* box = Box("ch_widescreen"))
        copy.wide_screen = box->enabled ? Ticked(box) : (profile && profile->settings.wide_screen);
    // A later ticked box wins, and with none ticked the mode stays as it was: "ch_mode1" and
    // "ch_mode3" both ticked would give 2.
    for (int mode = 0; mode < 3; ++mode) {
        const std::string boxName = "ch_mode" + std::to_string(mode + 1);
        if (Ticked(Box(boxName.c_str())))
            copy.play_mode = mode;
    }
    // Overrides the tick read above: Update disables this box only on a small desktop that is
    // already in full screen, so disabled stands for on.
    if (fullScreen && !fullScreen->enabled)
        copy.full_screen = true;
    if (profile) {
        // The settings go into the profile before the file is written, so the file holds the new
        // block.
        profile->SetSettings(copy);
        profile->WriteProfileFile();
    }
}
