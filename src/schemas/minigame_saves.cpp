// Binding declarations of the saved states of single mini-games.
#include "schemas/minigame_saves.h"

// These specializations describe how the progress of single mini-games is laid out in XML, one
// binding per record type. Each binding is a function-local static, filled by its lambda on the
// first call and shared by later callers, who must not free it. Inside a lambda the parameter
// named binding hides the static of the same name, which is still being initialized at that point.
// Nearly all members are required, since a saved state is meant to be complete; the few optional
// ones are exceptions. Changing a quoted name cuts the link to saves already written with it.
template <> const TiXmlBinding<TMatch3Serialize>* BindingOf<TMatch3Serialize>() {
    static MemberTiXmlBinding<TMatch3Serialize> binding =
        MakeMemberBinding<TMatch3Serialize>([](MemberTiXmlBinding<TMatch3Serialize>& binding) {
            BindRequired(binding, "iteration_matrix", &TMatch3Serialize::iteration_matrix);
            BindRequired(binding, "bonus_iteration_matrix", &TMatch3Serialize::bonus_iteration_matrix);
            BindRequired(binding, "objects_matrix", &TMatch3Serialize::objects_matrix);
            BindRequired(binding, "counters_finding", &TMatch3Serialize::counters_finding);
            // A separate element from "counters_finding", although the names differ only by the
            // suffix; both are required, so neither stands in for the other.
            BindRequired(binding, "counters_finding_int", &TMatch3Serialize::counters_finding_int);
            BindRequired(binding, "current_clicks", &TMatch3Serialize::current_clicks);
            BindRequired(binding, "accepted_counters", &TMatch3Serialize::accepted_counters);
            BindRequired(binding, "open_hints", &TMatch3Serialize::open_hints);
        });
    return &binding;
}

// Both halves are required, so a pair with one side left out does not satisfy the declaration.
template <> const TiXmlBinding<TPairStr>* BindingOf<TPairStr>() {
    static MemberTiXmlBinding<TPairStr> binding =
        MakeMemberBinding<TPairStr>([](MemberTiXmlBinding<TPairStr>& binding) {
            BindRequired(binding, "first", &TPairStr::first);
            BindRequired(binding, "second", &TPairStr::second);
        });
    return &binding;
}

template <> const TiXmlBinding<TPairStrExVec>* BindingOf<TPairStrExVec>() {
    static MemberTiXmlBinding<TPairStrExVec> binding =
        MakeMemberBinding<TPairStrExVec>([](MemberTiXmlBinding<TPairStrExVec>& binding) {
            BindRequired(binding, "mode", &TPairStrExVec::mode);
            // "vector" is an ordinary member name here. The qualified &TPairStrExVec::vector keeps
            // it apart from the standard container.
            BindRequired(binding, "vector", &TPairStrExVec::vector);
        });
    return &binding;
}

// The element names are single letters, the same as the members, and all three must be present in
// each record.
template <> const TiXmlBinding<TMiniGameFieldSerialize>* BindingOf<TMiniGameFieldSerialize>() {
    static MemberTiXmlBinding<TMiniGameFieldSerialize> binding =
        MakeMemberBinding<TMiniGameFieldSerialize>([](MemberTiXmlBinding<TMiniGameFieldSerialize>& binding) {
            BindRequired(binding, "x", &TMiniGameFieldSerialize::x);
            BindRequired(binding, "y", &TMiniGameFieldSerialize::y);
            BindRequired(binding, "i", &TMiniGameFieldSerialize::i);
        });
    return &binding;
}

template <> const TiXmlBinding<TIndiciesWords>* BindingOf<TIndiciesWords>() {
    static MemberTiXmlBinding<TIndiciesWords> binding =
        MakeMemberBinding<TIndiciesWords>([](MemberTiXmlBinding<TIndiciesWords>& binding) {
            // The spelling "indicies" is what the saves contain, so it has to stay even if the
            // member is renamed.
            BindRequired(binding, "indicies", &TIndiciesWords::indicies);
        });
    return &binding;
}

template <> const TiXmlBinding<TMiniGameWordsSerialize>* BindingOf<TMiniGameWordsSerialize>() {
    static MemberTiXmlBinding<TMiniGameWordsSerialize> binding =
        MakeMemberBinding<TMiniGameWordsSerialize>([](MemberTiXmlBinding<TMiniGameWordsSerialize>& binding) {
            BindRequired(binding, "fields", &TMiniGameWordsSerialize::fields);
            BindRequired(binding, "findings", &TMiniGameWordsSerialize::findings);
            // The same element name also appears inside TIndiciesWords. The two do not clash,
            // because each type has its own binding object with its own names.
            BindRequired(binding, "indicies", &TMiniGameWordsSerialize::indicies);
        });
    return &binding;
}

