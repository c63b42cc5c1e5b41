// The resource manager: name tables per resource type, lazy creation, auto-registration, groups and purging.
#include "engine/qel_resource_manager.h"

#include "engine/qel.h"
#include "engine/qel_string_table.h"
#include "engine/res_desc.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

// Keeps the descriptions of each resource type in a hash-indexed table and asks a description for
// its resource when a getter wants it. LoadScript has a script parsed into these tables. The
// getters look a name up there first; those that take a group fall back to opening a file of that
// name and registering a description for it. Purge frees what descriptions made but keeps them,
// while RemoveAll drops both. Walking a table by name may reorder its entries and rebuild its
// index, so nothing may be stored in it meanwhile.
static_assert(RES_TYPE_COUNT == 13, "one description table per resource type");

ResDesc* qelResourceManager::ResTable::Find(std::string_view name) const {
    if (!SlotCount())
        return nullptr;
    const uint32_t slot = SlotAt(Probe(name, Hash(name)));
    // The low bits hold the entry's index plus one: with 16 slots, 0xABC3 gives 3, thus
    // entries[2].
    return slot ? entries[(slot & (SlotCount() - 1)) - 1].get() : nullptr;
}

namespace {

// Eight bytes of text from at as one number whose order is the bytes' order (the first byte highest).
uint64_t Word(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // On a little-endian machine the bytes are swapped so that comparing two words as numbers
    // compares their first differing byte.
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    return word;
}

// The byte order of std::string's own comparison, eight bytes at a time in place.
bool NameBefore(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    size_t at = 0;
    for (; at + 8 <= common; at += 8) {
        const uint64_t x = Word(a.data() + at), y = Word(b.data() + at);
        if (x != y)
            return x < y;
    }
    for (; at < common; ++at)
        if (a[at] != b[at])
            return static_cast<unsigned char>(a[at]) < static_cast<unsigned char>(b[at]);
    return a.size() < b.size();
}

} // namespace

// The length enters the seed because the tail alone can't tell "a" from a zero byte followed by
// "a". The final shifts fold high bits down, as Probe starts from the low ones.
uint32_t qelResourceManager::ResTable::Hash(std::string_view name) {
    // Eight bytes at a time, each mixed in by a multiply; the tail is padded with zeros.
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
    size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        hash = (hash ^ Word(name.data() + at)) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    }
    uint64_t tail = 0;
    for (; at < name.size(); ++at)
        tail = (tail << 8) | static_cast<unsigned char>(name[at]);
    hash = (hash ^ tail) * 0x94D049BB133111EBull;
    hash ^= hash >> 29;
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// Ends only because the index keeps a free slot, which Put ensures by growing it. The hash bits
// stored in a slot are compared before the name, which spares string comparisons: with 16 slots
// and the hash 0x12345673 the search starts at slot 3 and looks for 0x5670 in the upper bits.
size_t qelResourceManager::ResTable::Probe(std::string_view name, uint32_t hash) const {
    const auto mask = static_cast<uint32_t>(SlotCount() - 1);
    const uint32_t high = hash & ~mask & SlotBits();
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const uint32_t slot = SlotAt(at);
        if (!slot || ((slot & ~mask) == high && entries[(slot & mask) - 1]->name == name))
            return at;
    }
}

void qelResourceManager::ResTable::Reindex(size_t count) {
    // A slot keeps too few of its name's hash bits to be moved by them: the names are hashed again.
    narrow = decltype(narrow)();
    wide = decltype(wide)();
    if (count <= kNarrowSlots)
        narrow.assign(count, 0);
    else
        wide.assign(count, 0);
    const auto mask = static_cast<uint32_t>(count - 1);
    for (size_t index = 0; index < entries.size(); ++index) {
        const uint32_t hash = Hash(entries[index]->name);
        size_t at = hash & mask;
        while (SlotAt(at))
            at = (at + 1) & mask;
        const uint32_t slot = ((hash & ~mask) | static_cast<uint32_t>(index + 1)) & SlotBits();
        if (wide.empty())
            narrow[at] = static_cast<uint16_t>(slot);
        else
            wide[at] = slot;
    }
}

