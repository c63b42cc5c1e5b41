// The painted flower: petals painted with the palette's paint in their ring's cyclic order from any petal,
// a petal out of order resetting the ring, the error look's half second, the inventory and palette modes
// that stop painting, the refusal without a palette, and the saved state with the painted run rebuilt.
#include "dialogs/hint_object_dialog.h"
#include "fixtures/game_screen.h"
#include "gui/button.h"
#include "gui/game_screen.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/multi_element.h"
#include "gui/palette.h"
#include "gui/text.h"
#include "gui/toolbar_panel.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/painted_flower.h"
#include "schemas/minigame_saves.h"

#include <fstream>
#include <iterator>

namespace {

// The fixture keeps one flower in front of a hand-built GUI. SetUp puts a palette, a text balloon
// and a toolbar into layer 2 of the global GUI manager, and the tests drive the flower through
// Paint, then read it back through Looks, Painted and TakeBalloon. The GUI manager and the game
// screen are globals, so TearDown has to put them back for the next test.
class FlowerTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        logPath = (root / "log.txt").string();
        // The engine's log goes to a file of this test's own, so that Log can look for the message
        // of a refused load.
        engine->System_SetStateString(QEL_LOGFILE, logPath.c_str());
        for (const char* look : {"plain", "under", "painted", "wrong", "done", "leaf"})
            MakeSprite(look, 20, 20);
        g_GuiManager.Reset();
        // The palette with one brush dipped into its one paint: the paint is a 4 x 4 picture held at the
        // mouse.
        palette = new CXPalette;
        palette->name = "main_palette";
        TPaletteElementXML paint;
        paint.type = 5;
        TPaletteElementXML brush;
        brush.type = 1;
        // The brush gets its own copy of the paint, so the dab on the brush and the pot in the
        // palette are two objects with separate pictures below.
        brush.paints.push_back(paint);
        palette->description.Brushes.push_back(brush);
        palette->description.Paints.push_back(paint);
        // The pictures are looked up by the address of an entry inside the description. They are
        // therefore filled in after the last push_back, which could move the entries and leave the
        // keys pointing nowhere. HoldPaint takes the same kind of addresses and must also come
        // after it.
        palette->sprites[&palette->description.Brushes[0]] = {nullptr, MakeSprite("brush", 40, 40), nullptr,
                                                              nullptr};
        palette->sprites[&palette->description.Brushes[0].paints[0]] = {nullptr, MakeSprite("dab", 4, 4),
                                                                        nullptr, nullptr};
        palette->sprites[&palette->description.Paints[0]] = {nullptr, MakeSprite("pot", 30, 30), nullptr,
                                                             nullptr};
        HoldPaint();
        g_GuiManager.layers[2]->controls.push_back(palette);
        // The object balloon that shows the petals' texts.
        balloon = new CHintObjectDialog;
        balloon->name = "hint_obj_dialog";
        auto* text = new CText;
        text->name = "text_desc";
        balloonChildren.controls.push_back(text);
        balloonText = text;
        // The balloon is given the address of a fixture member, which lives until after TearDown
        // has reset the GUI.
        balloon->AttachChildInterface(99, &balloonChildren);
        g_GuiManager.layers[2]->controls.push_back(balloon);
        for (const char* name : {"bonus", "wrong_0", "wrong_2", "look"})
            WriteBalloon(name);
        // The toolbar's hint button.
        auto* toolbar = new CToolbarPanel;
        toolbar->name = "toolbar_panel";
        toolbarChildren.controls.push_back(new CButton);
        toolbarChildren.controls.back()->name = "ButtonHint";
        toolbar->AttachChildInterface(98, &toolbarChildren);
        g_GuiManager.layers[2]->controls.push_back(toolbar);
        // The toolbar with its ButtonHint must already be in the layer here. The result is
        // asserted at once because several tests read the button's state.
        BindHintButton();
        ASSERT_NE(GetHintButton(), nullptr);
        SetHintButtonState(0);
    }
    // The flower goes first, while the palette and balloon it works with still exist, and the
    // balloon is closed before the GUI is reset. The log file is let go before the base class
    // finishes.
    void TearDown() override {
        flower.reset();
        RemoveOpenDialog(balloon);
        ResetHintButton();
        g_GuiManager.Reset();
        g_GameScreen.separateInventory = false;
        engine->System_SetStateString(QEL_LOGFILE, nullptr);
        BoardPuzzleTest::TearDown();
    }
    // Sets the three palette fields that painting depends on together. Restoring a saved flower
    // clears them, so a test that paints after a restore has to call this again.
    void HoldPaint() {
        palette->currentBrush = &palette->description.Brushes[0];
        palette->currentPaint = &palette->description.Paints[0];
        palette->dragState = PALETTE_PAINTED;
    }
    // Writes a balloon description whose text is its own file name. The text read by TakeBalloon
    // thus tells which file the flower opened: "wrong_2" means Data/wrong_2.xml.
    void WriteBalloon(const std::string& name) {
        WriteFile("Data/" + name + ".xml",
                  "<Desc><Resources></Resources><Dialog><Sprite_Back></Sprite_Back>"
                  "<first_position><x>5</x><y>-50</y></first_position><view_position><x>5</x><y>6</y>"
                  "</view_position><interpolate_coeff>1</interpolate_coeff><time_view>2</time_view>"
                  "<text_position><x>0</x><y>0</y></text_position><width_text>100</width_text>"
                  "<height_text>20</height_text><list_text size=\"1\"><action>" +
                      name + "</action></list_text></Dialog></Desc>");
    }
    // The text the balloon was last opened with (empty when it is closed), and the balloon closed again.
    std::string TakeBalloon() {
        // The wide text is narrowed character by character, which keeps it intact because the
        // names used here are plain ASCII. It is copied before the lines below wipe it.
        const std::string shown = balloon->visible
                                      ? std::string(balloonText->text.begin(), balloonText->text.end())
                                      : std::string();
        RemoveOpenDialog(balloon);
        balloon->visible = false;
        balloon->balloonState = CHintObjectDialog::BalloonIdle;
        // With the text cleared as well, a later call cannot report the text of an earlier click.
        balloonText->SetText(L"");
        return shown;
    }

    // Ring 0: petals 0, 1, 2 at x 0, 30, 60 with sequences 2, 0, 1 (ring order 1, 2, 0); a leaf between the
    // rings that is no petal; ring 1: petals 4 and 5 at y 40 with sequences 0 and 1.
    bool LoadFlower(bool sixLooks = true) {
        // Returns what LoadBoard says, so a test can expect either success or refusal. With
        // sixLooks false the petals lack the last look, the one of a finished ring.
        TWordsDesc desc;
        // The tests' expected numbers are indices into this list: 1 is the resting look, 2 the
        // petal under the paint, 3 painted, 4 out of order and 5 a finished ring.
        const std::vector<std::string> looks = {"plain", "plain", "under", "painted", "wrong", "done"};
        auto petal = [&](int ring, int sequence, qelVector at) {
            TSpriteStates e =
                Element(sixLooks ? looks : std::vector<std::string>(looks.begin(), looks.begin() + 5), at);
            e.mutex = ring;
            e.sequence = sequence;
            // The error text follows the sequence and not the element index: petal 0 has sequence
            // 2 and so names wrong_2.xml.
            e.error_dialog = "Data/wrong_" + std::to_string(sequence) + ".xml";
            e.dialog = "Data/look.xml";
            return e;
        };
        desc.Sprites_Desc_States = {petal(0, 2, {0, 0}), petal(0, 0, {30, 0}), petal(0, 1, {60, 0})};
        TSpriteStates leaf = Element({"leaf"}, {200, 200});
        leaf.mutex = 7;
        desc.Sprites_Desc_States.push_back(leaf);
        desc.Sprites_Desc_States.push_back(petal(1, 0, {0, 40}));
        desc.Sprites_Desc_States.push_back(petal(1, 1, {30, 40}));
        desc.bonus_matrix = "Data/bonus.xml";
        return LoadBoard(*flower, desc);
    }
    // Repeats the positions given in LoadFlower, leaf included, so both must be changed together.
    // The index must be from 0 to 5.
    static qelVector PetalAt(int i) {
        static const qelVector at[] = {{0, 0}, {30, 0}, {60, 0}, {200, 200}, {0, 40}, {30, 40}};
        return at[i];
    }
    // The paint held over the middle of element i for a frame, then a click there.
    void Paint(int i) {
        // A petal is 20 wide and the paint 4, so an offset of 8 centres it: over petal 1 the paint
        // covers 38 to 42 of the petal's 30 to 50.
        Mouse(kOrigin + PetalAt(i).x + 8, kOrigin + PetalAt(i).y + 8);
        Frame(*flower, false);
        Click(*flower, input.mouse.x, input.mouse.y);
    }
    // The leaf is element 3 and is skipped, so the result has five entries and its last two belong
    // to elements 4 and 5.
    std::vector<int> Looks() const {
        std::vector<int> out;
        for (const TTemplateElement& e : flower->elements)
            if (CFlower::IsPetal(e))
                out.push_back(CFlower::ShownLook(e));
        return out;
    }
    // Turns the painted run's pointers into element indices, in the order the run holds them.
    std::vector<int> Painted() const {
        std::vector<int> out;
        for (const TTemplateElement* e : flower->painted)
            out.push_back(flower->IndexOf(e));
        return out;
    }
    std::string Log() const {
        std::ifstream in(logPath);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<CFlower> flower = std::make_unique<CFlower>();
    CXPalette* palette = nullptr;
    CHintObjectDialog* balloon = nullptr;
    CText* balloonText = nullptr;
    CInterface balloonChildren;
    CInterface toolbarChildren;
    std::string logPath;
};

