// Loading the drawing parameters and the game parameters from files.
#include "schemas/game_params.h"
#include "support/config_loaders.h"
#include "support/data_xml.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives each test a fresh folder on disk, so files of the same name written by different tests
// cannot meet.
class ConfigFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs a template that ends in six X characters and overwrites them in place with
        // a unique suffix. That is why the pattern is a writable string and folder_ is taken from
        // it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "qel_config_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Returns the full path so that a call can be passed straight to a loader. The name may
    // contain a subfolder, but that folder must exist already, because opening a stream does not
    // create it.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (folder_ / name).string();
        // Binary mode keeps the bytes exactly as given, which the truncated text in the last test
        // needs. The temporary stream is closed at the end of this statement, so the file is
        // complete before a loader opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder_;
};

// The loader looks at elements named Window on the third level and lets each of them set all three
// values. A missing attribute counts as not set, and only the value 1 switches something on:
// fullscreen="2" means windowed, hardware_vertex="2" means false.
TEST_F(ConfigFilesTest, DrawingParamsReadEveryWindowElement) {
    struct Case {
        const char* name;
        const char* xml;
        bool windowed;
        int antialiasing;
        bool hardware;
    } cases[] = {
        {"fullscreen 1", "<a><b><Window fullscreen=\"1\" antialiasing=\"4\" hardware_vertex=\"1\"/></b></a>",
         false, 4, true},
        {"fullscreen 2", "<a><b><Window fullscreen=\"2\" hardware_vertex=\"2\"/></b></a>", true, 0, false},
        {"later window wins",
         "<a><b><Window fullscreen=\"1\"/><Other fullscreen=\"0\"/><Window antialiasing=\"2\"/></b></a>",
         true, 2, false},
        {"name is case-sensitive", "<a><b><window fullscreen=\"1\" antialiasing=\"3\"/></b></a>", false, 7,
         true},
        {"no third level", "<a><b/></a>", false, 7, true},
    };
    // In the case of the later window, the first Window turns windowed off. The second has no
    // fullscreen attribute, so it turns windowed on again, sets antialiasing to 2 and hardware to
    // false. The element called Other changes nothing.
    for (const auto& c : cases) {
        // The starting values differ from what a Window without attributes would give, which is
        // true, 0 and false. A case that still shows 7 at the end therefore proves that no Window
        // was applied.
        TDisplayParams params{false, 7, true};
        // The result tells whether the document could be loaded, not whether a Window was found:
        // it is true even for the text without a third level.
        EXPECT_TRUE(LoadDrawingParams(Write("drawing_params.xml", c.xml).c_str(), params)) << c.name;
        EXPECT_EQ(params.windowed, c.windowed) << c.name;
        EXPECT_EQ(params.antialiasing, c.antialiasing) << c.name;
        EXPECT_EQ(params.hardwareVertexProcessing, c.hardware) << c.name;
    }
}

// The record is default-constructed, so the checks after the failed load also pin its initial
// values: windowed, no antialiasing, no hardware vertex processing.
TEST_F(ConfigFilesTest, MissingDrawingParamsLeaveTheRecord) {
    TDisplayParams params;
    EXPECT_FALSE(LoadDrawingParams((folder_ / "none.xml").string().c_str(), params));
    EXPECT_TRUE(params.windowed);
    EXPECT_EQ(params.antialiasing, 0);
    EXPECT_FALSE(params.hardwareVertexProcessing);
    // A null path is answered with false, like a file that does not exist.
    EXPECT_FALSE(LoadDrawingParams(nullptr, params));
}

