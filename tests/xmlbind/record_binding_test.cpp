// Record bindings: positional reading with optional members, resets, failures, and the write rules.
#include "probe_records.h"
#include "xml_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// One text and what reading it must give: the return value and all four members, also when the
// read fails, because the members read before the failure keep their new values.
struct ProbeCase {
    const char* name;
    const char* xml;
    bool ok;
    int first;
    float second;
    const char* third;
    int fourth;
};

// Every case starts from a fresh record: first 11, second 2.5, third "init", fourth 44.
const ProbeCase kProbeCases[] = {
    {"all members in order", "<r><first>1</first><Second>2</Second><third>t</third><fourth>4</fourth></r>",
     true, 1, 2.0f, "t", 4},
    {"optional missing at the end keeps its value", "<r><first>1</first><Second>2</Second></r>", true, 1,
     2.0f, "init", 44},
    {"optional missing in the middle is reset", "<r><Second>2</Second><fourth>4</fourth></r>", true, 0, 2.0f,
     "", 4},
    {"names compare without case", "<r><FIRST>1</FIRST><second>2</second><Third>t</Third></r>", true, 1, 2.0f,
     "t", 44},
    {"required missing at the end fails", "<r><first>1</first></r>", false, 1, 2.5f, "init", 44},
    {"required missing in the middle fails", "<r><first>1</first><third>t</third><fourth>4</fourth></r>",
     false, 1, 2.5f, "init", 44},
    {"reversed order resets the skipped member", "<r><Second>3</Second><first>9</first></r>", true, 0, 3.0f,
     "", 0},
    {"unknown element resets every later optional",
     "<r><first>1</first><Second>2</Second><zzz/><fourth>4</fourth></r>", true, 1, 2.0f, "", 0},
    {"unknown element before a required member fails", "<r><first>1</first><zzz/><Second>2</Second></r>",
     false, 1, 2.5f, "init", 44},
    {"text, comments and extra elements are ignored",
     "<r>text<!-- c "
     "--><first>1</first>more<Second>2</Second><third>t</third><fourth>4</fourth><extra>9</extra></r>",
     true, 1, 2.0f, "t", 4},
    {"empty element keeps every value", "<r/>", false, 11, 2.5f, "init", 44},
};

// Members are matched in bound order against the current element, which is passed only when it
// matches. For Second 3, first 9, "first" meets Second and is reset to 0, "Second" reads 3, then
// "third" and "fourth" meet the element first and are reset. A required member that does not match
// stops the read. Once the elements run out, optional members keep their values.
TEST(RecordBindingTest, ReadsMembersByPositionAndName) {
    for (const auto& c : kProbeCases) {
        xmltest::Doc doc(c.xml);
        TProbe probe;
        EXPECT_EQ(ReadXmlStruct(doc.Root(), probe), c.ok) << c.name;
        EXPECT_EQ(probe.first, c.first) << c.name;
        EXPECT_EQ(probe.second, c.second) << c.name;
        EXPECT_EQ(probe.third, c.third) << c.name;
        EXPECT_EQ(probe.fourth, c.fourth) << c.name;
    }
}

// The name of the element passed in is up to the caller. The first member is optional and is
// skipped, so the required one is enough for success.
TEST(RecordBindingTest, RootNameIsNotExamined) {
    xmltest::Doc doc("<anything><Second>8</Second></anything>");
    TProbe probe;
    EXPECT_TRUE(ReadXmlStruct(doc.Root(), probe));
    EXPECT_EQ(probe.second, 8.0f);
}

// The element has the same name as the field, but the field is not bound, so it must stay 5.
TEST(RecordBindingTest, EmptyMemberListReadsAndWritesNothing) {
    xmltest::Doc doc("<r><untouched>1</untouched></r>");
    TEmptyRecord record;
    EXPECT_TRUE(ReadXmlStruct(doc.Root(), record));
    EXPECT_EQ(record.untouched, 5);
    TiXmlElement target("r");
    EXPECT_TRUE(WriteXmlStruct(target, record));
    EXPECT_EQ(target.FirstChild(), nullptr);
}

