// CompactText: empty texts hold no allocation, copies are independent, and it compares, converts and binds
// exactly as a std::string does.
#include "probe_records.h"
#include "xml_test_util.h"
#include "xmlbind/compact_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Reduces a comparison result to -1, 0 or 1. For 7 it is 1 - 0 = 1, for -3 it is 0 - 1 = -1, and
// for 0 both tests are false, which gives 0.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Texts ordered as std::string orders them, with the empty text and texts that share a start.
const char* const kTexts[] = {"", "a", "ab", "abc", "b", "B", "long text past the short-string size"};

// Checks the reading side of CompactText against a std::string with the same characters, for every
// text in kTexts.
TEST(CompactTextTest, ReadsAsTheStringItWasMadeFrom) {
    for (const char* source : kTexts) {
        const std::string expected = source;
        // The same text made from a C string, a string lvalue, a string temporary and a view. They
        // must not differ afterwards, including that "" allocates nothing whichever way it comes
        // in.
        const CompactText made[] = {CompactText(source), CompactText(expected),
                                    CompactText(std::string(source)),
                                    CompactText(std::string_view(expected))};
        for (const CompactText& text : made) {
            EXPECT_EQ(text.str(), expected);
            // Binding to a const std::string reference goes through the conversion that lets a
            // CompactText be passed where a string is read.
            const std::string& viewed = text;
            EXPECT_EQ(viewed, expected);
            EXPECT_EQ(text.view(), expected);
            EXPECT_STREQ(text.c_str(), source);
            EXPECT_EQ(text.size(), expected.size());
            EXPECT_EQ(text.length(), expected.length());
            EXPECT_EQ(text.empty(), expected.empty());
            EXPECT_EQ(text.IsUnallocated(), expected.empty()) << "'" << source << "'";
            EXPECT_EQ(std::string(text.begin(), text.end()), expected);
            // Texts without a "b" matter as well: the result must then be npos, the same value
            // std::string gives.
            EXPECT_EQ(text.find('b'), expected.find('b'));
            EXPECT_EQ(text.rfind("b"), expected.rfind("b"));
            // Starts at 1 only when there are at least two characters: "ab" gives "b", "a" gives
            // the whole "a", and "" starts at 0. A start of 1 on the empty text would be out of
            // range and throw.
            EXPECT_EQ(text.substr(1 < expected.size() ? 1 : 0), expected.substr(1 < expected.size() ? 1 : 0));
            // back() needs at least one character, so the empty text is left out here.
            if (!expected.empty()) {
                EXPECT_EQ(text[0], expected[0]);
                EXPECT_EQ(text.back(), expected.back());
            }
            std::ostringstream out;
            out << text;
            EXPECT_EQ(out.str(), expected);
        }
    }
}

// Pairs every text with every other and with itself, so equal, smaller, larger and empty operands
// occur on both sides.
TEST(CompactTextTest, ComparesBothWaysAsStringsDo) {
    for (const char* left : kTexts) {
        for (const char* right : kTexts) {
            const std::string a = left;
            const std::string b = right;
            // Copy initialization from a C string compiles only while that constructor is not
            // explicit.
            const CompactText ca = left;
            const CompactText cb = right;
            // The view refers to the characters of b, so b has to outlive it.
            const std::string_view vb = b;
            EXPECT_EQ(ca == cb, a == b) << left << " / " << right;
            EXPECT_EQ(ca != cb, a != b) << left << " / " << right;
            EXPECT_EQ(ca < cb, a < b) << left << " / " << right;
            // Mixed comparisons with the CompactText first and then second. Both directions are
            // needed because code that replaces a string member may have it on either side.
            EXPECT_EQ(ca == b, a == b);
            EXPECT_EQ(a == cb, a == b);
            EXPECT_EQ(ca != b, a != b);
            EXPECT_EQ(a != cb, a != b);
            EXPECT_EQ(ca < b, a < b);
            EXPECT_EQ(a < cb, a < b);
            EXPECT_EQ(ca == right, a == b);
            // A C string on the left has no members, so this needs an operator outside that type.
            // Comparing two raw pointers would compare addresses, so the expected value comes from
            // the strings.
            EXPECT_EQ(left == cb, a == b);
            EXPECT_EQ(ca < right, a < b);
            EXPECT_EQ(left < cb, a < b);
            EXPECT_EQ(ca == vb, a == b);
            EXPECT_EQ(vb == ca, a == b);
            // Only the sign of a comparison is defined: its size depends on how the library compares.
            EXPECT_EQ(Sign(ca.compare(b)), Sign(a.compare(b))) << left << " / " << right;
            // Concatenation is checked for the same mixes of operand types, and the results are
            // compared with a std::string.
            EXPECT_EQ(ca + cb, a + b);
            EXPECT_EQ(ca + b, a + b);
            EXPECT_EQ(a + cb, a + b);
            EXPECT_EQ(ca + right, a + b);
            EXPECT_EQ(left + cb, a + b);
        }
    }
}

