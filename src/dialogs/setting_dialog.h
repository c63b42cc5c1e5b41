// The settings dialog: the current profile's volumes, screen mode, cursor, effects, relax mode, play-back
// and play mode. Volumes, full screen, cursor, wide screen and effects are written into the profile as the
// controls change (volumes and full screen are heard and seen at once); OK takes the whole block from the
// controls, applies it and writes the profile file; Cancel applies the profile as it now stands and writes
// the profile file when the controls changed it, so that what the player kept is there at the next start.
#pragma once

#include "engine/qel_vector.h"
#include "gui/xdialog.h"
#include "profiles/profile_settings.h"

#include <optional>
#include <string>

class CCheckBox;
class CStatusCheck;
class CText;

// The whole-number volume of a slider percentage (truncated: 33.9 is 33).
int VolumeOfPercent(float percent);
// The fixed name of a difficulty (0 easy, 1 normal, 2 hard, 3 custom) shown when the translation table has
// none; empty for any other value.
std::wstring DifficultyFallbackName(int difficulty);

class CSettingDialog : public CXDialog {
public:
    CSettingDialog() = default;
    CSettingDialog(const CSettingDialog&) = delete;
    CSettingDialog& operator=(const CSettingDialog&) = delete;
    ~CSettingDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    // "text_play_mode" shows the current profile's difficulty.
    void ShowDifficultyName();

    // The control handlers (each does nothing without a current profile or its control).
    void OnMusicVolume();
    void OnSoundVolumes();
    void OnCustomCursor();
    void OnFullScreen();
    void OnWideScreen();
    void OnSpecialEffects();
    void OnAuthors();
    void OnPlayMode();

    // The ids of the children "music_perc", "music_status_check", "sound_perc" and "sound_status_check"
    // (-1 until Init, or when the layout has none): the read-outs show their sliders' levels.
    int musicPercentId = -1;
    int musicSliderId = -1;
    int soundPercentId = -1;
    int soundSliderId = -1;
    // Where the pointer was in the picture when the screen mode was switched, and how many updates are
    // left before it is put back there (0: nothing to do).
    qelVector mouseToRestore;
    int mouseRestoreFrames = 0;

private:
    CStatusCheck* Slider(const char* name);
    // The child of that id as the given kind of widget; null for -1, a missing child or another kind.
    template <class T> T* ChildById(int childId) {
        return childId == -1 ? nullptr : dynamic_cast<T*>(FindChildById(childId));
    }
    // The profile's settings as the dialog opened with them (none while it is not open).
    std::optional<TProfileSettings> settingsAtOpen;
    CCheckBox* Box(const char* name);
};
