// A location's description "main.xml": player blocks, sub-locations and their games, with the records
// a game holds (sub-games, activation lists, find-and-open pairs, inventory endings) and the prompts.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/conversations.h"
#include "schemas/game_params.h"
#include "schemas/maps.h"
#include "schemas/shared_values.h"
#include "xmlbind/compact_list.h"
#include "xmlbind/compact_text.h"
#include "xmlbind/xmlbind.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CBaseGame;

// The folder of the data tree under which the locations live, one folder each.
constexpr const char* kLocationsFolder = "data/Maps/";

// A world object named in an activation, iteration or acceptance list.
struct TActivateObj {
    std::string type;
    int game_n = -1;
    int special_iter = -1;
};

// The look of the mini-game window a sub-game opens in.
struct TSubGameBlock {
    std::string unique_name;
    std::string back_spt;
    CompactText back_spt_mask;
    CompactText back_over_spt;
    CompactText back_over_mg_special_spt;
    CompactText spt_back_minigame;
    CompactText blur_back_spt;
    CompactText button_spt_active;
    CompactText button_spt_over;
    CompactText button_spt_press;
    CompactText button_spt_disable;
    CompactText button_spt_maska;
    CompactText button_skip_spt_active;
    CompactText button_skip_spt_over;
    CompactText button_skip_spt_press;
    CompactText button_skip_spt_disable;
    qelVector window_pos;
    qelVector button_delta;
    qelVector button_skip_delta;
    int category_mutex = 0;
};

// A game opened by a click on a world object of another game.
struct TSubGameDesc {
    std::string clk_object;
    bool inventory_link = false;
    int game = -1;
    int sublocation = -1;
    int state = 0;
    CompactText particle;
    qelVector delta_pos;
    bool mini_window = false;
    TSubGameBlock sub_game_block;
    CompactList<TActivateObj> activated_objects;
    CompactList<TActivateObj> iterate_objects;
    qelVector starting_origin_shift;
    qelVector special_scale_delta;
    bool only_cursor = false;
};

// An object to find and the object it opens.
struct TBlockFindOpen {
    std::string find;
    std::string open;
    std::string empty_click_text;
    std::string find_click_text;
    std::string open_click_text;
    std::string particle;
    qelVector dlg_pos;
};

// Inventory objects handed out (or taken away) when a game is finished.
struct TInventoryFinish {
    CompactText image;
    qelVector delta_obj;
    CompactList<std::string> list;
    CompactText title_text;
    CompactText desc_text;
};

// One prompt of a player block's prompt file (root "Promts", a bare list).
struct TPromt {
    std::string token;
    std::string caption;
    std::string text;
    qelVector position{50.0f, 50.0f};
};

// One playable screen of a sub-location. Members carry their element names.
struct TGame {
    int n = 0;
    int starting_default_game_n = -1;
    int return_to_game_n = -1;
    float time_wait_end = 0.0f;
    int next_game = 0;
    std::string unique_name;
    int sub_game_translate = -1;
    CompactText title_game;
    CompactText declaration_game;
    int level_time = 0;
    std::string path;
    CompactText path_inside;
    CompactText path_top;
    CompactText game_name;
    float mini_game_wait_time = 0.0f;
    CompactText hint_dialog;
    float back_width = 1024.0f;
    float back_height = 768.0f;
    CompactText mask_exit;
    qelVector mask_exit_pos;
    std::vector<std::string> Backgrounds;
    int inventory_state = 0;
    TSoundArray SoundsBack;
    CompactText game_cursor;
    CompactText minigame_cursor;
    CompactText dialog_before;
    CompactText dialog_after;
    CompactList<std::string> comics;
    int game_type = 0;
    int game_time = 10;
    std::vector<std::string> game_params;
    std::vector<std::string> game_behavior;
    CompactText helper_game_number;
    CompactList<std::string> inventory_start;
    CompactText game_capiton;
    CompactText game_desc;
    CompactText game_desc_local;
    CompactText game_desc_local_inside;
    CompactText game_desc_local_top;
    CompactText game_name_desc_global;
    CompactList<TSubGameDesc> subgames;
    CompactList<TBlockFindOpen> find_open_objects;
    CompactText hint_path_name;
    CompactText hint_path_res;
    CompactText wind_name;
    TInventoryFinish inventory_finish;
    TInventoryFinish kill_inventory;
    CompactText final_image;
    CompactList<TActivateObj> pre_activated_objects;
    CompactList<TActivateObj> pre_iterated_objects;
    CompactList<TActivateObj> pre_accepted_objects;
    CompactList<TActivateObj> activated_objects;
    CompactList<TActivateObj> iterated_objects;
    CompactList<TActivateObj> accepted_objects;
    CompactText game_desc_cheat;
    // Every game starts with the game-wide default exit position, so the parameters load first.
    qelVector exit_pos = g_GameParams.hint_exit_from_minigame_default_pos;
    float exit_pos_angle = 0.0f;
    CompactText sprite_win;
    qelVector pos_sprite_win;
    float time_win = 0.0f;
    CompactText particle_win;
    qelVector pos_particle_win;

