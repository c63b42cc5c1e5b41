// Scene-object descriptions (an object file's first element, any name): names, sprites, inventory data,
// draw layer, match-3 flags and the object's states; animation bindings; global objects ("global_object").
#pragma once

#include "engine/qel_vector.h"
#include "schemas/locations.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <set>
#include <string>
#include <vector>

class qelSprite;

// One further particle effect of an object state.
struct TObjectParticles {
    std::string particle;
    qelVector particle_pos;
    float particle_wait_min_limit = 0.0f;
    float particle_wait_max_limit = 0.0f;
    float particle_fire_min_limit = 0.0f;
    float particle_fire_max_limit = 0.0f;
    // Run-time: the effect's emitter, -1 for none.
    int emitter = -1;
};

// The animations an animated object creates for one state name.
struct TWorldAnimBind {
    std::string name;
    std::vector<std::string> states;
    std::vector<std::string> states_second;
};

// One state of a scene object: its pictures, effects, sounds, scenario action and lists.
struct TStateHidingObjDesc {
    std::string sprite;
    std::string over_sprite;
    std::string over_sprite_sound;
    std::string sprite_second_state;
    bool no_sprite_mask = false;
    std::string mask_sprite;
    std::string mask_sprite_second_state;
    std::string sprite_drag;
    std::string spritelight;
    std::string sprite_effect;
    std::string LightTypeTemplate;
    qelVector LightDelta;
    std::string particle;
    std::string trans_particle;
    qelVector particle_pos;
    qelVector trans_particle_pos;
    float particle_wait_min_limit = 0.0f;
    float particle_wait_max_limit = 0.0f;
    float particle_fire_min_limit = 0.0f;
    float particle_fire_max_limit = 0.0f;
    int show_hint = 0;
    std::vector<TObjectParticles> particles_array;
    float trans_particle_time = 0.0f;
    std::string movie;
    std::string mode;
    std::string mode_param;
    std::string mode_param2;
    qelVector mode_delta;
    bool auto_play = false;
    bool click_play = false;
    std::string click_anim;
    bool no_hint = false;
    bool active_obj = false;
    bool iterate_obj = false;
    bool accept_obj = false;
    std::vector<TActivateObj> activated_objects;
    std::vector<TActivateObj> iterated_objects;
    std::vector<TActivateObj> accepted_objects;
    std::vector<TActivateObj> kill_inventory;
    std::string inventory_cast_obj;
    std::string false_inventory_click_dialog;
    std::string inventory_add_obj;
    std::string cursor;
    qelVector arrow_hint_pos;
    float arrow_hint_rot = 0.0f;
    std::string sound_fx;
    bool loop_sound = false;
    int iterate_notebook = 0;
    std::string translate_movie;
    int show_button_movie = 0;
    std::string translate_avi;
    qelVector avi_pos;
    bool scale_translate = false;
    bool fast_iterate = false;
    bool hide_cursor_object = false;
    std::string linked_objects;
    float translate_time = 0.0f;
    qelVector hint_delta;
    qelVector combi_highlight_delta;
    bool pre_cash_anim = false;
    std::string add_game_task;
    std::string delete_game_task;
    std::string review_url;
    std::string review_text;
    std::string achievement_get;
    std::string sound_swap_states;
    bool iterate_tiegel = false;
    std::string event;
    std::string event_parameters;
    // Run-time, made when the description is loaded: the state's sprites and masks, the scenario
    // action index found in "mode" (-1 for none) and the names of "inventory_cast_obj" as a set.
    qelSprite* sprite_ptr = nullptr;
    qelSprite* over_sprite_ptr = nullptr;
    qelSprite* sprite_second_state_ptr = nullptr;
    qelSprite* sprite_drag_ptr = nullptr;
    qelSprite* mask_sprite_ptr = nullptr;
    qelSprite* mask_sprite_second_state_ptr = nullptr;
    int action_index = -1;
    std::set<std::string> inventory_cast_set;
};

