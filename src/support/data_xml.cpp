// The guarded parse of data XML and saved texts, and the one reader of data files.
#include "support/data_xml.h"

#include "engine/engine_ref.h"
#include "platform/data_paths.h"
#include "support/plugin_modules.h"
#include "xmlbind/read_lint.h"
#include "xmlbind/value_text.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Zero bytes after the text: the parser steps over a whole multi-byte sequence at once, so it must find
// zeros wherever such a step from the last character can land.
constexpr size_t kZeroPadding = 8;

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Whether the parser takes the tag at `at` for an element: a letter, '_' or any byte from 127 up next.
bool StartsElement(std::string_view text, size_t at) {
    if (at + 1 >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[at + 1]);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
}

// A bit for each of the 16 bytes at `p` that is '<', '>' or a quote.
uint64_t StopsIn16(const char* p) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // '<' (0x3C) and '>' (0x3E) are the only bytes that give 0x3E with bit 1 set.
    const __m128i angle = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(2)), _mm_set1_epi8('>'));
    const __m128i quotes =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\'')));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(angle, quotes)));
#else
    uint64_t stops = 0;
    for (int k = 0; k < 16; ++k) {
        const char c = p[k];
        if (c == '<' || c == '>' || c == '"' || c == '\'')
            stops |= uint64_t{1} << k;
    }
    return stops;
#endif
}

// A bit for each of the (at most 64) bytes from `p` on, among `count`, that is '<', '>' or a quote: the
// bytes at which XmlNestingDepth's reading can change.
uint64_t StopsIn(const char* p, size_t count) {
    char tail[64] = {};
    if (count < 64) {
        std::memcpy(tail, p, count);
        p = tail;
    }
    return StopsIn16(p) | StopsIn16(p + 16) << 16 | StopsIn16(p + 32) << 32 | StopsIn16(p + 48) << 48;
}

// Walks the places of '<', '>' and the quotes in a text in order, finding them 64 bytes at a time.
class StopCursor {
public:
    StopCursor(const char* p, size_t n) : p_(p), n_(n), stops_(n > 0 ? StopsIn(p, n) : 0) {}

    // The next such place, or the text's length when there is none.
    size_t Next() {
        while (stops_ == 0) {
            base_ += 64;
            if (base_ >= n_)
                return n_;
            stops_ = StopsIn(p_ + base_, n_ - base_);
        }
        const size_t at = base_ + static_cast<size_t>(__builtin_ctzll(stops_));
        stops_ &= stops_ - 1;
        return at;
    }

private:
    const char* p_;
    size_t n_;
    size_t base_ = 0;
    uint64_t stops_;
};

void Log(const std::string& source, const std::string& message) {
    EngineRef qel;
    if (qel)
        qel->System_WriteLog("XML %s: %s", source.c_str(), message.c_str());
}

// Logs, once for each place, an element a record's read skipped, with the document it came from (the name
// ParseXmlText gave it) and its line: an element out of the order its record takes is read as nothing, and
// resets the members before its place, so the mistake must be found from the log.
void LogSkippedElement(const TiXmlElement& record, const TiXmlElement& skipped, const char* needed) {
    const TiXmlDocument* document = skipped.GetDocument();
    const std::string source = document && document->Value() ? document->Value() : "";
    const std::string name = skipped.Value() ? skipped.Value() : "";
    const std::string where = source + ":" + std::to_string(skipped.Row()) + ":" + name;
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(where).second)
            return;
    }
    const std::string element = "line " + std::to_string(skipped.Row()) + ": element <" + name + "> in <" +
                                (record.Value() ? record.Value() : "") + ">";
    if (needed != nullptr)
        Log(source, element + " stands where <" + needed + "> must come; the record is not read");
    else
        Log(source, element + " skipped (no member reads it there: unknown, or out of order)");
}

} // namespace

