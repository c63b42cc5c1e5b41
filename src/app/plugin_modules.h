// The file-system and video plug-in modules and the two data-file hooks that forward to the file system.
#pragma once

#include <cstdint>

// Loads the plug-ins from the program's folder and keeps their interfaces.
void LoadPluginModules();
// Reads a whole data file through the file-system plug-in; null when missing or without the plug-in.
void* VfsReadFile(const char* name, uint32_t* size);
// Frees a buffer from VfsReadFile; does nothing without the plug-in.
void VfsFreeFile(void* buffer);