// The expected values are numbered by the position of the member. Position 3 gives the integer 30,
// position 4 the float 4.25, position 9 the vector 9, -9.5, and position 23 the text s23. Two
// members read in the wrong order would therefore show each other's number.
TEST(GameParamsFileTest, FixtureFillsEveryMemberInItsPlace) {
    TGameParams p;
    // The data folder comes from a macro that the build defines as a string literal, joined to the
    // rest of the path by the compiler. Nothing below makes sense without the file, hence the
    // fatal check.
    ASSERT_TRUE(LoadGameParams(QEL_TEST_DATA_DIR "/game_params/Game_Param.xml", p));
    EXPECT_EQ(p.default_player_name, "s1");
    EXPECT_EQ(p.random_list, false);
    EXPECT_EQ(p.max_list_profiles, 30);
    // Exact comparison is fine for the floats here: fractions of .25 and .5 have an exact binary
    // form, so reading them from text involves no rounding.
    EXPECT_EQ(p.wait_time_for_game_end, 4.25f);
    EXPECT_EQ(p.default_window_width, 50);
    EXPECT_EQ(p.default_window_height, 60);
    // Flags cannot carry a number, so they alternate: true at odd positions such as 7 and false at
    // even ones such as 8. Neighbouring flags that changed places would be noticed.
    EXPECT_EQ(p.target_iphone, true);
    EXPECT_EQ(p.ios_test, false);
    EXPECT_EQ(p.loading_position, qelVector(9.0f, -9.5f));
    EXPECT_EQ(p.loading_cursor_in_center, false);
    EXPECT_EQ(p.minigames_threaded_load, true);
    EXPECT_EQ(p.no_end_dialog, false);
    EXPECT_EQ(p.only_match3_dlg, true);
    EXPECT_EQ(p.delta_status, qelVector(14.0f, -14.5f));
    EXPECT_EQ(p.vertical_toolbar, true);
    EXPECT_EQ(p.play_logo, false);
    EXPECT_EQ(p.skip_logo_by_lbm, true);
    EXPECT_EQ(p.global_map, false);
    EXPECT_EQ(p.show_object_pickup_dialog, true);
    EXPECT_EQ(p.object_pickup_dialog_mask_test, false);
    EXPECT_EQ(p.object_to_inventory_speed, 21.25f);
    EXPECT_EQ(p.authorize_menu_behavior, false);
    EXPECT_EQ(p.game_name, "s23");
    EXPECT_EQ(p.company, "s24");
    EXPECT_EQ(p.publisher, "s25");
    EXPECT_EQ(p.game_tech_name, "s26");
    EXPECT_EQ(p.black_alpha, 27.25f);
    EXPECT_EQ(p.time_pos, qelVector(28.0f, -28.5f));
    EXPECT_EQ(p.time_particle, "s29");
    EXPECT_EQ(p.time_particle_pos, qelVector(30.0f, -30.5f));
    // Text lists hold two items, a and b, with the position as suffix, which checks the order
    // inside the list as well.
    EXPECT_EQ(p.Bubbles, (std::vector<std::string>{"a31", "b31"}));
    EXPECT_EQ(p.global_map_hint_anim, "s32");
    EXPECT_EQ(p.global_map_hint_spt, "s33");
    EXPECT_EQ(p.pos_anim_hint, qelVector(34.0f, -34.5f));
    EXPECT_EQ(p.pos_spt_hint, qelVector(35.0f, -35.5f));
    EXPECT_EQ(p.hint_exit_from_minigame_default_pos, qelVector(36.0f, -36.5f));
    EXPECT_EQ(p.hint_radius, 37.25f);
    // The nested settings count for one position, 38, and have a series of their own: the volumes
    // run from 71 to 75, and the flags after them alternate.
    EXPECT_EQ(p.default_settings.music_volume, 71);
    EXPECT_EQ(p.default_settings.sound_volume, 72);
    EXPECT_EQ(p.default_settings.sound_effects_volume, 73);
    EXPECT_EQ(p.default_settings.sound_envirinment_volume, 74);
    EXPECT_EQ(p.default_settings.sound_voice_volume, 75);
    EXPECT_EQ(p.default_settings.full_screen, true);
    EXPECT_EQ(p.default_settings.custom_cursor, false);
    EXPECT_EQ(p.default_settings.wide_screen, true);
    EXPECT_EQ(p.particle_to_inventory, "s39");
    EXPECT_EQ(p.movie_name, "s40");
    EXPECT_EQ(p.movie_name_first, "s41");
    EXPECT_EQ(p.music_movie_first_name, "s42");
    EXPECT_EQ(p.music_movie_name, "s43");
    EXPECT_EQ(p.default_continue_pos, qelVector(44.0f, -44.5f));
    EXPECT_EQ(p.bonus_continue_pos, qelVector(45.0f, -45.5f));
    EXPECT_EQ(p.bonus_btn_disabled, false);
    // The size must be right before the two items are indexed. One member is checked in each item,
    // which shows that the second was filled too.
    ASSERT_EQ(p.ThunderStorm.size(), 2u);
    EXPECT_EQ(p.ThunderStorm[0].name, "light_a");
    EXPECT_EQ(p.ThunderStorm[1].pos, qelVector(3.0f, 4.0f));
    EXPECT_EQ(p.life_time_hint_arrow, 48.25f);
    EXPECT_EQ(p.coeff_int_alpha_hint_arrow, 49.25f);
    EXPECT_EQ(p.click_anim_alpha_change_factor, 50.25f);
    EXPECT_EQ(p.Cursors_Anims, (std::vector<std::string>{"a51", "b51"}));
    EXPECT_EQ(p.Cursors_Particles, (std::vector<std::string>{"a52", "b52"}));
    // A list of vectors with a single item, whose x is the position, 53, and whose y is the number
    // after it.
    EXPECT_EQ(p.Cursors_Particles_delta, (std::vector<qelVector>{qelVector(53.0f, 54.0f)}));
    EXPECT_EQ(p.DragObjectTouchYOffset, 540);
    EXPECT_EQ(p.wait_time_skip_line, 55.25f);
    EXPECT_EQ(p.procent_line_int, 56.25f);
    EXPECT_EQ(p.coeff_speed_dialog_open, 57.25f);
    EXPECT_EQ(p.list_particle_accept, "s58");
    EXPECT_EQ(p.free_game_max_count_objs, 590);
    EXPECT_EQ(p.finding_with_lantern_alpha, 600);
    EXPECT_EQ(p.max_false_clicks, 610);
    EXPECT_EQ(p.false_clicks_fx, "s62");
    EXPECT_EQ(p.false_clicks_fx_pos, qelVector(63.0f, -63.5f));
    EXPECT_EQ(p.time_blocked_false_clicks, 64.25f);
    EXPECT_EQ(p.speed_cursor_coeff, 65.25f);
    EXPECT_EQ(p.level_normal_max_clicks, 660);
    EXPECT_EQ(p.level_normal_clicks_fx, "s67");
    EXPECT_EQ(p.level_normal_clicks_fx_pos, qelVector(68.0f, -68.5f));
    EXPECT_EQ(p.level_normal_time_blocked_clicks, 69.25f);
    EXPECT_EQ(p.level_normal_speed_cursor_coeff, 70.25f);
    EXPECT_EQ(p.level_hard_max_clicks, 710);
    EXPECT_EQ(p.level_hard_clicks_fx, "s72");
    EXPECT_EQ(p.level_hard_clicks_fx_pos, qelVector(73.0f, -73.5f));
    EXPECT_EQ(p.level_hard_time_blocked_clicks, 74.25f);
    EXPECT_EQ(p.level_hard_speed_cursor_coeff, 75.25f);
    EXPECT_EQ(p.hint_charge_time, 76.25f);
    EXPECT_EQ(p.first_hint_charge_time, 77.25f);
    EXPECT_EQ(p.delta_hint_anim, qelVector(78.0f, -78.5f));
    EXPECT_EQ(p.allow_hide_object_dialog_by_lbm, true);
    EXPECT_EQ(p.first_inventory_kill, false);
    EXPECT_EQ(p.inventory_type, 810);
    EXPECT_EQ(p.inventory_back_up, false);
    EXPECT_EQ(p.inventory_per_create, (std::vector<std::string>{"a83", "b83"}));
    // This list and the two after it have the same type and similar names. Their x values 84, 85
    // and 86 tell them apart.
    EXPECT_EQ(p.inventory_elements_shift, (std::vector<qelVector>{qelVector(84.0f, 85.0f)}));
    EXPECT_EQ(p.inventory_elements_shift_revert_xo, (std::vector<qelVector>{qelVector(85.0f, 86.0f)}));
    EXPECT_EQ(p.inventory_xcount_elements_shift, (std::vector<qelVector>{qelVector(86.0f, 87.0f)}));
    EXPECT_EQ(p.match3_elements_objects_inventory, (std::vector<std::string>{"a87", "b87"}));
    EXPECT_EQ(p.scale_particle, "s88");
    EXPECT_EQ(p.last_movie_system, true);
    EXPECT_EQ(p.scroll_int_coeff, 90.25f);
    EXPECT_EQ(p.trans_area_ignore_inventory, 910);
    EXPECT_EQ(p.add_to_notebook_particle, "s92");
    EXPECT_EQ(p.notebook_particle_pos, qelVector(93.0f, -93.5f));
    EXPECT_EQ(p.add_to_notebook_anim, "s94");
    EXPECT_EQ(p.notebook_anim_pos, qelVector(95.0f, -95.5f));
    EXPECT_EQ(p.add_to_notebook_anim2, "s96");
    EXPECT_EQ(p.notebook_anim2_pos, qelVector(97.0f, -97.5f));
    EXPECT_EQ(p.anim_notebook_open, "s98");
    EXPECT_EQ(p.anim_notebook_open_pos, qelVector(99.0f, -99.5f));
    EXPECT_EQ(p.anim_notebook_close, "s100");
    EXPECT_EQ(p.anim_notebook_close_pos, qelVector(101.0f, -101.5f));
    EXPECT_EQ(p.add_to_loading_anim, "s102");
    EXPECT_EQ(p.loading_anim_pos, qelVector(103.0f, -103.5f));
    EXPECT_EQ(p.movie_loading, "s104");
    EXPECT_EQ(p.void_click_fx, "s105");
    EXPECT_EQ(p.mini_window_coeff_open, 106.25f);
    // The second page number is the negative of the first, so the sign must survive in integer
    // lists.
    EXPECT_EQ(p.pages_notebook_first, (std::vector<int>{107, -107}));
    EXPECT_EQ(p.particle_menu, "s108");
    EXPECT_EQ(p.particle_menu_pos, qelVector(109.0f, -109.5f));
    EXPECT_EQ(p.particle_get_hint_active, "s110");
    EXPECT_EQ(p.particle_get_hint_no_active, "s111");
    EXPECT_EQ(p.particle_get_hint_pos, qelVector(112.0f, -112.5f));
    EXPECT_EQ(p.particle_get_hint_speed, 113.25f);
    EXPECT_EQ(p.particle_get_hint_turnoff_on_found_item, 1140);
    EXPECT_EQ(p.alpha_kill, true);
    EXPECT_EQ(p.skip_ctrl_match3, false);
    EXPECT_EQ(p.dialog_timeByText_coeff, 117.25f);
    EXPECT_EQ(p.hard_level_dialog, false);
    EXPECT_EQ(p.norm_level_skip_coeff, 119.25f);
    EXPECT_EQ(p.norm_level_hint_coeff, 120.25f);
    // Another nested record with its own numbering: the sides left, top, right and bottom have x
    // from 1 to 4 and y from 11 to 14. Swapped sides show in both numbers, swapped axes in the
    // tens.
    EXPECT_EQ(p.edge_field_mask.use, true);
    EXPECT_EQ(p.edge_field_mask.pos_left, qelVector(1.0f, 11.0f));
    EXPECT_EQ(p.edge_field_mask.pos_top, qelVector(2.0f, 12.0f));
    EXPECT_EQ(p.edge_field_mask.pos_right, qelVector(3.0f, 13.0f));
    EXPECT_EQ(p.edge_field_mask.pos_bottom, qelVector(4.0f, 14.0f));
    // The eight sprite texts repeat their member's name, so a mix-up between a side's plain and
    // _on sprite is readable straight from the failure message.
    EXPECT_EQ(p.edge_field_mask.left_spt, "left_spt_name");
    EXPECT_EQ(p.edge_field_mask.top_spt, "top_spt_name");
    EXPECT_EQ(p.edge_field_mask.right_spt, "right_spt_name");
    EXPECT_EQ(p.edge_field_mask.bottom_spt, "bottom_spt_name");
    EXPECT_EQ(p.edge_field_mask.left_spt_on, "left_spt_on_name");
    EXPECT_EQ(p.edge_field_mask.top_spt_on, "top_spt_on_name");
    EXPECT_EQ(p.edge_field_mask.right_spt_on, "right_spt_on_name");
    EXPECT_EQ(p.edge_field_mask.bottom_spt_on, "bottom_spt_on_name");
    EXPECT_EQ(p.edge_field_mask.camera_coeff, 2.5f);
    EXPECT_EQ(p.edge_field_mask.use_right_button, true);
    EXPECT_EQ(p.list_object_up, false);
    EXPECT_EQ(p.alpha_translate, true);
    EXPECT_EQ(p.drug_no_cursor, false);
    // The outer numbering goes on after the nested record, here with position 125.
    EXPECT_EQ(p.max_visible_elements_rever_xo, 1250);
    EXPECT_EQ(p.global_map_curent_anim, "s126");
    EXPECT_EQ(p.global_map_curent_anim_pos, qelVector(127.0f, -127.5f));
    EXPECT_EQ(p.fallen_counters_coeff, 128.25f);
    EXPECT_EQ(p.fill_artefacts_coeff, 129.25f);
    EXPECT_EQ(p.null_artefacts_coeff, 130.25f);
    EXPECT_EQ(p.alpha_word, 131.25f);
    EXPECT_EQ(p.delay_skip, 132.25f);
    EXPECT_EQ(p.delete_profile, true);
    EXPECT_EQ(p.achiev_dlg_pos, qelVector(134.0f, -134.5f));
    EXPECT_EQ(p.achiev_dlg_y_offset, 1350);
    EXPECT_EQ(p.achiev_dlg_life_time, 136.25f);
    EXPECT_EQ(p.hidden_object_fly, true);
    EXPECT_EQ(p.branding_folder, "s138");
    EXPECT_EQ(p.achievement_new, true);
    EXPECT_EQ(p.delay_play_persdialog, false);
    EXPECT_EQ(p.particle_texture_new, true);
    EXPECT_EQ(p.animation_open_notepad, "s142");
    EXPECT_EQ(p.animation_open_notepad_pos, qelVector(143.0f, -143.5f));
    EXPECT_EQ(p.animation_close_notepad, "s144");
    EXPECT_EQ(p.animation_close_notepad_pos, qelVector(145.0f, -145.5f));
    EXPECT_EQ(p.pause_game_on_menu, false);
    EXPECT_EQ(p.smooth_increase_invobject, true);
    EXPECT_EQ(p.fx_hint_loading_end, "s148");
    // The last member in the reading order. Since it is present, an earlier number left out of the
    // fixture would read 0 here and not its initial value.
    EXPECT_EQ(p.pos_fx_hint_loading_end, qelVector(149.0f, -149.5f));
}

