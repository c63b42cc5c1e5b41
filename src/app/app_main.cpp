// Start-up, the run and shutdown of the game; the command words, the single-instance rule, the exit page
// and the profile folder's deletion; and the adapters through which the lower layers reach the shell.
#include "app/shell.h"

#include "app/controller_ui_services.h"
#include "app/game_flow_adapters.h"
#include "app/game_screen_adapter.h"
#include "app/shell_services.h"
#include "app/subsystem_adapters.h"
#include "controller/game_lookup.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_level_file.h"
#include "controller/play_state.h"
#include "dialogs/register_dialogs.h"
#include "engine/mutex.h"
#include "engine/qel.h"
#include "engine/qel_font.h"
#include "engine/qel_resource_manager.h"
#include "games/game_adapter.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/notice_board.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "media/animation_manager.h"
#include "media/black_blender.h"
#include "media/lights.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "media/rt_list.h"
#include "media/sound_manager.h"
#include "media/translate_table.h"
#include "media/video_decoder.h"
#include "media/wind.h"
#include "minigames/mini_game_types.h"
#include "modules/particles/mp_manager.h"
#include "modules/vfs/vfs_interface.h"
#include "platform/clock.h"
#include "platform/desktop_size.h"
#include "platform/instance_lock.h"
#include "platform/outside_end.h"
#include "platform/system.h"
#include "profiles/achievements.h"
#include "profiles/extras_catalogue.h"
#include "profiles/profile_paths.h"
#include "scenes/adventure_scenes.h"
#include "scenes/base_scene.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_host.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/config_loaders.h"
#include "support/cursor_set.h"
#include "support/data_xml.h"
#include "support/draw_helpers.h"
#include "support/plugin_modules.h"
#include "support/random_sequence.h"
#include "support/shell_state.h"
#include "trace/input_script.h"
#include "world/sprite_cache.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

Qel* g_qel = nullptr;
CMutex* g_loadingLock = nullptr;

// --- adapters of the lower layers' interfaces ---

class CShellSoundHost final : public ISoundHost {
public:
    bool GetProfileVolumes(TSoundVolumes& volumes) override {
        TShellProfile profile;
        if (!ShellProfiles().Current(&profile))
            return false;
        volumes = profile.volumes;
        return true;
    }
    bool IsMenuDialogVisible() override {
        TWidgetState state;
        return ShellGui().FindWidget(kCurrentGuiLayer, "menu_dialog", &state) && state.visible;
    }
    std::string GetTopDialogName() override {
        std::string name;
        bool enabled = false;
        return ShellGui().TopDialog(&name, &enabled) ? name : std::string();
    }
    // The loaded location's tracks and their pauses (the main menu empties the list).
    void GetLocationMusic(std::vector<std::string>& tracks, std::vector<float>& pauses) override {
        tracks = g_PlayState.currentLocation.MusicArray;
        pauses = g_PlayState.currentLocation.PauseMusicArray;
    }
};

class CShellCursorHost final : public ICursorHost {
public:
    int CustomCursorSetting() override {
        TShellProfile profile;
        if (!ShellProfiles().Current(&profile))
            return -1;
        return profile.customCursor ? 1 : 0;
    }
    bool TutorialSkipHovered() override { return false; }
    bool DialogDialogsVisible() override {
        TWidgetState state;
        return ShellGui().FindWidget(GUI_LAYER_ADVENTURE, "dialog_dialogs", &state) && state.visible;
    }
};

// Nothing locks scrolling; the view scrolls by the screen-edge arrows while a match-3 game is played, and
// the current game puts the view back onto its grid when it comes to rest.
class CShellScrollHost final : public IViewScrollHost {
public:
    bool IsScrollLocked() override { return false; }
    bool IsScrollEnabled() override { return true; }
    float BackdropZoom() override { return g_DeferredDraws.backdrop.scale; }
    bool IsCurrentGameMatch3() override {
        return g_PlayState.currentGame && g_PlayState.currentGame->IsMatch3Game();
    }
    bool GetScrollSnap(qelVector* offset) override { return GetCurrentGameScrollSnap(offset); }
    bool IsDialogOpen() override { return ShellGui().HasOpenDialogs(); }
    bool CurrentProfile(bool* wideScreen) override {
        TShellProfile profile;
        if (!ShellProfiles().Current(&profile))
            return false;
        if (wideScreen)
            *wideScreen = profile.wideScreen;
        return true;
    }
};

