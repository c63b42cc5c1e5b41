// The game interface: the order of its operations, parameters, find lists and search list, prompt and
// achievement triggers, the ranking of trophies and the profile's object maps.
#include "games_fixture.h"

#include "games/null_game_presenter.h"
#include "gui/game_screen.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The slot of a virtual operation in the table of the Itanium C++ ABI: the pointer's first word is one
// more than the byte offset of the slot.
template <class F> long SlotOf(F f) {
    // These two words mirror a pointer to member function under that ABI: for a virtual function
    // ptr carries the coded table offset, and adj the shift of the object pointer. For a function
    // that is not virtual, ptr would be a code address and the result would mean nothing, so pass
    // virtual operations only.
    struct {
        uintptr_t ptr;
        ptrdiff_t adj;
    } raw;
    // An ABI whose member pointers have another size stops the build here, before the copy below
    // could read or leave bytes outside either object.
    static_assert(sizeof(f) == sizeof(raw));
    // The language has no cast from a member pointer to an integer, so its bytes are copied.
    std::memcpy(&raw, &f, sizeof raw);
    // With 8-byte pointers, a first word of 25 gives (25 - 1) / 8 = slot 3.
    return static_cast<long>((raw.ptr - 1) / sizeof(void*));
}

// Inserting, removing or moving a virtual operation in CBaseGame shifts the slots after it, so the
// lowest operation number reported as failed marks where the order changed. The two ObjectAtPoint
// overloads are picked by a cast, since the bare name would be ambiguous.
TEST(GameInterface, OperationsKeepTheirOrder) {
    using G = CBaseGame;
    using AtPoint4 = CWorldObject* (G::*)(float, float, CBaseGame*, bool);
    using AtPoint3 = CWorldObject* (G::*)(float, float, CBaseGame*);
    // The destructor takes two slots (complete and deleting); operation k (the destructor being 0) is
    // then in slot k + 1.
    const long slots[] = {SlotOf(&G::Init),
                          SlotOf(&G::IsMatch3Game),
                          SlotOf(&G::InitCompleted),
                          SlotOf(&G::Update),
                          SlotOf(&G::UpdateEffects),
                          SlotOf(&G::SetAlpha),
                          SlotOf(&G::Start),
                          SlotOf(&G::Render),
                          SlotOf(&G::RenderOwn),
                          SlotOf(&G::RenderAfter),
                          SlotOf(&G::RenderEffects),
                          SlotOf(&G::RenderWindowOverlay),
                          SlotOf(&G::RenderWindowBackground),
                          SlotOf(&G::RenderNextLocationText),
                          SlotOf(&G::IsFinished),
                          SlotOf(&G::CanClose),
                          SlotOf(&G::IsCompleted),
                          SlotOf(&G::HasResults),
                          SlotOf(&G::LoadInitialState),
                          SlotOf(&G::LoadInsideView),
                          SlotOf(&G::RenderArrow),
                          SlotOf(&G::HandleKeys),
                          SlotOf(&G::ShowArrowAtMouse),
                          SlotOf(&G::GetObjectScore),
                          SlotOf(&G::RenderOverScene),
                          SlotOf(&G::GetTargetObject),
                          SlotOf(&G::GetFirstBackground),
                          SlotOf(&G::IsSolved),
                          SlotOf(&G::LoadTopView),
                          SlotOf(&G::Restart),
                          SlotOf(&G::OnTemplateButton),
                          SlotOf(&G::ResetPositions),
                          SlotOf(&G::RotateField),
                          SlotOf(&G::GetRemainingTime),
                          SlotOf(&G::SetRemainingTime),
                          SlotOf(&G::SaveState),
                          SlotOf(&G::SaveProgress),
                          SlotOf(&G::SaveSecondState),
                          SlotOf(&G::LoadSavedState),
                          SlotOf(&G::LoadSavedState2),
                          SlotOf(&G::RendersWorldObjectsAfter),
                          SlotOf(static_cast<AtPoint4>(&G::ObjectAtPoint)),
                          SlotOf(static_cast<AtPoint3>(&G::ObjectAtPoint)),
                          SlotOf(&G::UseHint),
                          SlotOf(&G::IsInVisibleSearchList),
                          SlotOf(&G::IsSearchedObject),
                          SlotOf(&G::SetCompleted),
                          SlotOf(&G::IsMouseOverGameWindow),
                          SlotOf(&G::RefreshWorldObjects),
                          SlotOf(&G::GetProgressText),
                          SlotOf(&G::SetSceneRecord),
                          SlotOf(&G::IsIdle),
                          SlotOf(&G::SetFieldHidden),
                          SlotOf(&G::ForcesMiniWindowBackground),
                          SlotOf(&G::CollectUsedObjectIds),
                          SlotOf(&G::OnSubGameFinished),
                          SlotOf(&G::ApplyObjectState),
                          SlotOf(&G::ReservedOperation),
                          SlotOf(&G::HasOwnRender),
                          SlotOf(&G::ResetsCompletionOnOpen),
                          SlotOf(&G::HideField),
                          SlotOf(&G::RenderDebugObjectList),
                          SlotOf(&G::RenderAttachedSprites),
                          SlotOf(&G::GetScrollSnap),
                          SlotOf(&G::ShowMoveLocations),
                          SlotOf(&G::TakeNextListedObject),
                          SlotOf(&G::CanUseInventory),
                          SlotOf(&G::IsBusy),
                          SlotOf(&G::BuildSearchList),
                          SlotOf(&G::HasObjectsNamed),
                          SlotOf(&G::FillSearchListLine),
                          SlotOf(&G::CountObjectsNamed),
                          SlotOf(&G::GetFoundCount),
                          SlotOf(&G::GetVisibleListLength),
                          SlotOf(&G::DescribeProgress)};
    // The list leaves out the destructor, hence the added one: kBaseGameSlotCount counts the
    // destructor as a single operation although it fills two slots. A new operation must therefore
    // be added both to the list and to the constant.
    ASSERT_EQ(std::size(slots) + 1, static_cast<size_t>(kBaseGameSlotCount));
    // Index 0 is Init, which follows the destructor's slots 0 and 1 and so is expected in slot 2.
    for (size_t k = 0; k < std::size(slots); ++k)
        EXPECT_EQ(slots[k], static_cast<long>(k) + 2) << "operation " << k + 1;

    // The hidden-object game appends its ten operations after them, in order.
    using F = CFindObject;
    // A derived class puts its new virtual operations behind the inherited ones, while its
    // overrides keep the base's slots. This list therefore holds only operations that CFindObject
    // introduces itself.
    const long added[] = {SlotOf(&F::OnSearchListButton), SlotOf(&F::OnInitialStateLoaded),
                          SlotOf(&F::UsesFindList),       SlotOf(&F::OnObjectFound),
                          SlotOf(&F::FocusOnObject),      SlotOf(&F::ShowsWrongClick),
                          SlotOf(&F::OnObjectMarked),     SlotOf(&F::FindHintTargetNearCentre),
                          SlotOf(&F::FindHintTarget),     SlotOf(&F::GetHintAlpha)};
    // The base fills slots 0 to kBaseGameSlotCount, one more than its count because of the doubled
    // destructor, so the first added operation is at kBaseGameSlotCount + 1.
    for (size_t k = 0; k < std::size(added); ++k)
        EXPECT_EQ(added[k], kBaseGameSlotCount + 1 + static_cast<long>(k)) << "added operation " << k;
}

