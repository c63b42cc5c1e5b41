// The game-wide parameters read from "Data/Game_Param.xml" (root "Game_Params") and their nested records.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// Holds the game's tuning values as plain records and declares how the XML layer gets a binding
// for each record type. A TGameParams keeps its default settings and edge zones by value and its
// menu lights in a vector, so one object holds the whole tree. Data arrives in two stages:
// settings come from the file, then start-up code turns some of the names into sprite pointers and
// ids. The run-time fields mean nothing before that second stage. The sprite class is only named
// here because the records store nothing but pointers to it.
class qelSprite;

// Player settings for a profile that has nothing to inherit them from.
struct TDefSettings {
    // The volumes start at 0 and the switches at false, so a default-built record is not a usable
    // set of middle values; real levels have to come from the data.
    int music_volume = 0;
    int sound_volume = 0;
    int sound_effects_volume = 0;
    int sound_envirinment_volume = 0;
    int sound_voice_volume = 0;
    bool full_screen = false;
    bool custom_cursor = false;
    bool wide_screen = false;
};

// A declared light placed on the main-menu screen.
struct TThunderStormAuthorize {
    std::string name;
    // Has no initialiser here, unlike the numeric fields of the other records, so its starting
    // value is whatever default construction of qelVector gives.
    qelVector pos;
};

// Edge scrolling of wide scenes: four edge zones with their sprites.
struct TEdgeFieldMask {
    // Starts false, so a record that nothing has filled leaves the edge zones switched off.
    bool use = false;
    qelVector pos_left;
    qelVector pos_top;
    qelVector pos_right;
    qelVector pos_bottom;
    std::string left_spt;
    std::string top_spt;
    std::string right_spt;
    std::string bottom_spt;
    std::string left_spt_on;
    std::string top_spt_on;
    std::string right_spt_on;
    std::string bottom_spt_on;
    float camera_coeff = 0.0f;
    bool use_right_button = false;

    // Run-time: the zone sprites looked up by the names above at start-up.
    qelSprite* left_sprite = nullptr;
    // These pointers are null until the look-up, so code that may run earlier must test them. The
    // record has no destructor and releases none of the sprites; copying it copies the addresses,
    // and both copies then refer to the same sprites.
    qelSprite* top_sprite = nullptr;
    qelSprite* right_sprite = nullptr;
    qelSprite* bottom_sprite = nullptr;
    qelSprite* left_sprite_on = nullptr;
    qelSprite* top_sprite_on = nullptr;
    qelSprite* right_sprite_on = nullptr;
    qelSprite* bottom_sprite_on = nullptr;
};

