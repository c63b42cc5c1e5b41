// CAnimObject: the root of every GUI object: position, rotation, scale, alpha, a hit rectangle that also
// crops the drawn sprite, and animation tracks of sprite frames that serve as visual states.
#pragma once

#include "engine/qel_vector.h"

#include <string>
#include <vector>

class qelResourceManager;
class qelSprite;

struct TAnimFrame {
    // Owned by the resource list.
    qelSprite* sprite = nullptr;
    float param1 = 0.0f;
    float param2 = 0.0f;
};

struct TAnimTrack {
    std::vector<TAnimFrame> frames;
    float frameTime = 0.5f;
    qelSprite* mask = nullptr;
};

// Left and top hold the texture origin after SetSprite; the hit tests use only width and height.
struct TGuiRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class CAnimObject {
public:
    explicit CAnimObject(qelResourceManager* resources = nullptr);
    CAnimObject(const CAnimObject&) = default;
    CAnimObject& operator=(const CAnimObject&) = default;
    virtual ~CAnimObject();

    virtual qelSprite* GetCurrentSprite();
    virtual bool HitTest(float x, float y);
    virtual bool HitTestX(float x, float y);
    virtual bool HitTestY(float x, float y);
    virtual void Release();
    virtual void Render();
    virtual void SetPosition(float x, float y);
    virtual void MoveTo(float x, float y);
    virtual void SetAlpha(int a);
    virtual void SetScale(float s);
    virtual bool Swap(CAnimObject* other);
    virtual void Update(float dt);

    void SetRect(int left, int top, int width, int height);
    int SetAnimation(int n);
    TAnimTrack* GetAnimations();
    TAnimTrack* GetCurrentAnimation();
    int AddAnimation(TAnimFrame frame, qelSprite* mask);
    int AddAnimationFromNames(const std::vector<std::string>& names, bool flag, float frameTime);
    void SetSprite(qelSprite* sprite);
    void AddSprite(qelSprite* sprite);
    void SetFramesRect(float x, float y, float w, float h);
    void SetMaskSprite(const char* name);
    void ClearAnimations();
    int GetAlpha() const { return alpha; }
    void CopyFrom(const CAnimObject& other) { *this = other; }

    TGuiRect rect;
    TGuiRect rect2;
    int currentTrack = -1;
    int currentFrame = -1;
    qelVector position;
    float rotation = 0.0f;
    std::vector<TAnimTrack> tracks;
    qelResourceManager* resources = nullptr;
    int alpha = 255;
    float scale = 1.0f;
    qelVector lastDrawn;
};
