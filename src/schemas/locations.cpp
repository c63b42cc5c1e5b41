// Binding declarations of a location, its player blocks, sub-locations and games, and the prompt list;
// the lookups by number.
#include "schemas/locations.h"

// Maps the XML elements of a location tree to record members and finds records in the loaded tree
// by number. Each BindingOf specialisation describes one record type, and the types nest: a
// location holds player blocks and sub-locations, and a sub-location holds games. After loading, a
// caller goes down the same path, from TLocation::FindSubLocation to TSubLocation::FindGame,
// testing for null at each step. The look-ups share one linear search and return pointers into the
// vectors themselves, so the tree must outlive those pointers and its vectors must not be resized
// while they are in use.
template <> const TiXmlBinding<TActivateObj>* BindingOf<TActivateObj>() {
    // Built on the first call and reused afterwards, so it does not depend on the order in which
    // global objects are constructed. The lambda's parameter has the same name as this static and
    // hides it; the lambda must work on the parameter, since the static is still being initialised
    // when MakeMemberBinding is called. The other bindings below follow the same pattern.
    static MemberTiXmlBinding<TActivateObj> binding =
        MakeMemberBinding<TActivateObj>([](MemberTiXmlBinding<TActivateObj>& binding) {
            // The only member an entry has to give; the game number and the iteration value may be
            // left out.
            BindRequired(binding, "type", &TActivateObj::type);
            BindOptional(binding, "game_n", &TActivateObj::game_n);
            BindOptional(binding, "special_iter", &TActivateObj::special_iter);
        });
    // The address stays valid after the return because the object is static. Callers share this
    // one binding and must not delete it.
    return &binding;
}

// Every member is optional, so even an empty element fits this declaration. Code that uses the
// block cannot count on any sprite name or offset having been given.
template <> const TiXmlBinding<TSubGameBlock>* BindingOf<TSubGameBlock>() {
    static MemberTiXmlBinding<TSubGameBlock> binding =
        MakeMemberBinding<TSubGameBlock>([](MemberTiXmlBinding<TSubGameBlock>& binding) {
            BindOptional(binding, "unique_name", &TSubGameBlock::unique_name);
            BindOptional(binding, "back_spt", &TSubGameBlock::back_spt);
            BindOptional(binding, "back_spt_mask", &TSubGameBlock::back_spt_mask);
            BindOptional(binding, "back_over_spt", &TSubGameBlock::back_over_spt);
            BindOptional(binding, "back_over_mg_special_spt", &TSubGameBlock::back_over_mg_special_spt);
            BindOptional(binding, "spt_back_minigame", &TSubGameBlock::spt_back_minigame);
            BindOptional(binding, "blur_back_spt", &TSubGameBlock::blur_back_spt);
            BindOptional(binding, "button_spt_active", &TSubGameBlock::button_spt_active);
            // Each line pairs a literal with a member, and the compiler cannot check that the two
            // agree. If two members have the same type, swapping their pointers still compiles and
            // sends each element's value to the wrong member.
            BindOptional(binding, "button_spt_over", &TSubGameBlock::button_spt_over);
            BindOptional(binding, "button_spt_press", &TSubGameBlock::button_spt_press);
            BindOptional(binding, "button_spt_disable", &TSubGameBlock::button_spt_disable);
            // The element name ends in "maska", while the background's ends in "mask". The literal
            // is what the data has to match, so correcting its spelling here alone would stop
            // existing files from filling this member.
            BindOptional(binding, "button_spt_maska", &TSubGameBlock::button_spt_maska);
            // The skip button has its own set of four state sprites and, unlike the main button
            // above, no mask element.
            BindOptional(binding, "button_skip_spt_active", &TSubGameBlock::button_skip_spt_active);
            BindOptional(binding, "button_skip_spt_over", &TSubGameBlock::button_skip_spt_over);
            BindOptional(binding, "button_skip_spt_press", &TSubGameBlock::button_skip_spt_press);
            BindOptional(binding, "button_skip_spt_disable", &TSubGameBlock::button_skip_spt_disable);
            BindOptional(binding, "window_pos", &TSubGameBlock::window_pos);
            BindOptional(binding, "button_delta", &TSubGameBlock::button_delta);
            BindOptional(binding, "button_skip_delta", &TSubGameBlock::button_skip_delta);
            BindOptional(binding, "category_mutex", &TSubGameBlock::category_mutex);
        });
    return &binding;
}

