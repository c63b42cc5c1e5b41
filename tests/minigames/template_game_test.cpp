// The template game: the per-element press-state machine as a table (the fade gate, single selection,
// the release), the hit order of displaced and placed elements at the min_length boundary, the state
// index kept inside the picture list, and the check button rule.
#include "dialogs/hint_object_dialog.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/text.h"
#include "minigame_core/minigames_fixture.h"
#include "minigame_core/template_mini_game.h"
#include "minigames/clock_game.h"
#include "minigames/gear_train.h"
#include "minigames/key_code_lock.h"
#include "minigames/lift_game.h"
#include "minigames/painted_flower.h"

#include <functional>
#include <memory>

namespace {

// Every hook answers from a flag the test sets, and the release and activation hooks also note the
// element's index, so a test can steer the template and see what it asked. The fixture below
// writes a board description to disk, loads it into this game, places the mouse and advances the
// elements one step at a time. The tests then compare press states, pictures and the solved flag.
// Tests that loop load the same object again, so flags and lists carry over between rounds until a
// test sets them anew.
class BoardGame : public CTemplateMiniGame {
public:
    bool CheckSolved() override { return solvedAnswer; }
    // The index is noted before the answer is given, so a release that does not finish the element
    // is recorded too. True leads the element to kPressFinished, false back to kPressNormal.
    bool OnElementReleased(int index) override {
        released.push_back(index);
        return releaseFinishes;
    }
    void OnElementActivated(int index) override { activated.push_back(index); }
    bool IsSingleSelection() override { return single; }
    // False keeps the element normal under the mouse and turns a click into an attempt to open its
    // dialog.
    bool CanPressElement(TTemplateElement*) override { return canPress; }

    // This is only what CheckSolved reports; the template's own solved flag changes when the
    // template judges the board.
    bool solvedAnswer = false;
    bool releaseFinishes = true;
    bool single = false;
    bool canPress = true;
    std::vector<int> released;
    std::vector<int> activated;
};

class TemplateTest : public MiniGamesTest {
protected:
    // All pictures are 20 x 20, so on a board at (100, 100) an element placed at {0, 0} covers 100
    // to 120 on both axes. The mouse positions in the tests rely on this: 110 is on it, 99 and 300
    // are off it.
    void SetUp() override {
        MiniGamesTest::SetUp();
        MakeSprite("box", 20, 20);
        MakeSprite("box_over", 20, 20);
        // The left half of "half" is opaque, the right half clear.
        MakeSprite("half", 20, 20, [](int x, int) { return x < 10; });
    }
    // A board at (100, 100) with elements at the given places.
    void Load(std::vector<TSpriteStates> elements, bool checkButton = false) {
        TWordsDesc desc;
        desc.Puzzle.field_data.position = qelVector(100, 100);
        desc.CheckButtonNeed = checkButton;
        desc.Sprites_Desc_States = std::move(elements);
        WriteWordsDesc(root / "Data/board.xml", desc);
        // ASSERT_TRUE leaves only this helper when it fails, and it needs a function returning
        // void, so Load cannot return a value.
        ASSERT_TRUE(game.LoadDescription("Data/board.xml"));
    }
    // One call is one frame. The pressed flag is the edge of the button: held frames of true,
    // true, false give pressed true, false, false. The input must be filled in before
    // UpdateElements, which works from it.
    void Step(bool held, float dt) {
        input.pressed = held && !wasHeld;
        input.held = held;
        wasHeld = held;
        game.UpdateElements(dt);
    }