using GameParams = GamesTest;

// The key may stand anywhere in a parameter string, and the first string that contains it ends the
// search even when it yields nothing. Asking for "time" thus gets "10" from "game_time:10", and
// gets an empty value from "timeless" although "time:5" follows. The value is all that comes after
// the first colon, so "a:b:c" gives "b:c".
TEST_F(GameParams, FirstStringHoldingTheKeyDecides) {
    struct Case {
        std::vector<std::string> params;
        const char* key;
        std::string value;
    } cases[] = {
        {{"game_time:10", "time:5"}, "time", "10"},
        {{"find_count:5", "finds:a#1"}, "find", "5"},
        {{"finds:a#1", "find_count:5"}, "find_count", "5"},
        {{"timeless", "time:5"}, "time", ""},
        {{"money:"}, "money", ""},
        {{"a:b:c"}, "a", "b:c"},
        {{}, "x", ""},
    };
    // Each case gets a new game, so no parameters carry over from the one before.
    for (const Case& c : cases) {
        TestFindGame game;
        game.parameters = c.params;
        EXPECT_EQ(game.GetParam(c.key), c.value) << c.key;
    }
    TestFindGame game;
    // A null key is accepted and reads like a key that was not found.
    EXPECT_EQ(game.GetParam(nullptr), "");
    // A parameter that is present but has no value reads as the number 0.
    game.parameters = {"find_count:"};
    EXPECT_EQ(game.GetParamInt("find_count"), 0);
}

