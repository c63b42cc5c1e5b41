// The location sequence read from the global map file, and the mini-games level list.
#include "controller/location_sequence.h"

#include "engine/qel_resource_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/data_xml.h"
#include "world/scene_description.h"

#include <tinyxml.h>

#include <cstdlib>

// Turns the "Levels" XML into an ordered list of named entries and answers which one comes before,
// after or up to a given name; a second list does the same kind of walking for mini-game levels
// and turns a level's position into points. Load goes through Parse to ParseText, then reads the
// rooms record. Lookups hand out pointers into the vectors, so these hold only until the vector is
// refilled or grows. Levels are identified by address, not by content, and their sprites can be
// had only between LoadResources and ReleaseResources.
CLocationSequence g_LocationSequence;
CMiniGameLevelList g_MiniGameLevelList;

// Unlike Parse, this also resets the rooms record. The current pointer refers to an entry, so it
// must be dropped together with them.
void CLocationSequence::Clear() {
    entries.clear();
    rooms = TGlobalMapDesc{};
    current = nullptr;
}

bool CLocationSequence::Load(const char* path) {
    if (!Parse(path))
        return false;
    // When only this step fails, the result is false but the parsed entries stay in place.
    return LoadRoomFile(&rooms, kLocationSequenceFile);
}

bool CLocationSequence::Parse(const char* path) {
    entries.clear();
    current = nullptr;
    if (!path)
        return false;
    std::string text;
    if (!ReadDataBytes(path, text))
        return false;
    return ParseText(text.c_str(), path);
}

bool CLocationSequence::ParseText(const char* text, const char* source) {
    // Repeated from Parse because this can be called directly; a failure below therefore leaves an
    // empty sequence, not the previous one.
    entries.clear();
    current = nullptr;
    TiXmlDocument document;
    if (!text || !ParseXmlData(text, source ? source : "", document))
        return false;
    const TiXmlElement* levels = nullptr;
    // Walks the top-level elements by name, so "Levels" need not be the first of them.
    for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement())
        if (e->ValueStr() == "Levels") {
            levels = e;
            break;
        }
    if (!levels)
        return false;
    for (const TiXmlElement* level = levels->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level")) {
        const TiXmlElement* name = level->FirstChildElement("name");
        // Nameless levels are skipped, which keeps the empty string free to mean "no location" in
        // GetNextName and GetPreviousName.
        if (!name || !name->GetText() || !*name->GetText())
            continue;
        TLocationSequenceEntry entry;
        entry.name = name->GetText();
        if (const TiXmlElement* mini = level->FirstChildElement("mini_game"); mini && mini->GetText())
            entry.mini_game = std::atoi(mini->GetText()) != 0;
        entries.push_back(std::move(entry));
    }
    // A "Levels" element without usable levels still succeeds, with no entries.
    return true;
}

// An empty name asks for the start: with A, B, C, "" gives A, A gives B, and both C and an unknown
// name give "".
std::string CLocationSequence::GetNextName(const std::string& name) const {
    if (name.empty())
        return entries.empty() ? std::string() : entries.front().name;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return i + 1 < entries.size() ? entries[i + 1].name : std::string();
    return {};
}

std::string CLocationSequence::GetPreviousName(const std::string& name) const {
    // The index is unsigned, so it is tested before being decremented; the body sees size-1 down
    // to 0. With duplicate names the last one counts here, while GetNextName takes the first.
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].name == name)
            return i > 0 ? entries[i - 1].name : std::string();
    return {};
}

// On success names are added to what the set already holds: with A, B, C and the name B, A and B
// go in. An unknown name replaces the set's content with the first entry alone, and an empty
// sequence leaves the set untouched.
bool CLocationSequence::CollectUpTo(const std::string& name, std::set<std::string>& names) const {
    if (entries.empty())
        return false;
    if (!Find(name)) {
        names.clear();
        names.insert(entries.front().name);
        return false;
    }
    for (const TLocationSequenceEntry& entry : entries) {
        names.insert(entry.name);
        if (entry.name == name)
            break;
    }
    return true;
}

const TLocationSequenceEntry* CLocationSequence::First() const {
    return entries.empty() ? nullptr : &entries.front();
}

