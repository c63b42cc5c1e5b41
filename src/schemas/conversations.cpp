// Binding declarations of conversations, hint scripts, tutorial cards, comics, balloons and the
// collection window, and the table of hint event types.
#include "schemas/conversations.h"

#include <cstddef>
#include <iterator>

namespace {

// Hint event types by number; the position in the table is the number.
const char* const kHintEventTypes[] = {
    "ET_ACTIVE_DLG",
    "ET_CLOSE_DIALOG",
    "ET_TIME",
    "ET_CHOICE_BTNS",
    "ET_CREATE_OBJ",
    "ET_OBJ_IN_RADIUS",
    "ET_BUTTON_CLICK",
    "ET_ACCEPT_LEVEL",
    "ET_OBJ_ROTATE",
    "ET_OK",
    "ET_TIME_MOD",
    "DRAG_COMBI_OBJ",
    "CREATE_COMBI_OBJ",
    "FIND_OBJ",
    "ET_FIRST_PLAY_PAIR_GAME",
    "ET_FIRST_PLAY_FALLEN_GAME",
    "ET_COMBINE_INVENTORY_OBJ",
    "ET_TEST_INVENTORY_OBJECT",
    "ET_NOTEBOOK_FIRST_WRITE",
    "ET_FIRST_HIDDEN_ACCEPT",
    "ET_GIVE_INVENTORY_OBJECT",
    "ET_ON_SCREEN_CLICK",
    "ET_INVENTORY_OPEN",
    "ET_CLICK_ACTIVE_OBJ",
    "ET_START_GAME",
    "ET_ITERATE_OBJECT",
    "ET_CREATE_PALETTE",
    "ET_COMBINE_DRAG_OBJ",
    "ET_OBJ_STATE_CHANGED",
    "ET_ON_PALETTE_BRUSH_PAINTED",
    "ET_ON_PALETTE_FIRST_PAINT",
    "ET_TEST_INVENTORY_OBJECT_ICON",
    "ET_ON_MINIGAME_CLOSED",
    "ET_ON_NOTEBOOK_CLOSED",
    "ET_ON_CLICK_DRAG_OBJ",
    "ET_ON_PLAY_GAME",
    "ET_ZOOM_IN",
    "ET_ZOOM_OUT",
    "ET_ZOOM_MOVE",
    "ET_CLICK_OBJECT",
    "ET_CREATE_TIEGEL",
    "ET_TIEGEL_DRAG",
};

} // namespace

// Only the first bar divides the entry: "a|b" gives key "a" and sprite "b", while "a|b|c" gives
// key "a" and sprite "b|c".
THintTextEntry SplitHintText(const std::string& entry) {
    THintTextEntry result;
    std::size_t bar = entry.find('|');
    // Without a bar the position is npos, and substr then takes the whole entry as the key.
    result.key = entry.substr(0, bar);
    if (bar != std::string::npos) {
        result.sprite = entry.substr(bar + 1);
        // Set even when nothing follows the bar, so "a|" (an empty sprite name) can be told from
        // "a" (no sprite part).
        result.has_sprite = true;
    }
    return result;
}