// Each case paints some petals on a fresh flower. For {1, 0}, petal 1 has sequence 0, so petal 2
// with sequence 1 should follow. Petal 0 comes instead: it takes look 4, petal 1 falls back to
// look 1, the run is emptied and petal 0's text wrong_2 opens.
TEST_F(FlowerTest, ARingIsPaintedInItsOrderFromAnyPetalAndAPetalOutOfOrderResetsIt) {
    // Ring 0's order by sequence is petal 1, 2, 0.
    const struct {
        const char* what;
        std::vector<int> petals;
        std::vector<int> looks; // the five petals, in element order
        std::vector<int> painted;
        int stage;
        std::string balloon;
    } cases[] = {
        {"from the first of the order", {1, 2, 0}, {5, 5, 5, 1, 1}, {}, 1, "bonus"},
        {"from the middle, round past the last", {2, 0, 1}, {5, 5, 5, 1, 1}, {}, 1, "bonus"},
        {"from the last", {0, 1, 2}, {5, 5, 5, 1, 1}, {}, 1, "bonus"},
        {"two in order", {0, 1}, {3, 3, 1, 1, 1}, {0, 1}, 0, ""},
        {"a petal skipped", {1, 0}, {4, 1, 1, 1, 1}, {}, 0, "wrong_2"},
        {"the same petal again", {2, 2}, {1, 1, 4, 1, 1}, {}, 0, "wrong_1"},
        {"backwards", {2, 1}, {1, 4, 1, 1, 1}, {}, 0, "wrong_0"},
        {"a petal of the next ring is not painted yet", {4}, {1, 1, 1, 1, 1}, {}, 0, ""},
    };
    // SetUp writes no text for sequence 1, which the case {2, 2} opens.
    WriteBalloon("wrong_1");
    for (const auto& c : cases) {
        flower = std::make_unique<CFlower>();
        ASSERT_TRUE(LoadFlower()) << c.what;
        std::string shown;
        for (int p : c.petals) {
            Paint(p);
            // The balloon is emptied after each click and the last text seen is kept, so a text
            // opened before the final petal is not lost.
            const std::string now = TakeBalloon();
            if (!now.empty())
                shown = now;
        }
        // With the mouse off the board no petal has the look of being under the paint. Few frames
        // have passed since the last click, so an error look still stands.
        Mouse(-50, -50);
        Frame(*flower, false);
        EXPECT_EQ(Looks(), c.looks) << c.what;
        EXPECT_EQ(Painted(), c.painted) << c.what;
        EXPECT_EQ(flower->stage, c.stage) << c.what;
        EXPECT_EQ(shown, c.balloon) << c.what;
        EXPECT_FALSE(flower->solved) << c.what;
    }
}

