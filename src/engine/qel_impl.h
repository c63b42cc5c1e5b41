// The engine object: states, window, frame loop, input, and the per-area parts it owns.
//
// Engine-internal code of every area reaches the members directly; nothing outside src/engine
// includes this header (the game sees only Qel).
#pragma once

#include "engine/qel.h"
#include "platform/window.h"

#include <atomic>
#include <cstdarg>
#include <deque>
#include <memory>
#include <string>

// Per-area state, each defined in its area's own header.
struct GfxArea;
struct TextureArea;
struct SoundArea;
struct ResourceArea;

struct qelTimer {
    bool paused = false;
    float time = 0.0f;
    float delta = 0.0f;
};

class Qel_Impl final : public Qel {
public:
    static constexpr int kTimerCount = 10;

    Qel_Impl();

    // --- interface, in slot order ---
    void Release() override;
    void Nothing() override {}
    bool System_Initiate() override;
    void System_Finish() override;
    bool System_Start() override;
    const char* System_GetErrorText() override;
    void System_WriteLog(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool System_ShellOpen(const char* path) override;
    void System_SaveScreenshotW(const wchar_t* filename) override;
    void System_SaveScreenshot(const char* filename) override;
    bool System_PumpMessage() override;
    void System_SetStateBool(int state, bool value) override;
    void System_SetStateFunc(int state, qelCallback value) override;
    void System_SetLoadHook(int state, qelLoadHook value) override;
    void System_SetFreeHook(int state, qelFreeHook value) override;
    void System_SetStateHwnd(int state, qelHwnd value) override;
    void System_SetStateInt(int state, int value) override;
    void System_SetStateString(int state, const char* value) override;
    void System_SetStateWString(int state, const wchar_t* value) override;
    bool System_GetStateBool(int state) override;
    qelCallback System_GetStateFunc(int state) override;
    qelHwnd System_GetStateHwnd(int state) override;
    int System_GetStateInt(int state) override;
    const char* System_GetStateString(int state) override;
    qelLoadHook System_GetLoadHook(int state) override;
    qelFreeHook System_GetFreeHook(int state) override;
    void Gfx_ResetProjection() override;

    void* Resource_ReadFile(const char* name, uint32_t* size) override;
    void Resource_FreeFile(void* buffer) override;
    bool Resource_OpenPack(const char* filename, const char* password) override;
    void Resource_ClosePack(const char* filename) override;
    void Resource_CloseAllPacks() override;
    const char* Resource_GetFullPath(const char* filename) override;
    const char* Resource_FindFiles(const char* wildcard) override;
    const char* Resource_FindFolders(const char* wildcard) override;

    void Ini_WriteInt(const char* section, const char* name, int value) override;
    int Ini_ReadInt(const char* section, const char* name, int def) override;
    void Ini_WriteFloat(const char* section, const char* name, float value) override;
    float Ini_ReadFloat(const char* section, const char* name, float def) override;
    void Ini_WriteString(const char* section, const char* name, const char* value) override;
    const char* Ini_ReadString(const char* section, const char* name, const char* def) override;

    void Random_SetSeed(int seed) override;
    int Random_NextInt(int min, int max) override;
    float Random_NextFloat(float min, float max) override;

    float Timer_GetTime(int index) override;
    float Timer_GetDelta(int index) override;
    void Timer_Pause(int index) override;
    void Timer_Resume(int index) override;
    bool Timer_IsPaused(int index) override;
    int Timer_GetFps() override;

    HEFFECT Effect_Open(const char* filenameOrData, uint32_t size) override;
    void Effect_Close(HEFFECT effect) override;
    HCHANNEL Effect_Play(HEFFECT effect) override;
    HCHANNEL Effect_PlayAdjusted(HEFFECT effect, int volume, int pan, float pitch, bool loop) override;
    HMUSIC Music_Open(const char* filenameOrData, uint32_t size) override;
    void Music_Close(HMUSIC music) override;
    HCHANNEL Music_Play(HMUSIC music, bool loop, int volume, int order, int row) override;
    void Music_SetAmplify(HMUSIC music, int amplify) override;
    int Music_GetAmplify(HMUSIC music) override;
    int Music_GetLength(HMUSIC music) override;
    void Music_SetPosition(HMUSIC music, int order, int row) override;
    bool Music_GetPosition(HMUSIC music, int* order, int* row) override;
    void Music_SetInstrumentVolume(HMUSIC music, int instrument, int volume) override;
    int Music_GetInstrumentVolume(HMUSIC music, int instrument) override;
    void Music_SetChannelVolume(HMUSIC music, int channel, int volume) override;
    int Music_GetChannelVolume(HMUSIC music, int channel) override;
    HSTREAM Stream_Open(const char* filenameOrData, uint32_t size) override;
    void Stream_Close(HSTREAM stream) override;
    HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume) override;
    HEFFECT Effect_OpenSample(const char* filename) override;
    void Effect_Close2(HEFFECT effect) override { Effect_Close(effect); }
    HCHANNEL Effect_PlayLooping(HEFFECT effect, bool loop, int volume, bool onlyNew) override;

