// Resource descriptions: what each block of a resource script declares and how its resource is made.
#pragma once

#include "engine/qel_types.h"

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Qel;
class qelResourceManager;
class qelScriptParser;
class qelSprite;

class ResNamePool;

// A name or file name a description holds, in 16 bytes: up to 15 characters in place, a longer name in one
// heap block of its exact size, or in a block shared with other names (made by a ResNamePool). A shared
// block counts the names in it and goes with the last of them, so a copy keeps its text whatever happens
// to the name it was copied from. Reads as a std::string_view and as a zero-terminated string.
class ResName {
public:
    ResName() noexcept { SetLocal({}); }
    explicit ResName(std::string_view text) { Set(text); }
    ResName(const ResName& other) {
        if (Shared(other)) {
            std::memcpy(bytes, other.bytes, sizeof bytes);
            Hold();
        } else {
            Set(other);
        }
    }
    ResName(ResName&& other) noexcept {
        std::memcpy(bytes, other.bytes, sizeof bytes);
        other.SetLocal({});
    }
    ~ResName() { Release(); }

    ResName& operator=(const ResName& other) {
        ResName made(other);
        return *this = std::move(made);
    }
    ResName& operator=(ResName&& other) noexcept {
        if (this != &other) {
            Release();
            std::memcpy(bytes, other.bytes, sizeof bytes);
            other.SetLocal({});
        }
        return *this;
    }
    ResName& operator=(std::string_view text) {
        // Made apart first: the text may be this name's own characters.
        ResName made(text);
        return *this = std::move(made);
    }
    ResName& operator=(const std::string& text) { return *this = std::string_view(text); }
    ResName& operator=(const char* text) { return *this = std::string_view(text); }

    const char* c_str() const noexcept {
        return OnHeap() ? HeapData() : reinterpret_cast<const char*>(bytes);
    }
    const char* data() const noexcept { return c_str(); }
    size_t size() const noexcept {
        if (!OnHeap())
            return kLocal - bytes[kLocal];
        uint32_t size;
        std::memcpy(&size, bytes + sizeof(char*), sizeof size);
        return size;
    }
    bool empty() const noexcept { return size() == 0; }
    operator std::string_view() const noexcept { return {c_str(), size()}; }
    // For callers that hold names as std::string.
    operator std::string() const { return str(); }
    std::string str() const { return std::string(c_str(), size()); }

    friend bool operator==(const ResName& name, std::string_view text) noexcept {
        return std::string_view(name) == text;
    }
    friend std::string operator+(const ResName& name, std::string_view text) {
        std::string joined = name.str();
        joined += text;
        return joined;
    }
    friend std::ostream& operator<<(std::ostream& out, const ResName& name);

private:
    friend class ResNamePool;

    // In place the last byte holds 15 minus the length, which at 15 characters is the terminating zero; a
    // heap name holds its characters' address and the length, and kOnHeap in the last byte; a shared one
    // also the characters' distance from the start of their block in the three bytes before kShared.
    static constexpr size_t kLocal = 15;
    static constexpr unsigned char kOnHeap = 0xFF;
    static constexpr unsigned char kShared = 0xFE;
    static constexpr uint32_t kMaxOffset = 0xFFFFFF;

    // A name in a shared block at offset from its start; takes one of the block's counts.
    ResName(const char* data, uint32_t size, uint32_t offset) noexcept {
        std::memcpy(bytes, &data, sizeof data);
        std::memcpy(bytes + sizeof data, &size, sizeof size);
        bytes[12] = static_cast<unsigned char>(offset);
        bytes[13] = static_cast<unsigned char>(offset >> 8);
        bytes[14] = static_cast<unsigned char>(offset >> 16);
        bytes[kLocal] = kShared;
        Hold();
    }
    static bool Shared(const ResName& name) noexcept { return name.bytes[kLocal] == kShared; }
    char* Block() const noexcept {
        return HeapData() - (bytes[12] | uint32_t{bytes[13]} << 8 | uint32_t{bytes[14]} << 16);
    }
    // Counts this name in its shared block, or lets go of it (the last name frees the block).
    void Hold() const noexcept;
    void Drop() const noexcept;

    bool OnHeap() const noexcept { return bytes[kLocal] >= kShared; }
    char* HeapData() const noexcept {
        char* data;
        std::memcpy(&data, bytes, sizeof data);
        return data;
    }
    void SetLocal(std::string_view text) noexcept {
        std::memset(bytes, 0, sizeof bytes);
        if (!text.empty())
            std::memcpy(bytes, text.data(), text.size());
        bytes[kLocal] = static_cast<unsigned char>(kLocal - text.size());
    }
    void Set(std::string_view text);
    void Release() noexcept {
        if (bytes[kLocal] == kOnHeap)
            delete[] HeapData();
        else if (Shared(*this))
            Drop();
    }