class CShellBlenderSink final : public IBlenderEventSink {
public:
    void Fire(int channel, int event, const void* source) override {
        ShellGui().FireEvent(channel, event, source);
    }
};

class CShellSceneGui final : public ISceneGui {
public:
    void ClearEvents() override { ShellGui().ClearEvents(); }
    void ForgetEditedWidget() override { g_shell.editedWidget.clear(); }
    void LoadLayer(int layer) override { ShellGui().LoadLayer(layer); }
    void DestroyCurrentLayer() override { ShellGui().DestroyCurrentLayer(); }
    void SetWidgetShown(int layer, const char* name, bool visible, bool enabled) override {
        ShellGui().SetWidgetShown(layer, name, visible, enabled);
    }
};

CShellSoundHost g_soundHost;
CShellCursorHost g_cursorHost;
CShellBlenderSink g_blenderSink;
CShellScrollHost g_scrollHost;
CShellSceneGui g_sceneGui;

// A clock that moves on by a fixed step at every read, for runs whose frames must not depend on the
// machine's speed (QEL_FIXED_STEP_MS). Other threads (the sound library's mixing) only peek, so they do
// not change the frames' steps; a read is one atomic step all the same.
class CSteppingClock final : public platform::Clock {
public:
    explicit CSteppingClock(uint32_t step) : step_(step) {}
    uint32_t NowMs() override { return now_.fetch_add(step_) + step_; }
    uint32_t PeekMs() override { return now_.load(); }
    bool FollowsFrames() const override { return true; }
    void SleepMs(uint32_t) override {}

private:
    uint32_t step_;
    std::atomic<uint32_t> now_{1000};
};
std::unique_ptr<CSteppingClock> g_steppingClock;

void Log(const std::string& text) {
    if (g_qel)
        g_qel->System_WriteLog("%s", text.c_str());
}

// Lines the engine logs before the game's folder is known (while the translate table, the parameters that
// name the folder and the extras catalogue are read) go to a private file of their own; once the log is
// named in the game's folder they are copied to its head and the file goes, so a data file refused that
// early is still named in the log.
class CEarlyLog {
public:
    void Start() {
        path_ = platform::MakePrivateTempFile("qel-early-log-");
        // The engine keeps a log path of limited length: a longer one would name another file.
        if (path_.size() > kLongestPath)
            Discard();
        if (!path_.empty())
            g_qel->System_SetStateString(QEL_LOGFILE, path_.c_str());
    }
    // Writes the lines kept into the log now named (nowhere when none is) and removes their file.
    void Carry() {
        if (path_.empty())
            return;
        std::vector<std::string> lines;
        {
            std::ifstream in(path_);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        Discard();
        for (const std::string& line : lines)
            Log(line);
    }
    void Discard() {
        if (path_.empty())
            return;
        std::error_code error;
        std::filesystem::remove(path_, error);
        path_.clear();
    }

private:
    static constexpr size_t kLongestPath = 200;
    std::string path_;
};

// The files the game cannot run without: its parameters, its game-wide resources and the layouts of the
// splash, the main menu and the play screen. Empty when all are there (XML files also well-formed), else
// the first one missing or damaged.
std::string MissingRequiredFile() {
    const char* required[] = {"Data/Game_Param.xml", "Data/main.res", kGuiLayerFiles[GUI_LAYER_SPLASH],
                              kGuiLayerFiles[GUI_LAYER_MAIN_MENU], kGuiLayerFiles[GUI_LAYER_ADVENTURE]};
    for (const char* path : required) {
        const std::string name = path;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) {
            TiXmlDocument document;
            if (!LoadXmlData(path, document) || !document.RootElement())
                return name;
            continue;
        }
        std::string bytes;
        if (!ReadDataBytes(name, bytes))
            return name;
    }
    return std::string();
}

} // namespace

std::string InstanceLockName(const std::string& gameName) {
    std::string name = gameName.empty() ? std::string("game") : gameName;
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!plain)
            c = '_';
    }
    return "qel-" + name + ".lock";
}

std::string ShellDataFolder() {
    // The game's folder is the profiles' own (made there, of plain names only); without a user data folder
    // the logs go to the working folder.
    const std::filesystem::path folder = GetGameFolder();
    return folder.empty() ? std::string(".") : folder.string();
}