    void Channel_SetPan(HCHANNEL channel, int pan) override;
    void Channel_SetVolume(HCHANNEL channel, int volume) override;
    int Channel_GetVolume(HCHANNEL channel) override;
    void Channel_SetPitch(HCHANNEL channel, float pitch) override;
    void Channel_Pause(HCHANNEL channel) override;
    void Channel_Resume(HCHANNEL channel) override;
    void Channel_Rewind(HCHANNEL channel) override;
    void Channel_Stop(HCHANNEL channel) override;
    void Channel_PauseAll() override;
    void Channel_ResumeAll() override;
    void Channel_StopAll() override;
    bool Channel_IsPlaying(HCHANNEL channel) override;
    bool Channel_IsPaused(HCHANNEL channel) override;
    float Channel_GetLength(HCHANNEL channel) override;
    float Channel_GetPosition(HCHANNEL channel) override;
    void Channel_SetPosition(HCHANNEL channel, float seconds) override;
    void Channel_SlideAttributes(HCHANNEL channel, float time, int volume, int pan, float pitch) override;
    bool Channel_IsSliding(HCHANNEL channel) override;

    void Input_GetMousePos(float* x, float* y) override;
    void Input_SetMousePos(float x, float y) override;
    void Input_SetMouseScale(float scale) override;
    int Input_GetWheel() override;
    bool Input_IsMouseOver() override;
    bool Input_KeyPressed(int key) override;
    bool Input_KeyReleased(int key) override;
    bool Input_KeyHeld(int key) override;
    const char* Input_GetKeyLabel(int key) override;
    int Input_GetLastKey() override;
    int Input_GetLastChar() override;
    bool Input_PopEvent(qelInputEvent* event) override;
    void Input_ClearKeys() override;
    void Input_EnableKeyboard(bool enable) override;
    bool Input_IsKeyboardEnabled() override;

