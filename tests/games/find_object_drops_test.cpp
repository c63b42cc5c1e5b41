// Drops on a hidden-object scene, driven through the game's per-frame update on the offscreen context (the
// drop tests compare pictures): an item out of the inventory used on the object that accepts it, refused
// elsewhere with a mark and a sound (and the refusing object's text), never used over the toolbar, and a
// two-part item that survives its first use; two scene objects combined by taking one up and putting it
// down on the other; two inventory items combined by letting one go on the other in the strip; one
// misclick penalty effect alive at a time.
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "fixtures/game_screen.h"
#include "fixtures/play_state_reset.h"
#include "fixtures/square_pictures.h"
#include "fixtures/working_folder.h"
#include "games/find_object.h"
#include "games/null_game_presenter.h"
#include "gui/game_screen.h"
#include "gui/gui_fixture.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/xdialog.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "modules/particles/mp_manager.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Ctrl(const std::string& type, const std::string& name, int x, int y, int w, int h,
                 const std::string& extra = std::string()) {
    return "<ctrl><type>" + type + "</type><name>" + name + "</name><pos x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\"/><width>" + std::to_string(w) + "</width><height>" +
           std::to_string(h) + "</height>" + extra + "</ctrl>";
}

// The game's presenter: the balloon files it is asked to show.
class BalloonPresenter : public NullGamePresenter {
public:
    bool ShowPrompt(const TPromt&) override { return false; }
    void EnqueueAchievement(const TAchievementDesc&) override {}
    bool LoadObjectHint(CBaseGui* dialog, const std::string& file) override {
        hints.push_back(file);
        return dialog != nullptr;
    }
    std::vector<std::string> hints;
};

// An object of the scene: its name and type, its states (raw members), where it stands and its
// combination and receiver numbers.
struct TSceneObject {
    std::string name;
    std::vector<std::string> states;
    float x, y;
    int combi = 0;
    int receiver = 0;
    std::string extra = std::string();
};

