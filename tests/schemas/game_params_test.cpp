// Game parameters: initial values, member list and the reading rules as the data relies on them.
#include "schemas/game_params.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

// Element names of every member of the game parameters, in file order.
const char* const kGameParamElements[] = {
    "default_player_name",
    "random_list",
    "max_list_profiles",
    "wait_time_for_game_end",
    "default_window_width",
    "default_window_height",
    "target_iphone",
    "ios_test",
    "loading_position",
    "loading_cursor_in_center",
    "minigames_threaded_load",
    "no_end_dialog",
    "only_match3_dlg",
    "delta_status",
    "vertical_toolbar",
    "play_logo",
    "skip_logo_by_lbm",
    "global_map",
    "show_object_pickup_dialog",
    "object_pickup_dialog_mask_test",
    "object_to_inventory_speed",
    "authorize_menu_behavior",
    "game_name",
    "company",
    "publisher",
    "game_tech_name",
    "black_alpha",
    "time_pos",
    "time_particle",
    "time_particle_pos",
    "Bubbles",
    "global_map_hint_anim",
    "global_map_hint_spt",
    "pos_anim_hint",
    "pos_spt_hint",
    "hint_exit_from_minigame_default_pos",
    "hint_radius",
    "default_settings",
    "particle_to_inventory",
    "movie_name",
    "movie_name_first",
    "music_movie_first_name",
    "music_movie_name",
    "default_continue_pos",
    "bonus_continue_pos",
    "bonus_btn_disabled",
    "ThunderStorm",
    "life_time_hint_arrow",
    "coeff_int_alpha_hint_arrow",
    "click_anim_alpha_change_factor",
    "Cursors_Anims",
    "Cursors_Particles",
    "Cursors_Particles_delta",
    "DragObjectTouchYOffset",
    "wait_time_skip_line",
    "procent_line_int",
    "coeff_speed_dialog_open",
    "list_particle_accept",
    "free_game_max_count_objs",
    "finding_with_lantern_alpha",
    "max_false_clicks",
    "false_clicks_fx",
    "false_clicks_fx_pos",
    "time_blocked_false_clicks",
    "speed_cursor_coeff",
    "level_normal_max_clicks",
    "level_normal_clicks_fx",
    "level_normal_clicks_fx_pos",
    "level_normal_time_blocked_clicks",
    "level_normal_speed_cursor_coeff",
    "level_hard_max_clicks",
    "level_hard_clicks_fx",
    "level_hard_clicks_fx_pos",
    "level_hard_time_blocked_clicks",
    "level_hard_speed_cursor_coeff",
    "hint_charge_time",
    "first_hint_charge_time",
    "delta_hint_anim",
    "allow_hide_object_dialog_by_lbm",
    "first_inventory_kill",
    "inventory_type",
    "inventory_back_up",
    "inventory_per_create",
    "inventory_elements_shift",
    "inventory_elements_shift_revert_xo",
    "inventory_xcount_elements_shift",
    "match3_elements_objects_inventory",
    "scale_particle",
    "last_movie_system",
    "scroll_int_coeff",
    "trans_area_ignore_inventory",
    "add_to_notebook_particle",
    "notebook_particle_pos",
    "add_to_notebook_anim",
    "notebook_anim_pos",
    "add_to_notebook_anim2",
    "notebook_anim2_pos",
    "anim_notebook_open",
    "anim_notebook_open_pos",
    "anim_notebook_close",
    "anim_notebook_close_pos",
    "add_to_loading_anim",
    "loading_anim_pos",
    "movie_loading",
    "void_click_fx",
    "mini_window_coeff_open",
    "pages_notebook_first",
    "particle_menu",
    "particle_menu_pos",
    "particle_get_hint_active",
    "particle_get_hint_no_active",
    "particle_get_hint_pos",
    "particle_get_hint_speed",
    "particle_get_hint_turnoff_on_found_item",
    "alpha_kill",
    "skip_ctrl_match3",
    "dialog_timeByText_coeff",
    "hard_level_dialog",
    "norm_level_skip_coeff",
    "norm_level_hint_coeff",
    "edge_field_mask",
    "list_object_up",
    "alpha_translate",
    "drug_no_cursor",
    "max_visible_elements_rever_xo",
    "global_map_curent_anim",
    "global_map_curent_anim_pos",
    "fallen_counters_coeff",
    "fill_artefacts_coeff",
    "null_artefacts_coeff",
    "alpha_word",
    "delay_skip",
    "delete_profile",
    "achiev_dlg_pos",
    "achiev_dlg_y_offset",
    "achiev_dlg_life_time",
    "hidden_object_fly",
    "branding_folder",
    "achievement_new",
    "delay_play_persdialog",
    "particle_texture_new",
    "animation_open_notepad",
    "animation_open_notepad_pos",
    "animation_close_notepad",
    "animation_close_notepad_pos",
    "pause_game_on_menu",
    "smooth_increase_invobject",
    "fx_hint_loading_end",
    "pos_fx_hint_loading_end",
};

