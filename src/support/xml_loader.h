// The one top-level read of bound XML documents: data files found on disk or through the file-system
// module, and texts, checked for their exact root name and read through the bindings.
#pragma once

#include "support/data_xml.h"
#include "xmlbind/xmlbind.h"

#include <tinyxml.h>

#include <string>

// Root of the documents that hold a game's saved state.
constexpr const char* kSavedStateRoot = "Serialize";

enum class XmlLoadResult {
    Missing,    // no reader has the file, or it is refused, does not parse or holds no element
    WrongRoot,  // the root element has another name; the record is untouched
    Incomplete, // the root matched, but the bound read reported a missing or unreadable member
    Complete,   // the root matched and every required member was read
};

// True for the two results in which the record was read (what a failed read leaves is the binding's).
inline bool XmlRecordRead(XmlLoadResult result) {
    return result == XmlLoadResult::Incomplete || result == XmlLoadResult::Complete;
}

// The document's first element when its name is exactly rootName (case counts), else null.
const TiXmlElement* XmlRootNamed(const TiXmlDocument& document, const char* rootName);

// Reads the record from a document's root, which must be named rootName.
template <class T>
XmlLoadResult ReadXmlDocument(const TiXmlDocument& document, const char* rootName, T& record) {
    if (!document.FirstChildElement())
        return XmlLoadResult::Missing;
    const TiXmlElement* root = XmlRootNamed(document, rootName);
    if (!root)
        return XmlLoadResult::WrongRoot;
    return ReadXmlStruct(*root, record) ? XmlLoadResult::Complete : XmlLoadResult::Incomplete;
}

// Loads a data file into the record: the file read and parsed by LoadXmlData, the root named exactly
// rootName, then the bound read. Whether an incomplete
// read is used is the caller's choice.
template <class T> XmlLoadResult LoadXmlRecord(const char* path, const char* rootName, T& record);

// Parses a document's text and reads the record from its root.
template <class T> XmlLoadResult XmlRecordFromText(const std::string& text, const char* rootName, T& record) {
    TiXmlDocument document;
    if (!ParseXmlData(text, std::string("\"") + rootName + "\" text", document))
        return XmlLoadResult::Missing;
    return ReadXmlDocument(document, rootName, record);
}

template <class T> XmlLoadResult LoadXmlRecord(const char* path, const char* rootName, T& record) {
    TiXmlDocument document;
    if (!path || !LoadXmlData(path, document))
        return XmlLoadResult::Missing;
    return ReadXmlDocument(document, rootName, record);
}
