// dlopen-based module loading.
#include "platform/module_loader.h"

#include <dlfcn.h>

namespace platform {

void* LoadModule(const std::string& absolutePath, std::string* error) {
    if (absolutePath.empty() || absolutePath[0] != '/') {
        if (error)
            *error = "module path is not absolute: " + absolutePath;
        return nullptr;
    }
#ifdef QEL_SANITIZED
    // A module stays mapped after its close, so the leak checker can still name the code that allocated.
    void* module = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
#else
    void* module = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (!module && error) {
        const char* reason = dlerror();
        *error = reason ? reason : "cannot load module";
    }
    return module;
}

void* GetModuleSymbol(void* module, const char* name) {
    return module ? dlsym(module, name) : nullptr;
}

void FreeModule(void* module) {
    if (module)
        dlclose(module);
}

} // namespace platform
