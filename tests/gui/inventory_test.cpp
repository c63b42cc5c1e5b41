// The inventory strips driven by input events against a fake game: rebuilding from the profile's list,
// opening and closing, one drop event per drop, the fade of two combined elements, scrolling, the static
// inventory's places, fill and completion, and the quick screenshot key.
#include "game_widgets_fixture.h"
#include "gui/inventory.h"
#include "gui/static_inventory.h"
#include "gui/text.h"
#include "modules/vfs/vfs_interface.h"

using namespace gamewidgets;

namespace {

// Common ground for the strip tests. A test declares the objects it needs, loads a layout with one
// strip, fills Items(), calls RebuildItems and then steps input and time through Frame, reading
// the results from the strip's fields and from the fake screen.
class Inventories : public GameWidgetTest {
protected:
    void SetUp() override {
        GameWidgetTest::SetUp();
        UseSoundTable();
    }
    // Loads a layout that holds one strip named "inventory". cls picks the strip's class and extra
    // is XML added to its properties. A layout that fails to load gives null, so callers assert on
    // the result before using it.
    CInventory* LoadInventory(const std::string& cls = "CInventory", const std::string& extra = "") {
        g_GameScreen.separateInventory = true;
        if (!LoadLayout("<ctrls>" + StripBody(cls, "inventory", extra) + "</ctrls>"))
            return nullptr;
        return FindAs<CInventory>("inventory");
    }
    // Gives one string per frame, so an element that stacks two parts gives two captions, and one
    // without a caption gives an empty string rather than no entry.
    static std::vector<std::wstring> Captions(const TMultiElementItem& item) {
        std::vector<std::wstring> out;
        for (const TMultiElementFrame& frame : item.frames)
            out.push_back(frame.caption);
        return out;
    }
    // Press and release the left button where the pointer is, one frame each.
    void Click() {
        // The strip takes a click on the release, so the pressed state gets a frame of its own
        // before the button goes up.
        Button(true);
        Frame();
        Button(false);
        Frame();
    }
};

// One input list and the strip expected from it. names, captions and draggable run in parallel,
// one entry per element, and the inner list of captions has one entry per frame of that element.
struct RebuildCase {
    const char* what;
    std::vector<std::pair<std::string, int>> items;
    std::vector<std::string> names;
    std::vector<std::vector<std::wstring>> captions;
    std::vector<bool> draggable;
};

} // namespace

// With part_a and part_b held, the strip has a single element named after the first part, with two
// frames that both read 2/3. Adding part_c turns it into one draggable "amulet" with an empty
// caption.
TEST_F(Inventories, RebuildMirrorsTheProfileList) {
    const std::vector<RebuildCase> cases = {
        {"an item with count 3 shows x3", {{"key", 3}}, {"key"}, {{L"x3"}}, {true}},
        {"an item with count 1 has no caption", {{"key", 1}}, {"key"}, {{L""}}, {true}},
        {"an object without a description adds nothing",
         {{"ghost", 2}, {"key", 1}},
         {"key"},
         {{L""}},
         {true}},
        {"two of three parts stack on one element, not draggable",
         {{"part_a", 1}, {"part_b", 1}},
         {"part_a"},
         {{L"2/3", L"2/3"}},
         {false}},
        {"the third part makes the general object",
         {{"part_a", 1}, {"part_b", 1}, {"part_c", 1}},
         {"amulet"},
         {{L""}},
         {true}},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        // "ghost" is never declared here, which is what makes it the object without a description.
        Object("key");
        THidingObjectDesc& amulet = Object("amulet");
        // The link is made in both directions: the general object lists its parts, and each part
        // names the general object.
        amulet.parts_names = {"part_a", "part_b", "part_c"};
        for (const char* part : {"part_a", "part_b", "part_c"}) {
            THidingObjectDesc& d = Object(part);
            d.general_object_name = "amulet";
            d.inventory_max_parts = 3;
        }
        CInventory* inv = LoadInventory();
        ASSERT_NE(inv, nullptr);
        Items().clear();
        for (const auto& [name, count] : c.items) {
            // The count is written straight onto the entry just added, so the case's number holds
            // whatever AddItem put there. This needs the new entry to be at the back of the list.
            Items().AddItem(name, -1, 1, 0, -1);
            Items().back().count = count;
        }
        inv->RebuildItems();
        // A fatal check, because the loop below indexes elements by the expected size.
        ASSERT_EQ(inv->elements.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(inv->elements[i].name, c.names[i]);
            EXPECT_EQ(Captions(inv->elements[i]), c.captions[i]);
            EXPECT_EQ(inv->elements[i].draggable, c.draggable[i]);
        }
        // The next case loads a strip of its own, so inv must not be used past this point.
        g_GuiManager.Reset();
    }
}

