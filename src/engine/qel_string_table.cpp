// String tables: the "[QELSTRINGTABLE]" file reader and lookups by name.
#include "engine/qel_string_table.h"

#include "engine/qel.h"

#include <cstring>

namespace {

// Loads a whole file of name="text" entries in the constructor and then answers lookups from
// memory. The constructor copies the file's bytes, checks the header and walks the data with a
// single position, appending to entries as it goes. Failures are not reported to the caller: the
// table just holds what was read before the stop, and GetString returns null for the rest.
constexpr char kHeader[] = "[QELSTRINGTABLE]";
constexpr size_t kHeaderSize = 16;

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

qelStringTable::qelStringTable(const char* filename) : qel(CreateEngine(QEL_VERSION)) {
    uint32_t size = 0;
    void* file = filename ? qel->Resource_ReadFile(filename, &size) : nullptr;
    if (!file)
        return;
    // Data ends at the file's end or at a zero byte inside it.
    std::string data(static_cast<const char*>(file), size);
    qel->Resource_FreeFile(file);
    data.resize(std::strlen(data.c_str()));

    if (data.compare(0, kHeaderSize, kHeader) != 0) {
        qel->System_WriteLog("String table %s has incorrect format.", filename);
        return;
    }

    const size_t end = data.size();
    // Steps over one character after the header, whatever it is. A file holding only the header
    // puts pos at 17 with end at 16, so the loop never runs.
    size_t pos = kHeaderSize + 1;
    auto skipBlanks = [&] {
        while (pos < end && IsBlankChar(data[pos]))
            ++pos;
    };
    while (pos < end) {
        skipBlanks();
        if (pos >= end)
            break;
        // A semicolon opens a comment only where a name could start; inside a quoted text it is an
        // ordinary character.
        if (data[pos] == ';') {
            while (pos < end && data[pos] != '\n')
                ++pos;
            if (pos < end)
                ++pos;
            continue;
        }

        size_t nameStart = pos;
        while (pos < end && data[pos] != '=' && !IsBlankChar(data[pos]))
            ++pos;
        // A name cut off by the end of the data is dropped without a log line.
        if (pos >= end)
            break;
        std::string name = data.substr(nameStart, pos - nameStart);

        skipBlanks();
        if (pos >= end || data[pos] != '=') {
            qel->System_WriteLog("String table %s has incorrect format.", filename);
            return;
        }
        ++pos;
        skipBlanks();
        if (pos >= end || data[pos] != '"') {
            qel->System_WriteLog("String table %s has incorrect format.", filename);
            return;
        }
        ++pos;

        std::string text;
        while (pos < end && data[pos] != '"') {
            char c = data[pos];
            // The pair \n becomes a line feed and any other escaped character stands for itself,
            // so \" puts a quote in the text without ending it.
            if (c == '\\') {
                if (++pos >= end)
                    break;
                text += data[pos] == 'n' ? '\n' : data[pos];
                ++pos;
            } else if (c == '\r' || c == '\n') {
                // A line break with the blanks around it becomes one space.
                while (!text.empty() && IsBlankChar(text.back()))
                    text.pop_back();
                skipBlanks();
                text += ' ';
            } else {
                text += c;
                ++pos;
            }
        }
        // A text that lacks its closing quote at the end of the data is still stored.
        entries.push_back({std::move(name), std::move(text)});
        if (pos >= end)
            break;
        ++pos;
    }
}

qelStringTable::~qelStringTable() {
    if (qel)
        qel->Release();
}

const char* qelStringTable::GetString(const char* name) const {
    if (!name)
        return nullptr;
    // The returned pointer refers to the entry's own string, so it must not be used after the
    // table is destroyed.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->name == name)
            return it->text.c_str();
    return nullptr;
}
