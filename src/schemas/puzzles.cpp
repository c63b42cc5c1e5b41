// Binding declarations of the jigsaw, read-words, letters, circles and palette descriptions.
#include "schemas/puzzles.h"

// Looks up palette brushes by number and declares, for six description structs, how XML entries
// map onto their members. Each BindingOf specialization keeps its table in a function-local
// static, set up on the first call, and returns its address, so callers share the table and must
// not delete it. Reading a palette takes two tables, since TPaletteDesc holds lists of
// TPaletteElementXML; FindElement then searches the filled Brushes. The pointer it returns goes
// into that vector and dies when the vector reallocates or the description is destroyed.
TPaletteElementXML* TPaletteDesc::FindElement(int id) {
    // Iterates by reference because the element's address is returned; a by-value loop variable
    // would leave the caller with a dangling pointer.
    for (TPaletteElementXML& brush : Brushes) {
        // The first match in list order wins: with types 3, 5, 5, asking for 5 gives the second
        // brush, not the third. A brush whose type was not set keeps the initializer 0, so id 0
        // can match it.
        if (brush.type == id) {
            return &brush;
        }
    }
    // Also reached when Brushes is empty, or when the id occurs only in Paints or in a brush's own
    // paints, which are not searched.
    return nullptr;
}

const TPaletteElementXML* TPaletteDesc::FindElement(int id) const {
    // Dropping const selects the other overload; through the const this, the call would pick this
    // same method and recurse without end. The cast relies on the non-const version changing
    // nothing in the description.
    return const_cast<TPaletteDesc*>(this)->FindElement(id);
}

template <> const TiXmlBinding<TClassicPuzzleDesc>* BindingOf<TClassicPuzzleDesc>() {
    // The lambda's parameter hides the static of the same name, so the Bind calls fill the object
    // passed in, not a static still under construction.
    static MemberTiXmlBinding<TClassicPuzzleDesc> binding =
        MakeMemberBinding<TClassicPuzzleDesc>([](MemberTiXmlBinding<TClassicPuzzleDesc>& binding) {
            BindRequired(binding, "back", &TClassicPuzzleDesc::back);
            BindRequired(binding, "back_delta", &TClassicPuzzleDesc::back_delta);
            BindRequired(binding, "Name_Puzzle", &TClassicPuzzleDesc::Name_Puzzle);
            BindRequired(binding, "mask_alghorithm1", &TClassicPuzzleDesc::mask_alghorithm1);
            BindRequired(binding, "mask_blur1", &TClassicPuzzleDesc::mask_blur1);
            // The first mask and blur pair is required, pairs 2 to 4 are optional. Each half is
            // registered separately, so a mask can come without its blur.
            BindOptional(binding, "mask_alghorithm2", &TClassicPuzzleDesc::mask_alghorithm2);
            BindOptional(binding, "mask_blur2", &TClassicPuzzleDesc::mask_blur2);
            BindOptional(binding, "mask_alghorithm3", &TClassicPuzzleDesc::mask_alghorithm3);
            BindOptional(binding, "mask_blur3", &TClassicPuzzleDesc::mask_blur3);
            BindOptional(binding, "mask_alghorithm4", &TClassicPuzzleDesc::mask_alghorithm4);
            BindOptional(binding, "mask_blur4", &TClassicPuzzleDesc::mask_blur4);
            BindRequired(binding, "position", &TClassicPuzzleDesc::position);
            BindRequired(binding, "width", &TClassicPuzzleDesc::width);
            BindRequired(binding, "height", &TClassicPuzzleDesc::height);
            BindRequired(binding, "position_mini", &TClassicPuzzleDesc::position_mini);
            BindRequired(binding, "scale_mini", &TClassicPuzzleDesc::scale_mini);
            BindRequired(binding, "alpha_back", &TClassicPuzzleDesc::alpha_back);
            BindRequired(binding, "particle", &TClassicPuzzleDesc::particle);
            BindRequired(binding, "particle_time", &TClassicPuzzleDesc::particle_time);
            BindRequired(binding, "rects", &TClassicPuzzleDesc::rects);
        });
    return &binding;
}

template <> const TiXmlBinding<TReadWordsDesc>* BindingOf<TReadWordsDesc>() {
    static MemberTiXmlBinding<TReadWordsDesc> binding =
        MakeMemberBinding<TReadWordsDesc>([](MemberTiXmlBinding<TReadWordsDesc>& binding) {
            BindRequired(binding, "Letters", &TReadWordsDesc::Letters);
            BindOptional(binding, "cursor", &TReadWordsDesc::cursor);
            BindRequired(binding, "position", &TReadWordsDesc::position);
            BindRequired(binding, "width", &TReadWordsDesc::width);
            BindRequired(binding, "height", &TReadWordsDesc::height);
            BindRequired(binding, "words", &TReadWordsDesc::words);
            BindRequired(binding, "user_sound1", &TReadWordsDesc::user_sound1);
            BindRequired(binding, "user_sound2", &TReadWordsDesc::user_sound2);
        });
    return &binding;
}