    BoardGame game;
};

TEST_F(TemplateTest, PressStateMachineFollowsTheMouseTheButtonAndTheFade) {
    for (bool finishes : {true, false}) {
        Load({Element({"box"}, {0, 0})});
        game.releaseFinishes = finishes;
        // The game outlives the round, so without this the second round would still hold the first
        // one's release.
        game.released.clear();
        wasHeld = false;
        // Each row starts from the state the row before it left, so the rows cannot be reordered.
        // A step of 0.01 leaves a fade running, while 0.3 completes it and lets the state change
        // within that same step.
        TTemplateElement& e = game.elements[0];
        struct Row {
            const char* what;
            bool on, held;
            float dt;
            int state;
        } rows[] = {
            {"the mouse elsewhere leaves it normal", false, false, 0.01f, kPressNormal},
            {"under the mouse it turns over", true, false, 0.01f, kPressHover},
            {"leaving while it fades keeps it over", false, false, 0.01f, kPressHover},
            {"once faded it goes back to normal", false, false, 0.3f, kPressNormal},
            {"a normal element still fading ignores the mouse", true, false, 0.01f, kPressNormal},
            {"and a click", true, true, 0.01f, kPressNormal},
            {"faded, under the mouse, it turns over", true, false, 0.3f, kPressHover},
            {"a click presses it", true, true, 0.01f, kPressPressed},
            {"while the button is held it waits", true, true, 0.3f, kPressPressed},
            {"the release asks the game", true, false, 0.01f, finishes ? kPressFinished : kPressNormal},
        };
        for (const Row& row : rows) {
            Mouse(row.on ? 110 : 300, 110);
            Step(row.held, row.dt);
            EXPECT_EQ(e.press_state, row.state) << row.what << (finishes ? " (finishing)" : "");
        }
        // One entry after ten rows: the frames with the button held did not ask the game, only the
        // release did.
        EXPECT_EQ(game.released, std::vector<int>{0});
        // The state left last is pressed in both rounds, whichever state the game's answer led to.
        EXPECT_EQ(e.prev_press_state, kPressPressed);
        EXPECT_EQ(e.alpha, 0.0f) << "the cross-fade starts again";
        // A finished element stays finished.
        Step(true, 0.3f);
        Step(false, 0.3f);
        // The mouse is still on the element. In the round that does not finish, the click arrives
        // while the element is normal, so it only turns over; had it been pressed, the release
        // would have made it normal again.
        EXPECT_EQ(e.press_state, finishes ? kPressFinished : kPressHover);
    }
}

TEST_F(TemplateTest, SingleSelectionKeepsOtherElementsNormal) {
    for (bool single : {false, true}) {
        // The two boxes cover 100 to 120 and 150 to 170 across, so the mouse is never on both.
        Load({Element({"box"}, {0, 0}), Element({"box"}, {50, 0})});
        game.single = single;
        Mouse(110, 110);
        Step(false, 0.01f);
        ASSERT_EQ(game.elements[0].press_state, kPressHover);
        // The mouse moves to the second while the first still fades out of its over state.
        Mouse(160, 110);
        // The short step is what keeps the first element over. Under single selection that alone
        // is enough to hold the second one back, though the mouse is on it.
        Step(false, 0.01f);
        EXPECT_EQ(game.elements[1].press_state, single ? kPressNormal : kPressHover)
            << (single ? "single selection" : "free selection");
    }
}

TEST_F(TemplateTest, AnElementThatCannotBePressedShowsItsDialogOnlyOnClick) {
    // The play screen's object balloon with its text.
    g_GuiManager.Reset();
    // The game is never handed the balloon; it has to reach it through the global GUI manager, so
    // it must be in a layer there before the first click.
    auto* balloon = new CHintObjectDialog;
    balloon->name = "hint_obj_dialog";
    CInterface children;
    auto* text = new CText;
    text->name = "text_desc";
    children.controls.push_back(text);
    balloon->AttachChildInterface(99, &children);
    g_GuiManager.layers[2]->controls.push_back(balloon);
    WriteFile(
        "Data/balloon.xml",
        "<Desc><Resources></Resources><Dialog><Sprite_Back></Sprite_Back>"
        "<first_position><x>5</x><y>-50</y></first_position><view_position><x>5</x><y>6</y></view_position>"
        "<interpolate_coeff>1</interpolate_coeff><time_view>2</time_view>"
        "<text_position><x>0</x><y>0</y></text_position><width_text>100</width_text>"
        "<height_text>20</height_text><list_text size=\"1\"><action>locked_box</action></list_text>"
        "</Dialog></Desc>");
    // Well-formed XML with another root, so this case differs from the missing file: it can be
    // read but holds no balloon.
    WriteFile("Data/other.xml", "<Other/>");
    struct Case {
        const char* dialog;
        bool opens;
    } cases[] = {{"Data/balloon.xml", true},
                 {"", false},
                 {"Data/other.xml", false},
                 {"../balloon.xml", false},
                 {"Data/missing.xml", false}};
    // One balloon serves all cases and the first case opens it, so its visibility, state and text
    // are put back before each click. Otherwise the later cases would see what the first one left.
    for (const Case& c : cases) {
        TSpriteStates element = Element({"box"}, {0, 0});
        element.dialog = c.dialog;
        Load({element});
        game.canPress = false;
        balloon->visible = false;
        balloon->balloonState = CHintObjectDialog::BalloonIdle;
        text->SetText(L"");
        Mouse(110, 110);
        // A frame with the button up comes first, which makes the next held step a fresh press and
        // shows that hovering alone opens nothing.
        Step(false, 0.01f);
        EXPECT_FALSE(balloon->visible) << c.dialog << ": not before the click";
        Step(true, 0.01f);
        // The mouse has been on the element for two steps, and an ordinary element would have
        // turned over by now.
        EXPECT_EQ(game.elements[0].press_state, kPressNormal) << c.dialog;
        EXPECT_EQ(balloon->visible, c.opens) << c.dialog;
        EXPECT_EQ(text->text, std::wstring(c.opens ? L"locked_box" : L"")) << c.dialog;
        if (c.opens) {
            EXPECT_EQ(balloon->balloonState, CHintObjectDialog::BalloonFlyingIn) << c.dialog;
        }
        // Holding the button is no new click.
        Step(true, 0.01f);
        Step(false, 0.01f);
        // Runs in every case, also where nothing opened, so that an open dialog cannot reach into
        // the next case.
        RemoveOpenDialog(balloon);
    }
    // The manager is global, so the balloon is taken out before other tests run. The local
    // pointers are not used after this.
    g_GuiManager.Reset();
}

// The boxes cover 100 to 120 and 105 to 125, so the point (110, 110) lies in both. The boundary
// itself counts as displaced: at 5.0 the first element is hit, at 4.99 it counts as placed and the
// second one wins.
TEST_F(TemplateTest, DisplacedElementsAreHitBeforePlacedOnesFromTheMinLengthOn) {
    struct Case {
        float distance; // of the first element from its wanted place, with min_length 5
        int expected;   // the element hit where both overlap
    } cases[] = {{5.0f, 0}, {4.99f, 1}, {12.0f, 0}, {0.0f, 1}};
    for (const Case& c : cases) {
        TSpriteStates first = Element({"box"}, {0, 0});
        // The offset is along x only, so the number in the table is the distance itself.
        first.need_position = qelVector(c.distance, 0);
        first.min_length = 5;
        TSpriteStates second = Element({"box"}, {5, 0});
        second.min_length = 5;
        Load({first, second});
        TTemplateElement* hit = game.ElementAtPoint(qelVector(110, 110), nullptr);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->index, c.expected) << "distance " << c.distance;
    }
    // Transparent pixels do not hit; an element given alone is tested alone.
    Load({Element({"half"}, {0, 0})});
    // Point 105 falls on picture column 5, which is opaque; 115 falls on column 15, which is
    // clear; 99 is left of the picture.
    EXPECT_NE(game.ElementAtPoint(qelVector(105, 105), nullptr), nullptr);
    EXPECT_EQ(game.ElementAtPoint(qelVector(115, 105), nullptr), nullptr);
    EXPECT_EQ(game.ElementAtPoint(qelVector(99, 105), nullptr), nullptr);
    EXPECT_EQ(game.ElementAtPoint(qelVector(105, 105), &game.elements[0]), &game.elements[0]);
}

