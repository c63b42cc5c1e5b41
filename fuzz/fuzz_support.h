// Shared by the fuzz targets: one engine for the whole run (so each input does not build and tear one
// down), files served from memory through its load hook, and a scratch file for readers that take a path.
#pragma once

#include "engine/qel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace fuzz {

// Names the load hook serves, and their bytes.
inline std::map<std::string, std::string>& MemoryFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

// What the load hook serves for every name MemoryFiles() does not hold, while set (so a catalogue's
// entries, whatever they name, reach the reader of the files it names).
inline std::optional<std::string>& OtherFiles() {
    static std::optional<std::string> other;
    return other;
}

inline void* LoadFromMemory(const char* name, uint32_t* size) {
    auto it = MemoryFiles().find(name ? name : "");
    const std::string* bytes = nullptr;
    if (it != MemoryFiles().end())
        bytes = &it->second;
    else if (OtherFiles())
        bytes = &*OtherFiles();
    if (!bytes)
        return nullptr;
    void* buffer = std::malloc(bytes->size() + 1);
    std::memcpy(buffer, bytes->data(), bytes->size());
    static_cast<char*>(buffer)[bytes->size()] = 0;
    if (size)
        *size = static_cast<uint32_t>(bytes->size());
    return buffer;
}

// Forgets every file served from memory.
inline void ClearFiles() {
    MemoryFiles().clear();
    OtherFiles().reset();
}

// The input split at its first zero byte: what comes before, and what follows (empty without one).
inline std::pair<std::string, std::string> SplitAtZero(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t zero = bytes.find('\0');
    if (zero == std::string::npos)
        return {bytes, std::string()};
    return {bytes.substr(0, zero), bytes.substr(zero + 1)};
}

// Serves an input as files: what comes before its first zero byte under `name`, what follows as the
// named files a reader may ask for next. Returns the first part.
inline std::string ServeInput(const std::string& name, const uint8_t* data, size_t size) {
    auto [file, named] = SplitAtZero(data, size);
    MemoryFiles()[name] = file;
    OtherFiles() = std::move(named);
    return file;
}

inline void FreeFromMemory(void* buffer) {
    std::free(buffer);
}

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
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);            \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

} // namespace fuzz
