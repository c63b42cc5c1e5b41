// Effects declared in data files: lights (catalogue root "LightsManager", light files "Light"), scripted
// layered movies (catalogue "Movies", movie files "Scene") and winds (catalogue "Declarations", wind
// files "Wind").
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// A declared light: its name and file.
struct TLightManagerData {
    std::string name;
    std::string path;
};

// The lights catalogue: the lights' resource script and the declared lights.
struct TLightManagerDesc {
    std::string Resources;
    std::vector<TLightManagerData> Lights;
};

// One light: its sprite, flicker and glow.
struct TLightDesc {
    std::string Sprite;
    int Ability = -1;
    int Receiver = 0;
    int MaxLightDensity = 1;
    float TimeFrequency = 1.0f;
    int Emission = 1;
    std::string Param1;
    std::string Param2;
};

// A declared scripted movie: its name and file.
struct TMovieDesc {
    std::string Name;
    std::string Dir;
};

// The movies catalogue.
struct TMovieDescStr {
    std::vector<TMovieDesc> Movies_array;
};

// A timed action of a movie layer: move, rotate or scale towards a target.
struct TAffineBehavior {
    float on_time = 0.0f;
    bool on_end_last_action = false;
    std::string type;
    float coeff = 0.0f;
    qelVector move_position;
    float rotation = 0.0f;
    float scale = 0.0f;
};

// One layer of a scripted movie: picture, effect, animation or video, with timing and actions.
struct TLayerMovie {
    std::string resource;
    int parent = 0;
    int child = 0;
    int child_second = 0;
    qelVector create_position;
    std::string particle;
    qelVector create_fx_position;
    std::string animation;
    bool anim_loop = false;
    std::string movie_avi;
    std::string movie_sprite_mask;
    qelVector create_anim_position;
    bool hot_spot = false;
    bool hot_spot_full = false;
    float enable_time = 0.0f;
    float life_time = 0.0f;
    float alpha_enable_coeff = 100.0f;
    float alpha_disable_coeff = 100.0f;
    float max_alpha = 255.0f;
    bool loop = false;
    std::vector<TAffineBehavior> affine_behavior;
    TSoundDesc sound;
    ColorKey color_key;
};

// A scripted movie file (root "Scene").
struct TVarlinMovie {
    bool top_video = false;
    float life_time = 0.0f;
    bool fast_stop = false;
    bool hide_button_close = false;
    bool hide_gui_element = false;
    unsigned int volume_back_music_reduce = 0;
    bool Click_to_continue = false;
    std::vector<TLayerMovie> Layers;
};

// A declared wind: its name and file.
struct TDeclaration {
    std::string Name;
    std::string Dir;
};

// The winds catalogue.
struct TDeclarations {
    std::vector<TDeclaration> declaration_array;
};

// One wind: drifting sprites, their number, speed, direction and area.
struct TWindStruct {
    std::vector<std::string> Sprites;
    int density = 1;
    float coeff_speed = 10.0f;
    qelVector gravity;
    bool nostandart = false;
    TRECT rect;
    float max_alpha = 255.0f;
};

template <> const TiXmlBinding<TLightManagerData>* BindingOf<TLightManagerData>();
template <> const TiXmlBinding<TLightManagerDesc>* BindingOf<TLightManagerDesc>();
template <> const TiXmlBinding<TLightDesc>* BindingOf<TLightDesc>();
template <> const TiXmlBinding<TMovieDesc>* BindingOf<TMovieDesc>();
template <> const TiXmlBinding<TMovieDescStr>* BindingOf<TMovieDescStr>();
template <> const TiXmlBinding<TAffineBehavior>* BindingOf<TAffineBehavior>();
template <> const TiXmlBinding<TLayerMovie>* BindingOf<TLayerMovie>();
template <> const TiXmlBinding<TVarlinMovie>* BindingOf<TVarlinMovie>();
template <> const TiXmlBinding<TDeclaration>* BindingOf<TDeclaration>();
template <> const TiXmlBinding<TDeclarations>* BindingOf<TDeclarations>();
template <> const TiXmlBinding<TWindStruct>* BindingOf<TWindStruct>();

template <> struct XmlItemTag<TLightManagerData> { static constexpr const char* value = "Light"; };
template <> struct XmlItemTag<TMovieDesc> { static constexpr const char* value = "Movie"; };
template <> struct XmlItemTag<TAffineBehavior> { static constexpr const char* value = "action"; };
template <> struct XmlItemTag<TLayerMovie> { static constexpr const char* value = "Layer"; };
template <> struct XmlItemTag<TDeclaration> { static constexpr const char* value = "declaration"; };