// The root must be called Game_Params letter for letter: neither the lower-case name nor the one
// with a further underscore at the end is accepted. A text with just a declaration and a comment
// has no root element at all and is refused as well.
TEST_F(ConfigFilesTest, RootNameMustMatchExactly) {
    const char* refused[] = {"<game_params><black_alpha>1</black_alpha></game_params>",
                             "<Game_Params_><black_alpha>1</black_alpha></Game_Params_>",
                             "<?xml version=\"1.0\" ?><!-- nothing -->", ""};
    for (const char* xml : refused) {
        TGameParams p;
        EXPECT_FALSE(LoadGameParams(Write("Game_Param.xml", xml).c_str(), p)) << xml;
        // The refused texts with a root set black_alpha to 1. Finding the initial 128 shows that
        // the root is checked before any member is read.
        EXPECT_EQ(p.black_alpha, 128.0f) << xml;
        EXPECT_TRUE(p.global_map) << xml;
    }
}

TEST_F(ConfigFilesTest, MissingFileKeepsTheInitialValues) {
    TGameParams p;
    // Here the folder Data does not exist either, so the path already fails before its last part.
    EXPECT_FALSE(LoadGameParams((folder_ / "Data/Game_Param.xml").string().c_str(), p));
    EXPECT_EQ(p.black_alpha, 128.0f);
    EXPECT_FALSE(LoadGameParams(nullptr, p));
}