// Nothing is required here either. An entry may name a game, a sub-location, both or neither, so
// code that follows these members has to handle each combination.
template <> const TiXmlBinding<TSubGameDesc>* BindingOf<TSubGameDesc>() {
    static MemberTiXmlBinding<TSubGameDesc> binding =
        MakeMemberBinding<TSubGameDesc>([](MemberTiXmlBinding<TSubGameDesc>& binding) {
            BindOptional(binding, "clk_object", &TSubGameDesc::clk_object);
            BindOptional(binding, "inventory_link", &TSubGameDesc::inventory_link);
            BindOptional(binding, "game", &TSubGameDesc::game);
            BindOptional(binding, "sublocation", &TSubGameDesc::sublocation);
            BindOptional(binding, "state", &TSubGameDesc::state);
            BindOptional(binding, "particle", &TSubGameDesc::particle);
            BindOptional(binding, "delta_pos", &TSubGameDesc::delta_pos);
            BindOptional(binding, "mini_window", &TSubGameDesc::mini_window);
            BindOptional(binding, "sub_game_block", &TSubGameDesc::sub_game_block);
            BindOptional(binding, "activated_objects", &TSubGameDesc::activated_objects);
            BindOptional(binding, "iterate_objects", &TSubGameDesc::iterate_objects);
            BindOptional(binding, "starting_origin_shift", &TSubGameDesc::starting_origin_shift);
            BindOptional(binding, "special_scale_delta", &TSubGameDesc::special_scale_delta);
            BindOptional(binding, "only_cursor", &TSubGameDesc::only_cursor);
        });
    return &binding;
}

template <> const TiXmlBinding<TBlockFindOpen>* BindingOf<TBlockFindOpen>() {
    static MemberTiXmlBinding<TBlockFindOpen> binding =
        MakeMemberBinding<TBlockFindOpen>([](MemberTiXmlBinding<TBlockFindOpen>& binding) {
            // The two halves are required together: a block that gives only "find" or only "open"
            // does not meet the declaration, while its texts, particle and dialog position may be
            // missing.
            BindRequired(binding, "find", &TBlockFindOpen::find);
            BindRequired(binding, "open", &TBlockFindOpen::open);
            BindOptional(binding, "empty_click_text", &TBlockFindOpen::empty_click_text);
            BindOptional(binding, "find_click_text", &TBlockFindOpen::find_click_text);
            BindOptional(binding, "open_click_text", &TBlockFindOpen::open_click_text);
            BindOptional(binding, "particle", &TBlockFindOpen::particle);
            BindOptional(binding, "dlg_pos", &TBlockFindOpen::dlg_pos);
        });
    return &binding;
}

template <> const TiXmlBinding<TInventoryFinish>* BindingOf<TInventoryFinish>() {
    static MemberTiXmlBinding<TInventoryFinish> binding =
        MakeMemberBinding<TInventoryFinish>([](MemberTiXmlBinding<TInventoryFinish>& binding) {
            BindOptional(binding, "image", &TInventoryFinish::image);
            BindOptional(binding, "delta_obj", &TInventoryFinish::delta_obj);
            // The list is the one required part; an entry without image or texts is still
            // complete.
            BindRequired(binding, "list", &TInventoryFinish::list);
            BindOptional(binding, "title_text", &TInventoryFinish::title_text);
            BindOptional(binding, "desc_text", &TInventoryFinish::desc_text);
        });
    return &binding;
}

// All four members are required, so a prompt cannot be declared with just a token and have its
// caption, text or position filled in later.
template <> const TiXmlBinding<TPromt>* BindingOf<TPromt>() {
    static MemberTiXmlBinding<TPromt> binding =
        MakeMemberBinding<TPromt>([](MemberTiXmlBinding<TPromt>& binding) {
            BindRequired(binding, "token", &TPromt::token);
            BindRequired(binding, "caption", &TPromt::caption);
            BindRequired(binding, "text", &TPromt::text);
            BindRequired(binding, "position", &TPromt::position);
        });
    return &binding;
}

