// Binding declarations of the global map, its rooms and spots, the map decoration and the level sprites.
#include "schemas/maps.h"

// Each specialization here ties a type's XML element names to its members and hands out one shared
// binding. The binding is a function-local static, so it is built on the first call, and later
// calls return the same address; callers must not delete it. The types nest downwards: a room list
// holds rooms, a room holds transitions and spots, and a spot holds four looks and one transition.
// The level decoration and the level sprites are separate trees. The quoted names belong to the
// file format, so renaming a C++ member must leave its string alone.
template <> const TiXmlBinding<TStateGlobalSub>* BindingOf<TStateGlobalSub>() {
    static MemberTiXmlBinding<TStateGlobalSub> binding =
        MakeMemberBinding<TStateGlobalSub>([](MemberTiXmlBinding<TStateGlobalSub>& binding) {
            BindOptional(binding, "sprite", &TStateGlobalSub::sprite);
            BindOptional(binding, "font", &TStateGlobalSub::font);
        });
    return &binding;
}

// One layout serves two uses: the items of a room's "transitions" list and the single "transition"
// of a spot. A change here affects both.
template <> const TiXmlBinding<TTransitionGlobalMap>* BindingOf<TTransitionGlobalMap>() {
    static MemberTiXmlBinding<TTransitionGlobalMap> binding =
        MakeMemberBinding<TTransitionGlobalMap>([](MemberTiXmlBinding<TTransitionGlobalMap>& binding) {
            BindOptional(binding, "particle", &TTransitionGlobalMap::particle);
            BindOptional(binding, "position", &TTransitionGlobalMap::position);
            BindOptional(binding, "click_radius", &TTransitionGlobalMap::click_radius);
            // The member starts at -1, as does TGlobalMapDesc::room_id, so two omitted values
            // compare equal and -1 identifies no room.
            BindOptional(binding, "dst_room", &TTransitionGlobalMap::dst_room);
            BindOptional(binding, "sprite_select", &TTransitionGlobalMap::sprite_select);
            BindOptional(binding, "sprite_position", &TTransitionGlobalMap::sprite_position);
        });
    return &binding;
}

// Everything is optional here, so the initial values in the header count: the three numbers
// sub_location, start_game and n begin at -1, which keeps an unset number distinct from a real 0.
template <> const TiXmlBinding<TGlobalMapSub>* BindingOf<TGlobalMapSub>() {
    static MemberTiXmlBinding<TGlobalMapSub> binding =
        MakeMemberBinding<TGlobalMapSub>([](MemberTiXmlBinding<TGlobalMapSub>& binding) {
            BindOptional(binding, "name", &TGlobalMapSub::name);
            BindOptional(binding, "sub_location", &TGlobalMapSub::sub_location);
            BindOptional(binding, "start_game", &TGlobalMapSub::start_game);
            BindOptional(binding, "default_name_desc", &TGlobalMapSub::default_name_desc);
            BindOptional(binding, "n", &TGlobalMapSub::n);
            // The four looks share the type TStateGlobalSub, so only the element name tells them
            // apart; swapping two strings would still compile and would exchange the looks.
            BindOptional(binding, "state_general", &TGlobalMapSub::state_general);
            BindOptional(binding, "state_over", &TGlobalMapSub::state_over);
            BindOptional(binding, "state_inactive", &TGlobalMapSub::state_inactive);
            BindOptional(binding, "state_no_finished", &TGlobalMapSub::state_no_finished);
            BindOptional(binding, "position", &TGlobalMapSub::position);
            BindOptional(binding, "text_position", &TGlobalMapSub::text_position);
            BindOptional(binding, "rect", &TGlobalMapSub::rect);
            BindOptional(binding, "disable_caption", &TGlobalMapSub::disable_caption);
            BindOptional(binding, "disable_text", &TGlobalMapSub::disable_text);
            BindOptional(binding, "finish_caption", &TGlobalMapSub::finish_caption);
            BindOptional(binding, "finish_text", &TGlobalMapSub::finish_text);
            // A single nested record is named by this string, spelled correctly. The misspelled
            // item tag "tranisition" applies to list items, such as those of
            // TGlobalMapDesc::transitions.
            BindOptional(binding, "transition", &TGlobalMapSub::transition);
            // The struct declares this member right after n, yet it is bound last. Each call pairs
            // a name with a member pointer, so the two orders are independent.
            BindOptional(binding, "is_match3", &TGlobalMapSub::is_match3);
        });
    return &binding;
}