int XmlNestingDepth(std::string_view text, int limit) {
    // The reading moves from one '<', '>' or quote to the next (StopCursor); every other byte changes
    // nothing. Where it stands (text, inside a tag, inside a quoted value) is where the code stands.
    const char* p = text.data();
    const size_t n = text.size();
    StopCursor stops(p, n);
    int depth = 0;
    int deepest = 0;
    for (;;) {
        size_t i = stops.Next();
        if (i >= n)
            return deepest;
        if (p[i] != '<')
            continue;
        // The character after '<' tells most tags apart without comparing strings.
        const char next = i + 1 < n ? p[i + 1] : '\0';
        if (next == '/') {
            // An end tag closes the element it is met in; outside every element the parser skips it.
            if (depth > 0)
                --depth;
            while ((i = stops.Next()) < n && p[i] != '>') {
            }
        } else if (next == '!' && (StartsWith(text, i, "<!--") || StartsWith(text, i, "<![CDATA["))) {
            // The first "-->" or "]]>" that starts after the opening ends it.
            const bool comment = text[i + 2] == '-';
            const size_t from = i + (comment ? 6 : 11);
            const char closer = comment ? '-' : ']';
            while ((i = stops.Next()) < n &&
                   !(p[i] == '>' && i >= from && p[i - 1] == closer && p[i - 2] == closer)) {
            }
        } else if (!StartsElement(text, i)) {
            // Declarations, doctypes and unknown tags end at the first '>' at the latest.
            while ((i = stops.Next()) < n && p[i] != '>') {
            }
        } else {
            // A start tag ends at the first '>' outside quoted values (a quote the parser does not take
            // as one is an error that stops it); its element stays open unless the tag ends with "/>".
            for (;;) {
                i = stops.Next();
                if (i >= n)
                    return deepest;
                const char c = p[i];
                if (c == '>')
                    break;
                if (c == '"' || c == '\'') {
                    while ((i = stops.Next()) < n && p[i] != c) {
                    }
                }
            }
            // The character before '>' (the name's first letter at least lies between).
            const int reached = depth + 1;
            if (p[i - 1] != '/')
                depth = reached;
            if (reached > deepest) {
                deepest = reached;
                if (deepest > limit)
                    return deepest;
            }
        }
    }
}

namespace {

// ParseXmlData on text the parse may change: valid text is padded and parsed in place (with no new
// buffer when its capacity has room for the padding), other text is replaced by its repaired copy first.
bool ParseXmlText(std::string& text, const std::string& source, TiXmlDocument& document) {
    static const bool lintInstalled = (SetXmlSkippedElementSink(&LogSkippedElement), true);
    (void)lintInstalled;
    document.Clear();
    document.ClearError();
    // The document carries its source's name, which the skipped-element log gives.
    document.SetValue(source);
    if (ValidUtf8Length(text) != text.size()) {
        text = ValidUtf8Text(text);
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

// ReadDataBytes with room for `spare` more bytes reserved after the file's.
bool ReadBytes(const std::string& path, std::string& bytes, size_t spare) {
    if (path.empty())
        return false;
    if (platform::ReadDataFile(path, &bytes, spare))
        return true;
    uint32_t size = 0;
    void* data = VfsReadFile(path.c_str(), &size);
    if (data) {
        bytes.reserve(size + spare);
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
    bytes.reserve(size + spare);
    bytes.assign(static_cast<const char*>(data), size);
    qel->Resource_FreeFile(data);
    return true;
}

} // namespace

bool ParseXmlData(std::string_view bytes, const std::string& source, TiXmlDocument& document) {
    // The bytes are copied once, with room for the padding.
    std::string text;
    text.reserve(bytes.size() + kZeroPadding);
    text.assign(bytes);
    return ParseXmlText(text, source, document);
}

bool ReadDataBytes(const std::string& path, std::string& bytes) {
    return ReadBytes(path, bytes, 0);
}

bool LoadXmlData(const std::string& path, TiXmlDocument& document) {
    // The file is read straight into the buffer that is parsed.
    std::string text;
    if (!ReadBytes(path, text, kZeroPadding)) {
        document.Clear();
        return false;
    }
    return ParseXmlText(text, path, document);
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
