// The profile record's settings operations, its ".prf" file, its rank and the mini-games-mode file.
#include "profiles/profile.h"

#include "profiles/binary_io.h"
#include "profiles/extras_catalogue.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "profiles/profile_services.h"
#include "profiles/safe_file.h"
#include "schemas/game_params.h"
#include "support/text_format.h"
#include "support/xml_text.h"

#include <system_error>
#include <tinyxml.h>

namespace {

// Makes the player's folder when missing; false when it is not a real folder inside "Profiles".
bool MakePlayerFolder(const std::wstring& name, std::filesystem::path& folder) {
    folder = GetPlayerFolder(name);
    if (folder.empty()) {
        return false;
    }
    // The error code is not looked at: the check on the next line decides, so a folder that could
    // not be made is reported as false just like one that is no real folder.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return IsRealFolderBelow(folder, GetProfilesFolder());
}

// The ".prf" file's fields, each once in the order of the file: the player's name (UTF-8), the rank's
// name and the settings block.
template <class Archive, class Text, class Settings>
bool VisitProfileFile(Archive& a, Text& utf8Name, Text& rankName, Settings& settings) {
    // Reading and writing share this one field list, so the two orders cannot drift apart. The &&
    // chain stops at the first field that fails.
    return a.String(utf8Name) && a.String(rankName) && SettingsBlockFields(a, settings);
}

} // namespace

bool TProfile::Init(const std::wstring& playerName, const std::string& rankName) {
    // The name is checked before any member is set, so a refused name leaves the profile as it
    // was.
    if (!IsValidProfileName(playerName)) {
        return false;
    }
    name = playerName;
    rank_name = rankName;
    g_ExtrasCatalogue.InitProfileState(this);
    InheritSettings();
    WriteProfileFile();
    return true;
}

void TProfile::InheritSettings() {
    TProfile* current = g_ProfileManager.GetCurrentProfile();
    // The current profile is already the source of the shared settings, so it keeps its own.
    if (current == this) {
        return;
    }
    // During LoadProfiles the first file that is read finds no loaded profile and starts from the
    // defaults below; later ones copy from the manager's current profile.
    if (current != nullptr) {
        settings.CopySharedFrom(current->settings);
        return;
    }
    const TDefSettings& d = g_GameParams.default_settings;
    settings.music_volume = d.music_volume;
    settings.sound_volume = d.sound_volume;
    settings.effects_volume = d.sound_effects_volume;
    settings.environment_volume = d.sound_envirinment_volume;
    settings.voice_volume = d.sound_voice_volume;
    settings.full_screen = d.full_screen;
    settings.custom_cursor = d.custom_cursor;
    settings.wide_screen = d.wide_screen;
}

void TProfile::ApplySettings() {
    IProfileSettingsOutput* output = GetProfileSettingsOutput();
    if (output == nullptr) {
        return;
    }
    IProfileGameFlow* flow = GetProfileGameFlow();
    bool background = flow != nullptr && flow->IsBackgroundMusicOn();
    bool resume = flow != nullptr && flow->IsResumeMusicRequested();
    for (int stream = 0; stream < 2; ++stream) {
        if (!output->HasMusicStream(stream)) {
            continue;
        }
        // The background flag makes the first stream the audible one, else the second.
        bool audible = background == (stream == 0);
        // With background music on, stream 0 gets music_volume and stream 1 gets 0; with it off,
        // the two swap. The silent stream is still resumed below when a resume is requested.
        output->SetMusicStreamVolume(stream, audible ? settings.music_volume : 0);
        if (resume) {
            output->ResumeMusicStream(stream);
        }
    }
    // The request is cleared only once there is a sound table; until then it stays set, and the
    // next call resumes the streams again. A true resume also proves that flow is not null.
    if (resume && output->HasSoundTable()) {
        flow->ClearResumeMusicRequest();
    }
    output->SetGroupVolumes(settings.sound_volume, settings.effects_volume, settings.environment_volume,
                            settings.voice_volume);
    output->SelectCursor(settings.custom_cursor ? 0 : 1);
    ApplyEffectSettings();
}

void TProfile::ApplyEffectSettings() const {
    if (IProfileSettingsOutput* output = GetProfileSettingsOutput())
        output->SetEffectSettings(settings.difficulty, settings.sparkles_on_active_areas,
                                  settings.sparkles_on_hidden_objects, settings.special_effects);
}