// Tokens are split at "|" and read as a name, an optional second name after a comma, and a count
// after "#". A star at the end sends the entry to the first list instead of the second.
TEST(FindsText, TokensGoToTheirLists) {
    TFindLists lists = ParseFindsText("key#1*|lamp#2|cup,cup_big#1|lamp|#3");
    EXPECT_EQ(lists.first, (std::vector<TFindEntry>{{"key", 1}}));
    // The bare token "lamp" has no count and leaves no second entry, while "#3" is kept under an
    // empty name.
    EXPECT_EQ(lists.second, (std::vector<TFindEntry>{{"lamp", 2}, {"cup", 1}, {"", 3}}));
    using P = std::pair<std::string, std::string>;
    // The third list pairs each name with its second name, or with an empty string, and takes
    // starred and plain entries alike. Five tokens give four pairs because the repeated "lamp"
    // adds none.
    EXPECT_EQ(lists.third, (std::vector<P>{{"key", ""}, {"lamp", ""}, {"cup", "cup_big"}, {"", ""}}));
    EXPECT_TRUE(ParseFindsText("").second.empty());
}

// The counts are summed and whatever exceeds the limit is taken off starting at the last entry. In
// the first case 5 units against a limit of 3 leave 2 to remove: "c" loses its only one and
// disappears, and "b" drops from 2 to 1. An entry emptied this way is erased, but one that came in
// with count 0 stays.
TEST(SearchList, SurplusUnitsGoFromTheEnd) {
    struct Case {
        std::vector<TFindEntry> in;
        int limit;
        std::vector<TFindEntry> out;
    } cases[] = {
        {{{"a", 2}, {"b", 2}, {"c", 1}}, 3, {{"a", 2}, {"b", 1}}},
        {{{"a", 2}, {"b", 0}}, 1, {{"a", 1}, {"b", 0}}},
        {{{"a", 1}, {"b", 1}}, 0, {}},
        {{{"a", 3}}, 5, {{"a", 3}}},
        {{{"a", 0}, {"b", 0}}, 0, {{"a", 0}, {"b", 0}}},
    };
    // The reference is not const because the list is trimmed in place.
    for (Case& c : cases) {
        TrimSearchListCounts(c.in, c.limit);
        EXPECT_EQ(c.in, c.out) << "limit " << c.limit;
    }
}

using GameSearchList = GamesTest;

