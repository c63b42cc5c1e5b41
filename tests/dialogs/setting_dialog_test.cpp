// The settings dialog on a loaded play-screen layer with a current profile: sliders change the volumes at
// once (the sound output hears them), the percent texts follow, Cancel keeps what changed at once and drops
// the rest, OK takes every control and writes the profile file, the screen-mode boxes follow the window and
// the desktop, and the difficulty is shown by name.
#include "dialogs_fixture.h"

#include "dialogs/setting_dialog.h"
#include "engine/qel.h"
#include "gui/check_box.h"
#include "gui/status_check.h"
#include "media/translate_table.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "profiles/profile_services.h"
#include "support/shell_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

// The sound and cursor output: what the profile pushed last.
class CFakeSettingsOutput : public IProfileSettingsOutput {
public:
    // Both streams are reported as present, so a pushed volume reaches the two entries of the
    // music array.
    bool HasMusicStream(int) const override { return true; }
    // The stream number is used as an index unchecked, so it must be 0 or 1.
    void SetMusicStreamVolume(int stream, int volume) override { music[stream] = volume; }
    void ResumeMusicStream(int) override {}
    bool HasSoundTable() const override { return true; }
    // The four groups are kept in argument order, which is also the order of sliders 1 to 4 in the
    // layout. A test can therefore compare them by index.
    void SetGroupVolumes(int sound, int effects, int environment, int voice) override {
        groups[0] = sound;
        groups[1] = effects;
        groups[2] = environment;
        groups[3] = voice;
    }
    void SelectCursor(int) override {}
    void SetEffectSettings(int, bool, bool, bool) override {}
    void ClearEffectSettings() override {}
    // Without a game flow the second stream is the audible one.
    int Audible() const { return music[1]; }
    // No real volume is negative, so -1 means that nothing was pushed yet. That tells it apart
    // from a pushed volume of 0.
    int music[2] = {-1, -1};
    int groups[4] = {-1, -1, -1, -1};
};

// At this width five units are one percent: a click at x 200 gives 200 / 500 = 40 percent.
constexpr int kSliderWidth = 500;

