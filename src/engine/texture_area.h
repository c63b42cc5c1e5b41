// Engine state of the texture area: texture list and the cache's bookkeeping.
#pragma once

#include "engine/exact_text.h"
#include "engine/qel_types.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
struct GlTexture;
}

// Released records stay allocated for a long while (see kTextureQuarantine). Their memory, and the
// quarantine's lists, come from a pool of their own: kept among the general heap's blocks, thousands of
// small records would split its free space into pieces, and every allocation after them (a load's
// pictures, descriptions and strings) would search through those pieces.
std::pmr::memory_resource* TextureRecordMemory();

// The name of a texture record: most names are file paths, kept at their exact size.
using TextureName = ExactText;

// Texture flag bits.
enum : uint32_t {
    TEXTURE_UNLOADABLE = 1,
    // The picture's file could not be read or decoded when the texture was first drawn or locked: the
    // texture is refused from then on instead of reading and decoding the file again at every use.
    TEXTURE_UNREADABLE = 2,
};

// One cached texture. The CPU copy of its pixels is the source of truth: the device texture is made
// from it, and locks read and write it.
struct qelTextureEntry {
    // Records live in TextureRecordMemory().
    static void* operator new(size_t size);
    static void operator delete(void* record, size_t size);

    // The members are laid out with no padding between them: every picture opened has a record.
    int refCount = 1;
    int width = 0;
    int height = 0;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    uint32_t flags = 0;
    platform::GlTexture* texture = nullptr;
    TextureName name;
    // Alpha mask, one bit per pixel, most significant bit first; width x height / 8 + 1 bytes.
    std::unique_ptr<uint8_t[]> mask;
    int maskSize = 0;
    uint32_t lastUse = 0;

    // Top-down ARGB rows of surfaceWidth x surfaceHeight; empty until the image was first read.
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> blocks;
    // Pixel format of the image (A8R8G8B8, or DXT1/3/5 with their blocks kept).
    uint32_t format = 0;
    bool mipmap = false;
    // Render-target textures live only on the device; locks read them back.
    bool renderTarget = false;
    // A dynamic texture in system memory (kind 1): written through locks and copied into other textures
    // from its pixels, so an unlock does not upload; the device texture is brought up to date only when
    // the texture is bound for drawing.
    bool systemMemory = false;
    bool deviceStale = false;
    // A device texture (kind 2) filled by a copy from another texture is written on the device only: its
    // CPU copy is read back from the device when it is next used (a lock, or a copy from it).
    bool pixelsOnDevice = false;

    // Set once a released record was refused by an operation, so a stale handle is logged once.
    bool staleReported = false;

    // The rectangle of an open lock of an ARGB texture.
    bool locked = false;
    bool lockReadOnly = true;
    int lockX = 0, lockY = 0, lockW = 0, lockH = 0;
};

// Released records are kept, emptied, for this many further releases before their memory goes back:
// until then no new record can get the address of a released one, so a stale handle is recognised and
// refused instead of reaching another texture.
constexpr size_t kTextureQuarantine = 65536;

struct TextureArea {
    // Records in creation order, and the same records by address for membership tests (a sorted array:
    // a few hundred pointers, where a hash set would add a node and a bucket for each). The set is also
    // read by a thread that draws while the main thread opens textures, so it is changed and read under
    // its own lock. Records join and leave the list through List and Unlist, which keep the names' index.
    std::vector<qelTextureEntry*> list;
    std::vector<qelTextureEntry*> live;
    mutable std::mutex liveMutex;
    // The record bound last for drawing.
    qelTextureEntry* lastBound = nullptr;
    // Decoded copies handed out by locks of compressed textures.
    std::unordered_map<qelTextureEntry*, std::vector<uint32_t>> decoded;

    TextureArea() = default;
    TextureArea(const TextureArea&) = delete;
    TextureArea& operator=(const TextureArea&) = delete;
    // Released records, oldest first, and the same records for look-ups with the names they had (a
    // released record keeps no name of its own: its name's memory goes back with its pixels).
    std::pmr::deque<qelTextureEntry*> retired{TextureRecordMemory()};
    std::pmr::unordered_map<qelTextureEntry*, std::pmr::string> retiredNames{TextureRecordMemory()};
    // Handles refused that were never records of this cache, each logged once.
    std::unordered_set<const void*> foreignReported;

