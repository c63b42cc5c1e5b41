// Scene layouts (root "Scene": fields of placed objects, also a hidden-object game's saved state) and a
// scene's animation, particle and movie lists (roots "Animations", "ParticlesScene", "MoviesScene").
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

class CVarlinMovie;
struct THidingObjectDesc;

// One object placed in a field of a scene.
struct THOObject {
    std::string name;
    int click_type = 0;
    int sub_object = 0;
    int layer = 0;
    bool loop = false;
    qelVector position;
    float rotation = 0.0f;
    bool hide = false;
    int type = -1;
    float anim_idle = 0.0f;
    float anim_begin = 0.0f;
    int hide_type = 0;
    int receiver_mutex = 0;
    int combi_mutex = 0;
    int hide_mutex_secret = 0;
    int hide_object_mutex = 0;
    float time_secret_last = 0.0f;
    int bonus_score = 0;
    std::string inventory_obj;
    bool manual_render = false;
    bool under_gui = false;
    int current_state = 0;
    bool disable = false;

    // Run-time: the description named by "name", when the object was made from one (not owned).
    THidingObjectDesc* desc = nullptr;
};

// One field of a scene layout: a rectangle and the objects placed in it.
struct TWorldField {
    int index = -1;
    TRECT rect;
    std::vector<THOObject> objects;
};

// A scene layout (root "Scene").
struct THOScene {
    std::vector<TWorldField> fields;
};

// A scene's animations and movies (root "Animations").
struct TSceneAnimations {
    std::vector<THOObject> Objects;
};

// One particle effect or scripted movie of a scene list.
struct TMagicParticleDescStruct {
    std::string name;
    qelVector position;
    bool loop = true;
    float period_time_min_limit = 0.0f;
    float period_time_max_limit = 0.0f;
    TSoundDesc sound;

    // Run-time: the effect's emitter (-1 for none), the movie, whether it waits to fire again and the
    // time left of that wait.
    int emitter = -1;
    CVarlinMovie* movie = nullptr;
    bool waiting = false;
    float countdown = 0.0f;
};

// A scene's particle or movie list in three drawing layers (roots "ParticlesScene", "MoviesScene").
struct TSceneMagicParticles {
    std::vector<TMagicParticleDescStruct> lower_layer;
    std::vector<TMagicParticleDescStruct> middle_layer;
    std::vector<TMagicParticleDescStruct> upper_layer;
};

template <> const TiXmlBinding<THOObject>* BindingOf<THOObject>();
template <> const TiXmlBinding<TWorldField>* BindingOf<TWorldField>();
template <> const TiXmlBinding<THOScene>* BindingOf<THOScene>();
template <> const TiXmlBinding<TSceneAnimations>* BindingOf<TSceneAnimations>();
template <> const TiXmlBinding<TMagicParticleDescStruct>* BindingOf<TMagicParticleDescStruct>();
template <> const TiXmlBinding<TSceneMagicParticles>* BindingOf<TSceneMagicParticles>();

template <> struct XmlItemTag<THOObject> { static constexpr const char* value = "object"; };
template <> struct XmlItemTag<TWorldField> { static constexpr const char* value = "field"; };
template <> struct XmlItemTag<TMagicParticleDescStruct> { static constexpr const char* value = "instance"; };
