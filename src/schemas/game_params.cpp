// Binding declarations of the game parameters and the global parameter record.
#include "schemas/game_params.h"

// Defines the one global parameter record and describes how its fields, and those of three smaller
// records, map to key strings. Each BindingOf specialization builds a function-local static on its
// first call and returns the same address from then on, so callers share the binding and do not
// own it. The large record is described by four helpers, called one after another on the same
// binding. Nothing here fills g_GameParams. Static initialisers in other source files may run
// before its constructor, so they must not rely on its contents.
TGameParams g_GameParams;

// The static is constructed once, even if several threads make the first call together, and lives
// until the program ends. The lambda's parameter hides the static of the same name: inside the
// lambda, binding is the object being described, and the static itself is not touched while it is
// still being initialised.
template <> const TiXmlBinding<TDefSettings>* BindingOf<TDefSettings>() {
    static MemberTiXmlBinding<TDefSettings> binding =
        MakeMemberBinding<TDefSettings>([](MemberTiXmlBinding<TDefSettings>& binding) {
            // Of the volumes only the music's is required; the four below are optional, so a
            // settings block that gives music_volume alone still has the volumes it must have.
            BindRequired(binding, "music_volume", &TDefSettings::music_volume);
            BindOptional(binding, "sound_volume", &TDefSettings::sound_volume);
            BindOptional(binding, "sound_effects_volume", &TDefSettings::sound_effects_volume);
            // The string is the spelling the data has to use, and the compiler does not compare it
            // with the member's name. Renaming the member leaves the data format unchanged, while
            // editing the string changes which files can be read.
            BindOptional(binding, "sound_envirinment_volume", &TDefSettings::sound_envirinment_volume);
            BindOptional(binding, "sound_voice_volume", &TDefSettings::sound_voice_volume);
            // The window mode and the cursor choice are required, unlike wide_screen, which a
            // settings block may omit.
            BindRequired(binding, "full_screen", &TDefSettings::full_screen);
            BindRequired(binding, "custom_cursor", &TDefSettings::custom_cursor);
            BindOptional(binding, "wide_screen", &TDefSettings::wide_screen);
        });
    return &binding;
}

template <> const TiXmlBinding<TThunderStormAuthorize>* BindingOf<TThunderStormAuthorize>() {
    static MemberTiXmlBinding<TThunderStormAuthorize> binding =
        MakeMemberBinding<TThunderStormAuthorize>([](MemberTiXmlBinding<TThunderStormAuthorize>& binding) {
            // An entry needs both its name and its position; neither is declared optional.
            BindRequired(binding, "name", &TThunderStormAuthorize::name);
            BindRequired(binding, "pos", &TThunderStormAuthorize::pos);
        });
    return &binding;
}

// Every key is optional, so a mask may describe some sides and leave out others. The side-specific
// fields come in three runs, positions, sprites and "_on" sprites, each in the order left, top,
// right, bottom; keeping that order makes a missing or crossed side easy to spot.
template <> const TiXmlBinding<TEdgeFieldMask>* BindingOf<TEdgeFieldMask>() {
    static MemberTiXmlBinding<TEdgeFieldMask> binding =
        MakeMemberBinding<TEdgeFieldMask>([](MemberTiXmlBinding<TEdgeFieldMask>& binding) {
            BindOptional(binding, "use", &TEdgeFieldMask::use);
            // The side is a suffix in the position keys but a prefix in the sprite keys: the left
            // side uses "pos_left", "left_spt" and "left_spt_on".
            BindOptional(binding, "pos_left", &TEdgeFieldMask::pos_left);
            BindOptional(binding, "pos_top", &TEdgeFieldMask::pos_top);
            BindOptional(binding, "pos_right", &TEdgeFieldMask::pos_right);
            BindOptional(binding, "pos_bottom", &TEdgeFieldMask::pos_bottom);
            BindOptional(binding, "left_spt", &TEdgeFieldMask::left_spt);
            BindOptional(binding, "top_spt", &TEdgeFieldMask::top_spt);
            BindOptional(binding, "right_spt", &TEdgeFieldMask::right_spt);
            BindOptional(binding, "bottom_spt", &TEdgeFieldMask::bottom_spt);
            // A second sprite per side, under its own key, so a side's full description takes
            // three keys and the four sides take twelve.
            BindOptional(binding, "left_spt_on", &TEdgeFieldMask::left_spt_on);
            BindOptional(binding, "top_spt_on", &TEdgeFieldMask::top_spt_on);
            BindOptional(binding, "right_spt_on", &TEdgeFieldMask::right_spt_on);
            BindOptional(binding, "bottom_spt_on", &TEdgeFieldMask::bottom_spt_on);
            // The last two keys apply to the mask as a whole and have no per-side variants.
            BindOptional(binding, "camera_coeff", &TEdgeFieldMask::camera_coeff);
            BindOptional(binding, "use_right_button", &TEdgeFieldMask::use_right_button);
        });
    return &binding;
}

