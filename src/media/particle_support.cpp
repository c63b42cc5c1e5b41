// Data-root reads, log lines and random numbers for the effects.
#include "media/particle_support.h"

#include "engine/qel.h"
#include "modules/particles/effect_file.h"
#include "platform/data_paths.h"
#include "support/engine_ref.h"
#include "support/plugin_modules.h"

#include <cstdlib>
#include <tinyxml.h>

bool ReadEffectDataFile(const std::string& path, std::string* text) {
    if (!MP_IsSafeRelativePath(path))
        return false;
    EngineRef qel;
    if (!qel)
        return false;
    void* buffer = nullptr;
    uint32_t size = 0;
    if (platform::ReadDataFile(qel->Resource_GetFullPath(path.c_str()), &buffer, &size)) {
        text->assign(static_cast<const char*>(buffer), size);
        std::free(buffer);
        return true;
    }
    buffer = VfsReadFile(path.c_str(), &size);
    if (!buffer)
        return false;
    text->assign(static_cast<const char*>(buffer), size);
    VfsFreeFile(buffer);
    return true;
}

bool LoadEffectXml(const std::string& path, TiXmlDocument& document) {
    std::string text;
    if (!ReadEffectDataFile(path, &text))
        return false;
    document.Clear();
    document.ClearError();
    document.Parse(text.c_str());
    return !document.Error() && document.RootElement() != nullptr;
}

void EffectLog(const char* format, const char* argument, const char* second) {
    EngineRef qel;
    if (qel)
        qel->System_WriteLog(format, argument ? argument : "", second ? second : "");
}

float EffectRandomFloat(float min, float max) {
    EngineRef qel;
    return qel ? qel->Random_NextFloat(min, max) : min;
}

int EffectRandomInt(int min, int max) {
    EngineRef qel;
    return qel ? qel->Random_NextInt(min, max) : min;
}