class Drops : public GuiTest, protected MemoryFiles {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        InstallMemoryFiles(engine);
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 800);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 600);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        SetWorldGame(&worldGame);
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_GameParams = TGameParams();
        g_GameParams.ios_test = true;
        ResetPlayState();
        ResetGameScreen();
        g_worldObjectManager.Reset();
        g_ProfileManager.Reset();
        g_particleManager.Reset();
        g_misclickEmitter = -1;
        g_inventoryObjectInHand.clear();
        g_SoundManager.channelsBySound.clear();
        for (const char* sound :
             {"use_inv_obj", "wrong_use_inv_obj", "to_inventory_obj", "find_object", "combine_inv_objs"})
            g_SoundManager.samples[sound] = 0;
        SetGamePresenter(&presenter);
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "rank"));
        g_ProfileManager.SetCurrentName(L"Ann");
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
    }
    void TearDown() override {
        SetGamePresenter(nullptr);
        game.reset();
        g_worldObjectManager.Reset();
        g_particleManager.Reset();
        SetWorldGame(nullptr);
        ResetPlayState();
        ResetGameScreen();
        g_ProfileManager.Reset();
        // The player's achievements hold resources made with this test's engine, which ends below.
        g_AchievementManager.Clear();
        g_inventoryObjectInHand.clear();
        g_SoundManager.channelsBySound.clear();
        g_SoundManager.samples.clear();
        g_GameParams = TGameParams();
        squares.Release(engine);
        engine->System_Finish();
        GuiTest::TearDown();
        Files().clear();
    }

    // An opaque square picture (its click mask is built when it is made).
    qelSprite* Square(int size) { return squares.Make(engine, Files(), size); }

    // The play screen: the right menu (the toolbar's place: 400 x 100 at the bottom right) and the
    // inventory strip holding the player's items.
    void MakeScreen() {
        Files()[Path("gui.res")] = SpriteScript();
        // The close-up: a 300 x 200 dialog whose backdrop fills it, the picture, a title and a text.
        const std::string closeUp =
            WriteFile("closeup.xml", Layout("<ctrls>" + Ctrl("BackGround", "MainBackGround", 0, 0, 300, 200) +
                                            Ctrl("BackGround", "MainImage", 0, 0, 10, 10) +
                                            Ctrl("Text", "title_desc", 0, 0, 300, 20) +
                                            Ctrl("Text", "text_desc", 0, 170, 300, 20) + "</ctrls>"));
        ASSERT_TRUE(LoadLayout(
            "<ctrls>" + Ctrl("BackGround", "right_menu", 400, 500, 400, 100) +
            Ctrl("Button", "strip_left", 400, 580, 10, 10) + Ctrl("Button", "strip_right", 780, 580, 10, 10) +
            Ctrl("Dialog", "Get_Object", 200, 100, 300, 200,
                 "<visible>0</visible><ext_path>" + closeUp + "</ext_path>") +
            Ctrl("Dialog", "hint_obj_dialog", 0, 0, 300, 100, "<visible>0</visible>") + "</ctrls>"));
        g_GuiManager.Render();
        strip = new CInventory;
        strip->name = "inventory";
        strip->maxVisible = 4;
        g_GuiManager.layers[2]->controls.push_back(strip);
        g_GameScreen.separateInventory = true;
    }

    // Loads the objects (each 40 x 40, its states as given), places them in a field of a new game, lists
    // the types given as the search list and gives the player the items named.
    void MakeGame(const std::vector<TSceneObject>& placed, const std::string& finds,
                  const std::map<std::string, std::string>& items = {}) {
        MakeScreen();
        std::map<std::string, std::string> files;
        for (const TSceneObject& p : placed) {
            std::string states;
            for (const std::string& s : p.states)
                states += "<state>" + s + "</state>";
            files["o/" + p.name + ".xml"] = "<Object><name>" + p.name + "</name><name_desc>" + p.name +
                                            "</name_desc><type>" + p.name + "</type><states>" + states +
                                            "</states><sprite>pic.png</sprite>" + p.extra +
                                            "<layer>1</layer><hide_alpha>255</hide_alpha></Object>";
        }
        for (const auto& [item, extra] : items)
            files["o/" + item + ".xml"] = "<Object><name>" + item + "</name><name_desc>" + item +
                                          "</name_desc><type>" + item +
                                          "</type><states><state/></states><sprite>pic.png</sprite>" + extra +
                                          "<layer>1</layer></Object>";
        std::string list = "<Objects>";
        for (const auto& [path, text] : files) {
            Files()[path] = text;
            list += "<Object>" + path + "</Object>";
        }
        Files()["loc/Objects.xml"] = list + "</Objects>";
        Files()["loc/Objects.res"] = "Sprite spt_big { rect = 0, 0, 64, 48 }\n";
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
        game = std::make_unique<Game>();
        TWorldField layout;
        layout.rect = {0, 0, 800, 600};
        ASSERT_NE(g_worldObjectManager.AddField(layout, game.get()), nullptr);
        for (const TSceneObject& p : placed) {
            CWorldObject* o = g_worldObjectManager.CreateObjectAt(p.name, p.x, p.y, game.get());
            ASSERT_NE(o, nullptr) << p.name;
            o->GetDesc()->decor = false;
            o->GetDesc()->mask_sprite_ptr = Square(40);
            o->combi_mutex = p.combi;
            o->receiver_mutex = p.receiver;
            objects[p.name] = o;
        }
        ASSERT_TRUE(game->Init());
        game->listWidget = &game->list;
        game->findCount = 5;
        game->BuildFindList(finds);
        TInventoryItemList& held = Items();
        for (const auto& [item, extra] : items) {
            held.AddItem(item, -1, 1, 0, -1);
            TMultiElementItem element;
            element.name = item;
            element.dragSprite = Square(20);
            element.frames.emplace_back();
            element.frames.back().normal = element.dragSprite;
            strip->elements.push_back(std::move(element));
        }
    }
    TInventoryItemList& Items() {
        return profile->progress.GetInventoryState(profile->progress.player_index).items;
    }
    int Held(const std::string& item) {
        const TInventoryItem* entry = FindNamedCounter(Items(), item);
        return entry ? entry->count : 0;
    }
    bool Played(const std::string& sound) { return g_SoundManager.channelsBySound.count(sound) != 0; }

    void Step(float dt = 1.0f / 60.0f) {
        game->Update(dt);
        engine->Input_ClearQueue();
    }
    void Click(float x, float y) {
        MoveMouse(x, y);
        Step();
        Button(true);
        Step();
        Button(false);
        Step();
    }
    // The item taken out of the strip and let go at the point: the strip fires its drop event on the
    // release, before the scene's update of that frame.
    void DropItem(const std::string& item, float x, float y) {
        strip->selectedIndex = strip->FindElementIndex(item);
        ASSERT_NE(strip->selectedIndex, -1) << item;
        strip->dragState = DRAG_DRAGGING;
        MoveMouse(x, y);
        Step();
        Button(true);
        Step();
        Button(false);
        strip->FireEvent(GUI_EVENT_ELEMENT_DROPPED);
        Step();
    }

    class Game : public CFindObject {
    public:
        Game() {
            listWidget = &list;
            list.maxVisible = 10;
        }
        ~Game() override { listWidget = nullptr; }
        CBaseListBox list;
    };

    BalloonPresenter presenter;
    ::FakeGame worldGame;
    TProfile* profile = nullptr;
    CInventory* strip = nullptr;
    std::unique_ptr<Game> game;
    std::map<std::string, CWorldObject*> objects;
    TSquarePictures squares;
};

