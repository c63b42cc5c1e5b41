// Binding declarations of scene layouts and of the scene animation, particle and movie lists.
#include "schemas/scene_layout.h"

// Maps scene documents onto nested structs: THOScene holds TWorldField records, which hold
// THOObject records, while TSceneAnimations lists THOObject directly and TSceneMagicParticles
// splits TMagicParticleDescStruct records into three layers. Each function sets up its table once
// in a static and returns the address, which later callers share. Members used only at run time
// are left out of the tables, so they keep their initializers until other code sets them. The
// quoted keys are the document's names; changing one cuts the code off from existing layouts and
// saved states.
template <> const TiXmlBinding<THOObject>* BindingOf<THOObject>() {
    static MemberTiXmlBinding<THOObject> binding =
        MakeMemberBinding<THOObject>([](MemberTiXmlBinding<THOObject>& binding) {
            BindRequired(binding, "name", &THOObject::name);
            BindOptional(binding, "click_type", &THOObject::click_type);
            BindOptional(binding, "sub_object", &THOObject::sub_object);
            BindOptional(binding, "layer", &THOObject::layer);
            BindOptional(binding, "loop", &THOObject::loop);
            // Position, rotation, hide and type are required along with name. That holds for
            // entries of the animation list too, since they go through this same table.
            BindRequired(binding, "position", &THOObject::position);
            BindRequired(binding, "rotation", &THOObject::rotation);
            BindRequired(binding, "hide", &THOObject::hide);
            BindRequired(binding, "type", &THOObject::type);
            BindOptional(binding, "anim_idle", &THOObject::anim_idle);
            BindOptional(binding, "anim_begin", &THOObject::anim_begin);
            BindOptional(binding, "hide_type", &THOObject::hide_type);
            BindOptional(binding, "receiver_mutex", &THOObject::receiver_mutex);
            BindOptional(binding, "combi_mutex", &THOObject::combi_mutex);
            BindOptional(binding, "hide_mutex_secret", &THOObject::hide_mutex_secret);
            BindOptional(binding, "hide_object_mutex", &THOObject::hide_object_mutex);
            BindOptional(binding, "time_secret_last", &THOObject::time_secret_last);
            BindOptional(binding, "bonus_score", &THOObject::bonus_score);
            BindOptional(binding, "inventory_obj", &THOObject::inventory_obj);
            BindOptional(binding, "manual_render", &THOObject::manual_render);
            BindOptional(binding, "under_gui", &THOObject::under_gui);
            BindOptional(binding, "current_state", &THOObject::current_state);
            // The desc pointer has no entry here: it is null in a newly read object and has to be
            // resolved from name before it is used.
            BindOptional(binding, "disable", &THOObject::disable);
        });
    return &binding;
}

template <> const TiXmlBinding<TWorldField>* BindingOf<TWorldField>() {
    static MemberTiXmlBinding<TWorldField> binding =
        MakeMemberBinding<TWorldField>([](MemberTiXmlBinding<TWorldField>& binding) {
            BindRequired(binding, "index", &TWorldField::index);
            BindRequired(binding, "rect", &TWorldField::rect);
            // Optional, so a field can consist of just an index and a rectangle, with an empty
            // object list.
            BindOptional(binding, "objects", &TWorldField::objects);
        });
    return &binding;
}

template <> const TiXmlBinding<THOScene>* BindingOf<THOScene>() {
    static MemberTiXmlBinding<THOScene> binding = MakeMemberBinding<THOScene>(
        [](MemberTiXmlBinding<THOScene>& binding) { BindRequired(binding, "fields", &THOScene::fields); });
    return &binding;
}

template <> const TiXmlBinding<TSceneAnimations>* BindingOf<TSceneAnimations>() {
    static MemberTiXmlBinding<TSceneAnimations> binding =
        MakeMemberBinding<TSceneAnimations>([](MemberTiXmlBinding<TSceneAnimations>& binding) {
            BindRequired(binding, "Objects", &TSceneAnimations::Objects);
        });
    return &binding;
}

template <> const TiXmlBinding<TMagicParticleDescStruct>* BindingOf<TMagicParticleDescStruct>() {
    static MemberTiXmlBinding<TMagicParticleDescStruct> binding = MakeMemberBinding<TMagicParticleDescStruct>(
        [](MemberTiXmlBinding<TMagicParticleDescStruct>& binding) {
            BindOptional(binding, "name", &TMagicParticleDescStruct::name);
            BindOptional(binding, "position", &TMagicParticleDescStruct::position);
            // The struct starts loop at true, while THOObject starts its own at false, so leaving
            // the entry out means opposite things in the two lists.
            BindOptional(binding, "loop", &TMagicParticleDescStruct::loop);
            BindOptional(binding, "period_time_min_limit", &TMagicParticleDescStruct::period_time_min_limit);
            BindOptional(binding, "period_time_max_limit", &TMagicParticleDescStruct::period_time_max_limit);
            // The members emitter, movie, waiting and countdown are not bound; a newly read entry
            // has emitter -1, a null movie, waiting false and countdown 0.
            BindOptional(binding, "sound", &TMagicParticleDescStruct::sound);
        });
    return &binding;
}

template <> const TiXmlBinding<TSceneMagicParticles>* BindingOf<TSceneMagicParticles>() {
    static MemberTiXmlBinding<TSceneMagicParticles> binding =
        MakeMemberBinding<TSceneMagicParticles>([](MemberTiXmlBinding<TSceneMagicParticles>& binding) {
            // The three lists share one item type and tag, so an effect's layer is known only from
            // the enclosing entry.
            BindOptional(binding, "lower_layer", &TSceneMagicParticles::lower_layer);
            BindOptional(binding, "middle_layer", &TSceneMagicParticles::middle_layer);
            BindOptional(binding, "upper_layer", &TSceneMagicParticles::upper_layer);
        });
    return &binding;
}