// A wrapper around one member: it gives the content a named element, "serialize_string", inside
// the record.
template <> const TiXmlBinding<TSVecStringSerialize>* BindingOf<TSVecStringSerialize>() {
    static MemberTiXmlBinding<TSVecStringSerialize> binding =
        MakeMemberBinding<TSVecStringSerialize>([](MemberTiXmlBinding<TSVecStringSerialize>& binding) {
            BindRequired(binding, "serialize_string", &TSVecStringSerialize::serialize_string);
        });
    return &binding;
}

// Neither part may be left out, so "disabled" has to be present even when there is nothing to
// report in it.
template <> const TiXmlBinding<TSerializePaletteFlower>* BindingOf<TSerializePaletteFlower>() {
    static MemberTiXmlBinding<TSerializePaletteFlower> binding =
        MakeMemberBinding<TSerializePaletteFlower>([](MemberTiXmlBinding<TSerializePaletteFlower>& binding) {
            BindRequired(binding, "disabled", &TSerializePaletteFlower::disabled);
            BindRequired(binding, "current", &TSerializePaletteFlower::current);
        });
    return &binding;
}

// A flower is stored with both "spt_number" and "spt_name", and neither is optional, so code that
// creates this record must fill the two together.
template <> const TiXmlBinding<TSpriteFlower>* BindingOf<TSpriteFlower>() {
    static MemberTiXmlBinding<TSpriteFlower> binding =
        MakeMemberBinding<TSpriteFlower>([](MemberTiXmlBinding<TSpriteFlower>& binding) {
            BindRequired(binding, "spt_number", &TSpriteFlower::spt_number);
            BindRequired(binding, "spt_name", &TSpriteFlower::spt_name);
            BindRequired(binding, "coord", &TSpriteFlower::coord);
            // "coormove" and "activflower" below are spelled as in the saves; correcting the
            // strings would stop older records from matching.
            BindRequired(binding, "coormove", &TSpriteFlower::coormove);
            BindRequired(binding, "activflower", &TSpriteFlower::activflower);
            BindRequired(binding, "angle", &TSpriteFlower::angle);
        });
    return &binding;
}

// The position of a cell is not among the bound names, so a record holds only its type and its
// index.
template <> const TiXmlBinding<TMemoryCellSave>* BindingOf<TMemoryCellSave>() {
    static MemberTiXmlBinding<TMemoryCellSave> binding =
        MakeMemberBinding<TMemoryCellSave>([](MemberTiXmlBinding<TMemoryCellSave>& binding) {
            BindRequired(binding, "type_obj", &TMemoryCellSave::type_obj);
            BindRequired(binding, "index", &TMemoryCellSave::index);
        });
    return &binding;
}

template <> const TiXmlBinding<TBoardPositionsSave>* BindingOf<TBoardPositionsSave>() {
    static MemberTiXmlBinding<TBoardPositionsSave> binding =
        MakeMemberBinding<TBoardPositionsSave>([](MemberTiXmlBinding<TBoardPositionsSave>& binding) {
            BindRequired(binding, "qel_vec_array", &TBoardPositionsSave::qel_vec_array);
            // Only the vectors above are required. The two number arrays are optional, so a board
            // that needs positions alone can leave them out, and readers must cope with their
            // absence.
            BindOptional(binding, "float_array", &TBoardPositionsSave::float_array);
            BindOptional(binding, "int_array", &TBoardPositionsSave::int_array);
        });
    return &binding;
}

// The first two names match those of TPairStrExVec, but this is an independent binding: an element
// added to one type does not appear in the other.
template <> const TiXmlBinding<TJigsawSave>* BindingOf<TJigsawSave>() {
    static MemberTiXmlBinding<TJigsawSave> binding =
        MakeMemberBinding<TJigsawSave>([](MemberTiXmlBinding<TJigsawSave>& binding) {
            BindRequired(binding, "mode", &TJigsawSave::mode);
            BindRequired(binding, "vector", &TJigsawSave::vector);
            // Optional, unlike the two members above, so a record holding just "mode" and "vector"
            // still fits this layout.
            BindOptional(binding, "other_patterns", &TJigsawSave::other_patterns);
        });
    return &binding;
}
