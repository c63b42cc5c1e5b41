// Fixture for the GUI tests: a fresh engine and GUI per test, the real sound manager over a fake mixer with
// a sound table of its own, the real particle and animation managers with effects of the test's own, a
// fake game adapter that logs every call, a recorded draw list, layout
// and resource files written into a temporary folder, and helpers that feed engine input events and run
// frames in the order the shell does.
#pragma once

#include "engine/qel_font.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/frame_mouse.h"
#include "fixtures/gui_classes.h"
#include "fixtures/working_folder.h"
#include "gui/base_gui.h"
#include "gui/gui_effects.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_factory.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/xdialog.h"
#include "media/movie_manager.h"
#include "media/shell_media_fixture.h"
#include "media/sound_manager.h"
#include "platform/window_event.h"
#include "schemas/scene_layout.h"
#include "schemas/shared_values.h"
#include "support/cursor_set.h"
#include "support/plugin_modules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace guitest {

// Game adapter: a tutorial that allows every button unless told otherwise, notes logged.
class FakeGame : public IGuiGame {
public:
    std::vector<std::string> notes;
    bool allowButtons = true;
    int gameType = -1;
    std::vector<int> selectedCursors;

    bool IsButtonAllowed(CBaseGui*) override { return allowButtons; }
    void NoteButtonPressed(const std::string& name) override { notes.push_back("pressed:" + name); }
    void NoteDialogOpened(const std::string& name) override { notes.push_back("opened:" + name); }
    void NoteDialogClosed(const std::string& name) override { notes.push_back("closed:" + name); }
    int CurrentGameType() override { return gameType; }
    bool IsSpotDifferenceGame() override { return false; }
    // The cursor table's own indexes; "hand" stands for a data name that some tests give a widget.
    int FindCursor(const char* name) override {
        return std::string(name) == "hand" ? 3 : CCursorSet::FindCursor(name);
    }
    void SelectCursor(int index) override { selectedCursors.push_back(index); }
    qelSprite* GetLocationSprite(const char*) override { return nullptr; }
    std::string GetWorldObjectName(intptr_t) override { return "object"; }
    std::string GetWorldObjectTagName(intptr_t) override { return "tag"; }
};

class DrawLog : public IGuiDrawRecorder {
public:
    std::vector<TGuiDrawRecord> records;
    void OnDraw(const TGuiDrawRecord& record) override { records.push_back(record); }
    std::vector<const qelSprite*> Sprites() const {
        std::vector<const qelSprite*> out;
        for (const TGuiDrawRecord& r : records)
            if (r.kind == TGuiDrawRecord::Sprite)
                out.push_back(r.sprite);
        return out;
    }
    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> out;
        for (const TGuiDrawRecord& r : records)
            if (r.kind == TGuiDrawRecord::Text)
                out.push_back(r.text);
        return out;
    }
};

// Held keys and buttons as the fed events leave them.
inline std::set<int>& HeldKeys() {
    static std::set<int> held;
    return held;
}
inline bool QueryHeld(int key) {
    return HeldKeys().count(key) != 0;
}

// Records of every event fired on channel 0, as "widget-name:event".
inline std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}
inline void LogEvent(void* source, void* event) {
    auto* widget = static_cast<CBaseGui*>(source);
    EventLog().push_back(widget->name + ":" + std::to_string(reinterpret_cast<intptr_t>(event)));
}

class GuiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->active = true;
        // A widget or a game that a test updates or draws by itself, with no frame begun, reads the engine's
        // mouse as the test fed it.
        SetFramePointerSource([this] { return ReadTestMouse(engine, &QueryHeld); });
        // Loads the file-system module unless it is loaded already (a test of another fixture may have let
        // it go).
        LoadPluginModulesFrom(QEL_GUI_PLUGIN_DIR);
        ASSERT_NE(GetVfsInterface(), nullptr) << "the file-system module was not found";
        folder = std::filesystem::temp_directory_path() /
                 ("qel_gui_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        workingFolder = std::make_unique<CWorkingFolder>(folder);
        logPath = (folder / "engine.log").string();
        engine->System_SetStateString(QEL_LOGFILE, logPath.c_str());

        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        ResetGuiClassTables();
        g_GuiFrame = TGuiFrameState();
        effects.Start();
        g_GuiGame = &game;
        g_GuiDrawRecorder = &draws;
        HeldKeys().clear();
        EventLog().clear();
        g_GuiHeldKeyQuery = &QueryHeld;

        WriteFile("font.fnt", FontText());
        WriteFile("main.res", "Font main { filename = \"" + Path("font.fnt") +
                                  "\" }\n"
                                  "Font second { filename = \"" +
                                  Path("font.fnt") +
                                  "\" }\n"
                                  "Sprite select { rect = 0, 0, 16, 16 }\n");
        globalResources = new qelResourceManager(Path("main.res").c_str());
        g_GuiGlobalResources = globalResources;
    }

    void TearDown() override {
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        ResetGuiClassTables();
        g_GuiGlobalResources = nullptr;
        delete globalResources;
        globalResources = nullptr;
        effects.Stop();
        g_GuiGame = nullptr;
        g_GuiDrawRecorder = nullptr;
        g_GuiHeldKeyQuery = nullptr;
        SetFramePointer(nullptr);
        SetFramePointerSource(nullptr);
        g_GuiFrame = TGuiFrameState();
        g_VarlinMovieManager.Reset();
        if (soundTable) {
            g_SoundManager.Reset();
            mediatest::RemoveFakeMixer(engine);
            soundTable = false;
        }
        EngineTest::TearDown();
        workingFolder.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A font of 8 x 10 glyphs for the printable ASCII range and a few more characters.
    static std::string FontText() {
        std::string text = "[QELFONT]\n";
        char line[64];
        for (int c = 0x20; c < 0x7F; ++c) {
            std::snprintf(line, sizeof line, "Char=%X,0,0,8,10,0,0\n", c);
            text += line;
        }
        for (int c : {0xE9, 0x416, 0x2116}) {
            std::snprintf(line, sizeof line, "Char=%X,0,0,8,10,0,0\n", c);
            text += line;
        }
        return text;
    }

    // The sounds the widgets and dialogs of these tests play. Each one's sample is handed to the fake mixer
    // up front and holds the sound's name, so that the mixer's channels tell which sound each play started.
    static const std::vector<std::string>& SoundNames() {
        static const std::vector<std::string> names = {"button_click",
                                                       "splash_apear",
                                                       "splash_disapear",
                                                       "open_inventory",
                                                       "close_inventory",
                                                       "press_inventory",
                                                       "press_list_inv",
                                                       "hidden_play",
                                                       "take",
                                                       "swish",
                                                       "tick",
                                                       "over",
                                                       "press",
                                                       "location_click",
                                                       "location_end_click",
                                                       "pers_dialog_active",
                                                       "hint_object_dialog",
                                                       "frame_sound",
                                                       "loop_a",
                                                       "s1",
                                                       "s2",
                                                       "s3"};
        return names;
    }
    // The real sound manager over the fake mixer. Tests that check what is played call it in their set-up;
    // the fixture's tear-down takes the fake mixer out again.
    void UseSoundTable() {
        soundTable = true;
        mediatest::ClearFakeMixer();
        mediatest::InstallFakeMixer(engine);
        std::filesystem::create_directories(folder / "Data/Scripts/Sounds");
        std::string table = "<Settings>";
        for (const std::string& name : SoundNames())
            table += "<Item><Name>" + name + "</Name><Value>sounds/" + name + ".wav</Value></Item>";
        WriteFile("Data/Scripts/Sounds/SettingsSounds.xml", table + "</Settings>");
        g_SoundManager.Reset();
        g_SoundManager.Load();
        ASSERT_NE(g_SoundManager.GetSoundFile("tick"), nullptr) << "the sound table was not read";
        for (const std::string& name : SoundNames())
            g_SoundManager.samples[name] =
                mediatest::SampleLoad(1, name.data(), 0, static_cast<uint32_t>(name.size()), 0, 0);
        ForgetSounds();
    }
    // The sounds started on the mixer since the last ForgetSounds, in order.
    std::vector<std::string> Sounds() const {
        mediatest::FakeMixer& mixer = mediatest::Mixer();
        std::lock_guard<std::recursive_mutex> guard(mixer.lock);
        std::vector<std::string> out;
        for (const auto& [handle, channel] : mixer.channels)
            if (handle >= soundsFrom)
                out.push_back(mixer.samples.count(channel.sample) ? mixer.samples[channel.sample] : "?");
        return out;
    }
    int SoundCount(const std::string& name) const {
        const std::vector<std::string> sounds = Sounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    void ForgetSounds() { soundsFrom = mediatest::Mixer().nextChannel; }
    // Effects and animations of the names, for the real managers.
    void DeclareEffects(const std::vector<std::string>& names) { effects.DeclareEffects(folder, names); }
    void DeclareAnimations(const std::vector<std::string>& names) {
        effects.DeclareAnimations(folder, names);
    }
    // Forgets the sounds played so far.
    void ClearMedia() { ForgetSounds(); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // Writes the file into the test's folder and returns its full name. A layout names its child layouts
    // ("ext_path") as the game's data does, by a data path from the working folder (the test's folder):
    // full names of files in the folder become such names in the text written.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::ofstream out(folder / name, std::ios::binary);
        out << DataNamedChildren(text);
        return Path(name);
    }
    std::string DataNamedChildren(std::string text) const {
        const std::string full = "<ext_path>" + (folder / "").string();
        for (size_t at = text.find(full); at != std::string::npos; at = text.find(full, at))
            text.replace(at, full.size(), "<ext_path>");
        return text;
    }
    std::string EngineLog() const {
        std::ifstream in(logPath);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A layout file: root "gui" named name, the resource script, position and the given body.
    std::string Layout(const std::string& body, const std::string& res = "gui.res", float x = 0,
                       float y = 0) {
        return "<gui name=\"test\"><Resources>" + Path(res) + "</Resources><pos x=\"" + std::to_string(x) +
               "\" y=\"" + std::to_string(y) + "\"/>" + body + "</gui>";
    }
    // Writes the standard sprite script and a layout, then loads it as the current layer.
    bool LoadLayout(const std::string& body, int layer = 2) {
        WriteFile("gui.res", SpriteScript());
        const std::string path = WriteFile("layer.xml", Layout(body));
        g_GuiManager.currentLayer = layer;
        return g_GuiManager.LoadLayerFile(layer, path.c_str());
    }
    static std::string SpriteScript() {
        return "Sprite a { rect = 0, 0, 40, 20 }\n"
               "Sprite b { rect = 0, 0, 40, 20 }\n"
               "Sprite c { rect = 0, 0, 40, 20 }\n"
               "Sprite d { rect = 0, 0, 40, 20 }\n"
               "Sprite e { rect = 0, 0, 40, 20 }\n";
    }

    CBaseGui* Find(const char* name, int layer = 2) { return g_GuiManager.FindWidget(layer, name); }
    template <typename T> T* FindAs(const char* name, int layer = 2) {
        return dynamic_cast<T*>(Find(name, layer));
    }

    // Logs the given events of a widget into EventLog().
    void Listen(CBaseGui* widget, std::initializer_list<int> events) {
        for (int e : events)
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, e, widget,
                                        reinterpret_cast<void*>(static_cast<intptr_t>(e)), &LogEvent);
    }

    // Input as the window delivers it.
    void MoveMouse(float x, float y) {
        platform::WindowEvent e;
        e.type = platform::WindowEventType::MouseMove;
        e.x = static_cast<int>(x);
        e.y = static_cast<int>(y);
        engine->WindowProc(e);
    }
    void Button(bool down, int button = 1) {
        platform::WindowEvent e;
        e.type = down ? platform::WindowEventType::ButtonDown : platform::WindowEventType::ButtonUp;
        e.button = button;
        e.x = static_cast<int>(engine->mouseX);
        e.y = static_cast<int>(engine->mouseY);
        engine->WindowProc(e);
        if (down)
            HeldKeys().insert(button);
        else
            HeldKeys().erase(button);
    }
    void Key(int vk, uint32_t chr = 0) {
        platform::WindowEvent e;
        e.type = platform::WindowEventType::KeyDown;
        e.vk = vk;
        e.chr = chr;
        engine->WindowProc(e);
        e.type = platform::WindowEventType::KeyUp;
        engine->WindowProc(e);
    }
    void Wheel(int notches) {
        platform::WindowEvent e;
        e.type = platform::WindowEventType::Wheel;
        e.wheelDelta = notches * 120;
        e.x = static_cast<int>(engine->mouseX);
        e.y = static_cast<int>(engine->mouseY);
        engine->WindowProc(e);
    }

    // One frame of the GUI as the shell runs it: typed input, update, the four draw passes; then the engine
    // forgets this frame's keys. (The shell's own frame steps, such as giving the focus to the top dialog,
    // are the shell's.)
    void Frame(float dt = 1.0f / 60.0f) {
        engine->Timer_Advance(dt);
        // As the shell's frame begins: a press starts a click that nobody has taken.
        BeginTestFrame(input, engine, &QueryHeld);
        if (int ch = engine->Input_GetLastChar())
            g_GuiManager.OnChar(ch);
        if (int key = engine->Input_GetLastKey())
            g_GuiManager.OnKeyDown(key);
        g_GuiManager.Update(dt, input);
        draws.records.clear();
        g_GuiManager.Render();
        g_GuiManager.RenderDialogs(false, true);
        g_GuiManager.RenderDialogs(false, false);
        g_GuiManager.RenderDialogs(true, false);
        engine->Input_ClearQueue();
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // Moves, presses and releases over a point, one frame each.
    void ClickAt(float x, float y) {
        MoveMouse(x, y);
        Frame();
        Button(true);
        Frame();
        Button(false);
        Frame();
    }
    // Moves over a point, then presses and releases within one frame: a tap, whose two edges only the event
    // queue sees (the button never reads held); one more frame follows.
    void TapAt(float x, float y) {
        MoveMouse(x, y);
        Frame();
        Button(true);
        Button(false);
        Frame();
        Frame();
    }

    GuiEffects effects;
    FakeGame game;
    bool soundTable = false;
    uint32_t soundsFrom = 0;
    DrawLog draws;
    // The frame's input record, as the shell keeps it for the run and hands it to the GUI's update.
    TFrameInput input;
    qelResourceManager* globalResources = nullptr;
    std::filesystem::path folder;
    std::unique_ptr<CWorkingFolder> workingFolder;
    std::string logPath;
};

} // namespace guitest

using guitest::EventLog;
using guitest::GuiEffects;
using guitest::GuiTest;