TEST(RecordBindingTest, FailedNestedReadKeepsMemberAndFailsTheRecord) {
    // "inner" is there but lacks its required "y": the member keeps its value, is not reset, and the
    // record fails there, leaving the later members as they were.
    xmltest::Doc doc("<o><inner><x>1</x></inner><items size=\"0\"/><after>5</after></o>");
    TOuter outer;
    // The old x of 7 must survive although an x of 1 stands before the point of failure. A
    // half-read nested record must not reach the member.
    outer.inner = {7, 8, 1};
    outer.items = {{1, 2, 0}};
    outer.after = 6;
    EXPECT_FALSE(ReadXmlStruct(doc.Root(), outer));
    EXPECT_EQ(outer.inner.x, 7);
    EXPECT_EQ(outer.inner.y, 8);
    EXPECT_EQ(outer.inner.runtime, 1);
    // Stops the test here if the list changed size, because the next line indexes it.
    ASSERT_EQ(outer.items.size(), 1u);
    EXPECT_EQ(outer.items[0].y, 2);
    EXPECT_EQ(outer.after, 6);
}

TEST(RecordBindingTest, ListFailingPartWayKeepsThePreviousItemsAndFailsTheRecord) {
    // The third of five items lacks its y. The two good items before it must not be stored, and
    // the elements after it do not rescue the list.
    xmltest::Doc doc("<o><items><a><x>1</x><y>1</y></a><b><x>2</x><y>2</y></b><c><x>3</x></c>"
                     "<d><x>4</x><y>4</y></d><e><x>5</x><y>5</y></e></items><after>5</after></o>");
    TOuter outer;
    outer.items = {{7, 7, 0}, {8, 8, 0}, {9, 9, 0}};
    EXPECT_FALSE(ReadXmlStruct(doc.Root(), outer));
    ASSERT_EQ(outer.items.size(), 3u);
    EXPECT_EQ(outer.items[0].x, 7);
    EXPECT_EQ(outer.items[2].y, 9);
    // 3 is the initial value of the member: the record failed at the list, so the 5 in the text
    // was never read.
    EXPECT_EQ(outer.after, 3);
}

// Draws the line between absent and broken. An optional member may be missing, but once its
// element is there it has to be readable, otherwise the whole record fails.
TEST(RecordBindingTest, PresentButUnreadableMembersFailAtAnyDepthWhileAbsentOnesRead) {
    struct Case {
        const char* name;
        const char* xml;
        bool ok;
    } cases[] = {
        {"every optional member absent", "<k/>", true},
        {"optional members absent around a readable one", "<k><s>t</s><list><p>1</p></list></k>", true},
        {"optional record present and readable", "<k><r><x>1</x><y>2</y></r></k>", true},
        {"optional record present without a required member", "<k><r><x>1</x></r></k>", false},
        {"optional record present and empty", "<k><i>1</i><r/></k>", false},
        {"optional point present without its x", "<k><v><y>1</y></v></k>", false},
    };
    // For "<k><i>1</i><r/></k>" the element r exists but has no x, which r requires, so the
    // failure passes up and the result is false even though i was read.
    for (const Case& c : cases) {
        xmltest::Doc doc(c.xml);
        TKinds kinds;
        EXPECT_EQ(ReadXmlStruct(doc.Root(), kinds), c.ok) << c.name;
    }

    // A tree fails when a node anywhere down lacks its name, and reads when each level has one.
    struct TreeCase {
        const char* name;
        const char* xml;
        bool ok;
    } trees[] = {
        {"three levels",
         "<t><name>a</name><children><n><name>b</name><children><n><name>c</name></n>"
         "</children></n></children></t>",
         true},
        {"the deepest node unreadable",
         "<t><name>a</name><children><n><name>b</name><children><n>"
         "<children/></n></children></n></children></t>",
         false},
        {"a middle node unreadable",
         "<t><name>a</name><children><n><children><n><name>c</name></n>"
         "</children></n></children></t>",
         false},
        {"a later sibling unreadable", "<t><name>a</name><children><n><name>b</name></n><n/></children></t>",
         false},
    };
    // The items are called n here while the tag for writing is "node", so reading a list does not
    // depend on the names of its items. In the middle case the node without a name fails the tree
    // although the node below it is complete.
    for (const TreeCase& c : trees) {
        xmltest::Doc doc(c.xml);
        TTree tree;
        EXPECT_EQ(ReadXmlStruct(doc.Root(), tree), c.ok) << c.name;
    }
}

