// Test fixture: a fresh temporary application-data folder and data folder (the working folder) for each
// test, the profile globals back in their starting state, and a byte builder for golden files.
#pragma once

#include "fixtures/file_faults.h"
#include "profiles/achievements.h"
#include "profiles/extras_catalogue.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "profiles/profile_services.h"
#include "profiles/safe_file.h"
#include "schemas/game_params.h"
#include "support/player_notice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

// Little-endian bytes built by hand from the layout tables.
class GoldenBytes {
public:
    // Shifting puts the lowest byte first whatever the host's byte order: 100 becomes 64 00 00 00
    // in hex. Returning the builder lets calls be chained.
    GoldenBytes& U32(uint32_t v) {
        unsigned char raw[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        // The length is passed because a zero byte would otherwise end the text early.
        bytes_.append(reinterpret_cast<const char*>(raw), 4);
        return *this;
    }
    // The cast wraps modulo 2^32, so -1 becomes FF FF FF FF, which serves to forge a negative
    // length.
    GoldenBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    GoldenBytes& Byte(uint8_t v) {
        bytes_.push_back(static_cast<char>(v));
        return *this;
    }
    GoldenBytes& F32(float v) {
        uint32_t bits;
        // Copying the bits avoids reading a float through an integer pointer, which the language
        // leaves undefined.
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    // The length prefix counts bytes, not letters, and no terminator follows: "Pub" gives 03 00 00
    // 00 50 75 62.
    GoldenBytes& Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        bytes_ += s;
        return *this;
    }
    // Refers to the builder's own buffer, so a result taken from a temporary chain must be used or
    // copied within the same expression.
    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

// A file that cannot be opened reads as an empty string, so a test that cares about the difference
// must also check that the file exists.
inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A game flow with no game running and every switch off; tests override only what they look at.
class QuietGameFlow : public IProfileGameFlow {
public:
    bool IsFreeSearchMode() const override { return false; }
    int GetCurrentPlayerIndex() const override { return 0; }
    int GetChosenMiniGame() const override { return -1; }
    bool IsBackgroundMusicOn() const override { return false; }
    bool IsResumeMusicRequested() const override { return false; }
    void RequestResumeMusic() override {}
    void ClearResumeMusicRequest() override {}
    bool IsAchievementsSwitchOn() const override { return false; }
    bool IsMiniWindowSwitchOn() const override { return false; }
    bool IsGameEndSwitchOn() const override { return false; }
    bool IsFirstRestoreSwitchOn() const override { return false; }
    bool IsSecondRestoreSwitchOn() const override { return false; }
    IRecordedGame* GetRecordedGame(const TGame&) override { return nullptr; }
    float GetRecordTimer(const TGame&) const override { return 0; }
    std::set<int> GetRecordUsedObjectIds(const TGame&) const override { return {}; }
    bool GetSubLocationFlagA(const TSubLocation&) const override { return false; }
    bool GetSubLocationFlagB(const TSubLocation&) const override { return false; }
    qelVector GetSavedViewPoint() const override { return {}; }
    std::string GetPreviousLocationName(const std::string&) const override { return {}; }
    // The caller's variable is left untouched.
    bool GetCurrentGameRemainingTime(int&) const override { return false; }
};

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/qel_profiles_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        dataHome = root / "share";
        dataFolder = root / "data";
        fs::create_directories(dataHome);
        fs::create_directories(dataFolder);
        // Must be taken before the working folder changes, as TearDown returns to it.
        savedCwd = fs::current_path();
        fs::current_path(dataFolder);
        // The 1 replaces a value already in the environment, keeping tests out of the real user's
        // data folder.
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        // Starting from a default object drops what an earlier test changed; GameFolder() repeats
        // the three folder names set below.
        g_GameParams = TGameParams();
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Game";
        g_GameParams.default_player_name = "Player";
        ResetAll();
    }
    void TearDown() override {
        ResetAll();
        // Lifts a limit left behind by a test that stopped before lifting it itself.
        SetFileWriteLimitForTesting(-1);
        // Steps out of the temporary tree before it is removed.
        fs::current_path(savedCwd);
        std::error_code error;
        // With an error code the removal reports failure without throwing, so a leftover folder
        // does not fail the test.
        fs::remove_all(root, error);
    }
    // Runs at both ends of a test. The null sinks matter because a test may register an object on
    // its own stack, which is gone once its body returns.
    static void ResetAll() {
        g_ProfileManager.Reset();
        g_ExtrasCatalogue.Reset();
        g_AchievementManager.Clear();
        g_ScoreCounter.Reset();
        SetProfileGameFlow(nullptr);
        SetProfileSettingsOutput(nullptr);
        SetProfileLogSink(nullptr);
        SetPlayerNoticeSink(nullptr);
        ReportProgressSaved();
    }
    fs::path GameFolder() const { return dataHome / "Pub" / "Co" / "Game"; }
    fs::path ProfilesFolder() const { return GameFolder() / "Profiles"; }
    // The ending is appended as text, dot included, so a name holding a dot stays whole: "Ann.prf"
    // with ".prf" gives Ann.prf/Ann.prf.prf.
    fs::path PlayerFile(const std::string& name, const std::string& ending) const {
        return ProfilesFolder() / name / (name + ending);
    }
    // The path must be relative, since joining an absolute one would discard dataFolder.
    void WriteDataFile(const std::string& relative, const std::string& text) const {
        WriteAll(dataFolder / relative, text);
    }

    fs::path root;
    fs::path dataHome;
    fs::path dataFolder;
    fs::path savedCwd;
};