// The door takes the key and opens (its state moves on); the chest takes nothing; the right menu stands
// where the toolbar is. The item is 20 x 20, centred on the pointer.
const std::vector<TSceneObject> kRoom = {
    {"door", {"<iterate_obj>1</iterate_obj><inventory_cast_obj>key</inventory_cast_obj>", ""}, 100, 100},
    {"chest", {""}, 300, 100},
    {"cupboard", {"<iterate_obj>1</iterate_obj><inventory_cast_obj>key</inventory_cast_obj>", ""}, 380, 480},
};

TEST_F(Drops, AnItemIsUsedOnlyOnTheObjectThatAcceptsIt) {
    struct Case {
        const char* what;
        float x, y;
        bool used;         // the item left the inventory and the door or cupboard moved on
        const char* moved; // the object whose state moved on
    } cases[] = {
        {"on the door", 120, 120, true, "door"},
        {"at the door's edge: the pictures meet", 95, 95, true, "door"},
        {"on the chest, which does not take it", 320, 120, false, nullptr},
        {"on nothing", 600, 300, false, nullptr},
        {"released over the toolbar though over the cupboard", 410, 510, false, nullptr},
    };
    for (const Case& c : cases) {
        MakeGame(kRoom, "chest#1", {{"key", ""}});
        DropItem("key", c.x, c.y);
        for (const char* name : {"door", "cupboard"}) {
            const bool moved = c.moved && std::string(c.moved) == name;
            EXPECT_EQ(objects[name]->state_index, moved ? 1 : 0) << c.what << ": " << name;
        }
        EXPECT_EQ(Held("key"), c.used ? 0 : 1) << c.what;
        EXPECT_EQ(strip->FindElementIndex("key") != -1, !c.used) << c.what;
        EXPECT_EQ(Played("use_inv_obj"), c.used) << c.what;
        // A wrong drop marks the spot, plays its sound and sends the item back.
        EXPECT_EQ(Played("wrong_use_inv_obj"), !c.used) << c.what;
        EXPECT_EQ(game->wrongClickMarks.size(), c.used ? 0u : 1u) << c.what;
        if (!c.used) {
            ASSERT_EQ(game->wrongClickMarks.size(), 1u);
            EXPECT_EQ(game->wrongClickMarks[0].x, c.x) << c.what;
            EXPECT_EQ(game->wrongClickMarks[0].y, c.y) << c.what;
        }
        EXPECT_NE(strip->dragState, DRAG_DRAGGING) << c.what;
        EXPECT_TRUE(g_inventoryObjectInHand.empty()) << c.what;
        // The drop is no click on the scene: nothing found, no miss.
        EXPECT_EQ(game->misclicks, 0) << c.what;
        EXPECT_TRUE(game->foundCounts.empty()) << c.what;
        game.reset();
        g_worldObjectManager.Reset();
        g_GuiManager.Reset();
        g_SoundManager.channelsBySound.clear();
        Items().clear();
    }
}

