// Linux implementations of the operating-system services.
#include "platform/system.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

// Answers questions about the Linux host from environment variables, /proc, /sys and system calls,
// and passes messages and links on to SDL and xdg-open. The folder lookups take an absolute path
// from an XDG variable first and end at a default under the home folder; the documents folder also
// tries the user-dirs.dirs file in between. Nothing is cached, so each call reads the system
// afresh.
extern char** environ;

namespace platform {
namespace {

// An unset or empty HOME gives ".", which makes the paths built on it relative to the working
// directory.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// A file that is empty or cannot be opened yields an empty string, which ReadPowerStatus treats as
// no match or no reading.
std::string ReadFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Returns the first usable entry for key. Empty stands both for no such entry and for a folder
// that is switched off; DocumentsFolder uses its default for either.
std::string ReadUserDirsEntry(const std::string& key) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path folder = config && *config == '/'
                                             ? std::filesystem::path(config)
                                             : std::filesystem::path(HomeFolder()) / ".config";
    std::ifstream in(folder / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#' || line.compare(start, key.size(), key) != 0)
            continue;
        size_t at = start + key.size();
        // The comparison above matches only a prefix, so the '=' must follow directly; otherwise a
        // longer name starting with key would be accepted.
        if (at >= line.size() || line[at] != '=')
            continue;
        std::string value = line.substr(at + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        // The file's own form: "$HOME/..." or an absolute path; "$HOME/" alone means the folder is off.
        if (value.rfind("$HOME", 0) == 0)
            value = HomeFolder() + value.substr(5);
        else if (value.empty() || value.front() != '/')
            continue;
        // Slashes are cut before the comparison with the home folder. With HOME=/home/u, "$HOME/"
        // becomes "/home/u/", then "/home/u", and counts as off. The size test keeps a bare "/"
        // whole.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        if (value == HomeFolder())
            return {};
        return value;
    }
    return {};
}

} // namespace

std::string ProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "./";
    std::string folder = exe.parent_path().string();
    // The result ends in one slash so that a file name can be appended directly. A program in the
    // root folder already has "/" as its parent.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// mkstemp replaces the six X characters inside pattern, so pattern holds the real name afterwards.
// The empty file stays on disk and is not removed here; an empty result means failure.
std::string MakePrivateTempFile(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return std::string();
    std::string pattern = (folder / (prefix + "XXXXXX")).string();
    // Made exclusively, readable and writable by this user only.
    const int file = ::mkstemp(pattern.data());
    if (file < 0)
        return std::string();
    ::close(file);
    return pattern;
}

std::string DocumentsFolder() {
    const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
    if (xdg && *xdg == '/')
        return xdg;
    const std::string listed = ReadUserDirsEntry("XDG_DOCUMENTS_DIR");
    if (!listed.empty())
        return listed;
    return HomeFolder() + "/Documents";
}

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return xdg;
    return HomeFolder() + "/.local/share";
}

void ShowMessageBox(const std::string& titleUtf8, const std::string& textUtf8, bool error) {
    Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    // Without a started video driver, or with one that draws to no screen, nobody would see a box,
    // so the text goes to stderr. A box that SDL fails to show ends there too.
    bool headless = !driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy";
    if (headless || SDL_ShowSimpleMessageBox(flags, titleUtf8.c_str(), textUtf8.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", titleUtf8.c_str(), textUtf8.c_str());
}

bool OpenWithDesktop(const std::string& target) {
    // What passes these tests starts with "http" or "/", so xdg-open cannot take it for an option.
    // Relative paths and other schemes are refused.
    bool web = target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0;
    std::error_code ec;
    bool file = !web && !target.empty() && target[0] == '/' && std::filesystem::exists(target, ec);
    if (!web && !file)
        return false;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener hands the target to the desktop and exits; do not leave a zombie behind.
    int status = 0;
    // This blocks the caller until xdg-open exits.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long ParentProcessId() {
    return static_cast<long>(::getppid());
}

// Returns -1 when mains power is online, otherwise the charge read from a battery, or -2 when
// neither is found. Mains wins whatever the listing order, which is why the loop goes on after a
// battery has been read.
int ReadPowerStatus() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root("/sys/class/power_supply");
    if (!fs::is_directory(root, ec))
        return -2;
    int battery = -2;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        std::string type = ReadFirstLine(entry.path() / "type");
        if (type == "Mains" && ReadFirstLine(entry.path() / "online") == "1")
            return -1;
        // Once a capacity has been read, later batteries are ignored; one with no readable
        // capacity leaves the place to the next.
        if (type == "Battery" && battery == -2) {
            std::string capacity = ReadFirstLine(entry.path() / "capacity");
            if (!capacity.empty())
                battery = std::atoi(capacity.c_str());
        }
    }
    return battery;
}

MachineFacts ReadMachineFacts() {
    MachineFacts facts;
    struct utsname name {};
    if (uname(&name) == 0) {
        facts.osName = name.sysname;
        facts.osRelease = name.release;
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // The kernel counts memory in units of mem_unit bytes. Widening first keeps the product in
        // 64 bits: 2097152 units of 4096 bytes give 8388608 KB.
        facts.memoryTotalKb = static_cast<uint64_t>(info.totalram) * info.mem_unit / 1024;
        facts.memoryFreeKb = static_cast<uint64_t>(info.freeram) * info.mem_unit / 1024;
    }
    return facts;
}

} // namespace platform