TEST_F(Inventories, TheTargetHotSpotIsReadAndThePressedElementRemoved) {
    Object("key");
    Object("coin");
    CInventory* plain = LoadInventory();
    ASSERT_NE(plain, nullptr);
    // Starts at a value that is not the expected one, so that the zeros below can only come from
    // the call.
    qelVector spot(-1.0f, -1.0f);
    plain->GetTargetHotSpot(&spot);
    EXPECT_EQ(spot, qelVector(0.0f, 0.0f)) << "without the properties";
    g_GuiManager.Reset();

    CInventory* inv =
        LoadInventory("CInventory", "<hos_spot_rt_x>320</hos_spot_rt_x><hos_spot_rt_y>48.5</hos_spot_rt_y>");
    ASSERT_NE(inv, nullptr);
    inv->GetTargetHotSpot(&spot);
    EXPECT_EQ(spot, qelVector(320.0f, 48.5f));
    // A null target must be accepted; the check is simply that the call returns.
    inv->GetTargetHotSpot(nullptr);
    Items().clear();
    Items().AddItem("key", -1, 1, 0, -1);
    Items().AddItem("coin", -1, 1, 0, -1);
    inv->RebuildItems();
    ASSERT_EQ(inv->elements.size(), 2u);
    // With two elements the valid indices are 0 and 1, so -1 and 2 are the nearest values outside
    // on either side. Both must leave the strip as it is.
    for (int pressed : {-1, 2}) {
        inv->pressedIndex = pressed;
        inv->RemoveCurrentElement();
        EXPECT_EQ(inv->elements.size(), 2u) << "no element pressed at " << pressed;
    }
    // The strip keeps the order of the list, so index 1 is "coin" and "key" remains.
    inv->pressedIndex = 1;
    inv->RemoveCurrentElement();
    ASSERT_EQ(inv->elements.size(), 1u);
    EXPECT_EQ(inv->elements[0].name, "key");
}

TEST_F(Inventories, TheGeneralObjectJoinsTheListOnceWithCountZero) {
    THidingObjectDesc& amulet = Object("amulet");
    amulet.parts_names = {"part_a", "part_b"};
    for (const char* part : {"part_a", "part_b"})
        Object(part).general_object_name = "amulet";
    CInventory* inv = LoadInventory();
    ASSERT_NE(inv, nullptr);
    Items().AddItem("part_a", -1, 1, 0, -1);
    Items().AddItem("part_b", -1, 1, 0, -1);
    // Both parts are held, so the first rebuild adds the general object to the profile's list. The
    // second finds it there; if it were added on each rebuild, the count below would be 2.
    inv->RebuildItems();
    inv->RebuildItems();
    int generals = 0;
    for (const TInventoryItem& item : Items())
        if (item.name == "amulet") {
            ++generals;
            EXPECT_EQ(item.count, 0);
        }
    EXPECT_EQ(generals, 1);
    // The entry's count of zero does not keep it off the strip: the general object is the one
    // element shown.
    ASSERT_EQ(inv->elements.size(), 1u);
    EXPECT_EQ(inv->elements[0].name, "amulet");
}

TEST_F(Inventories, ItemsOfAnotherSpecialGameAreLeftOut) {
    Object("gem");
    Object("key");
    CInventory* inv = LoadInventory();
    ASSERT_NE(inv, nullptr);
    // The fourth argument is matched against the screen's specialKind. The gem is entered with 1
    // and the key with 0, so each kind below shows just one of the two.
    Items().AddItem("gem", -1, 1, 1, -1);
    Items().AddItem("key", -1, 1, 0, -1);
    screen.hasGame = true;
    screen.specialKind = 0;
    inv->RebuildItems();
    ASSERT_EQ(inv->elements.size(), 1u);
    EXPECT_EQ(inv->elements[0].name, "key");
    // The list is the same as before; changing the kind and rebuilding is enough to swap the
    // element shown.
    screen.specialKind = 1;
    inv->RebuildItems();
    ASSERT_EQ(inv->elements.size(), 1u);
    EXPECT_EQ(inv->elements[0].name, "gem");
}

