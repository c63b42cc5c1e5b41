// Scene description files: round trip of a game's object state, the empty form, root names, global
// objects, named counters and sub-location dependencies.
#include "fixtures/guarded_bytes.h"
#include "schemas/locations.h"
#include "world/scene_description.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using WorldSceneFiles = WorldTest;

// Two objects in one field: a type 0 object that carries every optional state element, and a type
// 3 object that leaves most of them out. StateOfAGameRoundTrips repeats these numbers in its
// assertions and RootNames counts the one field and two objects, so a change here has to be made
// there too.
const char* kLayout =
    "<Scene><fields><field><index>7</index><rect><left>0</left><top>0</top><right>100</right>"
    "<bottom>80</bottom></rect><objects>"
    "<object><name>a</name><click_type>2</click_type><layer>3</layer><position><x>10</x><y>20</y>"
    "</position><rotation>0.5</rotation><hide>1</hide><type>0</type><hide_type>1</hide_type>"
    "<receiver_mutex>4</receiver_mutex><inventory_obj>inv</inventory_obj>"
    "<current_state>1</current_state></object>"
    "<object><name>movie_m</name><position><x>1</x><y>2</y></position><rotation>0</rotation>"
    "<hide>0</hide><type>3</type></object>"
    "</objects></field></fields></Scene>";

// A written scene with the objects of each field in a fixed order: a field keeps its objects ordered by
// identity, which differs from one run of objects to the next.
std::string WithObjectsSorted(const std::string& text) {
    // Text outside the objects is copied unchanged and each run of neighbouring objects is sorted
    // by itself. A run ends at the first thing that is not an object, such as the end of the list,
    // so no object can move into another field.
    std::string out;
    size_t at = 0;
    while (true) {
        const size_t first = text.find("<object>", at);
        if (first == std::string::npos)
            break;
        out += text.substr(at, first - at);
        std::vector<std::string> objects;
        size_t next = first;
        // The 8 is the length of the opening tag. At the end of the text the comparison sees an
        // empty piece, which is unequal, so the loop ends there too.
        while (text.compare(next, 8, "<object>") == 0) {
            const size_t end = text.find("</object>", next);
            // An object that is never closed gives the whole input back unsorted.
            if (end == std::string::npos)
                return text;
            // The closing tag is 9 characters long, so end + 9 is the first position after the
            // object.
            objects.push_back(text.substr(next, end + 9 - next));
            next = text.find_first_not_of(" \n", end + 9);
            // With only blanks left the search gives npos, and comparing from a position beyond
            // the size would throw. The size itself is still a valid start.
            if (next == std::string::npos)
                next = text.size();
        }
        std::sort(objects.begin(), objects.end());
        // The blanks that stood between objects are replaced by one newline after each, so a
        // result is only comparable with another text that has also been through this function.
        for (const std::string& object : objects)
            out += object + "\n";
        // At least one object was consumed, so the outer search moves forward on each pass and
        // must end.
        at = next;
    }
    return out + text.substr(at);
}

TEST_F(WorldSceneFiles, StateOfAGameRoundTrips) {
    DeclareMovies({"movie_m"});
    // Both names in the layout are declared before it is applied. With two states the saved index
    // 1 lies below the upper limit, so it is restored unchanged.
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", State("") + State(""))}});
    ASSERT_TRUE(ApplySceneDescription(kLayout, nullptr));
    ASSERT_EQ(g_worldObjectManager.fields.size(), 1u);
    char* text = nullptr;
    ASSERT_TRUE(SceneDescriptionToText(&text, nullptr));
    // The writer hands over an array that the caller has to free with delete[]; the copy in first
    // outlives it.
    std::unique_ptr<char[]> owned(text);
    std::string first = text;
    EXPECT_NE(first.find("<name>movie_m</name>"), std::string::npos);

    // Applying the written state to a fresh set of fields gives the same text again.
    g_worldObjectManager.DeleteAllObjects();
    ASSERT_TRUE(ApplySceneDescription(first.c_str(), nullptr));
    char* again = nullptr;
    ASSERT_TRUE(SceneDescriptionToText(&again, nullptr));
    std::unique_ptr<char[]> ownedAgain(again);
    EXPECT_EQ(WithObjectsSorted(again), WithObjectsSorted(first));
    EXPECT_NE(WithObjectsSorted(first).find("<name>movie_m</name>"), std::string::npos);

    THOObject record;
    CWorldObject* o = nullptr;
    // The type 0 object is picked by kind, not by position, because the field also holds the movie
    // object of type 3.
    for (CWorldObject* candidate : g_worldObjectManager.fields.begin()->second.objects)
        if (candidate->kind == 0)
            o = candidate;
    ASSERT_NE(o, nullptr);
    // This object comes from the second application, so the values below have been read from the
    // layout, written out and read again.
    CaptureObjectState(record, o);
    EXPECT_EQ(record.name, "a");
    EXPECT_EQ(record.position, qelVector(10, 20));
    EXPECT_FLOAT_EQ(record.rotation, 0.5f);
    EXPECT_TRUE(record.hide);
    EXPECT_EQ(record.hide_type, 1);
    EXPECT_EQ(record.receiver_mutex, 4);
    EXPECT_EQ(record.click_type, 2);
    EXPECT_EQ(record.layer, 3);
    EXPECT_EQ(record.current_state, 1);
    EXPECT_EQ(record.inventory_obj, "inv");
    EXPECT_EQ(record.desc, o->GetDesc());
    THOObject untouched;
    untouched.name = "keep";
    // Without an object to capture, the record keeps what it held.
    CaptureObjectState(untouched, nullptr);
    EXPECT_EQ(untouched.name, "keep");
}