// Each way of making a text empty must release its allocation, not just set the length to 0, and
// must leave an earlier copy alone.
TEST(CompactTextTest, AssigningAnEmptyTextFreesItAndCopiesAreIndependent) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer.
        void (*assignEmpty)(CompactText&);
    } cases[] = {
        {"empty literal", [](CompactText& t) { t = ""; }},
        {"empty string", [](CompactText& t) { t = std::string(); }},
        {"empty string lvalue",
         [](CompactText& t) {
             // A named const string cannot be moved from, so this takes the copying path, unlike
             // the temporary in the case before it.
             const std::string empty;
             t = empty;
         }},
        {"empty view", [](CompactText& t) { t = std::string_view(); }},
        {"empty text", [](CompactText& t) { t = CompactText(); }},
        {"empty text lvalue",
         [](CompactText& t) {
             const CompactText empty;
             t = empty;
         }},
        {"clear", [](CompactText& t) { t.clear(); }},
    };
    for (const auto& c : cases) {
        // Each case starts with text that holds something, because a text that was empty already
        // could not show that anything was released.
        CompactText text = "sprite.png";
        CompactText copy = text;
        c.assignEmpty(text);
        EXPECT_TRUE(text.empty()) << c.name;
        EXPECT_TRUE(text.IsUnallocated()) << c.name;
        EXPECT_EQ(text, "") << c.name;
        EXPECT_EQ(copy, "sprite.png") << c.name;
        EXPECT_FALSE(copy.IsUnallocated()) << c.name;
    }

    CompactText original = "a";
    CompactText assigned;
    assigned = original;
    // Changing the source after the assignment reveals any sharing: assigned must stay "a" while
    // original becomes "b".
    original = "b";
    EXPECT_EQ(assigned, "a");
    CompactText moved = std::move(original);
    EXPECT_EQ(moved, "b");
    // Self assignment through a reference. An operator that released its own text before reading
    // the source would lose "a".
    const CompactText& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned, "a");
}

// Appends a string, a character, a CompactText and a view in turn. Both sides must arrive at
// "abcdef".
TEST(CompactTextTest, AppendingBuildsTheSameTextAsAString) {
    CompactText text;
    std::string expected;
    // Appending nothing to an empty text must not allocate.
    text += "";
    EXPECT_TRUE(text.IsUnallocated());
    text += std::string("ab");
    expected += "ab";
    text += 'c';
    expected += 'c';
    text += CompactText("de");
    expected += "de";
    text += std::string_view("f");
    expected += "f";
    EXPECT_EQ(text, expected);
    std::string appended = "x";
    // The reverse direction, a CompactText appended to a std::string, which gives "xabcdef".
    appended += text;
    EXPECT_EQ(appended, "x" + expected);
}

// Two records alike but for the type of their texts: "a" required, "b" and "c" optional.
template <class Text> struct TTexts {
    Text a;
    Text b;
    int n = 0;
    // Starts with a value so the tests can tell three outcomes apart: read from the element, reset
    // to empty, or left as it was when the elements ran out first.
    Text c = "stale";
};

// One static binding for each text type, built on first use. The tags are bound in the order in
// which elements are expected, with an int between the texts.
template <class Text> const TiXmlBinding<TTexts<Text>>* TextsBinding() {
    static MemberTiXmlBinding<TTexts<Text>> binding =
        MakeMemberBinding<TTexts<Text>>([](MemberTiXmlBinding<TTexts<Text>>& binding) {
            BindRequired(binding, "a", &TTexts<Text>::a);
            BindOptional(binding, "b", &TTexts<Text>::b);
            BindOptional(binding, "n", &TTexts<Text>::n);
            BindOptional(binding, "c", &TTexts<Text>::c);
        });
    return &binding;
}

} // namespace

// Placed outside the unnamed namespace because a specialization must be declared in a namespace
// enclosing its template.
template <> struct TBindingFor<TTexts<std::string>> {
    static const TiXmlBinding<TTexts<std::string>>* Get() { return TextsBinding<std::string>(); }
};
template <> struct TBindingFor<TTexts<CompactText>> {
    static const TiXmlBinding<TTexts<CompactText>>* Get() { return TextsBinding<CompactText>(); }
};

namespace {

struct TReadResult {
    bool ok = false;
    std::string a, b, c, written;
};

// Reads into a record with known old values, copies the texts out as std::string and writes the
// record again, whether or not the read succeeded.
template <class Text> TReadResult ReadAndWrite(const char* xml) {
    xmltest::Doc doc(xml);
    TTexts<Text> record;
    // "a" is required, so when it is missing the read fails and this value stays. An empty element
    // must instead replace it with an empty text.
    record.a = "stale a";
    TReadResult result;
    result.ok = ReadXmlStruct(doc.Root(), record);
    result.a = record.a;
    result.b = record.b;
    result.c = record.c;
    TiXmlElement target("r");
    EXPECT_TRUE(WriteXmlStruct(target, record));
    result.written = xmltest::Print(target);
    return result;
}

TEST(CompactTextTest, BindsAsAStringMember) {
    // These include blanks inside a text, escaped markup, a byte that is not valid UTF-8, empty
    // elements and missing members. The result for std::string is what the compact text has to
    // match, so no outcome is written down here.
    const char* const cases[] = {
        "<r><a>text</a><b>b</b><n>1</n><c>c</c></r>",
        "<r><a></a><b/><c/></r>",
        "<r><a/></r>",
        "<r><a>  spaced  out </a><c>&lt;x&amp;y&gt;</c></r>",
        "<r><a>a</a><c>kept when b is skipped</c></r>",
        "<r><b>a missing required member fails</b></r>",
        "<r><a>\xC3\xA9t\xC3\xA9 and \xFF</a></r>",
        "<r/>",
    };
    for (const char* xml : cases) {
        TReadResult expected = ReadAndWrite<std::string>(xml);
        TReadResult actual = ReadAndWrite<CompactText>(xml);
        EXPECT_EQ(actual.ok, expected.ok) << xml;
        EXPECT_EQ(actual.a, expected.a) << xml;
        EXPECT_EQ(actual.b, expected.b) << xml;
        EXPECT_EQ(actual.c, expected.c) << xml;
        EXPECT_EQ(actual.written, expected.written) << xml;
    }
}

} // namespace
