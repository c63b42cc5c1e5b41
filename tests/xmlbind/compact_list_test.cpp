// CompactList and CompactSet: empty containers hold no allocation, edits give the items a std::vector or
// std::set would hold, copies are independent, and a CompactList member binds exactly as a vector member.
#include "xml_test_util.h"
#include "xmlbind/xmlbind.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::string>;

// The same edit applied to a vector and to a compact list.
struct TListEdit {
    // Name of the edit, streamed into each failure message because the checks share one loop.
    const char* name;
    // Both functions are made from the same edit, so a difference in the results comes from the
    // containers and not from the edit.
    std::function<void(Items&)> onVector;
    std::function<void(CompactList<std::string>&)> onList;
};

// Stores one generic lambda twice. Each std::function instantiates the lambda for its own
// container type, so the body of an edit must compile for a vector and for a compact list alike.
template <class Edit> TListEdit ListEdit(const char* name, Edit edit) {
    return TListEdit{name, edit, edit};
}

// The vector serves as the reference: after each edit the list must show the same items and must
// hold an allocation exactly when the vector has items. The order of the edits matters. "erase
// all" leaves the list empty for the range insert after it, and "resize to none" does the same for
// "resize up from empty".
TEST(CompactListTest, EditsGiveTheItemsOfAVectorAndFreeTheLastOne) {
    // Each edit runs on the result of the one before, so the list passes between empty and held often.
    const TListEdit edits[] = {
        ListEdit("reserve while empty", [](auto& v) { v.reserve(4); }),
        ListEdit("push_back", [](auto& v) { v.push_back("a long item past the short-string size"); }),
        ListEdit("pop_back of the only item", [](auto& v) { v.pop_back(); }),
        ListEdit("emplace_back", [](auto& v) { v.emplace_back("b"); }),
        ListEdit("insert at begin", [](auto& v) { v.insert(v.begin(), std::string("a")); }),
        ListEdit("insert at end", [](auto& v) { v.insert(v.end(), std::string("c")); }),
        ListEdit("write through operator[]", [](auto& v) { v[1] = "B"; }),
        ListEdit("erase the first", [](auto& v) { v.erase(v.begin()); }),
        ListEdit("erase all", [](auto& v) { v.erase(v.begin(), v.end()); }),
        ListEdit("insert a range while empty",
                 [](auto& v) {
                     // The list is empty here because "erase all" ran just before, so begin() has
                     // to be a usable insert position while nothing is allocated.
                     const Items more{"x", "y", "z"};
                     v.insert(v.begin(), more.begin(), more.end());
                 }),
        ListEdit("insert an empty range",
                 [](auto& v) {
                     // The list holds x, y, z at this point, and an empty range must leave those
                     // three items in place.
                     const Items none;
                     v.insert(v.end(), none.begin(), none.end());
                 }),
        ListEdit("resize to none", [](auto& v) { v.resize(0); }),
        ListEdit("resize up from empty", [](auto& v) { v.resize(2); }),
        ListEdit("write through back", [](auto& v) { v.back() = "last"; }),
        ListEdit("clear", [](auto& v) { v.clear(); }),
        ListEdit("assign a vector",
                 [](auto& v) {
                     // Assigns a whole std::vector to a list that "clear" has just emptied, so the
                     // list goes from unallocated to holding p and q.
                     v = Items{"p", "q"};
                 }),
        ListEdit("assign an empty list", [](auto& v) { v = {}; }),
        ListEdit("clear while empty", [](auto& v) { v.clear(); }),
    };
    // Both containers live across the whole loop and are never rebuilt. An edit that goes wrong
    // therefore also shows up in the checks after later edits.
    Items vector;
    CompactList<std::string> list;
    EXPECT_TRUE(list.IsUnallocated());
    for (const TListEdit& edit : edits) {
        edit.onVector(vector);
        edit.onList(list);
        EXPECT_EQ(list.vec(), vector) << edit.name;
        EXPECT_EQ(list.size(), vector.size()) << edit.name;
        EXPECT_EQ(list.empty(), vector.empty()) << edit.name;
        // The first edit makes this stricter than it looks: after reserve(4) the vector is still
        // empty, so the list must report no allocation although room was asked for. After pop_back
        // of the only item the list must have given its allocation up again.
        EXPECT_EQ(list.IsUnallocated(), vector.empty()) << edit.name;
        EXPECT_EQ(Items(list.begin(), list.end()), vector) << edit.name;
        CompactList<std::string>& mutableList = list;
        // The distance between iterators is signed, so it is cast before the comparison with
        // size(). On an unallocated list begin() and end() must still form a valid pair with
        // distance 0.
        EXPECT_EQ(static_cast<std::size_t>(mutableList.end() - mutableList.begin()), vector.size())
            << edit.name;
    }
}