TEST_F(WorldSceneFiles, AWrittenSceneListsEachFieldsObjectsInTheOrderTheyWereMade) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", State(""))}});
    // Six objects of one description, told apart by their places 1 to 6.
    std::string layout = "<Scene><fields><field><index>7</index><rect><left>0</left><top>0</top>"
                         "<right>100</right><bottom>80</bottom></rect><objects>";
    // The x coordinate serves as the object's label. It has to stay a single digit, since the
    // check below reads one character per object.
    for (int x = 1; x <= 6; ++x)
        layout += "<object><name>a</name><position><x>" + std::to_string(x) +
                  "</x><y>0</y></position><rotation>0</rotation><hide>0</hide><type>0</type></object>";
    layout += "</objects></field></fields></Scene>";
    // Writes the current scene and returns the first digit of each x in written order, so objects
    // at 1, 2 and 3 give "123".
    auto places = [] {
        char* text = nullptr;
        EXPECT_TRUE(SceneDescriptionToText(&text, nullptr));
        std::unique_ptr<char[]> owned(text);
        // A failed EXPECT does not stop the lambda, so a null text becomes an empty string here
        // instead of being dereferenced.
        std::string written = text ? text : "";
        std::string order;
        for (size_t at = written.find("<x>"); at != std::string::npos; at = written.find("<x>", at + 1))
            order += written[at + 3];
        return order;
    };
    ASSERT_TRUE(ApplySceneDescription(layout.c_str(), nullptr));
    EXPECT_EQ(places(), "123456");
    // Made again where the first ones stood (freed memory is handed out again, often last freed first),
    // they are still listed as the layout made them.
    for (int round = 0; round < 3; ++round) {
        g_worldObjectManager.DeleteAllObjects();
        ASSERT_TRUE(ApplySceneDescription(layout.c_str(), nullptr));
        EXPECT_EQ(places(), "123456") << round;
    }
}

// A saved index is clamped to the range from 0 to the number of states. With two states, 3 and the
// largest int both become 2, while -1 and the smallest int become 0. The limit 2 is itself
// allowed, although it is one past the last state counted from zero.
TEST_F(WorldSceneFiles, SavedStateIndexesAreKeptInsideTheStates) {
    LoadObjects(
        {{"o/a.xml", ObjectXml("a", "t", State("<mode>Click</mode>") + State("<mode>Click</mode>"))}});
    struct Case {
        const char* saved;
        int index;
    } cases[] = {{"1", 1}, {"2", 2}, {"3", 2}, {"2147483647", 2}, {"-1", 0}, {"-2147483648", 0}};
    for (const Case& c : cases) {
        const std::string text =
            "<Scene><fields><field><index>1</index><rect><left>0</left><top>0</top><right>9</right>"
            "<bottom>9</bottom></rect><objects><object><name>a</name><position><x>1</x><y>2</y></position>"
            "<rotation>0</rotation><hide>0</hide><type>0</type><current_state>" +
            std::string(c.saved) + "</current_state></object></objects></field></fields></Scene>";
        ASSERT_TRUE(ApplySceneDescription(text.c_str(), nullptr)) << c.saved;
        ASSERT_EQ(g_worldObjectManager.fields.size(), 1u) << c.saved;
        ASSERT_EQ(g_worldObjectManager.fields.begin()->second.objects.size(), 1u) << c.saved;
        CWorldObject* o = *g_worldObjectManager.fields.begin()->second.objects.begin();
        EXPECT_EQ(o->state_index, c.index) << c.saved;
        // Moving on from the restored state counts up from there.
        o->ActivateState();
        // Activation does not apply that limit again: a saved 3 is restored as 2 and then goes on
        // to 3.
        EXPECT_EQ(o->state_index, c.index + 1) << c.saved;
        // The size checks above expect exactly one field and one object, so each case has to start
        // with an empty manager.
        g_worldObjectManager.DeleteAllObjects();
    }
}