TEST_F(FlowerTest, TwoRingsSolveTheGameAndTheHintButtonFollows) {
    ASSERT_TRUE(LoadFlower());
    // Starts at sequence 1, goes on to 2 and wraps round to 0, which closes ring 0.
    for (int p : {2, 0, 1})
        Paint(p);
    // Throws away the bonus text of ring 0, so that the empty balloon checked after ring 1 speaks
    // for ring 1 alone.
    TakeBalloon();
    EXPECT_EQ(GetHintButtonState(), 4);
    EXPECT_EQ(flower->stage, 1);
    // A petal of a finished ring is no longer painted.
    Paint(0);
    EXPECT_EQ(Looks(), (std::vector<int>{5, 5, 5, 1, 1}));
    // Petal 5 has sequence 1 and petal 4 sequence 0, so the second ring too is closed by wrapping
    // round.
    for (int p : {5, 4})
        Paint(p);
    EXPECT_EQ(TakeBalloon(), "") << "no text between rings after the last";
    EXPECT_EQ(flower->stage, 2);
    EXPECT_TRUE(flower->solved);
    EXPECT_EQ(Looks(), (std::vector<int>{5, 5, 5, 5, 5}));
    EXPECT_EQ(GetHintButtonState(), 0);
}

TEST_F(FlowerTest, AWrongPetalShowsItsErrorLookForHalfASecond) {
    ASSERT_TRUE(LoadFlower());
    Paint(1);
    Paint(0); // skips petal 2
    TakeBalloon();
    Mouse(-50, -50);
    // The click's release frame counted a sixtieth already.
    Frame(*flower, false, 0.43f);
    EXPECT_EQ(Looks(), (std::vector<int>{4, 1, 1, 1, 1}));
    // With the sixtieth from the click the clock runs 0.017 + 0.43 = 0.447, then 0.487 here, and
    // 0.507 after the next frame, which passes the half second.
    Frame(*flower, false, 0.04f);
    EXPECT_EQ(Looks(), (std::vector<int>{4, 1, 1, 1, 1})) << "still within the half second";
    Frame(*flower, false, 0.02f);
    EXPECT_EQ(Looks(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_LT(flower->errorTime, 0.0f);
}

TEST_F(FlowerTest, ThePaintLightsThePetalItTouchesOfTheRingBeingPainted) {
    ASSERT_TRUE(LoadFlower());
    // The paint reaches from the mouse 4 to the right, and petal 0 ends at 20. At 19 it still
    // overlaps by one, at 20 it has left the petal, and at 25 it covers up to 29, short of petal 1
    // at 30.
    const struct {
        qelVector mouse;
        std::vector<int> looks;
    } cases[] = {
        {{kOrigin + 38, kOrigin + 8}, {1, 2, 1, 1, 1}},
        {{kOrigin + 8, kOrigin + 48}, {1, 1, 1, 1, 1}}, // ring 1 waits
        {{kOrigin + 25, kOrigin + 8}, {1, 1, 1, 1, 1}}, // between the petals
        {{kOrigin + 19, kOrigin + 8}, {2, 1, 1, 1, 1}}, // the paint's corner reaches into petal 0
        {{kOrigin + 20, kOrigin + 8}, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        Mouse(c.mouse.x, c.mouse.y);
        Frame(*flower, false);
        EXPECT_EQ(Looks(), c.looks) << c.mouse.x << "," << c.mouse.y;
    }
    // The paint is held at the palette's grab offset from the mouse.
    palette->grabOffset = qelVector(30, 0);
    // The offset is taken off the mouse position: 38 - 30 = 8 puts the paint on petal 0 although
    // the mouse is over petal 1.
    Mouse(kOrigin + 38, kOrigin + 8);
    Frame(*flower, false);
    EXPECT_EQ(Looks(), (std::vector<int>{2, 1, 1, 1, 1}));
}

TEST_F(FlowerTest, NothingIsPaintedOverAnInventoryItemOrOutsideThePaintingMode) {
    // An inventory item lying over petal 1.
    g_GameScreen.separateInventory = true;
    auto* inventory = new CMultiElement;
    inventory->name = "inventory";
    // The item's picture has the size of a petal and lies exactly on petal 1, so the point that
    // Paint(1) clicks belongs to both.
    inventory->position = qelVector(kOrigin + 30, kOrigin);
    TMultiElementItem item;
    item.name = "key";
    TMultiElementFrame frame;
    frame.normal = MakeSprite("key", 20, 20);
    item.frames.push_back(frame);
    inventory->elements.push_back(item);
    g_GuiManager.layers[2]->controls.push_back(inventory);
    ASSERT_TRUE(LoadFlower());
    Paint(1);
    EXPECT_EQ(Looks(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_FALSE(palette->drawHeldBrush) << "the brush is not drawn over the item";
    EXPECT_TRUE(flower->painted.empty());
    inventory->visible = false;
    Paint(1);
    EXPECT_EQ(Looks(), (std::vector<int>{1, 3, 1, 1, 1})) << "a hidden inventory shows no item";
    EXPECT_TRUE(palette->drawHeldBrush);
    inventory->visible = true;
    // The inventory is visible again but has no items, so it cannot be what stops painting in the
    // mode cases below.
    inventory->elements.clear();

    // The palette's other modes paint nothing; in modes 0 and 3 a click on a petal shows its text.
    const struct {
        int mode;
        bool paint;
        std::string balloon;
    } modes[] = {{PALETTE_EMPTY, false, "look"},
                 {PALETTE_BRUSH, false, ""},
                 {PALETTE_PUT_DOWN, false, "look"},
                 {PALETTE_PAINTED, true, ""}};
    for (const auto& m : modes) {
        flower = std::make_unique<CFlower>();
        ASSERT_TRUE(LoadFlower());
        // The brush and paint stay held from SetUp through all cases, so the mode alone decides
        // the outcome.
        palette->dragState = m.mode;
        Paint(1);
        EXPECT_EQ(Looks()[1], m.paint ? 3 : 1) << m.mode;
        EXPECT_EQ(TakeBalloon(), m.balloon) << m.mode;
    }
    // Painting mode without a paint on the brush paints nothing.
    flower = std::make_unique<CFlower>();
    ASSERT_TRUE(LoadFlower());
    // The loop's last case left the palette in PALETTE_PAINTED, so the missing paint is the one
    // thing that stops this click.
    palette->currentPaint = nullptr;
    Paint(1);
    EXPECT_EQ(Looks()[1], 1);
    EXPECT_FALSE(flower->paintSelected);
}

TEST_F(FlowerTest, APetalWithFewerThanSixLooksStopsThePainting) {
    ASSERT_TRUE(LoadFlower(false));
    // A value different from SetUp's 0 and from the 4 that follows a finished ring, so a write by
    // the update would show in the last check.
    SetHintButtonState(2);
    Paint(1);
    EXPECT_TRUE(flower->painted.empty());
    EXPECT_EQ(flower->elements[1].shownState, 0);
    EXPECT_EQ(GetHintButtonState(), 2) << "an update that stops early leaves the hint button";
}

TEST_F(FlowerTest, WithoutThePaletteTheFlowerIsRefusedAndAnUpdateReadsNoPalette) {
    // The palette goes after the flower loaded: its updates find none and change nothing.
    ASSERT_TRUE(LoadFlower());
    auto& controls = g_GuiManager.layers[2]->controls;
    // The palette is taken out of the layer before it is deleted, or the GUI would hold a dangling
    // pointer. HoldPaint must not be used after this.
    controls.erase(std::find(controls.begin(), controls.end(), palette));
    delete palette;
    palette = nullptr;
    Paint(1);
    EXPECT_EQ(Looks(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_FALSE(flower->paintSelected);

    flower = std::make_unique<CFlower>();
    EXPECT_FALSE(LoadFlower());
    EXPECT_TRUE(flower->elements.empty());
    EXPECT_NE(Log().find("needs the palette \"main_palette\""), std::string::npos) << Log();
    // A refused flower has no elements, and frames and clicks on it must still do no harm.
    Paint(1);
    EXPECT_FALSE(flower->solved);
}

TEST_F(FlowerTest, ThePetalsLooksTheRingAndThePaintedRunAreSavedAndRestored) {
    ASSERT_TRUE(LoadFlower());
    // Ring 0's order is petal 1, 2, 0: petal 0 first, then round to petal 1.
    Paint(0);
    Paint(1);
    Mouse(-50, -50);
    Frame(*flower, false);
    const std::string saved = flower->SerializeState();
    CFlower restored;
    ASSERT_TRUE(Restore(*flower, restored));
    EXPECT_EQ(restored.stage, 0);
    EXPECT_EQ(restored.elements[0].shownState, 3);
    EXPECT_EQ(restored.elements[1].shownState, 3);
    EXPECT_EQ(restored.elements[2].shownState, 1);
    std::vector<int> run;
    for (const TTemplateElement* e : restored.painted)
        run.push_back(restored.IndexOf(e));
    // The run comes back in the order of painting. Sorted by sequence it would be {1, 0}, and
    // petal 2 would then not be its proper continuation.
    EXPECT_EQ(run, (std::vector<int>{0, 1})) << saved;
    EXPECT_EQ(palette->currentPaint, nullptr) << "the held paint is put away";
    EXPECT_EQ(palette->currentBrush, nullptr);
    EXPECT_EQ(palette->dragState, PALETTE_EMPTY);
    // Painted again, the restored run goes on to finish the ring.
    HoldPaint();
    flower = std::make_unique<CFlower>();
    ASSERT_TRUE(Restore(restored, *flower));
    // The restore above has emptied the palette again, so the paint must be picked up before petal
    // 2 can be painted.
    HoldPaint();
    // Petal 2 has sequence 1 and follows petal 1 with sequence 0, which completes the restored run
    // of two.
    Paint(2);
    EXPECT_EQ(flower->stage, 1) << flower->SerializeState();
    TakeBalloon();

    // A finished game restores solved; a ring being painted restores the finished ring's look.
    for (int p : {4, 5})
        Paint(p);
    CFlower done;
    ASSERT_TRUE(Restore(*flower, done));
    EXPECT_TRUE(done.solved);
    EXPECT_EQ(done.stage, 2);
    // Text with another root element, or none at all, is refused with false.
    EXPECT_FALSE(done.DeserializeState("<Other/>"));
    EXPECT_FALSE(done.DeserializeState(""));
}

// Loads hand-made records with values off the board. A bad look leaves the petal at look 1, a bad
// ring leaves the stage at 0, and a bad first place gives an empty run, while the load itself
// still succeeds.
TEST_F(FlowerTest, SavedValuesOutsideTheBoardAreLeftOut) {
    ASSERT_TRUE(LoadFlower());
    const struct {
        const char* what;
        // These go into spt_number, activflower and coormove. A first place of -1 stands for no
        // run. Place 2 of ring 0 is petal 0, from which the run wraps round over petals 1 and 2,
        // giving the three entries of the last case.
        int look, stage, firstPlace;
        std::vector<int> looks;
        int wantStage;
        size_t run;
    } cases[] = {
        {"a look past the pictures", 9, 0, -1, {1, 1, 1, 1, 1}, 0, 0},
        {"a negative look", -2, 0, -1, {1, 1, 1, 1, 1}, 0, 0},
        {"a ring past the last", 3, 5, -1, {3, 3, 3, 3, 1}, 0, 0},
        {"a negative ring", 3, -1, -1, {3, 3, 3, 3, 1}, 0, 0},
        {"a first place past the ring", 3, 0, 3, {3, 3, 3, 3, 1}, 0, 0},
        {"a first place in the ring", 3, 0, 2, {3, 3, 3, 3, 1}, 0, 3},
    };
    for (const auto& c : cases) {
        // One entry per petal, with none for the leaf. After the pop_back the four entries belong
        // to elements 0, 1, 2 and 4, and element 5 is left without one.
        std::vector<TSpriteFlower> record(5);
        for (TSpriteFlower& petal : record) {
            petal.spt_number = c.look;
            petal.activflower = c.stage;
            petal.coormove = c.firstPlace;
        }
        // Fewer entries than petals: the last petal keeps its place.
        record.pop_back();
        flower = std::make_unique<CFlower>();
        ASSERT_TRUE(LoadFlower());
        // Read before the record is applied, to compare with the position afterwards.
        const qelVector last = flower->elements[5].position;
        ASSERT_TRUE(flower->DeserializeState(SerializeRecord(record))) << c.what;
        EXPECT_EQ(Looks(), c.looks) << c.what << ": the last petal has no entry";
        EXPECT_EQ(flower->stage, c.wantStage) << c.what;
        EXPECT_EQ(flower->painted.size(), c.run) << c.what;
        EXPECT_EQ(flower->elements[5].position, last) << c.what;
        EXPECT_EQ(flower->elements[3].position, PetalAt(3)) << c.what << ": the leaf keeps its place";
    }
}

} // namespace
