// Binding declarations of the test records.
#include "probe_records.h"

// The binding is built on the first call and the same address is returned from then on. The order
// of the Bind calls is the order in which members are read and written.
template <> const TiXmlBinding<TProbe>* BindingOf<TProbe>() {
    static MemberTiXmlBinding<TProbe> binding =
        MakeMemberBinding<TProbe>([](MemberTiXmlBinding<TProbe>& binding) {
            BindOptional(binding, "first", &TProbe::first);
            // The tag has a capital letter although the field does not. Reading ignores case, but
            // the holder keeps the spelling given here.
            BindRequired(binding, "Second", &TProbe::second);
            BindOptional(binding, "third", &TProbe::third);
            BindOptional(binding, "fourth", &TProbe::fourth);
        });
    return &binding;
}

// C++ initializes a function static once even when several threads arrive together: the others
// wait until the first has built it, so no thread sees a partly filled member list.
template <> const TiXmlBinding<TRaceProbe>* BindingOf<TRaceProbe>() {
    static MemberTiXmlBinding<TRaceProbe> binding =
        MakeMemberBinding<TRaceProbe>([](MemberTiXmlBinding<TRaceProbe>& binding) {
            BindRequired(binding, "a", &TRaceProbe::a);
            BindRequired(binding, "b", &TRaceProbe::b);
            BindRequired(binding, "c", &TRaceProbe::c);
            BindRequired(binding, "d", &TRaceProbe::d);
            BindRequired(binding, "e", &TRaceProbe::e);
            BindRequired(binding, "f", &TRaceProbe::f);
        });
    return &binding;
}

// The field "runtime" is deliberately absent here, so no element can set it and it does not count
// when the record is compared with its default.
template <> const TiXmlBinding<TInner>* BindingOf<TInner>() {
    static MemberTiXmlBinding<TInner> binding =
        MakeMemberBinding<TInner>([](MemberTiXmlBinding<TInner>& binding) {
            BindRequired(binding, "x", &TInner::x);
            BindRequired(binding, "y", &TInner::y);
        });
    return &binding;
}

// "after" comes last so that its value shows whether reading went on past the nested record and
// the list.
template <> const TiXmlBinding<TOuter>* BindingOf<TOuter>() {
    static MemberTiXmlBinding<TOuter> binding =
        MakeMemberBinding<TOuter>([](MemberTiXmlBinding<TOuter>& binding) {
            BindOptional(binding, "inner", &TOuter::inner);
            BindOptional(binding, "items", &TOuter::items);
            BindOptional(binding, "after", &TOuter::after);
        });
    return &binding;
}

// Elements are written in this order no matter in which order the fields were set. A record with
// i, s and b set comes out as i, b, s.
template <> const TiXmlBinding<TKinds>* BindingOf<TKinds>() {
    static MemberTiXmlBinding<TKinds> binding =
        MakeMemberBinding<TKinds>([](MemberTiXmlBinding<TKinds>& binding) {
            BindOptional(binding, "i", &TKinds::i);
            BindOptional(binding, "u", &TKinds::u);
            BindOptional(binding, "f", &TKinds::f);
            BindOptional(binding, "b", &TKinds::b);
            BindOptional(binding, "s", &TKinds::s);
            BindOptional(binding, "v", &TKinds::v);
            BindOptional(binding, "r", &TKinds::r);
            BindOptional(binding, "list", &TKinds::list);
        });
    return &binding;
}

// Required members are written even at their default values, unlike those of TKinds.
template <> const TiXmlBinding<TRequiredKinds>* BindingOf<TRequiredKinds>() {
    static MemberTiXmlBinding<TRequiredKinds> binding =
        MakeMemberBinding<TRequiredKinds>([](MemberTiXmlBinding<TRequiredKinds>& binding) {
            BindRequired(binding, "i", &TRequiredKinds::i);
            BindRequired(binding, "s", &TRequiredKinds::s);
        });
    return &binding;
}

// With only "b" in the text, "a" does not match and is reset before "b" is read.
template <> const TiXmlBinding<TFlags>* BindingOf<TFlags>() {
    static MemberTiXmlBinding<TFlags> binding =
        MakeMemberBinding<TFlags>([](MemberTiXmlBinding<TFlags>& binding) {
            BindOptional(binding, "a", &TFlags::a);
            BindOptional(binding, "b", &TFlags::b);
        });
    return &binding;
}

// No members are bound, so reading succeeds without changing the record and writing adds no
// children.
template <> const TiXmlBinding<TEmptyRecord>* BindingOf<TEmptyRecord>() {
    static MemberTiXmlBinding<TEmptyRecord> binding;
    return &binding;
}

// The children have the type being bound. Nothing called while this static is initialized may ask
// for this binding again, since re-entering the initialization of a function static is undefined.
template <> const TiXmlBinding<TTree>* BindingOf<TTree>() {
    static MemberTiXmlBinding<TTree> binding =
        MakeMemberBinding<TTree>([](MemberTiXmlBinding<TTree>& binding) {
            BindRequired(binding, "name", &TTree::name);
            BindOptional(binding, "children", &TTree::children);
        });
    return &binding;
}

template <> const TiXmlBinding<TBlankTagItem>* BindingOf<TBlankTagItem>() {
    static MemberTiXmlBinding<TBlankTagItem> binding = MakeMemberBinding<TBlankTagItem>(
        [](MemberTiXmlBinding<TBlankTagItem>& binding) { BindRequired(binding, "n", &TBlankTagItem::n); });
    return &binding;
}

// Both coordinates are required, so a point that is present without its x fails the record that
// contains it.
template <> const TiXmlBinding<qelVector>* BindingOf<qelVector>() {
    static MemberTiXmlBinding<qelVector> binding =
        MakeMemberBinding<qelVector>([](MemberTiXmlBinding<qelVector>& binding) {
            BindRequired(binding, "x", &qelVector::x);
            BindRequired(binding, "y", &qelVector::y);
        });
    return &binding;
}
