// Resource files, packs, folder listings and ini values.
#include "engine/qel_impl.h"
#include "engine/resource_area.h"

#include <string>

void* Qel_Impl::Resource_ReadFile(const char*, uint32_t*) { return nullptr; }
void Qel_Impl::Resource_FreeFile(void* buffer) {
    if (freeHook)
        freeHook(buffer);
}
bool Qel_Impl::Resource_OpenPack(const char*, const char*) { return false; }
void Qel_Impl::Resource_ClosePack(const char*) {}
void Qel_Impl::Resource_CloseAllPacks() {}
const char* Qel_Impl::Resource_GetFullPath(const char* filename) {
    // Each thread keeps its own result, so concurrent callers never share one buffer.
    thread_local std::string path;
    std::string name = filename ? filename : "";
    path = !name.empty() && name[0] == '/' ? name : programFolder + name;
    return path.c_str();
}
const char* Qel_Impl::Resource_FindFiles(const char*) { return nullptr; }
const char* Qel_Impl::Resource_FindFolders(const char*) { return nullptr; }
void Qel_Impl::Resource_EndListing() {}
void Qel_Impl::Ini_WriteInt(const char*, const char*, int) {}
int Qel_Impl::Ini_ReadInt(const char*, const char*, int def) { return def; }
void Qel_Impl::Ini_WriteFloat(const char*, const char*, float) {}
float Qel_Impl::Ini_ReadFloat(const char*, const char*, float def) { return def; }
void Qel_Impl::Ini_WriteString(const char*, const char*, const char*) {}
const char* Qel_Impl::Ini_ReadString(const char*, const char*, const char* def) { return def; }
