// Titles mapped to texts from "Data/Scripts/System/Translate.xml", handed out as wide strings.
#pragma once

#include <map>
#include <string>

class CTranslateTable {
public:
    bool Load();
    // Reads a translation file; false when it cannot be read or has no root "Translates".
    bool LoadFile(const char* path);
    // The text of the title; empty for a title the table lacks.
    std::wstring GetText(const char* title) const;
    void Clear() { words.clear(); }

    std::map<std::string, std::string> words;
};

extern CTranslateTable g_TranslateTable;
