// Test support: files kept in memory and served through the engine's load and free hooks, with the names
// asked for recorded in order.
#pragma once

#include "engine/qel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class MemoryFiles {
public:
    static std::map<std::string, std::string>& Files() {
        static std::map<std::string, std::string> files;
        return files;
    }
    // Names asked of the load hook, in order.
    static std::vector<std::string>& Reads() {
        static std::vector<std::string> reads;
        return reads;
    }
    static void* Load(const char* name, uint32_t* size) {
        const std::string key = name ? name : "";
        Reads().push_back(key);
        auto it = Files().find(key);
        if (it == Files().end())
            return nullptr;
        void* buffer = std::malloc(it->second.size() + 1);
        std::memcpy(buffer, it->second.data(), it->second.size());
        if (size)
            *size = static_cast<uint32_t>(it->second.size());
        return buffer;
    }
    static void Free(void* buffer) { std::free(buffer); }

    // Empties both lists and installs the hooks on the engine.
    static void InstallMemoryFiles(Qel* engine) {
        Files().clear();
        Reads().clear();
        engine->System_SetLoadHook(QEL_LOADHOOK, &Load);
        engine->System_SetFreeHook(QEL_FREEHOOK, &Free);
    }
};