// Puts a settings dialog over a current profile and records what reaches the sound output. A test
// sets the profile's values first, then calls Load and Open, since the controls take their state
// from the profile when the dialog opens.
class SettingDialog : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        // The output is a member of this fixture and is only lent out, so TearDown must take it
        // back before the fixture is destroyed.
        SetProfileSettingsOutput(&output);
        // The desktop size is global. It is saved before it is changed, so that TearDown can put
        // it back for other tests.
        savedDesktop[0] = g_desktopWidth;
        savedDesktop[1] = g_desktopHeight;
        // A desktop larger than the 1024 x 768 window set below, so by default nothing stands in
        // the way of leaving full screen. Tests of small desktops set their own sizes.
        g_desktopWidth = 1920;
        g_desktopHeight = 1080;
        g_GameParams.default_window_width = 1024;
        g_GameParams.default_window_height = 768;
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Gil", "Newcomer"));
        g_ProfileManager.SelectProfile(L"Gil");
        // Belongs to the profile manager and is valid only until the manager is reset.
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
    }
    void TearDown() override {
        SetProfileSettingsOutput(nullptr);
        g_desktopWidth = savedDesktop[0];
        g_desktopHeight = savedDesktop[1];
        // One test adds a translated word to this global table, which would otherwise change the
        // texts seen by later tests.
        g_TranslateTable.Clear();
        ProfileDialogsTest::TearDown();
    }

    // Sliders 500 wide, one under the other (each 20 high, 40 apart from y 0); boxes in a row at y 300, hit
    // by their rectangle (their looks name no sprite).
    void Load(bool withWarning = false) {
        // Each slider loads its knob from this file. The knob's id of 3 is the one that the
        // sliders name in act_but_id, so the two must be changed together.
        const std::string knob = WriteFile(
            "knob.xml",
            Layout(Ctrls(Ctrl("<type>Button</type><name>knob</name><id>3</id><pos x=\"0\" y=\"0\"/>"
                              "<width>4</width><height>20</height><sprites><spt>b</spt></sprites>"))));
        // The dialog finds the music and sound sliders and their read-outs by the ids the layout gives them.
        const auto id = [](const std::string& name) -> std::string {
            const char* const withId[] = {"music_status_check", "sound_status_check", "music_perc",
                                          "sound_perc"};
            // Gives 21 and 22 to the music and sound sliders and 23 and 24 to their percent texts,
            // by place in the list above. Any other name gets no id element.
            for (int i = 0; i < 4; ++i)
                if (name == withId[i])
                    return "<id>" + std::to_string(21 + i) + "</id>";
            return "";
        };
        std::string children;
        int y = 0;
        // The order here is the index used by ClickSlider: music 0, sound 1, effects 2,
        // environment 3, voice 4.
        for (const char* name : {"music_status_check", "sound_status_check", "sound_effects_status_check",
                                 "sound_enveronment_status_check", "sound_voice_status_check"}) {
            children +=
                Ctrl(std::string("<type>StatusCheck</type><name>") + name + "</name>" + id(name) +
                     "<pos x=\"0\" y=\"" + std::to_string(y) + "\"/><width>" + std::to_string(kSliderWidth) +
                     "</width><height>20</height><sprites><spt>a</spt></sprites><ext_path>" + knob +
                     "</ext_path><act_but_id>3</act_but_id>");
            // With this step slider i covers y from 40i to 40i + 20, and ClickSlider aims at its
            // middle, 40i + 10.
            y += 40;
        }
        int x = 0;
        for (const char* name : kBoxes) {
            // True for names that begin with "ch_mode", since rfind from position 0 can only match
            // at the start. Those three boxes get the mutex flag and exclude each other; the rest
            // switch on their own.
            const bool radio = std::string(name).rfind("ch_mode", 0) == 0;
            children +=
                Ctrl(std::string("<type>CheckBox</type><subtype>box</subtype><name>") + name +
                     "</name><mutex>" + (radio ? "1" : "0") + "</mutex><pos x=\"" + std::to_string(x) +
                     "\" y=\"300\"/><width>20</width><height>20</height>"
                     "<sprites><spt>n0</spt><spt>n1</spt><spt>n2</spt><spt>n3</spt><spt>n4</spt></sprites>");
            // ClickBox counts on this step: box i starts at x 40i and is 20 wide, so its centre is
            // 40i + 10.
            x += 40;
        }
        for (const char* name : {"music_perc", "sound_perc", "text_play_mode"})
            children += Ctrl(std::string("<type>Text</type><name>") + name + "</name>" + id(name) +
                             "<pos x=\"600\" y=\"0\"/><font_name>main</font_name>");
        // The size of 1000 by 400 takes in all sliders and the row of boxes, whose last one ends
        // at x 340 and y 320.
        std::string layer = DialogCtrl("CSettingDialog", "setting_dialog", children, 1000, 400);
        // The warning is a dialog of its own beside the settings dialog in the same layer, where
        // it is found by its name.
        if (withWarning)
            layer += DialogCtrl("CXDialog", "resolution_windowed_mode",
                                Ctrl("<type>Text</type><name>why</name><font_name>main</font_name>"), 10, 10);
        ASSERT_TRUE(LoadLayout(Ctrls(layer)));
        dialog = FindAs<CSettingDialog>("setting_dialog");
        ASSERT_NE(dialog, nullptr);
    }

    // The order fixes where each box lies, for the layout and for the clicks alike, so a new name
    // may go anywhere in the list.
    static constexpr const char* kBoxes[] = {"ch_fullscreen", "ch_widescreen", "ch_custom_cur",
                                             "ch_play_back",  "ch_relax_mode", "ch_mode1",
                                             "ch_mode2",      "ch_mode3",      "ch_special_effects"};
    // The centre of a box by its place in kBoxes.
    void ClickBox(const char* name) {
        // A name that is not in the list clicks nothing and reports nothing. "ch_special_effects",
        // at place 8, is clicked at x 330.
        for (int i = 0; i < static_cast<int>(std::size(kBoxes)); ++i)
            if (std::string(kBoxes[i]) == name)
                ClickAt(static_cast<float>(40 * i + 10), 310.0f);
    }
    CCheckBox* Box(const char* name) { return dynamic_cast<CCheckBox*>(dialog->FindChild(name)); }
    CStatusCheck* Slider(const char* name) { return dynamic_cast<CStatusCheck*>(dialog->FindChild(name)); }
    // The result of the cast is used unchecked, so the name must be that of a text in the loaded
    // layout.
    std::wstring Text(const char* name) { return dynamic_cast<CText*>(dialog->FindChild(name))->text; }
    // A click on the music slider's bar (away from its knob, which starts at the left end).
    void ClickSlider(int index, float x) { ClickAt(x, static_cast<float>(40 * index + 10)); }

    CFakeSettingsOutput output;
    TProfile* profile = nullptr;
    // Points into the loaded layout and is replaced by each call of Load.
    CSettingDialog* dialog = nullptr;
    int savedDesktop[2] = {0, 0};
};

