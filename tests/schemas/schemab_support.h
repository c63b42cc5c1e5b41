// Helpers of the description-file tests: loading a document text by its root rule and writing a record
// back.
#pragma once

#include "xmlbind/xmlbind.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace schemab {

inline std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

// Loads text as a data file does: parse, take the first element, compare its name exactly with root
// (any name when root is null), read the record. Returns the read's result; false when refused.
template <class T> bool LoadText(const std::string& text, const char* root, T& record) {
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

// The record written into a document under root, as text.
template <class T> std::string SaveText(const T& record, const char* root) {
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* element = new TiXmlElement(root);
    WriteXmlStruct(*element, record);
    doc.LinkEndChild(element);
    return Print(doc);
}

template <class T> bool RecordsEqual(const T& a, const T& b) {
    return XmlValuesEqual(a, b);
}

// Loads a fixture, writes the record back and loads that text again: both reads succeed, the records
// are equal and the written root is the fixture's root element (the fixture lists exactly the members
// a writer keeps: every required one and the optional ones that differ from their empty value).
template <class T> void ExpectRoundTrip(const char* root, const char* xml) {
    SCOPED_TRACE(root != nullptr ? root : "(any root)");
    const char* name = root != nullptr ? root : "root";
    T first;
    ASSERT_TRUE(LoadText(xml, root, first));
    std::string written = SaveText(first, name);
    T second;
    ASSERT_TRUE(LoadText(written, root, second)) << written;
    EXPECT_TRUE(RecordsEqual(first, second)) << written;

    TiXmlDocument original;
    original.Parse(xml);
    TiXmlDocument again;
    again.Parse(written.c_str());
    ASSERT_NE(original.RootElement(), nullptr);
    std::string fixtureRoot = Print(*original.RootElement());
    if (root == nullptr) {
        // A root of any name: compare under the fixture's own name.
        again.RootElement()->SetValue(original.RootElement()->Value());
    }
    EXPECT_EQ(Print(*again.RootElement()), fixtureRoot);
}

} // namespace schemab
