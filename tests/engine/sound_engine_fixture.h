// Shared fixture of the engine sound tests: a fresh engine whose files come from a load hook.
#pragma once

#include "fixtures/engine_fixture.h"
#include "fixtures/virtual_clock.h"
#include "modules/sound_test_support.h"

#include "engine/sound_area.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace soundtest {

// Files served by the load hook, and what it handed out and got back.
inline std::mutex g_filesLock;
inline std::map<std::string, std::vector<uint8_t>> g_files;
inline std::vector<void*> g_handedOut;
inline std::vector<void*> g_freed;
inline std::atomic<int> g_reads{0};

inline void* LoadHook(const char* name, uint32_t* size) {
    ++g_reads;
    std::lock_guard<std::mutex> guard(g_filesLock);
    auto it = g_files.find(name ? name : "");
    if (it == g_files.end())
        return nullptr;
    void* copy = std::malloc(it->second.size());
    std::memcpy(copy, it->second.data(), it->second.size());
    *size = static_cast<uint32_t>(it->second.size());
    g_handedOut.push_back(copy);
    return copy;
}

inline void FreeHook(void* buffer) {
    std::lock_guard<std::mutex> guard(g_filesLock);
    g_freed.push_back(buffer);
    std::free(buffer);
}

// Returns 0 like a library that cannot take the data as a sample.
inline uint32_t RefuseSample(int, const void*, uint64_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class EngineSound : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_files.clear();
        g_handedOut.clear();
        g_freed.clear();
        g_reads = 0;
        engine->System_SetLoadHook(QEL_LOADHOOK, &LoadHook);
        engine->System_SetFreeHook(QEL_FREEHOOK, &FreeHook);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        engine->Sound_Done();
        EngineTest::TearDown();
    }
    // Starts sound on an audio driver that cannot open, so the library runs on its no-sound device.
    void StartSilent() {
        setenv("SDL_AUDIODRIVER", "qel-no-such-driver", 1);
        ASSERT_TRUE(engine->Sound_Init());
        ASSERT_TRUE(engine->sound->silent);
    }
    // The engine's clock, which the no-sound device follows: it moves only when a test moves it.
    ScopedVirtualClock clock;
    uint32_t Render(uint32_t frames) {
        auto render = reinterpret_cast<PFN_QelSound_Render>(
            platform::GetModuleSymbol(engine->sound->module, "QelSound_Render"));
        std::vector<int16_t> out(frames * 2);
        return render ? render(out.data(), frames) : 0;
    }
};

} // namespace soundtest
