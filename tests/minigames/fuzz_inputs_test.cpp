// The mini-game fuzz target's harness reads its regression inputs as the game does, so each reaches the
// check it was kept for: the painted flower's saves at stages 7 and -2 load their description (the play
// screen has the palette the flower paints from) and their saved text is read, with the stage kept within
// the flower's rings.
#include "game_harness.h"
#include "minigames/mini_game_types.h"
#include "minigames/painted_flower.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadInput(const std::string& name) {
    std::ifstream in(std::filesystem::path(QEL_FUZZ_DIR) / "regressions" / "mini_game" / name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MiniGameFuzzInputs, TheFlowerSavesAtStagesPastItsRingsReachTheStageCheck) {
    fuzz::Engine();
    fuzz::MakeCurrentPlayer();
    fuzz::MakePlayScreen();
    RegisterMiniGameTypes();
    struct Case {
        const char* input;
        int savedStage;
    };
    for (const Case& c : {Case{"flower-save-stage-7", 7}, Case{"flower-save-stage-minus-2", -2}}) {
        SCOPED_TRACE(c.input);
        const std::string bytes = ReadInput(c.input);
        ASSERT_FALSE(bytes.empty());
        fuzz::GameInput input;
        ASSERT_TRUE(
            fuzz::SplitGameInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), {46}, input));
        ASSERT_TRUE(input.hasSaved);
        EXPECT_NE(input.saved.find("<activflower>" + std::to_string(c.savedStage) + "</activflower>"),
                  std::string::npos)
            << "the saved text holds the stage it guards";
        const std::unique_ptr<fuzz::LoadedGame> loaded = fuzz::LoadGame(46, input.description, &input.saved);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->initial) << "the flower takes its description";
        EXPECT_TRUE(loaded->restored) << "and its saved text";
        auto* adapter = dynamic_cast<CMiniGameAdapter*>(loaded->game.get());
        ASSERT_NE(adapter, nullptr);
        auto* flower = dynamic_cast<CFlower*>(adapter->Field());
        ASSERT_NE(flower, nullptr);
        EXPECT_GE(flower->stage, 0);
        EXPECT_LE(flower->stage, CFlower::kRings);
        fuzz::ClearFiles();
    }
}

} // namespace
