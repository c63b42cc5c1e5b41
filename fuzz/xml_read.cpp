// The guarded read of data XML and saved texts (ParseXmlData), which every data file and saved text passes.
// Property: a document it accepts never nests elements deeper than kMaxXmlNesting (the count made before
// parsing is never less than what the parser reaches), and one it refuses holds no node.
#include "fuzz_support.h"
#include "support/data_xml.h"

#include <tinyxml.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

// The deepest element of the document, walked without recursion.
int ElementDepth(const TiXmlNode& root) {
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> open{{&root, 0}};
    while (!open.empty()) {
        auto [node, depth] = open.back();
        open.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            const int childDepth = depth + (child->ToElement() ? 1 : 0);
            if (childDepth > deepest)
                deepest = childDepth;
            open.emplace_back(child, childDepth);
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    if (ParseXmlData(bytes, "fuzz input", document)) {
        FUZZ_CHECK(ElementDepth(document) <= kMaxXmlNesting);
    } else {
        FUZZ_CHECK(document.FirstChild() == nullptr);
    }
    return 0;
}
