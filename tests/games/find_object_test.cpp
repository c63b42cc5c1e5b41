// The hidden-object game: acceptance of a find, combo scoring, the misclick penalty of each difficulty,
// completion, the saved "Scene" state and the priority of hint targets.
#include "games_fixture.h"

#include "controller/game_factory.h"
#include "controller/hint_behavior_manager.h"
#include "fixtures/game_types.h"
#include "games/game_adapter.h"
#include "profiles/player_progress.h"

#include <gtest/gtest.h>

namespace {

// World objects live in the global manager under the address of the game that owns them. Both
// helpers therefore take the game and pass its address on, which lets one test hold the scenes of
// several games at once.
class FindObjectTest : public GamesTest {
protected:
    // Five listed objects of their own types at x = 10, 30, 50, 70, 90, and a decoration.
    void MakeScene(TestFindGame& game, const std::string& mode = "") {
        // Each letter gives three names that the tests use side by side: the file o/a.xml, the
        // object name a and the type t_a. Objects are created by name but listed and looked up by
        // type. A non-empty mode goes into the single state of every object.
        std::map<std::string, std::string> objects;
        for (const char* n : {"a", "b", "c", "d", "e"})
            objects[std::string("o/") + n + ".xml"] =
                ObjectXml(n, std::string("t_") + n, State(mode.empty() ? "" : "<mode>" + mode + "</mode>"));
        // The definitions have to be loaded before CreateObjectAt can make objects from their
        // names, and the field gives this game a place to put them.
        LoadObjects(objects);
        Field(0, 0, 200, 100, &game);
        float x = 10;
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            // A failed ASSERT inside this helper leaves only the helper, not the test that called
            // it, so a test can still run on with a partly built scene after the failure is
            // reported.
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(n, x, 10, &game);
            ASSERT_NE(o, nullptr);
            o->GetDesc()->decor = false;
            x += 20;
        }
        // The find count is set before the list is built. Each entry is a type, a # and a number,
        // with entries divided by a bar, so five entries of one object each are expected to fill
        // five rows.
        game.findCount = 5;
        game.BuildFindList("t_a#1|t_b#1|t_c#1|t_d#1|t_e#1");
        ASSERT_EQ(game.list.rows.size(), 5u);
    }
    // Returns the first object of the type that belongs to this game, or null when there is none.
    // Tests use the null result to show that an object did not come back, and pass the pointer
    // straight to TakeFoundObject.
    CWorldObject* ObjectOf(TestFindGame& game, const std::string& type) {
        std::vector<CWorldObject*> found;
        g_worldObjectManager.CollectObjectsByType(type, found, &game);
        return found.empty() ? nullptr : found.front();
    }
};

TEST_F(FindObjectTest, CombosScoreMultiplesOfTheClickScore) {
    MakeProfile();
    TestFindGame game;
    MakeScene(game);
    game.clickScore = 10;
    // With a window of 2 seconds, a gap of 1.0 leaves time on the timer, so the second find is
    // worth 2 x 10 = 20. A find fills the timer again: the next gap of 1.5 still keeps the combo
    // and gives 30. The gap of 3.0 drops it to 10, and 0.5 brings it back to 20.
    game.timePerClick = 2.0f;
    // Finds at these frame gaps: within the window the combo grows, after a pause it starts again.
    struct Step {
        float pause;
        const char* type;
        int points;
    } steps[] = {
        {0.0f, "t_a", 10}, {1.0f, "t_b", 20}, {1.5f, "t_c", 30}, {3.0f, "t_d", 10}, {0.5f, "t_e", 20}};
    int total = 0;
    for (const Step& s : steps) {
        // The test stands in for the frame update here: it drains the timer by hand and sets the
        // combo back to 1 once the window has run out. This must come before the find, which is
        // scored with the combo as it stands.
        game.comboTimer -= s.pause;
        if (game.comboTimer <= 0.0f)
            game.combo = 1;
        // The score is cumulative, so the points of a single find are the difference from the
        // value before it. Over the five steps the total is 10 + 20 + 30 + 10 + 20 = 90.
        int before = game.score;
        ASSERT_TRUE(game.TakeFoundObject(ObjectOf(game, s.type), false, false, false)) << s.type;
        EXPECT_EQ(game.score - before, s.points) << s.type;
        total += s.points;
    }
    EXPECT_EQ(game.score, total);
    for (const char* t : {"t_a", "t_b", "t_c", "t_d", "t_e"})
        EXPECT_EQ(game.foundCounts[t], 1) << t;
    EXPECT_EQ(game.findSerial, 5);
    // The fifth find alone has to finish the game; no update call comes between it and these
    // checks.
    EXPECT_TRUE(game.IsListExhausted(true));
    EXPECT_TRUE(game.finished);
}