// The open state moves on in Frame, not in RebuildItems: closed, opening while the animation runs,
// open, then closing and closed once the list is empty. The sound and the rewind belong to the
// step into opening and happen once.
TEST_F(Inventories, OpensWithTheFirstItemAndClosesAfterTheLast) {
    DeclareAnimations({"inv_open", "inv_close"});
    Object("key");
    CInventory* inv =
        LoadInventory("CInventory", "<open_anim>inv_open</open_anim><close_anim>inv_close</close_anim>");
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->openState, INVENTORY_CLOSED);
    Frame();
    EXPECT_EQ(inv->openState, INVENTORY_CLOSED);
    EXPECT_EQ(SoundCount("open_inventory"), 0);

    Items().AddItem("key", -1, 1, 0, -1);
    inv->RebuildItems();
    // Listed before the frame that starts the opening, so that the fake screen reports the
    // animation as still running. This holds the strip in the opening state over the frames below,
    // until the list is cleared.
    screen.unfinishedAnimations = {inv->openAnim};
    Frame();
    EXPECT_EQ(inv->openState, INVENTORY_OPENING);
    EXPECT_EQ(SoundCount("open_inventory"), 1);
    EXPECT_EQ(screen.rewound, std::vector<int>{inv->openAnim});
    Frames(3);
    EXPECT_EQ(inv->openState, INVENTORY_OPENING);
    screen.unfinishedAnimations.clear();
    Frame();
    EXPECT_EQ(inv->openState, INVENTORY_OPEN);

    Items().clear();
    inv->RebuildItems();
    Frame();
    EXPECT_EQ(inv->openState, INVENTORY_CLOSING);
    // The closing animation is not listed as unfinished, so one more frame completes the closing.
    Frame();
    EXPECT_EQ(inv->openState, INVENTORY_CLOSED);
    EXPECT_EQ(SoundCount("open_inventory"), 1);
}

TEST_F(Inventories, TheDescriptionLineNamesTheItemOrTheEmptyInventory) {
    g_TranslateTable.words["inventory_text_empty"] = "Nothing carried";
    Object("key");
    CInventory* inv = LoadInventory();
    ASSERT_NE(inv, nullptr);
    ASSERT_NE(inv->descWidget, nullptr);
    Frame();
    EXPECT_EQ(inv->descWidget->text, L"Nothing carried");
    // The test never moves the pointer, so the description of the only item appears without
    // anything pointing at it.
    Items().AddItem("key", -1, 1, 0, -1);
    inv->RebuildItems();
    Frame();
    // Without a localised text the key itself is shown.
    EXPECT_EQ(inv->descWidget->text, L"desc_key");
}

