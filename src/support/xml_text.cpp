// XML documents to text and from the file-system plug-in.
#include "support/xml_text.h"

#include "support/plugin_modules.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

bool XmlDocumentToText(const TiXmlDocument& document, char** text) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    size_t length = printer.Size();
    *text = new char[length + 1]();
    std::memcpy(*text, printer.CStr(), length);
    return true;
}

bool LoadXmlDocument(const char* path, TiXmlDocument& document) {
    if (!path)
        return false;
    uint32_t size = 0;
    void* buffer = VfsReadFile(path, &size);
    if (!buffer)
        return false;
    // The file's bytes carry no terminator: the parser gets a terminated copy of exactly those bytes.
    std::string text(static_cast<const char*>(buffer), size);
    VfsFreeFile(buffer);
    document.Parse(text.c_str());
    return true;
}
