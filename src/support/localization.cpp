// CLocalization: localised texts keyed by the CRC-32 of their token.
#include "support/localization.h"

#include "support/data_xml.h"
#include "support/text_format.h"

#include <tinyxml.h>

#include <utility>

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
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        crcTable_[n] = c;
    }
}

uint32_t CLocalization::HashKey(const char* key) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p) {
        crc = crcTable_[(crc ^ *p) & 0xFFu] ^ (crc >> 8);
    }
    lastHash_ = crc ^ 0xFFFFFFFFu;
    return lastHash_;
}

void CLocalization::Store(const char* key, std::wstring text) {
    std::vector<Entry>& slot = texts_[HashKey(key)];
    for (Entry& entry : slot) {
        if (entry.key == key) {
            entry.text = std::move(text);
            return;
        }
    }
    slot.push_back(Entry{key, std::move(text)});
}

void CLocalization::Load(const char* path) {
    texts_.clear();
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
    texts_.clear();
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
    for (const TiXmlElement* element = root->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element")) {
        const char* token = TextContent(element->FirstChildElement("Token"));
        const char* value = TextContent(element->FirstChildElement("Text"));
        if (token == nullptr || value == nullptr || *token == '\0' || *value == '\0') {
            continue;
        }
        Store(token, WidenUtf8(value));
    }
}

std::wstring CLocalization::GetText(const char* key) {
    if (key == nullptr) {
        return std::wstring();
    }
    auto found = texts_.find(HashKey(key));
    if (found != texts_.end()) {
        for (const Entry& entry : found->second) {
            if (entry.key == key) {
                return entry.text;
            }
        }
    }
    return WidenUtf8(key);
}

std::size_t CLocalization::Size() const {
    std::size_t count = 0;
    for (const auto& slot : texts_) {
        count += slot.second.size();
    }
    return count;
}
