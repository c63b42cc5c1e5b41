// The safe and door puzzles: dials turning through their pictures to the wanted ones, a correct dial that
// no longer turns, a dial that can never be right, a solved safe ignoring clicks; door elements chosen in
// pairs gliding into each other's places, and a second click on the same element cancelling the choice.
#include "minigame_core/minigames_fixture.h"
#include "minigames/safe_door_games.h"

namespace {

class SafeTest : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        for (const char* name : {"p0", "p1", "p2", "p3"})
            MakeSprite(name, 20, 20);
        record.game_type = 17;
        safe.SetSceneRecord(&record);
        door.SetSceneRecord(&record);
    }
    // Dials at x = 0, 30, 60 of a board at (100, 100), each with three pictures.
    void LoadSafe(std::vector<int> need, std::vector<int> first = {0, 0, 0}, bool acceptGood = false) {
        TWordsDesc desc;
        desc.Puzzle.field_data.position = qelVector(100, 100);
        for (size_t i = 0; i < need.size(); ++i) {
            TSpriteStates e = Element({"p0", "p1", "p2"}, {30.0f * i, 0}, first[i], need[i]);
            e.accept_good_state = acceptGood;
            desc.Sprites_Desc_States.push_back(e);
        }
        WriteWordsDesc(root / "Data/safe.xml", desc);
        ASSERT_TRUE(safe.LoadDescription("Data/safe.xml"));
    }
    void ClickDial(int i) { Click(safe, 110.0f + 30.0f * i, 110.0f); }
    std::vector<int> States() {
        std::vector<int> states;
        for (const TTemplateElement& e : safe.elements)
            states.push_back(e.current_state);
        return states;
    }

    COpenSafeGame safe;
    COpenDoorGame door;
};

TEST_F(SafeTest, DialsTurnThroughTheirPicturesUntilEveryOneIsRight) {
    LoadSafe({2, 1, 0}, {0, 2, 0});
    EXPECT_EQ(States(), (std::vector<int>{0, 2, 0})) << "each dial starts at its first state";
    Frame(safe, false);
    EXPECT_FALSE(safe.solved);
    ClickDial(0);
    ClickDial(0);
    EXPECT_EQ(States(), (std::vector<int>{2, 2, 0}));
    EXPECT_FALSE(safe.solved);
    ClickDial(1); // wraps from the last picture to the first
    EXPECT_EQ(States(), (std::vector<int>{2, 0, 0}));
    ClickDial(1);
    EXPECT_EQ(States(), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(safe.solved);
    EXPECT_TRUE(safe.IsCompleted());
    // A solved safe ignores clicks.
    ClickDial(2);
    EXPECT_EQ(States(), (std::vector<int>{2, 1, 0}));
    // Holding the button turns a dial once.
    LoadSafe({2, 1, 0});
    safe.solved = false;
    Mouse(110, 110);
    for (int i = 0; i < 5; ++i)
        Frame(safe, true);
    Frame(safe, false);
    EXPECT_EQ(States()[0], 1);
}

TEST_F(SafeTest, ACorrectDialStaysWithAcceptGoodStateAndAnImpossibleOneNeverSolves) {
    LoadSafe({1, 0, 0}, {0, 0, 0}, true);
    ClickDial(1); // already right: it no longer turns
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 0}));
    ClickDial(0);
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(safe.solved);

    LoadSafe({5, 0, 0});
    safe.solved = false;
    for (int i = 0; i < 7; ++i) {
        ClickDial(0);
        EXPECT_FALSE(safe.solved) << "no picture 5: never right";
        EXPECT_LT(States()[0], 3);
    }
}