// BindingOf hands out a more general type, and the cast to the member table is not checked at run
// time. It holds only as long as TGameParams is bound through a member table; a record bound in
// another way must not be cast like this.
const MemberTiXmlBinding<TGameParams>& GameParamsBinding() {
    return *static_cast<const MemberTiXmlBinding<TGameParams>*>(BindingOf<TGameParams>());
}

// Reads straight from the root element without comparing its name. The text must parse to a
// document with a root element, because the root is dereferenced at once. The result is the
// reader's success, and params may have been partly changed even when it is false, which the
// failing case below relies on.
bool ReadParams(const char* xml, TGameParams& params) {
    TiXmlDocument doc;
    doc.Parse(xml);
    return ReadXmlStruct(*doc.RootElement(), params);
}

// These values are what the reading tests below measure against: a member that starts at something
// other than 0 shows whether a read left it alone or emptied it. The floats are compared exactly,
// which works because both sides are the same constants with no arithmetic between them.
TEST(GameParamsTest, ConstructorSetsTheInitialValues) {
    TGameParams p;
    EXPECT_TRUE(p.global_map);
    EXPECT_EQ(p.black_alpha, 128.0f);
    EXPECT_EQ(p.object_to_inventory_speed, 1.3f);
    EXPECT_EQ(p.click_anim_alpha_change_factor, 300.0f);
    EXPECT_EQ(p.coeff_speed_dialog_open, 250.0f);
    EXPECT_EQ(p.finding_with_lantern_alpha, 255);
    EXPECT_EQ(p.mini_window_coeff_open, 200.0f);
    EXPECT_EQ(p.particle_get_hint_speed, 200.0f);
    EXPECT_EQ(p.dialog_timeByText_coeff, 0.1f);
    EXPECT_EQ(p.norm_level_skip_coeff, 1.0f);
    EXPECT_EQ(p.norm_level_hint_coeff, 1.0f);
    EXPECT_EQ(p.alpha_word, 128.0f);
    EXPECT_EQ(p.fallen_counters_coeff, 1.0f);
    EXPECT_EQ(p.achiev_dlg_y_offset, 10);
    EXPECT_EQ(p.achiev_dlg_life_time, 4.0f);
    // From here on the members start at zero or empty, so for them a read that resets the member
    // and one that never reaches it give the same result.
    EXPECT_EQ(p.default_window_width, 0);
    EXPECT_EQ(p.default_window_height, 0);
    EXPECT_EQ(p.max_list_profiles, 0);
    EXPECT_EQ(p.wait_time_for_game_end, 0.0f);
    EXPECT_EQ(p.hint_charge_time, 0.0f);
    EXPECT_FALSE(p.edge_field_mask.use);
    EXPECT_FALSE(p.edge_field_mask.use_right_button);
    EXPECT_EQ(p.edge_field_mask.camera_coeff, 0.0f);
    EXPECT_TRUE(p.edge_field_mask.bottom_spt_on.empty());
    // Neither this pointer nor cursor_anim_ids below has an element in the member lists of this
    // test, so their starting state comes from construction and not from the data.
    EXPECT_EQ(p.edge_field_mask.left_sprite, nullptr);
    EXPECT_EQ(p.default_settings.music_volume, 0);
    EXPECT_TRUE(p.cursor_anim_ids.empty());
}

// The order is tested as well as the names, because it has meaning to the reader: an absent member
// is emptied or kept depending on whether a later member of the table is present. Moving an entry
// therefore changes how existing files are read, and the list above must move with it.
TEST(GameParamsTest, EveryMemberIsOptionalAndInFileOrder) {
    const auto& binding = GameParamsBinding();
    // Stops the test when the counts differ, since the loop runs to the table's count and would
    // otherwise index past the end of the name array.
    ASSERT_EQ(binding.MemberCount(), std::size(kGameParamElements));
    for (std::size_t i = 0; i < binding.MemberCount(); ++i) {
        // Compares the characters, not the pointers, and so includes the case of the letters,
        // although members are matched ignoring case.
        EXPECT_STREQ(binding.Member(i).Tag(0), kGameParamElements[i]) << "member " << i;
        // The whole flags value is compared, so a further bit set beside this one fails too.
        EXPECT_EQ(binding.Member(i).flags, 1u) << kGameParamElements[i];
    }
}