TEST(RecordBindingTest, ReadOrResetReplacesUnboundFieldsOfRecordMembers) {
    TOuter outer;
    // Set away from its default of 9, so the checks can tell whether the old nested record was
    // filled in place or replaced by a new one.
    outer.inner.runtime = 1;
    xmltest::Doc read("<o><inner><x>1</x><y>2</y></inner></o>");
    EXPECT_TRUE(ReadXmlStruct(read.Root(), outer));
    // Back at 9 although the text has no such element: the member was replaced by a freshly made
    // record, and the 1 was lost with the old one.
    EXPECT_EQ(outer.inner.runtime, 9);
    EXPECT_EQ(outer.inner.y, 2);

    outer.inner = {4, 4, 1};
    // "inner" meets the element "after" and is reset to a default record, so x becomes 0 and
    // runtime 9. Then "after" itself reads 1.
    xmltest::Doc reset("<o><after>1</after></o>");
    EXPECT_TRUE(ReadXmlStruct(reset.Root(), outer));
    EXPECT_EQ(outer.inner.x, 0);
    EXPECT_EQ(outer.inner.runtime, 9);
    EXPECT_EQ(outer.after, 1);
}

// The two bools lie next to each other, so a reset or a write that touched more than its own
// member would change the neighbour.
TEST(RecordBindingTest, AdjacentFlagsAreSetIndependently) {
    TFlags flags;
    // Starts as true so the reset caused by the missing "a" can be seen.
    flags.a = true;
    xmltest::Doc doc("<f><b>1</b></f>");
    EXPECT_TRUE(ReadXmlStruct(doc.Root(), flags));
    EXPECT_FALSE(flags.a);
    EXPECT_TRUE(flags.b);
    flags = TFlags{};
    // Here the elements run out after "a", so "b" is not reset but keeps the false it started
    // with.
    xmltest::Doc second("<f><a>1</a></f>");
    EXPECT_TRUE(ReadXmlStruct(second.Root(), flags));
    EXPECT_TRUE(flags.a);
    EXPECT_FALSE(flags.b);
}

// Writes the record into a bare element and returns the printed text, so the tests can compare
// whole output.
std::string WriteKinds(const TKinds& kinds) {
    TiXmlElement target("k");
    EXPECT_TRUE(WriteXmlStruct(target, kinds));
    return xmltest::Print(target);
}

TEST(RecordBindingTest, OptionalMembersInTheirDefaultStateAreNotWritten) {
    TKinds kinds;
    // Negative zero compares equal to zero, so it still counts as the default and is left out.
    kinds.f = -0.0f;
    kinds.r.runtime = 77; // unbound: does not make the record differ from its default
    EXPECT_EQ(WriteKinds(kinds), "<k />");
}

// Changes one member at a time and expects that member alone in the output, then changes several
// to check their order.
TEST(RecordBindingTest, OptionalMembersAwayFromDefaultAreWrittenInOrder) {
    struct Case {
        const char* name;
        void (*set)(TKinds&);
        const char* expected;
    } cases[] = {
        {"int", [](TKinds& k) { k.i = -3; }, "<k><i>-3</i></k>"},
        {"unsigned", [](TKinds& k) { k.u = 7; }, "<k><u>7</u></k>"},
        {"nan", [](TKinds& k) { k.f = std::numeric_limits<float>::quiet_NaN(); }, nullptr},
        {"bool", [](TKinds& k) { k.b = true; }, "<k><b>1</b></k>"},
        {"string", [](TKinds& k) { k.s = "a&b"; }, "<k><s>a&amp;b</s></k>"},
        {"vector",
         [](TKinds& k) {
             // Only y differs from its default, but x is written too: once the point is written,
             // its required members come along.
             k.v = {0.0f, 0.5f};
         },
         "<k><v><x>0</x><y>0.5</y></v></k>"},
        {"record", [](TKinds& k) { k.r.y = 2; }, "<k><r><x>0</x><y>2</y></r></k>"},
        {"list", [](TKinds& k) { k.list = {5}; }, "<k><list size=\"1\"><param>5</param></list></k>"},
        {"several",
         [](TKinds& k) {
             // Set in the order i, s, b on purpose: the output must follow the binding order i, b,
             // s.
             k.i = 1;
             k.s = "s";
             k.b = true;
         },
         "<k><i>1</i><b>1</b><s>s</s></k>"},
    };
    for (const auto& c : cases) {
        TKinds kinds;
        c.set(kinds);
        std::string text = WriteKinds(kinds);
        // A NaN has no fixed spelling here, so that case has no expected text and only needs the
        // element to be there. NaN is unequal to every number, so it never counts as the default.
        if (c.expected != nullptr) {
            EXPECT_EQ(text, c.expected) << c.name;
        } else {
            EXPECT_NE(text.find("<f>"), std::string::npos) << c.name;
        }
    }
}