template <> const TiXmlBinding<TGlobalMapDesc>* BindingOf<TGlobalMapDesc>() {
    static MemberTiXmlBinding<TGlobalMapDesc> binding =
        MakeMemberBinding<TGlobalMapDesc>([](MemberTiXmlBinding<TGlobalMapDesc>& binding) {
            BindOptional(binding, "room_id", &TGlobalMapDesc::room_id);
            BindOptional(binding, "transitions", &TGlobalMapDesc::transitions);
            BindOptional(binding, "map_desc", &TGlobalMapDesc::map_desc);
            BindOptional(binding, "back_sprite", &TGlobalMapDesc::back_sprite);
            // Despite the singular name this is a list: its items are TGlobalMapSub records,
            // tagged "sub" in the header.
            BindOptional(binding, "location", &TGlobalMapDesc::location);
        });
    return &binding;
}

// The list element is "Rooms" with a capital, while the tag of each item in it is "room".
template <> const TiXmlBinding<TGlobalRoomDesc>* BindingOf<TGlobalRoomDesc>() {
    static MemberTiXmlBinding<TGlobalRoomDesc> binding =
        MakeMemberBinding<TGlobalRoomDesc>([](MemberTiXmlBinding<TGlobalRoomDesc>& binding) {
            BindOptional(binding, "Rooms", &TGlobalRoomDesc::Rooms);
        });
    return &binding;
}

template <> const TiXmlBinding<TElementGlobalMap>* BindingOf<TElementGlobalMap>() {
    static MemberTiXmlBinding<TElementGlobalMap> binding =
        MakeMemberBinding<TElementGlobalMap>([](MemberTiXmlBinding<TElementGlobalMap>& binding) {
            // Both level bounds are required. They start at 0 in the header, so an entry without
            // them would otherwise pass for the range 0 to 0.
            BindRequired(binding, "min_level", &TElementGlobalMap::min_level);
            BindRequired(binding, "max_level", &TElementGlobalMap::max_level);
            BindOptional(binding, "back_spt", &TElementGlobalMap::back_spt);
            // The header starts pos at (-1000, -1000), so an entry that gives no position does not
            // begin at the origin.
            BindOptional(binding, "pos", &TElementGlobalMap::pos);
            BindOptional(binding, "text", &TElementGlobalMap::text);
        });
    return &binding;
}

// The four lists hold the same element type and thus the same item tag, "element"; the name of the
// enclosing list alone decides what an entry decorates.
template <> const TiXmlBinding<TGlobalMapAdvanced>* BindingOf<TGlobalMapAdvanced>() {
    static MemberTiXmlBinding<TGlobalMapAdvanced> binding =
        MakeMemberBinding<TGlobalMapAdvanced>([](MemberTiXmlBinding<TGlobalMapAdvanced>& binding) {
            BindOptional(binding, "BackGrounds", &TGlobalMapAdvanced::BackGrounds);
            BindOptional(binding, "Arrow_Pos", &TGlobalMapAdvanced::Arrow_Pos);
            BindOptional(binding, "Level_Text", &TGlobalMapAdvanced::Level_Text);
            BindOptional(binding, "Movies", &TGlobalMapAdvanced::Movies);
        });
    return &binding;
}

// Only the name and the place come from the file. The sprite pointer in the struct is run-time
// state and stays unbound, so it is null until a lookup fills it.
template <> const TiXmlBinding<TLevelSprite>* BindingOf<TLevelSprite>() {
    static MemberTiXmlBinding<TLevelSprite> binding =
        MakeMemberBinding<TLevelSprite>([](MemberTiXmlBinding<TLevelSprite>& binding) {
            BindRequired(binding, "spt_name", &TLevelSprite::spt_name);
            BindRequired(binding, "coord", &TLevelSprite::coord);
        });
    return &binding;
}

template <> const TiXmlBinding<TMapLevelSprites>* BindingOf<TMapLevelSprites>() {
    static MemberTiXmlBinding<TMapLevelSprites> binding =
        MakeMemberBinding<TMapLevelSprites>([](MemberTiXmlBinding<TMapLevelSprites>& binding) {
            // The sole member is required, unlike the lists of the other map types. Its items
            // carry the tag "level_sprite".
            BindRequired(binding, "map_level_sprites_array", &TMapLevelSprites::map_level_sprites_array);
        });
    return &binding;
}