// Unlike the game parameters, the nested records may have required members, and a missing one
// fails the read of the whole file, as the "default_settings" case below shows. The casts need
// these records to be bound through member tables, as in GameParamsBinding.
TEST(GameParamsTest, NestedRecordsDeclareTheirRequiredMembers) {
    struct Expected {
        const char* name;
        bool optional;
    };
    // Three of the eight are required: "music_volume", "full_screen" and "custom_cursor". As the
    // first of them opens the record, a "default_settings" without it fails before any volume is
    // read.
    const Expected settings[] = {{"music_volume", false},        {"sound_volume", true},
                                 {"sound_effects_volume", true}, {"sound_envirinment_volume", true},
                                 {"sound_voice_volume", true},   {"full_screen", false},
                                 {"custom_cursor", false},       {"wide_screen", true}};
    const auto& s = *static_cast<const MemberTiXmlBinding<TDefSettings>*>(BindingOf<TDefSettings>());
    ASSERT_EQ(s.MemberCount(), std::size(settings));
    for (std::size_t i = 0; i < s.MemberCount(); ++i) {
        EXPECT_STREQ(s.Member(i).Tag(0), settings[i].name);
        EXPECT_EQ(s.Member(i).IsOptional(), settings[i].optional) << settings[i].name;
    }
    const char* const mask[] = {"use",           "pos_left",     "pos_top",         "pos_right",
                                "pos_bottom",    "left_spt",     "top_spt",         "right_spt",
                                "bottom_spt",    "left_spt_on",  "top_spt_on",      "right_spt_on",
                                "bottom_spt_on", "camera_coeff", "use_right_button"};
    const auto& m = *static_cast<const MemberTiXmlBinding<TEdgeFieldMask>*>(BindingOf<TEdgeFieldMask>());
    // As above, a differing count must end the test before the loop indexes the expected names.
    ASSERT_EQ(m.MemberCount(), std::size(mask));
    for (std::size_t i = 0; i < m.MemberCount(); ++i) {
        EXPECT_STREQ(m.Member(i).Tag(0), mask[i]);
        // With every member optional, a mask element may give just the parts it needs, as the list
        // test below does with "use" and "camera_coeff".
        EXPECT_TRUE(m.Member(i).IsOptional());
    }
    const auto& t =
        *static_cast<const MemberTiXmlBinding<TThunderStormAuthorize>*>(BindingOf<TThunderStormAuthorize>());
    // The count is asserted first so that asking for members 0 and 1 is valid.
    ASSERT_EQ(t.MemberCount(), 2u);
    EXPECT_FALSE(t.Member(0).IsOptional());
    EXPECT_FALSE(t.Member(1).IsOptional());
}

// With no child elements there is no later member to make the reader pass over anything, so
// nothing is emptied, and as all members are optional the read counts as a success.
TEST(GameParamsTest, EmptyElementKeepsEveryInitialValue) {
    TGameParams p;
    EXPECT_TRUE(ReadParams("<Game_Params/>", p));
    EXPECT_TRUE(p.global_map);
    EXPECT_EQ(p.black_alpha, 128.0f);
    EXPECT_EQ(p.achiev_dlg_life_time, 4.0f);
}

// The given element is the last entry of the table, so every other member counts as absent before
// a present one and takes the empty value: global_map goes from true to false, black_alpha from
// 128 to 0 and achiev_dlg_life_time from 4 to 0. One element appended at the end of a file can
// therefore wipe out all the initial values that file relied on.
TEST(GameParamsTest, OnlyTheLastMemberResetsEveryEarlierOne) {
    TGameParams p;
    EXPECT_TRUE(ReadParams("<Game_Params><pos_fx_hint_loading_end><x>5</x><y>6</y></pos_fx_hint_loading_end>"
                           "</Game_Params>",
                           p));
    EXPECT_FALSE(p.global_map);
    EXPECT_EQ(p.black_alpha, 0.0f);
    EXPECT_EQ(p.finding_with_lantern_alpha, 0);
    EXPECT_EQ(p.achiev_dlg_life_time, 0.0f);
    EXPECT_EQ(p.pos_fx_hint_loading_end, qelVector(5.0f, 6.0f));
}

