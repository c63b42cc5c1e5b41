// Records of the texts and pictures that talk to the player: character conversations, hint scripts,
// tutorial cards, story comics, hint-object balloons and the global-object collection window.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// A timed picture: a sprite, effect, animation or scripted movie, by the list it stands in.
struct TImage {
    std::string part_name;
    std::string sprite;
    int draw_layer = 0;
    qelVector pos;
    float start_time = 0.0f;
    float life_time = 0.0f;
    float coeff_int = 0.0f;
    TSoundDesc sound;
    bool off_button_skip = false;
};

// One line of a conversation step.
struct TConversation {
    TImage image;
    std::vector<TImage> Images;
    std::vector<TImage> Particles;
    std::vector<TImage> Animations;
    std::vector<TImage> Movies;
    std::string speech;
    int align = 0;
    int type = 0;
    qelVector talk_pos;
    int time = 2;
    std::string sound;
};

// One step of a conversation: its lines and the step's sound.
struct TPersDialog {
    bool no_black_start = false;
    std::vector<TConversation> Conversations;
    bool no_black_blender = false;
    std::string sound;
};

// A character conversation file (read from the file's first element, whatever its name).
struct TPersDialogs {
    std::string Resources;
    bool Click_to_continue = false;
    int Show_button_dialog = 0;
    std::vector<TPersDialog> Dialogs;
    std::vector<TImage> Static_Images;
    std::vector<TImage> Static_Particles;
    std::vector<TImage> Static_Animations;
    std::vector<TImage> Static_Movies;
    std::vector<std::string> Static_Sound;
};

// The look of a hint window.
struct THintDesc {
    std::string back_spt;
    qelVector back_positions;
    qelVector check_positions;
    std::string image_spt;
    qelVector image_local_pos;
    std::string text;
    qelVector text_local_pos;
    float text_width = 0.0f;
    float text_height = 0.0f;
    std::string font;
    bool ok_button = false;
    qelVector ok_button_pos;
    bool yes_button = false;
    qelVector yes_button_pos;
    bool no_button = false;
    qelVector no_button_pos;
    bool skip_button = false;
    qelVector skip_button_pos;
    std::string array_spt;
    qelVector array_pos;
    float array_rotate = 0.0f;
    float range_arrow_modulations = 10.0f;
    float coeff_speed_arrow_modulations = 0.1f;
    bool upper_gui = false;
    bool global = false;
    float time_close = 0.0f;
    int hiding_policy = 0;
    std::vector<std::string> allow_disabled;
    bool new_camera_pos = false;
    qelVector set_camera_pos;
};

// One step of a hint block: the events that show and close its hint, and the hint's look.
struct TStepHint {
    std::string type_action;
    std::string close_type;
    bool special_offline = false;
    std::string param1;
    std::string param2;
    std::string param3;
    std::string param4;
    std::string param5;
    std::string param6;
    std::string param7;
    std::string param13;
    bool open_toolbar = false;
    float radius = 0.0f;
    qelVector radius_in_pos;
    float sleep_step = 0.0f;
    THintDesc hint_desc;
};

// An independent sequence of hint steps.
struct TBlockHint {
    std::vector<TStepHint> steps;
};

// The tutorial and hint script of a game (root "hint_behavior").
struct THintBehavior {
    std::vector<TBlockHint> Blocks;
};

// One tutorial card, found by game type or by inventory item.
struct TTutorial {
    int game_type = -1;
    std::string inventory_obj;
    std::string text_caption;
    std::string text_description;
    std::string sprite_back;
    std::string anim_name;
};

// The tutorial cards (root "Tutorial_Desc").
struct TTutorialDesc {
    std::vector<TTutorial> Array;
};

// The story comics of the main menu (root "History"): sprite names of the pages in order.
struct THistoryCommics {
    std::vector<std::string> vector;
};

// The look and texts of a hint-object balloon.
struct TDialogHintObjDesc {
    std::string Sprite_Back;
    qelVector first_position;
    qelVector view_position;
    float interpolate_coeff = 0.0f;
    float time_view = 0.0f;
    qelVector text_position;
    float width_text = 0.0f;
    float height_text = 0.0f;
    std::vector<std::string> list_text;
};

// A hint-object balloon file (root "Desc").
struct TDialogHintObj {
    std::string Resources;
    TDialogHintObjDesc Dialog;
};

// The global-object collection window (root "Global_Object"): one picture per collectable part.
struct TGlobalObjectStr {
    std::vector<TImage> Images;
};

// One entry of a balloon's "list_text": a text key and, after the first '|', a sprite name.
struct THintTextEntry {
    std::string key;
    std::string sprite;
    bool has_sprite = false;
};

// Splits a "list_text" entry at its first '|'; an entry without one is a text key only.
THintTextEntry SplitHintText(const std::string& entry);

// Number of a hint event name (exact, case-sensitive), or -1 for a name that is not an event type.
int HintEventTypeFromName(const std::string& name);
// Number of hint event types.
int HintEventTypeCount();

template <> const TiXmlBinding<TImage>* BindingOf<TImage>();
template <> const TiXmlBinding<TConversation>* BindingOf<TConversation>();
template <> const TiXmlBinding<TPersDialog>* BindingOf<TPersDialog>();
template <> const TiXmlBinding<TPersDialogs>* BindingOf<TPersDialogs>();
template <> const TiXmlBinding<THintDesc>* BindingOf<THintDesc>();
template <> const TiXmlBinding<TStepHint>* BindingOf<TStepHint>();
template <> const TiXmlBinding<TBlockHint>* BindingOf<TBlockHint>();
template <> const TiXmlBinding<THintBehavior>* BindingOf<THintBehavior>();
template <> const TiXmlBinding<TTutorial>* BindingOf<TTutorial>();
template <> const TiXmlBinding<TTutorialDesc>* BindingOf<TTutorialDesc>();
template <> const TiXmlBinding<THistoryCommics>* BindingOf<THistoryCommics>();
template <> const TiXmlBinding<TDialogHintObjDesc>* BindingOf<TDialogHintObjDesc>();
template <> const TiXmlBinding<TDialogHintObj>* BindingOf<TDialogHintObj>();
template <> const TiXmlBinding<TGlobalObjectStr>* BindingOf<TGlobalObjectStr>();

template <> struct XmlItemTag<TImage> { static constexpr const char* value = "image"; };
template <> struct XmlItemTag<TConversation> { static constexpr const char* value = "Conversation"; };
template <> struct XmlItemTag<TPersDialog> { static constexpr const char* value = "Dialog"; };
template <> struct XmlItemTag<TStepHint> { static constexpr const char* value = "step"; };
template <> struct XmlItemTag<TBlockHint> { static constexpr const char* value = "Block"; };
template <> struct XmlItemTag<TTutorial> { static constexpr const char* value = "tutorial"; };
