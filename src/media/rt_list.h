// The game's named off-screen render targets, each with a sprite over its texture, read from
// "Data/Scripts/System/RenderTargets/RTList.xml" and rebuilt after a device reset.
#pragma once

#include "engine/qel_types.h"

#include <map>
#include <memory>
#include <string>

class qelSprite;

struct TRenderTargetEntry {
    TRenderTargetEntry();
    ~TRenderTargetEntry();
    TRenderTargetEntry(TRenderTargetEntry&&) noexcept;
    TRenderTargetEntry& operator=(TRenderTargetEntry&&) noexcept;

    int width = 0;
    int height = 0;
    HTARGET target = nullptr;
    std::unique_ptr<qelSprite> sprite;
    bool displayFormat = false;
    // Made on demand by AcquireTarget (not read from the list file), and how many holders use it.
    bool onDemand = false;
    int users = 0;
};

class CRenderTargetList {
public:
    CRenderTargetList() = default;
    ~CRenderTargetList();
    CRenderTargetList(const CRenderTargetList&) = delete;
    CRenderTargetList& operator=(const CRenderTargetList&) = delete;

    bool Load();
    // Reads a target list file; false when it cannot be read or has no root "Targets".
    bool LoadFile(const char* path);
    bool CreateTarget(const char* name, int width, int height);
    TRenderTargetEntry* FindTarget(const char* name);
    // A holder's use of the named target: the list's own entry, or one made at the size on the first use.
    // Null when there is none and none can be made.
    TRenderTargetEntry* AcquireTarget(const char* name, int width, int height);
    // Ends a holder's use; the last use of a target made on demand frees it and forgets its entry. The
    // list file's targets stay. False when the name holds no target in use.
    bool ReleaseTarget(const char* name);
    // Frees every target and sprite; the entries stay with no target.
    void ReleaseAll();
    void RecreateAll();
    // Frees everything and forgets every entry (for tests).
    void Reset();

    std::map<std::string, TRenderTargetEntry> targets;
};

extern CRenderTargetList g_RenderTargetList;
