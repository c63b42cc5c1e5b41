// Shared by the targets that read a game's description and saved state (mini-games, match-3): the input
// is split into the game's type, its description and its saved text, and both are read as the controller
// reads them when it starts or continues a game.
#pragma once

#include "controller/adventure_game.h"
#include "controller/game_factory.h"
#include "fuzz_support.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/palette.h"
#include "minigame_core/field_mini_game.h"
#include "minigame_core/mini_game_adapter.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

// The input: byte 0 is the type (a byte that is not one of the types picks the one at its place modulo
// their count), the description runs up to the first zero byte, and what follows it (when there is a zero
// byte) is the saved text.
struct GameInput {
    int type = 0;
    std::string description;
    bool hasSaved = false;
    std::string saved;
};

inline bool SplitGameInput(const uint8_t* data, size_t size, const std::vector<int>& types, GameInput& out) {
    if (size < 1 || types.empty())
        return false;
    out.type = types[data[0] % types.size()];
    for (int type : types)
        if (type == data[0])
            out.type = type;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t zero = rest.find('\0');
    out.description = rest.substr(0, zero);
    out.hasSaved = zero != std::string::npos;
    if (out.hasSaved)
        out.saved = rest.substr(zero + 1);
    return true;
}

// A current player, as every game is played with one (a match-3 board reads a saved board only then); its
// files go to a folder of this process in the temporary folder.
inline void MakeCurrentPlayer() {
    static const bool made = [] {
        char folder[] = "/tmp/qel-fuzz-XXXXXX";
        if (!mkdtemp(folder))
            return false;
        setenv("XDG_DATA_HOME", folder, 1);
        g_GameParams.publisher = "Fuzz";
        g_GameParams.company = "Fuzz";
        g_GameParams.game_tech_name = "Fuzz";
        g_ProfileManager.CreateProfile(L"Fuzz", "rank");
        g_ProfileManager.SetCurrentName(L"Fuzz");
        return g_ProfileManager.GetCurrentProfile() != nullptr;
    }();
    FUZZ_CHECK(made);
}

// The play screen's widgets the games look for while they read their description, as the game's play
// screen has them: the palette the painted flower and the notepad's games take their paints from (a flower
// without one refuses its description, so its saved text would never be read).
inline void MakePlayScreen() {
    static const bool made = [] {
        if (g_GuiManager.FindWidget(2, "main_palette") != nullptr)
            return true;
        auto* palette = new CXPalette;
        palette->name = "main_palette";
        g_GuiManager.layers[2]->controls.push_back(palette);
        return true;
    }();
    FUZZ_CHECK(made && g_GuiManager.FindWidget(2, "main_palette") != nullptr);
}

// The name the description is served under.
constexpr const char* kGameDescriptionName = "Data/Fuzz/game.xml";

// A game of the type read from the description as the controller starts it, then, when saved is given, the
// saved text read into it as a Continue does. Null when the type has no class.
struct LoadedGame {
    std::unique_ptr<IAdventureGame> game;
    TGame record;
    bool initial = false;
    bool restored = false;
};

inline std::unique_ptr<LoadedGame> LoadGame(int type, const std::string& description,
                                            const std::string* saved) {
    auto loaded = std::make_unique<LoadedGame>();
    loaded->game = CreateGame(type);
    if (!loaded->game)
        return nullptr;
    MemoryFiles()[kGameDescriptionName] = description;
    loaded->record.path = kGameDescriptionName;
    loaded->record.game_type = type;
    loaded->game->SetSceneRecord(&loaded->record);
    loaded->initial = loaded->game->LoadInitialState(&loaded->record);
    if (saved) {
        TSavedGameState state;
        state.scene_text = *saved;
        state.game_path = kGameDescriptionName;
        loaded->restored = loaded->game->LoadSavedState(state, false);
    }
    return loaded;
}

// The saved text the game writes now, as a Save writes it (empty for a game that is not a field game).
inline std::string SavedTextOf(IAdventureGame& game) {
    auto* adapter = dynamic_cast<CMiniGameAdapter*>(&game);
    return adapter && adapter->Field() ? adapter->Field()->SerializeState() : std::string();
}

// Runs one input through the game of its type. Property: a saved text that a game takes back is written
// again by it; a fresh game of the same description takes that text back too and writes the very same
// text (what is written reads back equal).
inline void RunGameInput(const GameInput& input) {
    const std::unique_ptr<LoadedGame> first =
        LoadGame(input.type, input.description, input.hasSaved ? &input.saved : nullptr);
    if (!first)
        return;
    if (first->initial && first->restored) {
        const std::string written = SavedTextOf(*first->game);
        if (!written.empty()) {
            const std::unique_ptr<LoadedGame> second = LoadGame(input.type, input.description, &written);
            FUZZ_CHECK(second && second->initial && second->restored);
            FUZZ_CHECK(SavedTextOf(*second->game) == written);
        }
    }
    ClearFiles();
}

} // namespace fuzz
