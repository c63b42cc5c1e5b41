// The settings block's defaults, sharing and its encoding in the profile file.
#include "profiles/profile_settings.h"

#include "profiles/binary_io.h"
#include "schemas/game_params.h"

#include <cmath>

TProfileSettings::TProfileSettings() : hint_recharge(g_GameParams.hint_charge_time) {}

void TProfileSettings::CopySharedFrom(const TProfileSettings& other) {
    music_volume = other.music_volume;
    sound_volume = other.sound_volume;
    effects_volume = other.effects_volume;
    environment_volume = other.environment_volume;
    voice_volume = other.voice_volume;
    full_screen = other.full_screen;
    custom_cursor = other.custom_cursor;
    wide_screen = other.wide_screen;
}

namespace {

// The play mode takes one byte: its low byte is written, and the byte read back is the mode; a mode after
// the end of the data keeps its value.
bool LowByte(CWritingArchive& a, const int& field) {
    return a.Byte(static_cast<uint8_t>(field & 0xFF));
}

bool LowByte(CReadingArchive& a, int& field) {
    const bool stored = a.More();
    uint8_t value = 0;
    if (!a.Byte(value)) {
        return false;
    }
    if (stored) {
        field = value;
    }
    return true;
}

// The block's fields, each once in the order of the file.
template <class Archive, class Settings> bool VisitSettingsBlock(Archive& a, Settings& s) {
    a.MayEndBetweenFields();
    return a.I32(s.music_volume) && a.I32(s.sound_volume) && a.I32(s.effects_volume) &&
           a.I32(s.environment_volume) && a.I32(s.voice_volume) && a.I32(s.puzzle_picture_set) &&
           a.Flag8(s.full_screen) && a.Flag8(s.custom_cursor) && a.Flag8(s.relax_mode) &&
           a.Flag8(s.play_back) && a.Flag8(s.puzzle_show_image) && a.Flag8(s.puzzle_show_picture) &&
           a.Flag8(s.puzzle_show_cells) && a.Flag8(s.puzzle_reserved) && LowByte(a, s.play_mode) &&
           a.Flag8(s.inventory_introduced) && a.Flag8(s.wide_screen) && a.I32(s.difficulty) &&
           a.Flag8(s.sparkles_on_active_areas) && a.Flag8(s.sparkles_on_hidden_objects) &&
           a.Flag8(s.special_effects) && a.Flag8(s.skip_puzzle_button) && a.Float(s.skip_recharge) &&
           a.Flag8(s.hint_button) && a.Float(s.hint_recharge) && a.Flag8(s.tutorial) &&
           a.Flag8(s.active_task_indication);
}

} // namespace

bool SettingsBlockFields(CWritingArchive& a, const TProfileSettings& settings) {
    return VisitSettingsBlock(a, settings);
}

bool SettingsBlockFields(CReadingArchive& a, TProfileSettings& settings) {
    if (!VisitSettingsBlock(a, settings)) {
        return false;
    }
    // A recharge time that is not a number or infinite would keep the button from ever recharging.
    const TProfileSettings defaults;
    for (auto field : {&TProfileSettings::skip_recharge, &TProfileSettings::hint_recharge}) {
        if (!std::isfinite(settings.*field)) {
            settings.*field = defaults.*field;
        }
    }
    return true;
}
