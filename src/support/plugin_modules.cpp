// Plug-in module loading and the data-file hooks.
#include "support/plugin_modules.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "modules/vfs/vfs_interface.h"
#include "modules/vfs/vfs_module.h"
#include "modules/vfs/zip_pack.h"
#include "platform/data_paths.h"
#include "platform/module_loader.h"
#include "platform/system.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

std::atomic<IVfsModule*> g_vfs{nullptr};

// The module's interface object, or null when the module or its export is missing. A module that gives
// no interface is unloaded again; one that does stays loaded for the rest of the run.
void* ObtainInterface(const std::string& path) {
    void* module = platform::LoadModule(path);
    if (!module)
        return nullptr;
    auto describe = reinterpret_cast<GetModuleDescriptionFunc>(
        platform::GetModuleSymbol(module, kModuleDescriptionExport));
    void* object = describe ? describe() : nullptr;
    if (!object)
        platform::FreeModule(module);
    return object;
}

// A read the plug-in answered with nothing, while its pack is in use: when the pack holds the entry but
// refuses it (sizes that cannot be real, damaged data), the log names the pack, the entry and what is
// wrong, once for each name. Other misses cost one look at the pack each name, and no line.
void TellRefusedPackEntry(const char* name) {
    if (!name || !*name || name[0] == '/' || name[0] == '\\')
        return;
    static std::mutex mutex;
    static std::set<std::string> looked;
    std::lock_guard<std::mutex> lock(mutex);
    if (!looked.insert(PackEntryKey(name)).second)
        return;
    std::string pack;
    if (!platform::FindDataPath(platform::ProgramFolder() + CVfsModule::kPackName, &pack))
        return;
    void* buffer = nullptr;
    uint32_t size = 0;
    std::string problem;
    PackReadResult result = ReadPackEntry(pack, PackEntryKey(name), "", &buffer, &size, &problem);
    if (result == PackReadResult::Found)
        std::free(buffer);
    if (result != PackReadResult::Failed)
        return;
    EngineRef qel = EngineRef::RunningOnly();
    if (qel)
        qel->System_WriteLog("Pack %s: entry %s refused: %s", CVfsModule::kPackName, name, problem.c_str());
}

} // namespace

void LoadPluginModules() {
    LoadPluginModulesFrom(platform::ProgramFolder());
}

void LoadPluginModulesFrom(const std::string& folder) {
    if (!g_vfs.load()) {
        if (auto* vfs = static_cast<IVfsModule*>(ObtainInterface(folder + kVfsModuleFile))) {
            g_vfs.store(vfs);
            vfs->Initialise();
        }
    }
}

void* VfsReadFile(const char* name, uint32_t* size) {
    IVfsModule* vfs = g_vfs.load();
    if (!vfs)
        return nullptr;
    void* data = vfs->ReadFile(name, size);
    if (!data && vfs->IsPackedDataActive())
        TellRefusedPackEntry(name);
    return data;
}

void VfsFreeFile(void* buffer) {
    if (IVfsModule* vfs = g_vfs.load())
        vfs->FreeFile(&buffer);
}

IVfsModule* GetVfsInterface() {
    return g_vfs.load();
}

void ReleaseVfsInterface() {
    if (IVfsModule* vfs = g_vfs.exchange(nullptr))
        vfs->Release(1);
}
