// Binding declarations of the light, scripted-movie and wind catalogues and descriptions.
#include "schemas/effects.h"

// Ties the fields of the effect records to key strings, with one BindingOf specialization per
// record that marks its keys as required or optional. Each binding is a function-local static: it
// is built on the first call, the language makes concurrent first calls wait for that
// construction, and later calls return the same address. Callers therefore borrow the pointer and
// must not delete it. The catalogue records hold vectors of smaller records, so reading a whole
// catalogue depends on the bindings of both and on the item tags declared in the header.
template <> const TiXmlBinding<TLightManagerData>* BindingOf<TLightManagerData>() {
    static MemberTiXmlBinding<TLightManagerData> binding =
        MakeMemberBinding<TLightManagerData>([](MemberTiXmlBinding<TLightManagerData>& binding) {
            // Both fields are strings, so pairing a key with the wrong member would still compile;
            // the compiler checks that the member exists, not that the key matches it.
            BindRequired(binding, "name", &TLightManagerData::name);
            BindRequired(binding, "path", &TLightManagerData::path);
        });
    return &binding;
}

template <> const TiXmlBinding<TLightManagerDesc>* BindingOf<TLightManagerDesc>() {
    static MemberTiXmlBinding<TLightManagerDesc> binding =
        MakeMemberBinding<TLightManagerDesc>([](MemberTiXmlBinding<TLightManagerDesc>& binding) {
            BindRequired(binding, "Resources", &TLightManagerDesc::Resources);
            // A vector of TLightManagerData; XmlItemTag gives "Light" as the item name, while
            // "Lights" here names the list as a whole.
            BindRequired(binding, "Lights", &TLightManagerDesc::Lights);
        });
    return &binding;
}

template <> const TiXmlBinding<TLightDesc>* BindingOf<TLightDesc>() {
    static MemberTiXmlBinding<TLightDesc> binding =
        MakeMemberBinding<TLightDesc>([](MemberTiXmlBinding<TLightDesc>& binding) {
            BindRequired(binding, "Sprite", &TLightDesc::Sprite);
            BindRequired(binding, "Ability", &TLightDesc::Ability);
            BindRequired(binding, "Receiver", &TLightDesc::Receiver);
            BindRequired(binding, "MaxLightDensity", &TLightDesc::MaxLightDensity);
            // The one optional key of a light; the record initialises the field to 1.0. The other
            // numbers have initial values too (Ability is -1, for example), yet their keys are
            // still declared required.
            BindOptional(binding, "TimeFrequency", &TLightDesc::TimeFrequency);
            BindRequired(binding, "Emission", &TLightDesc::Emission);
            BindRequired(binding, "Param1", &TLightDesc::Param1);
            BindRequired(binding, "Param2", &TLightDesc::Param2);
        });
    return &binding;
}

template <> const TiXmlBinding<TMovieDesc>* BindingOf<TMovieDesc>() {
    static MemberTiXmlBinding<TMovieDesc> binding =
        MakeMemberBinding<TMovieDesc>([](MemberTiXmlBinding<TMovieDesc>& binding) {
            // These keys start with a capital letter, unlike "name" and "path" of a declared
            // light. XML names are case-sensitive, so the two spellings are not interchangeable.
            BindRequired(binding, "Name", &TMovieDesc::Name);
            BindRequired(binding, "Dir", &TMovieDesc::Dir);
        });
    return &binding;
}

template <> const TiXmlBinding<TMovieDescStr>* BindingOf<TMovieDescStr>() {
    static MemberTiXmlBinding<TMovieDescStr> binding =
        MakeMemberBinding<TMovieDescStr>([](MemberTiXmlBinding<TMovieDescStr>& binding) {
            // The catalogue holds nothing but this list, whose items carry the tag "Movie".
            BindRequired(binding, "Movies_array", &TMovieDescStr::Movies_array);
        });
    return &binding;
}

template <> const TiXmlBinding<TAffineBehavior>* BindingOf<TAffineBehavior>() {
    static MemberTiXmlBinding<TAffineBehavior> binding =
        MakeMemberBinding<TAffineBehavior>([](MemberTiXmlBinding<TAffineBehavior>& binding) {
            // The two ways to place an action in time are both optional: the record starts with
            // on_time 0 and on_end_last_action false.
            BindOptional(binding, "on_time", &TAffineBehavior::on_time);
            BindOptional(binding, "on_end_last_action", &TAffineBehavior::on_end_last_action);
            // The action's kind is a string and is required together with its coefficient,
            // whichever target the action uses.
            BindRequired(binding, "type", &TAffineBehavior::type);
            BindRequired(binding, "coeff", &TAffineBehavior::coeff);
            // The three targets are optional because an action moves, rotates or scales; a
            // rotation, for instance, needs no move_position. Their initial values are zero, scale
            // included, so a scaling action should state its target.
            BindOptional(binding, "move_position", &TAffineBehavior::move_position);
            BindOptional(binding, "rotation", &TAffineBehavior::rotation);
            BindOptional(binding, "scale", &TAffineBehavior::scale);
        });
    return &binding;
}

