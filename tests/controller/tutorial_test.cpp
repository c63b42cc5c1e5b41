// The tutorial's step logic with a fake host: loading, the event table, the show and end of steps, a
// step skipped when its end came first, "sleep_step", two blocks side by side and the button gating.
#include "controller/hint_behavior_manager.h"
#include "controller/play_state.h"
#include "fixtures/controller_state.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/play_state_reset.h"
#include "gui/base_gui.h"
#include "schemas/conversations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Answers the manager's questions from public fields that a test sets directly, and logs the calls
// the manager makes. A name missing from one of the sets counts as disabled, hidden or not owned.
class FakeTutorialHost : public ITutorialHost {
public:
    bool balloon = true;
    bool profile = true;
    bool option = true;
    bool running = true;
    bool game = true;
    int savedStep = 0;
    // Keeps each write in order, while savedStep holds just the last one. The two-block test needs
    // the order to see the reset at the start of a frame.
    std::vector<int> savedSteps;
    // Entries are "reset", "close", or "show " and "hide " followed by the step's type_action, so
    // a step is recognised by its showing event.
    std::vector<std::string> balloonLog;
    std::vector<int> fired;
    std::set<std::string> enabledWidgets;
    std::set<std::string> visibleWidgets;
    std::vector<std::string> enabledCalls;
    std::set<std::string> inventory;
    std::map<std::string, std::pair<int, int>> objects; // name -> (state, previous)
    std::set<std::string> typesWithEffect0;
    bool leftHeld = false;
    bool outside = false;

    bool HasBalloon() override { return balloon; }
    void ResetBalloon() override { balloonLog.push_back("reset"); }
    void ShowBalloon(const THintStep& step, bool show) override {
        balloonLog.push_back((show ? "show " : "hide ") + step.desc.type_action);
    }
    void CloseBalloon() override { balloonLog.push_back("close"); }
    bool IsPointerOutsideBalloon() override { return outside; }
    bool IsWidgetEnabled(const char* name) override { return enabledWidgets.count(name) > 0; }
    bool IsWidgetVisible(const char* name) override { return visibleWidgets.count(name) > 0; }
    void EnableWidget(const char* name) override { enabledCalls.push_back(name); }
    bool HasProfile() override { return profile; }
    bool TutorialOption() override { return option; }
    bool TutorialRunning() override { return running; }
    void SetTutorialRunning(bool on) override { running = on; }
    bool InventoryHasItem(const std::string& name) override { return inventory.count(name) > 0; }
    bool HasCurrentGame() override { return game; }
    int GetSavedTutorialStep() override { return savedStep; }
    void SetSavedTutorialStep(int step) override {
        savedStep = step;
        savedSteps.push_back(step);
    }
    bool AnyObjectOfTypeWithEffectState0(const std::string& type) override {
        return typesWithEffect0.count(type) > 0;
    }
    // For an unknown object both outputs stay untouched, so they mean something only when the
    // result is true.
    bool FindObjectStates(const std::string& name, int& state, int& previous) override {
        auto it = objects.find(name);
        if (it == objects.end())
            return false;
        state = it->second.first;
        previous = it->second.second;
        return true;
    }
    bool LeftButtonHeld() override { return leftHeld; }
    void Fire(int event) override { fired.push_back(event); }
};

// One step of a script: its showing event, its closing event and raw markup placed just before the
// end of the step. Nothing is escaped, so the texts must be valid XML content.
struct StepText {
    std::string show;
    std::string close;
    std::string extra = {}; // further elements of the step
};

