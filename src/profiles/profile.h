// One player profile: name, rank, settings, progress and score, with its ".prf" file, its saved game,
// the recording of the running game and the mini-games-mode file.
#pragma once

#include "profiles/player_progress.h"
#include "profiles/profile_settings.h"

#include <filesystem>
#include <string>

struct TLocation;
struct TSubLocation;
struct TGame;

// Upper limits of the files a profile reads; a file that would pass its limit is not written.
constexpr std::size_t kMaxProfileFileBytes = 64 * 1024;
constexpr std::size_t kMaxSavedGameBytes = 32u * 1024 * 1024;
// The longest rank name the rank table may give (UTF-8 bytes): it goes into every ".prf" file.
constexpr std::size_t kMaxRankNameBytes = 256;

class TProfile {
public:
    TProfile() = default;

    std::wstring name;
    std::string rank_name;
    TProfileSettings settings;
    TPlayerProgress progress;
    int score = 0;

    // Sets both names, gives the profile the extras catalogue's initial state, inherits the shared
    // settings and writes the ".prf" file. False, changing nothing, when a name is missing or the player
    // name is not a valid folder name.
    bool Init(const std::wstring& playerName, const std::string& rankName);
    // Takes the shared settings from the current profile, else from the game parameters' defaults.
    void InheritSettings();
    // Pushes the block into the installed sound, cursor and effect output.
    void ApplySettings();
    // Pushes only the difficulty and the effect switches: called whenever they change.
    void ApplyEffectSettings() const;
    void SetSettings(const TProfileSettings& block);
    void SetMusicVolume(int volume);
    void SetSoundVolumes(int sound, int effects, int environment, int voice);

    // The ".prf" file's bytes for this profile.
    std::string EncodeProfileFile() const;
    // Writes "<name>.prf" into the player's folder (made when missing). False when the name is not
    // valid, when the file would pass kMaxProfileFileBytes (logged and told; the game could not read it
    // back) or any step of the write fails; the old file then stays.
    bool WriteProfileFile() const;
    // Reads a ".prf" file; on success the rank follows the score and the file is written again.
    bool ReadProfileFile(const std::filesystem::path& path);
    // Applies the bytes of a ".prf" file; false (profile unchanged) when they are not a whole file.
    bool DecodeProfileFile(const std::string& bytes);

    // Sets the rank name from the score and the manager's rank table.
    void UpdateRank();

    // The saved game: read (true) or write (false) "<name>.save". See the source for the rules.
    bool SaveOrLoadGame(bool read);
    void SaveGame();
    bool LoadGame();
    // The saved game's bytes for the progress (the pending inventory counts are folded into the counts
    // first, in memory too).
    std::string EncodeSavedGame();
    // Reads saved-game bytes into the profile; false, changing nothing, when they are not a whole file.
    bool DecodeSavedGame(const std::string& bytes);

    // Records the running game of the sub-location into the progress and writes the saved game.
    void StoreGameState(const TLocation* location, const TSubLocation* subLocation, const TGame* game,
                        bool saveSecond);

    void SetAchievementValue(const std::string& achievement, int count);
    // Removes one of a held item of the current player's inventory; true when it is then no longer held.
    bool RemoveInventoryItem(const std::string& item);

    // Writes the mini-games-mode file "<name>.minisave" (score, and the entry's name and an empty scene
    // when an entry is given), then refreshes the rank and the ".prf" file. Nothing while a single
    // mini-game is chosen; nothing, logged and told, when the file would pass kMaxProfileFileBytes. False
    // when nothing was written (the old file stays).
    bool SaveMiniGameSession(const std::string* entryName);
    // The entry name stored in the mini-games-mode file: the level the player stands at in that mode.
    // Null when the file is missing, damaged or holds no entry; the text stays valid until the next query.
    const std::string* GetMiniGameEntry() const;
    // The stored entry when it is the given one, else null.
    const std::string* FindMiniGameEntry(const std::string& entryName) const;

    // Removes the player's folder (no links followed); false when the name is not valid.
    bool DeleteProfileFolder() const;

private:
    mutable std::string mini_game_entry;
};

// The byte shift applied to the mini-games-mode file's scene block.
constexpr uint8_t kMiniGameBlockShift = 0x2A;