const TLocationSequenceEntry* CLocationSequence::Find(const std::string& name) const {
    for (const TLocationSequenceEntry& entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// These are defaulted here because the header only forward-declares qelResourceManager, and the
// unique_ptr needs the complete type to delete it.
TMiniGameLevel::TMiniGameLevel() = default;
TMiniGameLevel::~TMiniGameLevel() = default;
TMiniGameLevel::TMiniGameLevel(TMiniGameLevel&&) noexcept = default;
TMiniGameLevel& TMiniGameLevel::operator=(TMiniGameLevel&&) noexcept = default;

void TMiniGameLevel::LoadResources(bool withScene) {
    // A manager held before stays with its owner until ReleaseResources; the scene releases it first. A level
    // that names no resource script has no pictures of its own (it plays on the scene's backdrop): there is
    // nothing to read, and an empty name would only be reported as a script that cannot be read.
    if (resource_script.empty())
        resources.reset();
    else
        resources = std::make_unique<qelResourceManager>(resource_script.c_str());
    if (withScene)
        LoadSceneDescription(scene_path.c_str(), nullptr, nullptr);
    // The clock restarts at the full limit on every load, with or without the scene.
    remaining_time = time_limit;
}

void TMiniGameLevel::ReleaseResources() {
    resources.reset();
}

qelSprite* TMiniGameLevel::GetHelpSprite() const {
    return resources ? resources->GetSprite(help_sprite.c_str()) : nullptr;
}

qelSprite* TMiniGameLevel::GetBackgroundSprite() const {
    return resources ? resources->GetSprite(background_sprite.c_str()) : nullptr;
}

const std::string& MiniGameEntryName(const TMiniGameLevel& level) {
    return level.title.empty() ? level.scene_path : level.title;
}

TMiniGameLevel* CMiniGameLevelList::PlaceOf(const std::string* entry) {
    if (entry)
        for (TMiniGameLevel& level : levels)
            if (MiniGameEntryName(level) == *entry)
                return &level;
    // Reached for a null entry and also for a name that no level has.
    for (TMiniGameLevel& level : levels)
        if (!level.flag)
            return &level;
    return First();
}

// Compares addresses, so a copy of a level is not found. With skipFlagged, the flagged levels up
// to and including this one are subtracted: for flags 0, 1, 0 the third level gets 2 - 1 = 1.
int CMiniGameLevelList::IndexOf(const TMiniGameLevel* level, bool skipFlagged) const {
    if (!level)
        return -1;
    int flagged = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].flag)
            ++flagged;
        if (&levels[i] == level)
            return static_cast<int>(i) - (skipFlagged ? flagged : 0);
    }
    return -1;
}

// Key -1 takes the very next level, flagged or not; any other key looks further on for a flagged
// level with that key.
TMiniGameLevel* CMiniGameLevelList::FindNext(const TMiniGameLevel* level, int key) {
    const int index = IndexOf(level, false);
    if (index < 0)
        return nullptr;
    for (size_t i = static_cast<size_t>(index) + 1; i < levels.size(); ++i) {
        if (key == -1)
            return &levels[i];
        if (levels[i].flag && levels[i].key == key)
            return &levels[i];
    }
    return nullptr;
}

TMiniGameLevel* CMiniGameLevelList::First() {
    return levels.empty() ? nullptr : &levels.front();
}

void CMiniGameLevelList::CollectFlagged(std::vector<TMiniGameLevel*>& out) {
    out.clear();
    for (TMiniGameLevel& level : levels)
        if (level.flag)
            out.push_back(&level);
}

void CMiniGameLevelList::LoadLevelResources(TMiniGameLevel* level, bool withScene) {
    if (level)
        level->LoadResources(withScene);
}

int CMiniGameLevelList::ScoreForRank(int index) {
    static const int kFirst[] = {100, 400, 1000, 1600, 2500};
    if (index < 0)
        return -1;
    if (index < 5)
        return kFirst[index];
    // From index 5 on the formula takes over from the table: 5 gives 10 * 6 * 100 = 6000, 6 gives
    // 11 * 7 * 100 = 7700.
    return (index + 5) * (index + 1) * 100;
}

int CMiniGameLevelList::ScoreForLevel(const TMiniGameLevel* level) const {
    return ScoreForRank(IndexOf(level, false));
}

void CMiniGameLevelList::AddLevelScore(const TMiniGameLevel* level, int chosenLevelIndex) {
    const int index = IndexOf(level, false);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // A level outside the list has index -1, for which ScoreForRank returns -1; stopping here
    // keeps that from being added as points.
    if (index < 0 || !profile || chosenLevelIndex != -1)
        return;
    // The bonus is added but not reset: index 2 with a bonus of 50 adds 1050, and the same 50
    // counts again next time unless ResetBonus is called.
    profile->score += ScoreForRank(index) + bonus;
}