// Shows both sides of the rule in one read. "black_alpha" stands between the two given members in
// the table, so it falls from 128 to 0, while "click_anim_alpha_change_factor" comes after
// "time_pos", the last one given, and keeps its initial 300.
TEST(GameParamsTest, MissingMemberBeforeALaterOneTakesTheEmptyValue) {
    TGameParams p;
    EXPECT_TRUE(ReadParams("<Game_Params><global_map>1</global_map><time_pos><x>1</x><y>2</y></time_pos>"
                           "</Game_Params>",
                           p));
    EXPECT_TRUE(p.global_map);
    EXPECT_EQ(p.black_alpha, 0.0f);
    EXPECT_EQ(p.time_pos, qelVector(1.0f, 2.0f));
    EXPECT_EQ(p.click_anim_alpha_change_factor, 300.0f);
}

TEST(GameParamsTest, FailingNestedRecordStopsTheRead) {
    // "default_settings" there without its required "music_volume": kept, the read fails there and every
    // later member keeps its value.
    TGameParams p;
    // Both values are set to something neither the constructor nor an empty value would give.
    // music_volume starts at 0, so without the 70 a kept value could not be told from a reset one;
    // 42 differs from both the initial 300 and the empty 0.
    p.default_settings.music_volume = 70;
    p.click_anim_alpha_change_factor = 42.0f;
    EXPECT_FALSE(
        ReadParams("<Game_Params><hint_radius>3</hint_radius><default_settings><sound_volume>5</sound_volume>"
                   "<full_screen>1</full_screen><custom_cursor>1</custom_cursor></default_settings>"
                   "<movie_name>m</movie_name><black_alpha>9</black_alpha></Game_Params>",
                   p));
    // A failing read does not undo what came before it: "hint_radius" precedes "default_settings"
    // in the table and keeps the 3 it was given.
    EXPECT_EQ(p.hint_radius, 3.0f);
    EXPECT_EQ(p.default_settings.music_volume, 70);
    // The text does give 5, but "sound_volume" comes after the missing "music_volume" in the
    // nested table, so the read has already ended and the initial 0 remains.
    EXPECT_EQ(p.default_settings.sound_volume, 0);
    // "movie_name" comes after the failing record in the table, so its "m" is not taken although
    // the element is there.
    EXPECT_TRUE(p.movie_name.empty());
    EXPECT_EQ(p.click_anim_alpha_change_factor, 42.0f);
}

// The item elements have different names by list: "desc" for the records, "action" for strings and
// "qel_vector" for vectors. The elements stand in table order, with gaps such as
// "Cursors_Particles" between them, which the reader passes over.
TEST(GameParamsTest, ListsAndNestedRecordsAreRead) {
    TGameParams p;
    EXPECT_TRUE(
        ReadParams("<Game_Params><ThunderStorm size=\"1\"><desc><name>flash</name><pos><x>1</x><y>2</y></pos>"
                   "</desc></ThunderStorm><Cursors_Anims size=\"2\"><action>a</action><action>b</action>"
                   "</Cursors_Anims><Cursors_Particles_delta size=\"1\"><qel_vector><x>3</x><y>4</y>"
                   "</qel_vector></Cursors_Particles_delta><edge_field_mask><use>1</use>"
                   "<camera_coeff>2</camera_coeff></edge_field_mask></Game_Params>",
                   p));
    // Ends the test on a wrong size, because the next line reads the first item; the same holds
    // for the vector list below. The string list is compared as a whole and needs no such guard.
    ASSERT_EQ(p.ThunderStorm.size(), 1u);
    EXPECT_EQ(p.ThunderStorm[0].name, "flash");
    EXPECT_EQ(p.Cursors_Anims, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(p.Cursors_Particles_delta.size(), 1u);
    EXPECT_EQ(p.Cursors_Particles_delta[0], qelVector(3.0f, 4.0f));
    EXPECT_TRUE(p.edge_field_mask.use);
    EXPECT_EQ(p.edge_field_mask.camera_coeff, 2.0f);
    // "left_spt" lies between the two given mask members, so it is passed over inside the nested
    // record and ends up empty, by the same rule as in the outer one.
    EXPECT_TRUE(p.edge_field_mask.left_spt.empty());
}

} // namespace
