// The description file of template mini-games and match-3 boards (root "TWordsDesc") with its nested
// records, and the swap puzzle's file (root "Puzzle", the same record as the member "Puzzle").
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "schemas/sprite_groups.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// Geometry of a mini-game's play field.
struct TMiniGameField {
    int width = 0;
    int height = 0;
    int segments = 0;
    qelVector position;
    float length_between_segments = 0.0f;
};

// Play field, check-button images and position, backgrounds and two sounds.
struct TPuzzleDesc {
    TMiniGameField field_data;
    std::string inactive_image;
    std::string active_image;
    std::string over_image;
    std::string back_image;
    qelVector back_position;
    std::string over_back_image;
    qelVector over_back_position;
    qelVector check_button_pos;
    std::string user_sound1;
    std::string user_sound2;
};

// A bonus that "bonus_matrix" places on match-3 cells by its "index".
struct TBonusDesc {
    int index = -1;
    int type = -1;
    std::string animation;
    std::string object_name;
    std::string param1;
};

// A card kind of the memory game and its number of pairs.
struct TMemoryDesc {
    std::string name;
    int cnt = 0;
};

// A match-3 counter standing on the cell (x, y).
struct TSpecialCounter {
    std::string type_name;
    int x = -1;
    int y = -1;
    bool random = false;
};

// A match-3 counter shown on the screen.
struct TCellCounterGui {
    qelVector position;
    std::string counter_type;
    int index = -1;
};

// A match-3 special object by the number "spec_obj_matrix" uses for it.
struct TSpecialObjectUp {
    std::string name;
    int index = -1;
};

// A match-3 rule that gives chips of a kind a special bonus.
struct TBonusesSpecArray {
    std::string type_bonus;
    std::string type_init;
    float percent = 0.0f;
    int max = 0;
    std::string special_bonus_cell_fx;
    qelVector special_bonus_cell_fx_delta;
    float min_limit_start = 0.0f;
    float max_limit_start = 0.0f;
    std::string no_active_cell_spt;
    int no_active_cell_index = 0;
    bool no_active_collect = false;
};

// A template mini-game's description: everything after "Puzzle" may be missing.
struct TWordsDesc {
    TPuzzleDesc Puzzle;
    qelVector start_origin;
    std::string back_fx;
    qelVector back_fx_pos;
    float back_fx_time_on = 0.0f;
    std::string back_fx_up;
    qelVector back_fx_up_pos;
    float back_fx_up_time_on = 0.0f;
    std::string border_spt;
    qelVector border_local_position;
    std::string dynamic_border_spt;
    qelVector dynamic_border_local_position;
    std::vector<TMemoryDesc> Memory_Desc;
    bool CheckButtonNeed = false;
    std::vector<TSpriteStates> Sprites_Desc_States;
    std::vector<qelVector> points;
    std::vector<qelVector> final_cells;
    float coeff_swap = 0.0f;
    std::string user_particle1;
    std::string user_particle2;
    qelVector user_particle_fx_delta;
    std::string particle_effect;
    float particle_effect_time = 0.0f;
    bool blink_mg_objects_particle = false;
    int max_count = 0;
    std::string mask_boiler;
    std::string fire_anim;
    qelVector fire_position;
    std::string steam_def_anim;
    std::string steam_right_anim;
    std::string steam_wrong_anim;
    qelVector steam_position;
    float steam_time = 0.0f;
    float wait_press_demo = 0.0f;
    float wait_demo_step = 0.0f;
    std::string mask_spt;
    qelVector mask_position;
    float pause_time = 0.0f;
    std::string words;
    std::string matrix_fill;
    bool type_no_demo = false;
    std::string iterations_matrix;
    std::string alpha_matrix;
    std::vector<TSpecialCounter> special_counters_pos;
    std::vector<TCellCounterGui> find_counters_interface_pos;
    std::vector<TBonusDesc> bonuses_desc_array;
    std::string bonus_matrix;
    std::string spec_obj_matrix;
    std::vector<TSpecialObjectUp> special_objects_up;
    std::vector<TBonusesSpecArray> bonus_special_array;
    std::string hint_anim;
    std::string divide_anim_arroy;
    std::string gun_anim;
    std::string trap_anim;
    qelVector arroy_pos;
    qelVector gun_delta_pos;
    qelVector gun_delta_pos_kernel;
    int gun_default_strings = 0;
    float time_spawn_period = 0.0f;
    float time_gun_spawn = 0.0f;
    float arroy_rotation = 0.0f;
    float divide_min_lim = 0.0f;
    float divide_max_lim = 0.0f;
    float divide_life_Time = 0.0f;
    std::string accept_particle;
    int width = 0;
    int height = 0;
    float step = 0.0f;
    int width_segment = 0;
    int height_segment = 0;
    std::vector<std::string> random_objects;
    float min_time_limit = 0.0f;
    float max_time_limit = 0.0f;
    float prompt_time_min_limit = 0.0f;
    float prompt_time_max_limit = 0.0f;
    float prompt_life_time = 3.0f;
    std::string back_counter_spt;
    std::string wall_spt;
    std::string back_counter_check_spt1;
    std::string back_counter_check_spt2;
    std::string back_counter_check_spt3;
    std::string back_counter_check_spt4;
    std::string back_counter_check_spt5;
    std::string back_translate_1;
    std::string back_translate_2;
    std::string back_translate_3;
    std::string back_translate_4;
    std::string back_translate_5;
    std::string color_cast;
    std::string color_stat;
    std::string user_sound1;
    std::string user_sound2;
    std::string cursor;
    bool hide_hint = false;
};

// Sets every board element's index to its position in "Sprites_Desc_States", counted from 0.
void NumberSpriteStates(TWordsDesc& desc);

template <> const TiXmlBinding<TMiniGameField>* BindingOf<TMiniGameField>();
template <> const TiXmlBinding<TPuzzleDesc>* BindingOf<TPuzzleDesc>();
template <> const TiXmlBinding<TBonusDesc>* BindingOf<TBonusDesc>();
template <> const TiXmlBinding<TMemoryDesc>* BindingOf<TMemoryDesc>();
template <> const TiXmlBinding<TSpecialCounter>* BindingOf<TSpecialCounter>();
template <> const TiXmlBinding<TCellCounterGui>* BindingOf<TCellCounterGui>();
template <> const TiXmlBinding<TSpecialObjectUp>* BindingOf<TSpecialObjectUp>();
template <> const TiXmlBinding<TBonusesSpecArray>* BindingOf<TBonusesSpecArray>();
template <> const TiXmlBinding<TWordsDesc>* BindingOf<TWordsDesc>();

template <> struct XmlItemTag<TBonusDesc> { static constexpr const char* value = "promt"; };
template <> struct XmlItemTag<TMemoryDesc> { static constexpr const char* value = "object_pair"; };
template <> struct XmlItemTag<TSpecialCounter> { static constexpr const char* value = "special_counter"; };
template <> struct XmlItemTag<TCellCounterGui> { static constexpr const char* value = "counter"; };
template <> struct XmlItemTag<TSpecialObjectUp> { static constexpr const char* value = "object"; };
template <> struct XmlItemTag<TBonusesSpecArray> { static constexpr const char* value = "object"; };