TCommandWords ReadCommandWords(const char* commandLine) {
    TCommandWords words;
    const std::string line = std::string(commandLine ? commandLine : "").substr(0, 511);
    words.forceFullScreen = line == "-forcefullscreen";
    words.advancedLog = line.find("log_adv") != std::string::npos;
    words.cheats = line.find("cheats_on") != std::string::npos;
    words.noVfs = line.find("novfs") != std::string::npos;
    words.fastHint = line.find("fast_hint") != std::string::npos;
    return words;
}

std::string ReadExitUrl(const char* fileName) {
    if (!fileName || !*fileName)
        return std::string();
    std::ifstream in(fileName);
    if (!in)
        return std::string();
    std::string address;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("URL=");
        if (at == std::string::npos)
            continue;
        address = line.substr(at + 4);
        while (!address.empty() &&
               (address.back() == '\r' || address.back() == ' ' || address.back() == '\t'))
            address.pop_back();
        break;
    }
    // Only web addresses are opened; anything else (local files, commands) is ignored.
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    return web ? address : std::string();
}

std::string OpenExitUrl(const char* fileName) {
    const std::string address = ReadExitUrl(fileName);
    // Never through a shell: the address is one argument of the desktop's opener.
    if (!address.empty())
        platform::OpenWithDesktop(address);
    return address;
}

bool DeleteFolderTree(const std::string& folder, const std::string& root) {
    if (folder.empty() || root.empty())
        return false;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, error);
    if (error)
        return false;
    const std::filesystem::path relative = target.lexically_relative(base);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return false;
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
    if (error || !std::filesystem::is_directory(status))
        return false;
    std::filesystem::remove_all(folder, error);
    return !error;
}