void TProfile::SetSettings(const TProfileSettings& block) {
    // The block is stored first because ApplySettings reads the member. Nothing is written to disk
    // here.
    settings = block;
    ApplySettings();
}

void TProfile::SetMusicVolume(int volume) {
    if (IProfileSettingsOutput* output = GetProfileSettingsOutput()) {
        IProfileGameFlow* flow = GetProfileGameFlow();
        bool background = flow != nullptr && flow->IsBackgroundMusicOn();
        for (int stream = 0; stream < 2; ++stream) {
            if (output->HasMusicStream(stream)) {
                output->SetMusicStreamVolume(stream, background == (stream == 0) ? volume : 0);
            }
        }
    }
    // Stored even when no output is installed, so that a later ApplySettings can push it.
    settings.music_volume = volume;
}

void TProfile::SetSoundVolumes(int sound, int effects, int environment, int voice) {
    if (IProfileSettingsOutput* output = GetProfileSettingsOutput()) {
        output->SetGroupVolumes(sound, effects, environment, voice);
    }
}

std::string TProfile::EncodeProfileFile() const {
    CByteWriter writer;
    CWritingArchive a(writer);
    const std::string utf8Name = Utf8Of(name);
    VisitProfileFile(a, utf8Name, rank_name, settings);
    return writer.Bytes();
}

bool TProfile::WriteProfileFile() const {
    std::filesystem::path folder;
    if (!MakePlayerFolder(name, folder)) {
        return false;
    }
    const std::filesystem::path file = GetPlayerFile(name, ".prf");
    // A file the next start would refuse to read is not written: the previous one stays.
    const std::string bytes = EncodeProfileFile();
    if (bytes.size() > kMaxProfileFileBytes) {
        ReportPlayerFileTooLarge(file.filename().string(), bytes.size(), kMaxProfileFileBytes);
        return false;
    }
    if (!WriteFileReplacing(file, bytes)) {
        return false;
    }
    ReportPlayerFileWritten(file.filename().string());
    return true;
}

bool TProfile::DecodeProfileFile(const std::string& bytes) {
    CByteReader reader(bytes);
    CReadingArchive a(reader);
    // Read into copies: a file that fails half-way changes nothing.
    std::string utf8Name;
    std::string rank;
    // The copy starts from the present settings, so a field the visitor does not touch keeps its
    // value.
    TProfileSettings block = settings;
    if (!VisitProfileFile(a, utf8Name, rank, block)) {
        return false;
    }
    std::wstring wide;
    Utf8ToWide(utf8Name, wide);
    // The name read from the file later builds folder and file paths, so it must pass the same
    // check as a name given to Init.
    if (!IsValidProfileName(wide)) {
        return false;
    }
    name = wide;
    rank_name = rank;
    settings = block;
    return true;
}

bool TProfile::ReadProfileFile(const std::filesystem::path& path) {
    // Inheriting comes before decoding, so that the values held by the file win over the shared
    // ones. When the read fails the inherited settings stay in the profile; LoadProfiles drops
    // such a profile.
    InheritSettings();
    std::string bytes;
    if (path.empty() || !ReadFileLimited(path, kMaxProfileFileBytes, bytes) || !DecodeProfileFile(bytes)) {
        return false;
    }
    // The ".prf" file holds no score, so the rank comes from the score in memory, which is 0 for
    // the new profiles LoadProfiles reads into. The rank name from the file survives only when no
    // rank fits.
    UpdateRank();
    // This writes to the path made from the decoded name, which need not be the path just read. A
    // failed write does not turn the read into a failure.
    WriteProfileFile();
    return true;
}

void TProfile::UpdateRank() {
    const std::vector<TRankDesc>& ranks = g_ProfileManager.GetRanks();
    // LoadRanks sorts the table by rising MinScores, so the first match from the back is the
    // highest rank reached. With limits 0, 100 and 500, a score of 250 passes over 500 and takes
    // 100. When no limit fits or the table is empty, the old rank name stays.
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if (it->MinScores <= score) {
            rank_name = it->Name;
            return;
        }
    }
}

void TProfile::SetAchievementValue(const std::string& achievement, int count) {
    progress.achievement_values[achievement] = count;
}

