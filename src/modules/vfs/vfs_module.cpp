// The file-system plug-in's reads: the zip pack first when packed data is active, then the data folders.
#include "modules/vfs/vfs_module.h"

#include "modules/vfs/zip_pack.h"
#include "platform/data_paths.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Names in the pack and asked for are compared ignoring ASCII case and separator style.
std::string PackKey(const std::string& name) {
    std::string key = platform::NormalizeSeparators(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return key;
}

} // namespace

CVfsModule::CVfsModule(std::string root) : root_(std::move(root)) {
    if (!root_.empty() && root_.back() != '/')
        root_ += '/';
}

CVfsModule::~CVfsModule() {
    ClosePackLocked();
}

void CVfsModule::Initialise() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string real;
    packedActive_ = platform::FindDataPath(root_ + kPackName, &real);
}

bool CVfsModule::IsPackedDataActive() {
    std::lock_guard<std::mutex> lock(mutex_);
    return packedActive_;
}

void CVfsModule::SetPackedDataActive(bool active) {
    std::lock_guard<std::mutex> lock(mutex_);
    packedActive_ = active;
}

void CVfsModule::Release(int) {
    std::lock_guard<std::mutex> lock(mutex_);
    ClosePackLocked();
    packedActive_ = false;
}

void CVfsModule::FreeFile(void** buffer) {
    if (!buffer)
        return;
    std::free(*buffer);
    *buffer = nullptr;
}

void* CVfsModule::ReadFile(const char* name, uint32_t* size) {
    if (!name || !*name)
        return nullptr;
    void* buffer = nullptr;
    uint32_t length = 0;
    const bool absolute = name[0] == '/' || name[0] == '\\';
    // The path on disk, made once: the name itself, or under the data root.
    std::string path;
    if (!absolute) {
        const size_t nameLength = std::strlen(name);
        path.reserve(root_.size() + nameLength);
        path.append(root_).append(name, nameLength);
    } else {
        path = name;
    }
    if (!absolute) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (packedActive_) {
            int result = ReadFromPackLocked(std::string(name), &buffer, &length);
            if (result < 0)
                return nullptr;
            if (result > 0) {
                if (size)
                    *size = length;
                return buffer;
            }
        }
    }
    if (!platform::ReadDataFile(path, &buffer, &length))
        return nullptr;
    if (size)
        *size = length;
    return buffer;
}

bool CVfsModule::OpenPackLocked() {
    if (pack_)
        return true;
    if (packTried_)
        return false;
    packTried_ = true;
    std::string real;
    if (!platform::FindDataPath(root_ + kPackName, &real))
        return false;
    unzFile zip = unzOpen64(real.c_str());
    if (!zip)
        return false;
    std::error_code error;
    packLength_ = std::filesystem::file_size(real, error);
    if (error)
        packLength_ = 0;
    for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char entryName[1024];
        if (unzGetCurrentFileInfo64(zip, &info, entryName, sizeof(entryName), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            break;
        entryName[sizeof(entryName) - 1] = '\0';
        unz64_file_pos pos;
        if (unzGetFilePos64(zip, &pos) != UNZ_OK)
            break;
        // The first entry of a name wins, as a walk from the start would find it.
        index_.emplace(PackKey(entryName), EntryPos{pos.pos_in_zip_directory, pos.num_of_file});
    }
    pack_ = zip;
    return true;
}

void CVfsModule::ClosePackLocked() {
    if (pack_)
        unzClose(static_cast<unzFile>(pack_));
    pack_ = nullptr;
    packLength_ = 0;
    packTried_ = false;
    index_.clear();
}

int CVfsModule::ReadFromPackLocked(const std::string& name, void** buffer, uint32_t* size) {
    if (!OpenPackLocked())
        return 0;
    auto it = index_.find(PackKey(name));
    if (it == index_.end())
        return 0;
    unzFile zip = static_cast<unzFile>(pack_);
    unz64_file_pos pos{it->second.directoryOffset, it->second.fileNumber};
    if (unzGoToFilePos64(zip, &pos) != UNZ_OK)
        return -1;
    // The entry is read as the engine reads pack entries: its sizes checked against the pack before any
    // buffer is made, then every byte and the checksum. The game's pack has no password.
    return ReadOpenPackEntry(zip, packLength_, "", buffer, size) == PackReadResult::Found ? 1 : -1;
}