    alignas(char*) unsigned char bytes[16];
};

// Makes the long names of a script, each text once, packed into blocks shared with the names (a name in
// place needs none). The blocks go with the last name in them, so a pool may go as soon as its script is
// read.
class ResNamePool {
public:
    ResNamePool() = default;
    ~ResNamePool();
    ResNamePool(const ResNamePool&) = delete;
    ResNamePool& operator=(const ResNamePool&) = delete;

    // A name of text, sharing the characters of a name made before with the same text.
    ResName Make(std::string_view text);

private:
    static constexpr size_t kBlockSize = 1024;
    // Each block starts with its count of names, which includes one for the pool while it lives.
    static constexpr size_t kHeader = 8;

    std::vector<char*> blocks;
    size_t used = kBlockSize;
    // Every long text made, by its characters, with their offset in their block.
    std::unordered_map<std::string_view, uint32_t> made;
};

// A sprite made by a description, shared with the objects that draw with it so that it outlives a purge
// of its own description. A copy of a description starts without one. Most descriptions never make theirs,
// so the shared pointer is kept apart and only while there is a sprite.
class SharedSprite {
public:
    SharedSprite() = default;
    SharedSprite(const SharedSprite&) {}
    SharedSprite& operator=(const SharedSprite&) { return *this; }

    std::shared_ptr<qelSprite> Get() const { return held ? *held : nullptr; }
    void Set(std::shared_ptr<qelSprite> sprite) {
        if (!sprite)
            held.reset();
        else if (held)
            *held = std::move(sprite);
        else
            held = std::make_unique<std::shared_ptr<qelSprite>>(std::move(sprite));
    }
    void Reset() { held.reset(); }

private:
    std::unique_ptr<std::shared_ptr<qelSprite>> held;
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

// Descriptions keep no engine reference of their own: the manager that owns them holds one for as long as
// they can make or free anything.
class ResDesc {
public:
    ResDesc() = default;
    ResDesc(const ResDesc&) = default;
    ResDesc& operator=(const ResDesc&) = delete;
    virtual ~ResDesc() = default;

    // Creates the resource on the first call and keeps it; 0 when it cannot be made.
    virtual uintptr_t Get(qelResourceManager* rm);
    // Frees the resource when there is one; the handle becomes 0.
    virtual void Free() = 0;

    // Also the key a resource manager stores the description under: not changed once it is stored.
    ResName name;
    uintptr_t handle = 0;
    // Last, so that a derived description's first small member fills the space after it.
    int resgroup = 0;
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
    ResName filename;
};

class RTexture : public ResDesc {
public:
    uintptr_t Get(qelResourceManager*) override { return 0; }
    void Free() override;
    // The address of this description's texture handle, loading the texture on the first call.
    HTEXTURE* GetHandleAddress(qelResourceManager* rm);
    bool mipmap = false;
    ResName filename;
    HTEXTURE tex = nullptr;
};

class REffect : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    ResName filename;
};

class RMusic : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    ResName filename;
    int amplify = 50;
};

class RStream : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    ResName filename;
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
    std::shared_ptr<qelSprite> Shared() const { return made.Get(); }
    // In the order that leaves the least padding.
    uint32_t color = 0xFFFFFFFFu;
    // Most often the name of a texture description.
    ResName texname;
    float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
    float hotx = 0.0f, hoty = 0.0f;
    float z = 0.5f;
    // The blend bits fit in 16 bits, which leaves the mirroring and the made sprite no padding.
    int16_t blend = BLEND_DEFAULT;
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
    ResName filename;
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
    ResName filename;
    ResName spritename;

private:
    // The system draws with this sprite, so it is held here for as long as the system lives.
    SharedSprite sprite;
};

class RDistort : public ResDesc {
public:
    uintptr_t Get(qelResourceManager* rm) override;
    void Free() override;
    ResName texname;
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
    ResName filename;
};

// Reads the body of a block of the given type (the parser stands after its "{"), starting from a copy of base
// (or the type's defaults when base is null), and registers the description under name.
void ScriptReadBlock(int type, qelScriptParser* sp, qelResourceManager* rm, ResName name,
                     const ResDesc* base);

static_assert(sizeof(ResName) == 16, "a description's name is two words");
static_assert(sizeof(RSprite) <= 96, "a sprite description keeps no padding");