TEST_F(FindObjectTest, FoundRowsTurnGreyAndListOnlyWhatIsLeft) {
    TestFindGame game;
    MakeScene(game);
    ASSERT_TRUE(game.TakeFoundObject(ObjectOf(game, "t_b"), false, false, false));
    // The row of the type just found is grey and plays the accept effect; the refill that walked the
    // whole list forgets the last-found type, so a later refill marks the row completed instead.
    auto rowOf = [&game](const std::string& tag) -> const CListBoxBaseElement* {
        // A row carries the type of its object as its tag. The pointer returned points into the
        // list's own rows, so it is good only until the rows change.
        for (const CListBoxBaseElement& row : game.list.rows)
            if (row.tag == tag)
                return &row;
        return nullptr;
    };
    const CListBoxBaseElement* found = rowOf("t_b");
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->active);
    // A found row is drawn at about half of the full 255, while the four rows still open keep both
    // their active flag and full alpha.
    EXPECT_EQ(found->alpha, 128.0f);
    EXPECT_FALSE(found->finishAtOnce);
    for (const char* t : {"t_a", "t_c", "t_d", "t_e"}) {
        ASSERT_NE(rowOf(t), nullptr) << t;
        EXPECT_TRUE(rowOf(t)->active) << t;
        EXPECT_EQ(rowOf(t)->alpha, 255.0f) << t;
    }
    EXPECT_EQ(g_lastFoundType, "");
    game.RefillSearchList();
    // The row is looked up again because the refill may have replaced the rows, which would leave
    // the earlier pointer dangling.
    ASSERT_NE(rowOf("t_b"), nullptr);
    EXPECT_TRUE(rowOf("t_b")->finishAtOnce);
    // One of five is found, so the list is not exhausted and the progress text counts the single
    // find against the find count.
    EXPECT_FALSE(game.IsListExhausted(true));
    EXPECT_EQ(game.GetProgressText(), "(1/5)");
}

TEST_F(FindObjectTest, RefusedObjectsChangeNothing) {
    LoadObjects(
        {{"o/a.xml", ObjectXml("a", "t_a", State(""))}, {"o/z.xml", ObjectXml("z", "t_z", State(""))}});
    // A decoration that is not listed is refused, and so is no object at all.
    TestFindGame other;
    Field(0, 0, 50, 50, &other);
    // The listed object is placed too, so the refusals below happen in a scene that still has
    // something to find.
    ASSERT_NE(g_worldObjectManager.CreateObjectAt("a", 5, 5, &other), nullptr);
    other.findCount = 1;
    other.BuildFindList("t_a#1");
    CWorldObject* z = g_worldObjectManager.CreateObjectAt("z", 5, 5, &other);
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(other.TakeFoundObject(nullptr, false, false, false));
    EXPECT_FALSE(other.TakeFoundObject(z, false, false, false));
    // Neither refusal may leave a trace: the score and the find counter are both still at their
    // starting value after two failed calls.
    EXPECT_EQ(other.score, 0);
    EXPECT_EQ(other.findSerial, 0);
    // Forced, it is taken.
    EXPECT_TRUE(other.TakeFoundObject(z, true, false, false));
}