// The part after the point is dropped and never rounded, so 99.99 stays 99 and full volume needs a
// full 100.
TEST(SettingVolumes, ASliderPercentIsAWholeVolumeCutTowardZero) {
    const std::pair<float, int> cases[] = {{33.9f, 33}, {0.0f, 0}, {99.99f, 99}, {100.0f, 100}, {40.5f, 40}};
    for (const auto& [percent, volume] : cases)
        EXPECT_EQ(VolumeOfPercent(percent), volume) << percent;
}

// Moves the slider by clicks and then by a direct event, and compares the profile, the sound
// output and the text each time. The clicks show the cut: 169.5 / 500 is 33.9 percent and gives
// 33, and 499 / 500 is 99.8 percent and gives 99.
TEST_F(SettingDialog, TheMusicSliderIsHeardAtOnceAndShownAsAWholePercent) {
    // Set before Open, so that the first text shown comes from the profile and the silent stream's
    // 0 can be told from the -1 of no push.
    profile->settings.music_volume = 0;
    Load();
    dialog->Open();
    Frame();
    EXPECT_EQ(Text("music_perc"), L"0%");
    struct Case {
        float x;
        int volume;
        const wchar_t* shown;
    } cases[] = {{169.5f, 33, L"33%"}, {200.0f, 40, L"40%"}, {499.0f, 99, L"99%"}};
    for (const Case& c : cases) {
        ClickSlider(0, c.x);
        Frame();
        EXPECT_EQ(profile->settings.music_volume, c.volume) << c.x;
        EXPECT_EQ(output.Audible(), c.volume) << "the music is heard at the new level at once";
        EXPECT_EQ(output.music[0], 0) << "the silent stream stays silent";
        EXPECT_EQ(Text("music_perc"), c.shown);
    }
    // A slider moved to 33.9 percent stores 33 and shows 33 with a percent sign.
    CStatusCheck* music = Slider("music_status_check");
    // The percent is set and the event fired by hand, so this step tests the dialog's handling of
    // the event apart from the pointer.
    music->SetPercent(33.9f);
    music->FireEvent(GUI_EVENT_SLIDER_MOVED);
    Frame();
    EXPECT_EQ(profile->settings.music_volume, 33);
    EXPECT_EQ(output.Audible(), 33);
    EXPECT_EQ(Text("music_perc"), L"33%");
}

