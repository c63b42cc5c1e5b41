// The guarded parse of data XML and saved texts, and the one reader of data files.
#include "support/data_xml.h"

#include "platform/data_paths.h"
#include "support/engine_ref.h"
#include "support/plugin_modules.h"
#include "xmlbind/value_text.h"

#include <tinyxml.h>

#include <cstdlib>

namespace {

// Zero bytes after the text: the parser steps over a whole multi-byte sequence at once, so it must find
// zeros wherever such a step from the last character can land.
constexpr size_t kZeroPadding = 8;

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

// The position just past the first `end` at or after `from`, or the end of the text.
size_t SkipPast(std::string_view text, size_t from, std::string_view end) {
    size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + end.size();
}

// Whether the parser takes the tag at `at` for an element: a letter, '_' or any byte from 127 up next.
bool StartsElement(std::string_view text, size_t at) {
    if (at + 1 >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[at + 1]);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
}

void Log(const std::string& source, const std::string& message) {
    EngineRef qel;
    if (qel)
        qel->System_WriteLog("XML %s: %s", source.c_str(), message.c_str());
}

} // namespace

int XmlNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        i = text.find('<', i);
        if (i == std::string_view::npos)
            break;
        // The character after '<' tells most tags apart without comparing strings.
        const char next = i + 1 < n ? text[i + 1] : '\0';
        if (next == '/') {
            // An end tag closes the element it is met in; outside every element the parser skips it.
            // Tags are short: their end is looked for in place.
            if (depth > 0)
                --depth;
            size_t j = i + 2;
            while (j < n && text[j] != '>')
                ++j;
            i = j < n ? j + 1 : n;
        } else if (next == '!' && StartsWith(text, i, "<!--")) {
            i = SkipPast(text, i + 4, "-->");
        } else if (next == '!' && StartsWith(text, i, "<![CDATA[")) {
            i = SkipPast(text, i + 9, "]]>");
        } else if (!StartsElement(text, i)) {
            // Declarations, doctypes and unknown tags end at the first '>' at the latest.
            i = SkipPast(text, i + 1, ">");
        } else {
            // A start tag ends at the first '>' outside quoted values (a quote the parser does not take
            // as one is an error that stops it); its element stays open unless the tag ends with "/>".
            size_t j = i + 1;
            for (;;) {
                while (j < n && text[j] != '>' && text[j] != '"' && text[j] != '\'')
                    ++j;
                if (j >= n || text[j] == '>')
                    break;
                const char quote = text[j];
                ++j;
                while (j < n && text[j] != quote)
                    ++j;
                if (j < n)
                    ++j;
            }
            if (j < n) {
                // The character before '>' (the name's first letter at least lies between).
                const char last = text[j - 1];
                const int reached = depth + 1;
                if (last != '/')
                    depth = reached;
                if (reached > deepest) {
                    deepest = reached;
                    if (deepest > limit)
                        return deepest;
                }
            }
            i = j < n ? j + 1 : n;
        }
    }
    return deepest;
}

bool ParseXmlData(std::string_view bytes, const std::string& source, TiXmlDocument& document) {
    document.Clear();
    document.ClearError();
    // Valid text (the usual case) is copied once, with room for the padding.
    std::string text;
    if (ValidUtf8Length(bytes) == bytes.size()) {
        text.reserve(bytes.size() + kZeroPadding);
        text.assign(bytes);
    } else {
        text = ValidUtf8Text(std::string(bytes));
        Log(source, "bytes that are not UTF-8 were replaced by U+FFFD");
    }
    if (XmlNestingDepth(text, kMaxXmlNesting) > kMaxXmlNesting) {
        Log(source, "elements nested deeper than " + std::to_string(kMaxXmlNesting) + " levels, not read");
        return false;
    }
    text.append(kZeroPadding, '\0');
    document.Parse(text.c_str());
    if (document.Error()) {
        const std::string where = std::string(document.ErrorDesc()) + " (line " +
                                  std::to_string(document.ErrorRow()) + ", column " +
                                  std::to_string(document.ErrorCol()) + ")";
        Log(source, where);
        document.Clear();
        return false;
    }
    return true;
}

bool ReadDataBytes(const std::string& path, std::string& bytes) {
    if (path.empty())
        return false;
    if (platform::ReadDataFile(path, &bytes))
        return true;
    uint32_t size = 0;
    void* data = VfsReadFile(path.c_str(), &size);
    if (data) {
        bytes.assign(static_cast<const char*>(data), size);
        VfsFreeFile(data);
        return true;
    }
    // Last, a load hook installed in the engine (the game installs the module itself there; a test may
    // serve files from memory). The module's own reader as the hook would only repeat the read that just
    // failed (an optional file probed for, say), so it is not asked again.
    EngineRef qel;
    if (!qel)
        return false;
    const qelLoadHook hook = qel->System_GetLoadHook(QEL_LOADHOOK);
    if (!hook || hook == &VfsReadFile)
        return false;
    data = qel->Resource_ReadFile(path.c_str(), &size);
    if (!data)
        return false;
    bytes.assign(static_cast<const char*>(data), size);
    qel->Resource_FreeFile(data);
    return true;
}

bool LoadXmlData(const std::string& path, TiXmlDocument& document) {
    std::string bytes;
    if (!ReadDataBytes(path, bytes)) {
        document.Clear();
        return false;
    }
    return ParseXmlData(bytes, path, document);
}

bool LoadNamedXmlData(const std::string& name, const std::string& namedBy, TiXmlDocument& document) {
    if (!platform::IsDataPath(name)) {
        document.Clear();
        Log(name, "named by " + namedBy + ", which is not a data path; not read");
        return false;
    }
    return LoadXmlData(name, document);
}

bool LoadXmlData(const char* path, TiXmlDocument& document) {
    if (!path) {
        document.Clear();
        return false;
    }
    return LoadXmlData(std::string(path), document);
}
