// Shared value records and the mini-game save arrays: member order, required members, "Serialize" texts.
#include "schemas/shared_values.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// Checks the small value records shared by other schemas and the arrays used for mini-game saves.
// Print gives compact text without indents or line breaks, so results can be compared as exact
// strings. SaveState and RestoreState form a pair around the root "Serialize": one writes a record
// into it, the other parses, checks the root and hands it to the binding. Tests of plain values
// call ReadXmlStruct and WriteXmlStruct directly and so skip the root check.
std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

// The saved-state form: a declaration, then the record written into the root "Serialize".
template <class T> std::string SaveState(const T& record) {
    TiXmlDocument doc;
    // LinkEndChild takes ownership of the node, so the document deletes it and the root linked
    // below.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("Serialize");
    WriteXmlStruct(*root, record);
    doc.LinkEndChild(root);
    return Print(doc);
}

// The restoring rules: parse, root named exactly "Serialize", then the binding's result.
template <class T> bool RestoreState(const std::string& text, T& record) {
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    // Catches malformed text such as an unclosed element before the tree is used.
    if (doc.Error()) {
        return false;
    }
    const TiXmlElement* root = doc.RootElement();
    // The null test must come first: a document with only a declaration has no root element to ask
    // for its name. The comparison is case-sensitive.
    if (root == nullptr || std::string(root->Value()) != "Serialize") {
        return false;
    }
    // When this returns false the record may already be partly filled.
    return ReadXmlStruct(*root, record);
}

TEST(SharedValuesTest, VectorAndRectangleNeedEveryMember) {
    // The last case expects X and Y to fill x and y, so member names match regardless of case,
    // unlike the root name in RestoreState.
    struct Case {
        const char* xml;
        bool ok;
    } vectors[] = {{"<v><x>1</x><y>2</y></v>", true},
                   {"<v><x>1</x></v>", false},
                   {"<v><y>2</y></v>", false},
                   {"<v><X>1</X><Y>2</Y></v>", true}};
    for (const auto& c : vectors) {
        TiXmlDocument doc;
        doc.Parse(c.xml);
        // A new vector for each case keeps a value from one text from hiding a gap in the next.
        qelVector v;
        EXPECT_EQ(ReadXmlStruct(*doc.RootElement(), v), c.ok) << c.xml;
    }
    TiXmlDocument doc;
    doc.Parse("<rect><left>1</left><right>3</right><bottom>4</bottom></rect>");
    TRECT rect;
    EXPECT_FALSE(ReadXmlStruct(*doc.RootElement(), rect));
    EXPECT_EQ(rect.left, 1);
    // The text does hold a right of 3, but reading stopped at the missing top: left was already 1,
    // and right keeps its initial 0.
    EXPECT_EQ(rect.right, 0);
}

TEST(SharedValuesTest, RectangleWritesLeftTopRightBottom) {
    TiXmlElement element("rect");
    // Four different values make a swapped pair visible, for example 2 can only belong to top.
    WriteXmlStruct(element, TRECT{1, 2, 3, 4});
    EXPECT_EQ(Print(element), "<rect><left>1</left><top>2</top><right>3</right><bottom>4</bottom></rect>");
    TiXmlDocument doc;
    doc.Parse(Print(element).c_str());
    TRECT back;
    EXPECT_TRUE(ReadXmlStruct(*doc.RootElement(), back));
    EXPECT_EQ(back.top, 2);
    EXPECT_EQ(back.bottom, 4);
}

TEST(SharedValuesTest, SoundDescriptionsAndSets) {
    TSoundDesc fresh;
    // The two channels start with different values, -1 and 0, so they cannot share one default.
    EXPECT_EQ(fresh.loopChannel, -1);
    EXPECT_EQ(fresh.shotChannel, 0);
    EXPECT_TRUE(fresh.active);
    EXPECT_EQ(fresh.countdown, 0.0f);

    TiXmlDocument doc;
    doc.Parse(
        "<SoundsBack><sounds size=\"2\"><sound><name>rain</name><loop>1</loop></sound>"
        "<sound><name>bird</name><period>1</period><period_min>2</period_min><period_max>5.5</period_max>"
        "</sound></sounds><play_all>1</play_all></SoundsBack>");
    TSoundArray set;
    EXPECT_TRUE(ReadXmlStruct(*doc.RootElement(), set));
    ASSERT_EQ(set.sounds.size(), 2u);
    EXPECT_TRUE(set.sounds[0].loop);
    EXPECT_EQ(set.sounds[1].name, "bird");
    EXPECT_TRUE(set.sounds[1].period);
    EXPECT_EQ(set.sounds[1].period_max, 5.5f);
    // min_limit_time is absent from the text, so it is optional and reads as 0.
    EXPECT_EQ(set.min_limit_time, 0.0f);
    EXPECT_TRUE(set.play_all);

    TiXmlElement out("SoundsBack");
    WriteXmlStruct(out, set);
    // Members at their empty value are left out, such as period for the first sound. The channels
    // and active do not appear either, although active starts as true, so they are not part of the
    // stored form.
    EXPECT_EQ(Print(out), "<SoundsBack><sounds size=\"2\"><sound><name>rain</name><loop>1</loop></sound>"
                          "<sound><name>bird</name><period>1</period><period_min>2</period_min>"
                          "<period_max>5.5</period_max></sound></sounds><play_all>1</play_all></SoundsBack>");
}

