// Resource descriptions: what each block of a resource script declares and how its resource is made.
#pragma once

#include "engine/qel_types.h"

#include <cstdint>
#include <memory>
#include <string>

class Qel;
class qelResourceManager;
class qelScriptParser;
class qelSprite;

// A sprite made by a description, shared with the objects that draw with it so that it outlives a purge
// of its own description. A copy of a description starts without one.
struct SharedSprite {
    SharedSprite() = default;
    SharedSprite(const SharedSprite&) {}
    SharedSprite& operator=(const SharedSprite&) { return *this; }
    std::shared_ptr<qelSprite> object;
};

// Resource type ids; a block keyword's token kind minus TTRES_INCLUDE.
enum : int {
    RES_SCRIPT = 0,
    RES_RESOURCE = 1,
    RES_TEXTURE = 2,
    RES_EFFECT = 3,
    RES_MUSIC = 4,
    RES_STREAM = 5,
    RES_TARGET = 6,
    RES_SPRITE = 7,
    RES_ANIMATION = 8,
    RES_FONT = 9,
    RES_PARTICLE = 10,
    RES_DISTORT = 11,
    RES_STRTABLE = 12,
    RES_TYPE_COUNT = 13,
};

class ResDesc {
public:
    ResDesc();
    ResDesc(const ResDesc& other);
    ResDesc& operator=(const ResDesc&) = delete;
    virtual ~ResDesc();

    // Creates the resource on the first call and keeps it; 0 when it cannot be made.
    virtual uintptr_t Get(qelResourceManager* rm);
    // Frees the resource when there is one; the handle becomes 0.
    virtual void Free() = 0;

    // Also the key a resource manager stores the description under: not changed once it is stored.
    std::string name;
    int resgroup = 0;
    uintptr_t handle = 0;

protected:
    Qel* qel;
};

// A script being read; registered only while its manager loads.
class RScript : public ResDesc {
public:
    uintptr_t Get(qelResourceManager*) override { return 0; }
    void Free() override {}
    // Reads the script name into the manager; parent is the including script's parser (null at the top).
    static void Parse(qelResourceManager* rm, qelScriptParser* parent, const char* name);
};

// Raw file contents.
class RResource : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    std::string filename;
};

class RTexture : public ResDesc {
public:
    uintptr_t Get(qelResourceManager*) override { return 0; }
    void Free() override;
    // The address of this description's texture handle, loading the texture on the first call.
    HTEXTURE* GetHandleAddress(qelResourceManager* rm);
    std::string filename;
    bool mipmap = false;
    HTEXTURE tex = nullptr;
};

class REffect : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    std::string filename;
};

class RMusic : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    std::string filename;
    int amplify = 50;
};

class RStream : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    std::string filename;
};

class RTarget : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    int width = 256;
    int height = 256;
    bool zbuffer = false;
};

class RSprite : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    // The sprite made by Get (null before), to be held by whoever draws with it.
    std::shared_ptr<qelSprite> Shared() const { return made.object; }
    std::string texname;
    float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
    float hotx = 0.0f, hoty = 0.0f;
    int blend = BLEND_DEFAULT;
    uint32_t color = 0xFFFFFFFFu;
    float z = 0.5f;
    bool bXFlip = false, bYFlip = false;

protected:
    SharedSprite made;
};

class RAnimation : public RSprite {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    int frames = 1;
    float fps = 12.0f;
    int mode = 4;
    float delayMin = 0.0f;
    float delayMax = 0.0f;
};

class RFont : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    std::string filename;
    bool mipmap = false;
    int blend = BLEND_DEFAULT;
    uint32_t color = 0xFFFFFFFFu;
    float z = 0.5f;
    float scale = 1.0f;
    float proportion = 1.0f;
    float tracking = 0.0f;
    float spacing = 1.0f;
    float rotation = 0.0f;
};

class RParticle : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    std::string filename;
    std::string spritename;

private:
    // The system draws with this sprite, so it is held here for as long as the system lives.
    SharedSprite sprite;
};

class RDistort : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    std::string texname;
    float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
    int cols = 2;
    int rows = 2;
    int blend = BLEND_DEFAULT;
    uint32_t color = 0xFFFFFFFFu;
    float z = 0.5f;
};

class RStringTable : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    std::string filename;
};

// Reads the body of a block of the given type (the parser stands after its "{"), starting from a copy of base
// (or the type's defaults when base is null), and registers the description under name.
void ScriptReadBlock(int type, qelScriptParser* sp, qelResourceManager* rm, std::string name,
                     const ResDesc* base);