// Restoring is all or nothing: one unreadable object or field refuses the whole scene, even when
// everything before it was complete.
TEST_F(WorldSceneFiles, AStateThatCannotBeReadWholeRestoresNothing) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", State(""))}});
    const std::string object = "<object><name>a</name><position><x>1</x><y>2</y></position>"
                               "<rotation>0</rotation><hide>0</hide><type>0</type></object>";
    // This differs from the complete object by one missing element, as does the next one, so a
    // refusal can only come from that element.
    const std::string noRotation = "<object><name>a</name><position><x>1</x><y>2</y></position>"
                                   "<hide>0</hide><type>0</type></object>";
    const std::string noY = "<object><name>a</name><position><x>1</x></position>"
                            "<rotation>0</rotation><hide>0</hide><type>0</type></object>";
    auto field = [](int index, const std::string& objects) {
        return "<field><index>" + std::to_string(index) +
               "</index><rect><left>0</left><top>0</top><right>9</right><bottom>9</bottom></rect><objects>" +
               objects + "</objects></field>";
    };
    struct Case {
        const char* name;
        std::string fields;
        // Tells both whether the read succeeds and whether fields exist afterwards. Each accepted
        // case has exactly two fields, which the count of 2 below relies on.
        bool ok;
    } cases[] = {
        {"whole", field(1, object + object) + field(2, object), true},
        {"a field without objects",
         field(1, "") + "<field><index>2</index><rect><left>0</left><top>0</top>"
                        "<right>9</right><bottom>9</bottom></rect></field>",
         true},
        {"an object without its rotation", field(1, object + noRotation) + field(2, object), false},
        {"an object of a later field without its rotation", field(1, object) + field(2, noRotation), false},
        {"a position without its y", field(1, noY), false},
        {"a field without its rectangle", field(1, object) + "<field><index>2</index></field>", false},
    };
    // The process id keeps test processes running at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("qel_world_bad_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        const std::string text = "<Scene><fields>" + c.fields + "</fields></Scene>";
        EXPECT_EQ(ApplySceneDescription(text.c_str(), nullptr), c.ok) << c.name;
        EXPECT_EQ(g_worldObjectManager.fields.empty(), !c.ok) << c.name;
        g_worldObjectManager.DeleteAllObjects();

        // Read from a file into a record: a failed read leaves the record as it was.
        const std::string path = (dir / "scene.xml").string();
        // The temporary stream closes at the end of this statement, so the text is fully on disk
        // before it is read.
        std::ofstream(path, std::ios::trunc) << text;
        THOScene scene;
        // Five blank fields mark the record. Afterwards 5 means it was left alone and 2 means its
        // contents were replaced; appending would have given 7.
        scene.fields.resize(5);
        EXPECT_EQ(LoadSceneDescription(path.c_str(), &scene, nullptr), c.ok) << c.name;
        EXPECT_EQ(scene.fields.size(), c.ok ? 2u : 5u) << c.name;
        // Applied from a file: nothing is made.
        EXPECT_EQ(LoadSceneDescription(path.c_str(), nullptr, nullptr), c.ok) << c.name;
        EXPECT_EQ(g_worldObjectManager.fields.empty(), !c.ok) << c.name;
        g_worldObjectManager.DeleteAllObjects();
    }
    std::filesystem::remove_all(dir);
}