// Game-wide parameters; every member may be missing from the file. Members carry their element names.
struct TGameParams {
    std::string default_player_name;
    bool random_list = false;
    int max_list_profiles = 0;
    float wait_time_for_game_end = 0.0f;
    int default_window_width = 0;
    int default_window_height = 0;
    bool target_iphone = false;
    bool ios_test = false;
    qelVector loading_position;
    bool loading_cursor_in_center = false;
    bool minigames_threaded_load = false;
    bool no_end_dialog = false;
    bool only_match3_dlg = false;
    qelVector delta_status;
    bool vertical_toolbar = false;
    bool play_logo = false;
    bool skip_logo_by_lbm = false;
    // The one bool in this record that starts true. Turning it off takes an explicit value, while
    // the other switches need one to be turned on.
    bool global_map = true;
    bool show_object_pickup_dialog = false;
    bool object_pickup_dialog_mask_test = false;
    float object_to_inventory_speed = 1.3f;
    bool authorize_menu_behavior = false;
    std::string game_name;
    std::string company;
    std::string publisher;
    std::string game_tech_name;
    float black_alpha = 128.0f;
    qelVector time_pos;
    std::string time_particle;
    qelVector time_particle_pos;
    std::vector<std::string> Bubbles;
    std::string global_map_hint_anim;
    std::string global_map_hint_spt;
    qelVector pos_anim_hint;
    qelVector pos_spt_hint;
    qelVector hint_exit_from_minigame_default_pos;
    float hint_radius = 0.0f;
    // Stored by value, so it exists even when nothing was read into it; a reader then sees zero
    // volumes and false flags, not a null.
    TDefSettings default_settings;
    std::string particle_to_inventory;
    std::string movie_name;
    std::string movie_name_first;
    std::string music_movie_first_name;
    std::string music_movie_name;
    qelVector default_continue_pos;
    qelVector bonus_continue_pos;
    bool bonus_btn_disabled = false;
    std::vector<TThunderStormAuthorize> ThunderStorm;
    float life_time_hint_arrow = 0.0f;
    float coeff_int_alpha_hint_arrow = 0.0f;
    float click_anim_alpha_change_factor = 300.0f;
    std::vector<std::string> Cursors_Anims;
    std::vector<std::string> Cursors_Particles;
    // A separate vector from Cursors_Particles, and nothing in this record keeps their lengths
    // equal. Check the index against each vector before reading a pair.
    std::vector<qelVector> Cursors_Particles_delta;
    int DragObjectTouchYOffset = 0;
    float wait_time_skip_line = 0.0f;
    float procent_line_int = 0.0f;
    float coeff_speed_dialog_open = 250.0f;
    std::string list_particle_accept;
    int free_game_max_count_objs = 0;
    int finding_with_lantern_alpha = 255;
    // First of three groups with the same five field types: a limit, an effect name, its position,
    // a blocking time and a cursor speed factor. The level_normal_ and level_hard_ groups below
    // repeat the shape, so a field added to one usually needs its twins.
    int max_false_clicks = 0;
    std::string false_clicks_fx;
    qelVector false_clicks_fx_pos;
    float time_blocked_false_clicks = 0.0f;
    float speed_cursor_coeff = 0.0f;
    int level_normal_max_clicks = 0;
    std::string level_normal_clicks_fx;
    qelVector level_normal_clicks_fx_pos;
    float level_normal_time_blocked_clicks = 0.0f;
    float level_normal_speed_cursor_coeff = 0.0f;
    int level_hard_max_clicks = 0;
    std::string level_hard_clicks_fx;
    qelVector level_hard_clicks_fx_pos;
    float level_hard_time_blocked_clicks = 0.0f;
    float level_hard_speed_cursor_coeff = 0.0f;
    float hint_charge_time = 0.0f;
    float first_hint_charge_time = 0.0f;
    qelVector delta_hint_anim;
    bool allow_hide_object_dialog_by_lbm = false;
    bool first_inventory_kill = false;
    int inventory_type = 0;
    bool inventory_back_up = false;
    std::vector<std::string> inventory_per_create;
    std::vector<qelVector> inventory_elements_shift;
    std::vector<qelVector> inventory_elements_shift_revert_xo;
    std::vector<qelVector> inventory_xcount_elements_shift;
    std::vector<std::string> match3_elements_objects_inventory;
    std::string scale_particle;
    bool last_movie_system = false;
    float scroll_int_coeff = 0.0f;
    int trans_area_ignore_inventory = 0;
    std::string add_to_notebook_particle;
    qelVector notebook_particle_pos;
    std::string add_to_notebook_anim;
    qelVector notebook_anim_pos;
    std::string add_to_notebook_anim2;
    qelVector notebook_anim2_pos;
    std::string anim_notebook_open;
    qelVector anim_notebook_open_pos;
    std::string anim_notebook_close;
    qelVector anim_notebook_close_pos;
    std::string add_to_loading_anim;
    qelVector loading_anim_pos;
    std::string movie_loading;
    std::string void_click_fx;
    float mini_window_coeff_open = 200.0f;
    std::vector<int> pages_notebook_first;
    std::string particle_menu;
    qelVector particle_menu_pos;
    std::string particle_get_hint_active;
    std::string particle_get_hint_no_active;
    qelVector particle_get_hint_pos;
    float particle_get_hint_speed = 200.0f;
    // Kept as an int although it reads like a switch, so it can hold values other than 0 and 1;
    // compare with that in mind.
    int particle_get_hint_turnoff_on_found_item = 0;
    bool alpha_kill = false;
    bool skip_ctrl_match3 = false;
    float dialog_timeByText_coeff = 0.1f;
    bool hard_level_dialog = false;
    float norm_level_skip_coeff = 1.0f;
    float norm_level_hint_coeff = 1.0f;
    // Held by value together with its run-time sprite pointers, so assigning a fresh TGameParams
    // over a filled one also resets those pointers to null.
    TEdgeFieldMask edge_field_mask;
    bool list_object_up = false;
    bool alpha_translate = false;
    bool drug_no_cursor = false;
    int max_visible_elements_rever_xo = 0;
    std::string global_map_curent_anim;
    qelVector global_map_curent_anim_pos;
    float fallen_counters_coeff = 1.0f;
    float fill_artefacts_coeff = 0.0f;
    float null_artefacts_coeff = 0.0f;
    float alpha_word = 128.0f;
    float delay_skip = 0.0f;
    bool delete_profile = false;
    qelVector achiev_dlg_pos;
    int achiev_dlg_y_offset = 10;
    float achiev_dlg_life_time = 4.0f;
    bool hidden_object_fly = false;
    std::string branding_folder;
    bool achievement_new = false;
    bool delay_play_persdialog = false;
    bool particle_texture_new = false;
    std::string animation_open_notepad;
    qelVector animation_open_notepad_pos;
    std::string animation_close_notepad;
    qelVector animation_close_notepad_pos;
    bool pause_game_on_menu = false;
    bool smooth_increase_invobject = false;
    std::string fx_hint_loading_end;
    qelVector pos_fx_hint_loading_end;

    // Run-time: ids of the cursor animations and cursor particle effects created at start-up.
    std::vector<int> cursor_anim_ids;
    // Empty until start-up creates the effects. The ids are plain numbers, so clearing this vector
    // forgets the effects without destroying them.
    std::vector<int> cursor_particle_ids;
};

// The one global record, filled once at start-up and read everywhere afterwards.
extern TGameParams g_GameParams;

// These specialisations must be declared before the first use that would instantiate the general
// template, so code that binds one of these types has to include this header. Each body belongs in
// a single source file, because a full specialisation of a function is not implicitly inline and a
// second definition would break the link.
template <> const TiXmlBinding<TDefSettings>* BindingOf<TDefSettings>();
template <> const TiXmlBinding<TThunderStormAuthorize>* BindingOf<TThunderStormAuthorize>();
template <> const TiXmlBinding<TEdgeFieldMask>* BindingOf<TEdgeFieldMask>();
template <> const TiXmlBinding<TGameParams>* BindingOf<TGameParams>();

// Gives "desc" as the item tag for this type. Like the bindings, it has to be visible before the
// template is first used with the type, or that code would pick up the general version.
template <> struct XmlItemTag<TThunderStormAuthorize> { static constexpr const char* value = "desc"; };
