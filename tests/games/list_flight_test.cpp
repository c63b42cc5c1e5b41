// A found object's flight into its row of the toolbar's object list: where it aims (the middle of the
// shown rows of its type, the list's middle without one), what joins the game's flying objects, and its
// end once it has arrived.
#include "engine/qel_sprite.h"
#include "games/base_game.h"
#include "games/list_flight.h"
#include "games_fixture.h"
#include "gui/base_gui.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "media/sprite_effect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The play screen's toolbar at (100, 600) holding the object list at (20, 10); the list's row template is
// 120 x 20 at (5, 0) and rows step 24 down, three to a column, columns 150 apart.
class ListFlight : public GamesTest {
protected:
    void SetUp() override {
        GamesTest::SetUp();
        g_GuiManager.Reset();
        toolbar = new CBaseGui;
        toolbar->name = "toolbar_panel";
        toolbar->position = qelVector(100, 600);
        g_GuiManager.layers[2]->controls.push_back(toolbar);
        list = new CBaseListBox;
        list->name = "list_game";
        list->position = qelVector(20, 10);
        list->SetRect(0, 0, 400, 80);
        list->heightStep = 24;
        list->widthStep = 150;
        list->maxInColumn = 3;
        list->maxVisible = 5;
        toolbarChildren.controls.push_back(list);
        toolbar->AttachChildInterface(40, &toolbarChildren);
        text = new CText;
        text->id = 41;
        text->position = qelVector(5, 0);
        text->SetRect(0, 0, 120, 20);
        listChildren.controls.push_back(text);
        list->AttachChildInterface(42, &listChildren);
        list->textId = 41;
        // Registered, as a loaded layout's widgets are: the list finds its owner, the toolbar, among them.
        g_GuiManager.RegisterWidget(toolbar);
        g_GuiManager.RegisterWidget(list);
    }
    void TearDown() override {
        list->AttachChildInterface(-1, nullptr);
        toolbar->AttachChildInterface(-1, nullptr);
        listChildren.controls.clear();
        delete text;
        g_GuiManager.Reset();
        GamesTest::TearDown();
    }
    // Rows of the given tags, in order.
    void Rows(const std::vector<const char*>& tags) {
        list->Clear();
        for (const char* tag : tags)
            if (CListBoxBaseElement* row = list->AddRow(L"row", 0, nullptr))
                row->tag = tag;
    }

    CBaseGui* toolbar = nullptr;
    CBaseListBox* list = nullptr;
    CText* text = nullptr;
    CInterface toolbarChildren, listChildren;
};

TEST_F(ListFlight, AimsAtTheMiddleOfTheShownRowsOfTheType) {
    // A row's box starts at toolbar + list + template x (125 + column * 150) and toolbar + list y (610 +
    // row in column * 24 - scroll); the 16 x 16 sprite's anchor aims half its size back from the middle,
    // plus its hot spot.
    const struct Case {
        const char* what;
        std::vector<const char*> tags;
        float scroll;
        qelVector hot;
        qelVector target;
    } cases[] = {
        {"first row", {"apple", "cup"}, 0, {0, 0}, {125 + 60 - 8, 610 + 10 - 8}},
        {"third row", {"cup", "book", "apple"}, 0, {0, 0}, {125 + 60 - 8, 610 + 48 + 10 - 8}},
        {"second column", {"cup", "book", "star", "apple"}, 0, {0, 0}, {125 + 150 + 60 - 8, 610 + 10 - 8}},
        {"scrolled list", {"cup", "apple"}, 6, {0, 0}, {125 + 60 - 8, 610 + 24 - 6 + 10 - 8}},
        {"sprite with a hot spot", {"apple"}, 0, {3, 5}, {125 + 60 - 8 + 3, 610 + 10 - 8 + 5}},
        // Two rows of the type: the middle of the box over both.
        {"two rows", {"apple", "cup", "apple"}, 0, {0, 0}, {125 + 60 - 8, 610 + 34 - 8}},
        // Only rows below max_visible count: beyond them, or with no row of the type, the list's middle.
        {"row not shown", {"a", "b", "c", "d", "e", "apple"}, 0, {0, 0}, {120 + 200 - 8, 610 + 40 - 8}},
        {"no row of the type", {"cup"}, 0, {0, 0}, {120 + 200 - 8, 610 + 40 - 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows(c.tags);
        list->scrollOffset = c.scroll;
        qelSprite sprite(nullptr, 0, 0, 16, 16);
        sprite.hotX = c.hot.x;
        sprite.hotY = c.hot.y;
        qelVector target;
        ASSERT_TRUE(ListFlightTarget(list, "apple", &sprite, &target));
        EXPECT_FLOAT_EQ(target.x, c.target.x);
        EXPECT_FLOAT_EQ(target.y, c.target.y);
    }
    qelSprite sprite(nullptr, 0, 0, 16, 16);
    qelVector target(-1, -1);
    EXPECT_FALSE(ListFlightTarget(nullptr, "apple", &sprite, &target)) << "no list";
    EXPECT_FALSE(ListFlightTarget(list, "apple", nullptr, &target)) << "no sprite";
    EXPECT_EQ(target, qelVector(-1, -1));
}

TEST_F(ListFlight, TheFlightJoinsTheGameAndEndsWhenItHasArrived) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "apple", State(""))}});
    TestFindGame game;
    Field(0, 0, 1024, 768, &game);
    CWorldObject* object = g_worldObjectManager.CreateObjectAt("a", 300, 200, &game);
    ASSERT_NE(object, nullptr);
    Rows({"cup", "apple"});
    qelSprite sprite(nullptr, 0, 0, 16, 16);

    EXPECT_FALSE(FlyFoundObjectToList(nullptr, object, &sprite, "find_object")) << "no game";
    EXPECT_FALSE(FlyFoundObjectToList(&game, nullptr, &sprite, "find_object")) << "no object";
    EXPECT_FALSE(FlyFoundObjectToList(&game, object, nullptr, "find_object")) << "no sprite";
    EXPECT_TRUE(game.flyingObjects.empty());

    ASSERT_TRUE(FlyFoundObjectToList(&game, object, &sprite, "find_object"));
    ASSERT_EQ(game.flyingObjects.size(), 1u);
    const TFlyingObject& flight = *game.flyingObjects[0];
    EXPECT_EQ(flight.type, "apple");
    EXPECT_EQ(flight.start, object->position);
    EXPECT_FALSE(flight.intoInventory) << "the list is not the inventory";
    auto* fly = dynamic_cast<CSpriteEffectCurveFly*>(flight.effect.get());
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->sprite, &sprite);
    EXPECT_EQ(fly->position, object->position);
    EXPECT_EQ(fly->target, qelVector(125 + 60 - 8, 610 + 24 + 10 - 8));
    EXPECT_FLOAT_EQ(fly->radius, 100.0f);
    EXPECT_EQ(fly->mode, 1) << "the flight starts with its arc";

    // The game advances its flights (with the toolbar's strip in place) and drops this one once it is at
    // its row; nothing is put into the strip for it.
    auto* inventory = new CInventory;
    inventory->name = "inventory";
    toolbarChildren.controls.push_back(inventory);
    int frames = 0;
    for (; frames < 500 && !game.flyingObjects.empty(); ++frames)
        game.UpdateEffects(0.02f);
    EXPECT_TRUE(game.flyingObjects.empty()) << "the flight ends";
    EXPECT_GT(frames, 5) << "it takes its time on the way";
    EXPECT_EQ(inventory->FindElementIndex("apple"), -1);
}

} // namespace
