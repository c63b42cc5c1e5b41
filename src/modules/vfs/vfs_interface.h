// The interface object of the file-system plug-in module, with its operations in their fixed positions.
#pragma once

#include <cstdint>

class IVfsModule {
public:
    // 0: a new buffer (C allocator) with the whole file, or null when missing; *size gets the byte count.
    virtual void* ReadFile(const char* name, uint32_t* size) = 0;
    // 1: no operation.
    virtual void Reserved1() = 0;
    // 2: frees a buffer that ReadFile returned and clears the pointer.
    virtual void FreeFile(void** buffer) = 0;
    // 3: called once after the interface was obtained.
    virtual void Initialise() = 0;
    // 4: no operation.
    virtual void Reserved4() = 0;
    // 5: true when the packed game data is to be used.
    virtual bool IsPackedDataActive() = 0;
    // 6: turns the use of the packed data on or off.
    virtual void SetPackedDataActive(bool active) = 0;
    // 7: called once at shutdown (with 1); the interface is not used afterwards.
    virtual void Release(int flags) = 0;

protected:
    // Not virtual: the operations above must keep their positions. The module owns the object.
    ~IVfsModule() = default;
};

// The module's one export, looked up by this name.
extern "C" {
using GetModuleDescriptionFunc = void* (*)();
}
constexpr const char* kModuleDescriptionExport = "GetModuleDescription";
