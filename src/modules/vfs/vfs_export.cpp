// The module's export: the file-system interface over the data tree beside the program.
#include "modules/vfs/vfs_module.h"

#include "platform/system.h"

extern "C" __attribute__((visibility("default"))) void* GetModuleDescription() {
    static CVfsModule module(platform::ProgramFolder());
    return static_cast<IVfsModule*>(&module);
}
