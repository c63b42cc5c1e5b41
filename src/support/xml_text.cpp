// XML documents to text.
#include "support/xml_text.h"

#include <tinyxml.h>

#include <cstring>

// Visits the document with a TiXmlPrinter and copies its bytes into a zero-filled buffer one byte
// longer, whose last byte stays the terminator.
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
