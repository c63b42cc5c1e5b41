// The counters of collected global objects shown on the play screen: their names, display names, fonts
// and places from the counter file, and their counts kept in the profile as "n|n|...|".
#pragma once

#include "engine/qel_font.h"

#include <memory>
#include <string>
#include <vector>

constexpr const char* kGlobalObjectCountersFile = "Data/Scripts/Global_Object/GlobalObjectFind.xml";

struct TGlobalObjectCounter {
    std::string name;
    std::wstring displayName;
    std::unique_ptr<qelFont> font;
    float x = 0.0f;
    float y = 0.0f;
    int count = 0;
};

class CGlobalObjectCounters {
public:
    // Reads the entries (disk, else the file-system module; element "Global_Objects", children "Object")
    // and takes their counts from the profile's counter text. An object without a name, a display name or
    // a font is dropped and makes the result false; the others are still read. False for a null path or a
    // file without "Global_Objects" (no entries then).
    bool Load(const char* path, const std::string& counterText);
    // The counts as the profile keeps them: each in decimal followed by "|".
    std::string CounterText() const;
    // Sets the counts from a counter text: the number before the k-th "|" is entry k's.
    void ApplyCounterText(const std::string& text);
    // One more find of every entry of that name (exact comparison).
    void CountFind(const std::string& name);
    void Clear() { entries.clear(); }

    std::vector<TGlobalObjectCounter> entries;
};
