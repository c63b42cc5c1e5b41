// Lookup of a key in a game's parameter strings.
#include "schemas/game_param_strings.h"

// Scans the entries in order and stops at the first one containing key. An empty key matches the
// first entry, so "a:5:3" then gives "5:3".
std::string GetGameParamValue(const std::vector<std::string>& params, const std::string& key) {
    for (const std::string& entry : params) {
        std::size_t at = entry.find(key);
        if (at == std::string::npos) {
            continue;
        }
        std::size_t colon = entry.find(':', at + key.size());
        if (colon == std::string::npos) {
            return std::string();
        }
        return entry.substr(colon + 1);
    }
    return std::string();
}
