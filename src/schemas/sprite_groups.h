// The elements of a template mini-game's board (items "Sprite" of "Sprites_Desc_States"): sprite lists
// per display state, kind numbers, positions, angles, effects and sounds, with their run-time part and
// the lookup of their sprites.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <functional>
#include <string>
#include <vector>

class qelSprite;

struct TSpriteStates {
    std::vector<std::string> States;
    std::vector<std::string> States_Over;
    std::vector<std::string> States_Press;
    std::vector<std::string> States_Finished;
    std::vector<std::string> States_Error;
    int mutex = 0;
    int sequence = 0;
    int brush = 0;
    int paint = 0;
    std::string cursor;
    std::string dialog;
    std::string error_dialog;
    std::string mask_spt;
    qelVector position;
    qelVector need_position;
    float min_height = 0.0f;
    float max_height = 0.0f;
    float min_length = 0.0f;
    int first_state = 0;
    int need_state = 0;
    float rotate = 0.0f;
    bool accept_good_state = false;
    int angles = 1;
    int first_angle = 0;
    int need_delta_first_angle = 0;
    std::string icon_spt;
    qelVector icon_position;
    std::string drop_spt;
    std::string particle_fx;
    qelVector particle_fx_delta;
    std::string particle_fx_highlight;
    qelVector particle_fx_highlight_delta;
    std::string press_sound;
    std::string user_sound1;
    std::string user_sound2;
    std::string user_sound_rotate;
    std::string user_sound_place;
    std::string neighbors;
    std::vector<std::string> Animations;

    // Run-time part, never in the file.
    int index = -1; // position in the board's list, set when the description is loaded
    // Sprites of the five lists. "States" holds only the names that resolved; the other lists keep a
    // null entry in the place of a name that did not.
    std::vector<qelSprite*> sprites;
    std::vector<qelSprite*> sprites_over;
    std::vector<qelSprite*> sprites_press;
    std::vector<qelSprite*> sprites_finished;
    std::vector<qelSprite*> sprites_error;
    qelSprite* icon_sprite = nullptr;
    qelSprite* drop_sprite = nullptr;
    qelSprite* mask_sprite = nullptr;
    float current_angle = 0.0f;
    qelVector current_position;
    int current_state = 0;
    int press_state = 0;
    int prev_press_state = 0;
    float alpha = 255.0f; // cross-fade between the previous and the current press state
    float press_timer = 0.0f;
    int particle_fx_id = -1;
    int particle_fx_highlight_id = -1;
    bool visible = true;
    std::vector<int> neighbor_numbers;
    std::vector<int> drop_numbers;
};

// Press states of a board element; the list each one shows is given by SpriteStatesDisplaySprite.
enum TSpriteStatesPress {
    kPressNormal = 0,
    kPressHover = 1,
    kPressPressed = 2,
    kPressFinished = 3,
    kPressHidden = 4,
    kPressHeld = 5,
    kPressError = 6,
};

// Finds a sprite by name; null when the name names nothing.
using TSpriteLookup = std::function<qelSprite*(const std::string& name)>;

// Prepares an element when its description is loaded: current angle and position from "rotate" and
// "position", then every sprite list and the icon, drop and mask sprites looked up by name.
void ResolveSpriteStates(TSpriteStates& element, const TSpriteLookup& lookup);

// The sprite an element shows in a press state for its current state number; a state number at or
// beyond the count of "States" sprites is set back to 0 first. Null when nothing is drawn: the hidden
// state, an element without "States" sprites, or a null entry of the chosen list.
qelSprite* SpriteStatesDisplaySprite(TSpriteStates& element, int pressState);

// Element numbers separated by '|' ("neighbors", and "drop_spt" where a game reads numbers there),
// each read as a decimal integer; an empty text gives none.
std::vector<int> ParseElementNumbers(const std::string& text);

// The element at index, or null outside the list.
TSpriteStates* TSpriteStatesVectorAt(std::vector<TSpriteStates>& list, int index);
int GetSpriteStatesCount(const std::vector<TSpriteStates>& list);

template <> const TiXmlBinding<TSpriteStates>* BindingOf<TSpriteStates>();

template <> struct XmlItemTag<TSpriteStates> { static constexpr const char* value = "Sprite"; };
