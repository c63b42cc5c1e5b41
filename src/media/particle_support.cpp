// Data-root reads, log lines and random numbers for the effects.
#include "media/particle_support.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "platform/data_paths.h"
#include "support/data_xml.h"

#include <tinyxml.h>

// Puts effect data reads behind the data-path check and passes log lines and random draws to an
// engine reference taken anew in each call.
bool ReadEffectDataFile(const std::string& path, std::string* text) {
    return platform::IsDataPath(path) && ReadDataBytes(path, *text);
}

bool LoadEffectXml(const std::string& path, TiXmlDocument& document) {
    if (!platform::IsDataPath(path)) {
        // A refused path empties the document, so a caller that reuses one cannot mistake the
        // previous file's tree for this one.
        document.Clear();
        return false;
    }
    return LoadXmlData(path, document) && document.RootElement() != nullptr;
}

// Null arguments become empty strings, because a %s in the format must not receive a null pointer.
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
