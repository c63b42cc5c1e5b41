// A stand-in sound library of another version, for the engine's version check.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) uint32_t BASS_GetVersion() {
    return 0x02040000;
}