    ~TextureArea() {
        for (qelTextureEntry* entry : list)
            delete entry; // device textures went with the device (Gfx_Done)
        for (qelTextureEntry* entry : retired)
            delete entry;
    }
    // Takes a record out of use: it leaves the list, keeps no pixels, and its address is not given to a
    // new record while it stays in quarantine. The caller has given back its device texture.
    void Retire(qelTextureEntry* entry) {
        decoded.erase(entry);
        if (lastBound == entry)
            lastBound = nullptr;
        entry->texture = nullptr;
        // Swapped with empty vectors: assigning {} would keep their memory (an empty assignment keeps
        // the capacity), and a retired record stays in quarantine for many releases.
        std::vector<uint32_t>().swap(entry->pixels);
        std::vector<uint8_t>().swap(entry->blocks);
        entry->mask.reset();
        entry->maskSize = 0;
        qelTextureEntry* freed = nullptr;
        {
            std::lock_guard<std::mutex> lock(liveMutex);
            EraseLive(entry);
            entry->staleReported = false;
            retired.push_back(entry);
            retiredNames.insert_or_assign(entry, std::pmr::string(entry->name.view(), TextureRecordMemory()));
            if (retired.size() > kTextureQuarantine) {
                freed = retired.front();
                retired.pop_front();
                retiredNames.erase(freed);
                foreignReported.erase(freed);
            }
        }
        entry->name.clear();
        delete freed;
    }
    // The name a released record had; empty for any other handle.
    std::string RetiredName(const qelTextureEntry* entry) const {
        std::lock_guard<std::mutex> lock(liveMutex);
        auto it = retiredNames.find(const_cast<qelTextureEntry*>(entry));
        return it == retiredNames.end() ? std::string() : std::string(it->second);
    }
    // What a handle is to the cache: a record in use, a released one, or none it ever made (as far as
    // the quarantine remembers). `firstRefusal` tells whether this handle was refused before.
    enum class HandleKind { None, Live, Released, Unknown };
    HandleKind Classify(const qelTextureEntry* entry, bool* firstRefusal) {
        *firstRefusal = false;
        if (!entry)
            return HandleKind::None;
        std::lock_guard<std::mutex> lock(liveMutex);
        auto* record = const_cast<qelTextureEntry*>(entry);
        if (IsLive(record))
            return HandleKind::Live;
        if (retiredNames.count(record)) {
            *firstRefusal = !record->staleReported;
            record->staleReported = true;
            return HandleKind::Released;
        }
        *firstRefusal = foreignReported.insert(entry).second;
        return HandleKind::Unknown;
    }
    // The first record of the list with the name (names are compared exactly), or null.
    qelTextureEntry* FindNamed(std::string_view name) const {
        auto it = NamedAt(name);
        return it != firstNamed_.end() && it->Name() == name ? it->first : nullptr;
    }
    // Appends a record to the list.
    void List(qelTextureEntry* entry) {
        list.push_back(entry);
        const std::string_view name = entry->name;
        auto it = NamedAt(name);
        if (it != firstNamed_.end() && it->Name() == name)
            ++it->count;
        else
            firstNamed_.insert(it, Named{entry, 1});
    }
    // Takes a record out of the list; the next record of the same name, if any, is then the first.
    void Unlist(qelTextureEntry* entry) {
        auto at = std::find(list.begin(), list.end(), entry);
        if (at == list.end())
            return;
        list.erase(at);
        const std::string_view name = entry->name;
        auto named = NamedAt(name);
        if (named == firstNamed_.end() || named->Name() != name)
            return;
        const uint32_t others = --named->count;
        if (named->first != entry)
            return;
        // The name is read through its first record: the next record of that name, if the name has one
        // left, takes that place (with the same name, the array stays in order).
        auto next = others == 0
                        ? list.end()
                        : std::find_if(list.begin(), list.end(), [name](const qelTextureEntry* other) {
                              return std::string_view(other->name) == name;
                          });
        if (next == list.end())
            firstNamed_.erase(named);
        else
            named->first = *next;
    }
    // Empties the list; the records are the caller's.
    std::vector<qelTextureEntry*> UnlistAll() {
        std::vector<qelTextureEntry*> all;
        all.swap(list);
        firstNamed_.clear();
        return all;
    }
    bool Contains(const qelTextureEntry* entry) const {
        if (!entry)
            return false;
        std::lock_guard<std::mutex> lock(liveMutex);
        return IsLive(entry);
    }
    void Insert(qelTextureEntry* entry) {
        std::lock_guard<std::mutex> lock(liveMutex);
        auto at = std::lower_bound(live.begin(), live.end(), entry, std::less<>());
        if (at == live.end() || *at != entry)
            live.insert(at, entry);
    }
    void Erase(qelTextureEntry* entry) {
        std::lock_guard<std::mutex> lock(liveMutex);
        EraseLive(entry);
    }
    void EraseAll() {
        std::lock_guard<std::mutex> lock(liveMutex);
        live.clear();
    }

private:
    // Under liveMutex.
    bool IsLive(const qelTextureEntry* entry) const {
        return std::binary_search(live.begin(), live.end(), entry, std::less<>());
    }
    void EraseLive(const qelTextureEntry* entry) {
        auto at = std::lower_bound(live.begin(), live.end(), entry, std::less<>());
        if (at != live.end() && *at == entry)
            live.erase(at);
    }

    // Opening a picture by name looks its name up here instead of comparing every record's name: one
    // element per name, in name order, read through the name of the first listed record of that name (a
    // listed record's name does not change). Each name also counts its listed records, so that a record
    // leaving the list looks for the next one of its name only when there is one.
    struct Named {
        qelTextureEntry* first = nullptr;
        uint32_t count = 0;
        std::string_view Name() const { return first->name; }
    };
    std::vector<Named>::iterator NamedAt(std::string_view name) {
        return std::lower_bound(firstNamed_.begin(), firstNamed_.end(), name,
                                [](const Named& named, std::string_view key) { return named.Name() < key; });
    }
    std::vector<Named>::const_iterator NamedAt(std::string_view name) const {
        return std::lower_bound(firstNamed_.begin(), firstNamed_.end(), name,
                                [](const Named& named, std::string_view key) { return named.Name() < key; });
    }
    std::vector<Named> firstNamed_;
};
