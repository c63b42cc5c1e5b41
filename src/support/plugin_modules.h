// The file-system plug-in module and the two data-file hooks that forward to it. The video module is not
// loaded: nothing in the game plays a movie through it (the menu movies are scripted movies whose videos the
// game decodes itself).
#pragma once

#include <cstdint>
#include <string>

class IVfsModule;

// File name of the module in the program's folder.
constexpr const char* kVfsModuleFile = "libqel_vfs.so";

// Loads the file-system plug-in from the program's folder and keeps its interface.
void LoadPluginModules();
// As LoadPluginModules, from the given folder (absolute, with a trailing '/').
void LoadPluginModulesFrom(const std::string& folder);
// Reads a whole data file through the file-system plug-in; null when missing or without the plug-in.
void* VfsReadFile(const char* name, uint32_t* size);
// Frees a buffer from VfsReadFile; does nothing without the plug-in.
void VfsFreeFile(void* buffer);

// The interface held, or null.
IVfsModule* GetVfsInterface();
// Calls the file-system interface's release operation with 1 and forgets the interface.
void ReleaseVfsInterface();
