// The engine interface: one reference-counted object reached by every part of the game.
#pragma once

#include "engine/qel_types.h"

#include <cstdint>

// Version word that CreateEngine accepts.
constexpr int QEL_VERSION = 0x180;

// The operations are declared in their slot order; new operations are never inserted between them.
class Qel {
public:
    // The destructor is protected, so deleting a Qel pointer from outside does not compile. This
    // call gives back the one reference that each successful CreateEngine adds.
    virtual void Release() = 0;                                               // 0
    // It has a slot of its own: removing the declaration would move each later operation up by one
    // and break callers built against the old order.
    virtual void Nothing() = 0;                                               // 1
    virtual bool System_Initiate() = 0;                                       // 2
    virtual void System_Finish() = 0;                                         // 3
    virtual bool System_Start() = 0;                                          // 4
    virtual const char* System_GetErrorText() = 0;                            // 5
    // The variable arguments are not type-checked by the language: a float arrives as a double,
    // and a std::string has to be passed as its c_str().
    virtual void System_WriteLog(const char* format, ...) = 0;                // 6
    virtual bool System_ShellOpen(const char* path) = 0;                      // 7
    virtual void System_SaveScreenshotW(const wchar_t* filename) = 0;         // 8
    virtual void System_SaveScreenshot(const char* filename) = 0;             // 9
    virtual bool System_PumpMessage() = 0;                                    // 10
    // Each value type has its own name instead of an overload. Microsoft's compiler groups
    // overloaded virtual functions and lays them out in reverse, which would upset the slot
    // numbers given here.
    virtual void System_SetStateBool(int state, bool value) = 0;              // 11
    virtual void System_SetStateFunc(int state, qelCallback value) = 0;       // 12
    virtual void System_SetLoadHook(int state, qelLoadHook value) = 0;        // 13
    virtual void System_SetFreeHook(int state, qelFreeHook value) = 0;        // 14
    virtual void System_SetStateHwnd(int state, qelHwnd value) = 0;           // 15
    virtual void System_SetStateInt(int state, int value) = 0;                // 16
    virtual void System_SetStateString(int state, const char* value) = 0;     // 17
    // The getters have no wide form, so a text set here cannot be read back as wchar_t through
    // this interface.
    virtual void System_SetStateWString(int state, const wchar_t* value) = 0; // 18
    // The getters do not follow the order of the setters: the hooks are set in slots 13 and 14,
    // before the window handle, but read in 24 and 25, after the string. Sorting them to match
    // would change the slots.
    virtual bool System_GetStateBool(int state) = 0;                          // 19
    virtual qelCallback System_GetStateFunc(int state) = 0;                   // 20
    virtual qelHwnd System_GetStateHwnd(int state) = 0;                       // 21
    virtual int System_GetStateInt(int state) = 0;                            // 22
    virtual const char* System_GetStateString(int state) = 0;                 // 23
    virtual qelLoadHook System_GetLoadHook(int state) = 0;                    // 24
    virtual qelFreeHook System_GetFreeHook(int state) = 0;                    // 25
    virtual void Gfx_ResetProjection() = 0;                                   // 26

    // The buffer is untyped and carries no length, so the size comes back through the pointer.
    // Give the buffer back through Resource_FreeFile, not free or delete, since nothing in the
    // type tells how it was allocated.
    virtual void* Resource_ReadFile(const char* name, uint32_t* size) = 0;          // 27
    virtual void Resource_FreeFile(void* buffer) = 0;                               // 28
    virtual bool Resource_OpenPack(const char* filename, const char* password) = 0; // 29
    virtual void Resource_ClosePack(const char* filename) = 0;                      // 30
    virtual void Resource_CloseAllPacks() = 0;                                      // 31
    virtual const char* Resource_GetFullPath(const char* filename) = 0;             // 32
    // No search handle or index is passed, so a caller cannot name a search in progress, only give
    // a wildcard.
    virtual const char* Resource_FindFiles(const char* wildcard) = 0;               // 33
    virtual const char* Resource_FindFolders(const char* wildcard) = 0;             // 34

