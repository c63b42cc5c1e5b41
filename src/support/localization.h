// The table of localised texts of the current location, looked up by key.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // The text is kept as the file gives it (UTF-8) and widened when it is asked for: a location holds
    // many texts and shows few at a time, and wide characters take four bytes each.
    struct Entry {
        uint32_t hash = 0;
        std::string key;
        std::string text;
    };

    void Store(const char* key, const char* text);

    // Entries in the order of their key hashes, in one array; keys whose hashes clash lie side by side
    // and keep their own texts.
    std::vector<Entry> texts_;
    uint32_t crcTable_[256];
    uint32_t lastHash_ = 0;
};

// The one table, filled by the location loader.
extern CLocalization g_Localization;
