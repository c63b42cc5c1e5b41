// The round trip of a bound record: what the game writes of a record it read reads back into the same
// record. Shared by the targets whose readers go through the XML bindings.
#pragma once

#include "fuzz_support.h"
#include "support/xml_loader.h"
#include "support/xml_text.h"
#include "xmlbind/binding.h"

#include <string>

namespace fuzz {

// The record written under a root of that name in a "1.0" document, printed as the game prints the XML it
// writes.
template <class T> std::string XmlRecordToText(const T& record, const char* rootName) {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement(rootName);
    document.LinkEndChild(root);
    WriteXmlStruct(*root, record);
    char* text = nullptr;
    if (!XmlDocumentToText(document, &text) || !text)
        return std::string();
    std::string written(text);
    delete[] text;
    return written;
}

// Reads the record of that root from the bytes as a data file is read; when every member was read, the
// record is written, read back (again whole) and written once more: both writes give the same text.
template <class T> void CheckRecordRoundTrip(const std::string& bytes, const char* rootName) {
    T first;
    if (XmlRecordFromText(bytes, rootName, first) != XmlLoadResult::Complete)
        return;
    const std::string written = XmlRecordToText(first, rootName);
    T second;
    FUZZ_CHECK(XmlRecordFromText(written, rootName, second) == XmlLoadResult::Complete);
    FUZZ_CHECK(XmlRecordToText(second, rootName) == written);
}

// For records the game reads from data files and never writes: an optional number is left out when written
// as 0, and reads back as the member's own default where that is not 0 (a tutorial card's game type -1, a
// conversation's time 2), so a file holding such a 0 does not survive the trip. The round trip starts
// instead from the text the writer makes of the record read: that text reads back whole and writes the
// very same text.
template <class T> void CheckWrittenRecordRoundTrip(const std::string& bytes, const char* rootName) {
    T record;
    if (XmlRecordFromText(bytes, rootName, record) == XmlLoadResult::Complete)
        CheckRecordRoundTrip<T>(XmlRecordToText(record, rootName), rootName);
}

} // namespace fuzz
