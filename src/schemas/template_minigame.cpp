// Binding declarations of the template mini-game description and its nested records.
#include "schemas/template_minigame.h"

// Ties the element names of a template mini-game's description file to the members of the structs
// that hold it, and numbers the board's elements. Each BindingOf specialisation describes one
// record type. TWordsDesc stands at the top: it reaches TPuzzleDesc through "Puzzle", which in
// turn holds a TMiniGameField, and its vectors hold the smaller records. Numbering is a separate
// step that no binding performs, so it has to run once "Sprites_Desc_States" is filled, and again
// whenever that list gains, loses or reorders elements.
void NumberSpriteStates(TWordsDesc& desc) {
    int index = 0;
    for (TSpriteStates& element : desc.Sprites_Desc_States) {
        // The post-increment stores the old value, so three elements get 0, 1 and 2, the same
        // positions TSpriteStatesVectorAt takes. An empty list leaves the loop without a step.
        element.index = index++;
    }
}

template <> const TiXmlBinding<TMiniGameField>* BindingOf<TMiniGameField>() {
    // Built once, on the first call, and reused by later ones. The lambda's parameter hides the
    // static of the same name, so the calls inside fill the object being made and not the static,
    // whose initialisation is still running at that point.
    static MemberTiXmlBinding<TMiniGameField> binding =
        MakeMemberBinding<TMiniGameField>([](MemberTiXmlBinding<TMiniGameField>& binding) {
            BindOptional(binding, "width", &TMiniGameField::width);
            BindOptional(binding, "height", &TMiniGameField::height);
            BindOptional(binding, "segments", &TMiniGameField::segments);
            BindOptional(binding, "position", &TMiniGameField::position);
            BindOptional(binding, "length_between_segments", &TMiniGameField::length_between_segments);
        });
    // The address of a function-local static stays valid until the program ends and is the same on
    // each call, so callers may keep it but must not delete it.
    return &binding;
}

// The same record serves two places, the swap puzzle's own root and the "Puzzle" member of
// TWordsDesc. A name changed here, or an optional entry made required, therefore affects both
// kinds of file.
template <> const TiXmlBinding<TPuzzleDesc>* BindingOf<TPuzzleDesc>() {
    static MemberTiXmlBinding<TPuzzleDesc> binding =
        MakeMemberBinding<TPuzzleDesc>([](MemberTiXmlBinding<TPuzzleDesc>& binding) {
            // The one required entry of this record. The demand covers the element itself and not
            // its contents, because every member bound for TMiniGameField is optional.
            BindRequired(binding, "field_data", &TPuzzleDesc::field_data);
            BindOptional(binding, "inactive_image", &TPuzzleDesc::inactive_image);
            BindOptional(binding, "active_image", &TPuzzleDesc::active_image);
            BindOptional(binding, "over_image", &TPuzzleDesc::over_image);
            BindOptional(binding, "back_image", &TPuzzleDesc::back_image);
            BindOptional(binding, "back_position", &TPuzzleDesc::back_position);
            BindOptional(binding, "over_back_image", &TPuzzleDesc::over_back_image);
            BindOptional(binding, "over_back_position", &TPuzzleDesc::over_back_position);
            BindOptional(binding, "check_button_pos", &TPuzzleDesc::check_button_pos);
            BindOptional(binding, "user_sound1", &TPuzzleDesc::user_sound1);
            BindOptional(binding, "user_sound2", &TPuzzleDesc::user_sound2);
        });
    return &binding;
}

template <> const TiXmlBinding<TBonusDesc>* BindingOf<TBonusDesc>() {
    static MemberTiXmlBinding<TBonusDesc> binding =
        MakeMemberBinding<TBonusDesc>([](MemberTiXmlBinding<TBonusDesc>& binding) {
            // The number by which "bonus_matrix" refers to this bonus, hence required. The struct
            // starts it at -1, which keeps an unfilled record apart from a bonus numbered 0.
            BindRequired(binding, "index", &TBonusDesc::index);
            BindRequired(binding, "type", &TBonusDesc::type);
            BindRequired(binding, "animation", &TBonusDesc::animation);
            BindOptional(binding, "object_name", &TBonusDesc::object_name);
            BindOptional(binding, "param1", &TBonusDesc::param1);
        });
    return &binding;
}

template <> const TiXmlBinding<TMemoryDesc>* BindingOf<TMemoryDesc>() {
    static MemberTiXmlBinding<TMemoryDesc> binding =
        MakeMemberBinding<TMemoryDesc>([](MemberTiXmlBinding<TMemoryDesc>& binding) {
            BindRequired(binding, "name", &TMemoryDesc::name);
            // Counts pairs and not single cards, so a value of 3 stands for six cards of this
            // kind.
            BindRequired(binding, "cnt", &TMemoryDesc::cnt);
        });
    return &binding;
}

