// Helpers of the particle library tests: effect texts and a device whose atlas pages record their calls.
#pragma once

#include "modules/particles/effect_file.h"
#include "modules/particles/mp_device.h"
#include "modules/particles/mp_manager.h"

#include <memory>
#include <string>
#include <vector>

// One emitter with the given lines between its texture and its end.
inline std::string EffectText(const std::string& settings, const std::string& texture = "spark.png 16 16") {
    // Several settings are passed as one string with line breaks between them. Empty settings
    // leave a blank line, which the reader has to accept.
    return "particles 1\nemitter test\ntexture " + texture + "\n" + settings + "\nend\n";
}

// Parses one effect without the manager. Returns null if the text is refused, and the error
// message is then lost.
inline std::shared_ptr<const MP_EmitterDesc> EffectDesc(const std::string& settings) {
    std::vector<MP_EmitterDesc> out;
    std::string error;
    const std::string text = EffectText(settings);
    if (!MP_ReadEffectFile(text.data(), text.size(), out, error))
        return nullptr;
    return std::make_shared<const MP_EmitterDesc>(out.front());
}

class RecordingAtlas : public MP_Atlas {
public:
    RecordingAtlas(int w, int h, const char* file) : MP_Atlas(w, h, file) {}
    // Entry i of frames and of files belong to the same call. The name is copied into a string
    // because the pointer kept in frames may not outlive the call.
    void LoadFrame(const MP_ATLAS_CHANGE& change) override {
        frames.push_back(change);
        files.push_back(change.file ? change.file : "");
    }
    void CleanRectangle(int, int, int, int) override {}
    // The three lists grow together, one entry per particle. A null limit is stored as -1, and the
    // blend is whatever SetIntense set last.
    void DrawParticle(const MP_VERTEX_RECORD& v, const int* limit) override {
        drawn.push_back(v);
        limits.push_back(limit ? *limit : -1);
        blends.push_back(intense);
    }
    void SetIntense(bool on) override { intense = on; }
    void Destroy() override { ++destroyed; }

    std::vector<MP_ATLAS_CHANGE> frames;
    std::vector<std::string> files;
    std::vector<MP_VERTEX_RECORD> drawn;
    std::vector<int> limits;
    std::vector<bool> blends;
    bool intense = false;
    int destroyed = 0;
};

class RecordingDevice : public MP_Device {
public:
    RecordingDevice() : MP_Device(640, 480) {}
    MP_Atlas* NewAtlas(int w, int h, const char* file) override {
        auto* atlas = new RecordingAtlas(w, h, file);
        pages.push_back(atlas);
        return atlas;
    }
    // Reports a loss once and clears it, so a test sets the flag again for each loss.
    bool IsLost() override {
        const bool was = lost;
        lost = false;
        return was;
    }
    bool Create() override {
        ++created;
        return true;
    }
    std::vector<RecordingAtlas*> pages; // owned by the manager
    bool lost = false;
    int created = 0;
};
