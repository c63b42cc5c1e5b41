// Printing an XML document to text and reading one through the file-system plug-in.
#pragma once

class TiXmlDocument;

// Prints the document (four-blank indent, "\n" line breaks) into a new zero-terminated text that the
// caller frees with delete[]. Always true.
bool XmlDocumentToText(const TiXmlDocument& document, char** text);

// Reads the file through VfsReadFile and parses it into the document (parse errors stay in the document).
// False for a null path or a file the plug-in does not hold; disk files are not tried.
bool LoadXmlDocument(const char* path, TiXmlDocument& document);