template <> const TiXmlBinding<TSpecialCounter>* BindingOf<TSpecialCounter>() {
    static MemberTiXmlBinding<TSpecialCounter> binding =
        MakeMemberBinding<TSpecialCounter>([](MemberTiXmlBinding<TSpecialCounter>& binding) {
            BindRequired(binding, "type_name", &TSpecialCounter::type_name);
            // Both coordinates are required even for an entry that also sets "random", since the
            // two conditions are declared independently of each other.
            BindRequired(binding, "x", &TSpecialCounter::x);
            BindRequired(binding, "y", &TSpecialCounter::y);
            BindOptional(binding, "random", &TSpecialCounter::random);
        });
    return &binding;
}

template <> const TiXmlBinding<TCellCounterGui>* BindingOf<TCellCounterGui>() {
    static MemberTiXmlBinding<TCellCounterGui> binding =
        MakeMemberBinding<TCellCounterGui>([](MemberTiXmlBinding<TCellCounterGui>& binding) {
            BindOptional(binding, "position", &TCellCounterGui::position);
            // Only the counter's type is required here; position and index may be left out, and
            // the struct starts index at -1.
            BindRequired(binding, "counter_type", &TCellCounterGui::counter_type);
            BindOptional(binding, "index", &TCellCounterGui::index);
        });
    return &binding;
}

template <> const TiXmlBinding<TSpecialObjectUp>* BindingOf<TSpecialObjectUp>() {
    static MemberTiXmlBinding<TSpecialObjectUp> binding =
        MakeMemberBinding<TSpecialObjectUp>([](MemberTiXmlBinding<TSpecialObjectUp>& binding) {
            BindOptional(binding, "name", &TSpecialObjectUp::name);
            // Ties the object to the number "spec_obj_matrix" uses. As the entry is optional, code
            // that looks objects up by number has to reckon with the struct's starting value of
            // -1.
            BindOptional(binding, "index", &TSpecialObjectUp::index);
        });
    return &binding;
}

// The items of this record carry the tag "object", as do those of TSpecialObjectUp. What tells
// them apart is the list they stand in: "bonus_special_array" for these, "special_objects_up" for
// the others.
template <> const TiXmlBinding<TBonusesSpecArray>* BindingOf<TBonusesSpecArray>() {
    static MemberTiXmlBinding<TBonusesSpecArray> binding =
        MakeMemberBinding<TBonusesSpecArray>([](MemberTiXmlBinding<TBonusesSpecArray>& binding) {
            BindOptional(binding, "type_bonus", &TBonusesSpecArray::type_bonus);
            BindOptional(binding, "type_init", &TBonusesSpecArray::type_init);
            // Held as a float, so a share such as 12.5 keeps its fraction, while "max" below is a
            // whole number.
            BindOptional(binding, "percent", &TBonusesSpecArray::percent);
            BindOptional(binding, "max", &TBonusesSpecArray::max);
            BindOptional(binding, "special_bonus_cell_fx", &TBonusesSpecArray::special_bonus_cell_fx);
            BindOptional(binding, "special_bonus_cell_fx_delta",
                         &TBonusesSpecArray::special_bonus_cell_fx_delta);
            BindOptional(binding, "min_limit_start", &TBonusesSpecArray::min_limit_start);
            BindOptional(binding, "max_limit_start", &TBonusesSpecArray::max_limit_start);
            BindOptional(binding, "no_active_cell_spt", &TBonusesSpecArray::no_active_cell_spt);
            // Starts at 0 in the struct, unlike the -1 of the other index members in these
            // records, so a value of 0 doesn't show whether the file gave one.
            BindOptional(binding, "no_active_cell_index", &TBonusesSpecArray::no_active_cell_index);
            BindOptional(binding, "no_active_collect", &TBonusesSpecArray::no_active_collect);
        });
    return &binding;
}

