// The maps the player travels on: global maps of rooms (roots "map" and "Room"), the location map's
// decoration by level (root "Global_Map_Desc") and a location map's level sprites ("map_level_sprites").
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/compact_text.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

class qelSprite;

// One look of a spot on the map.
struct TStateGlobalSub {
    std::string sprite;
    std::string font;
};

// A way from one room to another, or the transition attached to a spot.
struct TTransitionGlobalMap {
    CompactText particle;
    qelVector position;
    float click_radius = 0.0f;
    int dst_room = -1;
    CompactText sprite_select;
    qelVector sprite_position;
};

// The spot of one sub-location on a room of the map.
struct TGlobalMapSub {
    std::string name;
    int sub_location = -1;
    int start_game = -1;
    std::string default_name_desc;
    int n = -1;
    bool is_match3 = false;
    TStateGlobalSub state_general;
    TStateGlobalSub state_over;
    TStateGlobalSub state_inactive;
    TStateGlobalSub state_no_finished;
    qelVector position;
    qelVector text_position;
    TRECT rect;
    CompactText disable_caption;
    CompactText disable_text;
    CompactText finish_caption;
    CompactText finish_text;
    TTransitionGlobalMap transition;
};

// One room of a global map; also the root "Room" of a single-room file.
struct TGlobalMapDesc {
    int room_id = -1;
    std::vector<TTransitionGlobalMap> transitions;
    std::string map_desc;
    std::string back_sprite;
    std::vector<TGlobalMapSub> location;
};

// A global map: its rooms (root "map").
struct TGlobalRoomDesc {
    std::vector<TGlobalMapDesc> Rooms;
};

// One entry of the location map's decoration, chosen by the player's level.
struct TElementGlobalMap {
    int min_level = 0;
    int max_level = 0;
    std::string back_spt;
    qelVector pos{-1000.0f, -1000.0f};
    std::string text;

    // Run-time: the sprite looked up for back_spt.
    qelSprite* sprite = nullptr;
};

// The location map's decoration by level (root "Global_Map_Desc").
struct TGlobalMapAdvanced {
    std::vector<TElementGlobalMap> BackGrounds;
    std::vector<TElementGlobalMap> Arrow_Pos;
    std::vector<TElementGlobalMap> Level_Text;
    std::vector<TElementGlobalMap> Movies;
};

// One level sprite of a location map.
struct TLevelSprite {
    std::string spt_name;
    qelVector coord;

    // Run-time: the sprite found for spt_name in the map's resources, null when there is none.
    qelSprite* sprite = nullptr;
};

// The level sprites of a location map (root "map_level_sprites").
struct TMapLevelSprites {
    std::vector<TLevelSprite> map_level_sprites_array;
};

template <> const TiXmlBinding<TStateGlobalSub>* BindingOf<TStateGlobalSub>();
template <> const TiXmlBinding<TTransitionGlobalMap>* BindingOf<TTransitionGlobalMap>();
template <> const TiXmlBinding<TGlobalMapSub>* BindingOf<TGlobalMapSub>();
template <> const TiXmlBinding<TGlobalMapDesc>* BindingOf<TGlobalMapDesc>();
template <> const TiXmlBinding<TGlobalRoomDesc>* BindingOf<TGlobalRoomDesc>();
template <> const TiXmlBinding<TElementGlobalMap>* BindingOf<TElementGlobalMap>();
template <> const TiXmlBinding<TGlobalMapAdvanced>* BindingOf<TGlobalMapAdvanced>();
template <> const TiXmlBinding<TLevelSprite>* BindingOf<TLevelSprite>();
template <> const TiXmlBinding<TMapLevelSprites>* BindingOf<TMapLevelSprites>();

// "tranisition" is the spelling the map files use.
template <> struct XmlItemTag<TTransitionGlobalMap> { static constexpr const char* value = "tranisition"; };
template <> struct XmlItemTag<TGlobalMapSub> { static constexpr const char* value = "sub"; };
template <> struct XmlItemTag<TGlobalMapDesc> { static constexpr const char* value = "room"; };
template <> struct XmlItemTag<TElementGlobalMap> { static constexpr const char* value = "element"; };
template <> struct XmlItemTag<TLevelSprite> { static constexpr const char* value = "level_sprite"; };