// Plays the same take and drop against both kinds of game. Each must raise a single drop event;
// they differ in who ends the drag afterwards, the game later or the strip at once.
TEST_F(Inventories, OneDropEventPerDrop) {
    struct Case {
        const char* what;
        bool match3;
        int dragStateAfterDrop;
        int endEvents;
    };
    const Case cases[] = {
        {"an ordinary game waits for the game to end the drag", false, DRAG_DRAGGING, 0},
        {"a match-3 game ends the drag at once, silently", true, DRAG_IDLE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object("key");
        CInventory* inv = LoadInventory();
        ASSERT_NE(inv, nullptr);
        screen.match3 = c.match3;
        Items().AddItem("key", -1, 1, 0, -1);
        inv->RebuildItems();
        Listen(inv, {GUI_EVENT_ELEMENT_DROPPED});
        GameEvents().clear();
        // Event 4 on the game channel is the one that endEvents counts.
        g_GuiEventRegistry.Register(GUI_CHANNEL_GAME, 4, inv, reinterpret_cast<void*>(intptr_t{4}),
                                    &LogGameEvent);

        // The strip starts at (100, 600) with places 50 wide, so this point is 20 units inside the
        // first place in both directions.
        MoveMouse(120, 620);
        Frame();
        Click();
        EXPECT_EQ(inv->dragState, DRAG_DRAGGING);
        EXPECT_EQ(inv->selectedIndex, 0);
        EXPECT_EQ(g_GameScreen.tutorialTakenItem, "key");
        EXPECT_EQ(SoundCount("take"), 1);
        // Taking the item must not be reported as a drop, though it is a full click as well.
        EXPECT_TRUE(EventLog().empty());

        MoveMouse(500, 300);
        Frame();
        Click();
        // One frame beyond the click, in which a drop raised again would add a second entry to the
        // log.
        Frame();
        EXPECT_EQ(EventLog(), std::vector<std::string>{"inventory:20"});
        EXPECT_EQ(inv->dragState, c.dragStateAfterDrop);
        EXPECT_EQ(static_cast<int>(GameEvents().size()), c.endEvents);
        // The second case expects a single sound and a single log entry again, so strip,
        // registrations, logs and media are all cleared. The registrations name inv as their
        // source and would otherwise outlast it.
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        EventLog().clear();
        ClearMedia();
        screen.match3 = false;
    }
}

TEST_F(Inventories, AClickWhileTheGameHoldsTheMouseTakesNothing) {
    Object("key");
    CInventory* inv = LoadInventory();
    ASSERT_NE(inv, nullptr);
    Items().AddItem("key", -1, 1, 0, -1);
    inv->RebuildItems();
    // The pointer stays on the item for both clicks, so gameKeys is all that differs between them.
    MoveMouse(120, 620);
    Frame();
    // The game keeps the mouse (its scroll arrows): the strip forgets the press, so the release is no click.
    screen.gameKeys = true;
    Click();
    EXPECT_EQ(inv->dragState, DRAG_IDLE);
    EXPECT_EQ(SoundCount("take"), 0);
    // Once the game lets go, the same click takes the item.
    screen.gameKeys = false;
    Click();
    EXPECT_EQ(inv->dragState, DRAG_DRAGGING);
    EXPECT_EQ(inv->selectedIndex, 0);
}

TEST_F(Inventories, AHeldPressStartsNoDragAndNeitherDoesAPartsCounter) {
    THidingObjectDesc& amulet = Object("amulet");
    amulet.parts_names = {"part_a", "part_b"};
    Object("part_a").general_object_name = "amulet";
    // One part held of two keeps the element a parts counter, like the 2/3 element of the rebuild
    // test, which is not draggable either.
    screen.descs["part_a"].inventory_max_parts = 2;
    CInventory* inv = LoadInventory();
    ASSERT_NE(inv, nullptr);
    Items().AddItem("part_a", -1, 1, 0, -1);
    inv->RebuildItems();
    MoveMouse(120, 620);
    Frame();
    Button(true);
    Frames(3);
    EXPECT_EQ(inv->dragState, DRAG_IDLE);
    Button(false);
    Frame();
    // The released press was a click, but the element stacks parts: no drag.
    EXPECT_EQ(inv->dragState, DRAG_IDLE);
}

TEST_F(Inventories, ADropAnsweredWithAReturnFliesHome) {
    Object("key");
    CInventory* inv = LoadInventory();
    ASSERT_NE(inv, nullptr);
    Items().AddItem("key", -1, 1, 0, -1);
    inv->RebuildItems();
    // Plays the game's part. The registry calls it with the strip as the source while the drop is
    // being raised; it ends the drag and asks for the element to be sent back. A static member of
    // a local struct serves as the plain function the registry takes.
    struct Answer {
        static void Return(void* source, void*) {
            auto* strip = static_cast<CMultiElement*>(source);
            strip->EndDrag(true);
            strip->returnRequested = true;
        }
    };
    g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_ELEMENT_DROPPED, inv, nullptr,
                                &Answer::Return);
    MoveMouse(120, 620);
    Frame();
    Click();
    MoveMouse(500, 300);
    Frame();
    Click();
    // The answer has already ended the drag, but the flight has not begun. The next frame sees the
    // request and changes released into returning.
    EXPECT_EQ(inv->dragState, DRAG_RELEASED);
    Frame();
    EXPECT_EQ(inv->dragState, DRAG_RETURNING);
    // An upper bound for the flight, not its length. At home the strip is idle and has no
    // selection.
    Frames(120);
    EXPECT_EQ(inv->dragState, DRAG_IDLE);
    EXPECT_EQ(inv->selectedIndex, -1);
}

