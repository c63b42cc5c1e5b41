// Printing and reading the "Serialize" documents of the mini-games.
#include "minigame_core/mini_game_state.h"

#include "minigame_core/mini_game_env.h"
#include "schemas/minigame_saves.h"
#include "schemas/shared_values.h"
#include "support/data_xml.h"
#include "support/xml_text.h"

#include <cstring>
#include <tinyxml.h>
#include <vector>

// Turns a save record into the text of an XML document and back. SerializeDocument lets the fill
// callback write the record under the root; DeserializeRecord has SerializeRoot parse the text and
// check that root, then reads the record from it. Both directions spell out the same root name, so
// a change to one must be made to the other or saved texts no longer load.
std::string SerializeDocument(void (*fill)(TiXmlElement& root, const void* record), const void* record) {
    TiXmlDocument document;
    // LinkEndChild hands the node over to the document, which deletes it; that is why neither new
    // here has a delete.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("Serialize");
    fill(*root, record);
    document.LinkEndChild(root);
    char* text = nullptr;
    XmlDocumentToText(document, &text);
    // A null text becomes an empty string, which SerializeRoot refuses when it is read back.
    std::string out = text ? text : "";
    delete[] text;
    return out;
}

const TiXmlElement* SerializeRoot(const std::string& text, TiXmlDocument& document, const char* who) {
    if (text.empty())
        return nullptr;
    if (!ParseXmlData(text, std::string("saved state of ") + who, document))
        return nullptr;
    const TiXmlElement* root = document.FirstChildElement();
    if (!root || std::strcmp(root->Value(), "Serialize") != 0) {
        MiniGameLog(std::string("The saved state of ") + who +
                    " has no \"Serialize\" root; it is not loaded");
        return nullptr;
    }
    // The element belongs to document, so the caller must keep document alive while it uses the
    // root.
    return root;
}

template <class T> bool DeserializeRecord(const std::string& text, T& out, const char* who) {
    TiXmlDocument document;
    const TiXmlElement* root = SerializeRoot(text, document, who);
    if (!root)
        return false;
    // Read into a local record first, so a read that fails halfway leaves out as it was.
    T record;
    if (!ReadXmlStruct(*root, record)) {
        MiniGameLog(std::string("The saved state of ") + who + " cannot be read whole; it is not loaded");
        return false;
    }
    out = std::move(record);
    return true;
}

// The template's body is in this source file, so each record type read from another one needs its
// line here to link.
template bool DeserializeRecord(const std::string&, std::vector<TMiniGameFieldSerialize>&, const char*);
template bool DeserializeRecord(const std::string&, TMiniGameWordsSerialize&, const char*);
template bool DeserializeRecord(const std::string&, TSerializeIntArray&, const char*);
template bool DeserializeRecord(const std::string&, std::vector<TIntAndQelVector>&, const char*);
template bool DeserializeRecord(const std::string&, TSerializeQelVectorArray&, const char*);
template bool DeserializeRecord(const std::string&, TBoardPositionsSave&, const char*);
template bool DeserializeRecord(const std::string&, TSerializeFloatArray&, const char*);
template bool DeserializeRecord(const std::string&, std::vector<TSpriteFlower>&, const char*);
template bool DeserializeRecord(const std::string&, TJigsawSave&, const char*);
template bool DeserializeRecord(const std::string&, TSerializePaletteFlower&, const char*);
template bool DeserializeRecord(const std::string&, TSVecStringSerialize&, const char*);
template bool DeserializeRecord(const std::string&, std::vector<TMemoryCellSave>&, const char*);