    // No path is passed, unlike with IniWriteValue, and nothing is returned. A caller that must
    // know whether a value was kept has to read it back.
    virtual void Ini_WriteInt(const char* section, const char* name, int value) = 0;                // 35
    // There is no found flag, so a stored value equal to def looks the same as a missing one.
    virtual int Ini_ReadInt(const char* section, const char* name, int def) = 0;                    // 36
    virtual void Ini_WriteFloat(const char* section, const char* name, float value) = 0;            // 37
    virtual float Ini_ReadFloat(const char* section, const char* name, float def) = 0;              // 38
    virtual void Ini_WriteString(const char* section, const char* name, const char* value) = 0;     // 39
    virtual const char* Ini_ReadString(const char* section, const char* name, const char* def) = 0; // 40

    // Neither the seed nor the draws name a generator, so code that must repeat a sequence cannot
    // ask for one of its own here.
    virtual void Random_SetSeed(int seed) = 0;                // 41
    virtual int Random_NextInt(int min, int max) = 0;         // 42
    virtual float Random_NextFloat(float min, float max) = 0; // 43

    // The index picks the timer for reading, pausing and resuming alike; Timer_GetFps takes none
    // and so has a single figure to report.
    virtual float Timer_GetTime(int index) = 0;  // 44
    virtual float Timer_GetDelta(int index) = 0; // 45
    virtual void Timer_Pause(int index) = 0;     // 46
    virtual void Timer_Resume(int index) = 0;    // 47
    virtual bool Timer_IsPaused(int index) = 0;  // 48
    virtual int Timer_GetFps() = 0;              // 49