// Objects are created by name ("a") but the find list asks for them by type ("apple"), so the two
// sets of strings below must not be mixed up.
TEST_F(GameSearchList, RowsFollowTheSceneAndTheFindCount) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "apple", State(""))},
                 {"o/b.xml", ObjectXml("b", "bell", State(""))},
                 {"o/c.xml", ObjectXml("c", "cup", State(""))}});
    TestFindGame game;
    Field(0, 0, 100, 100, &game);
    for (const char* n : {"a", "b", "c"})
        ASSERT_NE(g_worldObjectManager.CreateObjectAt(n, 10, 10, &game), nullptr);
    // The limit has to be set before BuildFindList, which applies it while making the rows.
    game.findCount = 2;
    game.BuildFindList("apple#1|bell#1|cup#1|ghost#1");
    // Two of the three present types are offered; the type with no object is appended with count 0.
    ASSERT_EQ(game.list.rows.size(), 2u);
    // The three present types offer 3 units against a limit of 2, so one drops out. Which one is
    // not checked here.
    EXPECT_EQ(game.listedCount, 2);
    EXPECT_EQ(game.searchList.back(), (TFindEntry{"ghost", 0}));
    for (const CListBoxBaseElement& row : game.list.rows) {
        // A new row starts active and fully opaque; a row still fading or greyed out would fail
        // here.
        EXPECT_TRUE(row.active);
        EXPECT_EQ(row.alpha, 255.0f);
    }

    // Without "find_count" nothing is listed.
    TestFindGame none;
    // The limit of 0 is set explicitly to stand for the absent parameter.
    none.findCount = 0;
    none.BuildFindList("apple#1");
    EXPECT_TRUE(none.list.rows.empty());
}

using GameTriggers = GamesTest;

// A trigger reads as kind, "#", threshold, "%" and prompt token. Firing only puts tokens in the
// game's queue; Update later hands them to the presenter, and the profile remembers what was
// shown.
TEST_F(GameTriggers, TimePromptsFireInOrderOncePerProfile) {
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    struct Presenter : NullGamePresenter {
        std::vector<std::string> shown;
        bool ShowPrompt(const TPromt& p) override {
            // Tokens are recorded in the order the game shows them, which is what the test
            // compares.
            shown.push_back(p.token);
            return true;
        }
        void EnqueueAchievement(const TAchievementDesc&) override {}
    } presenter;
    SetGamePresenter(&presenter);
    TestFindGame game;
    game.prompts = {TPromt{"hello", "", "", {}}, TPromt{"bye", "", "", {}}};
    game.LoadPromptTriggers("time#30%hello|time#10%bye|nokind#1%x|time%y|count#2%third");
    // Only the two well-formed time triggers remain: "time%y" has no threshold and "nokind" is no
    // known kind.
    EXPECT_EQ(game.promptTriggers[PromptTime].size(), 2u);
    // At 5 neither threshold, 10 or 30, has been reached.
    game.FireTimePrompt(5);
    EXPECT_TRUE(game.promptQueue.empty());
    game.FireTimePrompt(40); // both due: one per call
    game.FireTimePrompt(40);
    game.FireTimePrompt(40);
    // The trigger for 10 is queued before the one for 30 although the text lists it second, and
    // the third call finds nothing left to fire.
    EXPECT_EQ(game.promptQueue, (std::vector<std::string>{"bye", "hello"}));
    game.Update(0.1f);
    game.Update(0.1f);
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"bye", "hello"}));

    // The same prompt in the same game is not shown again for this profile.
    game.promptQueue = {"bye"};
    // The repeated prompt is dropped from the queue without being shown, so it cannot block
    // prompts queued behind it.
    game.Update(0.1f);
    EXPECT_EQ(presenter.shown.size(), 2u);
    EXPECT_TRUE(game.promptQueue.empty());

    // A count of 1 does not meet the trigger set at 2. The token "third" is queued although
    // game.prompts has no entry for it, so the queue itself needs no description.
    game.FireCountPrompt(1);
    game.FireCountPrompt(2);
    EXPECT_EQ(game.promptQueue, (std::vector<std::string>{"third"}));
}