TEST_F(FindObjectTest, MisclickPenaltyFollowsTheDifficulty) {
    // Difficulty 0 is expected to use the two general values, 5 misses and 1 second. Difficulties
    // 1 and 2 have their own pairs, and all the numbers differ, so reading the wrong pair would
    // fail a case.
    g_GameParams.max_false_clicks = 5;
    g_GameParams.time_blocked_false_clicks = 1.0f;
    g_GameParams.level_normal_max_clicks = 3;
    g_GameParams.level_normal_time_blocked_clicks = 2.0f;
    g_GameParams.level_normal_speed_cursor_coeff = 0.5f;
    g_GameParams.level_hard_max_clicks = 2;
    g_GameParams.level_hard_time_blocked_clicks = 4.0f;
    struct Case {
        int difficulty;
        int missesBeforePenalty; // 0: never
        float penalty;
    } cases[] = {{0, 5, 1.0f}, {1, 3, 2.0f}, {2, 2, 4.0f}, {3, 0, 0.0f}};
    for (const Case& c : cases) {
        // Every case starts from a fresh profile, since the difficulty that decides the penalty is
        // set through MakeProfile.
        g_ProfileManager.Reset();
        MakeProfile(c.difficulty);
        TestFindGame game;
        MakeScene(game);
        int n = 0;
        // The loop stops at the first penalty. The cap of 8 ends it for difficulty 3, which never
        // gets one, and lies above the highest threshold of 5 so that the other cases can reach
        // theirs.
        while (n < 8 && game.penaltyTime <= 0.0f) {
            game.OnMisclick();
            ++n;
        }
        if (c.missesBeforePenalty == 0) {
            EXPECT_EQ(game.penaltyTime, 0.0f);
        } else {
            EXPECT_EQ(n, c.missesBeforePenalty) << "difficulty " << c.difficulty;
            EXPECT_EQ(game.penaltyTime, c.penalty);
            // The run goes back to zero as the penalty starts, so the next penalty needs a full
            // run of misses again.
            EXPECT_EQ(game.misclickRun, 0);
        }
        // The total is separate from the run: it also counts the miss that brought the penalty and
        // is not cleared by it. For difficulty 3 it reaches 8.
        EXPECT_EQ(game.misclicks, n);
        // The next case may put its game at the same stack address, and that address is the key of
        // the world objects. Without the reset, leftovers of this case could show up in the next
        // scene.
        g_worldObjectManager.Reset();
    }
}

TEST_F(FindObjectTest, AFindResetsTheMisclickRun) {
    MakeProfile(1);
    g_GameParams.level_normal_max_clicks = 3;
    g_GameParams.level_normal_time_blocked_clicks = 2.0f;
    TestFindGame game;
    MakeScene(game);
    game.OnMisclick();
    game.OnMisclick();
    // The limit is three misses in a row. Two misses, a find and two more misses make four in
    // total but a run of only two, so no penalty follows. The next miss is the third of the new
    // run and sets the 2 seconds.
    ASSERT_TRUE(game.TakeFoundObject(ObjectOf(game, "t_a"), false, false, false));
    game.OnMisclick();
    game.OnMisclick();
    EXPECT_EQ(game.penaltyTime, 0.0f);
    game.OnMisclick();
    EXPECT_EQ(game.penaltyTime, 2.0f);
    // While the penalty runs, misses are not counted.
    int misses = game.misclicks;
    game.OnMisclick();
    EXPECT_EQ(game.misclicks, misses);
}

TEST_F(FindObjectTest, SceneStateRoundTripsMidGame) {
    TestFindGame game;
    MakeScene(game);
    ASSERT_TRUE(game.TakeFoundObject(ObjectOf(game, "t_a"), false, false, false));
    ASSERT_TRUE(game.TakeFoundObject(ObjectOf(game, "t_d"), false, false, false));
    // The world manager gets one update of zero length between the finds and the save, so no game
    // time passes before the scene is written.
    g_worldObjectManager.Update(0.0f);
    TSavedGameState saved;
    // The record is filled in two steps, and the scene text is examined only after both have
    // succeeded.
    ASSERT_TRUE(game.SaveState(saved));
    ASSERT_TRUE(game.SaveSecondState(&saved));
    EXPECT_NE(saved.scene_text.find("<Scene>"), std::string::npos);
    // The text holds object names, not types, so the found t_a is looked for as the name a.
    EXPECT_EQ(saved.scene_text.find("<name>a</name>"), std::string::npos);
    EXPECT_NE(saved.scene_text.find("<name>b</name>"), std::string::npos);

    // This game gets no MakeScene call, so whatever it holds comes from the saved text. The first
    // game is still alive with its own objects, and lookups through the new address tell the two
    // sets apart.
    TestFindGame restored;
    ASSERT_TRUE(restored.LoadSavedState(&saved, false));
    for (const char* t : {"t_b", "t_c", "t_e"})
        EXPECT_NE(ObjectOf(restored, t), nullptr) << t;
    for (const char* t : {"t_a", "t_d"})
        EXPECT_EQ(ObjectOf(restored, t), nullptr) << t;
    // Written again, the text differs at most in the run-time field number.
    TSavedGameState again;
    ASSERT_TRUE(restored.SaveState(again));
    // Cuts from the first opening index tag up to its closing tag, which stays in the text. Both
    // sides are trimmed the same way, so the rest must match exactly. Text without the two tags is
    // returned unchanged.
    auto withoutIndex = [](std::string text) {
        size_t at = text.find("<index>");
        size_t end = text.find("</index>");
        if (at != std::string::npos && end != std::string::npos)
            text.erase(at, end - at);
        return text;
    };
    EXPECT_EQ(withoutIndex(again.scene_text), withoutIndex(saved.scene_text));

    // Refused: no record, an empty text, another root.
    TestFindGame refused;
    EXPECT_FALSE(refused.LoadSavedState(nullptr, false));
    TSavedGameState other;
    EXPECT_FALSE(refused.LoadSavedState(&other, false));
    other.scene_text = "<Serialize/>";
    EXPECT_FALSE(refused.LoadSavedState(&other, false));
    // A refused load must not leave half a scene behind, so no object may be registered under this
    // game.
    EXPECT_EQ(ObjectOf(refused, "t_b"), nullptr);
}

