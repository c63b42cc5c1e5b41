// Ini file reading and writing.
#include "engine/ini_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    // Text that is empty or all blanks leaves begin at npos, and substr would throw for a start
    // past the end.
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Only A to Z are folded, independent of the locale, so bytes outside ASCII have to match exactly.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + ('a' - 'A'));
        if (x != y)
            return false;
    }
    return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        // Binary mode leaves the carriage return of a CRLF ending on the line, so it is taken off
        // here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines->push_back(line);
    }
    return true;
}

// The section name of a "[name]" line, or false for any other line.
bool SectionOf(const std::string& line, std::string* name) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] != '[')
        return false;
    // Text after the bracket is ignored: "[ab] x" has close at 3, so two characters are taken.
    // Without a closing bracket the rest of the line is the name.
    size_t close = trimmed.find(']');
    *name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key of a "key=value" line (and its value), or false for a line without '='.
bool KeyOf(const std::string& line, std::string* key, std::string* value) {
    // The first '=' splits the line, so "a=b=c" has the key "a" and the value "b=c".
    size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    *key = Trim(line.substr(0, equals));
    if (value) {
        *value = Trim(line.substr(equals + 1));
        // One matching pair of quotes goes after trimming, so blanks inside them survive. The size
        // check keeps a lone quote from counting as both ends.
        if (value->size() >= 2 && (value->front() == '"' || value->front() == '\'') &&
            value->back() == value->front())
            *value = value->substr(1, value->size() - 2);
    }
    return true;
}

} // namespace

bool IniReadValue(const std::string& path, const std::string& section, const std::string& key,
                  std::string* value) {
    std::vector<std::string> lines;
    if (!ReadLines(path, &lines))
        return false;
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, found;
        if (SectionOf(line, &name)) {
            inSection = EqualIgnoringCase(name, section);
            continue;
        }
        if (inSection && KeyOf(line, &name, &found) && EqualIgnoringCase(name, key)) {
            *value = found;
            return true;
        }
    }
    // The output is not touched on failure, so a default that the caller stored there survives.
    return false;
}

bool IniWriteValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    // A key line that starts with '[' would read back as a section line.
    if (section.find_first_of("\r\n]") != std::string::npos ||
        key.find_first_of("\r\n=") != std::string::npos || Trim(key).empty() || Trim(key)[0] == '[')
        return false;
    // Without a line break the search gives npos and substr keeps the whole value.
    std::string text = value.substr(0, value.find_first_of("\r\n"));
    std::string entry = key + "=" + text;

    std::vector<std::string> lines;
    // The result is ignored because a file that does not exist yet just leaves the list empty.
    ReadLines(path, &lines);
    bool inSection = false;
    bool sectionFound = false;
    size_t insertAt = lines.size();
    bool replaced = false;
    for (size_t i = 0; i < lines.size() && !replaced; ++i) {
        std::string name;
        if (SectionOf(lines[i], &name)) {
            // Only the first section of this name is edited. IniReadValue takes the first match,
            // so a key added here wins over one in a later section of the same name.
            if (inSection)
                break;
            inSection = EqualIgnoringCase(name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        // A new key goes after the section's last non-blank line. For "[a]", "x=1", "", "[b]"
        // insertAt moves from 1 to 2, so the blank line still separates the sections.
        if (!Trim(lines[i]).empty())
            insertAt = i + 1;
        if (KeyOf(lines[i], &name, nullptr) && EqualIgnoringCase(name, key)) {
            lines[i] = entry;
            replaced = true;
        }
    }
    if (!replaced) {
        if (sectionFound) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        } else {
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        }
    }

    // Written beside the file and renamed over it, so a failed write never leaves half a file.
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const std::string& line : lines)
            out << line << '\n';
        // Buffered bytes are forced out so that a full disk shows in the stream's state before the
        // rename; the end of this scope then closes the file.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