// Builds a script from nested lists: blocks outside, steps inside. The size attributes come from
// the lists, so they agree with the elements written; one block with two steps gives Blocks
// size="1" and steps size="2".
std::string Script(const std::vector<std::vector<StepText>>& blocks) {
    std::string text = "<hint_behavior><Blocks size=\"" + std::to_string(blocks.size()) + "\">";
    for (const auto& block : blocks) {
        text += "<Block><steps size=\"" + std::to_string(block.size()) + "\">";
        for (const StepText& step : block)
            text += "<step><type_action>" + step.show + "</type_action><close_type>" + step.close +
                    "</close_type>" + step.extra + "</step>";
        text += "</steps></Block>";
    }
    return text + "</Blocks></hint_behavior>";
}

// The tutorial notes are global, so they are cleared on both sides of a test. The manager is given
// a pointer to the host and is declared after it, which means it is destroyed first and does not
// outlive what it points to.
class TutorialTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetPlayState();
        ResetTutorialNotes();
        manager.SetHost(&host);
    }
    void TearDown() override {
        manager.Reset();
        ResetTutorialNotes();
        EngineTest::TearDown();
    }
    void Load(const std::vector<std::vector<StepText>>& blocks) {
        // A failed ASSERT in a helper leaves the helper, not the calling test, so the test would
        // go on with whatever blocks are there.
        ASSERT_TRUE(manager.LoadText(Script(blocks), "hint.res"));
    }
    // The reference points into the manager's blocks. Fetch it again after a Load, which fills
    // them anew.
    THintBlock& Block(std::size_t i = 0) { return manager.Blocks()[i]; }

    FakeTutorialHost host;
    CHintBehaviorManager manager;
};

TEST_F(TutorialTest, EventTableHasFortyTwoNamesInOrder) {
    // The -1 rows show that names are matched with their case and that an empty or unknown name is
    // no event.
    const std::vector<std::pair<int, std::string>> table = {
        {0, "ET_ACTIVE_DLG"},
        {3, "ET_CHOICE_BTNS"},
        {9, "ET_OK"},
        {11, "DRAG_COMBI_OBJ"},
        {13, "FIND_OBJ"},
        {20, "ET_GIVE_INVENTORY_OBJECT"},
        {24, "ET_START_GAME"},
        {32, "ET_ON_MINIGAME_CLOSED"},
        {39, "ET_CLICK_OBJECT"},
        {41, "ET_TIEGEL_DRAG"},
        {-1, "et_active_dlg"},
        {-1, ""},
        {-1, "ET_UNKNOWN"},
    };
    for (const auto& [index, name] : table)
        EXPECT_EQ(CHintBehaviorManager::GetEventTypeIndex(name), index) << name;
    EXPECT_EQ(HintEventTypeCount(), TutorialEventCount) << "the scripts' names cover every tutorial event";
}

TEST_F(TutorialTest, LoadFailsWithoutBalloonNamesOrRootAndResolvesTypes) {
    // Each refusal has a single cause, and the host flag is put back before the next one: no
    // balloon, an empty second file name, a wrong root element, a null path, a file that does not
    // exist, no current game.
    host.balloon = false;
    EXPECT_FALSE(manager.LoadText(Script({{{"ET_TIME_MOD", "ET_OK"}}}), "hint.res"));
    EXPECT_TRUE(manager.Blocks().empty());
    host.balloon = true;
    EXPECT_FALSE(manager.LoadText(Script({{{"ET_TIME_MOD", "ET_OK"}}}), ""));
    EXPECT_FALSE(manager.LoadText("<other/>", "hint.res"));
    EXPECT_FALSE(manager.Load(nullptr, "hint.res"));
    EXPECT_FALSE(manager.Load("/nonexistent/hint.xml", "hint.res"));
    host.game = false;
    EXPECT_FALSE(manager.LoadText(Script({{{"ET_TIME_MOD", "ET_OK"}}}), "hint.res"));
    host.game = true;
    // The saved step becomes the block's starting step. An unknown event name does not make the
    // load fail; its index is -1, and the rest of the script is still usable.
    host.savedStep = 1;
    Load({{{"ET_TIME_MOD", "ET_OK"}, {"NOT_A_TYPE", "FIND_OBJ"}}});
    EXPECT_EQ(Block().currentStep, 1);
    EXPECT_EQ(Block().steps[0].showTypeIndex, 10);
    EXPECT_EQ(Block().steps[0].closeTypeIndex, 9);
    EXPECT_EQ(Block().steps[1].showTypeIndex, -1);
    EXPECT_EQ(Block().steps[1].closeTypeIndex, 13);
}

