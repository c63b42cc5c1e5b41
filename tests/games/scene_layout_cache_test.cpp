// Cached scene layouts: one read per file, the top view behind a template description, and refusals that
// leave the out record alone.
#include "fixtures/scene_layouts.h"
#include "games/scene_layout_cache.h"
#include "games_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks LoadSceneLayout through the in-memory files and their read counts: a layout is parsed
// from XML into a THOScene and later calls may be answered from a cache. That cache outlives a
// single test, so it is emptied both before and after each one; otherwise a layout kept by one
// test would change the read counts seen by the next. The tests follow a plain scene, a template
// that points to another file, and names that must be refused.
class SceneLayouts : public GamesTest {
protected:
    void SetUp() override {
        GamesTest::SetUp();
        ClearSceneLayoutCache();
    }
    void TearDown() override {
        ClearSceneLayoutCache();
        GamesTest::TearDown();
    }
    // The object name goes into the XML unescaped, so it has to be plain text without markup
    // characters.
    static std::string SceneXml(const std::string& object) {
        return "<Scene><fields><field><index>1</index><rect><left>0</left><top>0</top><right>10</right>"
               "<bottom>10</bottom></rect><objects><object><name>" +
               object +
               "</name><position><x>1</x><y>2</y></position><rotation>0</rotation><hide>0</hide><type>0</"
               "type>"
               "</object></objects></field></fields></Scene>";
    }
    // A scene without fields, or with an empty first field, gives an empty string, so a failed
    // load shows up as a mismatch and not as an index out of range.
    static std::string FirstObject(const THOScene& scene) {
        if (scene.fields.empty() || scene.fields[0].objects.empty())
            return std::string();
        return scene.fields[0].objects[0].name;
    }
};

TEST_F(SceneLayouts, ReadOncePerFile) {
    Files()["games/room.xml"] = SceneXml("lamp");
    TGame record;
    record.file_name = "games/room.xml";
    THOScene first, second;
    ASSERT_TRUE(LoadSceneLayout(record, first));
    // A separate out record shows that the cached call fills in the scene itself.
    ASSERT_TRUE(LoadSceneLayout(record, second));
    EXPECT_EQ(FirstObject(first), "lamp");
    EXPECT_EQ(FirstObject(second), "lamp");
    EXPECT_EQ(ReadCount("games/room.xml"), 1);
}

TEST_F(SceneLayouts, TemplateDescriptionLeadsToItsTopView) {
    Files()["games/words.xml"] = "<TWordsDesc/>";
    Files()["games/top.xml"] = SceneXml("door");
    TGame record;
    record.file_name = "games/words.xml";
    record.path_top = "games/top.xml";
    THOScene scene;
    ASSERT_TRUE(LoadSceneLayout(record, scene));
    EXPECT_EQ(FirstObject(scene), "door");
    // Stored under the top view's name: the next call reads both files again, a game whose own file is
    // that top view is served from the cache.
    ASSERT_TRUE(LoadSceneLayout(record, scene));
    EXPECT_EQ(ReadCount("games/words.xml"), 2);
    TGame top;
    top.file_name = "games/top.xml";
    ASSERT_TRUE(LoadSceneLayout(top, scene));
    // The two calls through words.xml account for both reads; loading top.xml directly adds no
    // third.
    EXPECT_EQ(ReadCount("games/top.xml"), 2);
}

TEST_F(SceneLayouts, RefusalsLeaveTheRecordAlone) {
    Files()["games/other.xml"] = "<Serialize/>";
    // A template description is refused here because the record below has no path_top to follow.
    Files()["games/words.xml"] = "<TWordsDesc/>";
    // Both outside names do exist among the files, so their refusal comes from the name and not
    // from a missing file.
    Files()["../outside.xml"] = SceneXml("x");
    Files()["/abs/scene.xml"] = SceneXml("x");
    for (const char* name :
         {"games/missing.xml", "games/other.xml", "games/words.xml", "../outside.xml", "/abs/scene.xml"}) {
        TGame record;
        record.file_name = name;
        THOScene scene;
        // Two empty fields act as a marker: a refusal that cleared or partly filled the record
        // would change the size.
        scene.fields.resize(2);
        EXPECT_FALSE(LoadSceneLayout(record, scene)) << name;
        EXPECT_EQ(scene.fields.size(), 2u) << name;
    }
    // A count of zero means the name was turned down before the file was opened.
    EXPECT_EQ(ReadCount("../outside.xml"), 0);
    EXPECT_EQ(ReadCount("/abs/scene.xml"), 0);
}

} // namespace
