// The saved state of a mini-game: one save record inside a document with the root "Serialize", printed
// to text and read back. Reading changes nothing unless the whole record was read.
#pragma once

#include "xmlbind/xmlbind.h"

#include <string>

class TiXmlElement;

// The declaration (version "1.0"), the root "Serialize" holding what fill writes, printed with a
// four-blank indent.
std::string SerializeDocument(void (*fill)(TiXmlElement& root, const void* record), const void* record);

// The root "Serialize" of a saved text, or null (with a log line naming the game) when the text is empty,
// does not parse or has another root (the name is compared exactly, letter case included).
const TiXmlElement* SerializeRoot(const std::string& text, class TiXmlDocument& document, const char* who);

template <class T> std::string SerializeRecord(const T& record) {
    return SerializeDocument(
        [](TiXmlElement& root, const void* value) { WriteXmlStruct(root, *static_cast<const T*>(value)); },
        &record);
}

// Reads the record from a saved text into out; false (out untouched, a log line written) on any failure.
template <class T> bool DeserializeRecord(const std::string& text, T& out, const char* who);
