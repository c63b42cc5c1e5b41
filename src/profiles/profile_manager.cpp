// Loading, choosing, creating, renaming and deleting player profiles, "options.cfg" and the rank table.
#include "profiles/profile_manager.h"

#include "platform/file_sync.h"
#include "profiles/achievements.h"
#include "profiles/binary_io.h"
#include "profiles/extras_catalogue.h"
#include "profiles/profile_paths.h"
#include "profiles/profile_services.h"
#include "profiles/safe_file.h"
#include "schemas/game_params.h"
#include "support/data_xml.h"
#include "support/player_notice.h"
#include "support/text_format.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <tinyxml.h>

bool g_FirstStartFlag = false;
bool g_ProfilesLostFlag = false;
CProfileManager g_ProfileManager;

namespace {

constexpr std::size_t kMaxOptionsFileBytes = 64 * 1024;

// The integer at the start of a text: blanks, an optional sign, then digits up to the first other
// character; 0 without digits.
int LeadingInteger(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int>(value);
}

// True when the player folder holds exactly one entry, a ".prf" file: nothing was played or kept there.
bool OnlyTheProfileFile(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    int count = 0;
    bool profileFile = false;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        ++count;
        profileFile = entries->path().extension() == ".prf";
    }
    return !error && count == 1 && profileFile;
}

} // namespace

void CProfileManager::Reset() {
    ranks_.clear();
    profileFiles_.clear();
    renamedTo_.clear();
    profiles_.clear();
    currentName_.clear();
    awaitingFirstName_ = false;
    automaticName_.clear();
    g_FirstStartFlag = false;
    g_ProfilesLostFlag = false;
    ResetGamePath();
}

void CProfileManager::LoadAll() {
    std::error_code error;
    std::filesystem::path profilesFolder = GetProfilesFolder();
    if (!profilesFolder.empty()) {
        std::filesystem::create_directories(profilesFolder, error);
    }
    LoadRanks(kRankFile);
    bool optionsExisted = OptionsFileExists();
    CollectProfileFiles();
    std::wstring defaultName;
    Utf8ToWide(g_GameParams.default_player_name, defaultName);
    // Without "options.cfg", a lone player of the automatic name whose folder holds nothing but its
    // profile file is the one a first start made and was never named (the start ended with its name
    // dialog open, before anything was played): this start is a first start again. A player the user
    // named, or one that has played, is greeted.
    if (LoadProfiles() && !optionsExisted && profiles_.size() == 1 &&
        profiles_.begin()->first == defaultName && OnlyTheProfileFile(GetPlayerFolder(defaultName))) {
        ProfileLog("PROF:12");
        g_FirstStartFlag = true;
        awaitingFirstName_ = true;
        automaticName_ = defaultName;
        SelectProfile(defaultName);
        return;
    }
    if (!profiles_.empty()) {
        ProfileLog("PROF:7");
        std::wstring last = ReadOptionsFile();
        // A rename stopped before "options.cfg" named the player again: the player is found by its folder.
        if (auto renamed = renamedTo_.find(last);
            GetProfile(last) == nullptr && renamed != renamedTo_.end()) {
            last = renamed->second;
        }
        ProfileLog("PROF:8");
        SelectProfile(last);
        ProfileLog("PROF:9");
        GetCurrentProfile();
        ProfileLog("PROF:10");
        WriteOptionsFile();
        ProfileLog("PROF:11");
        return;
    }
    if (optionsExisted) {
        g_ProfilesLostFlag = true;
    } else {
        g_FirstStartFlag = true;
        awaitingFirstName_ = true;
        automaticName_ = defaultName;
    }
    ProfileLog("PROF:1");
    ProfileLog("PROF:3");
    if (ranks_.empty()) {
        ProfileLog("Error: no rank table; the default profile gets an unnamed rank");
    }
    std::string rank = GetFirstRankName();
    CreateProfile(defaultName, rank.c_str());
    SelectProfile(defaultName);
    ProfileLog("PROF:4");
    WriteOptionsFile();
    ProfileLog("PROF:5");
    ProfileLog("PROF:6");
}

