// World objects without drawing: scenario actions, descriptions, the manager's fields, factory, deferred
// deletion and lookups, state activation with its media, shared state media and state events.
#include "engine/qel_sprite.h"
#include "schemas/game_params.h"
#include "world/anim_world_object.h"
#include "world/movie_world_object.h"
#include "world/polygon.h"
#include "world/scene_description.h"
#include "world/sprite_world_object.h"
#include "world/world_actions.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace {

CBaseGame* GameToken(int n) {
    return reinterpret_cast<CBaseGame*>(static_cast<uintptr_t>(0x1000 * n));
}

TEST(WorldActions, ModeTextsSelectTheFirstActionOfTheTable) {
    struct Case {
        const char* mode;
        int action;
    } cases[] = {
        {"ToInventory", 0}, {"Click", 1},           {"Click ToInventory", 0},       {"xxClickxx", 1},
        {"WaitTime 3", 11}, {"Earthquake", 19},     {"ExtraContentOpenPuzzle", 24}, {"click", -1},
        {"", -1},           {"MoviePlay,Click", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindObjectActionIndex(c.mode), c.action) << c.mode;
}

using WorldDescriptions = WorldTest;

std::vector<float>& ShareLog() {
    static std::vector<float> log;
    return log;
}

TEST_F(WorldDescriptions, BindingAcceptsOrRejectsAsTheMembersAreRead) {
    struct Case {
        const char* name;
        std::string xml;
        bool accepted;
        int layer;
        std::string sprite;
    } cases[] = {
        {"complete",
         "<o><name>a</name><name_desc>A</name_desc><sprite>s.png</sprite><layer>4</layer>"
         "<hide_alpha>9</hide_alpha></o>",
         true, 4, "s.png"},
        {"no name_desc", "<o><name>a</name><sprite>s.png</sprite><layer>4</layer></o>", false, 1, ""},
        {"no layer", "<o><name>a</name><name_desc>A</name_desc><sprite>s.png</sprite><decor>0</decor></o>",
         true, 1, "s.png"},
        {"mask before sprite",
         "<o><name>a</name><name_desc>A</name_desc><mask_sprite>m</mask_sprite>"
         "<sprite>s.png</sprite><layer>2</layer></o>",
         false, 1, ""},
        {"animation only",
         "<o><name>a</name><name_desc>A</name_desc><animation>an</animation><layer>3</layer>"
         "</o>",
         true, 3, ""},
        {"empty name", "<o><name></name><name_desc>A</name_desc><sprite>s.png</sprite></o>", false, 1,
         "s.png"},
        {"not XML", "<<<", false, 1, ""},
    };
    for (const Case& c : cases) {
        Files()["d.xml"] = c.xml;
        THidingObjectDesc desc;
        EXPECT_EQ(LoadObjectFile("d.xml", desc), c.accepted) << c.name;
        EXPECT_EQ(desc.layer, c.layer) << c.name;
        EXPECT_EQ(desc.sprite, c.sprite) << c.name;
    }
    THidingObjectDesc desc;
    EXPECT_FALSE(LoadObjectFile("missing.xml", desc));
    EXPECT_FALSE(LoadObjectFile("", desc));
}

TEST_F(WorldDescriptions, LocationFilesByNameAndTypeAndReadsOnce) {
    Files()["../outside.xml"] = ObjectXml("outside", "t", "");
    LoadObjects(
        {{"o/a.xml", ObjectXml("a", "shared", State("<inventory_cast_obj>|x||y|</inventory_cast_obj>"))},
         {"o/b.xml", ObjectXml("b", "shared", "")},
         {"o/c.xml", ObjectXml("c", "other", "", 1, "")}});
    CWorldObjectManager& m = g_worldObjectManager;
    ASSERT_NE(m.GetDesc("a"), nullptr);
    ASSERT_NE(m.GetDesc("b"), nullptr);
    EXPECT_EQ(m.GetDesc("c"), nullptr); // neither sprite nor animation
    EXPECT_EQ(m.GetDescByType("shared"), m.GetDesc("b"));
    EXPECT_EQ(m.GetDesc(nullptr), nullptr);
    EXPECT_EQ(m.GetDesc("zzz"), nullptr);
    EXPECT_EQ(m.GetDesc("a")->states[0].inventory_cast_set, (std::set<std::string>{"x", "y"}));
    EXPECT_EQ(m.AllDescs().size(), 2u);

    // The same list again reads nothing; an object list entry leading out of the data is never read.
    int reads = ReadCount("o/a.xml");
    m.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    EXPECT_EQ(ReadCount("o/a.xml"), reads);
    Files()["loc2/Objects.xml"] =
        "<Objects><Object>../outside.xml</Object><Object>o/a.xml</Object></Objects>";
    m.LoadLocation("loc2/Objects.xml", "loc/Objects.res");
    EXPECT_EQ(ReadCount("../outside.xml"), 0);
    EXPECT_EQ(m.GetDesc("outside"), nullptr);
    EXPECT_NE(m.GetDesc("a"), nullptr);
    EXPECT_EQ(m.GetDesc("b"), nullptr);
}

// The instruments' resource script is looked for (and its absence logged) only when the game lists
// instruments: a game with none has no script to miss.
TEST_F(WorldDescriptions, InstrumentScriptIsLookedForOnlyWhenInstrumentsAreListed) {
    const std::string log =
        (std::filesystem::temp_directory_path() / ("qel-instruments-log-" + std::to_string(::getpid())))
            .string();
    const char* script = "Data/Scripts/Objects/Instruments.res";
    auto loggedText = [&]() {
        std::ifstream in(log);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    struct Case {
        const char* name;
        bool listed;
    } cases[] = {{"no instrument list", false}, {"a list naming an instrument", true}};
    for (const Case& c : cases) {
        Files().clear();
        Reads().clear();
        std::filesystem::remove(log);
        engine->System_SetStateString(QEL_LOGFILE, log.c_str());
        if (c.listed) {
            Files()["Data/Scripts/Objects/Instruments.xml"] = "<Objects><Object>i/saw.xml</Object></Objects>";
            Files()["i/saw.xml"] = ObjectXml("saw", "tool", "");
        }
        g_worldObjectManager.LoadInstruments();
        EXPECT_EQ(ReadCount(script), c.listed ? 1 : 0) << c.name;
        const std::string text = loggedText();
        if (c.listed)
            EXPECT_NE(text.find("Script 'Data/Scripts/Objects/Instruments.res' not found."),
                      std::string::npos)
                << c.name << "\n"
                << text;
        else
            EXPECT_EQ(text.find("Instruments.res"), std::string::npos) << c.name << "\n" << text;
        engine->System_SetStateString(QEL_LOGFILE, nullptr);
        g_worldObjectManager.Reset();
    }
    std::filesystem::remove(log);
}

TEST_F(WorldDescriptions, OverwrittenAndUnfiledDescriptionsAreOwned) {
    Files()["x1.xml"] = ObjectXml("x", "t", "");
    Files()["x2.xml"] = ObjectXml("x", "t", "");
    // Without resources the descriptions stay unfiled; with them the second overwrites the first. The
    // leak checker of the sanitizer build sees any description that is not freed.
    g_worldObjectManager.LoadObjectDescs({"x1.xml", "x2.xml"}, false);
    EXPECT_EQ(g_worldObjectManager.AllDescs().size(), 2u);
    EXPECT_EQ(g_worldObjectManager.GetDesc("x"), nullptr);
    LoadObjects({{"x1.xml", ObjectXml("x", "t", "")}, {"x2.xml", ObjectXml("x", "t", "")}});
    EXPECT_EQ(g_worldObjectManager.GetDesc("x"), g_worldObjectManager.AllDescs()[1]);
    g_worldObjectManager.UnloadObjectDescs();
    EXPECT_EQ(g_worldObjectManager.GetDesc("x"), nullptr);
    EXPECT_TRUE(g_worldObjectManager.LocationName().empty());
}

// Descriptions are filed by name and by type, the last one read under a text winning: names and types
// that repeat in no particular order, and texts that are only near one filed (a prefix, a longer text,
// another index's text), are each answered as the last description read under exactly that text.
TEST_F(WorldDescriptions, RepeatedNamesAndTypesFindTheLastDescriptionReadUnderThem) {
    constexpr int kCount = 30;
    // Listed in the order of their paths, which is the order of i.
    std::map<std::string, std::string> files;
    std::vector<std::pair<std::string, std::string>> texts; // name and type of each file, in list order
    for (int i = 0; i < kCount; ++i) {
        texts.emplace_back("n" + std::to_string(i * 7 % 13), "t" + std::to_string(i * 5 % 11));
        files["o/" + std::to_string(10 + i) + ".xml"] = ObjectXml(texts[i].first, texts[i].second, "");
    }
    LoadObjects(files);
    CWorldObjectManager& m = g_worldObjectManager;
    const std::vector<TObjectDesc*>& all = m.AllDescs();
    ASSERT_EQ(all.size(), static_cast<size_t>(kCount));
    std::map<std::string, TObjectDesc*> lastByName, lastByType;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(all[i]->name, texts[i].first);
        lastByName[texts[i].first] = all[i];
        lastByType[texts[i].second] = all[i];
    }
    ASSERT_EQ(lastByName.size(), 13u);
    ASSERT_EQ(lastByType.size(), 11u);
    for (const auto& [name, desc] : lastByName)
        EXPECT_EQ(m.GetDesc(name.c_str()), desc) << name;
    for (const auto& [type, desc] : lastByType)
        EXPECT_EQ(m.GetDescByType(type.c_str()), desc) << type;
    for (const char* absent : {"", "n", "n13", "n1x", "n10 ", "t0", "o", "zz"})
        EXPECT_EQ(m.GetDesc(absent), nullptr) << absent;
    for (const char* absent : {"", "t", "t11", "t1x", "n0", "a"})
        EXPECT_EQ(m.GetDescByType(absent), nullptr) << absent;
}

TEST_F(WorldDescriptions, ObjectSharePublishedWhileLoading) {
    g_loadProgressScene = 25.0f;
    g_loadProgressExtra = 0.0f;
    std::vector<float> shares;
    // The share is read by the loading screen after each file: the next file's read sees the last value.
    engine->System_SetLoadHook(QEL_LOADHOOK, [](const char* name, uint32_t* size) -> void* {
        if (std::string(name).rfind("p", 0) == 0)
            ShareLog().push_back(g_loadProgressObjects);
        return Load(name, size);
    });
    ShareLog().clear();
    for (const char* p : {"p1.xml", "p2.xml", "p3.xml", "p4.xml"})
        Files()[p] = ObjectXml(p, "t", "");
    g_worldObjectManager.LoadObjectDescs({"p1.xml", "p2.xml", "p3.xml", "p4.xml"}, false);
    ShareLog().push_back(g_loadProgressObjects);
    std::vector<float> expected = {0.0f, 0.0f, 12.5f, 25.0f, 37.5f};
    ASSERT_EQ(ShareLog().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(ShareLog()[i], expected[i]) << i;
    g_loadProgressScene = 0.0f;
}

// ---- fields, factory, lookups, deletion ----

using WorldManager = WorldTest;

TEST_F(WorldManager, FieldsAreNumberedAndFoundByPoint) {
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* a = Field(0, 0, 100, 100, GameToken(1));
    TActiveWorldField* b = Field(50, 50, 200, 200, GameToken(2));
    EXPECT_EQ(a->index, 1);
    EXPECT_EQ(b->index, 2);
    EXPECT_EQ(m.GetNewestField(), b);
    struct Case {
        float x, y;
        CBaseGame* game;
        TActiveWorldField* field;
    } cases[] = {{100, 100, nullptr, a}, {75, 75, nullptr, a},           {75, 75, GameToken(2), b},
                 {200, 200, nullptr, b}, {200.5f, 10, nullptr, nullptr}, {-1, 0, nullptr, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(m.FindFieldAt(c.x, c.y, c.game), c.field) << c.x << "," << c.y;
    EXPECT_TRUE(m.ReassignFieldGame(GameToken(1), GameToken(3)));
    EXPECT_EQ(a->owner, GameToken(3));
    EXPECT_FALSE(m.ReassignFieldGame(nullptr, GameToken(3)));
    m.DeleteAllObjects();
    EXPECT_EQ(Field(0, 0, 1, 1)->index, 1);
}

TEST_F(WorldManager, FactoryKindsAndLayers) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", State("<mode>Click</mode>"), 5)}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f = Field(0, 0, 100, 100);
    CWorldObject* sprite = m.CreateObject("a", 0, f, 7, false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->IsSpriteObject());
    EXPECT_EQ(sprite->draw_layer, 5);
    EXPECT_EQ(sprite->home_layer, 5);
    EXPECT_EQ(sprite->kind, 0);
    EXPECT_EQ(sprite->GetStateAction(), 1);
    EXPECT_EQ(m.CreateObject("a", 4, f, 7, false), nullptr);
    EXPECT_EQ(m.CreateObject("nobody", 0, f, 7, false), nullptr);
    EXPECT_EQ(m.CreateObject("a", 0, nullptr, 7, false), nullptr);
    // An animation object needs a main animation; a movie object needs its movie.
    EXPECT_EQ(m.CreateObject("a", 1, f, 7, false), nullptr);
    EXPECT_EQ(m.CreateObject("movie_intro", 3, f, 7, true), nullptr) << "no such movie";
    DeclareMovies({"movie_intro"});
    CWorldObject* movie = m.CreateObject("movie_intro", 3, f, 7, true);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->draw_layer, 7);
    std::string name = "kept";
    sprite->GetMovieName(name);
    EXPECT_EQ(name, "kept");
    movie->GetMovieName(name);
    EXPECT_EQ(name, "movie_intro");
    EXPECT_EQ(m.CreateObject("nothing", 3, f, 7, false), nullptr);
    EXPECT_EQ(f->objects.size(), 2u);
    CWorldObject* placed = m.CreateObjectAt("a", 40, 30, nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetPosition(), qelVector(40, 30));
    EXPECT_EQ(m.CreateObjectAt("a", 400, 30, nullptr), nullptr);
}

TEST_F(WorldManager, StateQueriesClampTheIndex) {
    LoadObjects(
        {{"o/a.xml", ObjectXml("a", "t", State("<mode>Click</mode>") + State("<mode>WaitTime</mode>"))}});
    CWorldObject* o = g_worldObjectManager.CreateObject("a", 0, Field(0, 0, 9, 9), 0, false);
    ASSERT_NE(o, nullptr);
    struct Case {
        int index;
        int action;
        bool click;
    } cases[] = {{0, 1, true}, {1, 11, false}, {5, 11, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        o->state_index = c.index;
        EXPECT_EQ(o->GetStateAction(), c.action) << c.index;
        EXPECT_EQ(o->HasClickAction(), c.click) << c.index;
    }
    game.subGameObjects.insert(o);
    o->state_index = 1;
    EXPECT_TRUE(o->HasClickAction());
}

TEST_F(WorldManager, StateQueriesReadTheCurrentStatesMembers) {
    LoadObjects(
        {{"o/a.xml",
          ObjectXml("a", "t",
                    // The members in the order the description lists them.
                    State("<mode_param>film</mode_param><mode_param2>3</mode_param2>"
                          "<active_obj>1</active_obj><inventory_cast_obj>key|coin</inventory_cast_obj>"
                          "<cursor>hand</cursor><scale_translate>1</scale_translate>") +
                        State("<iterate_obj>1</iterate_obj><accept_obj>1</accept_obj>"
                              "<inventory_cast_obj>rope</inventory_cast_obj>"))}});
    CWorldObject* o = g_worldObjectManager.CreateObject("a", 0, Field(0, 0, 9, 9), 0, false);
    ASSERT_NE(o, nullptr);
    const struct {
        int index;
        bool active, accept, iterate, scale;
        bool hasCursor;
        const char* cursor;
        const char* param2;
        const char* cast; // a negative index counts as the last state here only
    } cases[] = {
        {0, true, false, false, true, true, "hand", "3", "key|coin"},
        {1, false, true, true, false, true, "", "", "rope"},
        {7, false, true, true, false, true, "", "", "rope"},
        {-1, false, false, false, false, false, "kept", "", "rope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        o->state_index = c.index;
        EXPECT_EQ(o->IsStateActiveObj(), c.active);
        EXPECT_EQ(o->IsStateAcceptObj(), c.accept);
        EXPECT_EQ(o->IsStateIterateObj(), c.iterate);
        EXPECT_EQ(o->IsStateScaleTranslate(), c.scale);
        std::string cursor = "kept";
        EXPECT_EQ(o->GetStateCursor(cursor), c.hasCursor);
        EXPECT_EQ(cursor, c.cursor) << "false leaves the text alone";
        EXPECT_EQ(o->GetStateModeParam2(), c.param2);
        EXPECT_EQ(o->GetStateInventoryCastObj(), c.cast);
    }
}

TEST_F(WorldManager, LookupsWalkFieldsInOrder) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "ta", "")}, {"o/b.xml", ObjectXml("b", "tb", "")}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f1 = Field(0, 0, 10, 10, GameToken(1));
    TActiveWorldField* f2 = Field(0, 0, 10, 10, GameToken(1));
    TActiveWorldField* f3 = Field(0, 0, 10, 10, GameToken(2));
    CWorldObject* a2 = m.CreateObject("a", 0, f2, 0, false);
    CWorldObject* b1 = m.CreateObject("b", 0, f1, 0, false);
    CWorldObject* a3 = m.CreateObject("a", 0, f3, 0, false);
    a2->receiver_mutex = 4;
    a3->receiver_mutex = 4;
    b1->hide_object_mutex = -1;
    a3->hide_object_mutex = -1;
    EXPECT_EQ(m.FindObjectByTypeInGame("ta", GameToken(1)), nullptr); // only the game's first field
    EXPECT_EQ(m.FindObjectByTypeInGame("tb", GameToken(1)), b1);
    EXPECT_EQ(m.FindObjectByTypeInGame("ta", nullptr), nullptr);
    EXPECT_EQ(m.FindObjectByReceiverMutex(4), a2);
    a3->hide_mutex_secret = 6;
    b1->hide_mutex_secret = 6;
    EXPECT_EQ(m.FindObjectByHideMutexSecret(6), b1) << "the first field's object comes first";
    EXPECT_EQ(m.FindObjectByHideMutexSecret(5), nullptr);
    std::vector<CWorldObject*> list{b1};
    EXPECT_FALSE(m.CollectObjectsByType("", list, nullptr));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(m.CollectObjectsByType("ta", list, nullptr));
    EXPECT_EQ(list, (std::vector<CWorldObject*>{a2, a3}));
    EXPECT_TRUE(m.CollectObjectsByName("a", list, GameToken(2)));
    EXPECT_EQ(list, (std::vector<CWorldObject*>{a3}));
    EXPECT_FALSE(m.CollectObjectsByName("b", list, GameToken(2)));
    EXPECT_TRUE(m.CollectObjectsOfDesc(m.GetDesc("a"), list));
    EXPECT_EQ(list.size(), 2u);
    std::set<CWorldObject*> hidden;
    m.CollectObjectsWithoutHideMutex(hidden);
    EXPECT_EQ(hidden, (std::set<CWorldObject*>{b1, a3}));
    m.DeleteObjectsWithoutHideMutex();
    EXPECT_TRUE(m.ContainsObject(a2));
    EXPECT_EQ(f1->objects.size() + f3->objects.size(), 0u);
    m.DestroyGameFields(GameToken(1));
    EXPECT_EQ(m.fields.size(), 1u);
}

TEST_F(WorldManager, DeletionIsDeferredAndHappensOnce) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", "")}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f = Field(0, 0, 10, 10);
    CWorldObject* twice = m.CreateObject("a", 0, f, 0, false);
    CWorldObject* self = m.CreateObject("a", 0, f, 0, false);
    CWorldObject* freeOne = m.CreateObject("a", 0, f, 0, false);
    CWorldObject* linked = m.CreateObject("a", 0, f, 0, false);
    linked->linked_object = twice;

    m.QueueDelete(twice);
    m.QueueDelete(twice);
    EXPECT_FALSE(m.ContainsObject(twice));
    // Collecting starts the effect; its end during an update queues the object itself. The objects get a
    // picture (none loads without a drawing device) and vanish where they lie.
    qelSprite picture(0, 0.0f, 0.0f, 40.0f, 40.0f);
    g_GameParams.alpha_kill = true;
    self->Collect();
    EXPECT_EQ(self->effect_state, 1);
    m.RemoveObject(freeOne, false);
    EXPECT_FALSE(m.ContainsObject(freeOne));
    EXPECT_EQ(m.freeObjects.count(freeOne), 1u);
    for (CWorldObject* o : {self, freeOne}) {
        ASSERT_TRUE(o->collect_effect.has_value());
        o->collect_effect->sprite = &picture;
    }

    engine->Timer_Advance(0.1f);
    m.Update(0.1f);
    EXPECT_TRUE(m.ContainsObject(self));
    EXPECT_TRUE(m.IsObjectListed(self));
    EXPECT_EQ(m.freeObjects.count(freeOne), 1u); // alive and updated while its effect runs
    for (int i = 0; i < 200; ++i) {
        engine->Timer_Advance(0.05f);
        m.Update(0.05f);
    }
    g_GameParams.alpha_kill = false;
    EXPECT_FALSE(m.ContainsObject(self));
    EXPECT_TRUE(m.deleteQueue.empty());
    EXPECT_TRUE(m.freeObjects.empty()); // the free object's effect ended and it queued itself
    EXPECT_EQ(linked->linked_object, twice);
    CWorldObject* none = nullptr;
    m.DeleteObject(none);
    EXPECT_EQ(linked->linked_object, twice); // a null pointer does nothing at all
    CWorldObject* outside = m.CreateObject("a", 0, f, 0, false);
    m.QueueDelete(outside);
    m.DeleteObject(outside);
    EXPECT_NE(outside, nullptr); // held by no field: left alone, but links to dead objects are cleared
    EXPECT_EQ(linked->linked_object, nullptr);
    CWorldObject* victim = linked;
    m.DeleteObject(victim);
    EXPECT_EQ(victim, nullptr);
    EXPECT_TRUE(f->objects.empty());
}