// An item let go where nothing takes it shows the refusal text of the object it fell on in the object
// balloon; it still goes back with a mark and a sound. Nothing is said over an object without a text, on
// nothing, by an object that takes the item, or from a text outside the data.
TEST_F(Drops, AnObjectThatRefusesAnItemSaysWhyInTheBalloon) {
    struct Case {
        const char* what;
        const char* chestText; // the chest's refusal text
        float x, y;
        const char* said; // the balloon file shown, or null
    } cases[] = {
        {"on the chest", "talk/chest_no.xml", 320, 120, "talk/chest_no.xml"},
        {"at the chest's edge: the pictures overlap", "talk/chest_no.xml", 296, 96, "talk/chest_no.xml"},
        {"on a chest without a text", nullptr, 320, 120, nullptr},
        {"on nothing", "talk/chest_no.xml", 600, 300, nullptr},
        {"on the door, which takes it", "talk/chest_no.xml", 120, 120, nullptr},
        {"on a chest whose text leaves the data", "../chest_no.xml", 320, 120, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TSceneObject> room = kRoom;
        if (c.chestText)
            room[1].states = {std::string("<false_inventory_click_dialog>") + c.chestText +
                              "</false_inventory_click_dialog>"};
        presenter.hints.clear();
        MakeGame(room, "chest#1", {{"key", ""}});
        DropItem("key", c.x, c.y);
        auto* balloon = g_GuiManager.FindWidget(2, "hint_obj_dialog");
        ASSERT_NE(balloon, nullptr);
        if (c.said) {
            EXPECT_EQ(presenter.hints, std::vector<std::string>{c.said});
            EXPECT_TRUE(balloon->visible);
        } else {
            EXPECT_TRUE(presenter.hints.empty());
            EXPECT_FALSE(balloon->visible);
        }
        const bool used = objects["door"]->state_index == 1;
        EXPECT_EQ(Played("wrong_use_inv_obj"), !used);
        EXPECT_EQ(game->wrongClickMarks.size(), used ? 0u : 1u);
        EXPECT_EQ(Held("key"), used ? 0 : 1);
        game.reset();
        g_worldObjectManager.Reset();
        g_GuiManager.Reset();
        g_SoundManager.channelsBySound.clear();
        Items().clear();
    }
}

TEST_F(Drops, ATwoPartItemOutlivesItsFirstUse) {
    // The lock takes the crank twice; a crank of two parts is used up by its second use only.
    MakeGame({{"lock",
               {"<iterate_obj>1</iterate_obj><inventory_cast_obj>crank</inventory_cast_obj>",
                "<iterate_obj>1</iterate_obj><inventory_cast_obj>crank</inventory_cast_obj>", ""},
               100,
               100}},
             "lock#1", {{"crank", "<inventory_max_parts>2</inventory_max_parts>"}});
    Items()[0].count = 2; // both parts collected
    DropItem("crank", 120, 120);
    EXPECT_EQ(objects["lock"]->state_index, 1);
    EXPECT_EQ(Held("crank"), 2) << "the first use leaves it in the inventory";
    EXPECT_NE(strip->FindElementIndex("crank"), -1);
    EXPECT_FALSE(Played("wrong_use_inv_obj")) << "the lock still wants it";

    DropItem("crank", 120, 120);
    EXPECT_EQ(objects["lock"]->state_index, 2);
    EXPECT_EQ(Held("crank"), 0) << "the second use uses it up";
    EXPECT_EQ(strip->FindElementIndex("crank"), -1);
}

TEST_F(Drops, AnItemNoObjectWantsAnyMoreGoesBackWithAMark) {
    // One part of two: after its use on the only object that takes it, nothing wants it any more.
    MakeGame({{"lock",
               {"<iterate_obj>1</iterate_obj><inventory_cast_obj>crank</inventory_cast_obj>", ""},
               100,
               100}},
             "lock#1", {{"crank", "<inventory_max_parts>2</inventory_max_parts>"}});
    DropItem("crank", 120, 120);
    EXPECT_EQ(objects["lock"]->state_index, 1);
    EXPECT_EQ(Held("crank"), 1);
    EXPECT_TRUE(Played("use_inv_obj"));
    EXPECT_TRUE(Played("wrong_use_inv_obj"));
    EXPECT_EQ(game->wrongClickMarks.size(), 1u);
}

// The handle combines with the blade into the knife, which waits hidden in the scene.
std::vector<TSceneObject> Workbench() {
    return {{"handle", {""}, 100, 100, 5},
            {"blade", {""}, 300, 100, 5},
            {"hammer", {""}, 500, 100, 6},
            {"knife", {""}, 600, 400, 0, 5}};
}

TEST_F(Drops, TwoSceneObjectsCombineIntoTheListedResult) {
    struct Case {
        const char* what;
        const char* finds;
        float dropX, dropY;
        bool combined;
        bool stillDragging;
    } cases[] = {
        {"on its partner", "knife#1", 320, 120, true, false},
        {"on its partner, the result not listed", "hammer#1", 320, 120, false, false},
        {"back on its own place", "knife#1", 120, 120, false, false},
        {"on an object of another combination", "knife#1", 520, 120, false, true},
        {"on nothing", "knife#1", 300, 400, false, true},
    };
    for (const Case& c : cases) {
        MakeGame(Workbench(), c.finds);
        Click(120, 120);
        ASSERT_EQ(game->draggedObject, objects["handle"]) << c.what;
        EXPECT_FALSE(objects["handle"]->IsVisible()) << "it travels with the pointer";
        EXPECT_EQ(game->misclicks, 0) << c.what;
        Click(c.dropX, c.dropY);
        const bool handleThere = g_worldObjectManager.LookupLiveObject(objects["handle"]) != nullptr;
        const bool bladeThere = g_worldObjectManager.LookupLiveObject(objects["blade"]) != nullptr;
        EXPECT_EQ(handleThere, !c.combined) << c.what;
        EXPECT_EQ(bladeThere, !c.combined) << c.what;
        EXPECT_EQ(game->foundCounts.count("knife"), c.combined ? 1u : 0u) << c.what;
        EXPECT_EQ(Played("to_inventory_obj"), c.combined) << c.what;
        if (c.combined) {
            EXPECT_NE(FindNamedCounter(Items(), "knife"), nullptr) << "the knife flies into the inventory";
        }
        EXPECT_EQ(game->draggedObject != nullptr, c.stillDragging) << c.what;
        if (!c.combined && !c.stillDragging) {
            EXPECT_TRUE(objects["handle"]->IsVisible()) << c.what;
        }
        EXPECT_EQ(game->misclicks, 0) << "a drop is no miss: " << c.what;
        game.reset();
        g_worldObjectManager.Reset();
        g_GuiManager.Reset();
        g_SoundManager.channelsBySound.clear();
        Items().clear();
    }
}

// The strip's world: descriptions by type and by name from the location's objects.
class WorldScreen : public IGameScreenServices {
public:
    const THidingObjectDesc* GetDescByType(const std::string& type) override {
        return g_worldObjectManager.GetDescByType(type.c_str());
    }
    const THidingObjectDesc* GetDesc(const std::string& name) override {
        return g_worldObjectManager.GetDesc(name.c_str());
    }
};

TEST_F(Drops, TwoInventoryItemsLetGoOneOnTheOtherCombine) {
    // The rope names the hook as its partner and the grapple as what they make; the lamp combines with
    // nothing. The strip lies over the toolbar: places 50 apart from (420, 520), the items 20 x 20.
    struct Case {
        const char* what;
        const char* dragged;
        const char* onto; // the element let go on, or null for the scene's empty floor
        const char* ropeResult;
        bool combined;
    } cases[] = {
        {"the rope on the hook", "rope", "hook", "grapple", true},
        {"the hook on the rope, which names it", "hook", "rope", "grapple", true},
        {"the rope on the lamp", "rope", "lamp", "grapple", false},
        {"the rope back on its own place", "rope", "rope", "grapple", false},
        {"the rope on the floor", "rope", nullptr, "grapple", false},
        {"a result the location does not describe", "rope", "hook", "ghost", false},
    };
    WorldScreen screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeGame({{"chest", {""}, 100, 100}}, "chest#1",
                 {{"rope", ""}, {"lamp", ""}, {"hook", ""}, {"grapple", ""}});
        TObjectDesc* rope = g_worldObjectManager.GetDescByType("rope");
        ASSERT_NE(rope, nullptr);
        rope->inventory_combi = "hook";
        rope->combi_result = c.ropeResult;
        g_GameScreenServices = &screen;
        // The grapple is described but not held yet.
        Items().RemoveItemForced("grapple");
        strip->RemoveElement("grapple");
        strip->horizontal = true;
        strip->hotSpot = qelVector(420, 520);
        strip->segmentWidth = strip->segmentHeight = 50;
        strip->leftButton = g_GuiManager.FindWidget(2, "strip_left");
        strip->rightButton = g_GuiManager.FindWidget(2, "strip_right");
        ASSERT_NE(strip->leftButton, nullptr);
        const std::vector<std::string> before = {"hook", "lamp", "rope"};
        auto held = [this] {
            std::vector<std::string> names;
            for (const TInventoryItem& item : Items())
                names.push_back(item.name);
            std::sort(names.begin(), names.end());
            return names;
        };
        ASSERT_EQ(held(), before);

        const int onto = c.onto ? strip->FindElementIndex(c.onto) : -1;
        const float x = c.onto ? 430.0f + 50.0f * static_cast<float>(onto) : 600.0f;
        const float y = c.onto ? 530.0f : 300.0f;
        DropItem(c.dragged, x, y);

        EXPECT_EQ(Played("combine_inv_objs"), c.combined);
        EXPECT_EQ(Played("wrong_use_inv_obj"), !c.combined) << "a miss sends the item back";
        EXPECT_EQ(game->wrongClickMarks.size(), c.combined ? 0u : 1u);
        EXPECT_TRUE(g_inventoryObjectInHand.empty());
        EXPECT_EQ(game->misclicks, 0);
        if (c.combined) {
            // Both fade, the one let go on turning into the grapple; the drag is over without a flight home.
            EXPECT_EQ(strip->rememberedAlphas.size(), 2u);
            EXPECT_EQ(strip->rememberedAlphas.count(c.dragged), 1u);
            EXPECT_EQ(strip->rememberedAlphas.count(c.onto), 1u);
            EXPECT_EQ(strip->targetName, c.onto);
            EXPECT_EQ(strip->resultObject, "grapple");
            EXPECT_EQ(strip->dragState, DRAG_RELEASED);
            EXPECT_FALSE(strip->returnRequested);
        } else {
            EXPECT_TRUE(strip->rememberedAlphas.empty());
            EXPECT_TRUE(strip->targetName.empty());
            EXPECT_TRUE(strip->returnRequested || strip->dragState == DRAG_RETURNING);
        }
        EXPECT_EQ(held(), before) << "the list changes only once the fade is over";

        // The strip runs its fade out.
        for (int i = 0; i < 90; ++i) {
            engine->Timer_Advance(1.0f / 60.0f);
            strip->Update(1.0f / 60.0f);
        }
        EXPECT_TRUE(strip->rememberedAlphas.empty());
        if (c.combined) {
            EXPECT_EQ(held(), (std::vector<std::string>{"grapple", "lamp"}));
            EXPECT_EQ(Held("grapple"), 1);
        } else {
            EXPECT_EQ(held(), before);
        }
        game.reset();
        g_GameScreenServices = nullptr;
        g_worldObjectManager.Reset();
        g_GuiManager.Reset();
        g_SoundManager.channelsBySound.clear();
        g_inventoryObjectInHand.clear();
        Items().clear();
    }
}