std::unique_ptr<ResDesc> qelResourceManager::ResTable::Put(std::unique_ptr<ResDesc> desc) {
    // The view refers to text inside the heap object, which stays put while its unique_ptr is
    // moved.
    const std::string_view name = desc->name;
    const uint32_t hash = Hash(name);
    if (SlotCount()) {
        const uint32_t slot = SlotAt(Probe(name, hash));
        if (slot) {
            // Same name, same place in the name order.
            std::swap(entries[(slot & (SlotCount() - 1)) - 1], desc);
            return desc;
        }
    }
    // Grows before the insertion would pass three quarters: a 13th entry in 16 slots gives 52 > 48
    // and doubles the index to 32. An empty table starts at 16.
    if ((entries.size() + 1) * 4 > SlotCount() * 3)
        Reindex(SlotCount() ? SlotCount() * 2 : 16);
    const auto mask = static_cast<uint32_t>(SlotCount() - 1);
    // Probed again because growing changes the mask and moves the slots.
    const size_t at = Probe(name, hash);
    const uint32_t slot = ((hash & ~mask) | static_cast<uint32_t>(entries.size() + 1)) & SlotBits();
    if (wide.empty())
        narrow[at] = static_cast<uint16_t>(slot);
    else
        wide[at] = slot;
    // A script written in name order keeps the order without ever sorting.
    if (ordered == entries.size() && (entries.empty() || NameBefore(entries.back()->name, name)))
        ++ordered;
    entries.push_back(std::move(desc));
    return nullptr;
}

// Entries stored out of order are sorted at the end and merged into the ordered front: with b, d,
// a and ordered at 2, the tail a is merged in to give a, b, d. When everything is already in order
// the walk costs no sorting.
template <typename Fn> void qelResourceManager::ResTable::ForEachByName(Fn fn) {
    if (ordered < entries.size()) {
        auto byItsName = [](const std::unique_ptr<ResDesc>& a, const std::unique_ptr<ResDesc>& b) {
            return NameBefore(a->name, b->name);
        };
        const auto tail = entries.begin() + static_cast<std::ptrdiff_t>(ordered);
        std::sort(tail, entries.end(), byItsName);
        std::inplace_merge(entries.begin(), tail, entries.end(), byItsName);
        ordered = entries.size();
        // Slots hold positions in entries, which the sort has changed.
        Reindex(SlotCount());
    }
    for (const auto& entry : entries)
        fn(entry.get());
}

void qelResourceManager::ResTable::Fit() {
    entries.shrink_to_fit();
}

void qelResourceManager::ResTable::Clear() {
    // Emptied with their memory, as a map gives back its nodes.
    entries = decltype(entries)();
    narrow = decltype(narrow)();
    wide = decltype(wide)();
    ordered = 0;
}

qelResourceManager::qelResourceManager(const char* scriptName) : qel(CreateEngine(QEL_VERSION)) {
    LoadScript(scriptName);
}

qelResourceManager::~qelResourceManager() {
    // The descriptions are freed while the manager still holds its reference to the engine.
    RemoveAll();
    if (qel)
        qel->Release();
}

void qelResourceManager::ChangeScript(const char* scriptName) {
    RemoveAll();
    LoadScript(scriptName);
}

// Adds to what is already loaded; ChangeScript is the call that empties the tables first. A null
// name leaves them as they are, so a manager constructed without a script starts empty.
void qelResourceManager::LoadScript(const char* scriptName) {
    if (!scriptName)
        return;
    RScript::Parse(this, nullptr, scriptName);
    // The script descriptions only guard against reading a script twice in one load.
    maps[RES_SCRIPT].ForEachByName([](ResDesc* desc) { desc->Free(); });
    maps[RES_SCRIPT].Clear();
    for (ResTable& map : maps)
        map.Fit();
}

// Each description is told to free its resource before its object goes. Displaced ones come last
// and are reached only here.
void qelResourceManager::RemoveAll() {
    for (ResTable& map : maps) {
        map.ForEachByName([](ResDesc* desc) { desc->Free(); });
        map.Clear();
    }
    for (auto& desc : displaced)
        desc->Free();
    displaced.clear();
}

void qelResourceManager::AddResource(int type, ResDesc* resource) {
    Register(type, resource);
}

