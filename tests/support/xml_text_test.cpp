// Printing XML documents to text.
#include "support/xml_text.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// Prints TinyXML documents, built by hand or parsed, and compares the whole text, so indentation,
// escapes and the final newline are all fixed. XmlDocumentToText hands over an array that the
// caller owns; Print copies it and releases it with delete[].
std::string Print(const TiXmlDocument& document) {
    char* text = nullptr;
    EXPECT_TRUE(XmlDocumentToText(document, &text));
    std::string result = text;
    delete[] text;
    return result;
}

TEST(XmlText, DeclarationAndEmptyElement) {
    TiXmlDocument document;
    // Empty encoding and standalone values are left out of the printed declaration. The document
    // takes ownership of linked nodes, so nothing is deleted here.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(new TiXmlElement("Scene"));
    EXPECT_EQ(Print(document), "<?xml version=\"1.0\" ?>\n<Scene />\n");
}

TEST(XmlText, IndentationAndEscapes) {
    TiXmlDocument document;
    // The elements are written without whitespace between them, so the line breaks and four-space
    // steps come from the printing.
    document.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<Profile name=\"A &amp; &quot;B&quot;\"><List size=\"2\"><Item>x &lt; y &amp; z</Item>"
                   "<Item>caf\xC3\xA9</Item></List><Empty/></Profile>");
    ASSERT_FALSE(document.Error());
    // A value holding a double quote is written between single quotes.
    EXPECT_EQ(Print(document), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                               "<Profile name='A &amp; &quot;B&quot;'>\n"
                               "    <List size=\"2\">\n"
                               "        <Item>x &lt; y &amp; z</Item>\n"
                               "        <Item>caf\xC3\xA9</Item>\n"
                               "    </List>\n"
                               "    <Empty />\n"
                               "</Profile>\n");
}

} // namespace