    bool Gfx_BeginScene(HTARGET target) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(uint32_t color) override;
    void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
    void Gfx_DrawTriple(const qelTriple* triple) override;
    void Gfx_DrawQuad(const qelQuad* quad) override;
    qelVertex* Gfx_BeginBatch(int primType, HTEXTURE* texture, int blend, int* maxPrim) override;
    void Gfx_EndBatch(int numPrims) override;
    void Gfx_SetClipRect(int x, int y, int w, int h) override;
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                          float vscale) override;
    HTARGET Target_Create(int width, int height, bool zbuffer, bool backBufferFormat) override;
    void Target_Release(HTARGET target) override;
    HTEXTURE Target_GetTexture(HTARGET target) override;
    void Gfx_SetDevice(void* device) override;

    HTEXTURE Texture_Create(int width, int height, int kind) override;
    HTEXTURE Texture_CreateFromMemory(const void* data, uint32_t size, qelImageInfo* info,
                                      const char* name) override;
    HTEXTURE Texture_Open(const char* filenameOrData, uint32_t size, bool mipmap) override;
    void Texture_Release(HTEXTURE texture) override;
    int Texture_GetWidth(HTEXTURE* texture, bool imageSize) override;
    int Texture_GetHeight(HTEXTURE* texture, bool imageSize) override;
    uint32_t* Texture_Lock(HTEXTURE texture, bool readOnly, int left, int top, int width,
                           int height) override;
    void Texture_Unlock(HTEXTURE texture) override;
    int32_t Texture_UploadBitmap(const void* bitmap, HTEXTURE texture, bool discard,
                                 const void* alphaSource) override;
    bool Texture_TestPixel(HTEXTURE texture, int x, int y, bool boundsOnly) override;
    bool Texture_TestOverlap(HTEXTURE a, int xa, int ya, HTEXTURE b, int xb, int yb,
                             bool boundsOnly) override;
    int32_t Texture_CopyTo(HTEXTURE source, HTEXTURE destination) override;
    bool Texture_FillFromPixels(int width, int height, const uint32_t* pixels, HTEXTURE* texture,
                                HTEXTURE* alphaTexture) override;
    void* Gfx_GetDevice() override;
    void* Gfx_GetDirect3D() override;
    bool Texture_IsAlive(HTEXTURE texture) override;
    qelVertex* Gfx_QuadSlot(HTEXTURE texture, int blend) override;

    // --- internal operations: core (qel_impl.cpp, qel_system.cpp, qel_loop.cpp, qel_input.cpp) ---
    // Logs a text (fixed format, so '%' in it is never read as a directive) and keeps it as the last error.
    void PostError(const std::string& text);
    // Appends one line to the log file when one is set.
    void WriteLogLine(const std::string& text);
    void SetFocusState(bool active);
    void ApplyWindowStyle();
    void UpdatePowerStatus();
    void ComputeWindowedRect();
    void SwitchWindowed(bool windowed);
    // Handles one window message, as the window procedure does; returns false for the quit message.
    void WindowProc(const platform::WindowEvent& event);
    void Timer_Advance(float step);
    // One pass of the frame loop; true when the loop must end.
    bool RunPass();
    void Input_Init();
    void Input_UpdateMouseOver();
    void Input_QueueEvent(int type, int key, int scan, int flags, int x, int y, int chr,
                          const platform::KeyboardState& keys);
    void Input_ClearQueue();
    // Window pixels to picture pixels and back, for a picture shown letterboxed in a window of another
    // size (full screen on a desktop of another size); unchanged otherwise.
    void Input_WindowToPicture(int* x, int* y);
    void Input_PictureToWindow(float x, float y, int* windowX, int* windowY);

    // --- internal operations: drawing area (qel_gfx.cpp, qel_texture.cpp, qel_splash.cpp) ---
    bool Gfx_Init();
    void Gfx_Done();
    bool Gfx_Restore();
    void Gfx_Resize(int width, int height);
    bool Gfx_HasDevice() const;
    bool Gfx_IsDrawingScene() const;
    // Applies the texture-filter state to the device (flushing what is batched).
    void Gfx_ApplyTextureFilter();
    // Switches presentation between waiting for the display and presenting at once, then restores.
    void Gfx_SetPresentInterval(bool waitForDisplay);
    // Prepares the device for the windowed or full-screen mode at the screen-size states and restores it.
    void Gfx_SwitchMode(bool windowed);
    void Texture_Sweep(uint32_t loopCounter);
    bool Gfx_InitBuffers();
    // Draws what the batch holds; with endScene the vertex array is given up until the next scene.
    void Gfx_FlushBatch(bool endScene);
    void Gfx_SetBlendMode(int mode);
    // Gfx_QuadSlot's way for a quad that does not continue the open batch: the batch is sent and the
    // quad's blending and texture set before its room is taken.
    qelVertex* Gfx_StartQuadBatch(HTEXTURE texture, int blend);
    // The next quad's room in the open batch, its texture stamped as used in this pass.
    inline qelVertex* TakeQuadRoom(GfxArea& g, HTEXTURE texture);
    // The room for a quad of this texture and blending, the open batch continued or a new one started.
    inline qelVertex* QuadRoom(HTEXTURE texture, int blend);
    // Marks a drawn texture as used in this pass, through the record the last bind checked.
    void StampLastUse(HTEXTURE texture);
    void Gfx_SetProjection(int width, int height);
    // Draw calls the device has made since it was created.
    uint64_t Gfx_GetDrawCalls() const;
    // A new record (count 1, no device texture yet) appended to the texture list.
    HTEXTURE Texture_AddRecord(int width, int height, const char* name, uint32_t flags);
    // Makes the device texture of a record, from its pixels or else from its file.
    bool Texture_Realize(HTEXTURE texture);
    // Makes sure the record has its CPU copy (read and decoded from its file when it has none yet),
    // without making a device texture; true also when it already has one. Needs the device.
    bool Texture_LoadPixels(HTEXTURE texture);
    // Texture_Open by file name; with quietWhenMissing a file that cannot be read gives null without the
    // "Can't create texture" error (a picture that is only probed for); withPixels decodes the CPU copy of
    // a new record from the same read (a picture that cannot be decoded is opened as without it).
    HTEXTURE Texture_OpenNamed(const char* filename, bool mipmap, bool quietWhenMissing, bool withPixels);
    void Texture_Bind(HTEXTURE texture);
    // True for a live texture; a stale or foreign handle is refused with one log line naming the operation.
    bool Texture_Check(HTEXTURE texture, const char* operation);
    // Frees every record with its device texture and empties the list.
    void Texture_FreeAll();
    void Splash_Init();
    void Splash_Done();
    static bool Splash_Frame();

    // --- internal operations: sound area (qel_sound.cpp) ---
    bool Sound_Init();
    void Sound_Done();
    bool Sound_IsLoaded() const;
    // Passes the volume state (21, 22 or 23) to the sound library when it is loaded.
    void Sound_ApplyVolume(int state);

    // --- internal operations: files area (qel_resource.cpp) ---
    // Ends a folder listing that is still open.
    void Resource_EndListing();
    // Starts a listing (pattern given) or steps the one in progress; the next folder or file name, or null.
    const char* Resource_NextListed(const char* wildcard, bool folders);

    // --- state ---
    // Window (see WindowProc and System_Initiate).
    std::unique_ptr<platform::Window> window;
    qelHwnd parentWindow = nullptr;
    bool active = false;
    bool quit = false;
    bool windowed = false;
    platform::WindowRect windowedRect;
    platform::WindowRect fullScreenRect;

    // Texts.
    std::string errorText;
    std::string programFolder;
    std::string title = "Qel";
    std::wstring wideTitle;
    const char* icon = nullptr;
    std::string iniFile;
    std::string logFile;

    // Callbacks and hooks.
    qelCallback frameFunc = nullptr;
    qelCallback renderFunc = nullptr;
    qelCallback focusLostFunc = nullptr;
    qelCallback focusGainFunc = nullptr;
    qelCallback gfxRestoreFunc = nullptr;
    qelCallback exitFunc = nullptr;
    qelCallback beforeRestoreFunc = nullptr;
    qelLoadHook loadHook = nullptr;
    qelFreeHook freeHook = nullptr;

    // Numbers.
    int screenWidth = 800;
    int screenHeight = 600;
    int screenBpp = 32;
    int sampleRate = 44100;
    int fxVolume = 100;
    int musVolume = 100;
    int streamVolume = 100;
    int fps = 0;
    int powerStatus = -2;
    int snapshotAspectWidth = 800;
    int snapshotAspectHeight = 600;

    // Flags.
    bool zBuffer = false;
    bool textureFilter = true;
    bool useSound = true;
    bool dontSuspend = false;
    bool hideMouse = true;
    bool showSplash = true;

    // Frame timing.
    float frameTime = 0.0f;
    float frameStep = 0.0f;
    uint32_t fixedStep = 0;
    int framesPerSecond = 0;
    uint32_t lastFrameTime = 0;
    uint32_t lastCountTime = 0;
    uint32_t elapsed = 0;
    int framesCounted = 0;
    uint32_t loopCounter = 0;
    qelTimer timers[kTimerCount];

    // Input.
    std::deque<qelInputEvent> eventQueue;
    unsigned char keyTable[256] = {};
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float mouseScale = 1.0f;
    int wheel = 0;
    int lastKey = 0;
    int lastChar = 0;
    bool mouseOver = false;
    bool mouseCaptured = false;
    bool keyboardEnabled = true;

    // Areas.
    std::unique_ptr<GfxArea> gfx;
    std::unique_ptr<TextureArea> textures;
    std::unique_ptr<SoundArea> sound;
    std::unique_ptr<ResourceArea> resources;

private:
    ~Qel_Impl() override;
};

// The one engine instance (null when none) and its reference count, which helper objects on the loading
// thread change too.
extern Qel_Impl* g_qelInstance;
extern std::atomic<int> g_qelRefCount;

// The random generator's state: the sequence of the thread that seeded it (of every thread until a seed is
// set); other threads draw from generators of their own.
extern uint32_t g_qelRandomSeed;