// A collected object flies off only while its game draws it: when the game's fields go, so do the objects
// it collected, and another game's stay (a hidden-object game ends only with no free object left).
TEST_F(WorldManager, AGameGoneTakesTheObjectsItCollectedWithIt) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", "")}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* first = Field(0, 0, 10, 10, GameToken(1));
    TActiveWorldField* second = Field(0, 0, 10, 10, GameToken(2));
    CWorldObject* gone = m.CreateObject("a", 0, first, 0, false);
    CWorldObject* stays = m.CreateObject("a", 0, second, 0, false);
    m.RenderObjects(GameToken(1), nullptr);
    m.RenderObjects(GameToken(2), nullptr);
    EXPECT_EQ(gone->owner_game, GameToken(1));
    m.RemoveObject(gone, false);
    m.RemoveObject(stays, false);
    ASSERT_EQ(m.freeObjects.size(), 2u);
    m.DestroyGameFields(GameToken(1));
    EXPECT_EQ(m.freeObjects, (std::set<CWorldObject*>{stays}));
    EXPECT_EQ(m.fields.size(), 1u);
    // The games handing a field over keep theirs, free objects too.
    m.SetFieldHandOver(GameToken(2), nullptr);
    m.DestroyGameFields(GameToken(2));
    EXPECT_EQ(m.freeObjects.size(), 1u);
    m.SetFieldHandOver(nullptr, nullptr);
    m.DestroyGameFields(GameToken(2));
    EXPECT_TRUE(m.freeObjects.empty());
}