TEST_F(Inventories, ACombinationFadesBothAndTheTargetBecomesTheResultInPlace) {
    DeclareEffects({"sparks"});
    // Rope, lamp and hook in the strip's first three places (50 apart from x 100); the rope and the hook
    // make the grapple, whichever of the two was let go on the other.
    struct Case {
        const char* what;
        int dragged, target;
        std::vector<std::string> after; // the strip's elements once the fade is over
    } cases[] = {
        {"the rope let go on the hook", 0, 2, {"lamp", "grapple"}},
        {"the hook let go on the rope", 2, 0, {"grapple", "lamp"}},
    };
    // The result takes the target's place and the dragged element goes. Rope on hook: the grapple
    // stands at index 2, and removing the rope from index 0 moves it to 1, after the lamp. Hook on
    // rope: the grapple stands at 0 and the lamp stays at 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object("rope");
        Object("lamp");
        Object("hook");
        Object("grapple").particle_combine_objects = "sparks";
        CInventory* inv = LoadInventory();
        ASSERT_NE(inv, nullptr);
        for (const char* name : {"rope", "lamp", "hook"})
            Items().AddItem(name, -1, 1, 0, -1);
        inv->RebuildItems();
        Frame();
        // Copied as strings now, because both elements are gone from the strip by the end of the
        // fade.
        const std::string targetName = inv->GetElementName(c.target);
        const std::string draggedName = inv->GetElementName(c.dragged);

        // Both sources are entered for fading before the result is set. rememberedAlphas holds
        // them until the fade is over, and its being empty is the sign used below that it has
        // ended.
        inv->RememberElementAlpha(c.dragged);
        inv->RememberElementAlpha(c.target);
        inv->SetCombineResult("grapple", c.target);
        EXPECT_EQ(inv->targetName, targetName);
        EXPECT_EQ(inv->resultObject, "grapple");
        ASSERT_NE(inv->resultSprite, nullptr);

        // Halfway: both sources are drawn fading, the result's picture shows at the target's place, and the
        // player's list has not changed yet.
        Frames(20);
        const qelSprite* result = sprites.sprites["grapple_icon"];
        // The place of the target on screen: 100 + 50 * 2 = 200 for the hook, 100 for the rope.
        const float targetX = 100.0f + 50.0f * static_cast<float>(c.target);
        bool resultShown = false;
        std::map<const qelSprite*, uint32_t> alphas;
        for (const TGuiDrawRecord& r : draws.records) {
            if (r.kind != TGuiDrawRecord::Sprite)
                continue;
            resultShown = resultShown || (r.sprite == result && r.x == targetX && r.y == 600.0f);
            // The top byte of the colour is the alpha. A sprite with several records keeps the
            // value of its last one.
            alphas[r.sprite] = r.colour >> 24;
        }
        EXPECT_TRUE(resultShown);
        for (const std::string& name : {draggedName, targetName}) {
            // Checked before the map is indexed, since indexing a missing sprite would quietly
            // insert an alpha of 0.
            ASSERT_TRUE(alphas.count(sprites.sprites[name + "_icon"])) << name;
            EXPECT_GT(alphas[sprites.sprites[name + "_icon"]], 0u) << name;
            EXPECT_LT(alphas[sprites.sprites[name + "_icon"]], 255u) << name;
        }
        // The lamp takes no part in the combination and must stay opaque. Had it not been drawn,
        // the lookup would give 0 and fail here.
        EXPECT_EQ(alphas[sprites.sprites["lamp_icon"]], 255u);
        EXPECT_EQ(Items().size(), 3u);

        // Once faded (255 at 300 a second) the list holds the result in their place, and the result sparkles.
        Frames(40);
        // The fade lasts 255 / 300 = 0.85 seconds. The 20 frames above end within it, and the 60
        // frames in all go past it.
        EXPECT_TRUE(inv->rememberedAlphas.empty());
        std::vector<std::string> names;
        for (const TMultiElementItem& element : inv->elements)
            names.push_back(element.name);
        // The strip and the profile's list are held against the same expected order, so the result
        // must replace the target in both.
        EXPECT_EQ(names, c.after);
        std::vector<std::string> held;
        for (const TInventoryItem& item : Items())
            held.push_back(item.name);
        EXPECT_EQ(held, c.after);
        ASSERT_NE(FindNamedCounter(Items(), "grapple"), nullptr);
        EXPECT_EQ(FindNamedCounter(Items(), "grapple")->count, 1);
        const TMultiElementItem* made = inv->FindElement("grapple");
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->effect, -1);
        EXPECT_EQ(effects.LiveEmitters(), 1) << "one sparkle, the result's";
        EXPECT_EQ(GuiEffects::State(made->effect), MAGIC_STATE_UPDATE);
        EXPECT_EQ(screen.usedItems, std::vector<std::string>{"grapple"});
        EXPECT_TRUE(inv->targetName.empty());
        EXPECT_TRUE(inv->resultObject.empty());
        EXPECT_EQ(inv->resultSprite, nullptr);

        // The next case expects exactly one used item and one live emitter, so nothing of this one
        // may remain.
        g_GuiManager.Reset();
        Items().clear();
        ClearMedia();
        screen.usedItems.clear();
    }
}