// The kinds read their thresholds in opposite ways. For false clicks they are ceilings and the
// tightest one that fits wins: 4 misses pass 5 but not 3, giving "fc5". For attentiveness they are
// floors and the highest one reached wins: 9 quick finds give "at4". Speed is a ceiling on the
// total time, so 1 earns "fast" and 70 does not.
TEST_F(GameTriggers, BehaviourTriggersChooseTheirEntry) {
    TestFindGame game;
    game.LoadAchievementTriggers("false_clicks#3%fc3|false_clicks#5%fc5|attentiveness#2%at2|"
                                 "attentiveness#4%at4|end#1%end1|speed$10#60%fast|nonsense#1%x");
    struct Case {
        // An assisted find rules out the false-click, end and speed awards. The rows with assisted
        // set to 1 would otherwise win, having no misses and a short time. Values exactly on a
        // threshold are not covered.
        int misclicks, quick, assisted;
        float total;
        int kind;
        std::string expected;
    } cases[] = {
        {4, 0, 0, 0, TriggerFalseClicks, "fc5"},
        {2, 0, 0, 0, TriggerFalseClicks, "fc3"},
        {6, 0, 0, 0, TriggerFalseClicks, ""},
        {0, 0, 1, 0, TriggerFalseClicks, ""},
        {0, 3, 0, 0, TriggerAttentiveness, "at2"},
        {0, 9, 0, 0, TriggerAttentiveness, "at4"},
        {0, 1, 0, 0, TriggerAttentiveness, ""},
        {0, 0, 0, 0, TriggerEnd, "end1"},
        {0, 0, 1, 0, TriggerEnd, ""},
        {0, 0, 0, 1, TriggerSpeed, "fast"},
        {0, 0, 1, 1, TriggerSpeed, ""},
        {0, 0, 0, 70, TriggerSpeed, ""},
    };
    // One game serves all rows, so all four inputs are set each time; a value left from the
    // previous row could change the choice.
    for (const Case& c : cases) {
        game.misclicks = c.misclicks;
        game.quickFinds = c.quick;
        game.assistedFinds = c.assisted;
        game.totalTime = c.total;
        EXPECT_EQ(game.ChooseBehaviorAward(c.kind), c.expected)
            << "kind " << c.kind << " misclicks " << c.misclicks << " quick " << c.quick;
    }
}

// Names such as "medal_1" carry a class and a grade. Within a class an award must be of a higher
// grade than the one held, while different classes do not affect each other.
TEST_F(GameTriggers, TrophiesOfAClassOnlyRise) {
    ASSERT_NE(MakeProfile(), nullptr);
    g_GameParams.achievement_new = true;
    LoadAchievements({"medal_1", "medal_2", "medal_3", "statue_1", "plain"});
    struct Presenter : NullGamePresenter {
        std::vector<std::string> queued;
        bool ShowPrompt(const TPromt&) override { return false; }
        void EnqueueAchievement(const TAchievementDesc& a) override { queued.push_back(a.name); }
    } presenter;
    SetGamePresenter(&presenter);
    TestFindGame game;
    // The player starts with grade 2, so grade 1 is refused as lower and grade 2 as equal, and
    // only grade 3 gets through.
    game.awardedTrophies = {"medal_2"};
    EXPECT_FALSE(game.AwardAchievement("medal_1", 1));
    EXPECT_FALSE(game.AwardAchievement("medal_2", 1));
    // A trophy refused by its rank is not counted by the achievement manager either.
    ASSERT_NE(g_AchievementManager.FindAchievement("medal_1"), nullptr);
    // These counts pin the order of the checks: the rank is tested before the achievement manager
    // is asked, otherwise a refused award would still be recorded there.
    EXPECT_EQ(g_AchievementManager.FindAchievement("medal_1")->count, 0);
    EXPECT_EQ(g_AchievementManager.FindAchievement("medal_2")->count, 0);
    EXPECT_TRUE(game.AwardAchievement("medal_3", 1));
    EXPECT_TRUE(game.AwardAchievement("statue_1", 1));
    EXPECT_TRUE(game.AwardAchievement("plain", 1));  // no class: no ranking
    EXPECT_FALSE(game.AwardAchievement("plain", 1)); // but the player holds it now
    // A name absent from the loaded achievements is refused.
    EXPECT_FALSE(game.AwardAchievement("unknown", 1));
    EXPECT_EQ(presenter.queued, (std::vector<std::string>{"medal_3", "statue_1", "plain"}));
    // The class word is recognised inside a name, not just at its start.
    EXPECT_EQ(TrophyClass("x_wincup"), 3);
}