// A found sprite object plays its pick-up effect: it swells past its size and pulses where it lies; then,
// where found objects fade out, it vanishes in place and goes; otherwise it flies off, which happens as it
// is drawn, so an object that is not drawn stays.
TEST_F(WorldManager, AFoundObjectSwellsThenVanishesOrWaitsToFlyOff) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", "")}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f = Field(0, 0, 10, 10);
    // The object's picture (no picture loads without a drawing device).
    qelSprite picture(0, 0.0f, 0.0f, 40.0f, 40.0f);
    for (const bool fadeOut : {true, false}) {
        g_GameParams.alpha_kill = fadeOut;
        CWorldObject* o = m.CreateObject("a", 0, f, 0, false);
        o->Collect();
        ASSERT_TRUE(o->collect_effect.has_value()) << fadeOut;
        EXPECT_EQ(o->collect_effect->vanishInPlace, fadeOut);
        o->collect_effect->sprite = &picture;
        for (int i = 0; i < 15; ++i) {
            engine->Timer_Advance(0.02f);
            m.Update(0.02f);
        }
        EXPECT_GE(o->collect_effect->currentScale, 110.0f) << fadeOut;
        EXPECT_LE(o->collect_effect->currentScale, 120.0f) << fadeOut;
        EXPECT_TRUE(m.ContainsObject(o));
        for (int i = 0; i < 250 && m.ContainsObject(o); ++i) {
            engine->Timer_Advance(0.02f);
            m.Update(0.02f);
        }
        if (fadeOut) {
            EXPECT_FALSE(m.ContainsObject(o)) << "vanished in place and gone";
        } else {
            ASSERT_TRUE(m.ContainsObject(o)) << "waits to be drawn on its way";
            EXPECT_EQ(o->collect_effect->state, 1);
            m.DeleteObject(o);
        }
    }
    g_GameParams.alpha_kill = false;
}

