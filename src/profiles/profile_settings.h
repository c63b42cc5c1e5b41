// A player's settings block, its defaults and its place in the ".prf" profile file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CReadingArchive;
class CWritingArchive;

struct TProfileSettings {
    TProfileSettings();

    int music_volume = 0;
    int sound_volume = 0;
    int effects_volume = 0;
    int environment_volume = 0;
    int voice_volume = 0;
    bool full_screen = false;
    bool custom_cursor = true;
    bool relax_mode = false;
    bool play_back = false;
    int puzzle_picture_set = 0;
    bool puzzle_show_image = true;
    bool puzzle_show_picture = true;
    bool puzzle_show_cells = true;
    bool puzzle_reserved = true;
    int play_mode = 0;
    bool inventory_introduced = false;
    bool wide_screen = false;
    int difficulty = 0;
    bool sparkles_on_active_areas = true;
    bool sparkles_on_hidden_objects = true;
    bool special_effects = true;
    bool skip_puzzle_button = true;
    float skip_recharge = 60.0f;
    bool hint_button = true;
    float hint_recharge = 0.0f; // the game parameter "hint_charge_time"
    bool tutorial = true;
    bool active_task_indication = true;

    bool operator==(const TProfileSettings&) const = default;

    // Copies the values handed on from player to player: the five volumes, full screen, cursor and
    // wide screen.
    void CopySharedFrom(const TProfileSettings& other);
};

constexpr std::size_t kProfileSettingsBytes = 54;

// The block as the profile file stores it after the two names (kProfileSettingsBytes), each field named
// once for both directions. Reading goes field by field: the data may end at a field boundary (older,
// shorter files), and the fields after the end keep their values; false when the data ends inside a field
// (the block is then half read: read into a copy). A recharge time read that is not finite takes its
// default.
bool SettingsBlockFields(CWritingArchive& a, const TProfileSettings& settings);
bool SettingsBlockFields(CReadingArchive& a, TProfileSettings& settings);
