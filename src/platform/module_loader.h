// Run-time loading of our own shared modules by absolute path.
#pragma once

#include <string>

namespace platform {

// Loads a module from an absolute path; null (and the reason in error) when it cannot be loaded.
// Relative names are refused so that no search path can substitute another file.
void* LoadModule(const std::string& absolutePath, std::string* error = nullptr);
void* GetModuleSymbol(void* module, const char* name);
void FreeModule(void* module);

} // namespace platform
