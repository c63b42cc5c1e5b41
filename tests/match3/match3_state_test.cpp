// The saved state: the document's structure printed in memory, the reader's refusals, and the restore
// that checks the save against the loaded level before any of it is used.
#include "fixtures/working_folder.h"
#include "match3_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "profiles/player_progress.h"

#include <filesystem>

namespace {

// Checks the match-3 save in both directions on tiny boards whose every cell can be written out by
// hand. A board is started, given chips, progress and counts, and turned into text; other texts
// are printed from a hand-filled record, sometimes damaged on purpose, and given to the reader or
// to a new game. Restoring runs in a fixed order: the scene record is set, the state is loaded,
// the board is filled, and where find counts matter the counters are built last. The hand-filled
// record uses other clicks and counts than the started board, so a value that was really loaded
// can be told from one left over.
class State : public Match3Test {
protected:
    // A 2 x 2 level with a few chips laid and counters set.
    void StartSmall() {
        LevelSpec spec;
        spec.kinds = {"12", "11"};
        // Cell 1 (top right) is the only one with layers: it starts with 2, and the progress of 1
        // set below leaves 1.
        spec.iterations = {"02", "00"};
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        // The chips are saved as indexes into the colour list, row by row: "b." over "rg" becomes
        // 2, -1, 0, 1, where -1 is a cell without a chip.
        Lay({"b.", "rg"});
        board->cell_progress = {0, 1, 0, 0};
        board->saved.current_clicks = 5;
        board->saved.accepted_counters = 3;
        // Found 2 of 5 needed. The save holds only the found count; the needed one comes from the
        // level's find list again.
        board->finds["red"] = {2, 5};
    }
    // Prints a record without going through a board, so a test can spoil single members before the
    // text is read.
    static std::string Text(const TMatch3Serialize& s) { return SerializeRecord(s); }
    // A record that fits the level of StartSmall: four entries in each cell list, colours within
    // the list, and one count for one name. Tests that need a bad save start from this and change
    // one thing, so a refusal has one cause.
    static TMatch3Serialize Fitting() {
        TMatch3Serialize s;
        s.iteration_matrix = {0, 1, 0, 0};
        s.bonus_iteration_matrix = {0, 0, 0, 0};
        s.objects_matrix = {2, -1, 0, 1};
        s.counters_finding = {"red"};
        s.counters_finding_int = {3};
        s.current_clicks = 7;
        s.accepted_counters = 9;
        return s;
    }
};

TEST_F(State, TheStateIsADocumentPrintedInMemoryWithEveryMemberInOrder) {
    MakeProfile();
    StartSmall();
    const std::filesystem::path cwd = root / "cwd";
    std::filesystem::create_directories(cwd);
    std::string text;
    {
        // The inner block ends the working folder's scope before the folder is checked and before
        // the fixture cleans up.
        CWorkingFolder folder(cwd);
        text = board->SerializeState();
    }
    // Nothing is written to (or left in) the working folder.
    EXPECT_TRUE(std::filesystem::is_empty(cwd));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    ASSERT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text;
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.FirstChildElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "Serialize");
    struct Member {
        const char* name;
        const char* size; // null for a scalar
        std::vector<std::string> items;
    } members[] = {
        {"iteration_matrix", "4", {"0", "1", "0", "0"}},
        {"bonus_iteration_matrix", "4", {"0", "0", "0", "0"}},
        {"objects_matrix", "4", {"2", "-1", "0", "1"}},
        {"counters_finding", "1", {"red"}},
        {"counters_finding_int", "1", {"2"}},
        {"current_clicks", nullptr, {"5"}},
        {"accepted_counters", nullptr, {"3"}},
        {"open_hints", "0", {}},
    };
    const TiXmlElement* child = root->FirstChildElement();
    for (const Member& m : members) {
        // Stops the test when a member is missing, since the lines below use the element.
        ASSERT_NE(child, nullptr) << m.name;
        EXPECT_STREQ(child->Value(), m.name);
        std::vector<std::string> items;
        if (m.size) {
            EXPECT_STREQ(child->Attribute("size"), m.size) << m.name;
            for (const TiXmlElement* item = child->FirstChildElement(); item;
                 item = item->NextSiblingElement())
                items.push_back(item->GetText() ? item->GetText() : "");
        } else {
            items.push_back(child->GetText() ? child->GetText() : "");
        }
        EXPECT_EQ(items, m.items) << m.name;
        child = child->NextSiblingElement();
    }
    // Nothing may follow the last listed member; a member added to the record has to be added to
    // the table too.
    EXPECT_EQ(child, nullptr);
}

