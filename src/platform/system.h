// Operating-system services: folders, message boxes, opening addresses, power and machine facts.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Folder of the running program, with a trailing '/'.
std::string ProgramFolder();
// The per-user application-data folder ($XDG_DATA_HOME or ~/.local/share), no trailing '/'.
std::string UserDataFolder();
// The user's documents folder, no trailing '/': $XDG_DOCUMENTS_DIR from the environment, else the one
// listed in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else ~/Documents.
std::string DocumentsFolder();

// Makes a new empty file that only this user can read, in the temporary folder ($TMPDIR, else /tmp),
// named from the prefix and a unique ending; its path, or "" when none could be made.
std::string MakePrivateTempFile(const std::string& prefix);

// Shows a message box, or writes to standard error where no display is available.
void ShowMessageBox(const std::string& titleUtf8, const std::string& textUtf8, bool error);

// Opens an http or https address, or an existing local file, with the desktop's opener.
// The target is passed as one argument to the opener; no shell ever sees it.
bool OpenWithDesktop(const std::string& target);

// -1 on mains power, -2 without battery or when unknown, else the battery percentage.
int ReadPowerStatus();

struct MachineFacts {
    std::string osName;    // e.g. "Linux"
    std::string osRelease; // kernel release
    uint64_t memoryTotalKb = 0;
    uint64_t memoryFreeKb = 0;
};
MachineFacts ReadMachineFacts();

// The process that started this one (its id); another id later means that process has ended.
long ParentProcessId();

} // namespace platform