// The four positions give four different volumes, 125 / 500 = 25 percent and likewise 50, 75 and
// 10, so two groups that were swapped would be noticed.
TEST_F(SettingDialog, TheSoundSlidersSetTheirGroupsAtOnce) {
    Load();
    dialog->Open();
    const int sliders[] = {1, 2, 3, 4};
    const float xs[] = {125.0f, 250.0f, 375.0f, 50.0f};
    for (int i = 0; i < 4; ++i)
        ClickSlider(sliders[i], xs[i]);
    EXPECT_EQ(profile->settings.sound_volume, 25);
    EXPECT_EQ(profile->settings.effects_volume, 50);
    EXPECT_EQ(profile->settings.environment_volume, 75);
    EXPECT_EQ(profile->settings.voice_volume, 10);
    const int expected[4] = {25, 50, 75, 10};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(output.groups[i], expected[i]) << i;
    // The profile and the groups are checked before any frame is run, because they change with the
    // click. The read-out is checked after one.
    Frame();
    EXPECT_EQ(Text("sound_perc"), L"25%");
}

// The controls fall into two kinds. Volumes, full screen and special effects go into the profile
// as soon as they are touched; play-back, relax mode and play mode wait for OK. One control after
// another is changed here and then cancelled, to show which changes remain.
TEST_F(SettingDialog, CancelKeepsWhatChangedAtOnceAndDropsTheRest) {
    profile->settings.music_volume = 70;
    profile->settings.full_screen = false;
    profile->settings.play_back = false;
    profile->settings.relax_mode = false;
    Load();
    dialog->Open();
    EXPECT_FLOAT_EQ(Slider("music_status_check")->percent, 70.0f);
    ClickSlider(0, 200.0f);
    ClickBox("ch_fullscreen");
    ClickBox("ch_special_effects");
    ClickBox("ch_play_back");
    ClickBox("ch_relax_mode");
    ClickBox("ch_mode3");
    // False is Cancel and true is OK.
    dialog->Close(false);

    EXPECT_EQ(profile->settings.music_volume, 40);
    EXPECT_EQ(output.Audible(), 40) << "Cancel applies the profile as it stands";
    EXPECT_TRUE(profile->settings.full_screen);
    EXPECT_FALSE(profile->settings.special_effects);
    EXPECT_FALSE(profile->settings.play_back) << "play-back is taken on OK only";
    EXPECT_FALSE(profile->settings.relax_mode);
    EXPECT_EQ(profile->settings.play_mode, 0);

    // Opened again, the controls show the profile.
    dialog->Open();
    // Reads 40 and not the 70 from the start, because the controls are filled again from the
    // profile on each opening.
    EXPECT_FLOAT_EQ(Slider("music_status_check")->percent, 40.0f);
    EXPECT_TRUE(Box("ch_fullscreen")->checked);
    EXPECT_FALSE(Box("ch_play_back")->checked);
    // The profile's play_mode of 0 is the first of the three mode boxes; the click on the third
    // was dropped.
    EXPECT_TRUE(Box("ch_mode1")->checked);
    EXPECT_FALSE(Box("ch_mode3")->checked);
}

