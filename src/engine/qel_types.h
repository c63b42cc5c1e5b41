// Plain records and handle types shared by the engine interface and everything that calls it.
#pragma once

#include <cstdint>

struct qelTextureEntry;
struct qelTargetNode;

// Texture handles point at cached, reference-counted texture records.
using HTEXTURE = qelTextureEntry*;
// Render-target handles point at nodes of the engine's target list.
using HTARGET = qelTargetNode*;
// Sound handles are 32-bit words handed out by the sound library.
using HEFFECT = uint32_t;
using HMUSIC = uint32_t;
using HSTREAM = uint32_t;
using HCHANNEL = uint32_t;

// Blend mode bits: colour add (else multiply), alpha blend (else alpha add), depth write.
enum : int {
    BLEND_COLORADD = 1,
    BLEND_COLORMUL = 0,
    BLEND_ALPHABLEND = 2,
    BLEND_ALPHAADD = 0,
    BLEND_ZWRITE = 4,
    BLEND_NOZWRITE = 0,
    BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE,
};

// Primitive kinds of a batch: the number of vertices per primitive.
enum : int { QELPRIM_LINES = 2, QELPRIM_TRIPLES = 3, QELPRIM_QUADS = 4 };

// One vertex in the layout of the render device: position, ARGB colour, texture coordinates.
struct qelVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.5f;
    uint32_t col = 0xFFFFFFFFu;
    float tx = 0.0f;
    float ty = 0.0f;
};
static_assert(sizeof(qelVertex) == 24, "qelVertex must match the device vertex layout");

struct qelTriple {
    qelVertex v[3];
    HTEXTURE tex = nullptr;
    int blend = BLEND_DEFAULT;
};

// Vertices run top-left, top-right, bottom-right, bottom-left; drawn as (0,1,2) and (2,3,0).
struct qelQuad {
    qelVertex v[4];
    HTEXTURE tex = nullptr;
    int blend = BLEND_DEFAULT;
};

// Size and format of an image read from memory.
struct qelImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t mipLevels = 1;
    uint32_t format = 0;
    uint32_t fileFormat = 0;
};

// Input event types.
enum : int {
    INPUT_KEYDOWN = 1,
    INPUT_KEYUP = 2,
    INPUT_MBUTTONDOWN = 3,
    INPUT_MBUTTONUP = 4,
    INPUT_MOUSEMOVE = 5,
    INPUT_MOUSEWHEEL = 6,
};

// Input event flag bits.
enum : int {
    INPUT_FLAG_SHIFT = 0x01,
    INPUT_FLAG_CTRL = 0x02,
    INPUT_FLAG_ALT = 0x04,
    INPUT_FLAG_CAPSLOCK = 0x08,
    INPUT_FLAG_SCROLLLOCK = 0x10,
    INPUT_FLAG_NUMLOCK = 0x20,
    INPUT_FLAG_REPEAT = 0x40,
};

struct qelInputEvent {
    int type = 0;
    int key = 0;
    int flags = 0;
    int chr = 0;
    int wheel = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Callback and hook types held in the engine's states.
using qelCallback = bool (*)();
using qelLoadHook = void* (*)(const char* name, uint32_t* size);
using qelFreeHook = void (*)(void* buffer);

// Opaque window handle as the engine hands it out (the platform window object).
using qelHwnd = void*;

// State ids.
enum qelBoolState : int {
    QEL_WINDOWED = 1,
    QEL_ZBUFFER = 2,
    QEL_TEXTUREFILTER = 3,
    QEL_USESOUND = 4,
    QEL_DONTSUSPEND = 5,
    QEL_HIDEMOUSE = 6,
    QEL_SHOWSPLASH = 7,
    QEL_WINDOWED_READ = 765,
    // Screenshots are announced: a present keeps its picture for a screenshot taken outside a scene only
    // when QEL_KEEPNEXTFRAME was set for it; one that finds the last present not kept is written from the
    // next presented frame. Off (the default), every present keeps its picture.
    QEL_SHOTSANNOUNCED = 770,
    // Announces a screenshot after the next present: that present keeps its picture and clears the state.
    QEL_KEEPNEXTFRAME = 771,
    // Unattended runs only, with screenshots announced: a screen frame that no screenshot will read is
    // still run through every drawing call but fills no pixels. Render targets are always drawn.
    QEL_DRAWKEPTONLY = 772,
};
enum qelFuncState : int {
    QEL_FRAMEFUNC = 8,
    QEL_RENDERFUNC = 9,
    QEL_FOCUSLOSTFUNC = 10,
    QEL_FOCUSGAINFUNC = 11,
    QEL_GFXRESTOREFUNC = 12,
    QEL_EXITFUNC = 13,
    QEL_BEFORERESTOREFUNC = 1000,
};
enum qelHookState : int { QEL_LOADHOOK = 1010, QEL_FREEHOOK = 1020 };
enum qelHwndState : int { QEL_HWND = 15, QEL_HWNDPARENT = 16 };
enum qelIntState : int {
    QEL_SCREENWIDTH = 17,
    QEL_SCREENHEIGHT = 18,
    QEL_SCREENBPP = 19,
    QEL_SAMPLERATE = 20,
    QEL_FXVOLUME = 21,
    QEL_MUSVOLUME = 22,
    QEL_STREAMVOLUME = 23,
    QEL_FPS = 24,
    QEL_POWERSTATUS = 25,
    QEL_SNAPSHOT_ASPECT_W = 42321,
    QEL_SNAPSHOT_ASPECT_H = 42322,
};
enum qelStringState : int { QEL_ICON = 26, QEL_TITLE = 27, QEL_INIFILE = 28, QEL_LOGFILE = 29 };

// Frames-per-second special values.
enum : int { QEL_FPS_VSYNC = -1, QEL_FPS_UNLIMITED = 0 };
