// CLocalization: localised texts keyed by the CRC-32 of their token.
#include "support/localization.h"

#include "support/data_xml.h"
#include "support/text_format.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

// Turns tokens into display text through a vector kept sorted by token hash. Loading parses the
// XML and passes each usable pair to Store, which finds its place by binary search; GetText
// repeats that search and widens the stored UTF-8 on the way out. Both hash through HashKey, so
// the constructor must have filled crcTable_ before either runs.
CLocalization g_Localization;

namespace {

// The text of an element whose first child is a text node, else null.
const char* TextContent(const TiXmlElement* element) {
    return element != nullptr ? element->GetText() : nullptr;
}

} // namespace

CLocalization::CLocalization() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            // For n = 128 the first seven steps only shift, leaving 1; the eighth finds the low
            // bit set and gives 0xEDB88320.
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        crcTable_[n] = c;
    }
}

// The key must not be null, since the loop reads its first byte at once. The result is also
// written to lastHash_, which keeps this method, and GetText with it, from being const.
uint32_t CLocalization::HashKey(const char* key) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p) {
        crc = crcTable_[(crc ^ *p) & 0xFFu] ^ (crc >> 8);
    }
    lastHash_ = crc ^ 0xFFFFFFFFu;
    return lastHash_;
}

void CLocalization::Store(const char* key, const char* text) {
    const uint32_t hash = HashKey(key);
    auto at = std::lower_bound(texts_.begin(), texts_.end(), hash,
                               [](const Entry& entry, uint32_t wanted) { return entry.hash < wanted; });
    // The search lands on the first entry with this hash, so walking forward meets all clashing
    // keys.
    for (; at != texts_.end() && at->hash == hash; ++at) {
        if (at->key == key) {
            // A token repeated in the file keeps its last text.
            at->text = text;
            return;
        }
    }
    // Here the iterator stands past the entries of equal hash, so the order holds: hash 9 added to
    // 5, 9, 12 goes before 12.
    texts_.insert(at, Entry{hash, key, text});
}

void CLocalization::Load(const char* path) {
    // Assigning a new vector also gives back the old table's memory, which clear() would keep.
    texts_ = std::vector<Entry>();
    if (path == nullptr) {
        return;
    }
    std::string text;
    if (!ReadDataBytes(path, text)) {
        return;
    }
    LoadFromText(text.c_str(), text.size());
}

void CLocalization::LoadFromText(const char* text, std::size_t length) {
    texts_ = std::vector<Entry>();
    if (text == nullptr) {
        return;
    }
    TiXmlDocument document;
    if (!ParseXmlData(std::string_view(text, length), "localization text", document)) {
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("Localization");
    if (root == nullptr) {
        return;
    }
    // Room for every entry at once: the table lives as long as the location.
    std::size_t count = 0;
    for (const TiXmlElement* element = root->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element")) {
        ++count;
    }
    texts_.reserve(count);
    for (const TiXmlElement* element = root->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element")) {
        const char* token = TextContent(element->FirstChildElement("Token"));
        const char* value = TextContent(element->FirstChildElement("Text"));
        // A skipped entry makes GetText show the token itself.
        if (token == nullptr || value == nullptr || *token == '\0' || *value == '\0') {
            continue;
        }
        Store(token, value);
    }
}

std::wstring CLocalization::GetText(const char* key) {
    if (key == nullptr) {
        return std::wstring();
    }
    const uint32_t hash = HashKey(key);
    auto at = std::lower_bound(texts_.begin(), texts_.end(), hash,
                               [](const Entry& entry, uint32_t wanted) { return entry.hash < wanted; });
    for (; at != texts_.end() && at->hash == hash; ++at) {
        if (at->key == key) {
            return WidenUtf8(at->text);
        }
    }
    return WidenUtf8(key);
}

std::size_t CLocalization::Size() const {
    return texts_.size();
}