// One showing event per row: before the note the step waits, after it the balloon shows.
TEST_F(TutorialTest, ShowingConditionsFollowTheirNotes) {
    // The callback receives the host because some conditions are read from it, such as the
    // inventory and object states, while others come from the global notes.
    struct Case {
        std::string type;
        std::string params;
        std::function<void(FakeTutorialHost&)> happen;
    };
    // In the ET_BUTTON_CLICK row the step waits for "NotepadBtn" and the pressed button is
    // "NotepadBtnReading", so the match is looser than equality.
    const std::vector<Case> cases = {
        {"ET_ACTIVE_DLG", "<param1>dlg</param1>", [](auto&) { NoteDialogOpened("dlg"); }},
        {"ET_CLOSE_DIALOG", "<param1>dlg</param1>", [](auto&) { NoteDialogClosed("dlg"); }},
        {"ET_BUTTON_CLICK", "<param1>NotepadBtn</param1>",
         [](auto&) { NoteButtonPressed("NotepadBtnReading"); }},
        {"ET_ACCEPT_LEVEL", "", [](auto&) { g_TutorialNotes.levelAccepted = true; }},
        {"CREATE_COMBI_OBJ", "<param1>door</param1>", [](auto&) { NoteUseTargetName("door"); }},
        {"FIND_OBJ", "<param1>key</param1>", [](auto&) { NoteClickedObjectName("key"); }},
        {"ET_COMBINE_INVENTORY_OBJ", "<param1>rope</param1>", [](auto&) { NoteUsedInventoryItem("rope"); }},
        {"ET_TEST_INVENTORY_OBJECT", "<param1>rope</param1>", [](auto& h) { h.inventory.insert("rope"); }},
        {"ET_FIRST_HIDDEN_ACCEPT", "", [](auto&) { g_TutorialNotes.firstHiddenAccept = true; }},
        {"ET_INVENTORY_OPEN", "", [](auto&) { g_TutorialNotes.inventoryOpened = true; }},
        {"ET_CLICK_ACTIVE_OBJ", "<param1>lamp</param1>",
         [](auto&) { g_TutorialNotes.activeObjectClick = "lamp"; }},
        {"ET_START_GAME", "<param1>7</param1>", [](auto&) { g_TutorialNotes.lastOpenedWindowN = 7; }},
        {"ET_ON_MINIGAME_CLOSED", "<param1>7</param1>", [](auto&) { g_TutorialNotes.lastClosedWindowN = 7; }},
        {"ET_ON_PLAY_GAME", "<param1>3</param1>", [](auto&) { g_TutorialNotes.playedGameN = 3; }},
        {"ET_ON_NOTEBOOK_CLOSED", "", [](auto&) { g_TutorialNotes.notebookClosed = true; }},
        {"ET_CREATE_PALETTE", "", [](auto&) { g_TutorialNotes.paletteCreated = true; }},
        {"ET_OBJ_STATE_CHANGED", "<param1>box</param1><param3>1</param3><param6>2</param6>",
         [](auto& h) {
             // The box moves from {0, 0} to state 2 with previous state 1, the numbers given in
             // param6 and param3.
             h.objects["box"] = {2, 1};
         }},
        {"ET_ITERATE_OBJECT", "<param1>box</param1><param3>1</param3>",
         [](auto& h) {
             h.objects["box"] = {2, 1};
         }},
        {"ET_CLICK_OBJECT", "<param1>open</param1>", [](auto&) { NoteObjectStateName("open"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ResetTutorialNotes();
        host.balloonLog.clear();
        // The box goes back to {0, 0} for each row, otherwise the state left by an earlier row
        // would meet the condition before the event happens.
        host.objects = {{"box", {0, 0}}};
        host.inventory.clear();
        // ET_CHOICE_BTNS as the closing event keeps the step open once shown, so the checks below
        // still find it as the current one.
        Load({{{c.type, "ET_CHOICE_BTNS", c.params}}});
        manager.Update(0.1f);
        EXPECT_FALSE(Block().steps[0].shown);
        c.happen(host);
        manager.Update(0.1f);
        EXPECT_TRUE(Block().steps[0].shown);
        EXPECT_EQ(host.balloonLog.back(), "show " + c.type);
    }
}

TEST_F(TutorialTest, NeverTypesAndUnknownNamesNeverShow) {
    for (const char* type : {"ET_CREATE_OBJ", "ET_OBJ_IN_RADIUS", "ET_OBJ_ROTATE", "ET_ZOOM_IN",
                             "ET_ZOOM_OUT", "ET_ZOOM_MOVE", "ET_CHOICE_BTNS", "BOGUS"}) {
        SCOPED_TRACE(type);
        Load({{{type, "ET_TIME_MOD"}}});
        // Three frames of half a second make sure that passing time does not bring these steps up
        // either.
        for (int i = 0; i < 3; ++i)
            manager.Update(0.5f);
        EXPECT_FALSE(Block().steps[0].shown);
        EXPECT_EQ(Block().currentStep, 0);
    }
}

TEST_F(TutorialTest, StepShowsThenEndsOnItsClosingEventAndBlockEndFires) {
    Load({{{"ET_TIME_MOD", "ET_BUTTON_CLICK", "<param2>NotepadBtn</param2>"}}});
    // The first frame shows the step, the second changes nothing because no button was pressed,
    // and the third sees the press and ends it. Being the block's single step, its end takes
    // currentStep to 1, the number of steps, and fires the block-done event.
    manager.Update(0.1f);
    ASSERT_TRUE(Block().steps[0].shown);
    manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 0);
    NoteButtonPressed("NotepadBtn");
    manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 1);
    EXPECT_EQ(host.balloonLog.back(), "hide ET_TIME_MOD");
    EXPECT_EQ(host.fired, std::vector<int>{TutorialFireBlockDone});
    EXPECT_EQ(host.savedStep, 1);
    EXPECT_TRUE(g_TutorialNotes.pressedButtons.empty()) << "notes last one frame";
}

TEST_F(TutorialTest, StepWhoseEndHappenedFirstIsSkippedWithoutShowing) {
    // The ET_START_GAME row ends through playedGameN, although the same event as a showing
    // condition looks at lastOpenedWindowN in the table further up. The two roles of an event do
    // not have to read the same note.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"<close_type>FIND_OBJ</close_type><param2>key</param2>", [] { NoteClickedObjectName("key"); }},
        {"<close_type>ET_GIVE_INVENTORY_OBJECT</close_type><param2>rope</param2>",
         [] { g_TutorialNotes.givenInventoryObject = "rope"; }},
        {"<close_type>ET_START_GAME</close_type><param2>5</param2>", [] { g_TutorialNotes.playedGameN = 5; }},
    };
    for (const auto& [close, happen] : cases) {
        SCOPED_TRACE(close);
        host.balloonLog.clear();
        ASSERT_TRUE(manager.LoadText("<hint_behavior><Blocks size=\"1\"><Block><steps size=\"1\"><step>"
                                     "<type_action>ET_TIME_MOD</type_action>" +
                                         close + "</step></steps></Block></Blocks></hint_behavior>",
                                     "hint.res"));
        happen();
        manager.Update(0.1f);
        EXPECT_EQ(Block().currentStep, 1);
        // The log was cleared before loading, so a single "reset" proves that the balloon was
        // neither shown nor hidden.
        EXPECT_EQ(host.balloonLog, std::vector<std::string>{"reset"});
    }
}