template <> const TiXmlBinding<TWordsDesc>* BindingOf<TWordsDesc>() {
    static MemberTiXmlBinding<TWordsDesc> binding =
        MakeMemberBinding<TWordsDesc>([](MemberTiXmlBinding<TWordsDesc>& binding) {
            // The only required entry of the description. Together with the rule in TPuzzleDesc it
            // sets the smallest complete file: a "Puzzle" that contains a "field_data".
            BindRequired(binding, "Puzzle", &TWordsDesc::Puzzle);
            BindOptional(binding, "start_origin", &TWordsDesc::start_origin);
            BindOptional(binding, "back_fx", &TWordsDesc::back_fx);
            BindOptional(binding, "back_fx_pos", &TWordsDesc::back_fx_pos);
            BindOptional(binding, "back_fx_time_on", &TWordsDesc::back_fx_time_on);
            BindOptional(binding, "back_fx_up", &TWordsDesc::back_fx_up);
            BindOptional(binding, "back_fx_up_pos", &TWordsDesc::back_fx_up_pos);
            BindOptional(binding, "back_fx_up_time_on", &TWordsDesc::back_fx_up_time_on);
            BindOptional(binding, "border_spt", &TWordsDesc::border_spt);
            BindOptional(binding, "border_local_position", &TWordsDesc::border_local_position);
            BindOptional(binding, "dynamic_border_spt", &TWordsDesc::dynamic_border_spt);
            BindOptional(binding, "dynamic_border_local_position",
                         &TWordsDesc::dynamic_border_local_position);
            BindOptional(binding, "Memory_Desc", &TWordsDesc::Memory_Desc);
            BindOptional(binding, "CheckButtonNeed", &TWordsDesc::CheckButtonNeed);
            // Fills the elements from the file only. Their run-time members, such as index and the
            // sprite pointers, have no place in it and are set later by NumberSpriteStates and
            // ResolveSpriteStates.
            BindOptional(binding, "Sprites_Desc_States", &TWordsDesc::Sprites_Desc_States);
            BindOptional(binding, "points", &TWordsDesc::points);
            BindOptional(binding, "final_cells", &TWordsDesc::final_cells);
            BindOptional(binding, "coeff_swap", &TWordsDesc::coeff_swap);
            BindOptional(binding, "user_particle1", &TWordsDesc::user_particle1);
            BindOptional(binding, "user_particle2", &TWordsDesc::user_particle2);
            BindOptional(binding, "user_particle_fx_delta", &TWordsDesc::user_particle_fx_delta);
            BindOptional(binding, "particle_effect", &TWordsDesc::particle_effect);
            BindOptional(binding, "particle_effect_time", &TWordsDesc::particle_effect_time);
            BindOptional(binding, "blink_mg_objects_particle", &TWordsDesc::blink_mg_objects_particle);
            BindOptional(binding, "max_count", &TWordsDesc::max_count);
            BindOptional(binding, "mask_boiler", &TWordsDesc::mask_boiler);
            BindOptional(binding, "fire_anim", &TWordsDesc::fire_anim);
            BindOptional(binding, "fire_position", &TWordsDesc::fire_position);
            BindOptional(binding, "steam_def_anim", &TWordsDesc::steam_def_anim);
            BindOptional(binding, "steam_right_anim", &TWordsDesc::steam_right_anim);
            BindOptional(binding, "steam_wrong_anim", &TWordsDesc::steam_wrong_anim);
            BindOptional(binding, "steam_position", &TWordsDesc::steam_position);
            BindOptional(binding, "steam_time", &TWordsDesc::steam_time);
            BindOptional(binding, "wait_press_demo", &TWordsDesc::wait_press_demo);
            BindOptional(binding, "wait_demo_step", &TWordsDesc::wait_demo_step);
            BindOptional(binding, "mask_spt", &TWordsDesc::mask_spt);
            BindOptional(binding, "mask_position", &TWordsDesc::mask_position);
            BindOptional(binding, "pause_time", &TWordsDesc::pause_time);
            BindOptional(binding, "words", &TWordsDesc::words);
            // The matrices here and below are bound as plain strings, so their text arrives
            // unparsed and the code that uses a matrix has to split it and check its size.
            BindOptional(binding, "matrix_fill", &TWordsDesc::matrix_fill);
            BindOptional(binding, "type_no_demo", &TWordsDesc::type_no_demo);
            BindOptional(binding, "iterations_matrix", &TWordsDesc::iterations_matrix);
            BindOptional(binding, "alpha_matrix", &TWordsDesc::alpha_matrix);
            BindOptional(binding, "special_counters_pos", &TWordsDesc::special_counters_pos);
            BindOptional(binding, "find_counters_interface_pos", &TWordsDesc::find_counters_interface_pos);
            BindOptional(binding, "bonuses_desc_array", &TWordsDesc::bonuses_desc_array);
            BindOptional(binding, "bonus_matrix", &TWordsDesc::bonus_matrix);
            BindOptional(binding, "spec_obj_matrix", &TWordsDesc::spec_obj_matrix);
            BindOptional(binding, "special_objects_up", &TWordsDesc::special_objects_up);
            BindOptional(binding, "bonus_special_array", &TWordsDesc::bonus_special_array);
            BindOptional(binding, "hint_anim", &TWordsDesc::hint_anim);
            // The quoted spelling belongs to the file format. The C++ member can be renamed
            // freely, but changing the string would stop existing files from matching.
            BindOptional(binding, "divide_anim_arroy", &TWordsDesc::divide_anim_arroy);
            BindOptional(binding, "gun_anim", &TWordsDesc::gun_anim);
            BindOptional(binding, "trap_anim", &TWordsDesc::trap_anim);
            BindOptional(binding, "arroy_pos", &TWordsDesc::arroy_pos);
            BindOptional(binding, "gun_delta_pos", &TWordsDesc::gun_delta_pos);
            BindOptional(binding, "gun_delta_pos_kernel", &TWordsDesc::gun_delta_pos_kernel);
            BindOptional(binding, "gun_default_strings", &TWordsDesc::gun_default_strings);
            BindOptional(binding, "time_spawn_period", &TWordsDesc::time_spawn_period);
            BindOptional(binding, "time_gun_spawn", &TWordsDesc::time_gun_spawn);
            BindOptional(binding, "arroy_rotation", &TWordsDesc::arroy_rotation);
            BindOptional(binding, "divide_min_lim", &TWordsDesc::divide_min_lim);
            BindOptional(binding, "divide_max_lim", &TWordsDesc::divide_max_lim);
            BindOptional(binding, "divide_life_Time", &TWordsDesc::divide_life_Time);
            BindOptional(binding, "accept_particle", &TWordsDesc::accept_particle);
            // Separate from the width and height inside "field_data": those go to
            // Puzzle.field_data, these to the description itself, and nothing here copies one to
            // the other.
            BindOptional(binding, "width", &TWordsDesc::width);
            BindOptional(binding, "height", &TWordsDesc::height);
            BindOptional(binding, "step", &TWordsDesc::step);
            BindOptional(binding, "width_segment", &TWordsDesc::width_segment);
            BindOptional(binding, "height_segment", &TWordsDesc::height_segment);
            BindOptional(binding, "random_objects", &TWordsDesc::random_objects);
            BindOptional(binding, "min_time_limit", &TWordsDesc::min_time_limit);
            BindOptional(binding, "max_time_limit", &TWordsDesc::max_time_limit);
            BindOptional(binding, "prompt_time_min_limit", &TWordsDesc::prompt_time_min_limit);
            BindOptional(binding, "prompt_time_max_limit", &TWordsDesc::prompt_time_max_limit);
            // The one number declared directly in TWordsDesc that doesn't start at zero: the
            // struct gives it 3.0.
            BindOptional(binding, "prompt_life_time", &TWordsDesc::prompt_life_time);
            BindOptional(binding, "back_counter_spt", &TWordsDesc::back_counter_spt);
            BindOptional(binding, "wall_spt", &TWordsDesc::wall_spt);
            // The numbered entries are five separate members and not a list, so a sixth would need
            // its own member in the struct and its own line here.
            BindOptional(binding, "back_counter_check_spt1", &TWordsDesc::back_counter_check_spt1);
            BindOptional(binding, "back_counter_check_spt2", &TWordsDesc::back_counter_check_spt2);
            BindOptional(binding, "back_counter_check_spt3", &TWordsDesc::back_counter_check_spt3);
            BindOptional(binding, "back_counter_check_spt4", &TWordsDesc::back_counter_check_spt4);
            BindOptional(binding, "back_counter_check_spt5", &TWordsDesc::back_counter_check_spt5);
            BindOptional(binding, "back_translate_1", &TWordsDesc::back_translate_1);
            BindOptional(binding, "back_translate_2", &TWordsDesc::back_translate_2);
            BindOptional(binding, "back_translate_3", &TWordsDesc::back_translate_3);
            BindOptional(binding, "back_translate_4", &TWordsDesc::back_translate_4);
            BindOptional(binding, "back_translate_5", &TWordsDesc::back_translate_5);
            BindOptional(binding, "color_cast", &TWordsDesc::color_cast);
            BindOptional(binding, "color_stat", &TWordsDesc::color_stat);
            // Sounds of the same names exist in TPuzzleDesc and in each board element. The member
            // pointer decides the target, so a "user_sound1" placed inside "Puzzle" fills that
            // record and not this one.
            BindOptional(binding, "user_sound1", &TWordsDesc::user_sound1);
            BindOptional(binding, "user_sound2", &TWordsDesc::user_sound2);
            BindOptional(binding, "cursor", &TWordsDesc::cursor);
            BindOptional(binding, "hide_hint", &TWordsDesc::hide_hint);
        });
    return &binding;
}