// Takes two lists through copy, assignment and move. The steps build on each other: held stays {a,
// b} until it is moved from, and moved gives the items back to it later.
TEST(CompactListTest, CopiesAreIndependentAndMovesLeaveAnEmptyList) {
    CompactList<std::string> held{"a", "b"};
    CompactList<std::string> copy = held;
    // One write in place and one append. If the copy shared storage with held, either of them
    // would show up in held.
    copy[0] = "changed";
    copy.push_back("c");
    EXPECT_EQ(held, (Items{"a", "b"}));
    EXPECT_EQ(copy, (Items{"changed", "b", "c"}));

    // Copying an empty list must not create an allocation for the copy.
    CompactList<std::string> emptyCopy = CompactList<std::string>();
    EXPECT_TRUE(emptyCopy.IsUnallocated());
    // Here copy still holds three items, so assigning an empty list has to release them instead of
    // keeping an empty vector.
    copy = emptyCopy;
    EXPECT_TRUE(copy.IsUnallocated());
    copy = held;
    EXPECT_EQ(copy, held);
    // Self assignment: an operator that dropped its own items before copying from the source would
    // end up empty here.
    copy = copy;
    EXPECT_EQ(copy, held);

    CompactList<std::string> moved = std::move(held);
    EXPECT_EQ(moved, (Items{"a", "b"}));
    // The standard leaves a moved-from vector in an unspecified state, but CompactList is held to
    // more: the source is empty, unallocated and can be used again.
    EXPECT_TRUE(held.empty());
    EXPECT_TRUE(held.IsUnallocated());
    // Moves the items back into the emptied list, which checks move assignment onto an unallocated
    // target.
    held = std::move(moved);
    EXPECT_EQ(held, (Items{"a", "b"}));
    EXPECT_TRUE(moved.IsUnallocated());

    // Read-only users take the items as a vector.
    const Items& asVector = held;
    EXPECT_EQ(asVector, (Items{"a", "b"}));
    // The list moved holds no vector now, yet the conversion must still give an empty one to read.
    const Items& emptyVector = moved;
    EXPECT_TRUE(emptyVector.empty());
}