TEST_F(Drops, TheCombinationHintShowsTheFirstPairOfTheStrip) {
    // The strip holds the hook, the lamp and the rope in that order; each case says which item names which
    // as its partner.
    struct Case {
        const char* what;
        std::map<std::string, std::string> partners;
        bool shown;
        int first, second;
    } cases[] = {
        {"the rope names the hook", {{"rope", "hook"}}, true, 0, 2},
        {"the hook names the rope", {{"hook", "rope"}}, true, 0, 2},
        {"the lamp names the hook as well: the first partner",
         {{"rope", "hook"}, {"lamp", "hook"}},
         true,
         0,
         1},
        {"no item names another", {}, false, -1, -1},
        {"the partner named is not held", {{"rope", "anchor"}}, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeGame({{"chest", {""}, 100, 100}}, "chest#1", {{"hook", ""}, {"lamp", ""}, {"rope", ""}});
        for (const auto& [item, partner] : c.partners)
            g_worldObjectManager.GetDescByType(item.c_str())->inventory_combi = partner;
        strip->hintTime = -1.0f;
        EXPECT_EQ(game->ShowInventoryCombinationHint(), c.shown);
        EXPECT_EQ(strip->hintIndexes[0], c.first);
        EXPECT_EQ(strip->hintIndexes[1], c.second);
        EXPECT_EQ(strip->hintTime, c.shown ? 3.0f : -1.0f);
        game.reset();
        g_worldObjectManager.Reset();
        g_GuiManager.Reset();
        Items().clear();
    }
}

TEST_F(Drops, TheCloseUpShowsThePictureAndClosingItTakesTheObject) {
    struct Case {
        const char* what;
        bool switchOn;
        std::string extra; // members of the gem's description
        bool objectGiven;  // the scene object, or its description alone
        bool shown;
        float imageW, imageH; // the picture shown
    } cases[] = {
        {"its close-up picture", true, "<window_spt>spt_big</window_spt>", true, true, 64, 48},
        {"a description alone", true, "<window_spt>spt_big</window_spt>", false, true, 64, 48},
        {"switched off", false, "<window_spt>spt_big</window_spt>", true, false, 0, 0},
        {"no picture at all", true, "", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        g_GameParams.show_object_pickup_dialog = c.switchOn;
        g_openCloseUps = 0;
        MakeGame({{"gem", {"<mode>ToInventory</mode>"}, 100, 100, 0, 0, c.extra}}, "chest#1");
        auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(2, "Get_Object"));
        ASSERT_NE(dialog, nullptr);
        CWorldObject* gem = objects["gem"];
        game->closeUpDesc = gem->GetDesc();
        EXPECT_EQ(game->ShowObjectCloseUp(c.objectGiven ? gem : nullptr), c.shown) << c.what;
        EXPECT_EQ(dialog->visible, c.shown) << c.what;
        EXPECT_EQ(g_openCloseUps, c.shown ? 1 : 0) << c.what;
        if (c.shown) {
            CBaseGui* image = dialog->FindChild("MainImage");
            ASSERT_NE(image, nullptr);
            // Centred on the backdrop.
            EXPECT_EQ(image->position.x, 150 - c.imageW / 2) << c.what;
            EXPECT_EQ(image->position.y, 100 - c.imageH / 2) << c.what;
            EXPECT_EQ(gem->IsVisible(), !c.objectGiven) << "the scene object gives way to its close-up";
            // A click beside the picture is the controller's; the picture's own click closes it.
            dialog->Close(true);
            EXPECT_EQ(g_openCloseUps, 0) << c.what;
            EXPECT_NE(FindNamedCounter(Items(), "gem"), nullptr)
                << "the gem goes into the inventory: " << c.what;
            g_worldObjectManager.Update(0.0f);
            EXPECT_EQ(g_worldObjectManager.LookupLiveObject(gem) == nullptr, c.objectGiven)
                << "the object leaves the scene: " << c.what;
            EXPECT_EQ(game->closeUpObject, nullptr);
            EXPECT_EQ(game->closeUpDesc, nullptr);
        } else {
            EXPECT_TRUE(gem->IsVisible()) << c.what;
            EXPECT_EQ(FindNamedCounter(Items(), "gem"), nullptr) << c.what;
        }
        game.reset();
        g_worldObjectManager.Reset();
        g_GuiManager.Reset();
        Items().clear();
    }
}

TEST_F(Drops, AnItemAClickedStateHandsOverShowsInTheCloseUpFirst) {
    for (const bool closeUps : {true, false}) {
        g_GameParams.show_object_pickup_dialog = closeUps;
        g_openCloseUps = 0;
        MakeGame({{"box", {"<mode>Click</mode><inventory_add_obj>coin</inventory_add_obj>", ""}, 100, 100}},
                 "chest#1", {{"coin", "<window_spt>spt_big</window_spt>"}});
        Items().clear();
        strip->elements.clear();
        auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(2, "Get_Object"));
        ASSERT_NE(dialog, nullptr);
        Click(120, 120);
        EXPECT_EQ(objects["box"]->state_index, 1) << "the box opens";
        EXPECT_EQ(dialog->visible, closeUps);
        // Without the close-up the coin flies at once; with it, it waits for the close-up to close.
        EXPECT_EQ(FindNamedCounter(Items(), "coin") != nullptr, !closeUps);
        if (closeUps) {
            ASSERT_NE(game->closeUpDesc, nullptr);
            EXPECT_EQ(game->closeUpDesc->type, "coin");
            dialog->Close(true);
            EXPECT_NE(FindNamedCounter(Items(), "coin"), nullptr) << "the coin goes when the close-up closes";
            EXPECT_EQ(game->closeUpDesc, nullptr);
        }
        game.reset();
        g_worldObjectManager.Reset();
        g_GuiManager.Reset();
        Items().clear();
    }
}