namespace {

// The phases of AppMain, in their order.

// An unattended run's input script and display sizes; false, with the line that could not be read on the
// terminal, when one of them is bad.
bool ReadRunScripts() {
    std::string scriptError;
    SetScriptShotSaver(&SaveScriptShot);
    if (!LoadRunInputScript(&scriptError) || !ReadRunDisplaySizes(&scriptError)) {
        std::fprintf(stderr, "%s\n", scriptError.c_str());
        return false;
    }
    return true;
}

// A fixed frame step named by the environment makes every frame last that long.
void StartFixedStepClock() {
    const char* step = std::getenv("QEL_FIXED_STEP_MS");
    if (!step)
        return;
    const long ms = std::strtol(step, nullptr, 10);
    if (ms <= 0)
        return;
    g_steppingClock = std::make_unique<CSteppingClock>(static_cast<uint32_t>(ms));
    platform::SetClock(g_steppingClock.get());
    // The loading screen's frames, drawn by a thread of their own, last the same step.
    CHidingObjectsScene::SetLoadingFrameStep(static_cast<float>(ms) / 1000.0f);
}

// The drawing parameters, the command words' switches, the plug-in modules, the translations and the game
// parameters; gives back the window's title.
std::wstring LoadStartSettings(const TCommandWords& words) {
    TDisplayParams display;
    LoadDrawingParams(g_qel->Resource_GetFullPath("resources/xml/drawing_params.xml"), display);
    if (words.forceFullScreen)
        display.windowed = false;
    g_shell.advancedLog = words.advancedLog;
    g_shell.cheats = words.cheats;
    // The widgets and the games read the cheat mode from the GUI's frame state.
    g_GuiFrame.cheatsOn = words.cheats;
    LoadPluginModules();
    if (words.noVfs && GetVfsInterface())
        GetVfsInterface()->SetPackedDataActive(false);
    g_shell.fastHint = words.fastHint;
    g_TranslateTable.Load();
    const std::wstring title = g_TranslateTable.GetText("GameTitle");
    // The parameters name the game, and the lock is the game's own.
    LoadGameParams("Data/Game_Param.xml");
    return title;
}

// Logs go to the game's folder in the user data folder; the old debug log goes at every start.
void OpenLogs(CEarlyLog& earlyLog, bool advancedLog) {
    const std::string folder = ShellDataFolder();
    std::filesystem::remove(folder + "/debug3.log");
    g_qel->System_SetStateString(QEL_LOGFILE, (folder + "/qel.log").c_str());
    earlyLog.Carry();
    // The video library's messages go to the log (information only with the advanced log), not the terminal.
    RouteVideoMessagesToLog(g_qel, advancedLog);
}

// The loading lock, the packed data, the file hooks and the game's main resources.
void OpenDataAndResources() {
    g_loadingLock = CreateMutexWin();
    if (g_loadingLock)
        g_loadingLock->Init();
    if (GetVfsInterface() && GetVfsInterface()->IsPackedDataActive())
        g_qel->Resource_OpenPack("Packs/pack.dat", nullptr);
    g_qel->System_SetLoadHook(QEL_LOADHOOK, &VfsReadFile);
    g_qel->System_SetFreeHook(QEL_FREEHOOK, &VfsFreeFile);
    g_pResourceManager = new qelResourceManager("Data/main.res");
    // Object images are named through the game's main resources.
    g_worldSpriteResources = g_pResourceManager;
    // The widgets find their fonts and highlight sprites in the game-wide resources.
    g_GuiGlobalResources = g_pResourceManager;
    // Short messages to the player, from any layer, show on the notice board over everything.
    g_NoticeBoard.font = g_pResourceManager->GetFont("fnt_main");
    SetPlayerNoticeSink(&g_NoticeBoard);
}

// The engine's frame, render, focus and device callbacks and its running states.
void InstallEngineCallbacks() {
    g_qel->System_SetStateFunc(QEL_FRAMEFUNC, &OnFrame);
    g_qel->System_SetStateFunc(QEL_RENDERFUNC, &OnRender);
    g_qel->System_SetStateFunc(QEL_FOCUSLOSTFUNC, &OnFocusLost);
    g_qel->System_SetStateFunc(QEL_FOCUSGAINFUNC, &OnFocusGained);
    g_qel->System_SetStateFunc(QEL_GFXRESTOREFUNC, &OnGfxRestore);
    g_qel->System_SetStateFunc(QEL_BEFORERESTOREFUNC, &OnBeforeDeviceRestore);
    g_qel->System_SetStateInt(QEL_FPS, QEL_FPS_UNLIMITED);
    g_qel->System_SetStateBool(QEL_DONTSUSPEND, true);
    g_qel->System_SetStateBool(QEL_HIDEMOUSE, true);
    g_qel->System_SetStateBool(QEL_SHOWSPLASH, false);
    g_qel->System_SetStateBool(QEL_USESOUND, true);
}

// The adapters and hosts through which the lower layers reach the shell, and the class tables; the log
// names the subsystems this build lacks.
void InstallShellServices() {
    // The lower layers reach the shell through these.
    InstallSubsystemAdapters();
    // The profiles, the world objects, the media and the effects reach the play through these.
    InstallGameFlowAdapters();
    // The controller's requests to the dialogs and the shell, and its reader of scene layouts.
    InstallControllerUiServices();
    g_SoundManager.SetHost(&g_soundHost);
    g_CursorSet.SetHost(&g_cursorHost);
    g_viewScroller.SetHost(&g_scrollHost);
    SetBlackBlenderEventSink(&g_blenderSink);
    g_sceneServices.gui = &g_sceneGui;
    RegisterSceneClasses();
    // The adventure scene takes the loading path through the shell's interface flags, and its exit
    // dialog ends the run through the frame loop, so shutdown still runs in order.
    SetSceneLoadingFlags(&g_shell.interfaceReady, &g_shell.interfaceReadyRequest);
    SetSceneQuitHandler([] { g_shell.quitRequested = true; });
    RegisterClassTables();
    // The deferred draws end with the free-standing animations of the media layer.
    g_DeferredDraws.flush = [] { g_AnimationManager.RenderFreeInstances(); };
    if (!ShellGui().IsAvailable())
        Log("The GUI manager is not part of this build: the game runs without its layouts");
    if (!ShellProfiles().IsAvailable())
        Log("Profiles are not part of this build: the game runs without a current profile");
    for (int type = SCENE_MAIN_MENU; type <= SCENE_NEXT_LOCATION; ++type)
        if (!CSceneManager::IsSceneTypeRegistered(type))
            Log("Scene " + std::to_string(type) + " is not part of this build yet");
}

// The profiles, the window's size, title and mode (full screen on a 1024 by 768 desktop), the movie
// declarations and the wind.
void SetUpWindow(const std::wstring& title) {
    ShellProfiles().LoadAll();
    g_viewTransform.width = g_screenWidth =
        g_GameParams.default_window_width ? g_GameParams.default_window_width : 1024;
    g_viewTransform.height = g_screenHeight =
        g_GameParams.default_window_height ? g_GameParams.default_window_height : 768;
    ApplyWindowSize();
    g_qel->System_SetStateInt(QEL_SCREENBPP, 32);
    g_qel->System_SetStateInt(QEL_SCREENWIDTH, g_screenWidth);
    g_qel->System_SetStateInt(QEL_SCREENHEIGHT, g_screenHeight);
    g_qel->System_SetStateInt(QEL_SNAPSHOT_ASPECT_W, g_GameParams.default_window_width);
    g_qel->System_SetStateInt(QEL_SNAPSHOT_ASPECT_H, g_GameParams.default_window_height);
    // The game announces its screenshots, so frames no screenshot follows are presented without a copy.
    g_qel->System_SetStateBool(QEL_SHOTSANNOUNCED, true);
    g_VarlinMovieManager.LoadDeclarations();
    g_windManager.Load();
    g_qel->System_SetStateWString(QEL_TITLE, title.c_str());
    bool windowed = true;
    TShellProfile profile;
    const bool haveProfile = ShellProfiles().Current(&profile);
    if (haveProfile) {
        windowed = !profile.fullScreen;
        g_qel->System_SetStateBool(QEL_HIDEMOUSE, profile.customCursor);
    }
    if (g_shell.desktopWidth == 1024 && g_shell.desktopHeight == 768) {
        windowed = false;
        if (haveProfile)
            ShellProfiles().SetFullScreen(true);
    }
    g_qel->System_SetStateBool(QEL_WINDOWED, windowed);
}

} // namespace

