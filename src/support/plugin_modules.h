// The file-system and video plug-in modules and the two data-file hooks that forward to the file system.
#pragma once

#include <cstdint>
#include <string>

class IVfsModule;
// The video module's interface object; its operations are declared by the video module's own header.
class IVideoModule;

// File names of the two modules in the program's folder.
constexpr const char* kVfsModuleFile = "libqel_vfs.so";
constexpr const char* kVideoModuleFile = "libqel_video.so";

// Loads the plug-ins from the program's folder and keeps their interfaces.
void LoadPluginModules();
// As LoadPluginModules, from the given folder (absolute, with a trailing '/').
void LoadPluginModulesFrom(const std::string& folder);
// Reads a whole data file through the file-system plug-in; null when missing or without the plug-in.
void* VfsReadFile(const char* name, uint32_t* size);
// Frees a buffer from VfsReadFile; does nothing without the plug-in.
void VfsFreeFile(void* buffer);

// The interfaces held, or null.
IVfsModule* GetVfsInterface();
IVideoModule* GetVideoInterface();
// Calls the file-system interface's release operation with 1 and forgets the interface.
void ReleaseVfsInterface();