// Runs the same inserts and erases on a std::set and a CompactSet and compares return values,
// contents and lookups after each of them.
TEST(CompactSetTest, EditsGiveTheItemsOfASetAndFreeTheLastOne) {
    std::set<std::string> reference;
    CompactSet<std::string> compact;
    EXPECT_TRUE(compact.IsUnallocated());
    // Lookups must work before the first insert, when there is no set behind the object: count
    // gives 0 and find gives end().
    EXPECT_EQ(compact.count("a"), 0u);
    EXPECT_TRUE(compact.find("a") == compact.end());
    // The contents go {b}, {a, b}, {a, b}, {a, b}, {b}, {}, {}, {c}. This covers a duplicate
    // insert, erasing an absent key, erasing the last item, erasing from an empty set and filling
    // it again. The checks after the loop depend on it ending at {c}.
    const std::pair<char, const char*> edits[] = {{'+', "b"}, {'+', "a"}, {'+', "a"}, {'-', "c"},
                                                  {'-', "a"}, {'-', "b"}, {'-', "b"}, {'+', "c"}};
    for (const auto& [op, key] : edits) {
        if (op == '+') {
            // The bool of the returned pair tells whether the key was new, so the second insert of
            // "a" must give false for both.
            EXPECT_EQ(compact.insert(key).second, reference.insert(key).second) << op << key;
        } else {
            EXPECT_EQ(compact.erase(key), reference.erase(key)) << op << key;
        }
        EXPECT_EQ(compact.set(), reference) << op << key;
        EXPECT_EQ(compact.IsUnallocated(), reference.empty()) << op << key;
        for (const char* probe : {"a", "b", "c"}) {
            EXPECT_EQ(compact.count(probe), reference.count(probe)) << op << key << " " << probe;
            // Iterators of different containers cannot be compared with each other, so each find
            // result is reduced to found or not found.
            EXPECT_EQ(compact.find(probe) != compact.end(), reference.count(probe) > 0) << op << key;
        }
    }
    CompactSet<std::string> copy = compact;
    copy.insert("d");
    EXPECT_EQ(compact, (std::set<std::string>{"c"}));
    EXPECT_EQ(copy, (std::set<std::string>{"c", "d"}));
    CompactSet<std::string> moved = std::move(copy);
    EXPECT_TRUE(copy.IsUnallocated());
    EXPECT_EQ(moved.size(), 2u);
    // Assigning an empty std::set must release the two items and the allocation with them.
    moved = std::set<std::string>{};
    EXPECT_TRUE(moved.IsUnallocated());
    // Clearing a set that is already unallocated must leave it that way.
    moved.clear();
    EXPECT_TRUE(moved.IsUnallocated());
}

// The same record with vector or compact list members.
template <class List> struct TListRecord {
    // Lists stand on both sides of the int, so a list is read as the first member and again after
    // a plain value.
    List a;
    int n = 0;
    List b;
};

// The binding is a function static, so it is built on the first call for a given List and its
// address stays valid until the program ends. Each List type gets a binding of its own.
template <class List> const TiXmlBinding<TListRecord<List>>* ListRecordBinding() {
    static MemberTiXmlBinding<TListRecord<List>> binding =
        MakeMemberBinding<TListRecord<List>>([](MemberTiXmlBinding<TListRecord<List>>& binding) {
            // The order of these calls is the order in which the elements are expected. A record
            // without "a" fails, while "n" and "b" may be left out.
            BindRequired(binding, "a", &TListRecord<List>::a);
            BindOptional(binding, "n", &TListRecord<List>::n);
            BindOptional(binding, "b", &TListRecord<List>::b);
        });
    return &binding;
}

// A list of records of lists, so equality and default checks go through nested compact lists.
template <class List> struct TListHolder { std::vector<TListRecord<List>> items; };

// Built like the record binding, with one optional list whose items are records that have their
// own binding.
template <class List> const TiXmlBinding<TListHolder<List>>* ListHolderBinding() {
    static MemberTiXmlBinding<TListHolder<List>> binding =
        MakeMemberBinding<TListHolder<List>>([](MemberTiXmlBinding<TListHolder<List>>& binding) {
            BindOptional(binding, "items", &TListHolder<List>::items);
        });
    return &binding;
}

} // namespace

