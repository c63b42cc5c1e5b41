// Primitive bindings: parsing and formatting of element texts and round trips through printed XML.
#include "xml_test_util.h"
#include "xmlbind/xmlbind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Checks the conversions between element texts and int, unsigned, bool, float and string values.
// The first tests call ParseValue and FormatValue directly, while the binding tests go through
// BindingOf, on hand-written XML or through RoundTrip, which writes, prints, parses and reads
// back. One rule runs through the parsing cases: a text without a usable number leaves the target
// as it was, so the target's starting value shows whether anything was stored. The last test
// covers the comparison of names.
struct IntCase {
    const char* text;
    int initial;
    int expected;
};

// Parsing stops at the first character that cannot continue a decimal number, so "0x10" gives 0
// and "1.9" gives 1. A number outside the int range is dropped, not clamped: 2147483647 is stored,
// but 3000000000 leaves the 5.
TEST(ParseValueTest, IntTakesLeadingDecimalNumberInRange) {
    const IntCase cases[] = {
        {"42", 0, 42},
        {"-7", 0, -7},
        {"  +15", 0, 15},
        {"12abc", 0, 12},
        {"abc", 5, 5},
        {"", 5, 5},
        {"-", 5, 5},
        {"0x10", 5, 0},
        {"3000000000", 5, 5},
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, -2147483647 - 1},
        {"-2147483649", 5, 5},
        {"1.9", 0, 1},
        {"99999999999999999999999", 5, 5},
    };
    for (const auto& c : cases) {
        int value = c.initial;
        ParseValue<int>(c.text, &value);
        EXPECT_EQ(value, c.expected) << "text '" << c.text << "'";
    }
    // A null text counts as no number, so the target keeps its 3.
    int untouched = 3;
    ParseValue<int>(nullptr, &untouched);
    EXPECT_EQ(untouched, 3);
}

// A minus sign negates modulo 2^32: "-1" becomes 4294967295 and "-4294967295" becomes 1. A
// magnitude above 4294967295 does not wrap; "4294967296" leaves the starting 8.
TEST(ParseValueTest, UnsignedWrapsNegativeValues) {
    struct Case {
        const char* text;
        unsigned int expected;
    } cases[] = {{"3000000000", 3000000000u}, {"-1", 4294967295u}, {"4294967295", 4294967295u},
                 {"4294967296", 8u},          {"-4294967295", 1u}, {"x", 8u}};
    for (const auto& c : cases) {
        unsigned int value = 8;
        ParseValue<unsigned int>(c.text, &value);
        EXPECT_EQ(value, c.expected) << "text '" << c.text << "'";
    }
}

// The number is what counts, not its spelling: "01" is true and "-0" is false. "2" is tried from
// both starting values, because one case alone could not tell "unchanged" from a fixed result.
TEST(ParseValueTest, BoolAcceptsOnlyZeroAndOne) {
    struct Case {
        const char* text;
        bool initial;
        bool expected;
    } cases[] = {{"1", false, true},  {"0", true, false}, {" 1 ", false, true}, {"true", false, false},
                 {"2", false, false}, {"2", true, true},  {"-1", false, false}, {"", true, true},
                 {"01", false, true}, {"-0", true, false}};
    for (const auto& c : cases) {
        bool value = c.initial;
        ParseValue<bool>(c.text, &value);
        EXPECT_EQ(value, c.expected) << "text '" << c.text << "'";
    }
}

