// Binding declarations of scene-object descriptions, their states and bindings, and global objects.
#include "schemas/scene_objects.h"

// Declares how the XML descriptions of scene objects, their states, their particles, animation
// bindings and global objects map onto structs. Each BindingOf specialization sets up one static
// table on its first call and returns a pointer to it, so the tables live until the program ends
// and are shared by their callers. Within a table, each line ties a document key to a member and
// marks it required or optional. The keys are a contract with the data files: renaming a member is
// harmless as long as its quoted key stays, while changing the key loses the data stored under it.
template <> const TiXmlBinding<TObjectParticles>* BindingOf<TObjectParticles>() {
    // The static is initialized on the first call and not at program start, so the static
    // initializers of other source files may call this function whatever order they run in. Since
    // C++11, threads that arrive during that first call wait for it to finish.
    static MemberTiXmlBinding<TObjectParticles> binding =
        MakeMemberBinding<TObjectParticles>([](MemberTiXmlBinding<TObjectParticles>& binding) {
            // The line passes no type of its own: the member pointer carries it, so the declared
            // type of the member decides how the entry is converted. Changing that type in the
            // struct changes what documents may contain without any edit here.
            BindOptional(binding, "particle", &TObjectParticles::particle);
            BindOptional(binding, "particle_pos", &TObjectParticles::particle_pos);
            // Wait and fire each have a separate minimum and maximum, and either end can be
            // missing. A document that gives only a minimum of 2 leaves the maximum to the
            // struct's own starting value, so a new pair should be written with both ends.
            BindOptional(binding, "particle_wait_min_limit", &TObjectParticles::particle_wait_min_limit);
            BindOptional(binding, "particle_wait_max_limit", &TObjectParticles::particle_wait_max_limit);
            BindOptional(binding, "particle_fire_min_limit", &TObjectParticles::particle_fire_min_limit);
            BindOptional(binding, "particle_fire_max_limit", &TObjectParticles::particle_fire_max_limit);
        });
    return &binding;
}

template <> const TiXmlBinding<TWorldAnimBind>* BindingOf<TWorldAnimBind>() {
    static MemberTiXmlBinding<TWorldAnimBind> binding =
        MakeMemberBinding<TWorldAnimBind>([](MemberTiXmlBinding<TWorldAnimBind>& binding) {
            // Even the name is optional, so a record can arrive without one; code that looks
            // records up by name has to allow for that.
            BindOptional(binding, "name", &TWorldAnimBind::name);
            // THidingObjectDesc has an entry with this same key but for a member of its own. Keys
            // need to be unique only within one table, so a change to one of the two does not
            // carry over to the other.
            BindOptional(binding, "states", &TWorldAnimBind::states);
            BindOptional(binding, "states_second", &TWorldAnimBind::states_second);
        });
    return &binding;
}

