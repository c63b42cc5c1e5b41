// Shared by the fuzz targets: one engine for the whole run (so each input does not build and tear one
// down), files served from memory through its load hook, and a scratch file for readers that take a path.
#pragma once

#include "engine/qel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace fuzz {

// Names the load hook serves, and their bytes.
inline std::map<std::string, std::string>& MemoryFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

inline void* LoadFromMemory(const char* name, uint32_t* size) {
    auto it = MemoryFiles().find(name ? name : "");
    if (it == MemoryFiles().end())
        return nullptr;
    void* buffer = std::malloc(it->second.size() + 1);
    std::memcpy(buffer, it->second.data(), it->second.size());
    static_cast<char*>(buffer)[it->second.size()] = 0;
    if (size)
        *size = static_cast<uint32_t>(it->second.size());
    return buffer;
}

inline void FreeFromMemory(void* buffer) { std::free(buffer); }

// The engine, made on first use and kept for the run; its log goes nowhere (no log file is set). Files are
// served only from MemoryFiles().
inline Qel* Engine() {
    static Qel* engine = [] {
        Qel* made = CreateEngine(QEL_VERSION);
        made->System_SetLoadHook(QEL_LOADHOOK, &LoadFromMemory);
        made->System_SetFreeHook(QEL_FREEHOOK, &FreeFromMemory);
        return made;
    }();
    return engine;
}

// A file of this process in the temporary folder, rewritten with the bytes on each call.
inline const std::string& ScratchFile(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/qel-fuzz-" + std::to_string(getpid()) + ".bin";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Stops the run as a crash does, so the fuzzer keeps the input, when a property does not hold.
#define FUZZ_CHECK(condition)                                                                              \
    do {                                                                                                   \
        if (!(condition)) {                                                                                \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);          \
            std::abort();                                                                                  \
        }                                                                                                  \
    } while (0)

} // namespace fuzz