TEST(SharedValuesTest, ColorKeyMembersAreOptional) {
    TiXmlDocument doc;
    doc.Parse("<color><g>0.5</g></color>");
    // Starting from 1 makes a reset visible: the absent r ends at 0, the given g at 0.5 and the
    // absent b at 1. Absent members therefore do not all end up with the same value.
    ColorKey color{1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(ReadXmlStruct(*doc.RootElement(), color));
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(color.b, 1.0f);
}

TEST(SaveArraysTest, ArraysRoundTripThroughSerializeTexts) {
    TSerializeIntArray ints;
    ints.int_array = {3, 0, -2};
    std::string text = SaveState(ints);
    // Comparing the full text fixes the declaration, the size attribute and the item name param,
    // and shows that a 0 inside a list is kept.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" ?><Serialize><int_array size=\"3\"><param>3</param><param>0</param>"
              "<param>-2</param></int_array></Serialize>");
    TSerializeIntArray intsBack;
    EXPECT_TRUE(RestoreState(text, intsBack));
    EXPECT_EQ(intsBack.int_array, ints.int_array);

    TSerializeQelVectorArray vectors;
    vectors.qel_vec_array = {{1.5f, 2.0f}, {0.0f, 0.0f}};
    TSerializeQelVectorArray vectorsBack;
    EXPECT_TRUE(RestoreState(SaveState(vectors), vectorsBack));
    EXPECT_EQ(vectorsBack.qel_vec_array, vectors.qel_vec_array);

    TSerializeFloatArray floats;
    // Both numbers are exact in binary, so plain equality is enough after the trip through text.
    floats.float_array = {0.25f, -90.0f};
    TSerializeFloatArray floatsBack;
    EXPECT_TRUE(RestoreState(SaveState(floats), floatsBack));
    EXPECT_EQ(floatsBack.float_array, floats.float_array);
}

TEST(SaveArraysTest, EmptyArrayIsStillWrittenAndRequiredOnRead) {
    TSerializeIntArray empty;
    std::string text = SaveState(empty);
    EXPECT_NE(text.find("<int_array size=\"0\" />"), std::string::npos);
    TSerializeIntArray back;
    // The old element must disappear. With an empty vector here, a reader that left the list alone
    // would pass as well.
    back.int_array = {1};
    EXPECT_TRUE(RestoreState(text, back));
    EXPECT_TRUE(back.int_array.empty());
    // The root is right but int_array is missing, which fails, while size 0 above succeeds.
    EXPECT_FALSE(RestoreState("<Serialize />", back));
}

TEST(SaveArraysTest, PairListIsWrittenIntoTheRootItself) {
    std::vector<TIntAndQelVector> pairs = {{1, {10.0f, 20.0f}}, {0, {0.0f, 0.0f}}};
    std::string text = SaveState(pairs);
    // The list has no wrapper element, so size stands on the root. The second pair is all zeros
    // and still written in full.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" ?><Serialize size=\"2\"><intAndQelVector><int>1</int><coord><x>10</x>"
              "<y>20</y></coord></intAndQelVector><intAndQelVector><int>0</int><coord><x>0</x><y>0</y>"
              "</coord></intAndQelVector></Serialize>");
    std::vector<TIntAndQelVector> back;
    EXPECT_TRUE(RestoreState(text, back));
    ASSERT_EQ(back.size(), 2u);
    // The member called value is stored in the element int.
    EXPECT_EQ(back[0].value, 1);
    EXPECT_EQ(back[0].coord, qelVector(10.0f, 20.0f));
}

TEST(SaveArraysTest, RestoreRefusesOtherRootsAndEmptyDocuments) {
    TSerializeIntArray record;
    // These three texts are refused at different steps: a root in the wrong case, no root element,
    // and elements that are never closed. None of them reaches the binding.
    EXPECT_FALSE(RestoreState("<serialize><int_array/></serialize>", record));
    EXPECT_FALSE(RestoreState("<?xml version=\"1.0\" ?>", record));
    EXPECT_FALSE(RestoreState("<Serialize><int_array>", record));
}

} // namespace