bool TProfile::RemoveInventoryItem(const std::string& item) {
    auto state = progress.inventories.find(CurrentPlayerIndexOr(progress.player_index));
    if (state == progress.inventories.end() || FindNamedCounter(state->second.items, item) == nullptr) {
        return false;
    }
    state->second.items.RemoveItem(item);
    // Looked up again because one removal need not use up the item: false can also mean that some
    // are still held.
    return FindNamedCounter(state->second.items, item) == nullptr;
}

bool TProfile::SaveMiniGameSession(const std::string* entryName) {
    IProfileGameFlow* flow = GetProfileGameFlow();
    // -1 stands for no single mini-game chosen.
    if (flow != nullptr && flow->GetChosenMiniGame() != -1) {
        return false;
    }
    CByteWriter writer;
    // The score always comes first. Without an entry the file ends here, which GetMiniGameEntry
    // recognises by AtEnd.
    writer.WriteI32(score);
    if (entryName != nullptr) {
        TiXmlDocument document;
        // LinkEndChild hands the node to the document, which deletes it; the nodes must not be
        // deleted here.
        document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
        document.LinkEndChild(new TiXmlElement("Scene"));
        char* text = nullptr;
        if (!XmlDocumentToText(document, &text) || text == nullptr) {
            return false;
        }
        std::string block(text);
        delete[] text;
        // The block is kept in the file's old form: every byte raised by one constant.
        for (char& c : block) {
            // The sum wraps within a byte: 0x3C becomes 0x66, and 0xF0 becomes 0x1A. Undoing it
            // means subtracting the same constant modulo 256.
            c = static_cast<char>(static_cast<uint8_t>(c) + kMiniGameBlockShift);
        }
        // The name is written unshifted and ahead of the block, so GetMiniGameEntry can read it
        // without touching the scene.
        writer.WriteString(*entryName);
        writer.WriteString(block);
    }
    const std::filesystem::path file = GetPlayerFile(name, ".minisave");
    // Read back with the profile file's limit: a larger file is not written and the previous one stays.
    if (!file.empty() && writer.Bytes().size() > kMaxProfileFileBytes) {
        ReportPlayerFileTooLarge(file.filename().string(), writer.Bytes().size(), kMaxProfileFileBytes);
        return false;
    }
    std::filesystem::path folder;
    // The folder must exist before the file is written into it, so the order of the two calls
    // matters.
    if (!MakePlayerFolder(name, folder) || !WriteFileReplacing(file, writer.Bytes())) {
        return false;
    }
    ReportPlayerFileWritten(file.filename().string());
    UpdateRank();
    WriteProfileFile();
    return true;
}

const std::string* TProfile::FindMiniGameEntry(const std::string& entryName) const {
    // Each call reads the file anew and refills mini_game_entry. Do not pass the text returned by
    // an earlier query as entryName: it is that same buffer and would be compared with itself.
    const std::string* entry = GetMiniGameEntry();
    return entry != nullptr && *entry == entryName ? entry : nullptr;
}

const std::string* TProfile::GetMiniGameEntry() const {
    // Cleared first, so a failed query leaves no entry of an earlier one behind.
    mini_game_entry.clear();
    std::string bytes;
    const std::filesystem::path path = GetPlayerFile(name, ".minisave");
    if (path.empty() || !ReadFileLimited(path, kMaxProfileFileBytes, bytes)) {
        return nullptr;
    }
    CByteReader reader(bytes);
    int32_t savedScore = 0;
    std::string entry;
    // The order matters: a file that ends after the score has no entry, and an empty name counts
    // as none. The scene block after the name is not read.
    if (!reader.ReadI32(savedScore) || reader.AtEnd() || !reader.ReadString(entry) || entry.empty()) {
        return nullptr;
    }
    mini_game_entry = entry;
    return &mini_game_entry;
}

bool TProfile::DeleteProfileFolder() const {
    std::filesystem::path folder = GetPlayerFolder(name);
    // The folder is checked right before the deletion, so one that is not a real folder below the
    // profiles folder is left alone.
    if (folder.empty() || !IsRealFolderBelow(folder, GetProfilesFolder())) {
        return false;
    }
    DeleteFolderTreeNoFollow(folder, true);
    return true;
}
