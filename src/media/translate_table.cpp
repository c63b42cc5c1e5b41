// The translation table.
#include "media/translate_table.h"

#include "support/data_xml.h"
#include "support/text_format.h"

#include <tinyxml.h>

// Fills one global map from an XML file and looks titles up in it, converting the stored UTF-8 to
// wide text on each request.
CTranslateTable g_TranslateTable;

namespace {

constexpr const char* kTranslateFile = "Data/Scripts/System/Translate.xml";

// Also null when the element exists but holds no text, so an empty value is treated like a missing
// one.
const char* ChildTextOrNull(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}

} // namespace

bool CTranslateTable::Load() {
    return LoadFile(kTranslateFile);
}

bool CTranslateTable::LoadFile(const char* path) {
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "Translates")
        return false;
    for (const TiXmlElement* word = root->FirstChildElement("Word"); word;
         word = word->NextSiblingElement("Word")) {
        const char* title = ChildTextOrNull(word, "title");
        const char* value = ChildTextOrNull(word, "value");
        // Words are added to those already loaded, and a repeated title takes the later value;
        // Clear is needed for a fresh start.
        if (title && value)
            words[title] = value;
    }
    return true;
}

std::wstring CTranslateTable::GetText(const char* title) const {
    std::wstring text;
    // A std::string key cannot be built from null.
    if (!title)
        return text;
    auto found = words.find(title);
    if (found != words.end())
        Utf8ToWide(found->second, text);
    return text;
}