TEST(RecordBindingTest, RequiredMembersAreAlwaysWrittenAndReadBack) {
    TRequiredKinds record;
    TiXmlDocument doc;
    // Allocated with new because LinkEndChild hands the element over to the document, which
    // deletes it. A local element would be destroyed twice.
    auto* root = new TiXmlElement("q");
    EXPECT_TRUE(WriteXmlStruct(*root, record));
    doc.LinkEndChild(root);
    std::string text = xmltest::Print(doc);
    EXPECT_EQ(text, "<q><i>0</i><s></s></q>");

    xmltest::Doc parsed(text);
    TRequiredKinds back;
    // Old values differ from those in the text, so the checks prove that 0 and the empty string
    // were really read and not left over.
    back.i = 5;
    back.s = "stale";
    EXPECT_TRUE(ReadXmlStruct(parsed.Root(), back));
    EXPECT_EQ(back.i, 0);
    EXPECT_EQ(back.s, "");
}

// Writes, prints, parses and reads a record with every kind of member set, then compares the bound
// values.
TEST(RecordBindingTest, WrittenRecordReadsBackWhole) {
    TKinds kinds;
    kinds.i = -4;
    // Above 2147483647, the largest 32-bit signed int, so a conversion through a signed value on
    // the way would change it.
    kinds.u = 4000000000u;
    // This value, 1.5 and -2 are exact in a float, which allows the comparison for equality after
    // the trip through text.
    kinds.f = 1e6f;
    kinds.b = true;
    // Contains characters that have a meaning in XML, so it comes back unchanged only if writing
    // escapes them and parsing restores them.
    kinds.s = "<text & \"quotes\">";
    kinds.v = {1.5f, -2.0f};
    kinds.r = {3, 4, 0};
    kinds.list = {1, 2, 3};
    TiXmlDocument doc;
    auto* root = new TiXmlElement("k");
    WriteXmlStruct(*root, kinds);
    doc.LinkEndChild(root);
    xmltest::Doc parsed(xmltest::Print(doc));
    TKinds back;
    EXPECT_TRUE(ReadXmlStruct(parsed.Root(), back));
    EXPECT_EQ(back.i, -4);
    EXPECT_EQ(back.u, 4000000000u);
    EXPECT_EQ(back.f, 1e6f);
    EXPECT_TRUE(back.b);
    EXPECT_EQ(back.s, kinds.s);
    EXPECT_EQ(back.v, kinds.v);
    EXPECT_EQ(back.r.x, 3);
    EXPECT_EQ(back.r.y, 4);
    EXPECT_EQ(back.list, kinds.list);
}

TEST(MemberHolderTest, HoldersCarryTagsAndFlagsOfTheDeclaration) {
    // The cast is valid because BindingOf for TProbe returns the address of a static of exactly
    // this type. Another kind of binding there would make it undefined.
    auto* binding = static_cast<const MemberTiXmlBinding<TProbe>*>(BindingOf<TProbe>());
    ASSERT_EQ(binding->MemberCount(), 4u);
    EXPECT_STREQ(binding->Member(1).Tag(0), "Second");
    // A null pointer marks the end of the tags. An index beyond the end gives null as well, so a
    // loop over the tags can stop at the first null.
    EXPECT_EQ(binding->Member(1).Tag(1), nullptr);
    EXPECT_EQ(binding->Member(1).Tag(2), nullptr);
    // Bit 0 is set for an optional member and clear for a required one.
    EXPECT_EQ(binding->Member(0).flags, 1u);
    EXPECT_EQ(binding->Member(1).flags, 0u);
    EXPECT_FALSE(binding->Member(0).UsesParentElement());
    // A second call must return the same object and not build another one.
    EXPECT_EQ(BindingOf<TProbe>(), binding);
}

// Calls single holders directly, without the record reader around them, to show what one mismatch
// does.
TEST(MemberHolderTest, MismatchResetsOnlyOptionalMembers) {
    // The binding is local and has to stay alive while the holders returned by the Bind calls are
    // used.
    MemberTiXmlBinding<TProbe> local;
    IMemberHolder<TProbe>* optional = BindOptional(local, "first", &TProbe::first);
    IMemberHolder<TProbe>* required = BindRequired(local, "fourth", &TProbe::fourth);
    xmltest::Doc doc("<other>3</other>");
    TProbe probe;
    // A mismatch returns false even for the optional member, although it was reset. The result
    // therefore says whether the element was taken, not whether the record failed.
    EXPECT_FALSE(optional->ReadMember(doc.Root(), probe));
    // The reset gives the default of the type, 0, and not the 11 that a new TProbe starts with.
    EXPECT_EQ(probe.first, 0);
    EXPECT_FALSE(required->ReadMember(doc.Root(), probe));
    EXPECT_EQ(probe.fourth, 44);
}

} // namespace
