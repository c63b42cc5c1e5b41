// The narrow interfaces through which the profile code reaches the running game, the game flow and the
// sound and cursor output; the shell installs them, tests install fakes. While one is not installed the
// profile code behaves as with no game, no flow switches set and no sound.
#pragma once

#include "engine/qel_vector.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>

struct TGame;
struct TSubLocation;
struct TSavedGameState;

// The running game as the progress recorder sees it.
class IRecordedGame {
public:
    virtual ~IRecordedGame() = default;

    virtual std::set<std::string> GetAchievementNames() const = 0;
    virtual int GetPointsA() const = 0;
    virtual int GetPointsB() const = 0;
    virtual int GetCurrentCounter() const = 0;
    virtual void SetCurrentCounter(int value) = 0;
    virtual int GetSecondCounter() const = 0;
    virtual std::map<int, int> GetCounterTableA() const = 0;
    virtual std::map<int, int> GetCounterTableB() const = 0;
    virtual std::map<int, int> GetCounterTableC() const = 0;
    // Object name to the number of the game the object belongs to.
    virtual std::map<std::string, int> GetObjectTable() const = 0;
    // How many objects of each type the player has found in this game.
    virtual std::map<std::string, int> GetFoundCounts() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual std::string GetProgressText() const = 0;
    virtual bool RendersWorldObjectsAfter() const = 0;
    // The game writes its state text, its progress and its second state into the record.
    virtual bool SaveState(TSavedGameState& state) = 0;
    virtual void SaveProgress(TSavedGameState& state) = 0;
    virtual bool SaveSecondState(TSavedGameState& state) = 0;
};

// Global state of the game flow that the profile code reads (it never sets any of it, except clearing
// the music-resume request as applying the settings does). The main menu raises that request as it
// starts, so that the next application of the settings resumes both music streams.
class IProfileGameFlow {
public:
    virtual ~IProfileGameFlow() = default;

    virtual bool IsFreeSearchMode() const = 0;
    virtual int GetCurrentPlayerIndex() const = 0;
    // The game chosen in the mini-games menu, -1 when none.
    virtual int GetChosenMiniGame() const = 0;

    virtual bool IsBackgroundMusicOn() const = 0;
    virtual bool IsResumeMusicRequested() const = 0;
    virtual void RequestResumeMusic() = 0;
    virtual void ClearResumeMusicRequest() = 0;

    // Controller switches.
    virtual bool IsAchievementsSwitchOn() const = 0;
    virtual bool IsMiniWindowSwitchOn() const = 0;
    virtual bool IsGameEndSwitchOn() const = 0;
    virtual bool IsFirstRestoreSwitchOn() const = 0;
    virtual bool IsSecondRestoreSwitchOn() const = 0;

    // The running game of a game record, null when none runs for it.
    virtual IRecordedGame* GetRecordedGame(const TGame& record) = 0;
    // Run-time values the controller keeps for a game record and a sub-location.
    virtual float GetRecordTimer(const TGame& record) const = 0;
    virtual std::set<int> GetRecordUsedObjectIds(const TGame& record) const = 0;
    virtual bool GetSubLocationFlagA(const TSubLocation& subLocation) const = 0;
    virtual bool GetSubLocationFlagB(const TSubLocation& subLocation) const = 0;
    virtual qelVector GetSavedViewPoint() const = 0;
    virtual std::string GetPreviousLocationName(const std::string& techName) const = 0;

    // The remaining whole seconds of the current game; false when no game is current.
    virtual bool GetCurrentGameRemainingTime(int& seconds) const = 0;
};

// Where applied settings go: the two music streams, the sound groups, the cursor and the effect rules.
class IProfileSettingsOutput {
public:
    virtual ~IProfileSettingsOutput() = default;

    // Stream 0 is the first music stream, 1 the second.
    virtual bool HasMusicStream(int stream) const = 0;
    virtual void SetMusicStreamVolume(int stream, int volume) = 0;
    virtual void ResumeMusicStream(int stream) = 0;
    virtual bool HasSoundTable() const = 0;
    virtual void SetGroupVolumes(int sound, int effects, int environment, int voice) = 0;
    virtual void SelectCursor(int index) = 0;
    // The difficulty and the three effect switches that decide which particle effects may be created;
    // cleared when no profile is current.
    virtual void SetEffectSettings(int difficulty, bool sparklesOnActiveAreas, bool sparklesOnHiddenObjects,
                                   bool specialEffects) = 0;
    virtual void ClearEffectSettings() = 0;
};

// Receives the profile code's log lines (UTF-8) while installed; the shell installs a writer when the
// game was started with logging on.
using ProfileLogSink = void (*)(const std::string& line);

void SetProfileGameFlow(IProfileGameFlow* flow);
IProfileGameFlow* GetProfileGameFlow();
void SetProfileSettingsOutput(IProfileSettingsOutput* output);
IProfileSettingsOutput* GetProfileSettingsOutput();
// Tells the player that the progress could not be saved: once for a run of failed saves, until a save
// succeeds again (ReportProgressSaved, which also starts the count afresh).
void ReportProgressNotSaved();
// Logs that the file was not written because its bytes (or another count, named by unit) pass the limit
// the game reads, and tells the player, once for a run of such saves, that the previous save stays.
void ReportProgressTooLarge(const std::string& file, std::size_t bytes, std::size_t limit,
                            const std::string& unit = "bytes");
void ReportProgressSaved();
// Logs that the player's file (".prf", ".minisave") was not written because its bytes pass the limit the
// game reads, and tells the player that the file kept is the last one written: once for a run of such
// refusals of the file, until it is written again (ReportPlayerFileWritten).
void ReportPlayerFileTooLarge(const std::string& file, std::size_t bytes, std::size_t limit);
void ReportPlayerFileWritten(const std::string& file);
void SetProfileLogSink(ProfileLogSink sink);
void ProfileLog(const std::string& line);

// Shorthands over the installed flow, with the no-game answers when none is installed.
bool IsFreeSearchModeOn();
int CurrentPlayerIndexOr(int fallback);
