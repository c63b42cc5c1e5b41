// Engine state of the resource area: attached packs, the folder listing and the ini text buffer.
#pragma once

#include "platform/data_paths.h"

#include <mutex>
#include <string>
#include <vector>

struct qelPackNode {
    std::string name;     // the pack's absolute path in upper case with '\' separators: its identity
    std::string path;     // the path the pack is opened by
    std::string password; // empty = none
};

struct ResourceArea {
    // Newest first. Reads on other threads take a copy under the lock.
    std::vector<qelPackNode> packs;
    std::mutex packsMutex;

    // The folder listing in progress.
    bool listing = false;
    std::vector<platform::FolderEntry> entries;
    size_t nextEntry = 0;
    std::string foundName;

    // Result of Ini_ReadString, overwritten by each call.
    std::string iniText;
};