TEST_F(FindObjectTest, HintTargetsByPriority) {
    LoadObjects(
        {{"o/l.xml", ObjectXml("l", "listed", State(""))},
         {"o/c1.xml", ObjectXml("c1", "click1", State("<mode>Click</mode>"))},
         {"o/c2.xml", ObjectXml("c2", "click2", State("<mode>Click</mode>"))},
         {"o/p.xml", ObjectXml("p", "pers", State("<mode>PersDialog</mode>"))},
         {"o/e.xml", ObjectXml("e", "empty", State("<sprite>spt_f-empty</sprite>"))},
         {"o/n.xml", ObjectXml("n", "nohint", State("<mode>PersDialog</mode><no_hint>1</no_hint>"))}});
    // Objects are created in the order listed. A listed object beats a Click object made before
    // it, and PersDialog beats Click. The object with the spt_f-empty sprite is no target even
    // when listed, and no_hint takes a PersDialog object out, so c2 wins there. An empty scene
    // gives null, compared as an empty name.
    struct Case {
        std::vector<std::string> objects;
        std::string finds;
        std::string expected;
    } cases[] = {
        {{"c1", "l"}, "listed#1", "l"},
        {{"c1", "p"}, "", "p"},
        {{"c1", "c2"}, "", "c1"},
        {{"c2", "c1"}, "", "c2"},
        {{"e"}, "empty#1", ""},
        {{"n", "c2"}, "", "c2"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        TestFindGame game;
        Field(0, 0, 200, 100, &game);
        float x = 5;
        for (const std::string& n : c.objects) {
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(n, x, 5, &game);
            ASSERT_NE(o, nullptr) << n;
            o->GetDesc()->decor = false;
            x += 30;
        }
        game.findCount = 5;
        game.BuildFindList(c.finds);
        CWorldObject* second = nullptr;
        CWorldObject* target = game.FindHintTarget(&second, -1);
        // Of two equal candidates the one made first wins, wherever the two lie in memory.
        EXPECT_EQ(target ? target->GetName() : std::string(), c.expected)
            << c.finds << " " << (c.objects.empty() ? std::string() : c.objects.front());
        // Only this game's fields are destroyed, because the definitions were loaded once before
        // the loop and the later cases still need them. Leaving the objects would let a next game
        // at the same address inherit them.
        g_worldObjectManager.DestroyGameFields(&game);
    }
}

} // namespace

