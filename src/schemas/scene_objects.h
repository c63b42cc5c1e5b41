// Scene-object descriptions (an object file's first element, any name): names, sprites, inventory data,
// draw layer, match-3 flags and the object's states; animation bindings; global objects ("global_object").
#pragma once

#include "engine/qel_vector.h"
#include "schemas/locations.h"
#include "schemas/shared_values.h"
#include "xmlbind/compact_list.h"
#include "xmlbind/compact_text.h"
#include "xmlbind/xmlbind.h"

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
    CompactList<std::string> states_second;
};

// One state of a scene object: its pictures, effects, sounds, scenario action and lists.
struct TStateHidingObjDesc {
    std::string sprite;
    CompactText over_sprite;
    CompactText over_sprite_sound;
    CompactText sprite_second_state;
    CompactText mask_sprite;
    CompactText mask_sprite_second_state;
    CompactText sprite_drag;
    CompactText spritelight;
    CompactText sprite_effect;
    CompactText LightTypeTemplate;
    qelVector LightDelta;
    CompactText particle;
    CompactText trans_particle;
    qelVector particle_pos;
    qelVector trans_particle_pos;
    float particle_wait_min_limit = 0.0f;
    float particle_wait_max_limit = 0.0f;
    float particle_fire_min_limit = 0.0f;
    float particle_fire_max_limit = 0.0f;
    int show_hint = 0;
    CompactList<TObjectParticles> particles_array;
    float trans_particle_time = 0.0f;
    CompactText movie;
    CompactText mode;
    CompactText mode_param;
    CompactText mode_param2;
    qelVector mode_delta;
    CompactText click_anim;
    CompactList<TActivateObj> activated_objects;
    CompactList<TActivateObj> iterated_objects;
    CompactList<TActivateObj> accepted_objects;
    CompactList<TActivateObj> kill_inventory;
    CompactText inventory_cast_obj;
    CompactText false_inventory_click_dialog;
    CompactText inventory_add_obj;
    CompactText cursor;
    qelVector arrow_hint_pos;
    float arrow_hint_rot = 0.0f;
    CompactText sound_fx;
    int iterate_notebook = 0;
    CompactText translate_movie;
    int show_button_movie = 0;
    CompactText translate_avi;
    qelVector avi_pos;
    CompactText linked_objects;
    float translate_time = 0.0f;
    qelVector hint_delta;
    qelVector combi_highlight_delta;
    CompactText add_game_task;
    CompactText delete_game_task;
    CompactText review_url;
    CompactText review_text;
    CompactText achievement_get;
    CompactText sound_swap_states;
    CompactText event;
    CompactText event_parameters;
    // The flags side by side (bound in their file order): among the texts each would take a word.
    bool no_sprite_mask = false;
    bool auto_play = false;
    bool click_play = false;
    bool no_hint = false;
    bool active_obj = false;
    bool iterate_obj = false;
    bool accept_obj = false;
    bool loop_sound = false;
    bool scale_translate = false;
    bool fast_iterate = false;
    bool hide_cursor_object = false;
    bool pre_cash_anim = false;
    bool iterate_tiegel = false;
    // Run-time, made when the description is loaded: the state's sprites and masks, the scenario
    // action index found in "mode" (-1 for none) and the names of "inventory_cast_obj" as a set.
    qelSprite* sprite_ptr = nullptr;
    qelSprite* over_sprite_ptr = nullptr;
    qelSprite* sprite_second_state_ptr = nullptr;
    qelSprite* sprite_drag_ptr = nullptr;
    qelSprite* mask_sprite_ptr = nullptr;
    qelSprite* mask_sprite_second_state_ptr = nullptr;
    int action_index = -1;
    CompactSet<std::string> inventory_cast_set;
};

// The description of an object that can stand in a scene. Members carry their element names.
struct THidingObjectDesc {
    std::string name;
    std::string name_desc;
    CompactText name_desc_sprite;
    std::string type;
    CompactText global_desc;
    CompactText on_get_desc;
    CompactText on_get_desc_sprite;
    std::vector<TStateHidingObjDesc> states;
    int inventory_slot = 0;
    CompactText particle_to_inventory;
    qelVector particle_to_inventory_delta;
    CompactText particle_combine_objects;
    CompactText inventory_combi;
    CompactText combi_result;
    std::string sprite;
    CompactText mask_sprite;
    CompactText to_image_anim;
    CompactText to_shirt_anim;
    CompactList<TWorldAnimBind> animation_descs;
    CompactText left_gui_norm_spt;
    CompactText left_gui_back_spt;
    CompactText animation_base_default;
    CompactText animation_base_block;
    CompactText animation_base_block_ni;
    CompactText animation;
    CompactText animation_selected;
    CompactText animation_block;
    CompactText animation_block_free;
    CompactText animation_no_image;
    CompactText animation_no_image_free;
    CompactText animation_accepted;
    CompactText sprite_silhouette;
    CompactText sprite_desc;
    CompactText sprite_path;
    CompactText sprite_icon;
    CompactText sprite_icon_add;
    CompactText sprite_icon_back;
    CompactText drag_spt;
    CompactText window_spt;
    int inventory_max_parts = 0;
    CompactText complete_inv_obj;
    CompactText text_inv_desc;
    CompactText text_inv_desc_sprite;
    CompactText on_get_title;
    CompactList<std::string> parts_names;
    CompactText general_object_name;
    int layer = 1;
    int hide_alpha = 255;
    CompactText alternative_font;
    CompactText accept_particle;
    int money = 0;
    int mutex = 0;
    int radius_effect = 0;
    CompactText move_particle;
    CompactText inventory_need_obj;
    CompactList<std::string> inventory_need_objects;
    int inventory_need_cnt = 0;
    int inventory_use_cnt = 0;
    int min_emotion = 0;
    int max_emotion = 100;
    CompactText text_next_location;
    qelVector delta_text_next_location;
    float sleep_tiegel = 0.0f;
    // The flags side by side (bound in their file order): among the texts each would take a word.
    bool accept_no_effect = false;
    bool clip_textures = false;
    bool decor = true;
    bool search_magnifier = false;
    bool part_of_global_obj = false;
    bool fallen_down = false;
    bool blocked = false;
    bool hard_blocked = false;
    bool artefact = false;
    bool wall = false;
    bool inventory_obj = false;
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