// Six of the members are required: the game's own number, the two related game numbers, the path
// and the two background sizes. The rest may be absent, so a new member added as optional keeps
// existing files valid, while a new required one obliges every game record to supply it.
template <> const TiXmlBinding<TGame>* BindingOf<TGame>() {
    static MemberTiXmlBinding<TGame> binding =
        MakeMemberBinding<TGame>([](MemberTiXmlBinding<TGame>& binding) {
            // The key that TSubLocation::FindGame compares. It is a number chosen in the data, not
            // a position in the list, and nothing in this binding checks that it is unique.
            BindRequired(binding, "n", &TGame::n);
            BindRequired(binding, "starting_default_game_n", &TGame::starting_default_game_n);
            BindRequired(binding, "return_to_game_n", &TGame::return_to_game_n);
            BindOptional(binding, "time_wait_end", &TGame::time_wait_end);
            BindOptional(binding, "next_game", &TGame::next_game);
            // A member of the game record, separate from the "Location" list of TLocation bound
            // further down. XML names are case-sensitive, so the capital letter matters here as it
            // does in "Backgrounds" and "SoundsBack".
            BindOptional(binding, "Location", &TGame::Location);
            BindOptional(binding, "in_lab", &TGame::in_lab);
            BindOptional(binding, "no_active_continue", &TGame::no_active_continue);
            BindOptional(binding, "disable_lab", &TGame::disable_lab);
            BindOptional(binding, "alone_game", &TGame::alone_game);
            BindOptional(binding, "unique_name", &TGame::unique_name);
            BindOptional(binding, "sub_game", &TGame::sub_game);
            BindOptional(binding, "sub_game_translate", &TGame::sub_game_translate);
            BindOptional(binding, "title_game", &TGame::title_game);
            BindOptional(binding, "declaration_game", &TGame::declaration_game);
            BindOptional(binding, "level_time", &TGame::level_time);
            // Required, whereas the inside and top variants that follow are optional; code may
            // need to do without those two.
            BindRequired(binding, "path", &TGame::path);
            BindOptional(binding, "path_inside", &TGame::path_inside);
            BindOptional(binding, "path_top", &TGame::path_top);
            BindOptional(binding, "game_name", &TGame::game_name);
            BindOptional(binding, "mini_game_wait_time", &TGame::mini_game_wait_time);
            BindOptional(binding, "hint_dialog", &TGame::hint_dialog);
            // Width and height must both be stated in the data. They are not derived here from the
            // backgrounds, which are optional and may be missing altogether.
            BindRequired(binding, "back_width", &TGame::back_width);
            BindRequired(binding, "back_height", &TGame::back_height);
            BindOptional(binding, "mask_exit", &TGame::mask_exit);
            BindOptional(binding, "mask_exit_pos", &TGame::mask_exit_pos);
            BindOptional(binding, "Backgrounds", &TGame::Backgrounds);
            BindOptional(binding, "inventory_state", &TGame::inventory_state);
            BindOptional(binding, "SoundsBack", &TGame::SoundsBack);
            BindOptional(binding, "game_cursor", &TGame::game_cursor);
            BindOptional(binding, "minigame_cursor", &TGame::minigame_cursor);
            BindOptional(binding, "dialog_before", &TGame::dialog_before);
            BindOptional(binding, "dialog_after", &TGame::dialog_after);
            BindOptional(binding, "comics", &TGame::comics);
            // The numbers are those of game_types.h: 14 is kMatch3 and 1 is kNoGame. Zero is not a
            // neutral value, since it stands for kFindObject.
            BindOptional(binding, "game_type", &TGame::game_type);
            BindOptional(binding, "game_time", &TGame::game_time);
            BindOptional(binding, "game_params", &TGame::game_params);
            BindOptional(binding, "game_behavior", &TGame::game_behavior);
            BindOptional(binding, "helper_game_number", &TGame::helper_game_number);
            BindOptional(binding, "palette_on", &TGame::palette_on);
            BindOptional(binding, "inventory_start", &TGame::inventory_start);
            BindOptional(binding, "game_capiton", &TGame::game_capiton);
            BindOptional(binding, "game_desc", &TGame::game_desc);
            // This and the next two elements carry the same suffixes as path, path_inside and
            // path_top, but all three are optional, including the plain one.
            BindOptional(binding, "game_desc_local", &TGame::game_desc_local);
            BindOptional(binding, "game_desc_local_inside", &TGame::game_desc_local_inside);
            BindOptional(binding, "game_desc_local_top", &TGame::game_desc_local_top);
            BindOptional(binding, "game_name_desc_global", &TGame::game_name_desc_global);
            BindOptional(binding, "subgames", &TGame::subgames);
            BindOptional(binding, "find_open_objects", &TGame::find_open_objects);
            BindOptional(binding, "hint_path_name", &TGame::hint_path_name);
            BindOptional(binding, "hint_path_res", &TGame::hint_path_res);
            BindOptional(binding, "wind_name", &TGame::wind_name);
            BindOptional(binding, "inventory_finish", &TGame::inventory_finish);
            BindOptional(binding, "kill_inventory", &TGame::kill_inventory);
            BindOptional(binding, "final_image", &TGame::final_image);
            // Three object lists with the pre_ prefix are followed by three without it. They are
            // six separate members, so filling one of a pair leaves the other untouched.
            BindOptional(binding, "pre_activated_objects", &TGame::pre_activated_objects);
            BindOptional(binding, "pre_iterated_objects", &TGame::pre_iterated_objects);
            BindOptional(binding, "pre_accepted_objects", &TGame::pre_accepted_objects);
            BindOptional(binding, "activated_objects", &TGame::activated_objects);
            // Spelled "iterated_objects" here but "iterate_objects" in TSubGameDesc, so a block
            // copied from one record to the other needs its element renamed.
            BindOptional(binding, "iterated_objects", &TGame::iterated_objects);
            BindOptional(binding, "accepted_objects", &TGame::accepted_objects);
            BindOptional(binding, "game_desc_cheat", &TGame::game_desc_cheat);
            BindOptional(binding, "exit_pos", &TGame::exit_pos);
            BindOptional(binding, "exit_pos_angle", &TGame::exit_pos_angle);
            BindOptional(binding, "sprite_win", &TGame::sprite_win);
            BindOptional(binding, "pos_sprite_win", &TGame::pos_sprite_win);
            BindOptional(binding, "time_win", &TGame::time_win);
            BindOptional(binding, "particle_win", &TGame::particle_win);
            BindOptional(binding, "pos_particle_win", &TGame::pos_particle_win);
            BindOptional(binding, "disable_hint", &TGame::disable_hint);
        });
    return &binding;
}