// pos_fx_hint_loading_end is the last member in the reading order. Finding it alone means that all
// members before it were skipped, and skipped members are reset to zero: global_map goes from true
// to false and black_alpha from 128 to 0.
TEST_F(ConfigFilesTest, OnlyTheLastMemberResetsTheEarlierOnes) {
    TGameParams p;
    EXPECT_TRUE(LoadGameParams(Write("Game_Param.xml", "<?xml version=\"1.0\" ?>\n<Game_Params>\n"
                                                       "  <pos_fx_hint_loading_end><x>10</x><y>20</y>"
                                                       "</pos_fx_hint_loading_end>\n</Game_Params>\n")
                                   .c_str(),
                               p));
    EXPECT_FALSE(p.global_map);
    EXPECT_EQ(p.black_alpha, 0.0f);
    EXPECT_EQ(p.achiev_dlg_y_offset, 0);
    EXPECT_EQ(p.pos_fx_hint_loading_end, qelVector(10.0f, 20.0f));
}

TEST_F(ConfigFilesTest, EmptyRootKeepsDefaultsAndTheResultIgnoresMemberFailures) {
    TGameParams p;
    // No member is found, so nothing counts as skipped and nothing is reset. An empty root leaves
    // the record as it was built, while a root with one late member clears most of it.
    EXPECT_TRUE(LoadGameParams(Write("Game_Param.xml", "<Game_Params></Game_Params>").c_str(), p));
    EXPECT_EQ(p.black_alpha, 128.0f);
    EXPECT_EQ(p.achiev_dlg_life_time, 4.0f);

    // A nested record missing a required member fails the read; the loader still reports the root.
    TGameParams q;
    // default_settings comes after black_alpha in the reading order. Meeting it first resets
    // black_alpha from 128 to 0, and the 5 that follows in the text is not taken. The nested
    // record then fails because sound_volume stands there without the members it needs.
    EXPECT_TRUE(LoadGameParams(Write("Game_Param.xml",
                                     "<Game_Params><default_settings><sound_volume>1</sound_volume>"
                                     "</default_settings><black_alpha>5</black_alpha></Game_Params>")
                                   .c_str(),
                               q));
    EXPECT_EQ(q.default_settings.sound_volume, 0);
    EXPECT_EQ(q.black_alpha, 0.0f);
}