bool CProfileManager::LoadRanks(const char* path) {
    if (path == nullptr) {
        return false;
    }
    ranks_.clear();
    TiXmlDocument document;
    if (!LoadXmlData(path, document)) {
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Value()) != "Ranks") {
        return false;
    }
    for (const TiXmlElement* rank = root->FirstChildElement("Rank"); rank != nullptr;
         rank = rank->NextSiblingElement("Rank")) {
        const TiXmlElement* name = rank->FirstChildElement("Name");
        const TiXmlElement* minScores = rank->FirstChildElement("MinScores");
        if (name == nullptr || minScores == nullptr) {
            continue;
        }
        TRankDesc desc;
        desc.Name = name->GetText() != nullptr ? name->GetText() : "";
        // Every profile file holds its rank's name: a longer one would make a file the game cannot read
        // back.
        if (desc.Name.size() > kMaxRankNameBytes) {
            ProfileLog("Error: a rank of " + std::string(path) + " is left out: its name of " +
                       std::to_string(desc.Name.size()) + " bytes passes the " +
                       std::to_string(kMaxRankNameBytes) + " a rank name may have");
            continue;
        }
        desc.MinScores = LeadingInteger(minScores->GetText());
        ranks_.push_back(std::move(desc));
    }
    // Neighbour swaps until a pass swaps nothing: ranks with equal scores keep their file order.
    for (bool swapped = true; swapped && ranks_.size() > 1;) {
        swapped = false;
        for (std::size_t i = 1; i < ranks_.size(); ++i) {
            if (ranks_[i - 1].MinScores > ranks_[i].MinScores) {
                std::swap(ranks_[i - 1], ranks_[i]);
                swapped = true;
            }
        }
    }
    return true;
}

std::string CProfileManager::GetFirstRankName() const {
    return ranks_.empty() ? std::string() : ranks_[0].Name;
}

TProfile* CProfileManager::GetCurrentProfile() {
    if (profiles_.empty()) {
        return nullptr;
    }
    if (!currentName_.empty()) {
        auto it = profiles_.find(currentName_);
        if (it != profiles_.end()) {
            return &it->second;
        }
    }
    auto first = profiles_.begin();
    currentName_ = first->first;
    return &first->second;
}

TProfile* CProfileManager::FindProfile(const std::wstring& name) {
    std::wstring wanted = LowerCaseWide(name);
    for (auto& [key, profile] : profiles_) {
        if (LowerCaseWide(key) == wanted) {
            return &profile;
        }
    }
    return nullptr;
}

TProfile* CProfileManager::GetProfile(const std::wstring& name) {
    auto it = profiles_.find(name);
    return it != profiles_.end() ? &it->second : nullptr;
}

void CProfileManager::SelectProfile(const std::wstring& name) {
    currentName_.clear();
    TProfile* profile = name.empty() ? nullptr : GetProfile(name);
    if (profile == nullptr) {
        if (IProfileSettingsOutput* output = GetProfileSettingsOutput())
            output->ClearEffectSettings();
        return;
    }
    currentName_ = name;
    // Another player chosen is a choice made: the automatic one waits for its name no more.
    if (awaitingFirstName_ && name != automaticName_)
        awaitingFirstName_ = false;
    profile->ApplyEffectSettings();
    g_ExtrasCatalogue.LoadState(profile);
    // The achievement counts are the new player's from now on.
    g_AchievementManager.LoadFromProfile();
    WriteOptionsFile();
}

bool CProfileManager::CreateProfile(const std::wstring& name, const char* rankName) {
    if (name.empty() || rankName == nullptr) {
        return false;
    }
    TProfile profile;
    if (!profile.Init(name, rankName)) {
        return false;
    }
    profiles_.insert_or_assign(name, std::move(profile));
    g_AchievementManager.Load();
    return true;
}

bool CProfileManager::DeleteProfile(const std::wstring& name) {
    auto it = profiles_.find(name);
    if (it == profiles_.end()) {
        return false;
    }
    it->second.DeleteProfileFolder();
    profiles_.erase(it);
    return true;
}

namespace {

// The files a player's name gives inside its folder, its profile file last: while the profile file is
// there the start-up scan knows the others for leftovers of a rename, so it goes only after them.
constexpr const char* kPlayerFileEndings[] = {".minisave", ".save", ".prf"};

// Gives the file a second name in the same folder: a hard link, or where the file system has none a
// copy made whole before it takes the name.
bool LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::remove(to, error);
    std::filesystem::create_hard_link(from, to, error);
    if (!error) {
        return true;
    }
    std::string bytes;
    return ReadFileLimited(from, kMaxSavedGameBytes, bytes) && WriteFileReplacing(to, bytes);
}

// Removes "<name>.minisave", "<name>.save" and then "<name>.prf" from the folder.
void RemovePlayerFiles(const std::filesystem::path& folder, const std::string& name) {
    for (const char* ending : kPlayerFileEndings) {
        std::error_code error;
        std::filesystem::remove(folder / (name + ending), error);
    }
}

} // namespace

