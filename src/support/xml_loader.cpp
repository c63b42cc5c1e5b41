// The root check of the top-level XML reads.
#include "support/xml_loader.h"

#include <cstring>

const TiXmlElement* XmlRootNamed(const TiXmlDocument& document, const char* rootName) {
    const TiXmlElement* root = document.FirstChildElement();
    if (!root || !rootName || std::strcmp(root->Value(), rootName) != 0)
        return nullptr;
    return root;
}