// A specialization must be declared in a namespace that encloses its template, so the unnamed
// namespace is closed here and opened again below. Both list types share the tag "item", which
// keeps their written texts comparable.
template <class List> struct XmlItemTag<TListRecord<List>> { static constexpr const char* value = "item"; };
// The four full specializations connect each concrete type to the function templates above. They
// must come before the first use that would instantiate the general template for the same type.
template <> struct TBindingFor<TListRecord<std::vector<std::string>>> {
    static const TiXmlBinding<TListRecord<std::vector<std::string>>>* Get() {
        return ListRecordBinding<std::vector<std::string>>();
    }
};
template <> struct TBindingFor<TListRecord<CompactList<std::string>>> {
    static const TiXmlBinding<TListRecord<CompactList<std::string>>>* Get() {
        return ListRecordBinding<CompactList<std::string>>();
    }
};
template <> struct TBindingFor<TListHolder<std::vector<std::string>>> {
    static const TiXmlBinding<TListHolder<std::vector<std::string>>>* Get() {
        return ListHolderBinding<std::vector<std::string>>();
    }
};
template <> struct TBindingFor<TListHolder<CompactList<std::string>>> {
    static const TiXmlBinding<TListHolder<CompactList<std::string>>>* Get() {
        return ListHolderBinding<CompactList<std::string>>();
    }
};

namespace {

// Result in plain types that do not depend on the list type, so a vector run and a compact run can
// be compared directly.
struct TListsReadResult {
    bool ok = false;
    // Lists "a" and "b" of each record in turn, so two records give four entries.
    std::vector<Items> lists;
    std::string written;
};

// Reads the text into a fresh holder, flattens its lists and writes the holder out again. The
// writing happens even when the read failed, so whatever a failed read leaves behind is compared
// too.
template <class List> TListsReadResult ReadAndWriteLists(const char* xml) {
    xmltest::Doc doc(xml);
    TListHolder<List> record;
    TListsReadResult result;
    result.ok = ReadXmlStruct(doc.Root(), record);
    for (const auto& item : record.items) {
        // With compact lists this uses the conversion to a vector, and an unallocated list becomes
        // an empty entry.
        result.lists.push_back(item.a);
        result.lists.push_back(item.b);
    }
    TiXmlElement target("r");
    EXPECT_TRUE(WriteXmlStruct(target, record));
    result.written = xmltest::Print(target);
    return result;
}

TEST(CompactListTest, BindsAsAVectorMember) {
    const char* const cases[] = {
        "<r><items size=\"1\"><item><a size=\"2\"><action>x</action><action>y</action></a>"
        "<n>3</n><b size=\"1\"><action>z</action></b></item></items></r>",
        "<r><items size=\"2\"><item><a size=\"0\"/><b size=\"0\"/></item><item><a/></item></items></r>",
        "<r><items><item><a><other>named otherwise</other></a></item></items></r>",
        "<r><items><item><b size=\"1\"><action>a missing required list fails</action></b></item></items></r>",
        "<r><items><item><a><action/><action>after an empty item</action></a></item></items></r>",
        "<r><items size=\"0\"/></r>",
        "<r/>",
    };
    for (const char* xml : cases) {
        // The vector run supplies the expected result, so the cases state no outcome themselves. A
        // change in the reading rules does not break this test as long as both list types follow
        // it.
        TListsReadResult expected = ReadAndWriteLists<std::vector<std::string>>(xml);
        TListsReadResult actual = ReadAndWriteLists<CompactList<std::string>>(xml);
        EXPECT_EQ(actual.ok, expected.ok) << xml;
        EXPECT_EQ(actual.lists, expected.lists) << xml;
        EXPECT_EQ(actual.written, expected.written) << xml;
    }
}

// A list read with size 0 must end up unallocated, even when it held items before.
TEST(CompactListTest, ReadsAnEmptyListWithoutAllocating) {
    xmltest::Doc doc("<r><a size=\"0\"/><n>1</n><b size=\"1\"><action>kept</action></b></r>");
    TListRecord<CompactList<std::string>> record;
    // The stale item shows that reading replaces the old contents. Had "a" started empty, the
    // check below would pass without any release.
    record.a = Items{"stale"};
    ASSERT_TRUE(ReadXmlStruct(doc.Root(), record));
    EXPECT_TRUE(record.a.IsUnallocated());
    EXPECT_EQ(record.b, (Items{"kept"}));
}

} // namespace