TEST_F(State, ReadingRefusesWrongOrderMissingMembersOtherRootsAndNoPlayer) {
    StartSmall();
    const std::string good = Text(Fitting());
    // Exchanges two neighbouring members by cutting at the starts of three tags. It relies on the
    // written order: current_clicks, accepted_counters, open_hints.
    auto swapped = [&] {
        std::string t = good;
        const size_t a = t.find("<current_clicks>");
        const size_t b = t.find("<accepted_counters>");
        const size_t end = t.find("<open_hints");
        const std::string first = t.substr(a, b - a), second = t.substr(b, end - b);
        return t.substr(0, a) + second + first + t.substr(end);
    };
    // Cuts from the opening text through the first closing text after it. For open_hints that is
    // its own "/>", because the empty list is written as a single closed tag.
    auto without = [&](const std::string& open, const std::string& close) {
        std::string t = good;
        const size_t a = t.find(open);
        const size_t b = t.find(close, a) + close.size();
        return t.erase(a, b - a);
    };
    std::string capitals = good;
    // Opening and closing tags change together, or the text would no longer be well-formed. The
    // space after iteration_matrix is there because its opening tag goes on with the size
    // attribute.
    for (auto [from, to] : {std::pair{"<iteration_matrix ", "<ITERATION_MATRIX "},
                            std::pair{"</iteration_matrix>", "</ITERATION_MATRIX>"},
                            std::pair{"<current_clicks>", "<Current_Clicks>"},
                            std::pair{"</current_clicks>", "</Current_Clicks>"}}) {
        const size_t at = capitals.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        capitals.replace(at, std::string(from).size(), to);
    }
    std::string otherRoot = good;
    // 11 and 12 are the lengths of the two tags being replaced.
    otherRoot.replace(otherRoot.find("<Serialize>"), 11, "<Saved>");
    otherRoot.replace(otherRoot.find("</Serialize>"), 12, "</Saved>");
    struct Case {
        const char* what;
        std::string text;
        bool profile;
        bool read;
    } cases[] = {
        {"as written", good, true, true},
        {"names in capitals", capitals, true, true},
        {"two members swapped", swapped(), true, false},
        {"no open_hints", without("<open_hints", "/>"), true, false},
        {"another root", otherRoot, true, false},
        {"not a document", "<Serialize><iteration_matrix", true, false},
        {"empty", "", true, false},
        {"no player", good, false, false},
    };
    // Tells whether a player exists now, so one is made just once for the cases that need it and
    // dropped for the last case.
    bool made = false;
    for (const Case& c : cases) {
        if (c.profile && !made) {
            MakeProfile();
            made = true;
        }
        if (!c.profile) {
            g_ProfileManager.Reset();
            made = false;
        }
        board->saved = TMatch3Serialize();
        // A mark that no text contains: 7 afterwards means the save was read, while -4 means the
        // refused text left the clicks as they were.
        board->saved.current_clicks = -4;
        EXPECT_EQ(board->DeserializeState(c.text), c.read) << c.what;
        EXPECT_EQ(board->saved.current_clicks, c.read ? 7 : -4) << c.what;
    }
}

TEST_F(State, ASaveThatDoesNotFitTheLevelIsRefusedAndTheLevelStartsAfresh) {
    MakeProfile();
    StartSmall();
    struct Case {
        const char* what;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*change)(TMatch3Serialize&);
        bool loads;
    } cases[] = {
        {"fitting", [](TMatch3Serialize&) {}, true},
        {"no colours", [](TMatch3Serialize& s) { s.objects_matrix.clear(); }, true},
        {"short layer list", [](TMatch3Serialize& s) { s.iteration_matrix.pop_back(); }, false},
        {"long layer list", [](TMatch3Serialize& s) { s.iteration_matrix.push_back(0); }, false},
        {"short bonus list", [](TMatch3Serialize& s) { s.bonus_iteration_matrix.pop_back(); }, false},
        {"short colour list", [](TMatch3Serialize& s) { s.objects_matrix.pop_back(); }, false},
        {"colour past the list", [](TMatch3Serialize& s) { s.objects_matrix[0] = 4; }, false},
        {"negative colour", [](TMatch3Serialize& s) { s.objects_matrix[0] = -2; }, false},
        {"count without a name", [](TMatch3Serialize& s) { s.counters_finding_int.push_back(1); }, false},
    };
    for (const Case& c : cases) {
        TMatch3Serialize s = Fitting();
        c.change(s);
        TSavedGameState save;
        save.scene_text = Text(s);
        // The save names the level that is loaded, so what is refused here is refused for its
        // contents.
        save.game_path = record.path;
        auto restoredGame = std::make_unique<CMatch3>();
        restoredGame->SetSceneRecord(&record);
        EXPECT_EQ(restoredGame->LoadSavedState(&save, false), c.loads) << c.what;
        EXPECT_EQ(restoredGame->restored, c.loads) << c.what;
        ASSERT_EQ(restoredGame->cell_progress.size(), 4u) << c.what;
        // A refused save leaves no progress at all, even where its layer list was sound, as in the
        // colour cases.
        EXPECT_EQ(restoredGame->cell_progress, c.loads ? s.iteration_matrix : std::vector<int>(4, 0))
            << c.what;
        EXPECT_EQ(restoredGame->saved.current_clicks, c.loads ? 7 : 0) << c.what;
        // The refused save leaves a playable board behind.
        restoredGame->FillBoard();
        // Cell 1 has 2 layers in the level: the saved progress of 1 leaves 1, and a fresh start
        // leaves both.
        EXPECT_EQ(restoredGame->LayersLeft(1), c.loads ? 1 : 2) << c.what;
        // The game's objects are removed while the game still exists, so none of them is left for
        // the next case.
        g_worldObjectManager.DestroyGameFields(restoredGame.get());
    }
}

