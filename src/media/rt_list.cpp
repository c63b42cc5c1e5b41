// The render-target list.
#include "media/rt_list.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "support/data_xml.h"

#include <tinyxml.h>

// Creates engine render targets by name and keeps each in a map together with a sprite over its
// texture. Entries come from the list file, from CreateTarget or from the first AcquireTarget of a
// name, and all are built by MakeTarget and freed by FreeTarget. Each entry remembers its size and
// format, which lets RecreateAll build the target again after ReleaseAll.
CRenderTargetList g_RenderTargetList;

namespace {

constexpr const char* kTargetsFile = "Data/Scripts/System/RenderTargets/RTList.xml";

// A target of the size with a sprite over its texture; false (nothing made) when the engine refuses.
bool MakeTarget(TRenderTargetEntry& entry) {
    EngineRef qel;
    entry.target = qel->Target_Create(entry.width, entry.height, false, entry.displayFormat);
    if (entry.target)
        entry.sprite =
            std::make_unique<qelSprite>(qel->Target_GetTexture(entry.target), 0.0f, 0.0f,
                                        static_cast<float>(entry.width), static_cast<float>(entry.height));
    return entry.target != nullptr;
}

// The sprite goes first because it refers to the target's texture. Clearing the handle makes a
// second call do nothing, so RecreateAll may follow ReleaseAll.
void FreeTarget(TRenderTargetEntry& entry) {
    entry.sprite.reset();
    if (entry.target) {
        EngineRef qel;
        qel->Target_Release(entry.target);
        entry.target = nullptr;
    }
}

} // namespace

// These are defaulted here because destroying the unique_ptr needs the full qelSprite type, which
// the header only forward-declares.
TRenderTargetEntry::TRenderTargetEntry() = default;
TRenderTargetEntry::~TRenderTargetEntry() = default;
TRenderTargetEntry::TRenderTargetEntry(TRenderTargetEntry&&) noexcept = default;
TRenderTargetEntry& TRenderTargetEntry::operator=(TRenderTargetEntry&&) noexcept = default;

CRenderTargetList::~CRenderTargetList() {
    // Targets belong to the engine, which is gone at process exit; only the sprites are dropped here.
    for (auto& entry : targets)
        entry.second.target = nullptr;
}

bool CRenderTargetList::Load() {
    return LoadFile(kTargetsFile);
}

bool CRenderTargetList::LoadFile(const char* path) {
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "Targets")
        return false;
    for (const TiXmlElement* item = root->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item")) {
        const char* name = item->Attribute("name");
        if (!name)
            continue;
        // A missing attribute leaves its 0: without a width or height the item is skipped, without
        // "Original" displayFormat is false.
        int width = 0, height = 0, original = 0;
        item->QueryIntAttribute("Width", &width);
        item->QueryIntAttribute("Height", &height);
        item->QueryIntAttribute("Original", &original);
        if (width == 0 || height == 0)
            continue;
        TRenderTargetEntry entry;
        entry.width = width;
        entry.height = height;
        entry.displayFormat = original != 0;
        // The new target is made before an older one of the same name is freed, so a failure
        // leaves the old entry intact.
        if (!MakeTarget(entry))
            continue;
        auto existing = targets.find(name);
        if (existing != targets.end()) {
            // The move assignment below would overwrite the old handle without releasing it, so it
            // is freed first. For a repeated name the last item that could be made wins.
            FreeTarget(existing->second);
            existing->second = std::move(entry);
        } else {
            targets.emplace(name, std::move(entry));
        }
    }
    return true;
}

bool CRenderTargetList::CreateTarget(const char* name, int width, int height) {
    if (!name || targets.count(name))
        return false;
    TRenderTargetEntry entry;
    entry.width = width;
    entry.height = height;
    entry.displayFormat = true;
    if (!MakeTarget(entry))
        return false;
    targets.emplace(name, std::move(entry));
    return true;
}

TRenderTargetEntry* CRenderTargetList::FindTarget(const char* name) {
    if (!name)
        return nullptr;
    auto found = targets.find(name);
    return found == targets.end() ? nullptr : &found->second;
}

TRenderTargetEntry* CRenderTargetList::AcquireTarget(const char* name, int width, int height) {
    if (!name)
        return nullptr;
    TRenderTargetEntry* entry = FindTarget(name);
    // The size matters only when the target has to be made; an existing entry is returned with
    // whatever size it has.
    if (!entry) {
        if (width <= 0 || height <= 0 || !CreateTarget(name, width, height))
            return nullptr;
        entry = FindTarget(name);
        entry->onDemand = true;
    }
    ++entry->users;
    return entry;
}

bool CRenderTargetList::ReleaseTarget(const char* name) {
    TRenderTargetEntry* entry = FindTarget(name);
    if (!entry || entry->users <= 0)
        return false;
    // Two acquires need two releases: users goes 2, 1, 0, and only the last one frees an on-demand
    // target. Entry pointers obtained earlier are invalid after that.
    if (--entry->users == 0 && entry->onDemand) {
        FreeTarget(*entry);
        targets.erase(name);
    }
    return true;
}

void CRenderTargetList::ReleaseAll() {
    for (auto& entry : targets)
        FreeTarget(entry.second);
}

// Works from the stored size and format. Entry pointers stay valid because the map is not changed,
// but sprite pointers taken earlier do not. If a target cannot be made, its entry is left with
// neither target nor sprite.
void CRenderTargetList::RecreateAll() {
    for (auto& entry : targets) {
        FreeTarget(entry.second);
        MakeTarget(entry.second);
    }
}

void CRenderTargetList::Reset() {
    ReleaseAll();
    targets.clear();
}