TEST_F(ConfigFilesTest, GlobalRecordIsTheDefaultTarget) {
    // The load below writes into the global record that other tests in the program may also use,
    // so its contents are copied first and put back at the end.
    TGameParams saved = g_GameParams;
    // The second argument is left out, which makes g_GameParams the target.
    EXPECT_TRUE(LoadGameParams(Write("Game_Param.xml", "<Game_Params><max_list_profiles>3</max_list_profiles>"
                                                       "</Game_Params>")
                                   .c_str()));
    // These checks are the non-fatal kind on purpose of order: a fatal one would return from the
    // test before the global record is restored.
    EXPECT_EQ(g_GameParams.max_list_profiles, 3);
    EXPECT_EQ(g_GameParams.default_player_name, "");
    g_GameParams = saved;
}

TEST_F(ConfigFilesTest, DataPathsAreFoundWhateverTheirCaseAndSeparators) {
    // Write does not create folders, so Data has to exist before the first file goes into it.
    std::filesystem::create_directories(folder_ / "Data");
    Write("Data/Game_Param.xml", "<Game_Params><max_list_profiles>4</max_list_profiles></Game_Params>");
    TGameParams p;
    // The file was written as Data/Game_Param.xml and is asked for with backslashes, a lower-case
    // folder and an upper-case name. On a case-sensitive file system it can be found only if the
    // loader matches the path loosely.
    EXPECT_TRUE(LoadGameParams((folder_.string() + "\\data\\GAME_PARAM.xml").c_str(), p));
    EXPECT_EQ(p.max_list_profiles, 4);

    Write("Data/drawing_params.xml", "<a><b><Window fullscreen=\"1\"/></b></a>");
    TDisplayParams display;
    // A second loader follows the same path rule. The record starts as windowed, so the false
    // checked below can come only from the fullscreen="1" in the file.
    EXPECT_TRUE(LoadDrawingParams((folder_.string() + "/DATA/Drawing_Params.XML").c_str(), display));
    EXPECT_FALSE(display.windowed);
}

