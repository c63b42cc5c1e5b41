// The module's export: the video player interface.
#include "modules/video/video_module.h"

extern "C" __attribute__((visibility("default"))) void* GetModuleDescription() {
    static CVideoModule module;
    return static_cast<IVideoModule*>(&module);
}
