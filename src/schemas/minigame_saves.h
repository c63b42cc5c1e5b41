// Saved states of single mini-games: the records written into, and read back from, the root "Serialize".
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// A match-3 board's progress; every list runs in board-cell order.
struct TMatch3Serialize {
    std::vector<int> iteration_matrix;
    std::vector<int> bonus_iteration_matrix;
    std::vector<int> objects_matrix;
    std::vector<std::string> counters_finding;
    std::vector<int> counters_finding_int;
    int current_clicks = 0;
    int accepted_counters = 0;
    std::vector<int> open_hints;
};

// The key of one jigsaw piece put in place: the corner of its region in the cutting mask.
struct TPairStr {
    int first = 0;
    int second = 0;
};

// A classic jigsaw's progress: the picture set it was cut from and the pieces in place.
struct TPairStrExVec {
    int mode = 0;
    std::vector<TPairStr> vector;
};

// A classic jigsaw's progress with, after it, the pieces placed under the other cut patterns the player
// left (one entry each); documents without that list read with it empty.
struct TJigsawSave {
    int mode = 0;
    std::vector<TPairStr> vector;
    std::vector<TPairStrExVec> other_patterns;
};

// One cell of a play field and the piece or letter in it.
struct TMiniGameFieldSerialize {
    int x = -1;
    int y = -1;
    int i = -1;
};

// The cells one found word covers.
struct TIndiciesWords {
    std::vector<int> indicies;
};

// A word-search field's progress: its cells, the words found and the cells of each.
struct TMiniGameWordsSerialize {
    std::vector<TMiniGameFieldSerialize> fields;
    std::vector<std::string> findings;
    std::vector<TIndiciesWords> indicies;
};

// The words read so far.
struct TSVecStringSerialize {
    std::vector<std::string> serialize_string;
};

// The finished elements of the current group and that group's kind.
struct TSerializePaletteFlower {
    TSerializeIntArray disabled;
    int current = 0;
};

// One element's shown sprite, position and angle, with the active group and moved element.
struct TSpriteFlower {
    int spt_number = 0;
    std::string spt_name;
    qelVector coord;
    int coormove = 0;
    int activflower = 0;
    float angle = 0.0f;
};

// A memory-board cell that still holds a card.
struct TMemoryCellSave {
    std::string type_obj;
    int index = -1;
};

// A board's element positions with, after them, what a game keeps besides: element angles and numbers.
// Documents holding only the positions (as older saves do) read with both lists empty.
struct TBoardPositionsSave {
    std::vector<qelVector> qel_vec_array;
    std::vector<float> float_array;
    std::vector<int> int_array;
};

template <> const TiXmlBinding<TMatch3Serialize>* BindingOf<TMatch3Serialize>();
template <> const TiXmlBinding<TBoardPositionsSave>* BindingOf<TBoardPositionsSave>();
template <> const TiXmlBinding<TJigsawSave>* BindingOf<TJigsawSave>();
template <> const TiXmlBinding<TPairStr>* BindingOf<TPairStr>();
template <> const TiXmlBinding<TPairStrExVec>* BindingOf<TPairStrExVec>();
template <> const TiXmlBinding<TMiniGameFieldSerialize>* BindingOf<TMiniGameFieldSerialize>();
template <> const TiXmlBinding<TIndiciesWords>* BindingOf<TIndiciesWords>();
template <> const TiXmlBinding<TMiniGameWordsSerialize>* BindingOf<TMiniGameWordsSerialize>();
template <> const TiXmlBinding<TSVecStringSerialize>* BindingOf<TSVecStringSerialize>();
template <> const TiXmlBinding<TSerializePaletteFlower>* BindingOf<TSerializePaletteFlower>();
template <> const TiXmlBinding<TSpriteFlower>* BindingOf<TSpriteFlower>();
template <> const TiXmlBinding<TMemoryCellSave>* BindingOf<TMemoryCellSave>();

template <> struct XmlItemTag<TPairStr> { static constexpr const char* value = "pairs"; };
template <> struct XmlItemTag<TPairStrExVec> { static constexpr const char* value = "pattern"; };
template <> struct XmlItemTag<TMiniGameFieldSerialize> { static constexpr const char* value = "coords"; };
template <> struct XmlItemTag<TIndiciesWords> { static constexpr const char* value = "iv"; };
template <> struct XmlItemTag<TSpriteFlower> { static constexpr const char* value = "level_sprite"; };
template <> struct XmlItemTag<TMemoryCellSave> { static constexpr const char* value = "block"; };
