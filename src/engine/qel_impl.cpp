// The engine object: creation, reference counting, states, the log and the last error text.
#include "engine/qel_impl.h"

#include "engine/engine_ref.h"
#include "engine/gfx_area.h"
#include "engine/resource_area.h"
#include "engine/sound_area.h"
#include "engine/texture_area.h"
#include "engine/utf8.h"
#include "platform/system.h"

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <vector>

// Creates the single engine object, counts the references to it, and stores its settings, log and
// last error text. The first successful creation call builds the object, later ones share it, and
// the release that brings the count to zero shuts it down and deletes it. The setters and getters
// switch on a state id and read or write plain members; a few setters also act on the live window,
// device or sound, or ignore a change that comes too late. Unknown ids are ignored on writing and
// give false, zero or null on reading. Errors go through one function that logs them and keeps a
// shortened copy for the caller to fetch.
Qel_Impl* g_qelInstance = nullptr;
std::atomic<int> g_qelRefCount{0};

namespace {

// Fixed widths of the engine's text fields; longer texts are cut to them.
constexpr size_t kTitleChars = 255;
constexpr size_t kErrorChars = 255;
constexpr size_t kPathChars = 259;

// The limit counts bytes, not characters: a 300-byte text with a limit of 255 keeps its first 255
// bytes.
std::string Cut(const std::string& text, size_t max) {
    return text.size() > max ? text.substr(0, max) : text;
}

// Reads that fail on the loading thread and the main thread post their errors at the same time: the
// error text is written and copied under this lock.
std::mutex& ErrorTextLock() {
    // A function-local static is built on first use, and the language makes that first use safe
    // between threads.
    static std::mutex lock;
    return lock;
}

} // namespace

namespace {

// Helper objects are made on the loading thread too: the one instance is made once, and a reference to a
// running engine is taken under the same lock.
std::mutex& CreationLock() {
    static std::mutex creation;
    return creation;
}

} // namespace

// A version mismatch gives null and leaves the count alone. Each successful call adds one
// reference, which the caller gives back with Release.
Qel* CreateEngine(int version) {
    if (version != QEL_VERSION)
        return nullptr;
    std::lock_guard<std::mutex> lock(CreationLock());
    if (!g_qelInstance)
        g_qelInstance = new Qel_Impl();
    ++g_qelRefCount;
    return g_qelInstance;
}

// Unlike CreateEngine this never builds the object: with no engine running it returns null and
// takes no reference.
Qel* ReferRunningEngine(int version) {
    if (version != QEL_VERSION)
        return nullptr;
    std::lock_guard<std::mutex> lock(CreationLock());
    if (!g_qelInstance)
        return nullptr;
    ++g_qelRefCount;
    return g_qelInstance;
}

// All four areas are made here, before any state is set, so the state functions can use gfx
// without a null check.
Qel_Impl::Qel_Impl()
    : programFolder(platform::ProgramFolder()), gfx(std::make_unique<GfxArea>()),
      textures(std::make_unique<TextureArea>()), sound(std::make_unique<SoundArea>()),
      resources(std::make_unique<ResourceArea>()) {}

// Defined here and not in the header because the unique_ptr members need the complete area types
// to delete them, and the header only forward-declares those.
Qel_Impl::~Qel_Impl() = default;

// Gives back one reference; only the last one tears down. The window's shutdown and the closing of
// packs come first because they still use the members, and the global pointer is cleared before
// the object goes. Nothing may touch a member after the delete.
void Qel_Impl::Release() {
    if (--g_qelRefCount > 0)
        return;
    g_qelRefCount = 0;
    if (window)
        System_Finish();
    Resource_CloseAllPacks();
    if (g_qelInstance == this)
        g_qelInstance = nullptr;
    delete this;
}

// The returned pointer stays valid until the same thread calls this again or ends.
const char* Qel_Impl::System_GetErrorText() {
    // Each thread gets its own copy, which a later error on another thread cannot change under it.
    thread_local std::string copy;
    std::lock_guard<std::mutex> guard(ErrorTextLock());
    copy = errorText;
    return copy.c_str();
}

