// The description-file tests' names for the shared load, save and round-trip helpers.
#pragma once

#include "schemas/schema_text.h"

namespace schemab {

using schema_text::Print;

template <class T> bool LoadText(const std::string& text, const char* root, T& record) {
    return schema_text::Load(text, root, record);
}

template <class T> std::string SaveText(const T& record, const char* root) {
    return schema_text::Save(record, root);
}

template <class T> bool RecordsEqual(const T& a, const T& b) {
    return XmlValuesEqual(a, b);
}

template <class T> void ExpectRoundTrip(const char* root, const char* xml) {
    SCOPED_TRACE(root != nullptr ? root : "(any root)");
    T first;
    T second;
    schema_text::ExpectRoundTrip(root, xml, first, second);
}

} // namespace schemab