TEST_F(TutorialTest, SleepStepDelaysTheBalloonAndIsSpentOnce) {
    // The delay runs down only in frames where the showing condition holds: 0.25 becomes 0.15,
    // stays 0.15 in the frame without the note, drops to 0.05, and is used up in the fourth frame,
    // which shows the balloon.
    Load({{{"ET_INVENTORY_OPEN", "ET_CHOICE_BTNS", "<sleep_step>0.25</sleep_step>"}}});
    THintStep& step = Block().steps[0];
    g_TutorialNotes.inventoryOpened = true;
    manager.Update(0.1f);
    EXPECT_FALSE(step.shown);
    EXPECT_FLOAT_EQ(step.desc.sleep_step, 0.15f);
    manager.Update(0.1f); // the condition no longer holds: the remaining time stays
    EXPECT_FLOAT_EQ(step.desc.sleep_step, 0.15f);
    // A frame clears this note, so it has to be set again before each update in which the
    // condition should hold.
    g_TutorialNotes.inventoryOpened = true;
    manager.Update(0.1f);
    EXPECT_FALSE(step.shown);
    g_TutorialNotes.inventoryOpened = true;
    manager.Update(0.1f);
    EXPECT_TRUE(step.shown);
}

TEST_F(TutorialTest, ZeroFrameUpdateNeverOpensABalloonWithoutSleep) {
    Load({{{"ET_TIME_MOD", "ET_CHOICE_BTNS"}}});
    // ET_TIME_MOD needs no note, yet a frame of zero length does not show the step. The smallest
    // step of time, here 0.01, is enough.
    manager.Update(0.0f);
    EXPECT_FALSE(Block().steps[0].shown);
    manager.Update(0.01f);
    EXPECT_TRUE(Block().steps[0].shown);
}