// The game parameters, bound in the order of the record's fields, a run of them at a time.
namespace {

// The program's start-up, window, loading screen and names, the time display and the map's hint.
void BindStartAndScreenParams(MemberTiXmlBinding<TGameParams>& binding) {
    // Every key in this helper and in the three after it is optional, so a parameter file can list
    // just the ones it needs. A new parameter belongs in the helper that covers its neighbours in
    // the record. The helpers have internal linkage, so they can be called only from this source
    // file.
    BindOptional(binding, "default_player_name", &TGameParams::default_player_name);
    BindOptional(binding, "random_list", &TGameParams::random_list);
    BindOptional(binding, "max_list_profiles", &TGameParams::max_list_profiles);
    BindOptional(binding, "wait_time_for_game_end", &TGameParams::wait_time_for_game_end);
    // Width and height are separate keys, and nothing here ties them together: a file may give one
    // without the other.
    BindOptional(binding, "default_window_width", &TGameParams::default_window_width);
    BindOptional(binding, "default_window_height", &TGameParams::default_window_height);
    BindOptional(binding, "target_iphone", &TGameParams::target_iphone);
    BindOptional(binding, "ios_test", &TGameParams::ios_test);
    BindOptional(binding, "loading_position", &TGameParams::loading_position);
    BindOptional(binding, "loading_cursor_in_center", &TGameParams::loading_cursor_in_center);
    BindOptional(binding, "minigames_threaded_load", &TGameParams::minigames_threaded_load);
    BindOptional(binding, "no_end_dialog", &TGameParams::no_end_dialog);
    BindOptional(binding, "only_match3_dlg", &TGameParams::only_match3_dlg);
    BindOptional(binding, "delta_status", &TGameParams::delta_status);
    BindOptional(binding, "vertical_toolbar", &TGameParams::vertical_toolbar);
    BindOptional(binding, "play_logo", &TGameParams::play_logo);
    BindOptional(binding, "skip_logo_by_lbm", &TGameParams::skip_logo_by_lbm);
    BindOptional(binding, "global_map", &TGameParams::global_map);
    BindOptional(binding, "show_object_pickup_dialog", &TGameParams::show_object_pickup_dialog);
    BindOptional(binding, "object_pickup_dialog_mask_test", &TGameParams::object_pickup_dialog_mask_test);
    BindOptional(binding, "object_to_inventory_speed", &TGameParams::object_to_inventory_speed);
    BindOptional(binding, "authorize_menu_behavior", &TGameParams::authorize_menu_behavior);
    // The displayed names and the technical name are separate parameters, so changing game_name
    // does not change game_tech_name.
    BindOptional(binding, "game_name", &TGameParams::game_name);
    BindOptional(binding, "company", &TGameParams::company);
    BindOptional(binding, "publisher", &TGameParams::publisher);
    BindOptional(binding, "game_tech_name", &TGameParams::game_tech_name);
    BindOptional(binding, "black_alpha", &TGameParams::black_alpha);
    BindOptional(binding, "time_pos", &TGameParams::time_pos);
    // The particle and its position are two independent keys, a pairing used throughout these
    // helpers; naming a particle does not oblige the file to place it.
    BindOptional(binding, "time_particle", &TGameParams::time_particle);
    BindOptional(binding, "time_particle_pos", &TGameParams::time_particle_pos);
    BindOptional(binding, "Bubbles", &TGameParams::Bubbles);
    // The animation and the sprite come first and their positions follow in the same order, so the
    // pairs are the first with the third and the second with the fourth. The position keys put
    // "pos" in front, unlike "time_particle_pos" above.
    BindOptional(binding, "global_map_hint_anim", &TGameParams::global_map_hint_anim);
    BindOptional(binding, "global_map_hint_spt", &TGameParams::global_map_hint_spt);
    BindOptional(binding, "pos_anim_hint", &TGameParams::pos_anim_hint);
    BindOptional(binding, "pos_spt_hint", &TGameParams::pos_spt_hint);
    // The key is split from its member only because of the line length; it is bound like the
    // single-line ones.
    BindOptional(binding, "hint_exit_from_minigame_default_pos",
                 &TGameParams::hint_exit_from_minigame_default_pos);
    BindOptional(binding, "hint_radius", &TGameParams::hint_radius);
}

// The default settings, the movies, the continue buttons, the hint arrows, the cursors, the dialogs' lines
// and the misclick penalties of each difficulty.
void BindMovieCursorAndMisclickParams(MemberTiXmlBinding<TGameParams>& binding) {
    // Passing the binding by reference matters: this helper adds to the same object that the
    // previous one has already extended. A copy would lose the entries on return.
    BindOptional(binding, "default_settings", &TGameParams::default_settings);
    BindOptional(binding, "particle_to_inventory", &TGameParams::particle_to_inventory);
    // The two pairs run in opposite order: the movies list the general name and then the first
    // one, the music lists the first one and then the general name. All four keys differ by
    // little, so match them by name and not by position.
    BindOptional(binding, "movie_name", &TGameParams::movie_name);
    BindOptional(binding, "movie_name_first", &TGameParams::movie_name_first);
    BindOptional(binding, "music_movie_first_name", &TGameParams::music_movie_first_name);
    BindOptional(binding, "music_movie_name", &TGameParams::music_movie_name);
    // The normal and the bonus continue buttons have separate positions, and a separate key covers
    // disabling the bonus button.
    BindOptional(binding, "default_continue_pos", &TGameParams::default_continue_pos);
    BindOptional(binding, "bonus_continue_pos", &TGameParams::bonus_continue_pos);
    BindOptional(binding, "bonus_btn_disabled", &TGameParams::bonus_btn_disabled);
    BindOptional(binding, "ThunderStorm", &TGameParams::ThunderStorm);
    BindOptional(binding, "life_time_hint_arrow", &TGameParams::life_time_hint_arrow);
    BindOptional(binding, "coeff_int_alpha_hint_arrow", &TGameParams::coeff_int_alpha_hint_arrow);
    BindOptional(binding, "click_anim_alpha_change_factor", &TGameParams::click_anim_alpha_change_factor);
    // Cursor animations, cursor particles and the particles' offset are three separate keys. The
    // capitals are part of the names, as XML names are case-sensitive.
    BindOptional(binding, "Cursors_Anims", &TGameParams::Cursors_Anims);
    BindOptional(binding, "Cursors_Particles", &TGameParams::Cursors_Particles);
    BindOptional(binding, "Cursors_Particles_delta", &TGameParams::Cursors_Particles_delta);
    BindOptional(binding, "DragObjectTouchYOffset", &TGameParams::DragObjectTouchYOffset);
    BindOptional(binding, "wait_time_skip_line", &TGameParams::wait_time_skip_line);
    BindOptional(binding, "procent_line_int", &TGameParams::procent_line_int);
    BindOptional(binding, "coeff_speed_dialog_open", &TGameParams::coeff_speed_dialog_open);
    BindOptional(binding, "list_particle_accept", &TGameParams::list_particle_accept);
    BindOptional(binding, "free_game_max_count_objs", &TGameParams::free_game_max_count_objs);
    BindOptional(binding, "finding_with_lantern_alpha", &TGameParams::finding_with_lantern_alpha);
    // The first of three parallel runs of five misclick keys: the click limit, the effect, its
    // position, the blocking time and the cursor speed. This run has no level prefix; the next two
    // repeat it for the normal and the hard level, fifteen keys in all. A setting added to one run
    // usually needs a counterpart in the others.
    BindOptional(binding, "max_false_clicks", &TGameParams::max_false_clicks);
    BindOptional(binding, "false_clicks_fx", &TGameParams::false_clicks_fx);
    BindOptional(binding, "false_clicks_fx_pos", &TGameParams::false_clicks_fx_pos);
    BindOptional(binding, "time_blocked_false_clicks", &TGameParams::time_blocked_false_clicks);
    BindOptional(binding, "speed_cursor_coeff", &TGameParams::speed_cursor_coeff);
    // In the prefixed runs "false" drops out of the names: "max_false_clicks" corresponds to
    // "level_normal_max_clicks", and "time_blocked_false_clicks" to
    // "level_normal_time_blocked_clicks".
    BindOptional(binding, "level_normal_max_clicks", &TGameParams::level_normal_max_clicks);
    BindOptional(binding, "level_normal_clicks_fx", &TGameParams::level_normal_clicks_fx);
    BindOptional(binding, "level_normal_clicks_fx_pos", &TGameParams::level_normal_clicks_fx_pos);
    BindOptional(binding, "level_normal_time_blocked_clicks", &TGameParams::level_normal_time_blocked_clicks);
    BindOptional(binding, "level_normal_speed_cursor_coeff", &TGameParams::level_normal_speed_cursor_coeff);
    // The hard level has its own five members and shares none with the normal level, so changing
    // one level's penalty leaves the other as it was.
    BindOptional(binding, "level_hard_max_clicks", &TGameParams::level_hard_max_clicks);
    BindOptional(binding, "level_hard_clicks_fx", &TGameParams::level_hard_clicks_fx);
    BindOptional(binding, "level_hard_clicks_fx_pos", &TGameParams::level_hard_clicks_fx_pos);
    BindOptional(binding, "level_hard_time_blocked_clicks", &TGameParams::level_hard_time_blocked_clicks);
    BindOptional(binding, "level_hard_speed_cursor_coeff", &TGameParams::level_hard_speed_cursor_coeff);
}

// The hint's charge, the inventory, the notebook's and the loading screen's animations, the menu's and the
// hint's particles and the difficulties' coefficients.
void BindHintInventoryAndNotebookParams(MemberTiXmlBinding<TGameParams>& binding) {
    // The first charge has a time of its own, so a file that changes the general charge time may
    // need to change both.
    BindOptional(binding, "hint_charge_time", &TGameParams::hint_charge_time);
    BindOptional(binding, "first_hint_charge_time", &TGameParams::first_hint_charge_time);
    BindOptional(binding, "delta_hint_anim", &TGameParams::delta_hint_anim);
    BindOptional(binding, "allow_hide_object_dialog_by_lbm", &TGameParams::allow_hide_object_dialog_by_lbm);
    BindOptional(binding, "first_inventory_kill", &TGameParams::first_inventory_kill);
    BindOptional(binding, "inventory_type", &TGameParams::inventory_type);
    BindOptional(binding, "inventory_back_up", &TGameParams::inventory_back_up);
    BindOptional(binding, "inventory_per_create", &TGameParams::inventory_per_create);
    // The shift has a general key, a variant for revert_xo and a count along x; they fill three
    // different members, and this binding does not derive one from another.
    BindOptional(binding, "inventory_elements_shift", &TGameParams::inventory_elements_shift);
    BindOptional(binding, "inventory_elements_shift_revert_xo",
                 &TGameParams::inventory_elements_shift_revert_xo);
    BindOptional(binding, "inventory_xcount_elements_shift", &TGameParams::inventory_xcount_elements_shift);
    BindOptional(binding, "match3_elements_objects_inventory",
                 &TGameParams::match3_elements_objects_inventory);
    BindOptional(binding, "scale_particle", &TGameParams::scale_particle);
    BindOptional(binding, "last_movie_system", &TGameParams::last_movie_system);
    BindOptional(binding, "scroll_int_coeff", &TGameParams::scroll_int_coeff);
    BindOptional(binding, "trans_area_ignore_inventory", &TGameParams::trans_area_ignore_inventory);
    // Three groups of an effect and its position follow: a particle, an animation and a second
    // animation marked with 2. The "add_to_" prefix appears on the effect only, so
    // "add_to_notebook_anim2" goes with "notebook_anim2_pos".
    BindOptional(binding, "add_to_notebook_particle", &TGameParams::add_to_notebook_particle);
    BindOptional(binding, "notebook_particle_pos", &TGameParams::notebook_particle_pos);
    BindOptional(binding, "add_to_notebook_anim", &TGameParams::add_to_notebook_anim);
    BindOptional(binding, "notebook_anim_pos", &TGameParams::notebook_anim_pos);
    BindOptional(binding, "add_to_notebook_anim2", &TGameParams::add_to_notebook_anim2);
    BindOptional(binding, "notebook_anim2_pos", &TGameParams::notebook_anim2_pos);
    // Opening and closing have separate animations and separate positions, so the two can be drawn
    // at different places.
    BindOptional(binding, "anim_notebook_open", &TGameParams::anim_notebook_open);
    BindOptional(binding, "anim_notebook_open_pos", &TGameParams::anim_notebook_open_pos);
    BindOptional(binding, "anim_notebook_close", &TGameParams::anim_notebook_close);
    BindOptional(binding, "anim_notebook_close_pos", &TGameParams::anim_notebook_close_pos);
    BindOptional(binding, "add_to_loading_anim", &TGameParams::add_to_loading_anim);
    BindOptional(binding, "loading_anim_pos", &TGameParams::loading_anim_pos);
    BindOptional(binding, "movie_loading", &TGameParams::movie_loading);
    BindOptional(binding, "void_click_fx", &TGameParams::void_click_fx);
    BindOptional(binding, "mini_window_coeff_open", &TGameParams::mini_window_coeff_open);
    BindOptional(binding, "pages_notebook_first", &TGameParams::pages_notebook_first);
    BindOptional(binding, "particle_menu", &TGameParams::particle_menu);
    BindOptional(binding, "particle_menu_pos", &TGameParams::particle_menu_pos);
    // The active and inactive hint each have a particle, but the position and the speed below are
    // single keys that serve both.
    BindOptional(binding, "particle_get_hint_active", &TGameParams::particle_get_hint_active);
    BindOptional(binding, "particle_get_hint_no_active", &TGameParams::particle_get_hint_no_active);
    BindOptional(binding, "particle_get_hint_pos", &TGameParams::particle_get_hint_pos);
    BindOptional(binding, "particle_get_hint_speed", &TGameParams::particle_get_hint_speed);
    BindOptional(binding, "particle_get_hint_turnoff_on_found_item",
                 &TGameParams::particle_get_hint_turnoff_on_found_item);
    BindOptional(binding, "alpha_kill", &TGameParams::alpha_kill);
    BindOptional(binding, "skip_ctrl_match3", &TGameParams::skip_ctrl_match3);
    BindOptional(binding, "dialog_timeByText_coeff", &TGameParams::dialog_timeByText_coeff);
    BindOptional(binding, "hard_level_dialog", &TGameParams::hard_level_dialog);
    // The two coefficients of the normal level are bound separately, so skipping and hints can be
    // tuned independently of each other.
    BindOptional(binding, "norm_level_skip_coeff", &TGameParams::norm_level_skip_coeff);
    BindOptional(binding, "norm_level_hint_coeff", &TGameParams::norm_level_hint_coeff);
}

// The scrolling field's edges, the lists, the match-3 coefficients, the achievements' window, the notepad's
// animations and the pause on the menu.
void BindFieldMatch3AndAchievementParams(MemberTiXmlBinding<TGameParams>& binding) {
    // A mask has its own set of keys, listed in the TEdgeFieldMask binding above; they do not
    // belong among the keys of this record.
    BindOptional(binding, "edge_field_mask", &TGameParams::edge_field_mask);
    BindOptional(binding, "list_object_up", &TGameParams::list_object_up);
    BindOptional(binding, "alpha_translate", &TGameParams::alpha_translate);
    BindOptional(binding, "drug_no_cursor", &TGameParams::drug_no_cursor);
    BindOptional(binding, "max_visible_elements_rever_xo", &TGameParams::max_visible_elements_rever_xo);
    // The animation and its position share one stem, and the position adds "_pos". The strings are
    // matched as written here, so data files must use the same spelling.
    BindOptional(binding, "global_map_curent_anim", &TGameParams::global_map_curent_anim);
    BindOptional(binding, "global_map_curent_anim_pos", &TGameParams::global_map_curent_anim_pos);
    // Three separate match-3 coefficients: for the counters, for filling artefacts and for null
    // artefacts.
    BindOptional(binding, "fallen_counters_coeff", &TGameParams::fallen_counters_coeff);
    BindOptional(binding, "fill_artefacts_coeff", &TGameParams::fill_artefacts_coeff);
    BindOptional(binding, "null_artefacts_coeff", &TGameParams::null_artefacts_coeff);
    BindOptional(binding, "alpha_word", &TGameParams::alpha_word);
    BindOptional(binding, "delay_skip", &TGameParams::delay_skip);
    BindOptional(binding, "delete_profile", &TGameParams::delete_profile);
    // Position, vertical offset and life time of the achievement window are three keys, so its
    // place can be changed without affecting how long it stays.
    BindOptional(binding, "achiev_dlg_pos", &TGameParams::achiev_dlg_pos);
    BindOptional(binding, "achiev_dlg_y_offset", &TGameParams::achiev_dlg_y_offset);
    BindOptional(binding, "achiev_dlg_life_time", &TGameParams::achiev_dlg_life_time);
    BindOptional(binding, "hidden_object_fly", &TGameParams::hidden_object_fly);
    BindOptional(binding, "branding_folder", &TGameParams::branding_folder);
    BindOptional(binding, "achievement_new", &TGameParams::achievement_new);
    BindOptional(binding, "delay_play_persdialog", &TGameParams::delay_play_persdialog);
    BindOptional(binding, "particle_texture_new", &TGameParams::particle_texture_new);
    // These notepad keys differ from the notebook keys of the previous helper: here the word order
    // is "animation_open_notepad", there it is "anim_notebook_open". They fill different members,
    // so setting one pair has no effect on the other.
    BindOptional(binding, "animation_open_notepad", &TGameParams::animation_open_notepad);
    BindOptional(binding, "animation_open_notepad_pos", &TGameParams::animation_open_notepad_pos);
    BindOptional(binding, "animation_close_notepad", &TGameParams::animation_close_notepad);
    BindOptional(binding, "animation_close_notepad_pos", &TGameParams::animation_close_notepad_pos);
    BindOptional(binding, "pause_game_on_menu", &TGameParams::pause_game_on_menu);
    BindOptional(binding, "smooth_increase_invobject", &TGameParams::smooth_increase_invobject);
    // The position key is the effect's key with "pos_" in front, as with the map hint's positions
    // and unlike the "_pos" suffix used by the notepad pairs.
    BindOptional(binding, "fx_hint_loading_end", &TGameParams::fx_hint_loading_end);
    BindOptional(binding, "pos_fx_hint_loading_end", &TGameParams::pos_fx_hint_loading_end);
}

} // namespace

// Gathers the four runs into one binding, built on the first call and shared afterwards. Since it
// is a single object, a change to a helper reaches everything that reads or writes TGameParams
// through this function.
template <> const TiXmlBinding<TGameParams>* BindingOf<TGameParams>() {
    static MemberTiXmlBinding<TGameParams> binding =
        MakeMemberBinding<TGameParams>([](MemberTiXmlBinding<TGameParams>& binding) {
            // The calls follow the order of the record's fields and together cover all four
            // helpers. Leaving one out would still compile, at most with a warning about an unused
            // function, but its parameters would have no binding.
            BindStartAndScreenParams(binding);
            BindMovieCursorAndMisclickParams(binding);
            BindHintInventoryAndNotebookParams(binding);
            BindFieldMatch3AndAchievementParams(binding);
        });
    // The address stays valid after the return because the binding is static; a plain local would
    // leave the caller with a dangling pointer.
    return &binding;
}
