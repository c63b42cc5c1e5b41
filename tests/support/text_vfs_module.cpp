// A stand-in file-system module for the loader tests: a name that starts with '<' is its own file text
// (handed out without a terminator, followed by stray bytes); every other name is missing.
#include "modules/vfs/vfs_interface.h"

#include <cstdlib>
#include <cstring>

namespace {

class CTextVfs final : public IVfsModule {
public:
    void* ReadFile(const char* name, uint32_t* size) override {
        if (name == nullptr || name[0] != '<') {
            return nullptr;
        }
        static const char kStray[] = "<Element><Token>stray</Token><Text>S</Text></Element></Localization>";
        std::size_t length = std::strlen(name);
        char* data = static_cast<char*>(std::malloc(length + sizeof kStray));
        std::memcpy(data, name, length);
        std::memcpy(data + length, kStray, sizeof kStray);
        if (size != nullptr) {
            *size = static_cast<uint32_t>(length);
        }
        return data;
    }
    void Reserved1() override {}
    void FreeFile(void** buffer) override {
        if (buffer != nullptr) {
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
    static CTextVfs module;
    return static_cast<IVfsModule*>(&module);
}