void Qel_Impl::WriteLogLine(const std::string& text) {
    if (logFile.empty())
        return;
    // Every entry is one line: a text that ends its own line gets no second line feed (which would leave a
    // blank line after it).
    size_t length = text.size();
    // "abc\r\n" has length 5 and is written as 3 characters plus one line feed. Line breaks inside
    // the text stay, and a text made only of line ends becomes an empty line.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    // The file is opened and closed for each entry, so no handle is held between entries; if it
    // cannot be opened the entry is dropped silently.
    if (FILE* f = std::fopen(logFile.c_str(), "a")) {
        std::fwrite(text.data(), 1, length, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

void Qel_Impl::System_WriteLog(const char* format, ...) {
    if (logFile.empty() || !format)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so the first pass runs on a copy and the original is
    // left for the real formatting.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // The extra byte holds the terminator vsnprintf writes: for "abc" the length is 3, the
        // buffer 4, and 3 characters are kept.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    WriteLogLine(text);
}

// The log receives the whole text, while the stored error is cut to 255 bytes. Cutting happens
// before the lock and the old text is freed after it, so the lock covers only the swap.
void Qel_Impl::PostError(const std::string& text) {
    WriteLogLine(text);
    std::string cut = Cut(text, kErrorChars);
    std::lock_guard<std::mutex> guard(ErrorTextLock());
    errorText.swap(cut);
}

namespace {

// The screenshot states of the drawing area, by state id.
bool& ShotState(GfxArea& gfx, int state) {
    if (state == QEL_SHOTSANNOUNCED)
        return gfx.shotsAnnounced;
    if (state == QEL_KEEPNEXTFRAME)
        return gfx.keepNextPicture;
    return gfx.drawKeptOnly;
}

} // namespace

void Qel_Impl::System_SetStateBool(int state, bool value) {
    switch (state) {
    case QEL_WINDOWED:
        // Without a device the flag is merely stored. With one, the change needs a real mode
        // switch, which is ignored in the middle of a scene or when a parent window is set.
        if (!Gfx_HasDevice()) {
            windowed = value;
            return;
        }
        if (Gfx_IsDrawingScene() || parentWindow)
            return;
        SwitchWindowed(value);
        return;
    case QEL_ZBUFFER:
        if (!Gfx_HasDevice())
            zBuffer = value;
        return;
    case QEL_TEXTUREFILTER:
        textureFilter = value;
        if (Gfx_HasDevice())
            Gfx_ApplyTextureFilter();
        return;
    case QEL_USESOUND:
        // Setting the same value again must not start or stop the sound a second time.
        if (value == useSound)
            return;
        useSound = value;
        // Before a window exists only the flag changes; the sound library is left alone.
        if (window) {
            if (useSound)
                Sound_Init();
            else
                Sound_Done();
        }
        return;
    case QEL_DONTSUSPEND:
        dontSuspend = value;
        return;
    case QEL_HIDEMOUSE:
        hideMouse = value;
        return;
    case QEL_SHOWSPLASH:
        showSplash = value;
        return;
    case QEL_SHOTSANNOUNCED:
    case QEL_KEEPNEXTFRAME:
    case QEL_DRAWKEPTONLY: {
        platform::RenderDeviceLock lock(gfx->device.get());
        ShotState(*gfx, state) = value;
        return;
    }
    default:
        return;
    }
}

void Qel_Impl::System_SetStateFunc(int state, qelCallback value) {
    switch (state) {
    case QEL_FRAMEFUNC:
        frameFunc = value;
        return;
    case QEL_RENDERFUNC:
        renderFunc = value;
        return;
    case QEL_FOCUSLOSTFUNC:
        focusLostFunc = value;
        return;
    case QEL_FOCUSGAINFUNC:
        focusGainFunc = value;
        return;
    case QEL_GFXRESTOREFUNC:
        gfxRestoreFunc = value;
        return;
    case QEL_EXITFUNC:
        exitFunc = value;
        return;
    case QEL_BEFORERESTOREFUNC:
        beforeRestoreFunc = value;
        return;
    default:
        return;
    }
}

void Qel_Impl::System_SetLoadHook(int state, qelLoadHook value) {
    if (state == QEL_LOADHOOK)
        loadHook = value;
}

void Qel_Impl::System_SetFreeHook(int state, qelFreeHook value) {
    if (state == QEL_FREEHOOK)
        freeHook = value;
}

void Qel_Impl::System_SetStateHwnd(int state, qelHwnd value) {
    // A parent is accepted only while the engine has no window of its own; later calls are
    // ignored.
    if (state == QEL_HWNDPARENT && !window)
        parentWindow = value;
}

void Qel_Impl::System_SetStateInt(int state, int value) {
    switch (state) {
    case QEL_SCREENWIDTH:
        screenWidth = value;
        return;
    case QEL_SCREENHEIGHT:
        screenHeight = value;
        return;
    case QEL_SCREENBPP:
        if (!Gfx_HasDevice())
            screenBpp = value;
        return;
    case QEL_SAMPLERATE:
        if (!Sound_IsLoaded())
            sampleRate = value;
        return;
    case QEL_FXVOLUME:
        // The new volume is stored first because Sound_ApplyVolume is handed only the state id,
        // not the value.
        fxVolume = value;
        Sound_ApplyVolume(state);
        return;
    case QEL_MUSVOLUME:
        musVolume = value;
        Sound_ApplyVolume(state);
        return;
    case QEL_STREAMVOLUME:
        streamVolume = value;
        Sound_ApplyVolume(state);
        return;
    case QEL_FPS:
        if (Gfx_IsDrawingScene())
            return;
        // Only a change of sign touches the device, so going from 0 to 60 leaves presentation as
        // it is. The test needs the old fps and therefore comes before the assignment.
        if (Gfx_HasDevice() && ((fps < 0) != (value < 0)))
            Gfx_SetPresentInterval(value == QEL_FPS_VSYNC);
        fps = value;
        // Whole-number division: 60 gives 16, and anything above 1000 gives 0, the same as zero or
        // a negative value.
        fixedStep = value > 0 ? 1000u / static_cast<uint32_t>(value) : 0u;
        return;
    case QEL_SNAPSHOT_ASPECT_W:
        snapshotAspectWidth = value;
        return;
    case QEL_SNAPSHOT_ASPECT_H:
        snapshotAspectHeight = value;
        return;
    default:
        return;
    }
}

void Qel_Impl::System_SetStateString(int state, const char* value) {
    switch (state) {
    case QEL_ICON:
        // The pointer itself is kept; an icon changes nothing on this platform's windows.
        icon = value;
        return;
    case QEL_TITLE:
        title = Cut(value ? value : "", kTitleChars);
        if (window)
            window->SetTitle(title);
        return;
    case QEL_INIFILE:
        iniFile = value ? Cut(Resource_GetFullPath(value), kPathChars) : std::string();
        return;
    case QEL_LOGFILE:
        // Cleared first, so null or a file that cannot be opened leaves logging off. Opening with
        // "w" empties an existing file and proves the path writable before it is kept.
        logFile.clear();
        if (value) {
            std::string path = Cut(Resource_GetFullPath(value), kPathChars);
            if (FILE* f = std::fopen(path.c_str(), "w")) {
                std::fclose(f);
                logFile = path;
            }
        }
        return;
    default:
        return;
    }
}

void Qel_Impl::System_SetStateWString(int state, const wchar_t* value) {
    if (state != QEL_TITLE)
        return;
    // Kept apart from the narrow title, which System_GetStateString goes on returning unchanged.
    // The limit counts wide characters, so the UTF-8 form given to the window can exceed 255
    // bytes.
    wideTitle = value ? std::wstring(value) : std::wstring();
    if (wideTitle.size() > kTitleChars)
        wideTitle.resize(kTitleChars);
    if (window) {
        window->SetTitle(EncodeUtf8(wideTitle));
    }
}

bool Qel_Impl::System_GetStateBool(int state) {
    switch (state) {
    case QEL_WINDOWED:
    // This id has no case in System_SetStateBool, so it can only be read.
    case QEL_WINDOWED_READ:
        return windowed;
    case QEL_ZBUFFER:
        return zBuffer;
    case QEL_TEXTUREFILTER:
        return textureFilter;
    case QEL_USESOUND:
        return useSound;
    case QEL_DONTSUSPEND:
        return dontSuspend;
    case QEL_HIDEMOUSE:
        return hideMouse;
    case QEL_SHOWSPLASH:
        return showSplash;
    case QEL_SHOTSANNOUNCED:
    case QEL_KEEPNEXTFRAME:
    case QEL_DRAWKEPTONLY: {
        platform::RenderDeviceLock lock(gfx->device.get());
        return ShotState(*gfx, state);
    }
    default:
        return false;
    }
}

qelCallback Qel_Impl::System_GetStateFunc(int state) {
    switch (state) {
    case QEL_FRAMEFUNC:
        return frameFunc;
    case QEL_RENDERFUNC:
        return renderFunc;
    case QEL_FOCUSLOSTFUNC:
        return focusLostFunc;
    case QEL_FOCUSGAINFUNC:
        return focusGainFunc;
    case QEL_GFXRESTOREFUNC:
        return gfxRestoreFunc;
    case QEL_EXITFUNC:
        return exitFunc;
    default:
        return nullptr; // the before-restore function is not readable
    }
}

qelHwnd Qel_Impl::System_GetStateHwnd(int state) {
    switch (state) {
    case QEL_HWND:
        // The window stays owned by the engine; the result is null while there is none.
        return window.get();
    case QEL_HWNDPARENT:
        return parentWindow;
    default:
        return nullptr;
    }
}

int Qel_Impl::System_GetStateInt(int state) {
    switch (state) {
    case QEL_SCREENWIDTH:
        return screenWidth;
    case QEL_SCREENHEIGHT:
        return screenHeight;
    case QEL_SCREENBPP:
        return screenBpp;
    case QEL_SAMPLERATE:
        return sampleRate;
    case QEL_FXVOLUME:
        return fxVolume;
    case QEL_MUSVOLUME:
        return musVolume;
    case QEL_STREAMVOLUME:
        return streamVolume;
    case QEL_FPS:
        return fps;
    case QEL_POWERSTATUS:
        return powerStatus;
    default:
        return 0; // the snapshot aspect is not readable
    }
}

// The title, ini and log pointers lead into the engine's own strings, so they hold only until that
// state is set again. An unset ini or log file reads as null, not as an empty text.
const char* Qel_Impl::System_GetStateString(int state) {
    switch (state) {
    case QEL_ICON:
        return icon;
    case QEL_TITLE:
        return title.c_str();
    case QEL_INIFILE:
        return iniFile.empty() ? nullptr : iniFile.c_str();
    case QEL_LOGFILE:
        return logFile.empty() ? nullptr : logFile.c_str();
    default:
        return nullptr;
    }
}

qelLoadHook Qel_Impl::System_GetLoadHook(int state) {
    return state == QEL_LOADHOOK ? loadHook : nullptr;
}

qelFreeHook Qel_Impl::System_GetFreeHook(int state) {
    return state == QEL_FREEHOOK ? freeHook : nullptr;
}