TEST_F(Inventories, AStripOfTheOpenDialogGoesOnWhileTheStripsBehindItWait) {
    // The inventory at (100, 600) behind a dialog whose own strip of choices lies at (100, 300).
    Object("a");
    const std::string choices = ChildFile(
        "choices.xml",
        Ctrl("<type>MultiElement</type><name>choices</name><ext_path>" +
             ChildFile("choices_child.xml",
                       Ctrl("<type>Button</type><name>left</name><id>1</id><pos x=\"900\" y=\"0\"/>"
                            "<width>10</width><height>10</height>") +
                           Ctrl("<type>Button</type><name>right</name><id>2</id><pos x=\"950\" y=\"0\"/>"
                                "<width>10</width><height>10</height>")) +
             "</ext_path><width_segment>50</width_segment><height_segment>50</height_segment><hos_spot_x>100"
             "</hos_spot_x><hos_spot_y>300</hos_spot_y><max_visible>5</max_visible><horizontal>1</horizontal>"
             "<selectable>1</selectable><left_button_id>1</left_button_id><right_button_id>2</"
             "right_button_id>"));
    g_GameScreen.separateInventory = true;
    // Both strips are selectable, so the different outcome of the two clicks below comes from the
    // open dialog and not from the strips' properties.
    ASSERT_TRUE(
        LoadLayout("<ctrls>" + StripBody("CInventory", "inventory", "<selectable>1</selectable>") +
                   Ctrl("<class_name>CXDialog</class_name><type>Dialog</type><name>chooser</name><width>1024"
                        "</width><height>768</height><visible>0</visible><ext_path>" +
                        choices + "</ext_path>") +
                   "</ctrls>"));
    auto* inventory = FindAs<CInventory>("inventory");
    auto* dialog = FindAs<CXDialog>("chooser");
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(dialog, nullptr);
    auto* strip = dynamic_cast<CMultiElement*>(dialog->FindChild("choices"));
    ASSERT_NE(strip, nullptr);
    Items().AddItem("a", -1, 1, 0, -1);
    inventory->RebuildItems();
    // The choices do not come from the profile's list, so they are added to the strip directly,
    // with a sprite and a name each.
    for (const char* name : {"x", "y", "z"}) {
        TMultiElementFrame frame;
        frame.normal = MakeSprite(name);
        strip->AddElement(frame, name, -1, "", "", 1, false, false, 0, 0);
    }
    ASSERT_EQ(strip->GetElementCount(), 3);
    dialog->Open();
    Frames(30);

    // A press on the dialog's second choice picks it; one on the inventory behind the dialog does nothing.
    MoveMouse(175, 325);
    // The point is (175 - 100) / 50 = 1.5 places along the dialog's strip, which is index 1, and
    // 25 units down its height of 50.
    Frame();
    Click();
    EXPECT_EQ(strip->pressedIndex, 1);
    ASSERT_NE(strip->GetCurrentElement(), nullptr);
    EXPECT_EQ(strip->GetCurrentElement()->name, "y");
    MoveMouse(125, 625);
    // This point lies in the inventory's first place, where "a" is shown. Without the dialog in
    // front the press would give index 0.
    Frame();
    Click();
    EXPECT_EQ(inventory->pressedIndex, -1);
}

