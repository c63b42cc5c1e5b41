// The render device over OpenGL 3.3: one shader pair in place of the fixed pipeline, the dynamic vertex
// buffer and static quad index buffer, textures, render targets as FBO textures, and the device lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// A device texture: an OpenGL texture, with a framebuffer when it is a render target.
struct GlTexture;

// Vertex layout the device draws: position, ARGB colour word, texture coordinates (24 bytes).
struct DeviceVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// One call of the device as a benchmark replays it: a clear (kind 0) or a draw of kind 2, 3 or 4 with the
// OpenGL names and state it ran with.
struct DeviceCall {
    int kind = 0;
    int primitives = 0;
    uint32_t clearColor = 0;
    unsigned texture = 0;     // the OpenGL texture sampled
    unsigned framebuffer = 0; // 0: the screen
    int targetWidth = 0, targetHeight = 0;
    bool additive = false; // blending SRC_ALPHA/ONE instead of SRC_ALPHA/ONE_MINUS_SRC_ALPHA
    bool colorAdd = false;
    bool scissor = false;
    int scissorBox[4] = {};
    int viewport[4] = {};
    float matrix[16] = {};
    std::vector<DeviceVertex> vertices;
};

class RenderDevice {
public:
    static constexpr int kMaxVertices = 4000;
    static constexpr int kMaxQuads = 1000;

    // Creates an OpenGL context on the SDL window; null with a reason on failure.
    static std::unique_ptr<RenderDevice> Create(void* sdlWindow, std::string* error);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The device lock: recursive; the context is made current on the thread that holds it.
    void Lock();
    void Unlock();
    // The thread running the frame loop keeps the context current between its calls, which saves making it
    // current and letting it go (a flush) around every call. Another thread that takes the lock meanwhile
    // is announced before it waits, and the keeper lets the context go at its next unlock; a thread that
    // starts drawing while the keeper may be blocked on it (waiting to join it) must be shared with first.
    void KeepContextOnThisThread(bool keep);
    // While shared, every outermost unlock lets the context go, so other threads take it without waiting.
    void BeginSharing();
    void EndSharing();

    // Renderer and version strings for the log.
    std::string Describe();
    // Size of the window's drawable (the screen back buffer).
    void GetScreenSize(int* width, int* height);

    // The size of the picture the engine draws on the screen (0 x 0: the drawable's size). When the
    // drawable has another size, the picture is scaled to fit it with its aspect kept and centred
    // (letterboxed): viewport and clip rectangles are scaled and the bars stay black. Without place, the
    // picture's place is worked out by the next BeginScreenFrame (which follows at once).
    void SetScreenPicture(int width, int height, bool place = true);
    // Takes the drawable's size again (a window's new size may arrive late) and, on the screen, sets the
    // viewport and clip rectangle from it and blackens the bars; called at the start of every screen scene.
    void BeginScreenFrame();
    // Where the picture lies in the drawable, in drawable pixels from the top-left corner.
    void GetPictureRect(int* x, int* y, int* width, int* height);
    // Copies the picture on the screen's back buffer aside; called before it is presented, since the back
    // buffer's contents are undefined afterwards.
    void KeepPicture();
    // Size of the picture kept at the last present (0 x 0 when none).
    void GetKeptPictureSize(int* width, int* height);
    // Reads a rectangle of the kept picture as top-down ARGB rows.
    bool ReadKeptPicture(int x, int y, int width, int height, uint32_t* out);
    // The viewport and scissor box OpenGL holds now (x, y from the bottom-left corner); the scissor box's
    // result tells whether the scissor test is on. For tests.
    void ReadViewport(int box[4]);
    bool ReadScissor(int box[4]);

    // Textures of 32-bit ARGB words; pixels may be null (contents undefined).
    GlTexture* CreateTexture(int width, int height, bool mipmap, const uint32_t* pixels);
    GlTexture* CreateRenderTarget(int width, int height);
    void DestroyTexture(GlTexture* texture);
    int TextureWidth(const GlTexture* texture) const;
    int TextureHeight(const GlTexture* texture) const;
    // Uploads a rectangle; rows of the source are pitch pixels apart.
    void UploadTexture(GlTexture* texture, int x, int y, int width, int height, const uint32_t* pixels,
                       int pitch);
    // Reads level 0 back as top-down ARGB rows.
    bool ReadTexture(GlTexture* texture, uint32_t* out);

    // The vertex and index buffers; false when OpenGL could not make them.
    bool CreateBuffers();
    void DestroyBuffers();

    // Null selects the screen.
    bool SetRenderTarget(GlTexture* target);
    // Transform: a row-vector view matrix followed by the pixel projection of a projW x projH area
    // (y down, pixel (0, 0) the top-left corner of the target).
    void SetTransform(const float view[16], float projWidth, float projHeight);
    // Clip rectangle in target pixels (top-left origin); an empty one keeps every pixel out.
    void SetClip(int x, int y, int width, int height);
    // Draws on the whole target again.
    void ResetClip();
    void SetTexture(GlTexture* texture);
    void SetColorAdd(bool add);
    void SetAlphaBlend(bool blend);
    void SetDepthWrite(bool write);
    void SetDepthTest(bool test);
    void SetLinearFilter(bool linear);
    void SetSwapInterval(bool waitForDisplay);