template <> const TiXmlBinding<TStateHidingObjDesc>* BindingOf<TStateHidingObjDesc>() {
    static MemberTiXmlBinding<TStateHidingObjDesc> binding =
        MakeMemberBinding<TStateHidingObjDesc>([](MemberTiXmlBinding<TStateHidingObjDesc>& binding) {
            // Every entry of a state is optional, so a document lists just what the state needs
            // and the struct's starting values cover the rest. Keep new entries optional too,
            // because state elements written earlier will not contain them.
            BindOptional(binding, "sprite", &TStateHidingObjDesc::sprite);
            BindOptional(binding, "over_sprite", &TStateHidingObjDesc::over_sprite);
            BindOptional(binding, "over_sprite_sound", &TStateHidingObjDesc::over_sprite_sound);
            // The second-state picture has a mask entry of its own, mask_sprite_second_state. The
            // table does not tie the two together, so one can be present without the other, just
            // as with sprite and mask_sprite.
            BindOptional(binding, "sprite_second_state", &TStateHidingObjDesc::sprite_second_state);
            BindOptional(binding, "no_sprite_mask", &TStateHidingObjDesc::no_sprite_mask);
            BindOptional(binding, "mask_sprite", &TStateHidingObjDesc::mask_sprite);
            BindOptional(binding, "mask_sprite_second_state", &TStateHidingObjDesc::mask_sprite_second_state);
            BindOptional(binding, "sprite_drag", &TStateHidingObjDesc::sprite_drag);
            BindOptional(binding, "spritelight", &TStateHidingObjDesc::spritelight);
            BindOptional(binding, "sprite_effect", &TStateHidingObjDesc::sprite_effect);
            BindOptional(binding, "LightTypeTemplate", &TStateHidingObjDesc::LightTypeTemplate);
            BindOptional(binding, "LightDelta", &TStateHidingObjDesc::LightDelta);
            // The state repeats the six keys of TObjectParticles: particle, particle_pos and the
            // four wait and fire limits. They are separate members of this struct and are
            // registered separately, so an entry added to one of the two tables has to be added to
            // the other by hand if both should accept it.
            BindOptional(binding, "particle", &TStateHidingObjDesc::particle);
            // This effect is described by three entries that do not stand together:
            // trans_particle, trans_particle_pos and, after particles_array, trans_particle_time.
            // Look for all three when changing one.
            BindOptional(binding, "trans_particle", &TStateHidingObjDesc::trans_particle);
            BindOptional(binding, "particle_pos", &TStateHidingObjDesc::particle_pos);
            BindOptional(binding, "trans_particle_pos", &TStateHidingObjDesc::trans_particle_pos);
            BindOptional(binding, "particle_wait_min_limit", &TStateHidingObjDesc::particle_wait_min_limit);
            BindOptional(binding, "particle_wait_max_limit", &TStateHidingObjDesc::particle_wait_max_limit);
            BindOptional(binding, "particle_fire_min_limit", &TStateHidingObjDesc::particle_fire_min_limit);
            BindOptional(binding, "particle_fire_max_limit", &TStateHidingObjDesc::particle_fire_max_limit);
            BindOptional(binding, "show_hint", &TStateHidingObjDesc::show_hint);
            BindOptional(binding, "particles_array", &TStateHidingObjDesc::particles_array);
            BindOptional(binding, "trans_particle_time", &TStateHidingObjDesc::trans_particle_time);
            BindOptional(binding, "movie", &TStateHidingObjDesc::movie);
            // The two parameters and the delta are accepted whatever mode says, and also when mode
            // is missing. Matching them to the mode is left to the code that uses the state.
            BindOptional(binding, "mode", &TStateHidingObjDesc::mode);
            BindOptional(binding, "mode_param", &TStateHidingObjDesc::mode_param);
            BindOptional(binding, "mode_param2", &TStateHidingObjDesc::mode_param2);
            BindOptional(binding, "mode_delta", &TStateHidingObjDesc::mode_delta);
            BindOptional(binding, "auto_play", &TStateHidingObjDesc::auto_play);
            BindOptional(binding, "click_play", &TStateHidingObjDesc::click_play);
            BindOptional(binding, "click_anim", &TStateHidingObjDesc::click_anim);
            BindOptional(binding, "no_hint", &TStateHidingObjDesc::no_hint);
            // The three entries active_obj, iterate_obj and accept_obj each have a plural
            // counterpart just below: activated_objects, iterated_objects and accepted_objects.
            // The table accepts either form or both at once, so code reading a state has to
            // consider both members and cannot take one as a sign that the other is empty.
            BindOptional(binding, "active_obj", &TStateHidingObjDesc::active_obj);
            BindOptional(binding, "iterate_obj", &TStateHidingObjDesc::iterate_obj);
            BindOptional(binding, "accept_obj", &TStateHidingObjDesc::accept_obj);
            BindOptional(binding, "activated_objects", &TStateHidingObjDesc::activated_objects);
            BindOptional(binding, "iterated_objects", &TStateHidingObjDesc::iterated_objects);
            BindOptional(binding, "accepted_objects", &TStateHidingObjDesc::accepted_objects);
            BindOptional(binding, "kill_inventory", &TStateHidingObjDesc::kill_inventory);
            BindOptional(binding, "inventory_cast_obj", &TStateHidingObjDesc::inventory_cast_obj);
            BindOptional(binding, "false_inventory_click_dialog",
                         &TStateHidingObjDesc::false_inventory_click_dialog);
            BindOptional(binding, "inventory_add_obj", &TStateHidingObjDesc::inventory_add_obj);
            BindOptional(binding, "cursor", &TStateHidingObjDesc::cursor);
            // Position and rotation of the arrow are registered one by one, so a document may set
            // the position and leave the rotation at its starting value.
            BindOptional(binding, "arrow_hint_pos", &TStateHidingObjDesc::arrow_hint_pos);
            BindOptional(binding, "arrow_hint_rot", &TStateHidingObjDesc::arrow_hint_rot);
            BindOptional(binding, "sound_fx", &TStateHidingObjDesc::sound_fx);
            BindOptional(binding, "loop_sound", &TStateHidingObjDesc::loop_sound);
            BindOptional(binding, "iterate_notebook", &TStateHidingObjDesc::iterate_notebook);
            BindOptional(binding, "translate_movie", &TStateHidingObjDesc::translate_movie);
            BindOptional(binding, "show_button_movie", &TStateHidingObjDesc::show_button_movie);
            BindOptional(binding, "translate_avi", &TStateHidingObjDesc::translate_avi);
            BindOptional(binding, "avi_pos", &TStateHidingObjDesc::avi_pos);
            BindOptional(binding, "scale_translate", &TStateHidingObjDesc::scale_translate);
            BindOptional(binding, "fast_iterate", &TStateHidingObjDesc::fast_iterate);
            BindOptional(binding, "hide_cursor_object", &TStateHidingObjDesc::hide_cursor_object);
            BindOptional(binding, "linked_objects", &TStateHidingObjDesc::linked_objects);
            BindOptional(binding, "translate_time", &TStateHidingObjDesc::translate_time);
            BindOptional(binding, "hint_delta", &TStateHidingObjDesc::hint_delta);
            BindOptional(binding, "combi_highlight_delta", &TStateHidingObjDesc::combi_highlight_delta);
            BindOptional(binding, "pre_cash_anim", &TStateHidingObjDesc::pre_cash_anim);
            // A single state may carry both an added and a deleted task; the table sets no order
            // between the two.
            BindOptional(binding, "add_game_task", &TStateHidingObjDesc::add_game_task);
            BindOptional(binding, "delete_game_task", &TStateHidingObjDesc::delete_game_task);
            BindOptional(binding, "review_url", &TStateHidingObjDesc::review_url);
            BindOptional(binding, "review_text", &TStateHidingObjDesc::review_text);
            BindOptional(binding, "achievement_get", &TStateHidingObjDesc::achievement_get);
            BindOptional(binding, "sound_swap_states", &TStateHidingObjDesc::sound_swap_states);
            BindOptional(binding, "iterate_tiegel", &TStateHidingObjDesc::iterate_tiegel);
            // An event can come without parameters, and parameters without an event, since neither
            // entry depends on the other.
            BindOptional(binding, "event", &TStateHidingObjDesc::event);
            BindOptional(binding, "event_parameters", &TStateHidingObjDesc::event_parameters);
        });
    return &binding;
}

