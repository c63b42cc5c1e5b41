// The world's data-file reader and the data-root check for data-named paths.
#include "world/world_files.h"

#include "engine/qel.h"
#include "support/plugin_modules.h"

#include <tinyxml.h>

#include <cctype>

// Reads whole data files into strings, from the engine's reader first and the plug-in's second,
// and parses XML from those bytes. The existence test and the XML load share the same read, so
// they agree on which files are there. The path check works on the text alone and touches no file.
bool IsSafeDataPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\')
        return false;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        // Only a whole part is compared: "a/../b" is refused, while "a..b/c" passes.
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool ReadWorldFile(const std::string& path, std::string& bytes) {
    if (path.empty())
        return false;
    if (Qel* qel = CreateEngine(QEL_VERSION)) {
        uint32_t size = 0;
        void* data = qel->Resource_ReadFile(path.c_str(), &size);
        if (data) {
            bytes.assign(static_cast<const char*>(data), size);
            // The buffer goes back to the reader that made it, before the engine reference is
            // released.
            qel->Resource_FreeFile(data);
            qel->Release();
            return true;
        }
        qel->Release();
    }
    uint32_t size = 0;
    void* data = VfsReadFile(path.c_str(), &size);
    if (!data)
        return false;
    bytes.assign(static_cast<const char*>(data), size);
    VfsFreeFile(data);
    return true;
}

bool WorldFileExists(const std::string& path) {
    // This reads the full contents, so it costs as much as loading the file.
    std::string bytes;
    return ReadWorldFile(path, bytes);
}

bool LoadWorldXml(const std::string& path, TiXmlDocument& document) {
    std::string bytes;
    if (!ReadWorldFile(path, bytes))
        return false;
    document.Clear();
    document.ClearError();
    document.Parse(bytes.c_str());
    return true;
}