namespace {

using GameFactory = FindObjectTest;

// The controller makes type 0 through the factory and drives it through its own interface and the
// progress recorder's; the counters saved beside the scene come back with it.
TEST_F(GameFactory, TypeZeroIsTheHiddenObjectGame) {
    // Starting from an empty registry makes the null result below independent of what earlier
    // tests registered.
    ClearGameTypes();
    EXPECT_EQ(CreateGame(0), nullptr);
    RegisterGameTypes();
    std::unique_ptr<IAdventureGame> made = CreateGame(0);
    ASSERT_NE(made, nullptr);
    // The controller holds an adapter, so GameOf is needed to reach the game inside it. The cast
    // then checks the concrete class that type 0 stands for.
    auto* game = dynamic_cast<CFindObject*>(GameOf(made.get()));
    ASSERT_NE(game, nullptr);
    // The world key is the inner game and not the adapter. Fields and objects must be made under
    // that address, as is done below.
    EXPECT_EQ(made->WorldKey(), game);
    EXPECT_TRUE(made->RendersWorldObjectsAfter());
    EXPECT_EQ(CreateGame(5), nullptr); // other types stay without a class until their games exist

    LoadObjects(
        {{"o/a.xml", ObjectXml("a", "t_a", State(""))}, {"o/b.xml", ObjectXml("b", "t_b", State(""))}});
    Field(0, 0, 100, 100, game);
    ASSERT_NE(g_worldObjectManager.CreateObjectAt("a", 5, 5, game), nullptr);
    ASSERT_NE(g_worldObjectManager.CreateObjectAt("b", 25, 5, game), nullptr);
    game->quickFinds = 3;
    game->awardedTrophies = {"medal_x"};
    // This is a cast from one interface to another on the same object. The result is a borrowed
    // pointer, and the unique_ptr keeps ownership.
    auto* recorded = dynamic_cast<IRecordedGame*>(made.get());
    ASSERT_NE(recorded, nullptr);
    TSavedGameState saved;
    ASSERT_TRUE(recorded->SaveState(saved));
    // SaveState is not relied on for these values: the test copies them into the record itself, as
    // the controller would. After loading they are expected back as quickFinds, awardedTrophies
    // and the play time.
    saved.points_a = recorded->GetPointsA();
    saved.achievement_names = recorded->GetAchievementNames();
    saved.play_seconds = 42;

    // The first game is kept alive, so the second has an address of its own and the object found
    // under it must come from the load.
    std::unique_ptr<IAdventureGame> again = CreateGame(0);
    ASSERT_TRUE(again->LoadSavedState(saved, false));
    CBaseGame* restored = GameOf(again.get());
    EXPECT_EQ(restored->quickFinds, 3);
    EXPECT_EQ(restored->awardedTrophies, (std::set<std::string>{"medal_x"}));
    EXPECT_EQ(restored->GetPlayTimeSeconds(), 42);
    std::vector<CWorldObject*> objects;
    EXPECT_TRUE(g_worldObjectManager.CollectObjectsByType("t_b", objects, restored));
    ClearGameTypes();
}

// A tutorial host with a profile and the tutorial switched on.
class TutorialOn : public ITutorialHost {
public:
    bool HasProfile() override { return true; }
    bool TutorialOption() override { return true; }
};

TEST_F(FindObjectTest, TheTutorialStepDecidesWhatMayBeClicked) {
    TestFindGame game;
    MakeScene(game);
    CWorldObject* a = ObjectOf(game, "t_a");
    ASSERT_NE(a, nullptr);
    // This is the baseline: before a host and a step are set, the object can be clicked, so each
    // later refusal comes from the step.
    EXPECT_TRUE(game.IsObjectClickable(a)) << "no tutorial step";
    TutorialOn host;
    g_HintBehaviorManager.SetHost(&host);
    g_HintBehaviorManager.Blocks().assign(1, THintBlock());
    g_HintBehaviorManager.Blocks()[0].steps.assign(1, THintStep());
    // The reference points into the manager's own vectors and stays valid because they are not
    // resized afterwards. Each case rewrites the same step in place.
    THintStep& step = g_HintBehaviorManager.Blocks()[0].steps[0];
    // A find step compares the type in param1: t_a lets the object through and t_b does not,
    // though a null object still passes. A start-game step looks at param2 instead and lets the
    // object through when both are empty. A timed step ignores param1, even when it names another
    // type.
    struct Case {
        int kind;
        const char* first;
        const char* second;
        CWorldObject* object;
        bool clickable;
        const char* what;
    } cases[] = {
        {TutorialEventButtonClick, "", "", a, false, "a button is to be pressed"},
        {TutorialEventGiveInventoryObject, "", "", a, false, "an item is to be given"},
        {37, "", "", a, false, "zooming"},
        {TutorialEventFindObject, "t_a", "", a, true, "the object to find"},
        {TutorialEventFindObject, "t_b", "", a, false, "another object is to be found"},
        {TutorialEventFindObject, "t_b", "", nullptr, true, "a click on nothing"},
        {TutorialEventStartGame, "", "", a, true, "any game may start"},
        {TutorialEventStartGame, "", "t_b", a, false, "another game is to start"},
        {TutorialEventTime, "t_b", "", a, true, "a timed step filters nothing"},
    };
    for (const Case& c : cases) {
        // All three fields are written in every case, so nothing carries over from the case
        // before.
        step.showTypeIndex = c.kind;
        step.desc.param1 = c.first;
        step.desc.param2 = c.second;
        EXPECT_EQ(game.IsObjectClickable(c.object), c.clickable) << c.what;
    }
    // The manager was given the address of a local host, so it has to be reset before that host
    // goes out of scope.
    g_HintBehaviorManager.Reset();
}

} // namespace

