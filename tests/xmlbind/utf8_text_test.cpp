// Texts written into documents are valid UTF-8: invalid sequences are replaced, so that a document with
// the UTF-8 declaration reads back whatever the strings held.
#include "probe_records.h"
#include "xml_test_util.h"
#include "xmlbind/xmlbind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kR = "\xEF\xBF\xBD"; // U+FFFD

TEST(ValidUtf8TextTest, KeepsValidTextAndReplacesEachInvalidPart) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"ASCII", "plain <text> & more", "plain <text> & more"},
        {"two to four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"lone lead byte before '<'", "caf\xE9<", "caf" + kR + "<"},
        {"lone lead byte at the end", "ab\xC3", "ab" + kR},
        {"stray continuation bytes",
         "a\x80\xBF"
         "b",
         "a" + kR + kR + "b"},
        {"truncated three-byte sequence", "\xE2\x82x", kR + "x"},
        {"overlong two-byte form", "\xC0\xAF", kR + kR},
        {"overlong three-byte form", "\xE0\x80\xAF", kR + kR + kR},
        {"surrogate", "\xED\xA0\x80", kR + kR + kR},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kR + kR + kR + kR},
        {"bytes never used", "\xFE\xFF", kR + kR},
        {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"empty", "", ""},
        {"invalid byte after long ASCII runs", "0123456789abcdef0123\xE9xyz0123456789",
         "0123456789abcdef0123" + kR + "xyz0123456789"},
        {"sequences between long ASCII runs",
         "0123456789\xC3\xA9"
         "0123456789\xE2\x82\xAC"
         "01234567",
         "0123456789\xC3\xA9"
         "0123456789\xE2\x82\xAC"
         "01234567"},
        {"truncated sequence at the end of a long text", "0123456789abcdef\xF0\x9F\x98",
         "0123456789abcdef" + kR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidUtf8Text(c.in), c.out) << c.what;
        // The valid start is all of a valid text, and ends where the first replacement begins otherwise.
        const size_t replaced = c.out.find(kR);
        const size_t expected = c.in == c.out ? c.in.size() : replaced;
        EXPECT_EQ(ValidUtf8Length(c.in), expected) << c.what;
    }
}

// A saved record with invalid text, written under the "1.0" declaration, printed and parsed again.
TEST(ValidUtf8TextTest, DeclaredDocumentsWithInvalidTextRoundTrip) {
    TProbe record;
    record.first = 7;
    record.second = 1.5f;
    record.third = "caf\xE9";
    record.fourth = 99;

    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("Serialize");
    ASSERT_TRUE(WriteXmlStruct(*root, record));
    document.LinkEndChild(root);
    std::string text = xmltest::Print(document);

    TiXmlDocument again;
    again.Parse(text.c_str());
    ASSERT_FALSE(again.Error()) << again.ErrorDesc() << "\n" << text;
    ASSERT_NE(again.RootElement(), nullptr);
    TProbe read;
    read.fourth = 0;
    ASSERT_TRUE(ReadXmlStruct(*again.RootElement(), read)) << text;
    EXPECT_EQ(read.first, 7);
    EXPECT_EQ(read.third, "caf" + kR);
    EXPECT_EQ(read.fourth, 99) << "the member after the text is read too";

    // Valid text is written as it is.
    record.third = "caf\xC3\xA9";
    TiXmlElement element("r");
    WriteXmlStruct(element, record);
    EXPECT_NE(xmltest::Print(element).find("caf\xC3\xA9"), std::string::npos);
}

} // namespace