bool CProfileManager::RenameProfile(const std::wstring& oldName, const std::wstring& newName) {
    auto old = profiles_.find(oldName);
    if (old == profiles_.end() || profiles_.count(newName) != 0 || !IsValidProfileName(newName)) {
        return false;
    }
    const std::filesystem::path profilesFolder = GetProfilesFolder();
    const std::filesystem::path oldFolder = GetPlayerFolder(oldName);
    const std::filesystem::path newFolder = GetPlayerFolder(newName);
    std::error_code error;
    if (oldFolder.empty() || newFolder.empty() ||
        std::filesystem::exists(std::filesystem::symlink_status(newFolder, error))) {
        return false;
    }
    const std::string oldUtf8 = Utf8Of(oldName);
    const std::string newUtf8 = Utf8Of(newName);
    TProfile renamed = old->second;
    renamed.name = newName;
    const std::string profileBytes = renamed.EncodeProfileFile();

    if (IsRealFolderBelow(oldFolder, profilesFolder)) {
        // Every file of the new name is made inside the old folder first, beside the old ones; renaming
        // the folder then commits the rename at once, and only after it do the old names go. A rename
        // stopped at any point leaves a folder holding its own profile file, and the start-up scan
        // removes the other name's files from it (see CollectProfileFiles).
        bool prepared = WriteFileReplacing(oldFolder / (newUtf8 + ".prf"), profileBytes);
        for (const char* ending : {".save", ".minisave"}) {
            const std::filesystem::path from = oldFolder / (oldUtf8 + ending);
            if (prepared && std::filesystem::is_regular_file(std::filesystem::symlink_status(from, error))) {
                prepared = LinkOrCopy(from, oldFolder / (newUtf8 + ending));
            }
        }
        std::string written;
        prepared = prepared &&
                   ReadFileLimited(oldFolder / (newUtf8 + ".prf"), kMaxProfileFileBytes, written) &&
                   written == profileBytes;
        if (prepared) {
            platform::SyncFolder(oldFolder.string());
            std::filesystem::rename(oldFolder, newFolder, error);
            prepared = !error;
        }
        if (!prepared) {
            RemovePlayerFiles(oldFolder, newUtf8);
            return false;
        }
        platform::SyncFolder(profilesFolder.string());
        RemovePlayerFiles(newFolder, oldUtf8);
    } else if (std::filesystem::exists(std::filesystem::symlink_status(oldFolder, error))) {
        return false; // something that is not a real folder: leave it alone
    } else {
        std::string written;
        if (!renamed.WriteProfileFile() ||
            !ReadFileLimited(GetPlayerFile(newName, ".prf"), kMaxProfileFileBytes, written) ||
            written != profileBytes) {
            DeleteFolderTreeNoFollow(newFolder, false);
            return false;
        }
    }
    const bool wasCurrent = currentName_ == oldName;
    profiles_.erase(old);
    TProfile& stored = profiles_.emplace(newName, std::move(renamed)).first->second;
    if (wasCurrent) {
        currentName_ = newName;
        WriteOptionsFile();
    }
    // The in-memory progress may be newer than the file that moved along: written when it may be.
    stored.SaveOrLoadGame(false);
    return true;
}

void CProfileManager::ValidateCurrentProfile() {
    if (FindProfile(currentName_) == nullptr) {
        currentName_.clear();
    }
}

std::wstring CProfileManager::GetCurrentProfileFolder() {
    TProfile* profile = GetCurrentProfile();
    if (profile == nullptr) {
        return {};
    }
    std::filesystem::path folder = GetPlayerFolder(profile->name);
    if (folder.empty()) {
        return {};
    }
    std::wstring wide;
    Utf8ToWide(folder.string() + "/", wide);
    return wide;
}

std::filesystem::path CProfileManager::GetOptionsPath() {
    std::filesystem::path profiles = GetProfilesFolder();
    return profiles.empty() ? profiles : profiles / "options.cfg";
}

bool CProfileManager::OptionsFileExists() {
    std::error_code error;
    std::filesystem::path path = GetOptionsPath();
    return !path.empty() && std::filesystem::exists(path, error) &&
           !std::filesystem::is_directory(path, error);
}

std::wstring CProfileManager::ReadOptionsFile() {
    std::string bytes;
    std::filesystem::path path = GetOptionsPath();
    if (path.empty() || !ReadFileLimited(path, kMaxOptionsFileBytes, bytes)) {
        return {};
    }
    CByteReader reader(bytes);
    std::string utf8;
    if (!reader.ReadString(utf8)) {
        return {};
    }
    std::wstring name;
    Utf8ToWide(utf8, name);
    return name;
}

void CProfileManager::ConfirmFirstName() {
    if (!awaitingFirstName_)
        return;
    awaitingFirstName_ = false;
    WriteOptionsFile();
}

bool CProfileManager::WriteOptionsFile() {
    if (awaitingFirstName_)
        return true;
    std::filesystem::path path = GetOptionsPath();
    if (path.empty()) {
        return false;
    }
    CByteWriter writer;
    writer.WriteString(Utf8Of(currentName_));
    return WriteFileReplacing(path, writer.Bytes());
}