TEST_F(ConfigFilesTest, DiskFileOrVfsLoadsAWholeDocument) {
    TiXmlDocument document;
    // The loader fills a document owned by the caller, which must outlive the elements taken from
    // it.
    EXPECT_TRUE(LoadXmlData(Write("doc.xml", "<a><b/></a>").c_str(), document));
    // Fatal, because the next line dereferences the root. For an element, Value returns the tag
    // name.
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->Value(), "a");
    // A separate document keeps the failed load apart from the one that has already been filled.
    TiXmlDocument missing;
    EXPECT_FALSE(LoadXmlData((folder_ / "missing.xml").string().c_str(), missing));
}

TEST_F(ConfigFilesTest, DeeplyNestedOrTruncatedConfigurationFilesAreRefused) {
    // A hundred thousand opening tags without a closing one. A parser that calls itself for each
    // level could use up the stack on such a text, so it must be refused before it gets that deep.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<Window>";
    // The length is given explicitly: 6 characters for the declaration, 13 for the root tag and 1
    // for the byte F0 make 20. In UTF-8, F0 opens a sequence of four bytes, so the text ends in
    // the middle of a character.
    const std::string texts[] = {"<Game_Params>" + deep, std::string("<?xml><Game_Params>\xF0", 20)};
    for (const std::string& text : texts) {
        TGameParams params;
        // A marker set before the load. If the refused text had reset or partly filled the record,
        // the 9 would be gone; the 5 in the display record below serves the same purpose.
        params.max_list_profiles = 9;
        EXPECT_FALSE(LoadGameParams(Write("params.xml", text).c_str(), params));
        EXPECT_EQ(params.max_list_profiles, 9);
        TDisplayParams display;
        display.antialiasing = 5;
        // The prefix supplies the two outer levels that a drawing parameter file has above its
        // Window elements. Both elements stay open, so the text is incomplete for this loader as
        // well.
        EXPECT_FALSE(LoadDrawingParams(Write("drawing.xml", "<a><b>" + text).c_str(), display));
        EXPECT_EQ(display.antialiasing, 5);
    }
}

} // namespace