namespace {

// The scene queries over the game's own objects: by type, by receiver number, and the sub-game entries
// that a clicked object opens.
TEST_F(FindObjectTest, SceneQueriesFindTheGamesOwnObjects) {
    // Object a has two states because the sub-game check below moves it to state index 1.
    LoadObjects(
        {{"o/a.xml", ObjectXml("a", "t_a", State("") + State(""))},
         {"o/b.xml", ObjectXml("b", "t_b", State("<mode>ActiveDrag</mode><mode_param>t_c</mode_param>"))},
         {"o/c.xml", ObjectXml("c", "t_c", State(""))}});
    // Both games get an object from the same definition a. A lookup that ignored the owner could
    // then return the wrong one, which the check on the second game would show.
    TestFindGame game, other;
    Field(0, 0, 100, 100, &game);
    Field(200, 0, 300, 100, &other);
    CWorldObject* a = g_worldObjectManager.CreateObjectAt("a", 10, 10, &game);
    CWorldObject* b = g_worldObjectManager.CreateObjectAt("b", 20, 10, &game);
    CWorldObject* c = g_worldObjectManager.CreateObjectAt("c", 30, 10, &game);
    CWorldObject* elsewhere = g_worldObjectManager.CreateObjectAt("a", 210, 10, &other);
    ASSERT_TRUE(a && b && c && elsewhere);

    EXPECT_EQ(game.FindObjectByType("t_c"), c);
    EXPECT_EQ(game.FindObjectByType("t_missing"), nullptr);
    EXPECT_EQ(other.FindObjectByType("t_a"), elsewhere);

    c->receiver_mutex = 9;
    EXPECT_EQ(game.FindObjectByReceiverMutex(9), c);
    EXPECT_EQ(game.FindObjectByReceiverMutex(8), nullptr);

    // Sub-game entries: the first whose clicked object and state match opens its game.
    TSubGameDesc opensAtOne;
    // An entry matches on type and state together. This one waits for state 1 while a starts in
    // state 0, so the same object gives -1 first and game 7 after its state changes.
    opensAtOne.clk_object = "t_a";
    opensAtOne.state = 1;
    opensAtOne.game = 7;
    opensAtOne.sub_game_block.category_mutex = 3;
    TSubGameDesc leads;
    leads.clk_object = "t_c";
    leads.state = 0;
    leads.game = 8;
    leads.sublocation = 2;
    TSubGameDesc item;
    item.clk_object = "key";
    // This entry names an inventory item and not a scene object, and sits in the list beside the
    // two entries for clicked objects.
    item.inventory_link = true;
    item.state = 0;
    item.game = 9;
    game.subGames = {opensAtOne, leads, item};
    const TSubGameBlock* block = nullptr;
    const TSubGameDesc* entry = nullptr;
    EXPECT_EQ(game.FindSubGameForObject(a, &block, &entry), -1) << "a is in state 0";
    a->state_index = 1;
    EXPECT_EQ(game.FindSubGameForObject(a, &block, &entry), 7);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->category_mutex, 3);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->game, 7);
    EXPECT_EQ(game.FindSubGameForObject(nullptr, &block, &entry), -1);
    // The object c is already in state 0, as its entry asks, so it leads to sub-location 2. No
    // entry names b, and -1 stands for no result.
    EXPECT_EQ(game.FindSubLocationOfObject(c), 2);
    EXPECT_EQ(game.FindSubLocationOfObject(b), -1);
    // Free search opens nothing.
    g_PlayState.freeSearchMode = true;
    EXPECT_EQ(game.FindSubGameForObject(a, &block, &entry), -1);
    EXPECT_EQ(game.FindSubLocationOfObject(c), -1);
    g_PlayState.freeSearchMode = false;
}

} // namespace

