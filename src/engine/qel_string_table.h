// Named byte-string texts read from a "[QELSTRINGTABLE]" file.
#pragma once

#include <string>
#include <vector>

class Qel;

class qelStringTable {
public:
    explicit qelStringTable(const char* filename);
    ~qelStringTable();
    qelStringTable(const qelStringTable&) = delete;
    qelStringTable& operator=(const qelStringTable&) = delete;

    // The text of the entry with exactly this name (the later one in the file when a name repeats), or null.
    const char* GetString(const char* name) const;

private:
    struct Entry {
        std::string name;
        std::string text;
    };
    // In file order; lookups run from the back, so a later entry hides an earlier one of the same name.
    std::vector<Entry> entries;
    Qel* qel;
};