    // The flags side by side (bound in their file order): among the texts each would take a word.
    bool Location = false;
    bool in_lab = false;
    bool no_active_continue = false;
    bool disable_lab = false;
    bool alone_game = false;
    bool sub_game = false;
    bool palette_on = false;
    bool disable_hint = false;
    // Run-time: the copy of "path" the location loader keeps as the game's file name, and the game
    // object running this record (null while none).
    std::string file_name;
    CBaseGame* running_game = nullptr;
    // Run-time: the numbers of the games played on the way through this one, restored with its saved
    // state.
    CompactSet<int> game_numbers;
};

// One sub-location: its number, its opening conditions and its games.
struct TSubLocation {
    int n = -1;
    int player_index = 0;
    bool enable_default = true;
    std::vector<int> enable_dependes;
    std::vector<std::string> enable_work_dependes;
    std::vector<TGame> Games;
    std::string game_data;

    // Run-time: 1 once the location loader has found opening dependencies.
    int dependency_state = 0;
    // Run-time: both set when the sub-location's last game ends; the saved state of the sub-location copies
    // them, and the location map marks a spot whose saved state has the first one.
    unsigned char finished_flag_a = 0;
    unsigned char finished_flag_b = 0;

    // The first game with number n, or null.
    TGame* FindGame(int number);
    const TGame* FindGame(int number) const;
};

// The part of a location that belongs to one playable character.
struct TPlayerBlockDesc {
    std::string Name;
    int player_index = 0;
    std::string global_map;
    std::string Promts;
    int game_time = 0;
    std::vector<std::string> comics;
    std::vector<std::string> comics_end;
    std::string splash_title;
    std::string splash_desc;
    float splash_time = 0.0f;
    int Default_SubLocation = 0;
    int Default_Game = 0;
    int start_game = 0;

    // Run-time: the block's two character-dialogue sets, the rooms read from "global_map" (null until
    // read; blocks that name the same file share one copy) and the prompts read from "Promts".
    std::array<TPersDialogs, 2> pers_dialogs;
    std::shared_ptr<TGlobalRoomDesc> rooms;
    std::vector<TPromt> promts;
};

// A location's "main.xml" (read from its first element whatever its name).
struct TLocation {
    std::string TechName;
    std::string Resources;
    std::string LevelSpritesPath;
    std::vector<std::string> MusicArray;
    std::vector<float> PauseMusicArray;
    std::vector<TPlayerBlockDesc> Players_Desc_Blocks;
    std::vector<TSubLocation> Location;

    // Run-time: set once the end of a game marked "in_lab" has opened the laboratory in this location.
    bool laboratory_opened = false;

    // The first block whose player_index matches, or null.
    TPlayerBlockDesc* FindPlayerBlock(int playerIndex);
    const TPlayerBlockDesc* FindPlayerBlock(int playerIndex) const;
    // The first sub-location with number n, or null.
    TSubLocation* FindSubLocation(int number);
    const TSubLocation* FindSubLocation(int number) const;
};

template <> const TiXmlBinding<TActivateObj>* BindingOf<TActivateObj>();
template <> const TiXmlBinding<TSubGameBlock>* BindingOf<TSubGameBlock>();
template <> const TiXmlBinding<TSubGameDesc>* BindingOf<TSubGameDesc>();
template <> const TiXmlBinding<TBlockFindOpen>* BindingOf<TBlockFindOpen>();
template <> const TiXmlBinding<TInventoryFinish>* BindingOf<TInventoryFinish>();
template <> const TiXmlBinding<TPromt>* BindingOf<TPromt>();
template <> const TiXmlBinding<TGame>* BindingOf<TGame>();
template <> const TiXmlBinding<TSubLocation>* BindingOf<TSubLocation>();
template <> const TiXmlBinding<TPlayerBlockDesc>* BindingOf<TPlayerBlockDesc>();
template <> const TiXmlBinding<TLocation>* BindingOf<TLocation>();

template <> struct XmlItemTag<TActivateObj> { static constexpr const char* value = "object"; };
template <> struct XmlItemTag<TSubGameDesc> { static constexpr const char* value = "subgame"; };
template <> struct XmlItemTag<TBlockFindOpen> { static constexpr const char* value = "block"; };
template <> struct XmlItemTag<TPromt> { static constexpr const char* value = "promt"; };
template <> struct XmlItemTag<TGame> { static constexpr const char* value = "Game"; };
template <> struct XmlItemTag<TSubLocation> { static constexpr const char* value = "SubLocation"; };
template <> struct XmlItemTag<TPlayerBlockDesc> { static constexpr const char* value = "block"; };