// Overflow and underflow differ. "3.5e38" and "0.001e50" (1e47) exceed the float range and leave
// the 9, while "1e-50" is stored as zero and "1e-40" as a denormal. An exponent without digits is
// ignored, so "1e" is 1.
TEST(ParseValueTest, FloatTakesDecimalAndExponentFormsOnly) {
    struct Case {
        const char* text;
        float expected;
    } cases[] = {{"1.5e3", 1500.0f},    {"2.5abc", 2.5f},  {"-.5", -0.5f},     {"+3", 3.0f},
                 {"7.", 7.0f},          {"1e", 1.0f},      {"1e+06", 1e6f},    {"0x10", 0.0f},
                 {"inf", 9.0f},         {"nan", 9.0f},     {".", 9.0f},        {"1e99", 9.0f},
                 {" 0.1", 0.1f},        {"abc", 9.0f},     {"-0", -0.0f},      {"1e-50", 0.0f},
                 {"0.00001e-50", 0.0f}, {"1e-40", 1e-40f}, {"0.001e50", 9.0f}, {"3.5e38", 9.0f},
                 {"-1e-60", -0.0f}};
    for (const auto& c : cases) {
        float value = 9.0f;
        ParseValue<float>(c.text, &value);
        EXPECT_EQ(value, c.expected) << "text '" << c.text << "'";
    }
    // -0.0f == 0.0f holds, so the table above cannot see the sign of a zero; signbit can.
    float negativeZero = 1.0f;
    ParseValue<float>("-0", &negativeZero);
    EXPECT_TRUE(std::signbit(negativeZero));
}

// Floats get six significant digits. The exponent form starts at 1e+06 for large values and below
// 0.0001 for small ones, hence "100000" but "1e+06", and "0.0001" but "1e-05".
TEST(FormatValueTest, TextsFollowTheStreamDefaults) {
    EXPECT_STREQ(FormatValue<float>(0.5f), "0.5");
    EXPECT_STREQ(FormatValue<float>(1.0f), "1");
    EXPECT_STREQ(FormatValue<float>(100000.0f), "100000");
    EXPECT_STREQ(FormatValue<float>(1000000.0f), "1e+06");
    EXPECT_STREQ(FormatValue<float>(0.1f), "0.1");
    EXPECT_STREQ(FormatValue<float>(3.14159274f), "3.14159");
    EXPECT_STREQ(FormatValue<float>(0.0001f), "0.0001");
    EXPECT_STREQ(FormatValue<float>(0.00001f), "1e-05");
    EXPECT_STREQ(FormatValue<float>(-0.0f), "-0");
    EXPECT_STREQ(FormatValue<int>(-7), "-7");
    EXPECT_STREQ(FormatValue<unsigned int>(4294967295u), "4294967295");
    EXPECT_STREQ(FormatValue<bool>(true), "1");
    EXPECT_STREQ(FormatValue<bool>(false), "0");
    EXPECT_STREQ(FormatValue<std::string>(std::string("a b")), "a b");
}

// The returned pointer refers to storage that the next call for the same type overwrites: first
// reads "22" after the second int call, though it was never assigned again. A float call in
// between leaves it alone. Copy the text if it must outlive another call.
TEST(FormatValueTest, EachTypeKeepsItsOwnResult) {
    const char* first = FormatValue<int>(1);
    const char* text = FormatValue<float>(2.5f);
    EXPECT_STREQ(first, "1");
    EXPECT_STREQ(text, "2.5");
    FormatValue<int>(22);
    EXPECT_STREQ(first, "22");
}

// Writes value into <v>, prints the document, parses it again and reads the element back.
template <class T> T RoundTrip(const T& value, T start, std::string* printed = nullptr) {
    // The start value is what the target holds before the read. Callers pass one that differs from
    // value, so a read that stores nothing is noticed. The document owns root once it is linked.
    TiXmlDocument doc;
    auto* root = new TiXmlElement("v");
    EXPECT_TRUE(BindingOf<T>()->WriteElement(*root, value, TBindingTags{}));
    doc.LinkEndChild(root);
    std::string text = xmltest::Print(doc);
    if (printed != nullptr) {
        *printed = text;
    }
    xmltest::Doc parsed(text);
    EXPECT_TRUE(BindingOf<T>()->ReadElement(parsed.Root(), start, TBindingTags{}));
    return start;
}