TEST_F(WorldManager, UpdateSurvivesObjectsDestroyedByAnotherUpdate) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", "")}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f = Field(0, 0, 10, 10);
    // Every object plays a movie, and an object playing a movie asks the game for its top dialog in its
    // update.
    DeclareMovies({"movie_x"});
    CVarlinMovie* movie = g_VarlinMovieManager.OpenMovie("movie_x");
    ASSERT_NE(movie, nullptr);
    for (int i = 0; i < 6; ++i) {
        CWorldObject* o = m.CreateObject("a", 0, f, 0, false);
        ASSERT_NE(o, nullptr);
        o->state_movie = movie;
    }
    int calls = 0;
    // The first object updated queues every object and then destroys all fields; the walk must neither
    // touch freed objects nor destroy anything twice (the sanitizer build checks). An update after that
    // finds no field to destroy.
    game.onTopDialogName = [&] {
        if (m.fields.empty())
            return;
        ++calls;
        for (CWorldObject* o : std::vector<CWorldObject*>(f->objects.begin(), f->objects.end()))
            m.QueueDelete(o);
        m.DeleteAllObjects();
    };
    m.Update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m.fields.empty());
    EXPECT_TRUE(m.deleteQueue.empty());
}

// The listed objects are those the fields held at the last update, over every field: an object made
// since is not listed yet, one taken out of its field stays listed until the next update, and one
// destroyed is unlisted at once.
TEST_F(WorldManager, ListedObjectsAreTheFieldsObjectsOfTheLastUpdate) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", "")}});
    CWorldObjectManager& m = g_worldObjectManager;
    std::vector<TActiveWorldField*> fields{Field(0, 0, 10, 10), Field(20, 0, 30, 10), Field(40, 0, 50, 10)};
    std::vector<CWorldObject*> made;
    // Made in turn across the fields, so no field's objects lie together in address order.
    for (int i = 0; i < 12; ++i)
        made.push_back(m.CreateObject("a", 0, fields[static_cast<size_t>(i % 3)], 0, false));
    for (CWorldObject* o : made)
        EXPECT_FALSE(m.IsObjectListed(o));
    m.Update(0.1f);
    for (CWorldObject* o : made)
        EXPECT_TRUE(m.IsObjectListed(o));
    EXPECT_FALSE(m.IsObjectListed(nullptr));

    CWorldObject* late = m.CreateObject("a", 0, fields[1], 0, false);
    CWorldObject* queued = made[4];
    CWorldObject* destroyed = made[7];
    m.QueueDelete(queued);
    CWorldObject* gone = destroyed;
    m.DeleteObject(gone);
    EXPECT_EQ(gone, nullptr);
    EXPECT_FALSE(m.IsObjectListed(destroyed));
    EXPECT_FALSE(m.IsObjectListed(late));
    EXPECT_TRUE(m.IsObjectListed(queued));
    for (CWorldObject* o : made)
        if (o != queued && o != destroyed) {
            EXPECT_TRUE(m.IsObjectListed(o));
        }

    m.Update(0.1f);
    EXPECT_TRUE(m.IsObjectListed(late));
    EXPECT_FALSE(m.ContainsObject(queued));
    for (CWorldObject* o : made)
        if (o != queued && o != destroyed) {
            EXPECT_TRUE(m.IsObjectListed(o));
        }
    m.DestroyGameFields(nullptr);
    m.Update(0.1f);
    EXPECT_FALSE(m.IsObjectListed(late));
}