TEST_F(TutorialTest, TwoBlocksRunSideBySideAndTheLastSetsTheSavedStep) {
    // The first block waits for the inventory while the second moves on by itself, which shows
    // that a waiting block does not hold up the others. The second block's middle step closes on
    // ET_CHOICE_BTNS and so stays open for the last checks.
    Load({{{"ET_INVENTORY_OPEN", "ET_CHOICE_BTNS"}},
          {{"ET_TIME_MOD", "ET_TIME_MOD"},
           {"ET_TIME_MOD", "ET_CHOICE_BTNS"},
           {"ET_TIME_MOD", "ET_TIME_MOD"}}});
    manager.Update(0.1f);
    EXPECT_FALSE(Block(0).steps[0].shown);
    EXPECT_TRUE(Block(1).steps[0].shown);
    EXPECT_EQ(host.savedStep, 0);
    manager.Update(0.1f); // the second block's step ends on ET_TIME_MOD at once
    EXPECT_EQ(Block(1).currentStep, 1);
    EXPECT_EQ(host.savedStep, 1);
    g_TutorialNotes.inventoryOpened = true;
    manager.Update(0.1f);
    EXPECT_TRUE(Block(0).steps[0].shown);
    EXPECT_TRUE(Block(1).steps[1].shown);
    EXPECT_EQ(host.savedSteps.back(), 1);
    // The saved step is reset to 0 each frame, then written by each block in order.
    EXPECT_EQ(host.savedSteps[host.savedSteps.size() - 3], 0);
}

