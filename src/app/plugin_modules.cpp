// Plug-in module loading and the data-file hooks.
#include "app/plugin_modules.h"

void LoadPluginModules() {}

void* VfsReadFile(const char*, uint32_t*) { return nullptr; }

void VfsFreeFile(void*) {}