template <> const TiXmlBinding<TLayerMovie>* BindingOf<TLayerMovie>() {
    static MemberTiXmlBinding<TLayerMovie> binding =
        MakeMemberBinding<TLayerMovie>([](MemberTiXmlBinding<TLayerMovie>& binding) {
            // A layer can be a picture, an effect, an animation or a video, so none of the source
            // keys is required, and neither are the positions that go with them.
            BindOptional(binding, "resource", &TLayerMovie::resource);
            BindOptional(binding, "parent", &TLayerMovie::parent);
            BindOptional(binding, "child", &TLayerMovie::child);
            BindOptional(binding, "child_second", &TLayerMovie::child_second);
            BindOptional(binding, "create_position", &TLayerMovie::create_position);
            BindOptional(binding, "particle", &TLayerMovie::particle);
            BindOptional(binding, "create_fx_position", &TLayerMovie::create_fx_position);
            BindOptional(binding, "animation", &TLayerMovie::animation);
            BindOptional(binding, "anim_loop", &TLayerMovie::anim_loop);
            BindOptional(binding, "movie_avi", &TLayerMovie::movie_avi);
            BindOptional(binding, "movie_sprite_mask", &TLayerMovie::movie_sprite_mask);
            BindOptional(binding, "create_anim_position", &TLayerMovie::create_anim_position);
            BindRequired(binding, "hot_spot", &TLayerMovie::hot_spot);
            BindOptional(binding, "hot_spot_full", &TLayerMovie::hot_spot_full);
            // Timing and opacity are required for every kind of layer, although the record has
            // initial values for them (100 for both alpha coefficients, 255 for max_alpha).
            BindRequired(binding, "enable_time", &TLayerMovie::enable_time);
            BindRequired(binding, "life_time", &TLayerMovie::life_time);
            BindRequired(binding, "alpha_enable_coeff", &TLayerMovie::alpha_enable_coeff);
            BindRequired(binding, "alpha_disable_coeff", &TLayerMovie::alpha_disable_coeff);
            BindRequired(binding, "max_alpha", &TLayerMovie::max_alpha);
            BindOptional(binding, "loop", &TLayerMovie::loop);
            // A vector, so a layer can hold several actions, each under the tag "action"; their
            // order matters to on_end_last_action, which refers to a preceding action.
            BindOptional(binding, "affine_behavior", &TLayerMovie::affine_behavior);
            BindOptional(binding, "sound", &TLayerMovie::sound);
            BindOptional(binding, "color_key", &TLayerMovie::color_key);
        });
    return &binding;
}

template <> const TiXmlBinding<TVarlinMovie>* BindingOf<TVarlinMovie>() {
    static MemberTiXmlBinding<TVarlinMovie> binding =
        MakeMemberBinding<TVarlinMovie>([](MemberTiXmlBinding<TVarlinMovie>& binding) {
            BindOptional(binding, "top_video", &TVarlinMovie::top_video);
            // The length of the whole movie, held separately from the life_time of each layer;
            // nothing in the binding checks that the two agree.
            BindRequired(binding, "life_time", &TVarlinMovie::life_time);
            BindOptional(binding, "fast_stop", &TVarlinMovie::fast_stop);
            BindOptional(binding, "hide_button_close", &TVarlinMovie::hide_button_close);
            BindOptional(binding, "hide_gui_element", &TVarlinMovie::hide_gui_element);
            // The field is unsigned, so it cannot hold a negative reduction.
            BindOptional(binding, "volume_back_music_reduce", &TVarlinMovie::volume_back_music_reduce);
            BindOptional(binding, "Click_to_continue", &TVarlinMovie::Click_to_continue);
            BindRequired(binding, "Layers", &TVarlinMovie::Layers);
        });
    return &binding;
}

// The fields and keys equal those of TMovieDesc, but the type must stay separate: XmlItemTag is
// chosen by type, and it gives "declaration" here and "Movie" there.
template <> const TiXmlBinding<TDeclaration>* BindingOf<TDeclaration>() {
    static MemberTiXmlBinding<TDeclaration> binding =
        MakeMemberBinding<TDeclaration>([](MemberTiXmlBinding<TDeclaration>& binding) {
            BindRequired(binding, "Name", &TDeclaration::Name);
            BindRequired(binding, "Dir", &TDeclaration::Dir);
        });
    return &binding;
}

template <> const TiXmlBinding<TDeclarations>* BindingOf<TDeclarations>() {
    static MemberTiXmlBinding<TDeclarations> binding =
        MakeMemberBinding<TDeclarations>([](MemberTiXmlBinding<TDeclarations>& binding) {
            BindRequired(binding, "declaration_array", &TDeclarations::declaration_array);
        });
    return &binding;
}

template <> const TiXmlBinding<TWindStruct>* BindingOf<TWindStruct>() {
    static MemberTiXmlBinding<TWindStruct> binding =
        MakeMemberBinding<TWindStruct>([](MemberTiXmlBinding<TWindStruct>& binding) {
            // A list of plain strings rather than records, so this header declares no item tag for
            // it.
            BindRequired(binding, "Sprites", &TWindStruct::Sprites);
            BindRequired(binding, "density", &TWindStruct::density);
            // The optional fields start at values a wind can do without stating: speed 10,
            // nostandart false and max_alpha 255.
            BindOptional(binding, "coeff_speed", &TWindStruct::coeff_speed);
            BindRequired(binding, "gravity", &TWindStruct::gravity);
            BindOptional(binding, "nostandart", &TWindStruct::nostandart);
            BindOptional(binding, "rect", &TWindStruct::rect);
            BindOptional(binding, "max_alpha", &TWindStruct::max_alpha);
        });
    return &binding;
}