TEST_F(TutorialTest, ChoiceStepEndsOnlyByItsButtonsTimeCloseOrOutsideClick) {
    Load({{{"ET_TIME_MOD", "ET_CHOICE_BTNS"}, {"ET_TIME_MOD", "ET_CHOICE_BTNS"}}});
    for (int i = 0; i < 5; ++i)
        manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 0);
    // Answering no does more than advance: it stops the tutorial, fires the stopped event, enables
    // the notepad button and closes the balloon.
    manager.OnBalloonButton("button_no");
    EXPECT_EQ(Block().currentStep, 1);
    EXPECT_FALSE(host.running);
    EXPECT_EQ(host.fired, std::vector<int>{TutorialFireStopped});
    EXPECT_EQ(host.enabledCalls, std::vector<std::string>{"NotepadBtn"});
    EXPECT_EQ(host.balloonLog.back(), "close");
    // No update lies between the two answers, so this advances a step that was never shown, and it
    // also sets the tutorial running again.
    manager.OnBalloonButton("button_yes");
    EXPECT_TRUE(host.running);
    EXPECT_EQ(Block().currentStep, 2);

    Load({{{"ET_TIME_MOD", "ET_CHOICE_BTNS", "<hint_desc><time_close>0.25</time_close></hint_desc>"}}});
    manager.Update(0.1f);
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 0) << "a choice step does not end by its closing condition";

    // With hiding_policy 1 a click can end the step, but two things must hold in the same frame:
    // the left button is down and the pointer is outside the balloon. The button alone leaves
    // currentStep at 0.
    Load({{{"ET_TIME_MOD", "ET_CHOICE_BTNS", "<hint_desc><hiding_policy>1</hiding_policy></hint_desc>"}}});
    manager.Update(0.1f);
    host.leftHeld = true;
    manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 0) << "pointer inside the balloon";
    host.outside = true;
    manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 1);
}

TEST_F(TutorialTest, TimeCloseEndsAnOrdinaryShownStep) {
    // No zoom happens in this test, so time alone ends the step. The frame that shows it does not
    // count: the next two give 0.2, below 0.25, and the fourth update reaches 0.3 and closes it.
    Load({{{"ET_TIME_MOD", "ET_ZOOM_IN", "<hint_desc><time_close>0.25</time_close></hint_desc>"}}});
    manager.Update(0.1f);
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 0);
    manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 1);
}

TEST_F(TutorialTest, TimedConditionsCountTheFrameTime) {
    // Two frames add up to 0.4, already past 0.3, and the step still waits. The frame that takes
    // the timer over the limit does not show the step; the one after it does.
    Load({{{"ET_TIME", "ET_CHOICE_BTNS", "<param1>0.3</param1>"}}});
    manager.Update(0.2f);
    manager.Update(0.2f);
    EXPECT_FALSE(Block().steps[0].shown);
    manager.Update(0.2f);
    EXPECT_TRUE(Block().steps[0].shown);

    Load({{{"ET_FIRST_PLAY_PAIR_GAME", "ET_CHOICE_BTNS", "<param1>0.15</param1>"}}});
    // A full second would be far beyond the limit of 0.15, so the step waiting here and the timer
    // staying at 0 show that time counts only once the flag is set.
    manager.Update(1.0f); // flag clear: the timer does not run
    EXPECT_FLOAT_EQ(Block().steps[0].stepTimer, 0.0f);
    // Set a single time, unlike the inventory note, which must be renewed each frame. The count
    // carries on over three frames, and the flag is clear once the step has shown.
    g_TutorialNotes.firstPairGame = true;
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_FALSE(Block().steps[0].shown);
    manager.Update(0.1f);
    EXPECT_TRUE(Block().steps[0].shown);
    EXPECT_FALSE(g_TutorialNotes.firstPairGame);
}

TEST_F(TutorialTest, StepsAreSkippedWhileTheTutorialIsNotRunningUnlessOffline) {
    host.running = false;
    // The first frame passes over step 0 and stops at step 1, whose special_offline lets it show
    // while the tutorial is not running.
    Load({{{"ET_TIME_MOD", "ET_CHOICE_BTNS"},
           {"ET_TIME_MOD", "ET_CHOICE_BTNS", "<special_offline>1</special_offline>"}}});
    manager.Update(0.1f);
    EXPECT_EQ(Block().currentStep, 1);
    manager.Update(0.1f);
    EXPECT_TRUE(Block().steps[1].shown);
}

