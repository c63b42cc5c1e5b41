// Loading a data-file text by its root rule, writing a record back, and the round trip of a fixture.
#pragma once

#include "xmlbind/xmlbind.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace schema_text {

inline std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

// As a loader reads a file: parse, first element, its name compared exactly with root (any name when
// root is null), then the binding's result; false when refused.
template <class T> bool Load(const std::string& text, const char* root, T& record) {
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    if (doc.Error()) {
        return false;
    }
    const TiXmlElement* element = doc.RootElement();
    if (element == nullptr || (root != nullptr && std::string(element->Value()) != root)) {
        return false;
    }
    return ReadXmlStruct(*element, record);
}

// The record as a document: declaration "1.0" and the record written into the root element.
template <class T> std::string Save(const T& record, const char* root) {
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* element = new TiXmlElement(root);
    WriteXmlStruct(*element, record);
    doc.LinkEndChild(element);
    return Print(doc);
}

// The fixture's root element printed compactly (layout whitespace dropped).
inline std::string Canonical(const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    return doc.RootElement() != nullptr ? Print(*doc.RootElement()) : std::string();
}

// Loads the fixture into first, writes it back and loads that text into second: both reads succeed,
// the records are equal and the written root equals the fixture (which is written in the writer's form:
// required members, optional members that differ from their empty value, lists with "size").
template <class T> void ExpectRoundTrip(const char* root, const std::string& xml, T& first, T& second) {
    const char* name = root != nullptr ? root : "root";
    ASSERT_TRUE(Load(xml, root, first)) << xml;
    std::string written = Save(first, name);
    ASSERT_TRUE(Load(written, root, second)) << written;
    EXPECT_TRUE(XmlValuesEqual(first, second)) << written;
    TiXmlDocument again;
    again.Parse(written.c_str());
    if (root == nullptr) {
        TiXmlDocument original;
        original.Parse(xml.c_str());
        again.RootElement()->SetValue(original.RootElement()->Value());
    }
    EXPECT_EQ(Print(*again.RootElement()), Canonical(xml));
}

} // namespace schema_text
