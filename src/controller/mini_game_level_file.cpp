// Reading the mini-games mode's level list.
#include "controller/mini_game_level_file.h"

#include "controller/controller_log.h"
#include "controller/game_factory.h"
#include "controller/location_sequence.h"
#include "platform/data_paths.h"
#include "support/data_xml.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace {

std::string Text(const TiXmlElement* level, const char* name) {
    const TiXmlElement* e = level->FirstChildElement(name);
    const char* text = e ? e->GetText() : nullptr;
    return text ? text : "";
}

void Log(const std::string& text) {
    ControllerLog("%s", text.c_str());
}

// A file name from the level list: kept only when it stays inside the data root.
std::string DataName(const TiXmlElement* level, const char* name) {
    std::string value = Text(level, name);
    if (!value.empty() && !platform::IsDataPath(value)) {
        Log("mini-games level list: the " + std::string(name) + " \"" + value + "\" is outside the data");
        value.clear();
    }
    return value;
}

// A whole number of the level, read as atoi reads it (leading blanks, a sign, the digits up to the first
// other character; no digits read as 0); false when the number lies outside the range of an int.
bool ReadWholeNumber(const std::string& text, int& value) {
    errno = 0;
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

// The level's pieces in their order; false when their places are not 0 to n-1 each once.
bool ReadPieces(const TiXmlElement* level, std::vector<TMiniGamePiece>& pieces) {
    const TiXmlElement* list = level->FirstChildElement("pieces");
    if (!list)
        return true;
    for (const TiXmlElement* e = list->FirstChildElement("piece"); e; e = e->NextSiblingElement("piece")) {
        TMiniGamePiece piece;
        piece.name = e->GetText() ? e->GetText() : "";
        const char* place = e->Attribute("place");
        char* end = nullptr;
        const long value = place ? std::strtol(place, &end, 10) : -1;
        if (!place || *end != '\0' || value < 0 || value > 1000)
            return false;
        piece.place = static_cast<int>(value);
        pieces.push_back(std::move(piece));
    }
    std::vector<bool> taken(pieces.size(), false);
    for (const TMiniGamePiece& piece : pieces) {
        const auto place = static_cast<size_t>(piece.place);
        if (place >= taken.size() || taken[place])
            return false;
        taken[place] = true;
    }
    return true;
}

} // namespace

bool LoadMiniGameLevels(const char* path, CMiniGameLevelList& list) {
    list.levels.clear();
    TiXmlDocument document;
    if (!path || !LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "MiniGameLevels")
        return false;
    for (const TiXmlElement* e = root->FirstChildElement("level"); e; e = e->NextSiblingElement("level")) {
        TMiniGameLevel level;
        level.title = Text(e, "title");
        level.help_text = Text(e, "help_text");
        level.help_sprite = Text(e, "help_sprite");
        level.background_sprite = Text(e, "background_sprite");
        level.resource_script = DataName(e, "resources");
        level.scene_path = DataName(e, "scene");
        const std::string timeLimit = Text(e, "time_limit");
        const double seconds = std::atof(timeLimit.c_str());
        // The time left is shown and counted in whole seconds: a limit that is not a number in range
        // could not be (and would never run out).
        if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxMiniGameLevelSeconds) {
            Log("mini-games level list \"" + std::string(path) + "\": the time_limit \"" + timeLimit +
                "\" is outside 0 to " + std::to_string(static_cast<int>(kMaxMiniGameLevelSeconds)) +
                "; the level is left out");
            continue;
        }
        level.time_limit = static_cast<float>(seconds);
        level.remaining_time = level.time_limit;
        // Like every other number of the list, a key or flag an int cannot hold leaves the level out.
        int flag = 0;
        const std::string flagText = Text(e, "flag");
        const std::string keyText = Text(e, "key");
        const bool flagRead = ReadWholeNumber(flagText, flag);
        if (!flagRead || !ReadWholeNumber(keyText, level.key)) {
            Log("mini-games level list \"" + std::string(path) + "\": the " + (flagRead ? "key" : "flag") +
                " \"" + (flagRead ? keyText : flagText) +
                "\" is outside -2147483648 to 2147483647; the level is left out");
            continue;
        }
        level.flag = flag != 0 ? 1 : 0;
        const std::string type = Text(e, "game_type");
        level.game_type = -1;
        if ((!type.empty() && !ReadWholeNumber(type, level.game_type)) || level.game_type < -1 ||
            level.game_type > kMaxGameType) {
            Log("mini-games level list \"" + std::string(path) + "\": the game_type \"" + type +
                "\" is no game type; the level is left out");
            continue;
        }
        if (!ReadPieces(e, level.pieces)) {
            Log("mini-games level list \"" + std::string(path) + "\": the pieces of \"" + level.title +
                "\" do not take each place from 0 once; the level is left out");
            continue;
        }
        list.levels.push_back(std::move(level));
    }
    return true;
}