TEST_F(TutorialTest, NothingRunsWhileBlockedAndTheNotesWait) {
    // Each entry blocks the update in its own way. The loop undoes all of them at the start of a
    // round, so exactly one is in force when Update is called.
    const std::vector<std::function<void()>> blockers = {
        [] { g_PlayState.freeSearchMode = true; },
        [&] { host.enabledWidgets.insert("tutorial_splash"); },
        [&] { host.visibleWidgets.insert("dialog_dialogs"); },
        [&] { host.option = false; },
        [&] { host.game = false; },
    };
    for (std::size_t i = 0; i < blockers.size(); ++i) {
        SCOPED_TRACE(i);
        g_PlayState.freeSearchMode = false;
        host.enabledWidgets.clear();
        host.visibleWidgets.clear();
        host.option = true;
        host.game = true;
        Load({{{"ET_INVENTORY_OPEN", "ET_CHOICE_BTNS"}}});
        // The blocker comes after Load because one of them removes the current game, and loading
        // fails without a game.
        blockers[i]();
        g_TutorialNotes.inventoryOpened = true;
        manager.Update(0.1f);
        EXPECT_FALSE(Block().steps[0].shown);
        // An ordinary frame would have cleared this note. A blocked one leaves it, so what
        // happened in the meantime can still be seen when the tutorial goes on.
        EXPECT_TRUE(g_TutorialNotes.inventoryOpened);
    }
    g_PlayState.freeSearchMode = false;
}

TEST_F(TutorialTest, ButtonGatingWhileAStepIsShown) {
    Load({{{"ET_TIME_MOD", "ET_BUTTON_CLICK",
            "<param2>NotepadBtn</param2><hint_desc><allow_disabled size=\"1\"><action>ButtonMenu</action>"
            "</allow_disabled></hint_desc>"}}});
    CBaseGui notepad, menu, other, exempt;
    notepad.name = "NotepadBtn";
    menu.name = "ButtonMenu";
    other.name = "ButtonMap";
    // Has the same name as the refused button, so the different answer can come only from
    // tutorialIgnore.
    exempt.name = "ButtonMap";
    exempt.tutorialIgnore = true;
    EXPECT_TRUE(manager.IsButtonAllowed(&other)) << "no step shown yet";
    manager.Update(0.1f);
    ASSERT_NE(manager.GetCurrentStep(), nullptr);
    ASSERT_TRUE(manager.GetCurrentStep()->shown);
    // The notepad button passes because the step waits for it in param2, the menu button because
    // allow_disabled lists it. A null button is allowed as well.
    const std::vector<std::pair<CBaseGui*, bool>> table = {
        {&notepad, true}, {&menu, true}, {&other, false}, {&exempt, true}, {nullptr, true}};
    for (const auto& [button, allowed] : table)
        EXPECT_EQ(manager.IsButtonAllowed(button), allowed) << (button ? button->name : "null");
    // The step is still shown, but gating ends as soon as the tutorial is not running. Switching
    // the option off has the same effect and also makes GetCurrentStep return null.
    host.running = false;
    EXPECT_TRUE(manager.IsButtonAllowed(&other));
    host.running = true;
    host.option = false;
    EXPECT_EQ(manager.GetCurrentStep(), nullptr);
    EXPECT_TRUE(manager.IsButtonAllowed(&other));
}