// Only the number is required. A sub-location without games is allowed, and FindGame then returns
// null for any number.
template <> const TiXmlBinding<TSubLocation>* BindingOf<TSubLocation>() {
    static MemberTiXmlBinding<TSubLocation> binding =
        MakeMemberBinding<TSubLocation>([](MemberTiXmlBinding<TSubLocation>& binding) {
            BindRequired(binding, "n", &TSubLocation::n);
            // Optional here but required in a player block, so a sub-location need not name a
            // player.
            BindOptional(binding, "player_index", &TSubLocation::player_index);
            BindOptional(binding, "enable_default", &TSubLocation::enable_default);
            BindOptional(binding, "enable_dependes", &TSubLocation::enable_dependes);
            BindOptional(binding, "enable_work_dependes", &TSubLocation::enable_work_dependes);
            BindOptional(binding, "Games", &TSubLocation::Games);
            BindOptional(binding, "game_data", &TSubLocation::game_data);
        });
    return &binding;
}

template <> const TiXmlBinding<TPlayerBlockDesc>* BindingOf<TPlayerBlockDesc>() {
    static MemberTiXmlBinding<TPlayerBlockDesc> binding =
        MakeMemberBinding<TPlayerBlockDesc>([](MemberTiXmlBinding<TPlayerBlockDesc>& binding) {
            BindRequired(binding, "Name", &TPlayerBlockDesc::Name);
            // The key for TLocation::FindPlayerBlock, which is why a block cannot leave it out.
            BindRequired(binding, "player_index", &TPlayerBlockDesc::player_index);
            BindOptional(binding, "global_map", &TPlayerBlockDesc::global_map);
            BindOptional(binding, "Promts", &TPlayerBlockDesc::Promts);
            BindOptional(binding, "game_time", &TPlayerBlockDesc::game_time);
            BindOptional(binding, "comics", &TPlayerBlockDesc::comics);
            BindOptional(binding, "comics_end", &TPlayerBlockDesc::comics_end);
            BindOptional(binding, "splash_title", &TPlayerBlockDesc::splash_title);
            BindOptional(binding, "splash_desc", &TPlayerBlockDesc::splash_desc);
            BindOptional(binding, "splash_time", &TPlayerBlockDesc::splash_time);
            // The default sub-location and default game are each optional and independent, so one
            // can be present without the other.
            BindOptional(binding, "Default_SubLocation", &TPlayerBlockDesc::Default_SubLocation);
            BindOptional(binding, "Default_Game", &TPlayerBlockDesc::Default_Game);
            BindOptional(binding, "start_game", &TPlayerBlockDesc::start_game);
        });
    return &binding;
}