// Each pair holds a count and a target. A call with 0 as its last argument adds one to the count;
// a call with another number sets the target and leaves the count alone.
TEST_F(GameTriggers, IteratedObjectsCountAndTakeTargets) {
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    TestFindGame game;
    for (int i = 0; i < 3; ++i)
        game.AddIteratedObject(4, "gear", 0);
    EXPECT_EQ(profile->progress.iterated_objects[4]["gear"], std::make_pair(3, 0));
    // The three finds already counted survive the arrival of the target, giving (3, 5).
    game.AddIteratedObject(4, "gear", 5);
    EXPECT_EQ(profile->progress.iterated_objects[4]["gear"], std::make_pair(3, 5));
    // A target may come before the first find, and then the count starts at 0.
    game.AddIteratedObject(4, "wheel", 7);
    EXPECT_EQ(profile->progress.iterated_objects[4]["wheel"], std::make_pair(0, 7));
    game.AddActivatedObject(2, "door");
    game.AddAcceptedObject(2, "key");
    EXPECT_TRUE(profile->progress.activated_objects[2].count("door"));
    EXPECT_TRUE(profile->progress.accepted_objects[2].count("key"));
}

// With a whole limit a second that has begun still counts in full: 10 - 4.7 = 5.3 is given as 6.
// Once the time has run out the result stays at 0 instead of going negative.
TEST_F(GameParams, RemainingTimeNeverNegative) {
    TestFindGame game;
    game.timeLimit = 10;
    game.elapsedTime = 4.7f;
    EXPECT_EQ(game.GetRemainingTime(), 6);
    game.elapsedTime = 30.0f;
    EXPECT_EQ(game.GetRemainingTime(), 0);
    // A fractional limit takes precedence over timeLimit, and its result is cut down: 12.9 - 2.5 =
    // 10.4 gives 10, where timeLimit would have given 8.
    game.fractionalTimeLimit = 12.9f;
    game.elapsedTime = 2.5f;
    EXPECT_EQ(game.GetRemainingTime(), 10);
    // A negative fractional limit is not in force, so timeLimit applies again.
    game.fractionalTimeLimit = -1.0f;
    EXPECT_EQ(game.GetRemainingTime(), 8);
}

} // namespace

namespace {

using DemoAchievements = GamesTest;

// The demo's achievement file holds the two achievements the demo scene can award. They are not grades of
// one medal: each is earned whatever the other, in either order, and only once.
TEST_F(DemoAchievements, TheDemoAchievementsLoadAndAreEarnedEachOnItsOwn) {
    ASSERT_NE(MakeProfile(), nullptr);
    g_GameParams.achievement_new = true;
    // The path is joined from adjacent string literals at compile time, so the macro must expand
    // to a literal, not to a variable.
    ASSERT_TRUE(g_AchievementManager.LoadFile(QEL_DEMO_DATA_DIR "Data/Scripts/Game/Achievements/main.xml"));
    // The names awarded below must match the records in this file, because an unknown name is
    // refused like one already held.
    ASSERT_EQ(g_AchievementManager.GetAchievements().size(), 2u);
    TestFindGame game;
    EXPECT_TRUE(game.AwardAchievement("steady_hand", 1));
    EXPECT_TRUE(game.AwardAchievement("medal_sharp_eye", 1))
        << "not held back by the other as a higher grade";
    EXPECT_FALSE(game.AwardAchievement("medal_sharp_eye", 1));
    EXPECT_FALSE(game.AwardAchievement("steady_hand", 1));
}

// Found parts are kept in the profile under the name of the whole object, and the reward is paid
// at the moment the set becomes complete.
TEST_F(GameTriggers, CollectablePartsAreKeptOnceAndTheFullSetPays) {
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    TestFindGame game;
    TGlobalObject vase;
    vase.name = "vase";
    vase.parts = {"shard_a", "shard_b"};
    vase.scores = 50;
    THidingObjectDesc a, b;
    a.name = "shard_a";
    b.name = "shard_b";
    // Money and reserved_number start apart so that the test can tell them from each other. The
    // reward of 50 is added to both: 5 becomes 55 and 20 becomes 70.
    profile->progress.money = 5; // part of it already spent
    profile->progress.reserved_number = 20;
    // This is a global and could still hold a reward from an earlier test.
    g_lastCollectableReward = 0;
    struct Step {
        const THidingObjectDesc* part;
        size_t found;
        int money, totalEarned, lastReward;
        const char* what;
    } steps[] = {{&a, 1, 5, 20, 0, "first part"},
                 {&a, 1, 5, 20, 0, "the same part again changes nothing"},
                 {&b, 2, 55, 70, 50, "the last part pays the reward"},
                 {&b, 2, 55, 70, 50, "and pays it once"}};
    // The steps build on one another in the same profile and must run in this order.
    for (const Step& step : steps) {
        game.OnCollectablePartFound(vase, *step.part);
        EXPECT_EQ(profile->progress.found_global_objects["vase"].size(), step.found) << step.what;
        EXPECT_EQ(profile->progress.money, step.money) << step.what;
        EXPECT_EQ(profile->progress.reserved_number, step.totalEarned) << step.what;
        EXPECT_EQ(g_lastCollectableReward, step.lastReward) << step.what;
    }
}

} // namespace

