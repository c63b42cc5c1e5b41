// The stand-in module: a name that starts with '<' is its own file text (handed out without a terminator
// and followed by stray bytes); every other name is missing.
#include "fake_vfs.h"

#include <cstdlib>
#include <cstring>

namespace {

// Serves file text from memory and remembers how it was called. ReadFile returns a malloc'd copy,
// which FreeFile frees after noting both pointers. GetModuleDescription hands out one static
// instance, so counts and flags carry over between tests in a process.
class CFakeVfs final : public IFakeVfs {
public:
    void* ReadFile(const char* name, uint32_t* size) override {
        if (!name || name[0] != '<')
            return nullptr;
        static const char kStray[] = "<Stray/>";
        size_t length = std::strlen(name);
        char* data = static_cast<char*>(std::malloc(length + sizeof(kStray)));
        std::memcpy(data, name, length);
        // For "<A/>" the block holds 4 + 9 bytes but the reported size is 4, so a reader that
        // ignores the size runs on into the stray text.
        std::memcpy(data + length, kStray, sizeof(kStray));
        if (size)
            *size = static_cast<uint32_t>(length);
        return data;
    }
    void Reserved1() override {}
    void FreeFile(void** buffer) override {
        freedAddress_ = buffer;
        // Noted before the free clears the caller's pointer; it may be compared afterwards, not
        // followed.
        freedBuffer_ = buffer ? *buffer : nullptr;
        if (buffer) {
            std::free(*buffer);
            *buffer = nullptr;
        }
    }
    void Initialise() override { ++initialised_; }
    void Reserved4() override {}
    bool IsPackedDataActive() override { return packed_; }
    void SetPackedDataActive(bool active) override { packed_ = active; }
    void Release(int) override {}
    int InitialiseCount() override { return initialised_; }
    void** LastFreedAddress() override { return freedAddress_; }
    void* LastFreedBuffer() override { return freedBuffer_; }

private:
    int initialised_ = 0;
    bool packed_ = true;
    void** freedAddress_ = nullptr;
    void* freedBuffer_ = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void* GetModuleDescription() {
    static CFakeVfs module;
    // Converted to the interface first, because void* must be cast back to exactly that type.
    return static_cast<IVfsModule*>(static_cast<IFakeVfs*>(&module));
}