bool qelResourceManager::Register(int type, ResDesc* resource) {
    // Ownership is taken at once, so a refused description is deleted on every return path.
    std::unique_ptr<ResDesc> owned(resource);
    if (!owned)
        return false;
    if (type < 0 || type >= RES_TYPE_COUNT || owned->name.empty()) {
        // Whatever the description already made goes with it.
        owned->Free();
        return false;
    }
    if (std::unique_ptr<ResDesc> old = maps[type].Put(std::move(owned)))
        displaced.push_back(std::move(old));
    return true;
}

ResDesc* qelResourceManager::FindResource(int type, const char* name) {
    if (type < 0 || type >= RES_TYPE_COUNT || !name)
        return nullptr;
    return maps[type].Find(name);
}

uintptr_t qelResourceManager::GetHandle(int type, const char* name) {
    ResDesc* desc = FindResource(type, name);
    return desc ? desc->Get(this) : 0;
}

namespace {

// The name doubles as the file name, so a resource no script declared can be loaded again after a
// purge. The result is unowned until Register takes it.
template <typename T> T* NewFileDesc(const char* name, int resgroup, uintptr_t handle) {
    auto* desc = new T();
    desc->name = name;
    desc->filename = name;
    desc->resgroup = resgroup;
    desc->handle = handle;
    return desc;
}

} // namespace

void* qelResourceManager::GetResource(const char* name, int resgroup) {
    if (!name)
        return nullptr;
    if (ResDesc* desc = FindResource(RES_RESOURCE, name))
        return reinterpret_cast<void*>(desc->Get(this));
    void* data = qel->Resource_ReadFile(name, nullptr);
    if (!data)
        return nullptr;
    // Register refuses an empty name and frees the data with the description, so null is returned
    // rather than a dead pointer.
    if (!Register(RES_RESOURCE, NewFileDesc<RResource>(name, resgroup, reinterpret_cast<uintptr_t>(data))))
        return nullptr;
    return data;
}

HTEXTURE qelResourceManager::GetTexture(const char* name, int resgroup) {
    if (!name)
        return nullptr;
    if (auto* desc = dynamic_cast<RTexture*>(FindResource(RES_TEXTURE, name)))
        return *desc->GetHandleAddress(this);
    HTEXTURE tex = qel->Texture_Open(name, 0, false);
    if (!tex)
        return nullptr;
    // The handle stays 0 because a texture is kept in tex, read through GetHandleAddress rather
    // than Get.
    auto* desc = NewFileDesc<RTexture>(name, resgroup, 0);
    desc->tex = tex;
    return Register(RES_TEXTURE, desc) ? tex : nullptr;
}

HEFFECT qelResourceManager::GetEffect(const char* name, int resgroup) {
    if (!name)
        return 0;
    if (ResDesc* desc = FindResource(RES_EFFECT, name))
        return static_cast<HEFFECT>(desc->Get(this));
    HEFFECT effect = qel->Effect_Open(name, 0);
    if (!effect)
        return 0;
    return Register(RES_EFFECT, NewFileDesc<REffect>(name, resgroup, effect)) ? effect : 0;
}

HMUSIC qelResourceManager::GetMusic(const char* name, int resgroup) {
    if (!name)
        return 0;
    if (ResDesc* desc = FindResource(RES_MUSIC, name))
        return static_cast<HMUSIC>(desc->Get(this));
    HMUSIC music = qel->Music_Open(name, 0);
    if (!music)
        return 0;
    auto* desc = NewFileDesc<RMusic>(name, resgroup, music);
    // The same amplification a script block without "amplify" gives, so a purge and reload sound alike.
    qel->Music_SetAmplify(music, desc->amplify);
    // Registered only after desc->amplify has been read, as a refusal deletes desc.
    return Register(RES_MUSIC, desc) ? music : 0;
}

HSTREAM qelResourceManager::GetStream(const char* name, int resgroup) {
    if (!name)
        return 0;
    if (ResDesc* desc = FindResource(RES_STREAM, name))
        return static_cast<HSTREAM>(desc->Get(this));
    HSTREAM stream = qel->Stream_Open(name, 0);
    if (!stream)
        return 0;
    return Register(RES_STREAM, NewFileDesc<RStream>(name, resgroup, stream)) ? stream : 0;
}

