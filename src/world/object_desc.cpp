// Loaded object descriptions, reading object files, and the check that keeps data-named paths in the data.
#include "world/object_desc.h"

#include "support/data_xml.h"

#include <tinyxml.h>

// Keeps run-time records parallel to a description's state list, grown when first asked for, and
// fills descriptions from object files; growing the records or freeing masks advances the shared
// stamp.
uint64_t g_worldMaskStamp = 0;

TObjectDesc::~TObjectDesc() {
    FreeMasks();
}

TStateRuntime* TObjectDesc::Runtime(int i) {
    if (i < 0 || i >= static_cast<int>(states.size()))
        return nullptr;
    if (runtime.size() < states.size()) {
        // Growing can move the records, so pointers handed out earlier may no longer hold.
        runtime.resize(states.size());
        ++g_worldMaskStamp;
    }
    return &runtime[static_cast<size_t>(i)];
}

void TObjectDesc::FreeMasks() {
    ++g_worldMaskStamp;
    for (TStateRuntime& state : runtime)
        FreePixelMask(&state.mask);
}

bool LoadObjectFile(const std::string& path, THidingObjectDesc& desc) {
    if (path.empty())
        return false;
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.FirstChildElement();
    // The read's result is not consulted; the fields present afterwards decide.
    if (root)
        ReadXmlStruct(*root, desc);
    return !desc.name.empty() && (!desc.sprite.empty() || !desc.animation.empty());
}