// Each loader accepts only its own root element, spelled in the right case, and a null text, a
// cut-off tag or a null destination makes the call return false.
TEST_F(WorldSceneFiles, RootNames) {
    EXPECT_FALSE(ApplySceneDescription(nullptr, nullptr));
    EXPECT_FALSE(ApplySceneDescription("<scene />", nullptr));
    EXPECT_FALSE(ApplySceneDescription("<Scene", nullptr));

    auto dir = std::filesystem::temp_directory_path() / ("qel_world_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string lower = (dir / "lower.xml").string(), good = (dir / "good.xml").string();
    std::ofstream(lower) << "<scene><fields /></scene>";
    std::ofstream(good) << kLayout;
    THOScene scene;
    EXPECT_FALSE(LoadSceneDescription(lower.c_str(), &scene, nullptr));
    EXPECT_TRUE(LoadSceneDescription(good.c_str(), &scene, nullptr));
    ASSERT_EQ(scene.fields.size(), 1u);
    EXPECT_EQ(scene.fields[0].objects.size(), 2u);
    EXPECT_TRUE(g_worldObjectManager.fields.empty()); // read into the record, not applied
    TGlobalMapDesc room;
    std::ofstream((dir / "room.xml").string()) << "<Room><room_id>3</room_id></Room>";
    // A scene file is refused as a room, and further down a room file is refused as a map.
    EXPECT_FALSE(LoadRoomFile(&room, good.c_str()));
    EXPECT_FALSE(LoadRoomFile(nullptr, (dir / "room.xml").string().c_str()));
    TGlobalRoomDesc map;
    EXPECT_FALSE(LoadMapFile(&map, (dir / "room.xml").string().c_str()));
    std::filesystem::remove_all(dir);
}

// Builds balanced elements, so Nested(2) gives two opening tags and then two closing ones. A
// refusal is therefore due to the depth and not to a missing end tag.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    return text;
}