TEST_F(Drops, APenaltyEndsThePreviousPenaltysEffect) {
    // A penalty effect read from the data root (the test's folder, as the working folder).
    engine->programFolder = folder.string() + "/";
    CWorkingFolder working(folder);
    std::filesystem::create_directories(folder / "Data/Particles");
    std::filesystem::create_directories(folder / "Data/Scripts/Particles");
    WriteFile("Data/Particles/e.ptc",
              "particles 1\nemitter e\ntexture spark.png 8 8\nrate 10\nduration 5\nlife 1 1\nend\n");
    WriteFile("Data/Scripts/Particles/magic.xml",
              "<magic_particles><array><particle><name>blocked</name><dir>Data/Particles/e.ptc</dir>"
              "<loop>0</loop></particle></array></magic_particles>");
    ASSERT_TRUE(g_particleManager.LoadEffectList("Data/Scripts/Particles/magic.xml"));
    g_GameParams.max_false_clicks = 2;
    g_GameParams.time_blocked_false_clicks = 1.0f;
    g_GameParams.false_clicks_fx = "blocked";
    MakeGame({{"lock", {""}, 100, 100}}, "lock#1");
    profile->settings.difficulty = 0;
    // The misses land on the bare scene: a new engine starts with the pointer where an earlier test left
    // it, and a miss over the play screen's widgets is none.
    MoveMouse(400, 300);
    int alive = -1;
    for (int n = 0; n < 4; ++n) {
        game->OnMisclick();
        game->OnMisclick();
        ASSERT_TRUE(game->penaltyRunning) << n;
        ASSERT_NE(g_misclickEmitter, -1) << n;
        // The penalty runs out.
        for (int i = 0; i < 70; ++i)
            Step();
        ASSERT_FALSE(game->penaltyRunning);
        // The first penalty also loads the effect; from then on the count of emitters stays put.
        if (n == 0)
            alive = MP_Manager::GetInstance().GetEmitterCount();
        EXPECT_EQ(MP_Manager::GetInstance().GetEmitterCount(), alive) << "penalty " << n;
    }
    EXPECT_NE(MP_Manager::GetInstance().GetEmitter(g_misclickEmitter), nullptr) << "the last one is kept";
}

} // namespace
