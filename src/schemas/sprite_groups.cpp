// Binding declaration of the board elements of template mini-games and the lookup of their sprites.
#include "schemas/sprite_groups.h"

namespace {

// Turns the sprite names of a board element into sprite pointers, picks the one to draw for a
// state and press state, and binds the element's XML members. The binding fills the names,
// ResolveSpriteStates then fills the pointer lists from them, and SpriteStatesDisplaySprite reads
// those lists, so resolving has to come between loading and drawing. An empty lookup function
// resolves every name to null instead of being called. The remaining helpers parse number lists
// and give bounds-checked access to a list of elements.
qelSprite* LookUp(const TSpriteLookup& lookup, const std::string& name) {
    return lookup ? lookup(name) : nullptr;
}

// Names that resolve nothing keep their place (nothing is drawn there), or are left out.
void ResolveList(const std::vector<std::string>& names, std::vector<qelSprite*>& sprites,
                 const TSpriteLookup& lookup, bool keepMissing) {
    // Clearing first lets an element be resolved again without doubling its entries.
    sprites.clear();
    for (const std::string& name : names) {
        qelSprite* sprite = LookUp(lookup, name);
        // With names a, b, c where b resolves to nothing, keepMissing gives a, null, c, while
        // without it the list is a, c and c moves to index 1.
        if (sprite != nullptr || keepMissing) {
            sprites.push_back(sprite);
        }
    }
}

// Returns a pointer into the element, valid as long as the element lives, or null for a press
// state without a list.
const std::vector<qelSprite*>* ListOfPressState(const TSpriteStates& element, int pressState) {
    switch (pressState) {
    case kPressNormal:
        return &element.sprites;
    case kPressHover:
        return &element.sprites_over;
    // Pressed and held share one list, so holding doesn't change the picture.
    case kPressPressed:
    case kPressHeld:
        return &element.sprites_press;
    case kPressFinished:
        return &element.sprites_finished;
    case kPressError:
        return &element.sprites_error;
    default:
        return nullptr;
    }
}

} // namespace

void ResolveSpriteStates(TSpriteStates& element, const TSpriteLookup& lookup) {
    // The current values start from the described ones, which stay unchanged. Resolving again
    // resets angle and position, but leaves current_state as it is.
    element.current_angle = element.rotate;
    element.current_position = element.position;
    // Only the base list drops unresolved names, so it is empty when none resolves, which makes
    // the element draw nothing. The other lists keep nulls so that an index still matches the
    // place of the name.
    ResolveList(element.States, element.sprites, lookup, false);
    ResolveList(element.States_Over, element.sprites_over, lookup, true);
    ResolveList(element.States_Press, element.sprites_press, lookup, true);
    ResolveList(element.States_Finished, element.sprites_finished, lookup, true);
    ResolveList(element.States_Error, element.sprites_error, lookup, true);
    element.icon_sprite = LookUp(lookup, element.icon_spt);
    element.drop_sprite = LookUp(lookup, element.drop_spt);
    element.mask_sprite = LookUp(lookup, element.mask_spt);
}

// May write to the element: an out-of-range current_state is corrected in place, not just for this
// call.
qelSprite* SpriteStatesDisplaySprite(TSpriteStates& element, int pressState) {
    if (element.sprites.empty()) {
        return nullptr;
    }
    // With three sprites, a state of 3 or -1 becomes 0. Index 0 exists because the empty list was
    // turned away above.
    if (element.current_state < 0 || element.current_state >= static_cast<int>(element.sprites.size())) {
        element.current_state = 0;
    }
    const std::vector<qelSprite*>* list = ListOfPressState(element, pressState);
    if (list == nullptr) {
        return nullptr;
    }
    const auto state = static_cast<std::size_t>(element.current_state);
    // A shorter list falls back to the base sprite: with three base sprites and two hover sprites,
    // state 2 shows the base one. A null kept inside the list is returned as null and does not
    // fall back.
    if (state >= list->size()) {
        return element.sprites[state];
    }
    return (*list)[state];
}

