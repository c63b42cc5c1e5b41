// Movie objects: a video file played into an engine texture and drawn as a sprite, with an optional
// alpha companion video or alpha-mask sprite; and the list of objects whose textures follow the device.
#pragma once

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "modules/video/video_stream.h"

#include <list>
#include <memory>
#include <string>

class qelSprite;
class CVideoDecoder;
struct ColorKey;

// An object whose textures must be let go before the render device is reset and made again after.
class CRenderConditionListener {
public:
    virtual ~CRenderConditionListener() = default;
    virtual void OnDeviceLost() {}
    virtual void OnDeviceRestored() {}
};

// Every movie object that holds textures; the shell calls the hooks of each, in list order, around a
// device reset.
extern std::list<CRenderConditionListener*> g_renderConditionList;
// Tell every listed listener that the device was lost or restored. A listener may leave the list while it is
// told (a movie that ends on the update of its restore closes and unlists itself): each listener listed when
// the call starts is told once, unless it left the list before its turn.
void NotifyDeviceLost();
void NotifyDeviceRestored();

class CAVIObject : public CRenderConditionListener {
public:
    CAVIObject();
    // Each object owns its decoders and textures: it is never copied.
    CAVIObject(const CAVIObject&) = delete;
    CAVIObject& operator=(const CAVIObject&) = delete;
    // Frees the decoders, and whatever textures an owner left open.
    ~CAVIObject() override;

    // Device-lost hook: lets the three textures go.
    virtual void ReleaseTextures();
    // Device-restored hook: makes the textures again and decodes on from the current time.
    virtual void RestoreTextures();
    // Opens a video named from the data (inside the data root) and its "<name>_alpha.<ext>" companion,
    // and shows the first picture. False when the video does not open; the object then draws nothing.
    // The colour key is accepted and not used. An object already opened keeps its first file.
    virtual bool Open(const char* path, const ColorKey* colorKey);
    // Marks the object opened and nothing else.
    virtual bool OpenWide(const wchar_t* path, const ColorKey* colorKey);
    // Advances the clock by dt seconds and shows the picture due then; at the end of the video it
    // starts again (loop) or closes. The textures are made when the first picture has decoded (and again
    // at once after a device reset).
    virtual void Update(float dt);
    virtual void Play();
    virtual bool IsPlaying();
    // Stops playing and frees the textures; the object reports closed from then on.
    virtual void Close();

    void OnDeviceLost() override { ReleaseTextures(); }
    void OnDeviceRestored() override { RestoreTextures(); }

    // Draws the current picture at the object's position with the alpha (0-255).
    void Render(int alpha);
    void SetLoop(bool loop) { loop_ = loop; }
    bool IsLooping() const { return loop_; }
    // A sprite whose texture gives the alpha instead of the companion (not owned; null for none).
    void SetAlphaMaskSprite(qelSprite* sprite) { maskSprite_ = sprite; }
    void SetPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }

    bool IsOpened() const { return opened_; }
    bool IsClosed() const { return closed_; }
    bool HasAlphaCompanion() const { return hasAlphaCompanion_; }
    bool HasDecoder() const { return decoder_ != nullptr; }
    // Milliseconds played.
    double Time() const { return clock_.Ms(); }
    float X() const { return x_; }
    float Y() const { return y_; }
    qelSprite* Sprite() const { return sprite_.get(); }
    HTEXTURE FrameTexture() const { return frameTexture_; }
    HTEXTURE UploadTexture() const { return uploadTexture_; }
    HTEXTURE AlphaTexture() const { return alphaTexture_; }

private:
    void FreeTextures();
    void MakeTextures(Qel* engine);
    void Unlist();
    Qel* Engine();

    EngineRef engine_ = EngineRef::Empty();
    HTEXTURE frameTexture_ = nullptr;
    HTEXTURE uploadTexture_ = nullptr;
    HTEXTURE alphaTexture_ = nullptr;
    bool opened_ = false;
    bool playing_ = false;
    std::unique_ptr<qelSprite> sprite_;
    CVideoClock clock_;
    // A picture has decoded since the video opened: the frame's textures may be made.
    bool pictureSeen_ = false;
    bool hasAlphaCompanion_ = false;
    qelSprite* maskSprite_ = nullptr;
    bool loop_ = false;
    float x_ = 0.0f;
    float y_ = 0.0f;
    bool closed_ = false;
    bool listed_ = false;
    std::unique_ptr<CVideoDecoder> decoder_;
    std::unique_ptr<CVideoDecoder> alphaDecoder_;
};