TEST_F(TemplateTest, StateIndexStaysInsideThePictureListsAndPressListsFallBack) {
    TSpriteStates e = Element({"box", "half"}, {0, 0});
    // Two normal pictures against one over picture: index 1 is valid in the first list and past
    // the end of the second.
    e.States_Over = {"box_over"};
    Load({e});
    TTemplateElement& element = game.elements[0];
    element.current_state = 5;
    // Asking for the picture also repairs the index: 5 is past the two normal pictures, so the
    // call itself writes 0 back into the element.
    EXPECT_EQ(SpriteStatesDisplaySprite(element, kPressNormal), sprites["box"].get());
    EXPECT_EQ(element.current_state, 0) << "an index past the list is reset";
    EXPECT_EQ(SpriteStatesDisplaySprite(element, kPressHover), sprites["box_over"].get());
    element.current_state = 1;
    EXPECT_EQ(SpriteStatesDisplaySprite(element, kPressHover), sprites["half"].get())
        << "a shorter over list falls back to the normal picture";
    game.SetElementState(element, 1);
    EXPECT_EQ(element.sprites[0], sprites["half"].get());
    EXPECT_EQ(element.shownState, 1);
    // A request past the list is refused and the element keeps state 1, unlike a bad
    // current_state, which is reset to 0.
    game.SetElementState(element, 7);
    EXPECT_EQ(element.shownState, 1) << "a state without a picture changes nothing";
}