#ifdef QEL_COVERAGE_COUNTERS
// A build with coverage counters writes them at the process's exit, which std::_Exit skips.
extern "C" void __gcov_dump();
#endif

namespace {

// The display went away where the X library would end the process from inside its call: the game is saved
// and shut down as at a quit here, and the process ends with the run's own exit code. While the desktop is
// first measured the engine and its log do not exist yet: the line goes to the standard error stream.
[[noreturn]] void EndOnLostDisplay() {
    const char* const line = "The display went away: the game ends as at a Quit";
    if (g_qel) {
        Log(line);
        AppShutdown();
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
    if (std::getenv("QEL_SHUTDOWN_REPORT"))
        std::printf("shutdown report: %s\n", ShutdownReport().c_str());
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef QEL_COVERAGE_COUNTERS
    __gcov_dump();
#endif
    std::_Exit(0);
}

} // namespace

int AppMain(const char* commandLine) {
    // A bad input script ends an unattended run before anything starts, with the line it could not read.
    if (!ReadRunScripts())
        return kExitBadInputScript;
    // A session's logout (SIGTERM) or Ctrl+C in a terminal (SIGINT) ends the run as the game's Quit does;
    // so does the display going away.
    platform::WatchEndSignals();
    platform::SetLostDisplayEnd(&EndOnLostDisplay);
    platform::WatchDisplays();
    platform::QueryDesktopSize(&g_shell.desktopWidth, &g_shell.desktopHeight);
    g_desktopWidth = g_shell.desktopWidth;
    g_desktopHeight = g_shell.desktopHeight;
    const TCommandWords words = ReadCommandWords(commandLine);
    StartFixedStepClock();
    g_qel = CreateEngine(QEL_VERSION);
    CEarlyLog earlyLog;
    earlyLog.Start();
    const std::wstring title = LoadStartSettings(words);
    if (!platform::AcquireInstanceLock(InstanceLockName(g_GameParams.game_tech_name))) {
        std::fprintf(stderr, "The game is running already\n");
        earlyLog.Discard();
        ReleaseVfsInterface();
        g_qel->Release();
        g_qel = nullptr;
        return -1;
    }
    g_ExtrasCatalogue.Load();
    OpenLogs(earlyLog, words.advancedLog);
    OpenDataAndResources();
    InstallEngineCallbacks();
    InstallShellServices();
    SetUpWindow(title);
    return 0;
}

void RegisterClassTables() {
    RegisterGameTypes();
    RegisterMiniGameTypes();
    // The world makes the match-3 chips (object kind 2) as chip objects.
    RegisterMatch3ChipFactory();
    RegisterMatch3GameTypes();
    RegisterDialogClasses();
    // Layout files create the toolbar, the inventories, the crucible and the palette by class name.
    InstallGameScreen();
}

bool AppRun(std::string* reason) {
    // The player sees why (a message box, or one line on the terminal without a display); so does the log.
    auto fail = [reason](const std::string& why) {
        Log("The game could not start: " + why);
        platform::ShowMessageBox("The game could not start", why, true);
        if (reason)
            *reason = why;
        return false;
    };
    if (!g_qel->System_Initiate()) {
        const char* error = g_qel->System_GetErrorText();
        return fail(error && *error ? error : "the engine did not start");
    }
    // An unattended run may seed the generator the game deals and shuffles with, so it plays the same
    // every time (the engine seeds it from the clock, and so does every room's start without a seed).
    if (const char* seed = std::getenv("QEL_RANDOM_SEED")) {
        const long value = std::strtol(seed, nullptr, 10);
        if (value != 0) {
            g_qel->Random_SetSeed(static_cast<int>(value));
            // Each room and game then starts a sequence of its own from it.
            SetRunRandomSeed(static_cast<uint32_t>(value));
        }
    }
    ApplyScreenScale();
    if (!GetVfsInterface())
        return fail(std::string("the file-system module ") + kVfsModuleFile + " is missing");
    const std::string missing = MissingRequiredFile();
    if (!missing.empty())
        return fail("the file " + missing + " is missing or damaged");
    g_particleResources.Load();
    g_AnimationManager.LoadDefinitions();
    g_SoundManager.Load();
    for (const std::string& name : g_GameParams.Cursors_Anims) {
        const int id = g_AnimationManager.CreateAnimation(name.c_str());
        g_AnimationManager.PlayAnimation(id, true, true, false);
        g_GameParams.cursor_anim_ids.push_back(id);
    }
    if (!g_AchievementManager.Load())
        Log("The achievements could not be read");
    g_lightsManager.Load();
    g_particleManager.Load();
    g_blackScreenSprite = g_pResourceManager->GetSprite("spt_black");
    for (const std::string& name : g_GameParams.Cursors_Particles)
        g_GameParams.cursor_particle_ids.push_back(g_particleManager.CreateEmitter(name.c_str()));
    if (!g_CursorSet.Load(g_pResourceManager))
        return fail("the main resources are missing");
    const qelFont* mainFont = g_pResourceManager->GetFont("fnt_main");
    if (!mainFont || !g_qel->Texture_IsAlive(mainFont->texture))
        return fail("the main font fnt_main of Data/main.res did not load");
    TEdgeFieldMask& edges = g_GameParams.edge_field_mask;
    edges.left_sprite = g_pResourceManager->GetSprite(edges.left_spt.c_str());
    edges.top_sprite = g_pResourceManager->GetSprite(edges.top_spt.c_str());
    edges.right_sprite = g_pResourceManager->GetSprite(edges.right_spt.c_str());
    edges.bottom_sprite = g_pResourceManager->GetSprite(edges.bottom_spt.c_str());
    edges.left_sprite_on = g_pResourceManager->GetSprite(edges.left_spt_on.c_str());
    edges.top_sprite_on = g_pResourceManager->GetSprite(edges.top_spt_on.c_str());
    edges.right_sprite_on = g_pResourceManager->GetSprite(edges.right_spt_on.c_str());
    edges.bottom_sprite_on = g_pResourceManager->GetSprite(edges.bottom_spt_on.c_str());
    g_RenderTargetList.Load();
    g_CursorSet.SelectCursor(0);
    // The order of play: the "Levels" list and the rooms record of the location sequence's file.
    g_LocationSequence.Load(kLocationSequenceFile);
    // The levels of the mini-games mode.
    LoadMiniGameLevels(kMiniGameLevelsFile, g_MiniGameLevelList);
    g_CursorSet.SelectCursor(-1);
    g_shell.cursorAnimId = g_AnimationManager.CreateAnimation("cursor_anim");
    g_AnimationManager.PlayAnimation(g_shell.cursorAnimId, true, true, false);
    if (!g_SceneManager.ChangeScene(SCENE_SPLASH, true))
        return fail("the splash scene did not start");
    TShellProfile profile;
    if (ShellProfiles().Current(&profile))
        ShellProfiles().ApplySettings();
    g_shell.runStarted = true;
    g_qel->System_Start();
    // An end asked from outside closed the window as the player's close would, so the game is saved and
    // shut down as at its Quit; the log says what ended it.
    if (platform::DisplayLost())
        Log("The display went away: the game ends as at a Quit");
    else if (const int signal = platform::EndSignal())
        Log(std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + " came: the game ends as at a Quit");
    return true;
}

std::string ShutdownReport() {
    std::string leftovers;
    auto check = [&leftovers](bool clean, const char* what) {
        if (!clean)
            leftovers += std::string(leftovers.empty() ? "" : ", ") + what;
    };
    check(g_qel == nullptr, "engine");
    check(g_pResourceManager == nullptr, "main resources");
    check(g_SceneManager.GetCurrentScene() == nullptr, "scene");
    check(g_GuiManager.currentLayer == GUI_LAYER_NONE && g_GuiManager.widgets.empty() &&
              g_GuiManager.openDialogs.empty(),
          "GUI layers");
    check(g_AnimationManager.ids.empty() && g_AnimationManager.definitions.empty(), "animations");
    check(g_soundLock == nullptr && g_SoundManager.samples.empty(), "sounds");
    check(g_VarlinMovieManager.LiveCount() == 0, "movies");
    check(g_particleManager.Declarations().empty() && g_particleManager.Groups().empty() &&
              MP_Manager::GetInstance().GetEmitterCount() == 0 &&
              MP_Manager::GetInstance().GetAtlasCount() == 0 &&
              g_particleResources.GetResourceManager() == nullptr,
          "particles");
    check(g_lightsManager.Lights().empty() && g_lightsManager.Declarations().empty() &&
              g_lightsManager.Resources() == nullptr,
          "lights");
    check(g_windManager.Declarations().empty(), "wind");
    check(g_AchievementManager.GetAchievements().empty(), "achievements");
    check(g_loadingLock == nullptr, "loading lock");
    check(!g_CursorSet.controls, "cursor controls");
    bool targets = true;
    for (const auto& entry : g_RenderTargetList.targets)
        targets = targets && !entry.second.target && !entry.second.sprite;
    check(targets, "render targets");
    return leftovers.empty() ? "clean" : leftovers;
}

void AppShutdown() {
    // Everything that holds engine resources goes before the engine, users before what they use: the
    // cursors' controls (they hold the engine), the scene, the GUI layers, the movies, the effects, the
    // animations, the render targets and sounds, and last the main resources. A run that never started
    // releases the same: each release does nothing for what was never made.
    g_CursorSet.Release();
    g_blackScreenSprite = nullptr;
    g_GameParams.edge_field_mask = TEdgeFieldMask();
    g_AnimationManager.DeleteAnimation(&g_shell.cursorAnimId, true);
    g_SceneManager.ReleaseScene();
    g_SceneManager.currentScene.reset();
    g_GuiManager.Reset();
    g_VarlinMovieManager.CloseAll();
    g_GameParams.cursor_anim_ids.clear();
    for (int& id : g_GameParams.cursor_particle_ids)
        g_particleManager.DestroyEmitter(id);
    g_GameParams.cursor_particle_ids.clear();
    g_shell.currentCursorAnim = -1;
    g_shell.currentCursorEmitter = -1;
    // The particle library's atlas pages are engine textures: the effects go before the engine.
    g_particleManager.Reset();
    g_particleResources.Release();
    g_lightsManager.Reset();
    g_windManager.Reset();
    g_AnimationManager.Reset();
    g_RenderTargetList.ReleaseAll();
    g_SoundManager.StopAll();
    g_AchievementManager.Clear();
    // The resource manager goes in every case: start-up made it before the run could fail.
    SetPlayerNoticeSink(nullptr);
    g_NoticeBoard.Reset();
    g_NoticeBoard.font = nullptr;
    g_GuiGlobalResources = nullptr;
    g_worldSpriteResources = nullptr;
    delete g_pResourceManager;
    g_pResourceManager = nullptr;
    ReleaseVfsInterface();
    RouteVideoMessagesToLog(nullptr, false);
    g_qel->System_Finish();
    g_qel->Release();
    g_qel = nullptr;
    if (g_loadingLock) {
        g_loadingLock->Destroy();
        delete g_loadingLock;
        g_loadingLock = nullptr;
    }
    if (g_GameParams.delete_profile)
        DeleteFolderTree(ShellDataFolder(), platform::UserDataFolder());
    platform::SetClock(nullptr);
    g_steppingClock.reset();
    RemoveControllerUiServices();
    RemoveGameFlowAdapters();
    platform::ReleaseInstanceLock();
}
