// A stand-in file-system module for the controller tests: every name is read from the folder named by the
// environment variable QEL_CONTROLLER_VFS_ROOT, with "\" read as "/"; names the folder lacks are missing.
#include "modules/vfs/vfs_interface.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CFolderVfs final : public IVfsModule {
public:
    // A non-null result is a malloc block that the caller hands back to FreeFile. A null name, an
    // unset root, a file that does not open or a failed allocation gives null and leaves *size as
    // it was.
    void* ReadFile(const char* name, uint32_t* size) override {
        const char* root = std::getenv("QEL_CONTROLLER_VFS_ROOT");
        if (!name || !root)
            return nullptr;
        std::string path = std::string(root) + "/" + name;
        // The root goes through the same loop as the name: root "/data" and name "a\b.txt" open
        // "/data/a/b.txt".
        for (char& c : path)
            if (c == '\\')
                c = '/';
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return nullptr;
        std::string bytes;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, n);
        std::fclose(file);
        // The extra byte holds a terminator that the reported size leaves out. It also makes an
        // empty file a one-byte block with size 0, distinct from the null of a missing one.
        char* data = static_cast<char*>(std::malloc(bytes.size() + 1));
        if (!data)
            return nullptr;
        std::copy(bytes.begin(), bytes.end(), data);
        data[bytes.size()] = '\0';
        if (size)
            *size = static_cast<uint32_t>(bytes.size());
        return data;
    }
    void Reserved1() override {}
    void FreeFile(void** buffer) override {
        // Clearing the caller's pointer makes a second call harmless, since free accepts null.
        if (buffer) {
            std::free(*buffer);
            *buffer = nullptr;
        }
    }
    void Initialise() override {}
    void Reserved4() override {}
    bool IsPackedDataActive() override { return false; }
    void SetPackedDataActive(bool) override {}
    void Release(int) override {}
};

} // namespace

extern "C" __attribute__((visibility("default"))) void* GetModuleDescription() {
    // The cast to the interface comes before the conversion to void*, so the pointer that leaves
    // is that of the IVfsModule part.
    static CFolderVfs module;
    return static_cast<IVfsModule*>(&module);
}