template <> const TiXmlBinding<THidingObjectDesc>* BindingOf<THidingObjectDesc>() {
    static MemberTiXmlBinding<THidingObjectDesc> binding =
        MakeMemberBinding<THidingObjectDesc>([](MemberTiXmlBinding<THidingObjectDesc>& binding) {
            // This is the name by which a placed THOObject refers to its description, so it has to
            // agree with the "name" entries in scene layouts and in saved scenes. Renaming an
            // object in one place only breaks that link.
            BindRequired(binding, "name", &THidingObjectDesc::name);
            BindRequired(binding, "name_desc", &THidingObjectDesc::name_desc);
            BindOptional(binding, "name_desc_sprite", &THidingObjectDesc::name_desc_sprite);
            // Optional here but required in THOObject, and layer is the other way round: required
            // here, optional there. The two structs share several keys, so do not copy a
            // registration from one to the other without checking which kind it is.
            BindOptional(binding, "type", &THidingObjectDesc::type);
            BindOptional(binding, "global_desc", &THidingObjectDesc::global_desc);
            BindOptional(binding, "on_get_desc", &THidingObjectDesc::on_get_desc);
            BindOptional(binding, "on_get_desc_sprite", &THidingObjectDesc::on_get_desc_sprite);
            // The nested states go through the TStateHidingObjDesc table. The list may be missing
            // altogether, so code must check its size before it picks a state, the first one
            // included.
            BindOptional(binding, "states", &THidingObjectDesc::states);
            BindOptional(binding, "inventory_slot", &THidingObjectDesc::inventory_slot);
            BindOptional(binding, "particle_to_inventory", &THidingObjectDesc::particle_to_inventory);
            BindOptional(binding, "particle_to_inventory_delta",
                         &THidingObjectDesc::particle_to_inventory_delta);
            BindOptional(binding, "particle_combine_objects", &THidingObjectDesc::particle_combine_objects);
            BindOptional(binding, "accept_no_effect", &THidingObjectDesc::accept_no_effect);
            // A combination and its result are two optional entries, so one can be given without
            // the other; the table does not check that they form a pair.
            BindOptional(binding, "inventory_combi", &THidingObjectDesc::inventory_combi);
            BindOptional(binding, "combi_result", &THidingObjectDesc::combi_result);
            // The keys sprite and mask_sprite occur in TStateHidingObjDesc as well. These two
            // belong to the object itself and the others to one of its states; a value given at
            // one level is not copied to the other by these tables.
            BindOptional(binding, "sprite", &THidingObjectDesc::sprite);
            BindOptional(binding, "mask_sprite", &THidingObjectDesc::mask_sprite);
            BindOptional(binding, "to_image_anim", &THidingObjectDesc::to_image_anim);
            BindOptional(binding, "to_shirt_anim", &THidingObjectDesc::to_shirt_anim);
            BindOptional(binding, "animation_descs", &THidingObjectDesc::animation_descs);
            BindOptional(binding, "left_gui_norm_spt", &THidingObjectDesc::left_gui_norm_spt);
            BindOptional(binding, "left_gui_back_spt", &THidingObjectDesc::left_gui_back_spt);
            BindOptional(binding, "animation_base_default", &THidingObjectDesc::animation_base_default);
            BindOptional(binding, "animation_base_block", &THidingObjectDesc::animation_base_block);
            BindOptional(binding, "animation_base_block_ni", &THidingObjectDesc::animation_base_block_ni);
            // Each animation variant has its own optional entry, and the table defines no fallback
            // from one to another. A description that sets only animation leaves
            // animation_selected, animation_block and the rest at their starting values.
            BindOptional(binding, "animation", &THidingObjectDesc::animation);
            BindOptional(binding, "animation_selected", &THidingObjectDesc::animation_selected);
            BindOptional(binding, "animation_block", &THidingObjectDesc::animation_block);
            BindOptional(binding, "animation_block_free", &THidingObjectDesc::animation_block_free);
            BindOptional(binding, "animation_no_image", &THidingObjectDesc::animation_no_image);
            BindOptional(binding, "animation_no_image_free", &THidingObjectDesc::animation_no_image_free);
            BindOptional(binding, "animation_accepted", &THidingObjectDesc::animation_accepted);
            BindOptional(binding, "sprite_silhouette", &THidingObjectDesc::sprite_silhouette);
            BindOptional(binding, "sprite_desc", &THidingObjectDesc::sprite_desc);
            BindOptional(binding, "sprite_path", &THidingObjectDesc::sprite_path);
            BindOptional(binding, "sprite_icon", &THidingObjectDesc::sprite_icon);
            BindOptional(binding, "sprite_icon_add", &THidingObjectDesc::sprite_icon_add);
            BindOptional(binding, "sprite_icon_back", &THidingObjectDesc::sprite_icon_back);
            BindOptional(binding, "drag_spt", &THidingObjectDesc::drag_spt);
            BindOptional(binding, "window_spt", &THidingObjectDesc::window_spt);
            BindOptional(binding, "clip_textures", &THidingObjectDesc::clip_textures);
            BindOptional(binding, "inventory_max_parts", &THidingObjectDesc::inventory_max_parts);
            BindOptional(binding, "complete_inv_obj", &THidingObjectDesc::complete_inv_obj);
            BindOptional(binding, "text_inv_desc", &THidingObjectDesc::text_inv_desc);
            BindOptional(binding, "text_inv_desc_sprite", &THidingObjectDesc::text_inv_desc_sprite);
            BindOptional(binding, "on_get_title", &THidingObjectDesc::on_get_title);
            BindOptional(binding, "parts_names", &THidingObjectDesc::parts_names);
            BindOptional(binding, "general_object_name", &THidingObjectDesc::general_object_name);
            // Required, as is hide_alpha two lines down, although the lines around them are
            // optional. With name and name_desc at the top these are the four entries a
            // description has to supply.
            BindRequired(binding, "layer", &THidingObjectDesc::layer);
            BindOptional(binding, "decor", &THidingObjectDesc::decor);
            BindRequired(binding, "hide_alpha", &THidingObjectDesc::hide_alpha);
            BindOptional(binding, "search_magnifier", &THidingObjectDesc::search_magnifier);
            BindOptional(binding, "part_of_global_obj", &THidingObjectDesc::part_of_global_obj);
            BindOptional(binding, "alternative_font", &THidingObjectDesc::alternative_font);
            BindOptional(binding, "accept_particle", &THidingObjectDesc::accept_particle);
            BindOptional(binding, "money", &THidingObjectDesc::money);
            BindOptional(binding, "fallen_down", &THidingObjectDesc::fallen_down);
            BindOptional(binding, "blocked", &THidingObjectDesc::blocked);
            BindOptional(binding, "hard_blocked", &THidingObjectDesc::hard_blocked);
            BindOptional(binding, "artefact", &THidingObjectDesc::artefact);
            BindOptional(binding, "wall", &THidingObjectDesc::wall);
            BindOptional(binding, "mutex", &THidingObjectDesc::mutex);
            BindOptional(binding, "radius_effect", &THidingObjectDesc::radius_effect);
            BindOptional(binding, "move_particle", &THidingObjectDesc::move_particle);
            BindOptional(binding, "inventory_obj", &THidingObjectDesc::inventory_obj);
            // The needed object can be given singly here or through inventory_need_objects on the
            // next line, and the table accepts both together. The needed and used counts are
            // separate entries too, so one count says nothing about the other.
            BindOptional(binding, "inventory_need_obj", &THidingObjectDesc::inventory_need_obj);
            BindOptional(binding, "inventory_need_objects", &THidingObjectDesc::inventory_need_objects);
            BindOptional(binding, "inventory_need_cnt", &THidingObjectDesc::inventory_need_cnt);
            BindOptional(binding, "inventory_use_cnt", &THidingObjectDesc::inventory_use_cnt);
            // The two limits are independent entries, and nothing in the table compares them; a
            // description that gives one bound leaves the other at its starting value.
            BindOptional(binding, "min_emotion", &THidingObjectDesc::min_emotion);
            BindOptional(binding, "max_emotion", &THidingObjectDesc::max_emotion);
            BindOptional(binding, "text_next_location", &THidingObjectDesc::text_next_location);
            BindOptional(binding, "delta_text_next_location", &THidingObjectDesc::delta_text_next_location);
            BindOptional(binding, "sleep_tiegel", &THidingObjectDesc::sleep_tiegel);
        });
    return &binding;
}

template <> const TiXmlBinding<TGlobalObject>* BindingOf<TGlobalObject>() {
    static MemberTiXmlBinding<TGlobalObject> binding =
        MakeMemberBinding<TGlobalObject>([](MemberTiXmlBinding<TGlobalObject>& binding) {
            // All six entries of a global object are required, unlike in THidingObjectDesc, where
            // sprite is optional. A new entry registered as required would have to be added to
            // every existing global object in the data as well.
            BindRequired(binding, "name", &TGlobalObject::name);
            BindRequired(binding, "name_desc", &TGlobalObject::name_desc);
            BindRequired(binding, "parts", &TGlobalObject::parts);
            BindRequired(binding, "sprite", &TGlobalObject::sprite);
            // Separate from name_desc above: both entries are required, and neither stands in for
            // the other.
            BindRequired(binding, "desc", &TGlobalObject::desc);
            BindRequired(binding, "scores", &TGlobalObject::scores);
        });
    return &binding;
}
