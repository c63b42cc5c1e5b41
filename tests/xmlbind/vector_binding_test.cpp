// Vector bindings: one item per child element whatever its name, "size" written and not read.
#include "probe_records.h"
#include "xml_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how vectors are read from and written to XML elements. Reading tests mostly pass text
// through ReadList, which parses it and reads the root into a container that may already hold
// items, so that replaced or left-over content shows up. Writing tests build an element, compare
// its printed text or child names, and in several cases parse the print and read it back. Records
// as items add the questions of default values, failure in the middle of a list and nesting.
template <class C> bool ReadList(const char* xml, C& out) {
    xmltest::Doc doc(xml);
    return ReadXmlStruct(doc.Root(), out);
}

// The four nines must vanish in each case, even when there are no children. A "size" of 5 with two
// children still gives two items, and text and comments between the elements add none.
TEST(VectorBindingTest, ChildElementsDecideTheItems) {
    struct Case {
        const char* name;
        const char* xml;
        std::vector<int> expected;
    } cases[] = {
        {"size larger than the items", "<l size=\"5\"><param>1</param><param>2</param></l>", {1, 2}},
        {"no size", "<l><param>1</param><param>2</param></l>", {1, 2}},
        {"size not a number", "<l size=\"x\"><param>4</param></l>", {4}},
        {"any item names", "<l size=\"3\"><a>1</a><b>2</b>text<!-- c --><param>3</param></l>", {1, 2, 3}},
        {"no children replaces the content", "<l size=\"2\"/>", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> values = {9, 9, 9, 9};
        EXPECT_TRUE(ReadList(c.xml, values)) << c.name;
        EXPECT_EQ(values, c.expected) << c.name;
    }
}

// Beyond 1, the counts lie just above a power of two, where a vector that doubles as it grows
// would have spare room: 17 items would end with room for 32. The comment after each item catches
// a reservation that counts nodes instead of elements, which would ask for 34.
TEST(VectorBindingTest, FreshListHoldsRoomForExactlyItsItems) {
    for (int count : {1, 3, 5, 9, 17}) {
        std::string xml = "<l>";
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) {
            xml += "<param>" + std::to_string(i) + "</param><!-- c -->";
            expected.push_back(i);
        }
        xml += "</l>";
        std::vector<int> values;
        EXPECT_TRUE(ReadList(xml.c_str(), values)) << count;
        EXPECT_EQ(values, expected) << count;
        EXPECT_EQ(values.capacity(), values.size()) << count;
    }
}

// The third item lacks y, so the read returns false there. The two complete items stay, the
// failing one stays last with the x it had read, and the fourth and fifth are never added.
TEST(VectorBindingTest, FailingItemStopsTheReadAndStaysLast) {
    std::vector<TInner> items = {{9, 9, 9}};
    EXPECT_FALSE(ReadList("<l><i><x>1</x><y>1</y></i><i><x>2</x><y>2</y></i><i><x>3</x></i>"
                          "<i><x>4</x><y>4</y></i><i><x>5</x><y>5</y></i></l>",
                          items));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].y, 2);
    EXPECT_EQ(items[2].x, 3);
    EXPECT_EQ(items[2].y, 0);
    EXPECT_EQ(items[2].runtime, 9);
}

// The second item names Second alone. Its other members must show their defaults and not the 1,
// "t" and 4 of the item before it; their absence does not make the read fail.
TEST(VectorBindingTest, ItemsStartFromTheirDefaultState) {
    std::vector<TProbe> items;
    EXPECT_TRUE(ReadList("<l><p><first>1</first><Second>2</Second><third>t</third><fourth>4</fourth></p>"
                         "<p><Second>5</Second></p></l>",
                         items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].first, 0);
    EXPECT_EQ(items[1].second, 5.0f);
    EXPECT_EQ(items[1].third, "init");
    EXPECT_EQ(items[1].fourth, 44);
}

// The written size counts the vector's items, not the element's children: it replaces 99 by 2
// although three children result. Writing twice into one element would therefore add the items
// twice.
TEST(VectorBindingTest, WriteAppendsAfterExistingChildrenAndSetsSize) {
    TiXmlElement target("l");
    target.SetAttribute("size", "99");
    target.LinkEndChild(new TiXmlElement("old"));
    std::vector<float> values = {0.5f, 1e6f};
    EXPECT_TRUE(WriteXmlStruct(target, values));
    EXPECT_EQ(xmltest::Print(target), "<l size=\"2\"><old /><param>0.5</param><param>1e+06</param></l>");

    TiXmlElement empty("e");
    EXPECT_TRUE(WriteXmlStruct(empty, std::vector<std::string>{}));
    EXPECT_EQ(xmltest::Print(empty), "<e size=\"0\" />");
    // An element without children empties the target, so the "x" must not survive.
    std::vector<std::string> back = {"x"};
    xmltest::Doc doc(xmltest::Print(empty));
    EXPECT_TRUE(ReadXmlStruct(doc.Root(), back));
    EXPECT_TRUE(back.empty());
}

