// The table of localised texts of the current location, looked up by key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLocalization {
public:
    CLocalization();

    // Replaces the whole table by the "Element" entries of a localization file read through the
    // file-system plug-in; a null path, a missing file or a file without "Localization" leaves it empty.
    void Load(const char* path);
    // As Load, from the text of a localization file.
    void LoadFromText(const char* text, std::size_t length);

    // The text stored for key; the key itself widened from UTF-8 when the table lacks it; empty for null.
    std::wstring GetText(const char* key);

    // The key hash: CRC-32 (reflected polynomial 0xEDB88320) over the key's bytes; 0 for an empty key.
    uint32_t HashKey(const char* key);

    std::size_t Size() const;

private:
    struct Entry {
        std::string key;
        std::wstring text;
    };

    void Store(const char* key, std::wstring text);

    // Entries by key hash. Keys whose hashes clash share a slot but keep their own texts.
    std::map<uint32_t, std::vector<Entry>> texts_;
    uint32_t crcTable_[256];
    uint32_t lastHash_ = 0;
};

// The one table, filled by the location loader.
extern CLocalization g_Localization;