TEST_F(Inventories, ScrollingStopsAtTheEndsButAlwaysSounds) {
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        Object(name);
    CInventory* inv = LoadInventory("CInventory", "<scroll_sound>swish</scroll_sound>");
    ASSERT_NE(inv, nullptr);
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        Items().AddItem(name, -1, 1, 0, -1);
    inv->RebuildItems();
    // The arrow handlers are called directly, with the strip as their second argument. At index 0
    // the left arrow cannot move, yet it sounds: together with the accepted and the refused right
    // arrow that makes the three sounds counted below.
    CMultiElement::OnLeftArrowClick(nullptr, inv);
    EXPECT_EQ(inv->scrollIndex, 0);
    CMultiElement::OnRightArrowClick(nullptr, inv);
    EXPECT_EQ(inv->scrollIndex, 1);
    // The current name follows the scroll: index 1 of a to g is "b".
    EXPECT_EQ(inv->currentName, "b");
    // A scroll is refused while the strip still slides.
    CMultiElement::OnRightArrowClick(nullptr, inv);
    EXPECT_EQ(inv->scrollIndex, 1);
    EXPECT_EQ(SoundCount("swish"), 3);
    // Enough frames for the slide to end, which the offset of zero confirms.
    Frames(60);
    EXPECT_EQ(inv->scrollOffset, qelVector(0, 0));
    // The strip stands at scroll index 1 when the removals begin. Emptied, it must be back at 0
    // and not point past its end.
    inv->RemoveElement("b");
    inv->RemoveElement("a");
    for (const char* name : {"c", "d", "e", "f", "g"})
        inv->RemoveElement(name);
    EXPECT_EQ(inv->scrollIndex, 0);
}

TEST_F(Inventories, QuickShotOnlyWithCheatsIntoTheDocumentsFolder) {
    // Static, so that the writer's lambda can reach it without a capture. It is cleared first
    // because it outlives a single run of the test.
    static std::vector<std::string> shots;
    shots.clear();
    g_QuickShotWriter = [](const std::string& path) { shots.push_back(path); };
    CInventory* inv = LoadInventory();
    ASSERT_NE(inv, nullptr);
    // One frame with the key held and one with it up, so that each call counts as a fresh press.
    auto pressP = [this] {
        guitest::HeldKeys().insert(0x50);
        Frame();
        guitest::HeldKeys().erase(0x50);
        Frame();
    };
    // The program's folder may hold the demo's pack: the quick shot is a developer's aid for loose data.
    IVfsModule* vfs = GetVfsInterface();
    // The flag is kept to be put back after the last press, ahead of the checks that may leave the
    // test early.
    const bool packed = vfs->IsPackedDataActive();
    vfs->SetPackedDataActive(false);
    pressP();
    EXPECT_TRUE(shots.empty());
    g_GuiFrame.cheatsOn = true;
    // With packed data in use the key takes no shot, cheats or not.
    vfs->SetPackedDataActive(true);
    // Of the three presses only the last has both cheats on and loose data, so a single shot is
    // expected.
    pressP();
    EXPECT_TRUE(shots.empty());
    vfs->SetPackedDataActive(false);
    pressP();
    vfs->SetPackedDataActive(packed);
    g_QuickShotWriter = nullptr;
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], GetQuickShotPath());
    EXPECT_NE(shots[0].find("/fast_snap.jpg"), std::string::npos);
    // The path must not begin with the file name itself: there has to be a folder in front of it.
    EXPECT_NE(shots[0][0], 'f');
}

// ---- the static inventory ----

namespace {

class StaticInventories : public Inventories {
protected:
    // The number of reserved places becomes the number of elements, whether or not anything is
    // held. The result is null if the layout fails to load or the strip is of another class.
    CStaticInventory* LoadStatic(int reserved) {
        return dynamic_cast<CStaticInventory*>(LoadInventory(
            "CStaticInventory", "<reserve_elements>" + std::to_string(reserved) + "</reserve_elements>"));
    }
};

} // namespace

TEST_F(StaticInventories, ReservedPlacesShowTheirBackgrounds) {
    screen.hasGame = true;
    for (int slot : {0, 1, 2}) {
        THidingObjectDesc& d = Object("obj" + std::to_string(slot));
        // The slot is the index of the place, so each object's background is expected at the
        // element with its own number.
        d.inventory_slot = slot;
        d.sprite_icon_back = "back" + std::to_string(slot);
        MakeSprite(d.sprite_icon_back);
    }
    CStaticInventory* inv = LoadStatic(3);
    ASSERT_NE(inv, nullptr);
    ASSERT_EQ(inv->elements.size(), 3u);
    for (int slot : {0, 1, 2}) {
        EXPECT_EQ(inv->elements[static_cast<size_t>(slot)].backSprite,
                  sprites.sprites["back" + std::to_string(slot)]);
        // Nothing is held, so a place has its background but no frames.
        EXPECT_TRUE(inv->elements[static_cast<size_t>(slot)].frames.empty());
    }
}

