// Printing an XML document to text.
#pragma once

class TiXmlDocument;

// Prints the document (four-blank indent, "\n" line breaks) into a new zero-terminated text that the
// caller frees with delete[]. Always true.
bool XmlDocumentToText(const TiXmlDocument& document, char** text);
