// The keeper of all player profiles: loading them at start, the current profile, creating, selecting,
// renaming and deleting players, "options.cfg" and the rank table.
#pragma once

#include "profiles/profile.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct TRankDesc {
    std::string Name;
    int MinScores = 0;
};

// Set by LoadAll when no profile could be loaded: without "options.cfg" (first start), or with it (the
// profiles were lost). The new-profile dialog reads and clears them.
extern bool g_FirstStartFlag;
extern bool g_ProfilesLostFlag;

constexpr const char* kRankFile = "Data/Scripts/Game/RankProfiles.xml";

class CProfileManager {
public:
    // Back to the empty starting state: no ranks, no profiles, no current name, both first-start flags
    // cleared and the game folder computed again on its next use.
    void Reset();

    // Start-up: folders, ranks, every profile, "options.cfg", or the default profile.
    void LoadAll();

    bool LoadRanks(const char* path);
    const std::vector<TRankDesc>& GetRanks() const { return ranks_; }
    // The first rank's name; an unnamed rank when the table is empty.
    std::string GetFirstRankName() const;

    // The current profile; falls back to the first profile by name (and makes it current) when the
    // current name names none. Null without profiles.
    TProfile* GetCurrentProfile();
    // The profile whose name matches ignoring the case of A-Z, or null.
    TProfile* FindProfile(const std::wstring& name);
    // The profile of exactly that name, or null.
    TProfile* GetProfile(const std::wstring& name);

    void SelectProfile(const std::wstring& name);
    // Creates and stores a new profile (not made current). False when the name is empty or not valid,
    // the rank name is missing, or the profile file could not be written.
    bool CreateProfile(const std::wstring& name, const char* rankName);
    // Deletes the profile of exactly that name and its folder; false when there is none.
    bool DeleteProfile(const std::wstring& name);
    // Renames the player and its folder and files; the current profile follows the new name. False,
    // with nothing changed, on a clash, a missing old profile, an invalid new name or any failed step.
    // The new files are made inside the old folder and the folder's rename commits the change, so a
    // rename stopped at any point leaves either player whole (finished or undone at the next start).
    bool RenameProfile(const std::wstring& oldName, const std::wstring& newName);
    void ValidateCurrentProfile();

    // "<game folder>/Profiles/<current name>/", empty without profiles.
    std::wstring GetCurrentProfileFolder();

    std::wstring ReadOptionsFile();
    // Writes "options.cfg" naming the current player; while the automatic player of a first start waits
    // for its name, nothing is written (true).
    bool WriteOptionsFile();
    // True while the automatic player of a first start waits for the player's name.
    bool AwaitsFirstName() const { return awaitingFirstName_; }
    // The first start's name dialog closed with a player chosen: "options.cfg" names it from now on.
    void ConfirmFirstName();
    bool OptionsFileExists();
    std::filesystem::path GetOptionsPath();

    // Lists the ".prf" file of each player folder (no links followed): the folder's own "<folder>.prf",
    // or only without it another profile file, the last by name. A folder with its own file loses the
    // files of any other name, which only an unfinished rename leaves there.
    void CollectProfileFiles();
    bool LoadProfiles();

    std::size_t GetProfileCount() const { return profiles_.size(); }
    const std::map<std::wstring, TProfile>& GetProfiles() const { return profiles_; }
    const std::wstring& GetCurrentName() const { return currentName_; }
    // The new-profile dialog sets the current name directly (and then writes "options.cfg").
    void SetCurrentName(const std::wstring& name) { currentName_ = name; }

private:
    void RemoveUnfinishedRename(const std::filesystem::path& folder);

    std::vector<TRankDesc> ranks_;
    std::map<std::wstring, std::filesystem::path> profileFiles_;
    // The names whose leftover files the scan removed, to the folder (player) they were found in.
    std::map<std::wstring, std::wstring> renamedTo_;
    std::map<std::wstring, TProfile> profiles_;
    std::wstring currentName_;
    // The automatic player of a first start is not taken as chosen until the name dialog closes: a start
    // that ends before it (a kill, a quit with the dialog open) leaves no "options.cfg", and the next
    // start asks again.
    bool awaitingFirstName_ = false;
    std::wstring automaticName_;
};

extern CProfileManager g_ProfileManager;

// The charge time after which the hint is ready again: the current player's recharge time after the first
// wait (the game's own recharge time without a player).
float HintChargeThreshold();