// Splits at each bar: "3|12|7" gives 3, 12, 7. Empty text gives an empty list, not a single zero.
std::vector<int> ParseElementNumbers(const std::string& text) {
    std::vector<int> numbers;
    if (text.empty()) {
        return numbers;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t bar = text.find('|', start);
        // In "3|12|7" the second round has start 2 and bar 4, so it takes two characters, "12".
        // The last piece has no bar and runs to the end of the text.
        std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        int value = 0;
        // The result isn't checked; each piece adds exactly one number, so positions in the list
        // match those in the text. The value is 0 if nothing gets written to it.
        ParseValue<int>(piece.c_str(), &value);
        numbers.push_back(value);
        if (bar == std::string::npos) {
            break;
        }
        // After a trailing bar, start equals the text length, which find and substr both accept;
        // the last piece is then empty.
        start = bar + 1;
    }
    return numbers;
}

// Returns null for an index outside the list. The pointer refers into the vector, so growing or
// erasing can invalidate it.
TSpriteStates* TSpriteStatesVectorAt(std::vector<TSpriteStates>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

int GetSpriteStatesCount(const std::vector<TSpriteStates>& list) {
    return static_cast<int>(list.size());
}

template <> const TiXmlBinding<TSpriteStates>* BindingOf<TSpriteStates>() {
    static MemberTiXmlBinding<TSpriteStates> binding =
        MakeMemberBinding<TSpriteStates>([](MemberTiXmlBinding<TSpriteStates>& binding) {
            // These lists hold names only; the sprite pointers and current values are not bound
            // and come from ResolveSpriteStates.
            BindOptional(binding, "States", &TSpriteStates::States);
            BindOptional(binding, "States_Over", &TSpriteStates::States_Over);
            BindOptional(binding, "States_Press", &TSpriteStates::States_Press);
            BindOptional(binding, "States_Finished", &TSpriteStates::States_Finished);
            BindOptional(binding, "States_Error", &TSpriteStates::States_Error);
            BindOptional(binding, "mutex", &TSpriteStates::mutex);
            BindOptional(binding, "sequence", &TSpriteStates::sequence);
            BindOptional(binding, "brush", &TSpriteStates::brush);
            BindOptional(binding, "paint", &TSpriteStates::paint);
            BindOptional(binding, "cursor", &TSpriteStates::cursor);
            BindOptional(binding, "dialog", &TSpriteStates::dialog);
            BindOptional(binding, "error_dialog", &TSpriteStates::error_dialog);
            BindOptional(binding, "mask_spt", &TSpriteStates::mask_spt);
            BindOptional(binding, "position", &TSpriteStates::position);
            BindOptional(binding, "need_position", &TSpriteStates::need_position);
            BindOptional(binding, "min_height", &TSpriteStates::min_height);
            BindOptional(binding, "max_height", &TSpriteStates::max_height);
            BindOptional(binding, "min_length", &TSpriteStates::min_length);
            BindOptional(binding, "first_state", &TSpriteStates::first_state);
            BindOptional(binding, "need_state", &TSpriteStates::need_state);
            // Also the starting value of current_angle, copied when the element is resolved.
            BindOptional(binding, "rotate", &TSpriteStates::rotate);
            BindOptional(binding, "accept_good_state", &TSpriteStates::accept_good_state);
            BindOptional(binding, "angles", &TSpriteStates::angles);
            BindOptional(binding, "first_angle", &TSpriteStates::first_angle);
            BindOptional(binding, "need_delta_first_angle", &TSpriteStates::need_delta_first_angle);
            BindOptional(binding, "icon_spt", &TSpriteStates::icon_spt);
            BindOptional(binding, "icon_position", &TSpriteStates::icon_position);
            BindOptional(binding, "drop_spt", &TSpriteStates::drop_spt);
            BindOptional(binding, "particle_fx", &TSpriteStates::particle_fx);
            BindOptional(binding, "particle_fx_delta", &TSpriteStates::particle_fx_delta);
            BindOptional(binding, "particle_fx_highlight", &TSpriteStates::particle_fx_highlight);
            BindOptional(binding, "particle_fx_highlight_delta", &TSpriteStates::particle_fx_highlight_delta);
            BindOptional(binding, "press_sound", &TSpriteStates::press_sound);
            BindOptional(binding, "user_sound1", &TSpriteStates::user_sound1);
            BindOptional(binding, "user_sound2", &TSpriteStates::user_sound2);
            BindOptional(binding, "user_sound_rotate", &TSpriteStates::user_sound_rotate);
            BindOptional(binding, "user_sound_place", &TSpriteStates::user_sound_place);
            BindOptional(binding, "neighbors", &TSpriteStates::neighbors);
            BindOptional(binding, "Animations", &TSpriteStates::Animations);
        });
    return &binding;
}