    // One pointer serves for a name or for bytes in memory. Bytes need their size passed along,
    // since the pointer does not carry it; the default of 0 suits a name.
    virtual HEFFECT Effect_Open(const char* filenameOrData, uint32_t size = 0) = 0; // 50
    virtual void Effect_Close(HEFFECT effect) = 0;                                  // 51
    // The result names the playback, not the effect: the Channel_ operations take this handle,
    // while Effect_Close takes the effect's.
    virtual HCHANNEL Effect_Play(HEFFECT effect) = 0;                               // 52
    // Defaults come from the static type of the call, so an override that declares other ones
    // would behave differently when called through a Qel pointer than through its own class.
    virtual HCHANNEL Effect_PlayAdjusted(HEFFECT effect, int volume = 100, int pan = 0, float pitch = 1.0f,
                                         bool loop = false) = 0;                  // 53
    virtual HMUSIC Music_Open(const char* filenameOrData, uint32_t size = 0) = 0; // 54
    virtual void Music_Close(HMUSIC music) = 0;                                   // 55
    // loop comes before volume and has no default. Music_Play(music, 50) therefore compiles with
    // 50 converted to loop = true, and the volume stays 100.
    virtual HCHANNEL Music_Play(HMUSIC music, bool loop, int volume = 100, int order = -1,
                                int row = -1) = 0;                                                // 56
    virtual void Music_SetAmplify(HMUSIC music, int amplify) = 0;                                 // 57
    virtual int Music_GetAmplify(HMUSIC music) = 0;                                               // 58
    virtual int Music_GetLength(HMUSIC music) = 0;                                                // 59
    virtual void Music_SetPosition(HMUSIC music, int order, int row) = 0;                         // 60
    // Two numbers come back through the pointers, so the bool is what tells whether they may be
    // used.
    virtual bool Music_GetPosition(HMUSIC music, int* order, int* row) = 0;                       // 61
    virtual void Music_SetInstrumentVolume(HMUSIC music, int instrument, int volume) = 0;         // 62
    virtual int Music_GetInstrumentVolume(HMUSIC music, int instrument) = 0;                      // 63
    virtual void Music_SetChannelVolume(HMUSIC music, int channel, int volume) = 0;               // 64
    virtual int Music_GetChannelVolume(HMUSIC music, int channel) = 0;                            // 65
    virtual HSTREAM Stream_Open(const char* filenameOrData, uint32_t size = 0) = 0;               // 66
    virtual void Stream_Close(HSTREAM stream) = 0;                                                // 67
    virtual HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) = 0;                // 68
    // Without a size parameter it cannot be handed bytes in memory as Effect_Open can.
    virtual HEFFECT Effect_OpenSample(const char* filename) = 0;                                  // 69
    // Both closing calls take the same handle type, so the compiler does not notice when one is
    // used in place of the other.
    virtual void Effect_Close2(HEFFECT effect) = 0;                                               // 70
    // loop stands before volume here but last in Effect_PlayAdjusted. Swapped arguments compile
    // silently: 80 passed as loop becomes true, and true passed as volume becomes 1.
    virtual HCHANNEL Effect_PlayLooping(HEFFECT effect, bool loop, int volume, bool onlyNew) = 0; // 71

    virtual void Channel_SetPan(HCHANNEL channel, int pan) = 0;            // 72
    virtual void Channel_SetVolume(HCHANNEL channel, int volume) = 0;      // 73
    virtual int Channel_GetVolume(HCHANNEL channel) = 0;                   // 74
    virtual void Channel_SetPitch(HCHANNEL channel, float pitch) = 0;      // 75
    virtual void Channel_Pause(HCHANNEL channel) = 0;                      // 76
    virtual void Channel_Resume(HCHANNEL channel) = 0;                     // 77
    virtual void Channel_Rewind(HCHANNEL channel) = 0;                     // 78
    virtual void Channel_Stop(HCHANNEL channel) = 0;                       // 79
    virtual void Channel_PauseAll() = 0;                                   // 80
    virtual void Channel_ResumeAll() = 0;                                  // 81
    virtual void Channel_StopAll() = 0;                                    // 82
    virtual bool Channel_IsPlaying(HCHANNEL channel) = 0;                  // 83
    virtual bool Channel_IsPaused(HCHANNEL channel) = 0;                   // 84
    virtual float Channel_GetLength(HCHANNEL channel) = 0;                 // 85
    virtual float Channel_GetPosition(HCHANNEL channel) = 0;               // 86
    virtual void Channel_SetPosition(HCHANNEL channel, float seconds) = 0; // 87
    // volume must be given, and arguments can be left out only from the right end, so a caller
    // that sets the pitch has to pass pan too.
    virtual void Channel_SlideAttributes(HCHANNEL channel, float time, int volume, int pan = -101,
                                         float pitch = -1.0f) = 0; // 88
    virtual bool Channel_IsSliding(HCHANNEL channel) = 0;          // 89

    virtual void Input_GetMousePos(float* x, float* y) = 0; // 90
    virtual void Input_SetMousePos(float x, float y) = 0;   // 91
    virtual void Input_SetMouseScale(float scale) = 0;      // 92
    virtual int Input_GetWheel() = 0;                       // 93
    virtual bool Input_IsMouseOver() = 0;                   // 94
    virtual bool Input_KeyPressed(int key) = 0;             // 95
    virtual bool Input_KeyReleased(int key) = 0;            // 96
    virtual bool Input_KeyHeld(int key) = 0;                // 97
    virtual const char* Input_GetKeyLabel(int key) = 0;     // 98
    virtual int Input_GetLastKey() = 0;                     // 99
    virtual int Input_GetLastChar() = 0;                    // 100
    // The caller supplies the structure, and the result, not the structure's contents, tells
    // whether an event was delivered.
    virtual bool Input_PopEvent(qelInputEvent* event) = 0;  // 101
    virtual void Input_ClearKeys() = 0;                     // 102
    virtual void Input_EnableKeyboard(bool enable) = 0;     // 103
    virtual bool Input_IsKeyboardEnabled() = 0;             // 104

    // Gfx_QuadSlot gives null outside a scene, so code that draws through it belongs between this
    // call and Gfx_EndScene.
    virtual bool Gfx_BeginScene(HTARGET target = nullptr) = 0; // 105
    virtual void Gfx_EndScene() = 0;                           // 106
    virtual void Gfx_Clear(uint32_t color) = 0;                // 107
    // The default color has all four bytes at 255, which is opaque white in ARGB.
    virtual void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color = 0xFFFFFFFFu,
                              float z = 0.5f) = 0;                                                   // 108
    virtual void Gfx_DrawTriple(const qelTriple* triple) = 0;                                        // 109
    virtual void Gfx_DrawQuad(const qelQuad* quad) = 0;                                              // 110
    // This takes the address of a texture handle, whereas Gfx_QuadSlot takes the handle itself.
    // The room in the returned memory is reported through maxPrim, which is counted in primitives.
    virtual qelVertex* Gfx_BeginBatch(int primType, HTEXTURE* texture, int blend, int* maxPrim) = 0; // 111
    // The count is in primitives, not vertices: three quads are twelve vertices but are passed as
    // 3.
    virtual void Gfx_EndBatch(int numPrims) = 0;                                                     // 112
    // A call without arguments arrives as four zeros, and the implementation cannot tell it from
    // the same zeros written out.
    virtual void Gfx_SetClipRect(int x = 0, int y = 0, int w = 0, int h = 0) = 0;                    // 113
    // Both scales default to 0, not 1, so a caller that wants a shift at normal size has to spell
    // out all seven arguments.
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                                  float hscale = 0, float vscale = 0) = 0; // 114
    virtual HTARGET Target_Create(int width, int height, bool zbuffer,
                                  bool backBufferFormat = false) = 0; // 115
    virtual void Target_Release(HTARGET target) = 0;                  // 116
    // The texture operations accept only HTEXTURE, and this is the one call that leads from a
    // target to such a handle.
    virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;           // 117
    virtual void Gfx_SetDevice(void* device) = 0;                     // 118

    virtual HTEXTURE Texture_Create(int width, int height, int kind = 0) = 0; // 119
    virtual HTEXTURE Texture_CreateFromMemory(const void* data, uint32_t size, qelImageInfo* info,
                                              const char* name) = 0; // 120
    // mipmap is the third argument, so size has to be written out to reach it: Texture_Open(name,
    // true) compiles as size = 1 with mipmap still false.
    virtual HTEXTURE Texture_Open(const char* filenameOrData, uint32_t size = 0,
                                  bool mipmap = false) = 0;                       // 121
    virtual void Texture_Release(HTEXTURE texture) = 0;                           // 122
    // It wants the address of a handle, so the result of Texture_Open must be stored in a variable
    // before its width can be asked for.
    virtual int Texture_GetWidth(HTEXTURE* texture, bool imageSize = false) = 0;  // 123
    virtual int Texture_GetHeight(HTEXTURE* texture, bool imageSize = false) = 0; // 124
    // readOnly defaults to true, so a caller that means to change the pixels must pass false. Pair
    // the call with Texture_Unlock.
    virtual uint32_t* Texture_Lock(HTEXTURE texture, bool readOnly = true, int left = 0, int top = 0,
                                   int width = 0, int height = 0) = 0; // 125
    virtual void Texture_Unlock(HTEXTURE texture) = 0;                 // 126
    virtual int32_t Texture_UploadBitmap(const void* bitmap, HTEXTURE texture, bool discard,
                                         const void* alphaSource) = 0;                           // 127
    virtual bool Texture_TestPixel(HTEXTURE texture, int x, int y, bool boundsOnly = false) = 0; // 128
    virtual bool Texture_TestOverlap(HTEXTURE a, int xa, int ya, HTEXTURE b, int xb, int yb,
                                     bool boundsOnly = false) = 0;             // 129
    // The source comes first, the reverse of memcpy. Both parameters have the same type, so a
    // swapped pair compiles and copies the wrong way.
    virtual int32_t Texture_CopyTo(HTEXTURE source, HTEXTURE destination) = 0; // 130
    // The pixel pointer carries no length; the caller answers for width x height words, which is
    // 16384 for a 128 x 128 picture.
    virtual bool Texture_FillFromPixels(int width, int height, const uint32_t* pixels, HTEXTURE* texture,
                                        HTEXTURE* alphaTexture) = 0; // 131
    // The untyped pointer keeps Direct3D headers out of this one, but the caller must cast it to
    // the right interface without help from the compiler.
    virtual void* Gfx_GetDevice() = 0;                               // 132
    // The two operations that follow carry no number but take the next slots, 134 and 135, so they
    // are as fixed in place as the numbered ones.
    virtual void* Gfx_GetDirect3D() = 0;                             // 133
    // True while the handle names a texture the engine holds (not released, not freed by a shutdown).
    virtual bool Texture_IsAlive(HTEXTURE texture) = 0;
    // Room for one quad in the open batch, which continues or starts as Gfx_DrawQuad's would for a quad of
    // this texture and blending: the caller writes all four vertices there (corner order as in qelQuad)
    // before its next drawing call. Null outside a scene. A caller that works its corners out writes them
    // in place instead of into a quad of its own that Gfx_DrawQuad would read back and copy.
    virtual qelVertex* Gfx_QuadSlot(HTEXTURE texture, int blend) = 0;

protected:
    // Destroyed only through Release.
    virtual ~Qel() = default;
};

// Returns the engine (built on the first call) with one more reference, or null for a wrong version word.
Qel* CreateEngine(int version);
