// Root checks, declared documents and printing for the top-level XML reads and writes.
#include "support/xml_loader.h"

#include "support/xml_text.h"

#include <cstring>

const TiXmlElement* XmlRootNamed(const TiXmlDocument& document, const char* rootName) {
    const TiXmlElement* root = document.FirstChildElement();
    if (!root || !rootName || std::strcmp(root->Value(), rootName) != 0)
        return nullptr;
    return root;
}

std::unique_ptr<TiXmlDocument> NewXmlDocument(const char* rootName, TiXmlElement** root) {
    auto document = std::make_unique<TiXmlDocument>();
    document->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    *root = new TiXmlElement(rootName);
    document->LinkEndChild(*root);
    return document;
}

std::string XmlDocumentText(const TiXmlDocument& document) {
    char* text = nullptr;
    XmlDocumentToText(document, &text);
    std::string result(text);
    delete[] text;
    return result;
}
