// Fixture of the media tests: a fresh engine whose files come from memory, whose sound library is a
// scriptable fake mixer, and whose frame timer the test moves by hand.
#pragma once

#include "engine/memory_files.h"
#include "engine/qel_impl.h"
#include "engine/resource_fixtures.h"
#include "engine/sound_area.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/working_folder.h"
#include "media/sound_manager.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mediatest {

// What the fake sound library knows: samples by handle, channels by handle.
struct FakeChannel {
    uint32_t sample = 0;
    uint32_t state = 0; // 0 stopped, 1 playing, 3 paused
    int volume = -1;
    uint32_t flags = 0;
};

struct FakeMixer {
    std::recursive_mutex lock;
    std::map<uint32_t, std::string> samples; // handle -> bytes of the file
    std::vector<uint32_t> freedSamples;
    std::map<uint32_t, FakeChannel> channels;
    uint32_t nextSample = 100;
    uint32_t nextChannel = 1000;
    // Channel requests that are refused (0 returned) before channels are handed out again.
    int refuseChannels = 0;
    // Sample loads block until released (to hold the music loader thread inside its load).
    bool refuseSamples = false;
};

inline FakeMixer& Mixer() {
    static FakeMixer mixer;
    return mixer;
}

inline uint32_t SampleLoad(int, const void* file, uint64_t, uint32_t length, uint32_t, uint32_t) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    if (Mixer().refuseSamples)
        return 0;
    uint32_t handle = Mixer().nextSample++;
    Mixer().samples[handle] = std::string(static_cast<const char*>(file), length);
    return handle;
}
inline int SampleFree(uint32_t sample) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    Mixer().freedSamples.push_back(sample);
    Mixer().samples.erase(sample);
    return 1;
}
inline uint32_t SampleGetChannel(uint32_t sample, int) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    if (Mixer().refuseChannels > 0) {
        --Mixer().refuseChannels;
        return 0;
    }
    if (!Mixer().samples.count(sample))
        return 0;
    uint32_t handle = Mixer().nextChannel++;
    Mixer().channels[handle].sample = sample;
    return handle;
}
inline uint32_t ChannelSetFlags(uint32_t handle, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    Mixer().channels[handle].flags = flags;
    return 1;
}
inline int ChannelSetAttributes(uint32_t handle, int, int volume, int) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    if (volume >= 0 && Mixer().channels.count(handle))
        Mixer().channels[handle].volume = volume;
    return 1;
}
inline int ChannelPlay(uint32_t handle, int) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    if (Mixer().channels.count(handle))
        Mixer().channels[handle].state = 1;
    return 1;
}
inline int ChannelPause(uint32_t handle) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    if (Mixer().channels.count(handle))
        Mixer().channels[handle].state = 3;
    return 1;
}
inline int ChannelStop(uint32_t handle) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    if (Mixer().channels.count(handle))
        Mixer().channels[handle].state = 0;
    return 1;
}
inline uint32_t ChannelIsActive(uint32_t handle) {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    auto found = Mixer().channels.find(handle);
    return found == Mixer().channels.end() ? 0 : found->second.state;
}
inline uint64_t ChannelGetLength(uint32_t) {
    return 400;
}
inline uint64_t ChannelGetPosition(uint32_t) {
    return 100;
}
inline float Bytes2Seconds(uint32_t, uint64_t pos) {
    return static_cast<float>(pos) / 100.0f;
}
inline int Nop() {
    return 1;
}

// Forgets every sample and channel of the fake mixer and its refusals.
inline void ClearFakeMixer() {
    FakeMixer& mixer = Mixer();
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    mixer.samples.clear();
    mixer.freedSamples.clear();
    mixer.channels.clear();
    mixer.refuseChannels = 0;
    mixer.refuseSamples = false;
}

// Installs the fake mixer as the engine's sound library.
inline void InstallFakeMixer(Qel_Impl* engine) {
    qelSoundFunctions& bass = engine->sound->bass;
    bass.SampleLoad = &SampleLoad;
    bass.SampleFree = &SampleFree;
    bass.SampleGetChannel = &SampleGetChannel;
    bass.ChannelSetFlags = &ChannelSetFlags;
    bass.ChannelSetAttributes = &ChannelSetAttributes;
    bass.ChannelPlay = &ChannelPlay;
    bass.ChannelPause = &ChannelPause;
    bass.ChannelStop = &ChannelStop;
    bass.ChannelIsActive = &ChannelIsActive;
    bass.ChannelGetLength = &ChannelGetLength;
    bass.ChannelGetPosition = &ChannelGetPosition;
    bass.ChannelBytes2Seconds = &Bytes2Seconds;
    bass.Start = &Nop;
    bass.Pause = &Nop;
    bass.Stop = &Nop;
    engine->sound->silent = false;
    // Any non-null value marks the library as loaded; RemoveFakeMixer puts null back before the engine goes.
    engine->sound->module = &Mixer();
}

inline void RemoveFakeMixer(Qel_Impl* engine) {
    engine->sound->module = nullptr;
    engine->sound->bass = qelSoundFunctions();
}

// The in-memory files of the load hook.
inline std::map<std::string, std::string>& Files() {
    return MemoryFiles::Files();
}

// A host whose answers the test sets.
struct FakeSoundHost : ISoundHost {
    bool profile = true;
    TSoundVolumes volumes{60, 50, 40, 30, 20};
    bool menuVisible = false;
    std::string topDialog;
    std::vector<std::string> tracks;
    std::vector<float> pauses;

    bool GetProfileVolumes(TSoundVolumes& out) override {
        if (profile)
            out = volumes;
        return profile;
    }
    bool IsMenuDialogVisible() override { return menuVisible; }
    std::string GetTopDialogName() override { return topDialog; }
    void GetLocationMusic(std::vector<std::string>& t, std::vector<float>& p) override {
        t = tracks;
        p = pauses;
    }
};

} // namespace mediatest

class MediaTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data reader takes names from the working folder first: an empty one, so that the files come
        // from memory alone whatever folder the test was started in.
        workingFolder.emplace(emptyFolder.Path());
        MemoryFiles::InstallMemoryFiles(engine);
        mediatest::ClearFakeMixer();
    }
    void TearDown() override {
        g_SoundManager.Reset();
        mediatest::RemoveFakeMixer(engine);
        EngineTest::TearDown();
        workingFolder.reset();
    }
    TempFolder emptyFolder;
    std::optional<CWorkingFolder> workingFolder;
    // Installs the fake mixer as the engine's sound library.
    void UseFakeMixer() { mediatest::InstallFakeMixer(engine); }
    // One frame of the given length on timer 0.
    void Frame(float dt) {
        engine->timers[0].delta = dt;
        engine->timers[0].time += dt;
    }
    static void EndChannel(int channel) {
        std::lock_guard<std::recursive_mutex> guard(mediatest::Mixer().lock);
        mediatest::Mixer().channels[static_cast<uint32_t>(channel)].state = 0;
    }
    static int VolumeOf(int channel) {
        std::lock_guard<std::recursive_mutex> guard(mediatest::Mixer().lock);
        return mediatest::Mixer().channels[static_cast<uint32_t>(channel)].volume;
    }
};