// The description of an object that can stand in a scene. Members carry their element names.
struct THidingObjectDesc {
    std::string name;
    std::string name_desc;
    std::string name_desc_sprite;
    std::string type;
    std::string global_desc;
    std::string on_get_desc;
    std::string on_get_desc_sprite;
    std::vector<TStateHidingObjDesc> states;
    int inventory_slot = 0;
    std::string particle_to_inventory;
    qelVector particle_to_inventory_delta;
    std::string particle_combine_objects;
    bool accept_no_effect = false;
    std::string inventory_combi;
    std::string combi_result;
    std::string sprite;
    std::string mask_sprite;
    std::string to_image_anim;
    std::string to_shirt_anim;
    std::vector<TWorldAnimBind> animation_descs;
    std::string left_gui_norm_spt;
    std::string left_gui_back_spt;
    std::string animation_base_default;
    std::string animation_base_block;
    std::string animation_base_block_ni;
    std::string animation;
    std::string animation_selected;
    std::string animation_block;
    std::string animation_block_free;
    std::string animation_no_image;
    std::string animation_no_image_free;
    std::string animation_accepted;
    std::string sprite_silhouette;
    std::string sprite_desc;
    std::string sprite_path;
    std::string sprite_icon;
    std::string sprite_icon_add;
    std::string sprite_icon_back;
    std::string drag_spt;
    std::string window_spt;
    bool clip_textures = false;
    int inventory_max_parts = 0;
    std::string complete_inv_obj;
    std::string text_inv_desc;
    std::string text_inv_desc_sprite;
    std::string on_get_title;
    std::vector<std::string> parts_names;
    std::string general_object_name;
    int layer = 1;
    bool decor = true;
    int hide_alpha = 255;
    bool search_magnifier = false;
    bool part_of_global_obj = false;
    std::string alternative_font;
    std::string accept_particle;
    int money = 0;
    bool fallen_down = false;
    bool blocked = false;
    bool hard_blocked = false;
    bool artefact = false;
    bool wall = false;
    int mutex = 0;
    int radius_effect = 0;
    std::string move_particle;
    bool inventory_obj = false;
    std::string inventory_need_obj;
    std::vector<std::string> inventory_need_objects;
    int inventory_need_cnt = 0;
    int inventory_use_cnt = 0;
    int min_emotion = 0;
    int max_emotion = 100;
    std::string text_next_location;
    qelVector delta_text_next_location;
    float sleep_tiegel = 0.0f;
    // Run-time, made when the description is loaded: the object sprite, its mask and its silhouette.
    qelSprite* sprite_ptr = nullptr;
    qelSprite* mask_sprite_ptr = nullptr;
    qelSprite* sprite_silhouette_ptr = nullptr;
};

// A global object collected in parts across locations (root "global_object").
struct TGlobalObject {
    std::string name;
    std::string name_desc;
    std::vector<std::string> parts;
    std::string sprite;
    std::string desc;
    int scores = 0;
};

template <> const TiXmlBinding<TObjectParticles>* BindingOf<TObjectParticles>();
template <> const TiXmlBinding<TWorldAnimBind>* BindingOf<TWorldAnimBind>();
template <> const TiXmlBinding<TStateHidingObjDesc>* BindingOf<TStateHidingObjDesc>();
template <> const TiXmlBinding<THidingObjectDesc>* BindingOf<THidingObjectDesc>();
template <> const TiXmlBinding<TGlobalObject>* BindingOf<TGlobalObject>();

template <> struct XmlItemTag<TObjectParticles> { static constexpr const char* value = "particle"; };
template <> struct XmlItemTag<TWorldAnimBind> { static constexpr const char* value = "animation"; };
// The object files name their state items with a leading blank; the layer writes them trimmed.
template <> struct XmlItemTag<TStateHidingObjDesc> { static constexpr const char* value = " states"; };