// Compares whole names, case included, and returns the position of the match: "ET_TIME" gives 2
// and "FIND_OBJ" gives 13, but "ET_FIND_OBJ" gives -1, as does an empty name. A new name belongs
// at the end of the table, because one put in the middle would shift the numbers of those after
// it.
int HintEventTypeFromName(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kHintEventTypes); ++i) {
        if (name == kHintEventTypes[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Taken from the table itself, so it follows when a name is added; valid numbers run from 0 to one
// less than this, at present 0 to 41.
int HintEventTypeCount() {
    return static_cast<int>(std::size(kHintEventTypes));
}

// The bindings below share this shape. The static is built on the first call, once even if several
// threads arrive together, and later calls return the same object, so callers may keep the pointer
// but must not delete it. The lambda's parameter hides the static of the same name: entries are
// added to the object MakeMemberBinding hands in, not to the static, which is not yet initialised
// at that moment.
template <> const TiXmlBinding<TImage>* BindingOf<TImage>() {
    static MemberTiXmlBinding<TImage> binding =
        MakeMemberBinding<TImage>([](MemberTiXmlBinding<TImage>& binding) {
            // The string is the name used in the data and the member pointer is where the value
            // goes. Renaming the member is a matter for the code alone, but changing the string
            // changes the file format.
            BindOptional(binding, "part_name", &TImage::part_name);
            BindOptional(binding, "sprite", &TImage::sprite);
            BindOptional(binding, "draw_layer", &TImage::draw_layer);
            BindOptional(binding, "pos", &TImage::pos);
            BindOptional(binding, "start_time", &TImage::start_time);
            BindOptional(binding, "life_time", &TImage::life_time);
            BindOptional(binding, "coeff_int", &TImage::coeff_int);
            BindOptional(binding, "sound", &TImage::sound);
            BindOptional(binding, "off_button_skip", &TImage::off_button_skip);
        });
    return &binding;
}

// A full specialisation is an ordinary function, not an inline one, so it must be defined in a
// single source file; moved into a header as it stands, it would be defined once for each file
// that includes it.
template <> const TiXmlBinding<TConversation>* BindingOf<TConversation>() {
    static MemberTiXmlBinding<TConversation> binding =
        MakeMemberBinding<TConversation>([](MemberTiXmlBinding<TConversation>& binding) {
            // "image" and "Images" differ in more than case: they are separate entries that fill
            // separate members, and a conversation may carry either, both or neither.
            BindOptional(binding, "image", &TConversation::image);
            BindOptional(binding, "Images", &TConversation::Images);
            BindOptional(binding, "Particles", &TConversation::Particles);
            BindOptional(binding, "Animations", &TConversation::Animations);
            BindOptional(binding, "Movies", &TConversation::Movies);
            BindOptional(binding, "speech", &TConversation::speech);
            BindOptional(binding, "align", &TConversation::align);
            BindOptional(binding, "type", &TConversation::type);
            BindOptional(binding, "talk_pos", &TConversation::talk_pos);
            BindOptional(binding, "time", &TConversation::time);
            BindOptional(binding, "sound", &TConversation::sound);
        });
    return &binding;
}

template <> const TiXmlBinding<TPersDialog>* BindingOf<TPersDialog>() {
    static MemberTiXmlBinding<TPersDialog> binding =
        MakeMemberBinding<TPersDialog>([](MemberTiXmlBinding<TPersDialog>& binding) {
            // "no_black_start" and "no_black_blender" are bound independently; setting one in the
            // data does not set the other.
            BindOptional(binding, "no_black_start", &TPersDialog::no_black_start);
            BindOptional(binding, "Conversations", &TPersDialog::Conversations);
            BindOptional(binding, "no_black_blender", &TPersDialog::no_black_blender);
            BindOptional(binding, "sound", &TPersDialog::sound);
        });
    return &binding;
}

template <> const TiXmlBinding<TPersDialogs>* BindingOf<TPersDialogs>() {
    static MemberTiXmlBinding<TPersDialogs> binding =
        MakeMemberBinding<TPersDialogs>([](MemberTiXmlBinding<TPersDialogs>& binding) {
            // The capitals and underscores here are part of the data names and differ from the
            // lower-case style of TImage, so they must be kept letter for letter.
            BindOptional(binding, "Resources", &TPersDialogs::Resources);
            BindOptional(binding, "Click_to_continue", &TPersDialogs::Click_to_continue);
            BindOptional(binding, "Show_button_dialog", &TPersDialogs::Show_button_dialog);
            BindOptional(binding, "Dialogs", &TPersDialogs::Dialogs);
            // The Static_ entries sit beside "Dialogs" at the level of the whole set, whereas the
            // "Images", "Particles", "Animations" and "Movies" of TConversation belong to a single
            // conversation.
            BindOptional(binding, "Static_Images", &TPersDialogs::Static_Images);
            BindOptional(binding, "Static_Particles", &TPersDialogs::Static_Particles);
            BindOptional(binding, "Static_Animations", &TPersDialogs::Static_Animations);
            BindOptional(binding, "Static_Movies", &TPersDialogs::Static_Movies);
            BindOptional(binding, "Static_Sound", &TPersDialogs::Static_Sound);
        });
    return &binding;
}

// All the entries are optional, so a hint can give just the parts it uses. Code that reads a
// THintDesc therefore cannot take any one of them as having been present in the data.
template <> const TiXmlBinding<THintDesc>* BindingOf<THintDesc>() {
    static MemberTiXmlBinding<THintDesc> binding =
        MakeMemberBinding<THintDesc>([](MemberTiXmlBinding<THintDesc>& binding) {
            BindOptional(binding, "back_spt", &THintDesc::back_spt);
            BindOptional(binding, "back_positions", &THintDesc::back_positions);
            BindOptional(binding, "check_positions", &THintDesc::check_positions);
            BindOptional(binding, "image_spt", &THintDesc::image_spt);
            BindOptional(binding, "image_local_pos", &THintDesc::image_local_pos);
            BindOptional(binding, "text", &THintDesc::text);
            BindOptional(binding, "text_local_pos", &THintDesc::text_local_pos);
            BindOptional(binding, "text_width", &THintDesc::text_width);
            BindOptional(binding, "text_height", &THintDesc::text_height);
            BindOptional(binding, "font", &THintDesc::font);
            // Each button and its position are two separate entries, so the data can name a button
            // without placing it, or the other way round; the binding does not tie them together.
            BindOptional(binding, "ok_button", &THintDesc::ok_button);
            BindOptional(binding, "ok_button_pos", &THintDesc::ok_button_pos);
            BindOptional(binding, "yes_button", &THintDesc::yes_button);
            BindOptional(binding, "yes_button_pos", &THintDesc::yes_button_pos);
            BindOptional(binding, "no_button", &THintDesc::no_button);
            BindOptional(binding, "no_button_pos", &THintDesc::no_button_pos);
            BindOptional(binding, "skip_button", &THintDesc::skip_button);
            BindOptional(binding, "skip_button_pos", &THintDesc::skip_button_pos);
            // These three names say "array" and the next two say "arrow". Both spellings belong to
            // the data format, and making them agree here would stop matching files written with
            // the present names.
            BindOptional(binding, "array_spt", &THintDesc::array_spt);
            BindOptional(binding, "array_pos", &THintDesc::array_pos);
            BindOptional(binding, "array_rotate", &THintDesc::array_rotate);
            BindOptional(binding, "range_arrow_modulations", &THintDesc::range_arrow_modulations);
            BindOptional(binding, "coeff_speed_arrow_modulations", &THintDesc::coeff_speed_arrow_modulations);
            BindOptional(binding, "upper_gui", &THintDesc::upper_gui);
            BindOptional(binding, "global", &THintDesc::global);
            BindOptional(binding, "time_close", &THintDesc::time_close);
            BindOptional(binding, "hiding_policy", &THintDesc::hiding_policy);
            BindOptional(binding, "allow_disabled", &THintDesc::allow_disabled);
            // Two distinct entries with similar names: each fills its own member, and neither
            // stands in for the other.
            BindOptional(binding, "new_camera_pos", &THintDesc::new_camera_pos);
            BindOptional(binding, "set_camera_pos", &THintDesc::set_camera_pos);
        });
    return &binding;
}

template <> const TiXmlBinding<TStepHint>* BindingOf<TStepHint>() {
    static MemberTiXmlBinding<TStepHint> binding =
        MakeMemberBinding<TStepHint>([](MemberTiXmlBinding<TStepHint>& binding) {
            // These two are the only required entries of a step; the rest, the parameters
            // included, may be left out.
            BindRequired(binding, "type_action", &TStepHint::type_action);
            BindRequired(binding, "close_type", &TStepHint::close_type);
            BindOptional(binding, "special_offline", &TStepHint::special_offline);
            BindOptional(binding, "param1", &TStepHint::param1);
            BindOptional(binding, "param2", &TStepHint::param2);
            BindOptional(binding, "param3", &TStepHint::param3);
            BindOptional(binding, "param4", &TStepHint::param4);
            BindOptional(binding, "param5", &TStepHint::param5);
            BindOptional(binding, "param6", &TStepHint::param6);
            BindOptional(binding, "param7", &TStepHint::param7);
            // The numbering jumps from 7 to 13: no entry is bound for "param8" to "param12", so a
            // value under one of those names has no member to go to.
            BindOptional(binding, "param13", &TStepHint::param13);
            BindOptional(binding, "open_toolbar", &TStepHint::open_toolbar);
            // "radius" and "radius_in_pos" are separate values, and giving one does not supply the
            // other.
            BindOptional(binding, "radius", &TStepHint::radius);
            BindOptional(binding, "radius_in_pos", &TStepHint::radius_in_pos);
            BindOptional(binding, "sleep_step", &TStepHint::sleep_step);
            BindOptional(binding, "hint_desc", &TStepHint::hint_desc);
        });
    return &binding;
}

// The middle level of a hint script: THintBehavior holds "Blocks", and a block holds "steps". The
// list is required at both levels, while most of what a single step contains is optional.
template <> const TiXmlBinding<TBlockHint>* BindingOf<TBlockHint>() {
    static MemberTiXmlBinding<TBlockHint> binding = MakeMemberBinding<TBlockHint>(
        [](MemberTiXmlBinding<TBlockHint>& binding) { BindRequired(binding, "steps", &TBlockHint::steps); });
    return &binding;
}

template <> const TiXmlBinding<THintBehavior>* BindingOf<THintBehavior>() {
    static MemberTiXmlBinding<THintBehavior> binding =
        MakeMemberBinding<THintBehavior>([](MemberTiXmlBinding<THintBehavior>& binding) {
            // Written with a capital, unlike the "steps" of a block.
            BindRequired(binding, "Blocks", &THintBehavior::Blocks);
        });
    return &binding;
}

// No entry is required, so a card without a caption or an animation is still accepted by its
// binding; whoever shows the card has to cope with members the data did not fill.
template <> const TiXmlBinding<TTutorial>* BindingOf<TTutorial>() {
    static MemberTiXmlBinding<TTutorial> binding =
        MakeMemberBinding<TTutorial>([](MemberTiXmlBinding<TTutorial>& binding) {
            BindOptional(binding, "game_type", &TTutorial::game_type);
            BindOptional(binding, "inventory_obj", &TTutorial::inventory_obj);
            BindOptional(binding, "text_caption", &TTutorial::text_caption);
            BindOptional(binding, "text_description", &TTutorial::text_description);
            BindOptional(binding, "sprite_back", &TTutorial::sprite_back);
            BindOptional(binding, "anim_name", &TTutorial::anim_name);
        });
    return &binding;
}

template <> const TiXmlBinding<TTutorialDesc>* BindingOf<TTutorialDesc>() {
    static MemberTiXmlBinding<TTutorialDesc> binding =
        MakeMemberBinding<TTutorialDesc>([](MemberTiXmlBinding<TTutorialDesc>& binding) {
            // The list itself is required although the entries of a TTutorial are all optional:
            // the two levels are checked separately.
            BindRequired(binding, "Array", &TTutorialDesc::Array);
        });
    return &binding;
}

template <> const TiXmlBinding<THistoryCommics>* BindingOf<THistoryCommics>() {
    static MemberTiXmlBinding<THistoryCommics> binding =
        MakeMemberBinding<THistoryCommics>([](MemberTiXmlBinding<THistoryCommics>& binding) {
            // "vector" is both the data name and the member's name. The member is written with its
            // class in front, so it is not confused with the standard container.
            BindRequired(binding, "vector", &THistoryCommics::vector);
        });
    return &binding;
}

// Everything is required here, in contrast to THintDesc. A field added later has to be bound as
// optional if existing files, which lack it, are to remain valid.
template <> const TiXmlBinding<TDialogHintObjDesc>* BindingOf<TDialogHintObjDesc>() {
    static MemberTiXmlBinding<TDialogHintObjDesc> binding =
        MakeMemberBinding<TDialogHintObjDesc>([](MemberTiXmlBinding<TDialogHintObjDesc>& binding) {
            BindRequired(binding, "Sprite_Back", &TDialogHintObjDesc::Sprite_Back);
            BindRequired(binding, "first_position", &TDialogHintObjDesc::first_position);
            BindRequired(binding, "view_position", &TDialogHintObjDesc::view_position);
            BindRequired(binding, "interpolate_coeff", &TDialogHintObjDesc::interpolate_coeff);
            BindRequired(binding, "time_view", &TDialogHintObjDesc::time_view);
            BindRequired(binding, "text_position", &TDialogHintObjDesc::text_position);
            // The word order is the reverse of "text_width" and "text_height" in THintDesc, so
            // these lines cannot be copied between the two bindings.
            BindRequired(binding, "width_text", &TDialogHintObjDesc::width_text);
            BindRequired(binding, "height_text", &TDialogHintObjDesc::height_text);
            BindRequired(binding, "list_text", &TDialogHintObjDesc::list_text);
        });
    return &binding;
}

template <> const TiXmlBinding<TDialogHintObj>* BindingOf<TDialogHintObj>() {
    static MemberTiXmlBinding<TDialogHintObj> binding =
        MakeMemberBinding<TDialogHintObj>([](MemberTiXmlBinding<TDialogHintObj>& binding) {
            // Required here, while TPersDialogs binds an entry of the same name as optional.
            BindRequired(binding, "Resources", &TDialogHintObj::Resources);
            BindRequired(binding, "Dialog", &TDialogHintObj::Dialog);
        });
    return &binding;
}

template <> const TiXmlBinding<TGlobalObjectStr>* BindingOf<TGlobalObjectStr>() {
    static MemberTiXmlBinding<TGlobalObjectStr> binding =
        MakeMemberBinding<TGlobalObjectStr>([](MemberTiXmlBinding<TGlobalObjectStr>& binding) {
            // Whether an entry is required is decided for each type: "Images" must be present here
            // but may be missing from a TConversation.
            BindRequired(binding, "Images", &TGlobalObjectStr::Images);
        });
    return &binding;
}