TEST_F(TemplateTest, CheckButtonDecidesWhenTheBoardIsJudged) {
    for (bool checkButton : {false, true}) {
        Load({Element({"box"}, {0, 0})}, checkButton);
        game.SetSceneRecord(&record);
        // Cleared after loading, because the round before left the game solved and the check below
        // must see only this frame's judgement.
        game.solved = false;
        game.solvedAnswer = true;
        Frame(game, false);
        EXPECT_EQ(game.solved, !checkButton) << "every frame without a check button";
        // Without a check button the frame above has already solved the board, so this call proves
        // something only in the round with one.
        game.OnTemplateButton();
        EXPECT_TRUE(game.solved) << "the button judges the board";
        EXPECT_EQ(game.ResetsCompletionOnOpen(), checkButton);
    }
    // Without the check button, the button does nothing.
    game.solved = false;
    Load({Element({"box"}, {0, 0})}, false);
    // solvedAnswer is still true from the loop, so a judgement here would show as solved. No frame
    // is run, since a frame would judge the board by itself.
    game.OnTemplateButton();
    EXPECT_FALSE(game.solved);
}

} // namespace

namespace {

// The board games with input of their own still run the template's frame step first: the skip button
// becomes available once its charge is full, and an item waiting for the toolbar's strip is shown.
TEST_F(TemplateTest, GamesWithTheirOwnInputRunTheTemplateStep) {
    const struct {
        const char* name;
        // A factory rather than a ready game, so each game is created only after its round's
        // widgets are in place.
        std::function<std::unique_ptr<CTemplateMiniGame>()> make;
    } games[] = {
        {"painted flower", [] { return std::make_unique<CFlower>(); }},
        {"gear train", [] { return std::make_unique<CGears>(); }},
        {"key lock", [] { return std::make_unique<CKeys>(); }},
        {"lift", [] { return std::make_unique<CLift>(); }},
        {"clock (always did)", [] { return std::make_unique<CClock>(); }},
    };
    qelSprite* icon = MakeSprite("old_key_icon", 8, 8);
    for (const auto& g : games) {
        g_GuiManager.Reset();
        auto* skip = new CBaseGui;
        skip->name = "SkipMiniWindowBtn";
        // Starts disabled, so an enabled button later can only come from the game's frame.
        skip->SetEnabled(false);
        g_GuiManager.layers[2]->controls.push_back(skip);
        auto* toolbar = new CBaseGui;
        toolbar->name = "toolbar_panel";
        CInterface children;
        auto* inventory = new CInventory;
        inventory->name = "inventory";
        children.controls.push_back(inventory);
        toolbar->AttachChildInterface(99, &children);
        g_GuiManager.layers[2]->controls.push_back(toolbar);
        TMultiElementFrame frame;
        frame.normal = icon;
        // Puts one item on the strip, so that a count of 0 after the frame shows the waiting
        // refresh was carried out.
        inventory->AddElement(frame, "old_key", -1, "", "", 1, true, false, 0, -1);
        // The player's list no longer holds the key the strip shows.
        inventory->pendingRefreshName = "old_key";

        std::unique_ptr<CTemplateMiniGame> game = g.make();
        // No description is loaded; the step has to run with just the scene record set.
        game->SetSceneRecord(&record);
        // Set again for every game, since the round before ended with a full charge.
        g_PlayState.skipChargePercent = 50.0f;
        Frame(*game, false);
        EXPECT_FALSE(skip->enabled) << g.name << ": the charge is not full yet";
        EXPECT_EQ(inventory->GetElementCount(), 0) << g.name;
        EXPECT_TRUE(inventory->pendingRefreshName.empty()) << g.name;
        g_PlayState.skipChargePercent = 100.0f;
        Frame(*game, false);
        EXPECT_TRUE(skip->enabled) << g.name;
        EXPECT_TRUE(skip->visible) << g.name;
        // The game is destroyed while the widgets it worked with are still in the manager.
        game.reset();
        g_GuiManager.Reset();
    }
    // The play state is global; tests that run later should not start with a full charge.
    g_PlayState.skipChargePercent = 0.0f;
}

} // namespace
