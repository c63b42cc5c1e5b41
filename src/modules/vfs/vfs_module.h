// The file-system plug-in: data files from the data folders and, when packed data is active, the zip pack.
#pragma once

#include "modules/vfs/vfs_interface.h"
#include "modules/vfs/zip_pack.h"

#include <mutex>
#include <string>
#include <unordered_map>

class CVfsModule final : public IVfsModule {
public:
    // Largest file a read hands out from the pack.
    static constexpr uint32_t kMaxEntryBytes = kMaxPackEntryBytes;
    // The pack, relative to the data root.
    static constexpr const char* kPackName = "Packs/pack.dat";

    // root: the folder holding the data tree, with a trailing '/'.
    explicit CVfsModule(std::string root);
    ~CVfsModule();

    void* ReadFile(const char* name, uint32_t* size) override;
    void Reserved1() override {}
    void FreeFile(void** buffer) override;
    void Initialise() override;
    void Reserved4() override {}
    bool IsPackedDataActive() override;
    void SetPackedDataActive(bool active) override;
    void Release(int flags) override;

private:
    struct EntryPos {
        uint64_t directoryOffset = 0;
        uint64_t fileNumber = 0;
    };

    // Pack lookups; the caller holds the lock.
    bool OpenPackLocked();
    void ClosePackLocked();
    // 1 read, 0 not in the pack, -1 in the pack but unreadable.
    int ReadFromPackLocked(const std::string& name, void** buffer, uint32_t* size);

    std::mutex mutex_;
    std::string root_;
    bool packedActive_ = false;
    void* pack_ = nullptr; // unzFile
    uint64_t packLength_ = 0;
    bool packTried_ = false;
    std::unordered_map<std::string, EntryPos> index_;
};