TEST_F(TutorialTest, StepAnswersStopOrResumeTheTutorial) {
    // Columns: the answer, whether the tutorial runs afterwards, the events fired, and how many
    // widgets get enabled. Answers 2 and 3 both stop the tutorial and differ only in that last
    // column.
    const std::vector<std::tuple<int, bool, std::vector<int>, std::size_t>> table = {
        {0, true, {}, 0},
        {1, true, {}, 0},
        {2, false, {TutorialFireStopped}, 1},
        {3, false, {TutorialFireStopped}, 0}};
    for (const auto& [kind, running, fired, enables] : table) {
        SCOPED_TRACE(kind);
        // Starts from the opposite value, so the check below passes only if the answer really
        // wrote the flag.
        host.running = !running;
        host.fired.clear();
        host.enabledCalls.clear();
        Load({{{"ET_TIME_MOD", "ET_CHOICE_BTNS"}, {"ET_TIME_MOD", "ET_CHOICE_BTNS"}}});
        manager.OnStepAnswer(kind);
        EXPECT_EQ(host.running, running);
        EXPECT_EQ(host.fired, fired);
        EXPECT_EQ(host.enabledCalls.size(), enables);
        EXPECT_EQ(Block().currentStep, 1);
    }
    manager.Reset();
    // After Reset there is no step to move on from, and AdvanceStep reports that with false.
    EXPECT_FALSE(manager.AdvanceStep());
}

TEST_F(TutorialTest, DragCombineSetsTheAdvanceAtTheEndOfTheFrame) {
    // Three steps are needed: ending step 0 moves the block to 1, the pending advance moves it to
    // 2, and that is still a step of the block rather than its end. Step 1 is passed over without
    // a frame of its own.
    Load({{{"ET_TIME_MOD", "DRAG_COMBI_OBJ", "<param2>cup</param2><param4>table</param4>"},
           {"ET_TIME_MOD", "ET_CHOICE_BTNS"},
           {"ET_TIME_MOD", "ET_CHOICE_BTNS"}}});
    manager.Update(0.1f);
    NoteUseTargetName("table");
    manager.Update(0.1f);
    // The step ended by its condition and the pending advance moved the block once more.
    EXPECT_EQ(Block().currentStep, 2);
    // The pending advance is used up in the same update, so it cannot move the block again in the
    // next frame.
    EXPECT_FALSE(manager.advancePending);
}

TEST_F(TutorialTest, FindObjectCheckIsPublishedForTheWindowRule) {
    // The check is published while the step is still waiting, with no click noted. Its param2 is
    // filled from the step's param3, hence "x", while param1 and param5 keep their numbers.
    Load({{{"FIND_OBJ", "ET_CHOICE_BTNS", "<param1>key</param1><param3>x</param3><param5>five</param5>"}}});
    manager.Update(0.1f);
    EXPECT_EQ(g_TutorialCheck.event, TutorialEventFindObject);
    EXPECT_EQ(g_TutorialCheck.param1, "key");
    EXPECT_EQ(g_TutorialCheck.param2, "x");
    EXPECT_EQ(g_TutorialCheck.param5, "five");
}

TEST_F(TutorialTest, DemoTutorialLoadsWithItsTwoBlocks) {
    // The paths are joined by the compiler from adjacent string literals, so the macro has to be a
    // literal that brings its own trailing separator.
    ASSERT_TRUE(manager.Load(QEL_DEMO_DATA_DIR "Data/Maps/Demo/Tutorial/hint_behavior.xml",
                             QEL_DEMO_DATA_DIR "Data/Maps/Demo/Tutorial/hint_behavior.res"));
    ASSERT_EQ(manager.Blocks().size(), 2u);
    ASSERT_EQ(Block(0).steps.size(), 3u);
    for (const THintBlock& block : manager.Blocks())
        for (const THintStep& step : block.steps) {
            // A misspelt event name would load without an error and leave a step that never shows
            // or never ends by its event. This loop finds such names in the demo script, and the
            // message prints the name.
            EXPECT_NE(step.showTypeIndex, -1) << step.desc.type_action;
            EXPECT_NE(step.closeTypeIndex, -1) << step.desc.close_type;
        }
    EXPECT_TRUE(Block(0).steps[0].desc.special_offline);
    EXPECT_EQ(Block(1).steps[0].desc.hint_desc.allow_disabled, std::vector<std::string>{"NotepadBtn"});
}

} // namespace