// Reading ignores item names, so a read-back would not notice a changed tag; the names are
// compared directly here.
TEST(VectorBindingTest, ItemTagsPerItemType) {
    TiXmlElement ints("l");
    WriteXmlStruct(ints, std::vector<int>{1});
    TiXmlElement strings("l");
    WriteXmlStruct(strings, std::vector<std::string>{"a"});
    TiXmlElement records("l");
    WriteXmlStruct(records, std::vector<TInner>{{}});
    EXPECT_STREQ(ints.FirstChildElement()->Value(), "param");
    EXPECT_STREQ(strings.FirstChildElement()->Value(), "action");
    EXPECT_STREQ(records.FirstChildElement()->Value(), "inner_item");
}

TEST(VectorBindingTest, TagWithLeadingBlankIsWrittenAsAValidNameAndReadsBack) {
    // The cast relies on BindingOf returning the container binding for a vector type. ItemTag
    // keeps the blank as declared, while WrittenItemTag drops it, since an XML name cannot begin
    // with a blank.
    auto* binding =
        static_cast<const StlContainerTiXmlBinding<TBlankTagItem>*>(BindingOf<std::vector<TBlankTagItem>>());
    EXPECT_STREQ(binding->ItemTag(), " states");
    EXPECT_STREQ(binding->WrittenItemTag(), "states");

    TiXmlDocument doc;
    auto* root = new TiXmlElement("list");
    WriteXmlStruct(*root, std::vector<TBlankTagItem>{{1}, {2}});
    doc.LinkEndChild(root);
    std::string text = xmltest::Print(doc);
    EXPECT_EQ(text, "<list size=\"2\"><states><n>1</n></states><states><n>2</n></states></list>");
    xmltest::Doc parsed(text);
    ASSERT_FALSE(parsed.document.Error());
    std::vector<TBlankTagItem> back;
    EXPECT_TRUE(ReadXmlStruct(parsed.Root(), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].n, 2);
}

// The record holds a vector of its own type, so binding and reading must both cope with recursion.
// The size assertions come before the indexing they protect and stop the test if a level is
// missing.
TEST(VectorBindingTest, RecursiveRecordsRoundTrip) {
    TTree tree{"root", {{"a", {{"a1", {}}, {"a2", {{"deep", {}}}}}}, {"b", {}}}};
    TiXmlDocument doc;
    auto* root = new TiXmlElement("tree");
    EXPECT_TRUE(WriteXmlStruct(*root, tree));
    doc.LinkEndChild(root);
    xmltest::Doc parsed(xmltest::Print(doc));
    TTree back;
    EXPECT_TRUE(ReadXmlStruct(parsed.Root(), back));
    ASSERT_EQ(back.children.size(), 2u);
    ASSERT_EQ(back.children[0].children.size(), 2u);
    ASSERT_EQ(back.children[0].children[1].children.size(), 1u);
    EXPECT_EQ(back.children[0].children[1].children[0].name, "deep");
    EXPECT_EQ(back.children[1].name, "b");
    EXPECT_TRUE(back.children[1].children.empty());
}

// The empty string in the middle must keep its place as an item of its own, or the list would come
// back shorter. Comparing the floats does not check the sign of -0.0f, as both zeros are equal.
TEST(VectorBindingTest, RoundTripKeepsOrderForEveryPrimitiveItemType) {
    std::vector<int> ints = {3, -1, 0, 2147483647};
    std::vector<float> floats = {0.25f, -0.0f, 1e6f};
    std::vector<std::string> strings = {"a", "", "b & c"};
    TiXmlDocument doc;
    auto* root = new TiXmlElement("r");
    auto* a = new TiXmlElement("ints");
    auto* b = new TiXmlElement("floats");
    auto* c = new TiXmlElement("strings");
    WriteXmlStruct(*a, ints);
    WriteXmlStruct(*b, floats);
    WriteXmlStruct(*c, strings);
    root->LinkEndChild(a);
    root->LinkEndChild(b);
    root->LinkEndChild(c);
    doc.LinkEndChild(root);
    xmltest::Doc parsed(xmltest::Print(doc));
    // The lists are found by position, so this walk depends on the order in which a, b and c were
    // linked above.
    const TiXmlElement* e = parsed.Root().FirstChildElement();
    std::vector<int> ints2;
    std::vector<float> floats2;
    std::vector<std::string> strings2;
    EXPECT_TRUE(ReadXmlStruct(*e, ints2));
    EXPECT_TRUE(ReadXmlStruct(*e->NextSiblingElement(), floats2));
    EXPECT_TRUE(ReadXmlStruct(*e->NextSiblingElement()->NextSiblingElement(), strings2));
    EXPECT_EQ(ints2, ints);
    EXPECT_EQ(floats2, floats);
    EXPECT_EQ(strings2, strings);
}

} // namespace