namespace {

// Finding the last listed object marks the sub-location's saved state done; a location view whose scene
// still leads into an unfinished sub-location stays open.
TEST_F(FindObjectTest, FinishingMarksTheStateDoneAndLocationViewsWaitForTheirSubLocations) {
    // Only one combination keeps the game open: a location view with an entry that leads to a
    // sub-location not yet done. Without the location view the same entry is ignored, and without
    // an entry there is nothing to wait for.
    struct Case {
        bool locationView;
        bool leadsSomewhere;
        bool subLocationDone;
        bool finished;
    } cases[] = {
        {false, false, false, true}, {false, true, false, true}, {true, false, false, true},
        {true, true, false, false},  {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "location view " << c.locationView << ", leads somewhere "
                                          << c.leadsSomewhere << ", sub-location done " << c.subLocationDone);
        g_ProfileManager.Reset();
        TProfile* profile = MakeProfile();
        ASSERT_NE(profile, nullptr);
        g_PlayState.currentSubLocationN = 1;
        // The state of the current sub-location is put in place first, so that the done flag has a
        // record to be set on and can be seen as false after the first find.
        profile->progress.sub_location_states[1] = TSavedGameState();
        g_PlayState.currentLocation = TLocation();
        TSubLocation here, there;
        here.n = 1;
        there.n = 2;
        // Sub-location 2 holds one game with the number 4. The door entry and the saved state of
        // the finished case use the same number, which ties the three together.
        there.Games.resize(1);
        there.Games[0].n = 4;
        g_PlayState.currentLocation.Location = {here, there};
        if (c.subLocationDone) {
            TSavedGameState& done = profile->progress.sub_location_states[2];
            done.completed = true;
            done.game_by_player[0] = 4;
        }

        LoadObjects({{"o/a.xml", ObjectXml("a", "t_a", State(""))},
                     {"o/b.xml", ObjectXml("b", "t_b", State(""))},
                     {"o/door.xml", ObjectXml("door", "t_door", State(""))}});
        TGame record;
        record.Location = c.locationView;
        TestFindGame game;
        // The game only borrows the record. The record is declared first, so it is destroyed after
        // the game.
        game.record = &record;
        Field(0, 0, 200, 100, &game);
        for (const char* n : {"a", "b", "door"}) {
            // All three objects share one spot, which does no harm because the test takes them by
            // type and not by position. The door is placed but never listed, so two finds exhaust
            // the list.
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(n, 10, 10, &game);
            ASSERT_NE(o, nullptr);
            o->GetDesc()->decor = false;
        }
        if (c.leadsSomewhere) {
            TSubGameDesc door;
            door.clk_object = "t_door";
            door.game = 4;
            door.sublocation = 2;
            game.subGames = {door};
        }
        game.findCount = 2;
        game.BuildFindList("t_a#1|t_b#1");
        // The first of two finds must change neither flag, which shows that the marking belongs to
        // the last find.
        ASSERT_TRUE(game.TakeFoundObject(ObjectOf(game, "t_a"), false, false, false));
        EXPECT_FALSE(game.finished);
        EXPECT_FALSE(profile->progress.sub_location_states[1].done_flag);
        ASSERT_TRUE(game.TakeFoundObject(ObjectOf(game, "t_b"), false, false, false));
        EXPECT_EQ(game.finished, c.finished);
        // The saved done flag has to agree with the finished flag in every case, so a location
        // view that stays open is not recorded as done either.
        EXPECT_EQ(profile->progress.sub_location_states[1].done_flag, c.finished);
        if (!c.finished) {
            EXPECT_FALSE(game.completed);
        }
        g_worldObjectManager.Reset();
    }
    g_PlayState.currentLocation = TLocation();
    g_PlayState.currentSubLocationN = 0;
}

// Taking the next listed object for the player brings an object with states to its last state, after the
// objects that its second-to-last state links to; the find counts as assisted.
TEST_F(FindObjectTest, TakingTheNextListedObjectRunsItsLinkedObjects) {
    LoadObjects({{"o/box.xml",
                  ObjectXml("box", "t_box",
                            State("") + State("<linked_objects>t_lid;t_lock</linked_objects>") + State(""))},
                 {"o/lid.xml", ObjectXml("lid", "t_lid", State("") + State(""))},
                 {"o/lock.xml", ObjectXml("lock", "t_lock", State("") + State(""))},
                 {"o/cup.xml", ObjectXml("cup", "t_cup", State(""))}});
    TestFindGame game;
    Field(0, 0, 200, 100, &game);
    for (const char* n : {"box", "lid", "lock", "cup"})
        ASSERT_NE(g_worldObjectManager.CreateObjectAt(n, 10, 10, &game), nullptr) << n;
    CWorldObject* box = ObjectOf(game, "t_box");
    CWorldObject* lid = ObjectOf(game, "t_lid");
    CWorldObject* lock = ObjectOf(game, "t_lock");
    // The box has states 0 to 2 and its links sit on state 1, the second to last. Starting there,
    // taking it should move the lid and the lock from 0 to 1 and the box itself to 2.
    box->state_index = 1;
    game.findCount = 2;
    game.BuildFindList("t_box#1|t_cup#1");
    // The search list may offer the two in either order; the next listed one is the first of the second
    // find list whose entry is offered.
    ASSERT_TRUE(game.TakeNextListedObject());
    // Here count tells whether a type has an entry at all, so the sum is the number of different
    // types found, whichever came first.
    EXPECT_EQ(game.foundCounts.count("t_box") + game.foundCounts.count("t_cup"), 1u);
    EXPECT_EQ(game.assistedFinds, 1);
    EXPECT_EQ(game.quickFinds, 0);
    // The linked objects can be checked now only if the box was the one taken. After the second
    // call both are found, and the same checks run without a condition.
    if (game.foundCounts.count("t_box")) {
        EXPECT_EQ(box->state_index, 2);
        EXPECT_EQ(lid->state_index, 1);
        EXPECT_EQ(lock->state_index, 1);
    }
    ASSERT_TRUE(game.TakeNextListedObject());
    EXPECT_EQ(game.foundCounts.count("t_box") + game.foundCounts.count("t_cup"), 2u);
    EXPECT_EQ(box->state_index, 2);
    EXPECT_EQ(lid->state_index, 1);
    EXPECT_EQ(lock->state_index, 1);
    // With both entries found there is nothing left to take, and the call reports that by
    // returning false.
    EXPECT_FALSE(game.TakeNextListedObject());
}

} // namespace