TEST_F(StaticInventories, FillFollowsTheNeededCount) {
    struct Case {
        int held;
        int need;
        float percent;
        bool draggable;
    };
    // The fill is held / need * 100, so 2 of 4 gives 50 and 1 of 4 gives 25. A need of 0 counts as
    // full instead of being divided by. Only a full place can be dragged.
    const Case cases[] = {
        {2, 4, 50.0f, false}, {1, 4, 25.0f, false}, {4, 4, 100.0f, true}, {3, 0, 100.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " of " + std::to_string(c.need));
        THidingObjectDesc& d = Object("shell");
        d.inventory_slot = 1;
        d.inventory_need_cnt = c.need;
        CStaticInventory* inv = LoadStatic(3);
        ASSERT_NE(inv, nullptr);
        // The list is not part of the strip and would carry the shell of the previous case over.
        Items().clear();
        Items().AddItem("shell", -1, 1, 0, -1);
        Items().back().count = c.held;
        inv->RebuildItems();
        // Slot 1 is the middle one of three places, so the shell is at index 1 though it is the
        // only item held.
        ASSERT_EQ(inv->elements[1].name, "shell");
        EXPECT_FLOAT_EQ(inv->GetElementFillPercent(1), c.percent);
        EXPECT_EQ(inv->CanDragElement(1), c.draggable);
        if (c.need == 0) {
            EXPECT_FLOAT_EQ(Items().back().pos_x, 100.0f);
        }
        g_GuiManager.Reset();
    }
}

TEST_F(StaticInventories, AFullPlaceBecomesItsCompleteObject) {
    for (const char* part : {"leaf_a", "leaf_b", "leaf_c"}) {
        THidingObjectDesc& d = Object(part);
        d.inventory_slot = 2;
        d.inventory_max_parts = 3;
        d.complete_inv_obj = "wreath";
    }
    // The complete object has the same slot as its parts, so it appears in the place they filled.
    Object("wreath").inventory_slot = 2;
    CStaticInventory* inv = LoadStatic(3);
    ASSERT_NE(inv, nullptr);
    Items().AddItem("leaf_a", -1, 1, 0, -1);
    Items().AddItem("leaf_b", -1, 1, 0, -1);
    inv->RebuildItems();
    // Two parts of three leave the list alone and show as two frames in place 2. The third part
    // makes the rebuild change the list itself: its three entries become the single wreath.
    EXPECT_EQ(Items().size(), 2u);
    ASSERT_EQ(inv->elements[2].frames.size(), 2u);
    Items().AddItem("leaf_c", -1, 1, 0, -1);
    inv->RebuildItems();
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0].name, "wreath");
    EXPECT_EQ(inv->elements[2].name, "wreath");
}

TEST_F(StaticInventories, PartsCountOfInventoryTypeTwoCountsThePlace) {
    // Set before the strip is loaded and rebuilt, as the way parts are counted depends on it.
    g_GameParams.inventory_type = 2;
    for (const char* part : {"pearl_a", "pearl_b"}) {
        THidingObjectDesc& d = Object(part);
        d.inventory_slot = 0;
        d.inventory_max_parts = 3;
    }
    CStaticInventory* inv = LoadStatic(1);
    ASSERT_NE(inv, nullptr);
    Items().AddItem("pearl_a", -1, 1, 0, -1);
    Items().AddItem("pearl_b", -1, 1, 0, -1);
    inv->RebuildItems();
    ASSERT_EQ(inv->elements.size(), 1u);
    ASSERT_EQ(inv->elements[0].frames.size(), 2u);
    // The pearls name no general object; what they share is slot 0. The caption therefore counts
    // the parts lying in that place, 2, against the maximum of 3.
    EXPECT_EQ(inv->elements[0].frames[1].caption, L"2/3");
}

TEST_F(StaticInventories, ItemTextShowsTheReserveInMatchThree) {
    Object("bomb").inventory_slot = 0;
    CStaticInventory* inv = LoadStatic(2);
    ASSERT_NE(inv, nullptr);
    CText* text = dynamic_cast<CText*>(inv->FindChild("template_desc_text"));
    ASSERT_NE(text, nullptr);
    // The place is still empty, and its text is a reserve of zero rather than a blank.
    inv->RenderElementInfo(0, {0, 0});
    EXPECT_EQ(text->text, L"x0");
    Items().AddItem("bomb", -1, 1, 1, -1);
    // The number shown is the reserve. The item's count is not touched here, so the 7 can only
    // come from this field.
    Items().back().reserve = 7;
    inv->RebuildItems();
    inv->RenderElementInfo(0, {0, 0});
    EXPECT_EQ(text->text, L"x7");
}