TEST_F(WorldSceneFiles, HostileDescriptionsAndSceneTextsAreRefusedWithoutHarm) {
    auto dir = std::filesystem::temp_directory_path() / ("qel_world_hostile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The log has to be redirected before anything is loaded, because the checks below look in it
    // for the names of the refused files.
    engine->logFile = (dir / "log.txt").string();
    // Reads the file anew on each call, so a later call also sees lines added since the previous
    // one.
    auto log = [&] {
        std::ifstream in(dir / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // An object description nested 100,000 deep beside a good one: only the good one loads.
    LoadObjects({{"o/deep.xml", "<Object>" + Nested(100000) + "</Object>"},
                 {"o/a.xml", ObjectXml("a", "t", State(""))}});
    EXPECT_EQ(g_worldObjectManager.AllDescs().size(), 1u);
    EXPECT_NE(g_worldObjectManager.GetDesc("a"), nullptr);
    EXPECT_NE(log().find("o/deep.xml"), std::string::npos) << log();

    // Saved scene texts: nested 100,000 deep, or ending inside a multi-byte sequence right at the end of
    // readable memory.
    const std::string deepScene = "<?xml version=\"1.0\" ?><Scene>" + Nested(100000) + "</Scene>";
    EXPECT_FALSE(ApplySceneDescription(deepScene.c_str(), nullptr));
    // The byte F0 announces a four-byte sequence and E2 a three-byte one, but the text stops after
    // one and two bytes.
    for (const char* text : {"<?xml><Scene>\xF0", "<?xml version=\"1.0\" ?><Scene><fields>\xE2\x82"}) {
        // The added 1 keeps the terminating zero as the last byte. A reader that advanced by the
        // announced length would step over that zero: E2 82 plus the terminator already makes
        // three bytes.
        CGuardedBytes bytes(std::string_view(text, std::strlen(text) + 1));
        EXPECT_FALSE(ApplySceneDescription(bytes.CString(), nullptr)) << text;
    }
    EXPECT_TRUE(g_worldObjectManager.fields.empty());
    const std::string deepFile = (dir / "deep_scene.xml").string();
    std::ofstream(deepFile) << deepScene;
    THOScene scene;
    EXPECT_FALSE(LoadSceneDescription(deepFile.c_str(), &scene, nullptr));
    EXPECT_NE(log().find("deep_scene.xml"), std::string::npos) << log();
    std::filesystem::remove_all(dir);
}

// Five index entries give three records: the file whose root element is spelled in another case
// and the empty entry are passed over without failing the load.
TEST_F(WorldSceneFiles, GlobalObjectsMapTheirParts) {
    Files()["g/index.xml"] =
        "<Objects><Object>g/one.xml</Object><Object>g/two.xml</Object>"
        "<Object>g/wrong.xml</Object><Object>g/short.xml</Object><Object></Object></Objects>";
    auto global = [](const std::string& name, const std::string& parts, const std::string& rest) {
        return "<global_object><name>" + name + "</name><name_desc>d</name_desc><parts>" + parts +
               "</parts>" + rest + "</global_object>";
    };
    Files()["g/one.xml"] = global("one", "<action>a</action><action>b</action>",
                                  "<sprite>s</sprite><desc>x</desc>"
                                  "<scores>5</scores>");
    // Part b is listed by both "one" and "two". The lookup below expects "two", the later record.
    Files()["g/two.xml"] =
        global("two", "<action>b</action>", "<sprite>s</sprite><desc>x</desc><scores>7</scores>");
    Files()["g/wrong.xml"] = "<Global_Object><name>wrong</name></Global_Object>";
    // A record without sprite, description or scores still loads, and its scores read as 0.
    Files()["g/short.xml"] = global("short", "<action>c</action>", "");
    EXPECT_FALSE(g_worldObjectManager.LoadGlobalObjects(nullptr));
    EXPECT_FALSE(g_worldObjectManager.LoadGlobalObjects("g/none.xml"));
    ASSERT_TRUE(g_worldObjectManager.LoadGlobalObjects("g/index.xml"));
    ASSERT_EQ(g_worldObjectManager.GlobalObjects().size(), 3u);
    // Records keep the order of the index, so with the wrong file skipped "short" sits at position
    // 2.
    EXPECT_EQ(g_worldObjectManager.GlobalObjects()[2].scores, 0);

    LoadObjects({{"o/a.xml", ObjectXml("a", "t", "")},
                 {"o/b.xml", ObjectXml("b", "t", "")},
                 {"o/c.xml", ObjectXml("c", "t", "")},
                 {"o/z.xml", ObjectXml("z", "t", "")}});
    TActiveWorldField* f = Field(0, 0, 9, 9);
    struct Case {
        const char* name;
        const char* global;
    } cases[] = {{"a", "one"}, {"b", "two"}, {"c", "short"}, {"z", nullptr}};
    for (const Case& c : cases) {
        CWorldObject* o = g_worldObjectManager.CreateObject(c.name, 0, f, 0, false);
        const TGlobalObjectRecord* record = g_worldObjectManager.FindGlobalObjectOf(o);
        if (c.global) {
            ASSERT_NE(record, nullptr) << c.name;
        }
        // A missing record is turned into an empty name, which lets z, a part of nothing, go
        // through the same comparison as the others.
        EXPECT_EQ(record ? record->name : std::string(), c.global ? c.global : "") << c.name;
    }
    // Parts found earlier leave the new scene.
    g_worldObjectManager.QueueTakenObjects({{"one", {"a"}}});
    // Of the four objects only a leaves the field, and it waits in the delete queue. The object b
    // is also a part of "one" but was not listed as found, so it stays.
    EXPECT_EQ(f->objects.size(), 3u);
    EXPECT_EQ(g_worldObjectManager.deleteQueue.size(), 1u);
}

TEST(WorldCounters, NamedCountersAndDependencies) {
    auto make = [] {
        std::vector<TNamedCounter> v(4);
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i)
            v[i].name = names[i];
        return v;
    };
    auto v = make();
    // The result points into the vector that was passed in, so it is compared by address. Names
    // must match exactly: another case or a trailing space finds nothing.
    EXPECT_EQ(FindNamedCounter(v, "C"), &v[2]);
    EXPECT_EQ(FindNamedCounter(v, "c"), nullptr);
    EXPECT_EQ(FindNamedCounter(v, "C "), nullptr);
    EXPECT_EQ(v[0].values[0], 1);
    EXPECT_EQ(v[0].last, -1);

    TLocation location;
    location.Location.resize(2);
    // Only the second entry gets a dependency. It loses its default enabling and its dependency
    // state becomes 1, while the entry with an empty list stays enabled.
    location.Location[1].enable_dependes = {3};
    ApplySubLocationDependencies(location);
    EXPECT_TRUE(location.Location[0].enable_default);
    EXPECT_FALSE(location.Location[1].enable_default);
    EXPECT_EQ(location.Location[1].dependency_state, 1);
}

} // namespace
