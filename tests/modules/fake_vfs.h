// A stand-in file-system module for the loader tests: it counts its calls and records what it was given.
#pragma once

#include "modules/vfs/vfs_interface.h"

class IFakeVfs : public IVfsModule {
public:
    // Positions after the module's own operations.
    virtual int InitialiseCount() = 0;
    virtual void** LastFreedAddress() = 0;
    virtual void* LastFreedBuffer() = 0;

protected:
    ~IFakeVfs() = default;
};
