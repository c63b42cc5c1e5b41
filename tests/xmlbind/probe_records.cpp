// Binding declarations of the test records.
#include "probe_records.h"

template <> const TiXmlBinding<TProbe>* BindingOf<TProbe>() {
    static MemberTiXmlBinding<TProbe> binding;
    if (binding.IsEmpty()) {
        BindOptional(binding, "first", &TProbe::first);
        BindRequired(binding, "Second", &TProbe::second);
        BindOptional(binding, "third", &TProbe::third);
        BindOptional(binding, "fourth", &TProbe::fourth);
    }
    return &binding;
}

template <> const TiXmlBinding<TInner>* BindingOf<TInner>() {
    static MemberTiXmlBinding<TInner> binding;
    if (binding.IsEmpty()) {
        BindRequired(binding, "x", &TInner::x);
        BindRequired(binding, "y", &TInner::y);
    }
    return &binding;
}

template <> const TiXmlBinding<TOuter>* BindingOf<TOuter>() {
    static MemberTiXmlBinding<TOuter> binding;
    if (binding.IsEmpty()) {
        BindOptional(binding, "inner", &TOuter::inner);
        BindOptional(binding, "items", &TOuter::items);
        BindOptional(binding, "after", &TOuter::after);
    }
    return &binding;
}

template <> const TiXmlBinding<TKinds>* BindingOf<TKinds>() {
    static MemberTiXmlBinding<TKinds> binding;
    if (binding.IsEmpty()) {
        BindOptional(binding, "i", &TKinds::i);
        BindOptional(binding, "u", &TKinds::u);
        BindOptional(binding, "f", &TKinds::f);
        BindOptional(binding, "b", &TKinds::b);
        BindOptional(binding, "s", &TKinds::s);
        BindOptional(binding, "v", &TKinds::v);
        BindOptional(binding, "r", &TKinds::r);
        BindOptional(binding, "list", &TKinds::list);
    }
    return &binding;
}

template <> const TiXmlBinding<TRequiredKinds>* BindingOf<TRequiredKinds>() {
    static MemberTiXmlBinding<TRequiredKinds> binding;
    if (binding.IsEmpty()) {
        BindRequired(binding, "i", &TRequiredKinds::i);
        BindRequired(binding, "s", &TRequiredKinds::s);
    }
    return &binding;
}

template <> const TiXmlBinding<TFlags>* BindingOf<TFlags>() {
    static MemberTiXmlBinding<TFlags> binding;
    if (binding.IsEmpty()) {
        BindOptional(binding, "a", &TFlags::a);
        BindOptional(binding, "b", &TFlags::b);
    }
    return &binding;
}

template <> const TiXmlBinding<TEmptyRecord>* BindingOf<TEmptyRecord>() {
    static MemberTiXmlBinding<TEmptyRecord> binding;
    return &binding;
}

template <> const TiXmlBinding<TTree>* BindingOf<TTree>() {
    static MemberTiXmlBinding<TTree> binding;
    if (binding.IsEmpty()) {
        BindRequired(binding, "name", &TTree::name);
        BindOptional(binding, "children", &TTree::children);
    }
    return &binding;
}

template <> const TiXmlBinding<TBlankTagItem>* BindingOf<TBlankTagItem>() {
    static MemberTiXmlBinding<TBlankTagItem> binding;
    if (binding.IsEmpty()) {
        BindRequired(binding, "n", &TBlankTagItem::n);
    }
    return &binding;
}

template <> const TiXmlBinding<qelVector>* BindingOf<qelVector>() {
    static MemberTiXmlBinding<qelVector> binding;
    if (binding.IsEmpty()) {
        BindRequired(binding, "x", &qelVector::x);
        BindRequired(binding, "y", &qelVector::y);
    }
    return &binding;
}