// An object whose every update takes one value from the engine's random generator, as the board's chips do
// for their idle pauses and animation delays.
class DrawingObject final : public CWorldObject {
public:
    explicit DrawingObject(Qel* qel) : qel_(qel) {}
    void Render() override {}
    bool HitTest(float, float) override { return false; }
    void Update(float) override { drawn.push_back(qel_->Random_NextInt(0, 1 << 30)); }
    void ActivateState() override { drawn.push_back(qel_->Random_NextInt(0, 1 << 30)); }
    std::vector<int> drawn;

private:
    Qel* qel_;
};

// The values the objects of a field and free objects draw in two updates of a seeded generator and the
// field's objects in their activation by an event, by the order the objects were made; they are made in the
// order of their places in memory or in the reverse order.
std::vector<std::vector<int>> DrawsInMakingOrder(Qel* qel, TActiveWorldField* field, bool backwards) {
    CWorldObjectManager& m = g_worldObjectManager;
    qel->Random_SetSeed(1020);
    // Places in memory in the order of the array.
    std::array<std::optional<DrawingObject>, 6> inField;
    std::array<std::optional<DrawingObject>, 3> loose;
    std::vector<DrawingObject*> made;
    const auto make = [&](auto& places) {
        for (size_t k = 0; k < places.size(); ++k)
            made.push_back(&places[backwards ? places.size() - 1 - k : k].emplace(qel));
    };
    make(inField);
    make(loose);
    for (size_t k = 0; k < inField.size(); ++k)
        field->objects.insert(made[k]);
    for (size_t k = inField.size(); k < made.size(); ++k)
        m.freeObjects.insert(made[k]);
    m.Update(0.1f);
    m.Update(0.1f);
    // The objects of the field wait for the end of a movie (the second state event) and are activated when it
    // comes.
    for (size_t k = 0; k < inField.size(); ++k)
        m.RegisterStateEvent("END_MOVIE", "movie_x", made[k]);
    m.FireStateEvent(1, "movie_x", "");
    std::vector<std::vector<int>> draws;
    for (DrawingObject* o : made) {
        draws.push_back(o->drawn);
        field->objects.erase(o);
        m.freeObjects.erase(o);
    }
    return draws;
}

// Every object gets the same values from the same seed wherever the objects lie in memory (addresses differ
// from run to run), so the same play deals the same boards in every run.
TEST_F(WorldManager, ObjectsDrawTheSameRandomValuesWhereverTheyLieInMemory) {
    TActiveWorldField* f = Field(0, 0, 10, 10);
    const std::vector<std::vector<int>> forwards = DrawsInMakingOrder(engine, f, false);
    const std::vector<std::vector<int>> backwards = DrawsInMakingOrder(engine, f, true);
    ASSERT_EQ(forwards.size(), 9u);
    std::set<int> values;
    for (size_t k = 0; k < forwards.size(); ++k) {
        EXPECT_EQ(forwards[k].size(), k < 6 ? 3u : 2u) << "one value in each update and in the activation";
        values.insert(forwards[k].begin(), forwards[k].end());
    }
    EXPECT_EQ(values.size(), 24u) << "every draw another value";
    EXPECT_EQ(backwards, forwards);
}

// An object that notes in a shared list when it is updated.
class NotingObject final : public CWorldObject {
public:
    explicit NotingObject(std::vector<const CWorldObject*>* log) : log_(log) {}
    void Render() override {}
    bool HitTest(float, float) override { return false; }
    void Update(float) override { log_->push_back(this); }

private:
    std::vector<const CWorldObject*>* log_;
};

