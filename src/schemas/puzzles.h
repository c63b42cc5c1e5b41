// Descriptions of single puzzles and screen furniture: the classic jigsaw (root "Puzzle"), the read-words
// game and its letters (roots "TReadWordsDesc", "Letters_Desc"), the magic-circle lights
// ("Circles_desc") and the palette widget ("palette_desc").
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// The classic jigsaw: pictures, cutting masks, preview and scatter areas.
struct TClassicPuzzleDesc {
    std::string back;
    qelVector back_delta;
    std::string Name_Puzzle;
    std::string mask_alghorithm1;
    std::string mask_blur1;
    std::string mask_alghorithm2;
    std::string mask_blur2;
    std::string mask_alghorithm3;
    std::string mask_blur3;
    std::string mask_alghorithm4;
    std::string mask_blur4;
    qelVector position;
    float width = 0.0f;
    float height = 0.0f;
    qelVector position_mini;
    float scale_mini = 1.0f; // the small copy at its own size until the file says otherwise
    int alpha_back = 10;     // the faint copy under the board
    std::string particle;
    float particle_time = 0.0f;
    std::vector<TRECT> rects;
};

// The read-words game: its letters file, field and words.
struct TReadWordsDesc {
    std::string Letters;
    std::string cursor;
    qelVector position;
    float width = 0.0f;
    float height = 0.0f;
    std::vector<std::string> words;
    std::string user_sound1;
    std::string user_sound2;
};

// The letters of the read-words game: entries "letter|sprite|sprite|sprite" over a resource script.
struct TLettersDesc {
    std::string Resources;
    std::vector<std::string> Letters;
};

// The magic-circle lights of the adventure screen.
struct TCirclesDesc {
    std::string Circle_Light1;
    std::string Circle_Light2;
    std::string Circle_Open;
    float min_random_limit_wait = 0.0f;
    float max_random_limit_wait = 0.0f;
    float min_random_limit_play = 0.0f;
    float max_random_limit_play = 0.0f;
    qelVector counters_delta;
    std::vector<qelVector> Circles1_pos;
    std::vector<qelVector> Circles2_pos;
    std::vector<qelVector> Open_Pos;
};

// A brush or paint of the palette; a brush may carry its own paints.
struct TPaletteElementXML {
    int type = 0;
    std::string mini_sprite;
    std::string big_sprite;
    std::string big_sprite_mask;
    std::string big_sprite_paint_mask;
    std::string cursor;
    qelVector position_mini;
    qelVector position_big;
    std::vector<TPaletteElementXML> paints;
};

// The palette widget's panels, brushes and paints.
struct TPaletteDesc {
    bool default_active = false;
    std::string back_mini;
    std::string back_mini_maska;
    std::string back_big;
    std::string back_big_maska;
    qelVector position_mini;
    qelVector position_big;
    std::vector<TPaletteElementXML> Brushes;
    std::vector<TPaletteElementXML> Paints;

    // The brush whose "type" equals id, or null.
    TPaletteElementXML* FindElement(int id);
    const TPaletteElementXML* FindElement(int id) const;
};

template <> const TiXmlBinding<TClassicPuzzleDesc>* BindingOf<TClassicPuzzleDesc>();
template <> const TiXmlBinding<TReadWordsDesc>* BindingOf<TReadWordsDesc>();
template <> const TiXmlBinding<TLettersDesc>* BindingOf<TLettersDesc>();
template <> const TiXmlBinding<TCirclesDesc>* BindingOf<TCirclesDesc>();
template <> const TiXmlBinding<TPaletteElementXML>* BindingOf<TPaletteElementXML>();
template <> const TiXmlBinding<TPaletteDesc>* BindingOf<TPaletteDesc>();

template <> struct XmlItemTag<TPaletteElementXML> { static constexpr const char* value = "element"; };
