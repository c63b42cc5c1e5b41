// Small helpers for binding tests: parse XML text, print a document back to text.
#pragma once

#include <tinyxml.h>

#include <memory>
#include <string>

namespace xmltest {

// Owns a parsed document; Root() is its first element (null when the text holds none).
struct Doc {
    TiXmlDocument document;
    explicit Doc(const std::string& text) { document.Parse(text.c_str()); }
    const TiXmlElement& Root() const { return *document.RootElement(); }
};

inline std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

} // namespace xmltest