// A field's set keeps its objects in the order they were made as they join it out of that order, leave it
// and come back, and as the set is copied and moved; the manager updates them in that order, while walks
// over the set go by address. Each step is checked against the order the objects were made in.
TEST_F(WorldManager, AFieldKeepsItsObjectsInMakingOrderAsTheyComeAndGo) {
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f = Field(0, 0, 10, 10);
    std::vector<const CWorldObject*> log;
    // Made in the order of the array; joined in a shuffled order, with places in memory in reverse.
    std::array<std::optional<NotingObject>, 7> places;
    std::vector<NotingObject*> made;
    for (size_t k = 0; k < places.size(); ++k)
        made.push_back(&places[places.size() - 1 - k].emplace(&log));
    const auto inMakingOrder = [&](const TObjectSet& set) {
        std::vector<CWorldObject*> members;
        set.AppendInMakingOrder(members);
        return members;
    };
    const auto expected = [&](std::initializer_list<size_t> which) {
        std::vector<CWorldObject*> out;
        for (size_t k : which)
            out.push_back(made[k]);
        return out;
    };
    for (size_t k : {4, 1, 6, 0, 3, 5, 2})
        EXPECT_TRUE(f->objects.insert(made[k]));
    EXPECT_FALSE(f->objects.insert(made[3])) << "an object joins a set once";
    EXPECT_EQ(inMakingOrder(f->objects), expected({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(std::is_sorted(f->objects.begin(), f->objects.end())) << "walks go by address";

    // Leaving: the first, a middle and the last made; a pointer the set does not hold changes nothing.
    EXPECT_TRUE(f->objects.erase(made[0]));
    EXPECT_TRUE(f->objects.erase(made[3]));
    EXPECT_TRUE(f->objects.erase(made[6]));
    EXPECT_FALSE(f->objects.erase(made[3]));
    EXPECT_FALSE(f->objects.erase(nullptr));
    EXPECT_EQ(inMakingOrder(f->objects), expected({1, 2, 4, 5}));
    // Coming back between the others.
    EXPECT_TRUE(f->objects.insert(made[3]));
    EXPECT_TRUE(f->objects.insert(made[0]));
    EXPECT_EQ(inMakingOrder(f->objects), expected({0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(f->objects.contains(made[6]));
    EXPECT_EQ(f->objects.size(), 6u);

    m.Update(0.1f);
    const std::vector<CWorldObject*> updated = expected({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(log, std::vector<const CWorldObject*>(updated.begin(), updated.end()));

    // A copy and a moved set keep the order; the moved-from set is empty; a removal from the copy leaves
    // the original as it was.
    TObjectSet copy = f->objects;
    EXPECT_TRUE(copy.erase(made[2]));
    EXPECT_EQ(inMakingOrder(copy), expected({0, 1, 3, 4, 5}));
    EXPECT_EQ(inMakingOrder(f->objects), expected({0, 1, 2, 3, 4, 5}));
    TObjectSet moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    EXPECT_TRUE(inMakingOrder(copy).empty());
    EXPECT_TRUE(moved.insert(made[6]));
    EXPECT_EQ(inMakingOrder(moved), expected({0, 1, 3, 4, 5, 6}));
    moved.clear();
    EXPECT_TRUE(inMakingOrder(moved).empty());
    EXPECT_TRUE(moved.insert(made[2]));
    EXPECT_EQ(inMakingOrder(moved), expected({2}));
    moved.clear();
    for (NotingObject* o : made)
        f->objects.erase(o);
}

TEST_F(WorldManager, Match3ObjectsAreDeletedFromTheirFieldsAfterTheUpdate) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", "")}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f = Field(0, 0, 10, 10);
    CWorldObject* o = m.CreateObject("a", 0, f, 0, false);
    m.AddMatch3Object(o);
    m.AddMatch3Object(o);
    m.Update(0.0f);
    EXPECT_TRUE(f->objects.empty());
    EXPECT_TRUE(m.deferredDeletes.empty());

    // Several deleted in one update: every link to any of them is cleared, links to the others stay.
    std::vector<CWorldObject*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(m.CreateObject("a", 0, f, 0, false));
    made[3]->linked_object = made[0];
    made[4]->linked_object = made[1];
    made[5]->linked_object = made[2];
    made[0]->linked_object = made[5];
    m.AddMatch3Object(made[0]);
    m.AddMatch3Object(made[1]);
    m.Update(0.0f);
    EXPECT_EQ(f->objects.size(), 4u);
    EXPECT_FALSE(m.ContainsObject(made[0]));
    EXPECT_FALSE(m.ContainsObject(made[1]));
    EXPECT_EQ(made[3]->linked_object, nullptr);
    EXPECT_EQ(made[4]->linked_object, nullptr);
    EXPECT_EQ(made[5]->linked_object, made[2]);
    EXPECT_FALSE(m.IsObjectListed(made[0]));
    EXPECT_TRUE(m.IsObjectListed(made[2]));
}

// ---- activation and media ----

using WorldActivation = WorldTest;

// A state's sparkle runs in play; in free search, an object with nothing to do keeps it only without a
// cursor of its own.
TEST_F(WorldActivation, InFreeSearchAStateWithACursorOfItsOwnKeepsNoSparkle) {
    DeclareEffects({"burst"});
    const std::string plain = State("<particle>burst</particle>");
    const std::string pointed = State("<particle>burst</particle><cursor>hand</cursor>");
    const struct {
        bool freeSearch;
        const std::string& state;
        bool sparkle;
    } cases[] = {
        {false, plain, true},
        {false, pointed, true},
        {true, plain, true},
        {true, pointed, false},
    };
    // Each case an object of a description of its own: a state's sparkle belongs to its description.
    std::map<std::string, std::string> files;
    for (size_t i = 0; i < std::size(cases); ++i)
        files["o/o" + std::to_string(i) + ".xml"] = ObjectXml("o" + std::to_string(i), "t", cases[i].state);
    LoadObjects(files);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        game.freeSearch = cases[i].freeSearch;
        CWorldObject* o =
            g_worldObjectManager.CreateObject("o" + std::to_string(i), 0, Field(0, 0, 9, 9), 0, false);
        ASSERT_NE(o, nullptr);
        o->Update(0.1f);
        EXPECT_EQ(o->GetCurrentRuntime()->particle_emitter != -1, cases[i].sparkle);
    }
}

TEST_F(WorldActivation, ActivatingAStatePlaysItsMediaAndMovesOn) {
    DeclareEffects({"burst"});
    DeclareMovies({"movie_door"});
    DeclareSounds({"click_snd"});
    std::string s0 =
        State("<trans_particle>burst</trans_particle><trans_particle_time>2</trans_particle_time>"
              "<mode>Click</mode><sound_fx>click_snd</sound_fx><translate_movie>movie_door"
              "</translate_movie><show_button_movie>3</show_button_movie>");
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", s0 + State("<mode>ToInventory</mode>"))}});
    CWorldObject* o = g_worldObjectManager.CreateObject("a", 0, Field(0, 0, 9, 9), 0, false);
    ASSERT_NE(o, nullptr);
    o->PrepareStates();
    CVarlinMovie* door = g_VarlinMovieManager.FindLiveMovie("movie_door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetUseCount(), 1);
    o->ActivateState();
    EXPECT_EQ(Plays("click_snd"), 1u);
    EXPECT_NE(o->trans_particle, -1);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(o->trans_particle));
    EXPECT_EQ(o->state_movie, door);
    // The state's movie runs with the object.
    o->Update(0.5f);
    EXPECT_GT(door->GetClock(), 0.0f);
    EXPECT_EQ(game.log, (std::vector<std::string>{"skip 00", "skip 11", "action on"}));
    EXPECT_EQ(o->state_index, 1);
    EXPECT_EQ(o->GetStateAction(), 0);
    EXPECT_EQ(g_lastActivatedType, "t");

    // The skip button stops the movie and gives its use back by name.
    o->StopStateMovie();
    EXPECT_EQ(o->state_movie, nullptr);
    EXPECT_EQ(g_VarlinMovieManager.FindLiveMovie("movie_door"), nullptr);
    EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 0u);
    EXPECT_EQ(game.log.back(), "action off");

    // The trans particle burns for its time, is then stopped and, once its last particles are gone,
    // forgotten.
    const int burst = o->trans_particle;
    o->Update(1.0f);
    EXPECT_EQ(o->trans_particle, burst) << "still within its time";
    for (int i = 0; i < 10 && o->trans_particle != -1; ++i)
        o->Update(1.0f);
    EXPECT_EQ(o->trans_particle, -1);
    EXPECT_FALSE(g_particleManager.IsEmitterActive(burst));

    // Past the last state the object reports its last state.
    o->ActivateState();
    EXPECT_EQ(o->state_index, 2);
    EXPECT_EQ(o->GetStateAction(), 0);
}

TEST_F(WorldActivation, EarthquakeStatesActivateOnceAndStopPastTheLastState) {
    const std::string quake = State("<mode>Earthquake</mode><mode_param>4</mode_param>");
    const std::string click = State("<mode>Click</mode>");
    struct Case {
        const char* name;
        std::string states;
        int set;
        int index; // where the object ends
        int shakes;
    } cases[] = {
        {"only state", quake, 0, 1, 1},
        {"last state", click + quake, 1, 2, 1},
        {"first state", quake + click, 0, 1, 1},
        {"two in a row", quake + quake, 0, 2, 2},
        {"past the last", click + quake, 5, 5, 0},
    };
    for (const Case& c : cases) {
        LoadObjects({{"o/q.xml", ObjectXml("q", "t", c.states)}});
        CWorldObject* o = g_worldObjectManager.CreateObject("q", 0, Field(0, 0, 9, 9), 0, false);
        ASSERT_NE(o, nullptr) << c.name;
        game.log.clear();
        o->SetState(c.set);
        EXPECT_EQ(o->state_index, c.index) << c.name;
        int shakes = 0;
        for (const std::string& line : game.log)
            if (line.rfind("shake ", 0) == 0) {
                ++shakes;
                EXPECT_EQ(line, "shake 4.000000") << c.name;
            }
        EXPECT_EQ(shakes, c.shakes) << c.name;
        g_worldObjectManager.Reset();
    }
}

TEST_F(WorldActivation, LayoutStartsLoopedSoundsOnce) {
    DeclareSounds({"hum"});
    LoadObjects(
        {{"o/a.xml", ObjectXml("a", "t", State("<sound_fx>hum</sound_fx><loop_sound>1</loop_sound>"))}});
    THOScene scene;
    TWorldField field;
    field.rect = {0, 0, 100, 100};
    THOObject placed;
    placed.name = "a";
    placed.type = 0;
    placed.position = qelVector(5, 6);
    field.objects = {placed, placed};
    field.objects[1].name = "missing";
    scene.fields.push_back(field);
    ApplyScene(scene, nullptr);
    EXPECT_EQ(Plays("hum"), 1u);
    ASSERT_EQ(g_worldObjectManager.fields.size(), 1u);
    ASSERT_EQ(g_worldObjectManager.fields.begin()->second.objects.size(), 1u);
    // It plays on a channel that loops until the object stops it.
    const int channel = (*g_worldObjectManager.fields.begin()->second.objects.begin())->loop_channel;
    ASSERT_GT(channel, 0);
    EXPECT_NE(mediatest::Mixer().channels[static_cast<uint32_t>(channel)].flags, 0u) << "looping";
}

TEST_F(WorldActivation, ReleasingOneObjectKeepsTheSharedMediaOfItsSiblings) {
    DeclareLights({"glow"});
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", State("<LightTypeTemplate>glow</LightTypeTemplate>"))}});
    // Without resources no light is made; the light is created when the description is filed.
    TObjectDesc* desc = g_worldObjectManager.GetDesc("a");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(g_lightsManager.Lights().size(), 1u);
    TLightInstance* light = desc->runtime[0].light;
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(g_lightsManager.Lights().count(light));
    TActiveWorldField* f = Field(0, 0, 9, 9);
    CWorldObject* first = g_worldObjectManager.CreateObject("a", 0, f, 0, false);
    CWorldObject* second = g_worldObjectManager.CreateObject("a", 0, f, 0, false);
    EXPECT_EQ(desc->users, 2);
    g_worldObjectManager.DeleteObject(first);
    EXPECT_EQ(desc->runtime[0].light, light);
    EXPECT_TRUE(g_lightsManager.Lights().count(light));
    // The light stays with the description: objects made after the last one went still have it.
    g_worldObjectManager.DeleteObject(second);
    EXPECT_EQ(desc->runtime[0].light, light);
    EXPECT_TRUE(g_lightsManager.Lights().count(light));
    CWorldObject* later = g_worldObjectManager.CreateObject("a", 0, f, 0, false);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetDesc(), desc);
    EXPECT_EQ(desc->runtime[0].light, light);
    g_worldObjectManager.DeleteObject(later);
    EXPECT_EQ(g_lightsManager.Lights().size(), 1u) << "made once";
    // It goes with the description.
    g_worldObjectManager.Reset();
    EXPECT_TRUE(g_lightsManager.Lights().empty());
}

TEST_F(WorldActivation, MovieObjectsGiveTheirMovieBackThroughTheManager) {
    DeclareMovies({"movie_a", "movie_b"});
    TActiveWorldField* f = Field(0, 0, 9, 9);
    CWorldObject* movie = g_worldObjectManager.CreateObject("movie_a", 3, f, 2, false);
    CWorldObject* released = g_worldObjectManager.CreateObject("movie_b", 3, f, 2, false);
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 2u);
    released->Release();
    EXPECT_EQ(g_VarlinMovieManager.FindLiveMovie("movie_b"), nullptr);
    EXPECT_NE(g_VarlinMovieManager.FindLiveMovie("movie_a"), nullptr);
    // Released once: deleting the object gives nothing back a second time.
    g_worldObjectManager.DeleteAllObjects();
    EXPECT_EQ(g_VarlinMovieManager.FindLiveMovie("movie_a"), nullptr);
    EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 0u);
}

// ---- state events ----

using WorldStateEvents = WorldTest;

TEST_F(WorldStateEvents, EventsActivateWaitingObjectsOnce) {
    std::string waiter =
        State("<event>END_MOVIE</event><event_parameters>movie_x</event_parameters>") + State("");
    std::string iterate =
        State("<event>ITERATE_OBJECT</event><event_parameters>door|2</event_parameters>") + State("");
    std::string lower =
        State("<event>end_movie</event><event_parameters>movie_x</event_parameters>") + State("");
    LoadObjects({{"o/w.xml", ObjectXml("w", "t", waiter)},
                 {"o/i.xml", ObjectXml("i", "t", iterate)},
                 {"o/l.xml", ObjectXml("l", "t", lower)},
                 {"o/door.xml", ObjectXml("door", "t", State("") + State("") + State("") + State(""))}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f = Field(0, 0, 9, 9);
    CWorldObject* w1 = m.CreateObject("w", 0, f, 0, false);
    CWorldObject* w2 = m.CreateObject("w", 0, f, 0, false);
    CWorldObject* gone = m.CreateObject("w", 0, f, 0, false);
    CWorldObject* it = m.CreateObject("i", 0, f, 0, false);
    CWorldObject* low = m.CreateObject("l", 0, f, 0, false);
    CWorldObject* door = m.CreateObject("door", 0, f, 0, false);
    for (CWorldObject* o : {w1, w2, gone, it, low, door})
        o->PrepareStates();
    EXPECT_EQ(m.StateEventWaiters(1, "movie_x", ""), 3u);
    m.DeleteObject(gone);
    EXPECT_EQ(m.StateEventWaiters(1, "movie_x", ""), 2u);

    m.FireStateEvent(1, "movie_y", "");
    m.FireStateEvent(0, "movie_x", "");
    EXPECT_EQ(w1->state_index, 0);
    m.FireStateEvent(1, "movie_x", "");
    EXPECT_EQ(w1->state_index, 1);
    EXPECT_EQ(w2->state_index, 1);
    EXPECT_EQ(low->state_index, 0);
    m.FireStateEvent(1, "movie_x", "");
    EXPECT_EQ(w1->state_index, 1);

    // Reaching state 2 by being set there does not count; reaching it by activation does, once.
    door->SetState(2);
    EXPECT_EQ(it->state_index, 0);
    door->SetState(0);
    door->ActivateState();
    EXPECT_EQ(it->state_index, 0);
    door->ActivateState();
    EXPECT_EQ(it->state_index, 1);
    door->ActivateState();
    EXPECT_EQ(it->state_index, 1);
}

TEST_F(WorldStateEvents, ActivationsMayFireAndReleaseDuringAFiring) {
    // a waits for movie_m; activating a moves a to state 1 and fires ITERATE_OBJECT a|1, on which b
    // waits; b's activation fires b|1, on which c waits. One firing runs the whole chain.
    LoadObjects({{"o/a.xml", ObjectXml("a", "t",
                                       State("<event>BEGIN_MOVIE</event><event_parameters>movie_m"
                                             "</event_parameters>") +
                                           State(""))},
                 {"o/b.xml", ObjectXml("b", "t",
                                       State("<event>ITERATE_OBJECT</event><event_parameters>a|1"
                                             "</event_parameters>") +
                                           State(""))},
                 {"o/c.xml", ObjectXml("c", "t",
                                       State("<event>ITERATE_OBJECT</event><event_parameters>b|1"
                                             "</event_parameters>") +
                                           State(""))}});
    CWorldObjectManager& m = g_worldObjectManager;
    TActiveWorldField* f = Field(0, 0, 9, 9);
    CWorldObject* a = m.CreateObject("a", 0, f, 0, false);
    CWorldObject* b = m.CreateObject("b", 0, f, 0, false);
    CWorldObject* c = m.CreateObject("c", 0, f, 0, false);
    for (CWorldObject* o : {a, b, c})
        o->PrepareStates();
    game.current = GameToken(1);
    game.log.clear();
    m.FireStateEvent(0, "movie_m", "");
    EXPECT_EQ(a->state_index, 1);
    EXPECT_EQ(b->state_index, 1);
    EXPECT_EQ(c->state_index, 1);
    EXPECT_EQ(game.log.size(), 3u); // each activation told the game first
    EXPECT_EQ(m.StateEventWaiters(2, "a", "1"), 0u);
}

// ---- polygons ----

VMPolygon Poly(std::initializer_list<std::pair<float, float>> points) {
    VMPolygon p;
    for (auto [x, y] : points)
        p.AddPoint(x, y);
    return p;
}

TEST(WorldPolygons, ContainsPointUsesTheBoxAndTheHalfOpenRule) {
    VMPolygon square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    VMPolygon triangle = Poly({{0, 0}, {10, 0}, {0, 10}});
    struct Case {
        const VMPolygon* p;
        float x, y;
        bool inside;
    } cases[] = {{&square, 5, 5, true},   {&square, 5, 0, true},    {&square, 5, 10, false},
                 {&square, 10, 5, true},  {&square, 0, 5, false},   {&square, 11, 5, false},
                 {&triangle, 2, 2, true}, {&triangle, 8, 8, false}, {&triangle, -1, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ContainsPoint(*c.p, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(WorldPolygons, SegmentsAndPolygonsIntersect) {
    qelVector out;
    EXPECT_TRUE(IntersectSegments(0, 0, 10, 10, 0, 10, 10, 0, &out));
    EXPECT_EQ(out, qelVector(5, 5));
    EXPECT_FALSE(IntersectSegments(0, 0, 10, 0, 0, 1, 10, 1, &out));
    EXPECT_FALSE(IntersectSegments(0, 0, 1, 1, 3, 0, 2, 1, &out));

    VMPolygon a = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    VMPolygon touching = Poly({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
    VMPolygon inside = Poly({{2, 2}, {4, 2}, {4, 4}});
    EXPECT_FALSE(Intersects(a, touching, &out, true, nullptr));
    EXPECT_TRUE(Intersects(a, inside, &out, false, nullptr));
    EXPECT_EQ(out, qelVector(2, 2));
    // A cross: no corner inside the other, the edges cross.
    VMPolygon bar = Poly({{-5, 4}, {15, 4}, {15, 6}, {-5, 6}});
    EXPECT_FALSE(Intersects(a, bar, &out, false, nullptr));
    EXPECT_TRUE(Intersects(a, bar, &out, true, nullptr));
    EXPECT_EQ(out, qelVector(10, 4));
    qelVector reference(0, 6);
    EXPECT_TRUE(Intersects(a, bar, &out, true, &reference));
    EXPECT_EQ(out, qelVector(10, 6)); // the nearest crossing, found after (10, 4)
}

} // namespace