template <> const TiXmlBinding<TLocation>* BindingOf<TLocation>() {
    static MemberTiXmlBinding<TLocation> binding =
        MakeMemberBinding<TLocation>([](MemberTiXmlBinding<TLocation>& binding) {
            BindRequired(binding, "TechName", &TLocation::TechName);
            BindRequired(binding, "Resources", &TLocation::Resources);
            BindOptional(binding, "LevelSpritesPath", &TLocation::LevelSpritesPath);
            BindOptional(binding, "MusicArray", &TLocation::MusicArray);
            BindOptional(binding, "PauseMusicArray", &TLocation::PauseMusicArray);
            // Both this list and the sub-location list are required, unlike the music lists above,
            // because the rest of the tree hangs from them.
            BindRequired(binding, "Players_Desc_Blocks", &TLocation::Players_Desc_Blocks);
            // Despite its singular name, this member holds the sub-locations; FindSubLocation
            // searches it by their number.
            BindRequired(binding, "Location", &TLocation::Location);
        });
    return &binding;
}

namespace {

// Scans from the front and returns the first item whose chosen member equals the value, so with
// duplicates the earlier one hides the later. With keys 3, 7, 7, a search for 7 returns the second
// item and a search for 5 returns null. Key is deduced from both the member pointer and the value,
// so the two types must match exactly: an int value against a short member would not compile.
template <class Item, class Key> Item* FirstWith(std::vector<Item>& items, Key Item::*key, Key value) {
    // The loop variable has to be a reference. With a copy, the returned address would point to a
    // local that is gone once the function returns.
    for (Item& item : items) {
        if (item.*key == value) {
            return &item;
        }
    }
    // Reached when nothing matches, which includes an empty vector.
    return nullptr;
}

} // namespace

// Looks for the game whose n equals the number, not for a position: FindGame(0) finds a game
// numbered 0 and returns null if there is none, even when the list has a first entry. The caller
// may edit the result in place.
TGame* TSubLocation::FindGame(int number) {
    return FirstWith(Games, &TGame::n, number);
}

// The cast selects the non-const overload; calling FindGame on this directly would choose this
// function again and recurse without end. It is valid even for a const object because the search
// changes nothing, and the result becomes a pointer to const again on return. The other const
// look-ups rely on the same two points, so the non-const versions must remain free of side
// effects.
const TGame* TSubLocation::FindGame(int number) const {
    return const_cast<TSubLocation*>(this)->FindGame(number);
}

// Matches the player_index stored in each block, so blocks may appear in any order in the file and
// their indexes may have gaps.
TPlayerBlockDesc* TLocation::FindPlayerBlock(int playerIndex) {
    return FirstWith(Players_Desc_Blocks, &TPlayerBlockDesc::player_index, playerIndex);
}

// Gives read-only access to the same element the non-const version would find, including its null
// result for an unknown player.
const TPlayerBlockDesc* TLocation::FindPlayerBlock(int playerIndex) const {
    return const_cast<TLocation*>(this)->FindPlayerBlock(playerIndex);
}

// First step on the way to a game. Game numbers are searched within one sub-location, so the same
// game number in two sub-locations is told apart by the number passed here.
TSubLocation* TLocation::FindSubLocation(int number) {
    return FirstWith(Location, &TSubLocation::n, number);
}

// The const result leads on to the const FindGame, so a caller holding a const location can reach
// a game without being able to change it.
const TSubLocation* TLocation::FindSubLocation(int number) const {
    return const_cast<TLocation*>(this)->FindSubLocation(number);
}
