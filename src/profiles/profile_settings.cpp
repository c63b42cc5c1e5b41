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

void TProfileSettings::Write(CByteWriter& w) const {
    w.WriteI32(music_volume);
    w.WriteI32(sound_volume);
    w.WriteI32(effects_volume);
    w.WriteI32(environment_volume);
    w.WriteI32(voice_volume);
    w.WriteI32(puzzle_picture_set);
    w.WriteFlag8(full_screen);
    w.WriteFlag8(custom_cursor);
    w.WriteFlag8(relax_mode);
    w.WriteFlag8(play_back);
    w.WriteFlag8(puzzle_show_image);
    w.WriteFlag8(puzzle_show_picture);
    w.WriteFlag8(puzzle_show_cells);
    w.WriteFlag8(puzzle_reserved);
    w.WriteByte(static_cast<uint8_t>(play_mode & 0xFF));
    w.WriteFlag8(inventory_introduced);
    w.WriteFlag8(wide_screen);
    w.WriteI32(difficulty);
    w.WriteFlag8(sparkles_on_active_areas);
    w.WriteFlag8(sparkles_on_hidden_objects);
    w.WriteFlag8(special_effects);
    w.WriteFlag8(skip_puzzle_button);
    w.WriteFloat(skip_recharge);
    w.WriteFlag8(hint_button);
    w.WriteFloat(hint_recharge);
    w.WriteFlag8(tutorial);
    w.WriteFlag8(active_task_indication);
}

namespace {

// Reads the fields in order into a copy; the data may end between two fields but not inside one.
class CFieldReader {
public:
    explicit CFieldReader(CByteReader& reader) : reader_(reader) {}
    void I32(int& field) {
        Field([&] { return reader_.ReadI32(field); });
    }
    void Flag(bool& field) {
        Field([&] { return reader_.ReadFlag8(field); });
    }
    void Float(float& field) {
        Field([&] { return reader_.ReadFloat(field); });
    }
    void LowByte(int& field) {
        Field([&] {
            uint8_t value = 0;
            if (!reader_.ReadByte(value)) {
                return false;
            }
            field = value;
            return true;
        });
    }
    bool Ok() const { return ok_; }

private:
    template <typename Read> void Field(Read read) {
        if (!ok_ || ended_) {
            return;
        }
        if (reader_.AtEnd()) {
            ended_ = true;
            return;
        }
        ok_ = read();
    }

    CByteReader& reader_;
    bool ok_ = true;
    bool ended_ = false;
};

} // namespace

bool TProfileSettings::Read(CByteReader& reader) {
    TProfileSettings s = *this;
    CFieldReader r(reader);
    r.I32(s.music_volume);
    r.I32(s.sound_volume);
    r.I32(s.effects_volume);
    r.I32(s.environment_volume);
    r.I32(s.voice_volume);
    r.I32(s.puzzle_picture_set);
    r.Flag(s.full_screen);
    r.Flag(s.custom_cursor);
    r.Flag(s.relax_mode);
    r.Flag(s.play_back);
    r.Flag(s.puzzle_show_image);
    r.Flag(s.puzzle_show_picture);
    r.Flag(s.puzzle_show_cells);
    r.Flag(s.puzzle_reserved);
    r.LowByte(s.play_mode);
    r.Flag(s.inventory_introduced);
    r.Flag(s.wide_screen);
    r.I32(s.difficulty);
    r.Flag(s.sparkles_on_active_areas);
    r.Flag(s.sparkles_on_hidden_objects);
    r.Flag(s.special_effects);
    r.Flag(s.skip_puzzle_button);
    r.Float(s.skip_recharge);
    r.Flag(s.hint_button);
    r.Float(s.hint_recharge);
    r.Flag(s.tutorial);
    r.Flag(s.active_task_indication);
    if (!r.Ok()) {
        return false;
    }
    // A recharge time that is not a number or infinite would keep the button from ever recharging.
    const TProfileSettings defaults;
    for (auto field : {&TProfileSettings::skip_recharge, &TProfileSettings::hint_recharge}) {
        if (!std::isfinite(s.*field)) {
            s.*field = defaults.*field;
        }
    }
    *this = s;
    return true;
}
