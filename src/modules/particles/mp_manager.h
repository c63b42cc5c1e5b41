// The particle library's process-wide manager: the emitter table behind the handles, the loading of
// effect files held in memory, duplication and deletion, and the atlas pages of the texture frames.
#pragma once

#include "modules/particles/effect_file.h"
#include "modules/particles/magic.h"
#include "modules/particles/mp_emitter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MP_Atlas;
class MP_Device;
class MP_Platform;

class MP_Manager {
public:
    static MP_Manager& GetInstance();

    // positionMode: 0 forces the position and direction modes of every loaded emitter off, 1 on, 2 keeps
    // the modes of its file. interpolation: updates use the time they are given (the only way here).
    void Initialization(MP_Platform* platform, int interpolation, int loopMode, int positionMode,
                        int atlasWidth, int atlasHeight, int frameStep, float atlasScale, float scaleStep,
                        bool copyMode);
    // The device that makes the atlas pages (not owned); null draws nothing.
    void SetDevice(MP_Device* device) { device_ = device; }
    MP_Device* GetDevice() const { return device_; }
    MP_Platform* GetPlatform() const { return platform_; }

    // Adds the emitters of an effect file held in memory, stopped. MAGIC_SUCCESS, or MAGIC_ERROR with
    // nothing added (GetLastError says why). GetLoadedEmitter then names the emitter added last.
    int LoadEmittersFromFileInMemory(const void* data, size_t size);
    HM_EMITTER GetLoadedEmitter() const { return lastLoaded_; }
    const std::string& GetLastError() const { return lastError_; }

    // Places the texture frames of emitters that have none yet into the atlas pages.
    void RefreshAtlas();
    // Makes new pages and loads every frame again (after the device was lost).
    void RestoreAtlas();
    void CloseFiles() {}

    // A handle's low bits are its slot in the emitter table and its high bits count the emitters the
    // slot held before, so a handle kept past its emitter's deletion names no emitter, even once the
    // slot holds another.
    static constexpr int kHandleSlotBits = 20;
    static constexpr uint32_t kHandleSlotMask = (1u << kHandleSlotBits) - 1u;
    static constexpr uint32_t kHandleUseMask = (1u << (31 - kHandleSlotBits)) - 1u;
    static std::size_t SlotOf(HM_EMITTER handle);

    MP_Emitter* GetEmitter(HM_EMITTER handle) const;
    // A new, independent copy of an emitter; -1 for a handle without an emitter or a full table. The
    // slots of deleted emitters are given out again.
    HM_EMITTER DuplicateEmitter(HM_EMITTER handle);
    bool DeleteEmitter(HM_EMITTER handle);
    int GetEmitterCount() const;

    // Forgets every emitter, frame and atlas page, and the settings (the state of a fresh process).
    void Destroy();

    int GetAtlasWidth() const { return atlasWidth_; }
    int GetAtlasHeight() const { return atlasHeight_; }
    int GetAtlasCount() const { return static_cast<int>(pages_.size()); }
    MP_Atlas* GetAtlas(int index) const;

private:
    struct Frame {
        int page = -1;
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Page {
        std::unique_ptr<MP_Atlas> atlas;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    bool PlaceFrame(const std::string& texture, int width, int height, Frame* out);
    void LoadFrameImage(const std::string& texture, const Frame& frame);
    void AssignFrame(MP_Emitter& emitter);
    // The handle the next Add gives: a freed slot when there is one, else a new one at the end; -1 when
    // the table is full.
    HM_EMITTER NextHandle() const;
    HM_EMITTER Add(std::unique_ptr<MP_Emitter> emitter);

    MP_Platform* platform_ = nullptr;
    MP_Device* device_ = nullptr;
    int loopMode_ = 1;
    int positionMode_ = 2;
    int atlasWidth_ = 1024;
    int atlasHeight_ = 1024;
    int frameStep_ = 1;
    float atlasScale_ = 1.0f;
    float scaleStep_ = 0.1f;
    bool copyMode_ = true;

    std::vector<std::unique_ptr<MP_Emitter>> emitters_; // by slot; null once deleted
    std::vector<uint32_t> uses_;                        // by slot: how often its emitter was deleted
    std::vector<std::size_t> freeSlots_;                // null slots, reused last freed first
    HM_EMITTER lastLoaded_ = -1;
    std::string lastError_;
    std::map<std::string, Frame> frames_; // by texture file name
    std::vector<Page> pages_;
};