qelStringTable* qelResourceManager::GetStringTable(const char* name, int resgroup) {
    if (!name)
        return nullptr;
    if (ResDesc* desc = FindResource(RES_STRTABLE, name))
        return reinterpret_cast<qelStringTable*>(desc->Get(this));
    auto* table = new qelStringTable(name);
    if (!Register(RES_STRTABLE,
                  NewFileDesc<RStringTable>(name, resgroup, reinterpret_cast<uintptr_t>(table))))
        return nullptr;
    return table;
}

// This getter and the five after it have no file to fall back on: the name must already have a
// description, and an unknown one gives null.
HTARGET qelResourceManager::GetTarget(const char* name) {
    return reinterpret_cast<HTARGET>(GetHandle(RES_TARGET, name));
}
qelSprite* qelResourceManager::GetSprite(const char* name) {
    return reinterpret_cast<qelSprite*>(GetHandle(RES_SPRITE, name));
}
qelAnimation* qelResourceManager::GetAnimation(const char* name) {
    return reinterpret_cast<qelAnimation*>(GetHandle(RES_ANIMATION, name));
}
qelFont* qelResourceManager::GetFont(const char* name) {
    return reinterpret_cast<qelFont*>(GetHandle(RES_FONT, name));
}
qelParticleSystem* qelResourceManager::GetParticleSystem(const char* name) {
    return reinterpret_cast<qelParticleSystem*>(GetHandle(RES_PARTICLE, name));
}
qelDistortionMesh* qelResourceManager::GetDistortionMesh(const char* name) {
    return reinterpret_cast<qelDistortionMesh*>(GetHandle(RES_DISTORT, name));
}

// Follows two names, from the sprite to its texture and on to the file, without creating either
// resource. A missing link gives null; the pointer returned refers to the texture description's
// own string and lasts no longer than it.
const char* qelResourceManager::GetSpriteTextureFile(const char* spriteName) {
    auto* sprite = dynamic_cast<RSprite*>(FindResource(RES_SPRITE, spriteName));
    if (!sprite)
        return nullptr;
    auto* texture = dynamic_cast<RTexture*>(FindResource(RES_TEXTURE, sprite->texname.c_str()));
    return texture ? texture->filename.c_str() : nullptr;
}

bool qelResourceManager::Precache(int resgroup) {
    bool ok = true;
    // The first failure stops the whole run, leaving later types and names unvisited.
    for (int type = 0; type < RES_TYPE_COUNT && ok; ++type) {
        // Creating a resource may register further descriptions (a sprite's texture), so walk a snapshot.
        std::vector<ResDesc*> group;
        maps[type].ForEachByName([&group, resgroup](ResDesc* desc) {
            if (!resgroup || desc->resgroup == resgroup)
                group.push_back(desc);
        });
        // The collected pointers survive registrations made on the way: descriptions live on the
        // heap, and one replaced under its name moves to displaced instead of being deleted.
        for (ResDesc* desc : group) {
            // A texture keeps its handle apart from the other descriptions: it counts as made once loaded.
            if (auto* texture = dynamic_cast<RTexture*>(desc))
                ok = *texture->GetHandleAddress(this) != nullptr;
            else if (type == RES_SCRIPT)
                continue;
            else
                ok = desc->Get(this) != 0;
            if (!ok)
                break;
        }
    }
    return ok;
}

// Descriptions stay in the tables, so the next request can create the resource again. Group 0
// takes all of them.
void qelResourceManager::Purge(int resgroup) {
    for (ResTable& map : maps)
        map.ForEachByName([resgroup](ResDesc* desc) {
            if (!resgroup || desc->resgroup == resgroup)
                desc->Free();
        });
}

void qelResourceManager::ReleaseSprite(qelSprite* sprite) {
    if (!sprite)
        return;
    // The first description in name order that made it.
    ResDesc* maker = nullptr;
    maps[RES_SPRITE].ForEachByName([&maker, sprite](ResDesc* desc) {
        // The walk can't stop early, so !maker keeps the first match. A sprite that no description
        // holds is left alone.
        if (!maker && desc->handle == reinterpret_cast<uintptr_t>(sprite))
            maker = desc;
    });
    if (maker)
        maker->Free();
}
