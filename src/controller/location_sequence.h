// The order of play: the adventure's locations in order, and the levels of the mini-games mode.
#pragma once

#include "schemas/maps.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class qelResourceManager;
class qelSprite;

constexpr const char* kLocationSequenceFile = "Data/Maps/Global_Map_Locations.xml";

struct TLocationSequenceEntry {
    std::string name;
    bool mini_game = false;
};

class CLocationSequence {
public:
    // Parse, then the rooms record from the fixed file; true only when both succeed.
    bool Load(const char* path);
    // Empties the entries; false for a null path, an unreadable file or one without "Levels".
    bool Parse(const char* path);
    // The sequence from a document's text; source names it in the log.
    bool ParseText(const char* text, const char* source = "location sequence text");

    std::string GetNextName(const std::string& name) const;
    std::string GetPreviousName(const std::string& name) const;
    bool CollectUpTo(const std::string& name, std::set<std::string>& names) const;
    const TLocationSequenceEntry* First() const;
    const TLocationSequenceEntry* Find(const std::string& name) const;
    TGlobalMapDesc* GetRooms() { return &rooms; }

    void Clear();
    const std::vector<TLocationSequenceEntry>& Entries() const { return entries; }

    // The entry being played (set by the controller's initialisation); null when none.
    const TLocationSequenceEntry* current = nullptr;

private:
    std::vector<TLocationSequenceEntry> entries;
    TGlobalMapDesc rooms;
};

extern CLocationSequence g_LocationSequence;

// A piece of a mini-games-mode level: its name and the place (0 first) where it belongs in the line of
// places that a run carries the pieces to.
struct TMiniGamePiece {
    std::string name;
    int place = 0;
};

struct TMiniGameLevel {
    float time_limit = 0.0f;
    float remaining_time = 0.0f;
    uint8_t flag = 0;
    int key = 0;
    std::string help_sprite;
    std::string background_sprite;
    std::unique_ptr<qelResourceManager> resources;
    std::string resource_script;
    std::string scene_path;
    // The level's name and the text of its help page (UTF-8).
    std::string title;
    std::string help_text;
    // The type of the game the level plays, -1 when it names none; a level of a type the game factory
    // does not know is not offered in the mini-games menu.
    int game_type = -1;
    // The level's pieces in the order the level sets them out; their places are each place once.
    std::vector<TMiniGamePiece> pieces;

    TMiniGameLevel();
    ~TMiniGameLevel();
    TMiniGameLevel(TMiniGameLevel&&) noexcept;
    TMiniGameLevel& operator=(TMiniGameLevel&&) noexcept;

    void LoadResources(bool withScene);
    void ReleaseResources();
    qelSprite* GetHelpSprite() const;
    qelSprite* GetBackgroundSprite() const;
};

class CMiniGameLevelList {
public:
    int IndexOf(const TMiniGameLevel* level, bool skipFlagged) const;
    TMiniGameLevel* FindNext(const TMiniGameLevel* level, int key);
    TMiniGameLevel* First();
    // The level a player stands at whose mini-games progress names `entry` (a level's name, see
    // MiniGameEntryName). Without an entry, or with one no level has, a player stands at the first level
    // that counts for the mode's parts (the first without the flag); the levels of the mini-games listed
    // before it count as reached. The list's first level when every level is flagged; null when empty.
    TMiniGameLevel* PlaceOf(const std::string* entry);
    void CollectFlagged(std::vector<TMiniGameLevel*>& out);
    void LoadLevelResources(TMiniGameLevel* level, bool withScene);
    static int ScoreForRank(int index);
    int ScoreForLevel(const TMiniGameLevel* level) const;
    // Adds the level's score plus the bonus to the current profile (only without a chosen single level).
    void AddLevelScore(const TMiniGameLevel* level, int chosenLevelIndex);
    void ResetBonus() { bonus = 0; }

    std::vector<TMiniGameLevel> levels;
    int bonus = 0;
};

extern CMiniGameLevelList g_MiniGameLevelList;

// The name under which the profile's mini-games progress keeps a level: its title, or its scene layout's
// path when it has none.
const std::string& MiniGameEntryName(const TMiniGameLevel& level);