    // While on, drawing calls and clears are made as always but fill no pixels (a frame nobody reads).
    void SetPixelsDiscarded(bool discarded);
    void Clear(uint32_t argb, bool depth);
    // Uploads the vertices and draws them: kind 2 lines, 3 triangles, 4 quads (indexed).
    void Draw(int kind, const DeviceVertex* vertices, int primitives);
    void Present();
    void Finish();
    // Reads a rectangle of the current target as top-down ARGB rows.
    bool ReadPixels(int x, int y, int width, int height, uint32_t* out);

    // Draw calls sent since creation.
    uint64_t DrawCalls() const { return drawCalls_; }
    // Texels sent to textures since creation: uploads, and textures made with their pixels.
    uint64_t TexelsUploaded() const { return texelsUploaded_; }
    // While set, the primitive count of every draw call is appended to the list.
    void RecordDraws(std::vector<int>* primitives) { recorded_ = primitives; }
    // While set, every clear and draw call is appended to the list with its state, for replaying elsewhere.
    void RecordCalls(std::vector<DeviceCall>* calls) { recordedCalls_ = calls; }

private:
    RenderDevice() = default;
    // A texture; swizzled ones keep the bytes of ARGB words as they are (every texture but render targets).
    GlTexture* NewTexture(int width, int height, bool mipmap, const uint32_t* pixels, bool swizzled);
    void ApplyMatrix();
    void ApplyScissor();
    // The picture's rectangle in the drawable, from the sizes now known.
    void ComputePictureRect();
    void ApplyViewport();
    // Viewport, scissor test and box, clear colour and rasteriser discard, set on the context only where
    // they differ from what it holds.
    void GlViewport(int x, int y, int width, int height);
    void GlScissor(bool on, int x, int y, int width, int height);
    void GlClearColor(uint32_t argb);
    void ApplyPixelsDiscarded(bool discarded);
    bool viewportKnown_ = false, scissorKnown_ = false, scissorBoxKnown_ = false, clearColorKnown_ = false;
    bool scissorOn_ = false;
    int viewport_[4] = {}, scissorBox_[4] = {};
    uint32_t clearColor_ = 0;
    bool discardApplied_ = false;

    void* window_ = nullptr;
    void* context_ = nullptr;

    std::recursive_mutex mutex_;
    int lockDepth_ = 0;
    // The thread that keeps the context current between calls (none: every outermost unlock lets it go),
    // whether it holds it now, how many sharing scopes are open and how many other threads wait for it.
    std::atomic<std::thread::id> keeper_{};
    bool keeperHolds_ = false;
    int sharing_ = 0;
    std::atomic<int> othersWaiting_{0};
    std::condition_variable_any released_;
    void ReleaseContext();

    void UseProgram();
    void ApplyFilter();
    int samplerMin_ = 0;
    int samplerMag_ = 0;

    // Programs by colour add (bit 0) and alpha test (bit 1), and the one in use.
    unsigned programs_[4] = {};
    int matrixLocations_[4] = {-1, -1, -1, -1};
    int program_ = 0;
    bool programUsed_ = false;
    bool colorAdd_ = false;
    bool depthWrite_ = false;
    bool depthTest_ = false;
    float matrix_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    unsigned sampler_ = 0;
    unsigned whiteTexture_ = 0;

    GlTexture* target_ = nullptr;
    GlTexture* texture_ = nullptr;
    float view_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projWidth_ = 1.0f;
    float projHeight_ = 1.0f;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    bool clipOn_ = false;
    // The screen: the drawable's size, the engine's picture size and where the picture lies.
    int drawableW_ = 0, drawableH_ = 0;
    int pictureW_ = 0, pictureH_ = 0;
    int pictureX_ = 0, pictureY_ = 0, pictureRectW_ = 0, pictureRectH_ = 0;
    // The picture kept at the last present: a pixel buffer of bottom-up R, G, B, A rows.
    unsigned keptBuffer_ = 0;
    int keptW_ = 0, keptH_ = 0;
    // A fence after the last present: the next present waits for it, so drawing never runs more than a frame
    // ahead of the renderer (the software renderer would otherwise queue frame after frame in memory).
    void* frameFence_ = nullptr;
    bool linear_ = true;
    bool pixelsDiscarded_ = false;
    uint64_t drawCalls_ = 0;
    uint64_t texelsUploaded_ = 0;
    std::vector<int>* recorded_ = nullptr;
    std::vector<DeviceCall>* recordedCalls_ = nullptr;
    bool additive_ = false;
    // Appends the call about to run, with the state it runs with, to the recorded calls.
    void RecordCall(int kind, int primitives, uint32_t clearColor, const DeviceVertex* vertices);
};

// Holds the device lock for a scope.
class RenderDeviceLock {
public:
    explicit RenderDeviceLock(RenderDevice* device) : device_(device) {
        if (device_)
            device_->Lock();
    }
    ~RenderDeviceLock() {
        if (device_)
            device_->Unlock();
    }
    RenderDeviceLock(const RenderDeviceLock&) = delete;
    RenderDeviceLock& operator=(const RenderDeviceLock&) = delete;

private:
    RenderDevice* device_;
};

} // namespace platform