TEST_F(State, ARestoredBoardTakesTheSavedColoursLayersAndFoundCounts) {
    MakeProfile();
    StartSmall();
    TSavedGameState save;
    save.scene_text = Text(Fitting());
    save.game_path = record.path;
    board = std::make_unique<CMatch3>();
    // The assignment above destroyed the earlier board, so the current game must be pointed at the
    // new one before anything uses it.
    game.current = board.get();
    board->SetSceneRecord(&record);
    ASSERT_TRUE(board->LoadSavedState(&save, false));
    board->FillBoard();
    EXPECT_EQ(Board(), (std::vector<std::string>{"b.", "rg"}));
    EXPECT_EQ(board->ChipAtCell(1), nullptr);
    // The list asks for a colour the save does not name. Red takes its found count of 3 from the
    // save and its needed 5 from here; blue starts at 0.
    board->findLists[1] = {{"red", 5}, {"blue", 2}};
    board->BuildFindCounters();
    EXPECT_EQ(board->finds["red"].found, 3);
    EXPECT_EQ(board->finds["red"].needed, 5);
    EXPECT_EQ(board->finds["blue"].found, 0);
    // Saving again gives the same document back, with the new list's names in order.
    TMatch3Serialize expected = Fitting();
    expected.counters_finding = {"blue", "red"};
    expected.counters_finding_int = {0, 3};
    // The clicks (7) and accepted counters (9) must come through untouched as well, since the
    // whole text is compared.
    EXPECT_EQ(board->SerializeState(), Text(expected));
}

TEST_F(State, ChipsARunTookAreSavedAsGoneWhileTheyPlayTheirEnd) {
    MakeProfile(0);
    LevelSpec spec;
    spec.kinds = {"11112"};
    spec.iterations = {"00002"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    // A run of red over four cells, the last of them blocked: the three plain chips are taken and play
    // their end on their cells; the blocked chip stays and loses a layer.
    Lay({"grrrr"});
    ASSERT_TRUE(board->FindMatches());
    ASSERT_GT(board->ResolveMatches(), 0);
    ASSERT_EQ(Board(), (std::vector<std::string>{"g***r"})) << "the taken chips are still on the board";
    const int accepted = board->saved.accepted_counters;
    // Three, not four: the blocked chip is hit but not taken, so it does not count.
    ASSERT_EQ(accepted, 3);

    TSavedGameState save;
    // Has to be called before the board is replaced; it also fills the board's own saved record,
    // which the next check reads.
    save.scene_text = board->SerializeState();
    save.game_path = record.path;
    EXPECT_EQ(board->saved.objects_matrix, (std::vector<int>{1, -1, -1, -1, 0}));

    // The restored board has the taken cells empty: nothing makes the run again, and nothing counts twice.
    board = std::make_unique<CMatch3>();
    game.current = board.get();
    board->SetSceneRecord(&record);
    ASSERT_TRUE(board->LoadSavedState(&save, false));
    board->FillBoard();
    // Filling keeps the saved -1 cells empty instead of dealing new chips into them.
    EXPECT_EQ(Board(), (std::vector<std::string>{"g...r"}));
    EXPECT_FALSE(board->FindMatches());
    EXPECT_EQ(board->saved.accepted_counters, accepted);
    // The blocked cell had 2 layers and lost 1 to the run; the restore neither gives it back nor
    // takes another.
    EXPECT_EQ(board->LayersLeft(4), 1);
}

} // namespace
