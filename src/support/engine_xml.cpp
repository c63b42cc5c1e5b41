// XML documents read through the engine's resource reader.
#include "support/engine_xml.h"

#include "engine/qel.h"

#include <tinyxml.h>

#include <string>

bool LoadXmlThroughEngine(const char* path, TiXmlDocument& document) {
    if (!path)
        return false;
    Qel* qel = CreateEngine(QEL_VERSION);
    uint32_t size = 0;
    void* buffer = qel->Resource_ReadFile(path, &size);
    if (!buffer) {
        qel->Release();
        return false;
    }
    // The file's bytes carry no terminator: the parser gets a terminated copy of exactly those bytes.
    std::string text(static_cast<const char*>(buffer), size);
    qel->Resource_FreeFile(buffer);
    qel->Release();
    document.Parse(text.c_str());
    return !document.Error();
}