namespace {

using GameAwards = GamesTest;

// An award needs the achievement manager's consent (a current player who does not hold it yet); without
// the pop-up queue it needs the achievement window of its number.
TEST_F(GameAwards, TheManagerConsentsAndTheWindowShows) {
    LoadAchievements({"plain", "other"});
    struct Presenter : NullGamePresenter {
        std::vector<std::string> queued;
        bool ShowPrompt(const TPromt&) override { return false; }
        void EnqueueAchievement(const TAchievementDesc& a) override { queued.push_back(a.name); }
    } presenter;
    SetGamePresenter(&presenter);
    g_GameParams.achievement_new = true;
    TestFindGame game;
    EXPECT_FALSE(game.AwardAchievement("plain", 1)) << "no current player";
    // A refused award must leave no trace among the game's own trophies, or it could count in
    // later rankings.
    EXPECT_TRUE(game.awardedTrophies.empty());

    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    LoadAchievements({"plain", "other"}); // making a profile current reloads the game's own records
    // The achievement is put straight into the profile, so the refusal that follows comes from the
    // profile and not from an earlier award by this game.
    profile->SetAchievementValue("other", 1);
    EXPECT_FALSE(game.AwardAchievement("other", 1)) << "already held";
    EXPECT_TRUE(game.AwardAchievement("plain", 1));
    // A granted award is written to the profile, which is what makes a second request for it fail.
    EXPECT_EQ(profile->progress.achievement_values.count("plain"), 1u);
    EXPECT_EQ(presenter.queued, (std::vector<std::string>{"plain"}));

    // Without the pop-up queue the award goes to the window "find_global_obj_dialog<n>", which this
    // screen lacks: nothing is shown and the award reports failure.
    g_GameParams.achievement_new = false;
    // Clearing the values keeps "plain" from being refused as already held, so the missing window
    // is left to decide.
    profile->progress.achievement_values.clear();
    EXPECT_FALSE(game.AwardAchievement("plain", 2));
    // The presenter still has just the earlier entry: with the queue switched off the award does
    // not reach it.
    EXPECT_EQ(presenter.queued.size(), 1u);
}

// On a vertical toolbar a listed row beyond those the widget shows is out of sight, unless the game is
// in its state 4.
TEST_F(GameSearchList, VerticalToolbarHidesRowsBeyondTheShownOnes) {
    std::vector<std::string> types = {"apple", "bell", "cup"};
    std::map<std::string, std::string> objects;
    for (const std::string& t : types)
        objects["o/" + t + ".xml"] = ObjectXml(t, t, State(""));
    LoadObjects(objects);
    TestFindGame game;
    Field(0, 0, 100, 100, &game);
    for (const std::string& t : types)
        ASSERT_NE(g_worldObjectManager.CreateObjectAt(t, 10, 10, &game), nullptr);
    game.findCount = 3;
    game.BuildFindList("apple#1|bell#1|cup#1");
    ASSERT_EQ(game.list.rows.size(), 3u);
    // Three rows exist but the widget shows two, so the row at index 2 is the first one out of
    // sight.
    game.list.maxVisible = 2;
    const THidingObjectDesc* last = static_cast<const THidingObjectDesc*>(game.list.rows[2].object);
    const THidingObjectDesc* first = static_cast<const THidingObjectDesc*>(game.list.rows[0].object);
    ASSERT_NE(last, nullptr);
    // Before a record is set, the third row is out of view whatever the toolbar and the state.
    // These two settings make a difference only for the scene of type 3 further down.
    struct Case {
        bool vertical;
        int state;
        bool lastVisible;
    } cases[] = {{false, -1, false}, {true, -1, false}, {true, 4, false}};
    for (const Case& c : cases) {
        g_GameParams.vertical_toolbar = c.vertical;
        game.gameState = c.state;
        EXPECT_TRUE(game.IsInVisibleSearchList(first)) << c.vertical << " " << c.state;
        EXPECT_EQ(game.IsInVisibleSearchList(last), c.lastVisible) << c.vertical << " " << c.state;
    }
    // A scene of type 3 looks at the first 100 rows, but not past the shown ones on a vertical toolbar.
    TGame record;
    record.game_type = 3;
    game.record = &record;
    g_GameParams.vertical_toolbar = false;
    game.gameState = -1;
    // The third row counts as visible although only two are shown, because without a vertical
    // toolbar the wider limit of 100 rows applies.
    EXPECT_TRUE(game.IsInVisibleSearchList(last));
    g_GameParams.vertical_toolbar = true;
    EXPECT_FALSE(game.IsInVisibleSearchList(last));
    // State 4 lifts the limit of the vertical toolbar for this type of scene.
    game.gameState = 4;
    EXPECT_TRUE(game.IsInVisibleSearchList(last));
    // The record is declared after the game and so is destroyed first; clearing the pointer keeps
    // the game from holding a dead one.
    game.record = nullptr;
    g_GameParams.vertical_toolbar = false;
}

// Whether a window game draws the mini-window's background follows its views and its progress.
TEST_F(GameParams, MiniWindowBackgroundFollowsTheViewsAndTheProgress) {
    struct Screen : IGameScreenServices {
        int progress = 0;
        int GetGameStateInProfile(int) override { return progress; }
    } screen;
    g_GameScreenServices = &screen;
    // A game with an inside view uses the background until its progress reaches 2, and this rule
    // wins when it has a top view too. With a top view alone it is the reverse: no background at
    // 0, then background at 1 and 2. With neither view there is none.
    struct Case {
        const char* top;
        const char* inside;
        int progress;
        bool uses;
    } cases[] = {
        {"", "", 1, false},       {"top.xml", "", 0, false}, {"top.xml", "", 1, true},
        {"", "in.xml", 0, true},  {"", "in.xml", 2, false},  {"top.xml", "in.xml", 2, false},
        {"top.xml", "", 2, true}, {"", "in.xml", 1, true},
    };
    for (const Case& c : cases) {
        // Declared before the game, the record outlives it, so its pointer needs no clearing here.
        TGame record;
        record.path_top = c.top;
        record.path_inside = c.inside;
        TestFindGame game;
        game.record = &record;
        screen.progress = c.progress;
        EXPECT_EQ(game.UsesMiniWindowBackground(), c.uses)
            << "top '" << c.top << "' inside '" << c.inside << "' progress " << c.progress;
    }
    // The global must not keep pointing at the local screen once the test returns.
    g_GameScreenServices = nullptr;
}

} // namespace