template <> const TiXmlBinding<TLettersDesc>* BindingOf<TLettersDesc>() {
    static MemberTiXmlBinding<TLettersDesc> binding =
        MakeMemberBinding<TLettersDesc>([](MemberTiXmlBinding<TLettersDesc>& binding) {
            BindRequired(binding, "Resources", &TLettersDesc::Resources);
            BindRequired(binding, "Letters", &TLettersDesc::Letters);
        });
    return &binding;
}

template <> const TiXmlBinding<TCirclesDesc>* BindingOf<TCirclesDesc>() {
    static MemberTiXmlBinding<TCirclesDesc> binding =
        MakeMemberBinding<TCirclesDesc>([](MemberTiXmlBinding<TCirclesDesc>& binding) {
            BindRequired(binding, "Circle_Light1", &TCirclesDesc::Circle_Light1);
            BindRequired(binding, "Circle_Light2", &TCirclesDesc::Circle_Light2);
            BindRequired(binding, "Circle_Open", &TCirclesDesc::Circle_Open);
            BindRequired(binding, "min_random_limit_wait", &TCirclesDesc::min_random_limit_wait);
            BindRequired(binding, "max_random_limit_wait", &TCirclesDesc::max_random_limit_wait);
            BindRequired(binding, "min_random_limit_play", &TCirclesDesc::min_random_limit_play);
            BindRequired(binding, "max_random_limit_play", &TCirclesDesc::max_random_limit_play);
            // The offset and the three position lists may be absent, so code walking the lists
            // must cope with empty ones and with unequal lengths.
            BindOptional(binding, "counters_delta", &TCirclesDesc::counters_delta);
            BindOptional(binding, "Circles1_pos", &TCirclesDesc::Circles1_pos);
            BindOptional(binding, "Circles2_pos", &TCirclesDesc::Circles2_pos);
            BindOptional(binding, "Open_Pos", &TCirclesDesc::Open_Pos);
        });
    return &binding;
}

template <> const TiXmlBinding<TPaletteElementXML>* BindingOf<TPaletteElementXML>() {
    static MemberTiXmlBinding<TPaletteElementXML> binding =
        MakeMemberBinding<TPaletteElementXML>([](MemberTiXmlBinding<TPaletteElementXML>& binding) {
            BindOptional(binding, "type", &TPaletteElementXML::type);
            BindOptional(binding, "mini_sprite", &TPaletteElementXML::mini_sprite);
            BindOptional(binding, "big_sprite", &TPaletteElementXML::big_sprite);
            BindOptional(binding, "big_sprite_mask", &TPaletteElementXML::big_sprite_mask);
            BindOptional(binding, "big_sprite_paint_mask", &TPaletteElementXML::big_sprite_paint_mask);
            BindOptional(binding, "cursor", &TPaletteElementXML::cursor);
            BindOptional(binding, "position_mini", &TPaletteElementXML::position_mini);
            BindOptional(binding, "position_big", &TPaletteElementXML::position_big);
            // The element holds a list of its own type, so this table refers to itself. The nested
            // BindingOf lookup must wait until this static is finished, since re-entering the
            // initialization of a function-local static is undefined behaviour.
            BindOptional(binding, "paints", &TPaletteElementXML::paints);
        });
    return &binding;
}

template <> const TiXmlBinding<TPaletteDesc>* BindingOf<TPaletteDesc>() {
    static MemberTiXmlBinding<TPaletteDesc> binding =
        MakeMemberBinding<TPaletteDesc>([](MemberTiXmlBinding<TPaletteDesc>& binding) {
            BindOptional(binding, "default_active", &TPaletteDesc::default_active);
            BindOptional(binding, "back_mini", &TPaletteDesc::back_mini);
            BindOptional(binding, "back_mini_maska", &TPaletteDesc::back_mini_maska);
            BindOptional(binding, "back_big", &TPaletteDesc::back_big);
            BindOptional(binding, "back_big_maska", &TPaletteDesc::back_big_maska);
            BindOptional(binding, "position_mini", &TPaletteDesc::position_mini);
            BindOptional(binding, "position_big", &TPaletteDesc::position_big);
            // Brushes and Paints share one struct and so one item tag, "element"; only the
            // enclosing entry tells a brush from a paint.
            BindOptional(binding, "Brushes", &TPaletteDesc::Brushes);
            BindOptional(binding, "Paints", &TPaletteDesc::Paints);
        });
    return &binding;
}