TEST(PrimitiveBindingTest, ValuesRoundTripThroughPrintedXml) {
    float negativeZero = RoundTrip(-0.0f, 5.0f);
    EXPECT_EQ(negativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_EQ(RoundTrip(1e6f, 0.0f), 1e6f);
    EXPECT_EQ(RoundTrip(0.5f, 0.0f), 0.5f);
    // Six digits do not hold every float: 3.14159274f is printed as 3.14159, so this value comes
    // back close but not equal.
    EXPECT_NEAR(RoundTrip(3.14159274f, 0.0f), 3.14159f, 1e-6f);
    EXPECT_EQ(RoundTrip(-2147483647 - 1, 0), -2147483647 - 1);
    EXPECT_EQ(RoundTrip(4294967295u, 0u), 4294967295u);
    EXPECT_EQ(RoundTrip(true, false), true);
    EXPECT_EQ(RoundTrip(false, true), false);

    std::string printed;
    const std::string reserved = "a<b & c>\"d\" 'e'";
    EXPECT_EQ(RoundTrip(reserved, std::string("x"), &printed), reserved);
    EXPECT_EQ(printed.find("a<b"), std::string::npos);
    EXPECT_NE(printed.find("&lt;"), std::string::npos);
    EXPECT_NE(printed.find("&amp;"), std::string::npos);
}

// The empty text is written as a text child, which gives <v></v>; an element without children
// would print as <v />. Unlike a number, a string is replaced even when the element has no text,
// so "stale" must go.
TEST(PrimitiveBindingTest, EmptyStringReadsBackEmpty) {
    std::string printed;
    EXPECT_EQ(RoundTrip(std::string(), std::string("stale"), &printed), "");
    EXPECT_EQ(printed, "<v></v>");
}

TEST(PrimitiveBindingTest, WhiteSpaceIsCondensedByTheParser) {
    xmltest::Doc doc("<v>   two   words  </v>");
    std::string value;
    EXPECT_TRUE(BindingOf<std::string>()->ReadElement(doc.Root(), value, TBindingTags{}));
    EXPECT_EQ(value, "two words");
}

// Success here means that the element was read, not that a value was found. The number inside the
// child <w> is not taken for the text of <v>.
TEST(PrimitiveBindingTest, ElementsWithoutTextLeaveNumbersAndSucceed) {
    const char* texts[] = {"<v/>", "<v>   </v>", "<v><!-- c --></v>", "<v><w>4</w></v>", "<v>x</v>"};
    for (const char* text : texts) {
        xmltest::Doc doc(text);
        int i = 6;
        float f = 6.5f;
        bool b = true;
        unsigned int u = 6;
        EXPECT_TRUE(BindingOf<int>()->ReadElement(doc.Root(), i, TBindingTags{})) << text;
        EXPECT_TRUE(BindingOf<float>()->ReadElement(doc.Root(), f, TBindingTags{})) << text;
        EXPECT_TRUE(BindingOf<bool>()->ReadElement(doc.Root(), b, TBindingTags{})) << text;
        EXPECT_TRUE(BindingOf<unsigned int>()->ReadElement(doc.Root(), u, TBindingTags{})) << text;
        EXPECT_EQ(i, 6) << text;
        EXPECT_EQ(f, 6.5f) << text;
        EXPECT_TRUE(b) << text;
        EXPECT_EQ(u, 6u) << text;
    }
}

TEST(XmlNamesEqualTest, IgnoresAsciiCaseOnly) {
    EXPECT_TRUE(XmlNamesEqual("Name", "name"));
    EXPECT_TRUE(XmlNamesEqual("GAME_PARAMS", "game_params"));
    EXPECT_FALSE(XmlNamesEqual("name ", "name"));
    EXPECT_FALSE(XmlNamesEqual("nam", "name"));
    EXPECT_FALSE(XmlNamesEqual("name", "nam"));
    // The bytes 89 and A9 differ by hexadecimal 20, just like the two cases of an ASCII letter,
    // and so do '@' and '`' below. A comparison that merely ignored that bit would wrongly accept
    // both pairs.
    EXPECT_FALSE(XmlNamesEqual("\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9"));
    EXPECT_FALSE(XmlNamesEqual("a@", "a`"));
}

} // namespace
