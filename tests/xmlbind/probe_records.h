// Records bound only for the binding tests: every member kind, optional and required members,
// a record with unbound fields, an empty record and a record that nests lists of itself.
#pragma once

#include "engine/qel_vector.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// Members "first" (optional, 11), "Second" (required), "third" (optional, "init"), "fourth" (optional, 44).
struct TProbe {
    int first = 11;
    float second = 2.5f;
    std::string third = "init";
    int fourth = 44;
};

// Two required ints "x", "y" and one unbound field that starts at 9.
struct TInner {
    int x = 0;
    int y = 0;
    int runtime = 9;
};

// An optional nested record, an optional list of records, an optional int after them.
struct TOuter {
    TInner inner;
    std::vector<TInner> items;
    int after = 3;
};

// One member of every kind, all optional, for the write rules.
struct TKinds {
    int i = 0;
    unsigned int u = 0;
    float f = 0.0f;
    bool b = false;
    std::string s;
    qelVector v;
    TInner r;
    std::vector<int> list;
};

// Required members of every primitive kind.
struct TRequiredKinds {
    int i = 0;
    std::string s;
};

// Two adjacent flags.
struct TFlags {
    bool a = false;
    bool b = false;
};

struct TEmptyRecord {
    int untouched = 5;
};

// A tree: a name and a list of children of its own type.
struct TTree {
    std::string name;
    std::vector<TTree> children;
};

// Items written under a tag that carries a leading blank.
struct TBlankTagItem {
    int n = 0;
};

// Bound only by the test that asks for its binding from several threads at once: six ints "a" to "f".
struct TRaceProbe {
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

template <> const TiXmlBinding<TProbe>* BindingOf<TProbe>();
template <> const TiXmlBinding<TRaceProbe>* BindingOf<TRaceProbe>();
template <> const TiXmlBinding<TInner>* BindingOf<TInner>();
template <> const TiXmlBinding<TOuter>* BindingOf<TOuter>();
template <> const TiXmlBinding<TKinds>* BindingOf<TKinds>();
template <> const TiXmlBinding<TRequiredKinds>* BindingOf<TRequiredKinds>();
template <> const TiXmlBinding<TFlags>* BindingOf<TFlags>();
template <> const TiXmlBinding<TEmptyRecord>* BindingOf<TEmptyRecord>();
template <> const TiXmlBinding<TTree>* BindingOf<TTree>();
template <> const TiXmlBinding<TBlankTagItem>* BindingOf<TBlankTagItem>();
template <> const TiXmlBinding<qelVector>* BindingOf<qelVector>();

template <> struct XmlItemTag<TInner> { static constexpr const char* value = "inner_item"; };
template <> struct XmlItemTag<TTree> { static constexpr const char* value = "node"; };
template <> struct XmlItemTag<TBlankTagItem> { static constexpr const char* value = " states"; };
template <> struct XmlItemTag<TProbe> { static constexpr const char* value = "probe"; };