void CProfileManager::RemoveUnfinishedRename(const std::filesystem::path& folder) {
    // A folder holds the profile file of another name only while a rename is under way: before the
    // folder was renamed the other name is the new one (the rename is undone), after it the old one
    // (the rename is finished). Either way the folder's own name is the player.
    const std::string folderName = folder.filename().string();
    std::vector<std::string> others;
    std::error_code error;
    std::filesystem::directory_iterator files(folder, error);
    for (; !error && files != std::filesystem::directory_iterator(); files.increment(error)) {
        const std::string fileName = files->path().filename().string();
        std::error_code fileError;
        if (!fileName.ends_with(".prf") || fileName == folderName + ".prf" ||
            !std::filesystem::is_regular_file(std::filesystem::symlink_status(files->path(), fileError))) {
            continue;
        }
        std::string name = fileName.substr(0, fileName.size() - 4);
        std::wstring wide;
        Utf8ToWide(name, wide);
        if (IsValidProfileName(wide)) {
            others.push_back(std::move(name));
        }
    }
    std::wstring wideFolder;
    Utf8ToWide(folderName, wideFolder);
    for (const std::string& name : others) {
        ProfileLog("A player folder held the files of an unfinished rename; they are removed");
        RemovePlayerFiles(folder, name);
        std::wstring wide;
        Utf8ToWide(name, wide);
        renamedTo_[wide] = wideFolder;
    }
}

void CProfileManager::CollectProfileFiles() {
    std::filesystem::path profiles = GetProfilesFolder();
    std::error_code error;
    if (profiles.empty() ||
        !std::filesystem::is_directory(std::filesystem::symlink_status(profiles, error))) {
        return;
    }
    std::filesystem::directory_iterator folders(profiles, error);
    for (; !error && folders != std::filesystem::directory_iterator(); folders.increment(error)) {
        std::error_code statusError;
        std::string folderName = folders->path().filename().string();
        if (IsReservedProfileEntry(folderName) ||
            !std::filesystem::is_directory(std::filesystem::symlink_status(folders->path(), statusError))) {
            continue; // files beside the player folders, and links, are not profiles
        }
        std::wstring wideFolder;
        Utf8ToWide(folderName, wideFolder);
        // The folder's own "<folder>.prf" is the profile. Only without it does another profile file count
        // (the last by name): a player whose name holds ".prf" keeps files such as "<name>.save" beside it
        // that are never profiles. Temporary files of an unfinished write are never profiles.
        const std::filesystem::path own = folders->path() / (folderName + ".prf");
        std::error_code ownError;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(own, ownError))) {
            profileFiles_[wideFolder] = own;
            RemoveUnfinishedRename(folders->path());
            continue;
        }
        std::vector<std::filesystem::path> found;
        std::filesystem::directory_iterator files(folders->path(), statusError);
        for (; !statusError && files != std::filesystem::directory_iterator(); files.increment(statusError)) {
            std::string fileName = files->path().filename().string();
            std::error_code fileError;
            if (IsReservedProfileEntry(fileName) || !fileName.ends_with(".prf") ||
                !std::filesystem::is_regular_file(
                    std::filesystem::symlink_status(files->path(), fileError))) {
                continue;
            }
            found.push_back(files->path());
        }
        std::sort(found.begin(), found.end());
        if (!found.empty()) {
            profileFiles_[wideFolder] = found.back();
        }
    }
}

bool CProfileManager::LoadProfiles() {
    for (const auto& [folder, path] : profileFiles_) {
        TProfile profile;
        if (profile.ReadProfileFile(path)) {
            std::wstring name = profile.name;
            profiles_.insert_or_assign(name, std::move(profile));
            continue;
        }
        // A player file that cannot be read is kept where the game no longer takes it for a player (the
        // player's other files stay), and the player is told; the other players load as before.
        const std::string file = path.filename().string();
        const std::filesystem::path kept = SetFileAside(path);
        const std::string player = Utf8Of(folder);
        if (kept.empty()) {
            ProfileLog("Error: the player file " + file + " cannot be read and could not be moved aside");
            ShowPlayerNotice("The player " + player + " could not be read.");
        } else {
            ProfileLog("Error: the player file " + file + " cannot be read; it was moved aside to " +
                       kept.filename().string());
            ShowPlayerNotice("The player " + player + " could not be read; the file was kept as " +
                             kept.filename().string() + ".");
        }
    }
    return !profiles_.empty();
}

float HintChargeThreshold() {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        return profile->settings.hint_recharge + g_GameParams.first_hint_charge_time;
    return g_GameParams.first_hint_charge_time + g_GameParams.hint_charge_time;
}
