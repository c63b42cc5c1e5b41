// The installed profile interfaces and the log hook.
#include "profiles/profile_services.h"

#include "support/player_notice.h"

#include <set>

namespace {
// Keeps the installed game flow, settings output and log sink, and decides when a failed save is
// worth a message to the player. Every failure is logged, but a notice appears only for the first
// of a run; the matching success report ends the run. The installed pointers are not owned, and
// the getters may return null.
IProfileGameFlow* g_flow = nullptr;
IProfileSettingsOutput* g_output = nullptr;
ProfileLogSink g_logSink = nullptr;
// Two flags, so that a notice about an unwritable folder does not silence a later one about size.
bool g_saveFailureTold = false;
bool g_tooLargeTold = false;
// The player files whose refusal the player was told of, until one of them is written again.
std::set<std::string> g_playerFilesTooLargeTold;
} // namespace

void ReportProgressNotSaved() {
    ProfileLog("Error: the progress could not be saved");
    // One message for a run of failed saves (every find saves), not one per save.
    if (!g_saveFailureTold) {
        // Set before the notice is shown, so a failure reported meanwhile would not show a second
        // one.
        g_saveFailureTold = true;
        ShowPlayerNotice("Your progress could not be saved: the game's folder cannot be written. What you "
                         "play now will be lost when the game ends.");
    }
}

void ReportProgressTooLarge(const std::string& file, std::size_t bytes, std::size_t limit,
                            const std::string& unit) {
    ProfileLog("Error: " + file + " not written: " + std::to_string(bytes) + " " + unit + ", more than the " +
               std::to_string(limit) + " a saved game may hold; the previous save stays");
    if (!g_tooLargeTold) {
        g_tooLargeTold = true;
        ShowPlayerNotice("Your progress could not be saved: it grew larger than a saved game may be. The "
                         "last save is kept.");
    }
}

void ReportPlayerFileTooLarge(const std::string& file, std::size_t bytes, std::size_t limit) {
    ProfileLog("Error: " + file + " not written: " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(limit) + " a player file may hold; the previous file stays");
    // insert tells whether the name was new: "Ann.prf" refused twice gives one notice, and
    // "Ann.minisave" then gives its own.
    if (g_playerFilesTooLargeTold.insert(file).second) {
        ShowPlayerNotice("The player's file could not be saved: it grew larger than a player file may be. "
                         "The last one written is kept.");
    }
}

void ReportPlayerFileWritten(const std::string& file) {
    // The text must equal the one given to ReportPlayerFileTooLarge; erasing an absent name does
    // nothing.
    g_playerFilesTooLargeTold.erase(file);
}

// Ends both kinds of run, but leaves the refused player files alone, as those are cleared file by
// file.
void ReportProgressSaved() {
    g_saveFailureTold = false;
    g_tooLargeTold = false;
}

// Only the pointer is stored: the object must outlive its use here, or be replaced by null first.
void SetProfileGameFlow(IProfileGameFlow* flow) {
    g_flow = flow;
}
IProfileGameFlow* GetProfileGameFlow() {
    return g_flow;
}
void SetProfileSettingsOutput(IProfileSettingsOutput* output) {
    g_output = output;
}
IProfileSettingsOutput* GetProfileSettingsOutput() {
    return g_output;
}
void SetProfileLogSink(ProfileLogSink sink) {
    g_logSink = sink;
}

void ProfileLog(const std::string& line) {
    if (g_logSink != nullptr) {
        g_logSink(line);
    }
}

bool IsFreeSearchModeOn() {
    return g_flow != nullptr && g_flow->IsFreeSearchMode();
}

int CurrentPlayerIndexOr(int fallback) {
    // The fallback stands in only for a missing flow; an installed flow's index is returned
    // unchanged, whatever its value.
    return g_flow != nullptr ? g_flow->GetCurrentPlayerIndex() : fallback;
}