class DoorTest : public SafeTest {
protected:
    // Door stones at x = 0, 30, 60 with four pictures; need names the place each wants.
    void LoadDoor(std::vector<int> need) {
        TWordsDesc desc;
        desc.Puzzle.field_data.position = qelVector(100, 100);
        for (size_t i = 0; i < need.size(); ++i)
            desc.Sprites_Desc_States.push_back(Element({"p0", "p1", "p2", "p3"}, {30.0f * i, 0}, 0, need[i]));
        WriteWordsDesc(root / "Data/door.xml", desc);
        ASSERT_TRUE(door.LoadDescription("Data/door.xml"));
    }
    void ClickStone(int i) { Click(door, 110.0f + 30.0f * i, 110.0f); }
    std::vector<int> Needs() {
        std::vector<int> needs;
        for (const TTemplateElement& e : door.elements)
            needs.push_back(e.need_state);
        return needs;
    }
};

TEST_F(DoorTest, TwoChosenStonesGlideIntoEachOthersPlaces) {
    LoadDoor({1, 0, 2});
    ClickStone(0);
    EXPECT_EQ(door.firstChosen, 0);
    EXPECT_EQ(door.elements[0].shownState, 3);
    EXPECT_EQ(door.elements[0].sprites[0], sprites["p3"].get()) << "a chosen stone shows its fourth picture";
    ClickStone(1);
    EXPECT_EQ(door.moving, 7);
    // 30 units at 333 units a second: on the way after 0.05 s, there after 0.05 s more.
    Mouse(300, 300);
    Frame(door, false, 0.05f);
    EXPECT_EQ(door.moving, 7);
    EXPECT_GT(door.elements[0].position.x, 0.0f);
    EXPECT_LT(door.elements[0].position.x, 30.0f);
    EXPECT_FALSE(door.solved);
    Frame(door, false, 0.05f);
    EXPECT_EQ(door.moving, 0);
    EXPECT_EQ(Needs(), (std::vector<int>{0, 1, 2})) << "the records changed places in the list";
    EXPECT_EQ(door.elements[0].position, qelVector(0, 0));
    EXPECT_EQ(door.elements[1].position, qelVector(30, 0));
    EXPECT_TRUE(door.solved);
    EXPECT_TRUE(door.IsCompleted());
}

TEST_F(DoorTest, ASecondClickOnTheSameStoneCancelsTheChoice) {
    LoadDoor({1, 0, 2});
    ClickStone(2);
    ClickStone(2);
    EXPECT_EQ(door.firstChosen, -1);
    EXPECT_EQ(door.secondChosen, -1);
    EXPECT_EQ(door.moving, 0);
    EXPECT_LT(door.elements[2].shownState, 3) << "no longer shown as chosen";
    EXPECT_EQ(Needs(), (std::vector<int>{1, 0, 2}));
    EXPECT_FALSE(door.solved);
    // A stone under the mouse shows its third picture.
    Mouse(140, 110);
    Frame(door, false);
    EXPECT_EQ(door.elements[1].sprites[0], sprites["p2"].get());
}

} // namespace

namespace {

// A dial whose description starts it on a picture it does not have: the puzzle saves that start and takes
// its own save back; a save naming any other missing picture is still refused.
TEST_F(SafeTest, ADialStartedBeyondItsPicturesSavesAndTakesBackThatStart) {
    LoadSafe({0, 1}, {3, 0});
    const std::string text = safe.SerializeState();
    COpenSafeGame again;
    again.SetSceneRecord(&record);
    ASSERT_TRUE(again.LoadDescription("Data/safe.xml"));
    EXPECT_TRUE(again.DeserializeState(text));
    EXPECT_EQ(again.SerializeState(), text);
    for (const char* refused : {"4", "-1"}) {
        const std::string bad =
            std::string("<?xml version=\"1.0\" ?>\n<Serialize>\n    <int_array size=\"2\">\n"
                        "        <param>0</param>\n        <param>") +
            refused + "</param>\n    </int_array>\n</Serialize>\n";
        EXPECT_FALSE(again.DeserializeState(bad)) << refused;
    }
}

} // namespace
