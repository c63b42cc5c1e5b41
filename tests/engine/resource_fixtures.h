// Fixtures for file tests: temporary folders, files and zip packs written by the tests themselves.
#pragma once

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-files-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            path_ = name.data();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing '/'.
    std::string Slash() const { return path_ + "/"; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline void WriteTextFile(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << data;
}

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ZipEntry {
    ZipEntry(std::string entryName, std::string entryData, bool storedOnly = false)
        : name(std::move(entryName)), data(std::move(entryData)), stored(storedOnly) {}
    std::string name;
    std::string data;
    bool stored; // no compression: the bytes sit in the file as they are
};

inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        int method = entry.stored ? 0 : Z_DEFLATED;
        int level = entry.stored ? 0 : Z_DEFAULT_COMPRESSION;
        ok = ok && zipOpenNewFileInZip3(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        method, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                        nullptr, 0) == ZIP_OK;
        ok = ok &&
             zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Rewrites a 32-bit field of the named entry in both its local header (at localOffset) and its directory
// record (at directoryOffset); true when both were found.
inline bool PatchEntryField(const std::string& path, const std::string& entryName, size_t localOffset,
                            size_t directoryOffset, uint32_t value) {
    std::string bytes = ReadTextFile(path);
    int patched = 0;
    auto put32 = [&](size_t at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        ++patched;
    };
    for (size_t at = 0; at + 46 <= bytes.size(); ++at) {
        if (bytes.compare(at, 4, "PK\x03\x04") == 0 &&
            bytes.compare(at + 30, entryName.size(), entryName) == 0)
            put32(at + localOffset);
        else if (bytes.compare(at, 4, "PK\x01\x02") == 0 &&
                 bytes.compare(at + 46, entryName.size(), entryName) == 0)
            put32(at + directoryOffset);
    }
    WriteTextFile(path, bytes);
    return patched == 2;
}

// Rewrites the uncompressed size that both the local header and the directory record of the named entry
// declare, as a damaged or hostile pack would.
inline bool PatchDeclaredSize(const std::string& path, const std::string& entryName, uint32_t size) {
    return PatchEntryField(path, entryName, 22, 24, size);
}

// Likewise the compressed size.
inline bool PatchCompressedSize(const std::string& path, const std::string& entryName, uint32_t size) {
    return PatchEntryField(path, entryName, 18, 20, size);
}

// Replaces the first occurrence of a text in the file by another of the same length.
inline bool PatchBytes(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = ReadTextFile(path);
    size_t at = bytes.find(from);
    if (at == std::string::npos || from.size() != to.size())
        return false;
    bytes.replace(at, from.size(), to);
    WriteTextFile(path, bytes);
    return true;
}