namespace {

// The answers the hidden-object game gives the controller: a location view is never completed nor
// finished outside free search; the remaining time sets the elapsed time; the searched objects are the
// ones the "finds" text names; a dragged object or the busy marker keeps the game busy.
TEST_F(FindObjectTest, AnswersToTheController) {
    // The expected answer is the flag itself, except in a location view outside free search, where
    // it is false even when the flag is set. Both flags get the same value, so one column serves
    // all three questions.
    struct Case {
        bool locationView, freeSearch, flag;
        bool answer;
    } cases[] = {{false, false, true, true},
                 {false, false, false, false},
                 {true, false, true, false},
                 {true, true, true, true},
                 {false, true, true, true}};
    for (const Case& c : cases) {
        TGame record;
        record.Location = c.locationView;
        TestFindGame game;
        game.record = &record;
        g_PlayState.freeSearchMode = c.freeSearch;
        game.completed = c.flag;
        game.finished = c.flag;
        EXPECT_EQ(game.IsCompleted(), c.answer) << c.locationView << c.freeSearch << c.flag;
        EXPECT_EQ(game.IsFinished(), c.answer) << c.locationView << c.freeSearch << c.flag;
        EXPECT_EQ(game.IsSolved(), c.answer);
    }
    g_PlayState.freeSearchMode = false;

    TestFindGame game;
    game.timeLimit = 60;
    // The remaining time is turned into elapsed time against the limit: 60 - 45 = 15. Reading it
    // back gives the 45 again.
    game.SetRemainingTime(45);
    EXPECT_EQ(game.elapsedTime, 15.0f);
    EXPECT_EQ(game.GetRemainingTime(), 45);

    LoadObjects(
        {{"o/a.xml", ObjectXml("a", "t_a", State(""))}, {"o/z.xml", ObjectXml("z", "t_z", State(""))}});
    // The first entry has more text after the type, yet the plain type t_a must match it. The
    // check works on descriptions, so no object has to be created, and a null description is
    // simply not searched for.
    game.BuildFindList("t_a,big#1|t_q#2*");
    EXPECT_TRUE(game.IsSearchedObject(g_worldObjectManager.GetDescByType("t_a")));
    EXPECT_FALSE(game.IsSearchedObject(g_worldObjectManager.GetDescByType("t_z")));
    EXPECT_FALSE(game.IsSearchedObject(nullptr));

    EXPECT_FALSE(game.IsBusy());
    game.busyMarker = 1;
    EXPECT_TRUE(game.IsBusy());
    game.busyMarker = 0;
    Field(0, 0, 50, 50, &game);
    // The drag alone makes the game busy here, since the marker was cleared just before. It also
    // blocks the inventory, which becomes usable again once the pointer is cleared.
    game.draggedObject = g_worldObjectManager.CreateObjectAt("z", 5, 5, &game);
    ASSERT_NE(game.draggedObject, nullptr);
    EXPECT_TRUE(game.IsBusy());
    EXPECT_FALSE(game.CanUseInventory(0));
    game.draggedObject = nullptr;
    EXPECT_TRUE(game.CanUseInventory(0));
}

} // namespace
