// Plug-in module loading and the data-file hooks.
#include "support/plugin_modules.h"

#include "modules/vfs/vfs_interface.h"
#include "platform/module_loader.h"
#include "platform/system.h"

#include <atomic>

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
    return vfs ? vfs->ReadFile(name, size) : nullptr;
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