// What Cancel keeps of the controls' changes is on disk, so a restart finds it; a Cancel that changed
// nothing leaves the file alone.
TEST_F(SettingDialog, CancelWritesWhatTheControlsChangedToTheProfileFile) {
    // Reads the file afresh and decodes it into a new profile, so nothing in memory can stand in
    // for what was saved. A missing file gives no bytes, cannot be decoded and so returns an empty
    // optional.
    const auto onDisk = [] {
        std::ifstream in(GetPlayerFile(L"Gil", ".prf"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TProfile read;
        if (!read.DecodeProfileFile(bytes))
            return std::optional<TProfileSettings>();
        return std::optional<TProfileSettings>(read.settings);
    };
    profile->settings.music_volume = 70;
    profile->settings.voice_volume = 80;
    // Puts the starting volumes of 70 and 80 on disk, so that the 40 and 12 found later can only
    // have been written by the Cancel.
    ASSERT_TRUE(profile->WriteProfileFile());
    Load();
    dialog->Open();
    ClickSlider(0, 200.0f);
    ClickSlider(4, 60.0f);
    dialog->Close(false);
    std::optional<TProfileSettings> written = onDisk();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->music_volume, 40);
    EXPECT_EQ(written->voice_volume, 12);
    // Compares the whole settings block, so the file must agree with the profile in the untouched
    // values as well.
    EXPECT_EQ(*written, profile->settings);

    // Opened and cancelled untouched: the file is not written again.
    std::filesystem::remove(GetPlayerFile(L"Gil", ".prf"));
    dialog->Open();
    dialog->Close(false);
    EXPECT_FALSE(onDisk().has_value());
}

// Changes controls of both kinds and closes with OK, then compares three places: the profile, the
// sound output and the file.
TEST_F(SettingDialog, OkTakesEveryControlAndWritesTheProfileFile) {
    Load();
    dialog->Open();
    ClickSlider(0, 169.5f);
    // 60 / 500 is 12 percent, for the voice group at index 3.
    ClickSlider(4, 60.0f);
    ClickBox("ch_play_back");
    ClickBox("ch_relax_mode");
    ClickBox("ch_mode2");
    dialog->Close(true);
    EXPECT_FALSE(dialog->visible);

    // A reference, so the checks below read the profile's present values and not a copy.
    const TProfileSettings& s = profile->settings;
    EXPECT_EQ(s.music_volume, 33);
    EXPECT_EQ(s.voice_volume, 12);
    EXPECT_TRUE(s.play_back);
    EXPECT_TRUE(s.relax_mode);
    // play_mode counts from 0, so the second mode box is stored as 1.
    EXPECT_EQ(s.play_mode, 1);
    EXPECT_EQ(output.Audible(), 33);
    EXPECT_EQ(output.groups[3], 12);

    // The file on disk holds the same block.
    std::ifstream in(GetPlayerFile(L"Gil", ".prf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TProfile read;
    ASSERT_TRUE(read.DecodeProfileFile(bytes));
    EXPECT_EQ(read.settings, s);
}

// Both cases start with the flag set and click the box. The click counts only in full screen,
// where the box is enabled.
TEST_F(SettingDialog, WideScreenIsOfferedOnlyInFullScreen) {
    profile->settings.wide_screen = true;
    Load();
    dialog->Open();
    struct Case {
        bool windowed;
        bool clickBox;
        bool enabled;
        bool stored;
    } cases[] = {
        // Windowed: the box is disabled and OK keeps the profile's flag.
        {true, true, false, true},
        // Full screen: the box comes back with the profile's flag; a click clears it on OK.
        {false, true, true, false},
    };
    for (const Case& c : cases) {
        // The window state is set before the dialog is opened again, and a frame is run before the
        // box is checked.
        engine->System_SetStateBool(QEL_WINDOWED, c.windowed);
        dialog->Open();
        Frame();
        EXPECT_EQ(Box("ch_widescreen")->enabled, c.enabled) << c.windowed;
        if (c.clickBox)
            ClickBox("ch_widescreen");
        dialog->Close(true);
        EXPECT_EQ(profile->settings.wide_screen, c.stored) << c.windowed;
        // The second case clears the flag, and each case has to start with it set.
        profile->settings.wide_screen = true;
    }
}

// Both desktop sides must be at least as large as the window. 1100 x 720 is too small both ways
// and 1280 x 720 only in height, and both are refused; 1280 x 800 fits exactly and is allowed.
TEST_F(SettingDialog, LeavingFullScreenOnADesktopSmallerThanTheWindowIsRefusedWithTheWarning) {
    // The game's window is 1280 x 800; a desktop from 1024 x 700 up lets the box be used.
    g_GameParams.default_window_width = 1280;
    g_GameParams.default_window_height = 800;
    struct Case {
        int desktopWidth, desktopHeight;
        bool fullScreen, warning;
    } cases[] = {
        {1100, 720, true, true},
        {1280, 720, true, true},
        {1920, 1080, false, false},
        {1280, 800, false, false},
    };
    for (const Case& c : cases) {
        g_desktopWidth = c.desktopWidth;
        g_desktopHeight = c.desktopHeight;
        profile->settings.full_screen = true;
        // The layout is loaded anew for each case, so a warning left open by one case cannot be
        // taken for the next one's.
        Load(true);
        dialog->Open();
        ClickBox("ch_fullscreen");
        EXPECT_EQ(profile->settings.full_screen, c.fullScreen) << c.desktopWidth;
        // After a refusal the box must be checked again, or it would disagree with the profile,
        // which stays in full screen.
        EXPECT_EQ(Box("ch_fullscreen")->checked, c.fullScreen) << c.desktopWidth;
        EXPECT_EQ(Find("resolution_windowed_mode")->visible, c.warning) << c.desktopWidth;
        dialog->Close(false);
        EXPECT_EQ(profile->settings.full_screen, c.fullScreen) << "a change made at once stays";
    }
}

// The desktop of 1000 x 600 lies below the 1024 x 700 from which the box may be used freely. With
// full screen on the box is disabled; with it off the box stays enabled, so the player can still
// switch over.
TEST_F(SettingDialog, OnADesktopTooSmallForAWindowTheBoxCanOnlySwitchFullScreenOn) {
    g_desktopWidth = 1000;
    g_desktopHeight = 600;
    profile->settings.full_screen = true;
    Load();
    dialog->Open();
    Frame();
    EXPECT_FALSE(Box("ch_fullscreen")->enabled);
    dialog->Close(true);
    EXPECT_TRUE(profile->settings.full_screen) << "a disabled box keeps full screen on";
    // Changed in the profile directly, since the disabled box gives no way to do it. Opening the
    // dialog again takes the new value over.
    profile->settings.full_screen = false;
    dialog->Open();
    Frame();
    EXPECT_TRUE(Box("ch_fullscreen")->enabled);
}

// Without a translation the four known difficulties show their own names, and a number outside
// them, such as 7, shows an empty text. The text is set on opening, so each case opens the dialog
// again.
TEST_F(SettingDialog, TheDifficultyIsShownByItsTranslatedOrItsOwnName) {
    Load();
    struct Case {
        int difficulty;
        const wchar_t* shown;
    } cases[] = {{0, L"easy"}, {1, L"normal"}, {2, L"hard"}, {3, L"custom"}, {7, L""}};
    for (const Case& c : cases) {
        profile->settings.difficulty = c.difficulty;
        dialog->Open();
        EXPECT_EQ(Text("text_play_mode"), c.shown) << c.difficulty;
        dialog->Close(false);
    }
    // The translation is looked up by a key made for each difficulty, here "DifficultyHard", and
    // goes before the built-in name "hard".
    g_TranslateTable.words["DifficultyHard"] = "Tough";
    profile->settings.difficulty = 2;
    dialog->Open();
    EXPECT_EQ(Text("text_play_mode"), L"Tough");
}

// Opens, clicks and confirms with no current profile. The dialog has to go through all of it
// without pushing a volume, and the difficulty text stays empty.
TEST_F(SettingDialog, WithoutAProfileTheControlsChangeNothing) {
    // Written before the reset, because the pointer may not be used after it.
    profile->settings.music_volume = 55;
    g_ProfileManager.Reset();
    Load();
    dialog->Open();
    ClickSlider(0, 100.0f);
    ClickBox("ch_fullscreen");
    dialog->Close(true);
    EXPECT_EQ(output.music[1], -1) << "nothing was pushed to the sound output";
    EXPECT_EQ(Text("text_play_mode"), L"");
}

} // namespace
