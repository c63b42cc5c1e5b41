// Binding declarations of the shared value records and the mini-game save arrays.
#include "schemas/shared_values.h"

// Ties the XML element names of the small shared records to their struct members, one BindingOf
// specialization per record. Each specialization keeps its table in a function-local static, so
// the lambda fills it on the first call and later calls return the same pointer. That pointer
// stays valid until the program ends, and callers must not delete it. The quoted names are the
// data format: a member can be renamed freely, but changing a string changes which element it
// stands for.
template <> const TiXmlBinding<qelVector>* BindingOf<qelVector>() {
    static MemberTiXmlBinding<qelVector> binding =
        MakeMemberBinding<qelVector>([](MemberTiXmlBinding<qelVector>& binding) {
            BindRequired(binding, "x", &qelVector::x);
            BindRequired(binding, "y", &qelVector::y);
        });
    return &binding;
}

template <> const TiXmlBinding<TRECT>* BindingOf<TRECT>() {
    static MemberTiXmlBinding<TRECT> binding =
        MakeMemberBinding<TRECT>([](MemberTiXmlBinding<TRECT>& binding) {
            // The edges are bound in the order the header gives for the elements, so keep a new or
            // moved line in step with the data.
            BindRequired(binding, "left", &TRECT::left);
            BindRequired(binding, "top", &TRECT::top);
            BindRequired(binding, "right", &TRECT::right);
            BindRequired(binding, "bottom", &TRECT::bottom);
        });
    return &binding;
}

template <> const TiXmlBinding<ColorKey>* BindingOf<ColorKey>() {
    static MemberTiXmlBinding<ColorKey> binding =
        MakeMemberBinding<ColorKey>([](MemberTiXmlBinding<ColorKey>& binding) {
            // Unlike x and y of a vector, the components are optional; a fresh ColorKey holds 0.0f
            // in all three.
            BindOptional(binding, "r", &ColorKey::r);
            BindOptional(binding, "g", &ColorKey::g);
            BindOptional(binding, "b", &ColorKey::b);
        });
    return &binding;
}

template <> const TiXmlBinding<TSoundDesc>* BindingOf<TSoundDesc>() {
    static MemberTiXmlBinding<TSoundDesc> binding =
        MakeMemberBinding<TSoundDesc>([](MemberTiXmlBinding<TSoundDesc>& binding) {
            // Just the described values are bound. The channels, the countdown and the start flags
            // are run-time state, so they keep their header defaults, such as loopChannel -1,
            // until the playing code changes them.
            BindOptional(binding, "name", &TSoundDesc::name);
            BindOptional(binding, "loop", &TSoundDesc::loop);
            BindOptional(binding, "period", &TSoundDesc::period);
            BindOptional(binding, "period_min", &TSoundDesc::period_min);
            BindOptional(binding, "period_max", &TSoundDesc::period_max);
        });
    return &binding;
}

template <> const TiXmlBinding<TSoundArray>* BindingOf<TSoundArray>() {
    static MemberTiXmlBinding<TSoundArray> binding =
        MakeMemberBinding<TSoundArray>([](MemberTiXmlBinding<TSoundArray>& binding) {
            // The items are TSoundDesc records, which have their own binding above and the item
            // tag "sound" in the header.
            BindOptional(binding, "sounds", &TSoundArray::sounds);
            BindOptional(binding, "min_limit_time", &TSoundArray::min_limit_time);
            BindOptional(binding, "max_limit_time", &TSoundArray::max_limit_time);
            BindOptional(binding, "play_all", &TSoundArray::play_all);
        });
    return &binding;
}

template <> const TiXmlBinding<TSerializeIntArray>* BindingOf<TSerializeIntArray>() {
    static MemberTiXmlBinding<TSerializeIntArray> binding =
        MakeMemberBinding<TSerializeIntArray>([](MemberTiXmlBinding<TSerializeIntArray>& binding) {
            // The name is part of the save format: saves written under "int_array" would no longer
            // match after a change here.
            BindRequired(binding, "int_array", &TSerializeIntArray::int_array);
        });
    return &binding;
}

template <> const TiXmlBinding<TSerializeQelVectorArray>* BindingOf<TSerializeQelVectorArray>() {
    static MemberTiXmlBinding<TSerializeQelVectorArray> binding = MakeMemberBinding<TSerializeQelVectorArray>(
        [](MemberTiXmlBinding<TSerializeQelVectorArray>& binding) {
            BindRequired(binding, "qel_vec_array", &TSerializeQelVectorArray::qel_vec_array);
        });
    return &binding;
}

template <> const TiXmlBinding<TSerializeFloatArray>* BindingOf<TSerializeFloatArray>() {
    static MemberTiXmlBinding<TSerializeFloatArray> binding =
        MakeMemberBinding<TSerializeFloatArray>([](MemberTiXmlBinding<TSerializeFloatArray>& binding) {
            BindRequired(binding, "float_array", &TSerializeFloatArray::float_array);
        });
    return &binding;
}

template <> const TiXmlBinding<TIntAndQelVector>* BindingOf<TIntAndQelVector>() {
    static MemberTiXmlBinding<TIntAndQelVector> binding =
        MakeMemberBinding<TIntAndQelVector>([](MemberTiXmlBinding<TIntAndQelVector>& binding) {
            // The element is called "int", a C++ keyword that can't name a member, so the member
            // is called value.
            BindRequired(binding, "int", &TIntAndQelVector::value);
            BindRequired(binding, "coord", &TIntAndQelVector::coord);
        });
    return &binding;
}
