// Circle slots and their open positions, the finished game's object lists, and the global-object counters
// with their profile text.
#include "controller/circles.h"
#include "controller/global_object_counters.h"
#include "engine/qel_font.h"
#include "fixtures/engine_fixture.h"
#include "media/animation_manager.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test its own directory on disk. The process id keeps parallel test runs apart and the
// counter keeps folders within one run apart, so the fixed file names used below can't collide.
// The directory and everything in it go with the object.
class TempFolder {
public:
    TempFolder() {
        path = fs::temp_directory_path() /
               ("qel_circles_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~TempFolder() {
        // The overload with an error code is used because a destructor must not throw; a folder
        // that can't be deleted is left behind without failing the test.
        std::error_code error;
        fs::remove_all(path, error);
    }
    // Writing the same name again replaces the old text. The stream is a temporary that closes at
    // the end of its statement, so the file is complete before its path is returned.
    std::string Write(const std::string& name, const std::string& text) const {
        const fs::path file = path / name;
        std::ofstream(file) << text;
        return file.string();
    }
    fs::path path;
    static inline int counter = 0;
};

// The size attribute is taken from the list itself, so the declared count and the number of
// elements agree. Coordinates are written with six decimals, 100 as 100.000000.
std::string Vectors(const char* name, const std::vector<std::pair<float, float>>& points) {
    std::string text = std::string("<") + name + " size=\"" + std::to_string(points.size()) + "\">";
    for (const auto& [x, y] : points)
        text += "<qel_vector><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></qel_vector>";
    return text + "</" + name + ">";
}

// Only the random limits vary. The rest is fixed and the tests rely on it: two slots in the first
// list, one in the second, three open positions, and a delta of (5, -2).
std::string CirclesText(float minWait, float maxWait, float minPlay, float maxPlay) {
    return "<Circles_desc><Circle_Light1>none1</Circle_Light1><Circle_Light2>none2</Circle_Light2>"
           "<Circle_Open>none3</Circle_Open><min_random_limit_wait>" +
           std::to_string(minWait) + "</min_random_limit_wait><max_random_limit_wait>" +
           std::to_string(maxWait) + "</max_random_limit_wait><min_random_limit_play>" +
           std::to_string(minPlay) + "</min_random_limit_play><max_random_limit_play>" +
           std::to_string(maxPlay) +
           "</max_random_limit_play><counters_delta><x>5</x><y>-2</y></counters_delta>" +
           Vectors("Circles1_pos", {{1, 1}, {2, 2}}) + Vectors("Circles2_pos", {{3, 3}}) +
           Vectors("Open_Pos", {{100, 200}, {300, 400}, {500, 600}}) + "</Circles_desc>";
}

// The circles live as long as the fixture, past TearDown, so they are cleared by hand while the
// animation manager and the engine still exist. The engine starts first and ends last.
class CirclesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_AnimationManager.Reset();
    }
    void TearDown() override {
        circles.Clear();
        g_AnimationManager.Reset();
        EngineTest::TearDown();
    }
    TempFolder folder;
    CCircles circles;
};

TEST_F(CirclesTest, LoadMakesOneDarkSlotPerPositionWithWholeWaits) {
    ASSERT_TRUE(circles.Load(folder.Write("Circles.xml", CirclesText(2.9f, 4.9f, 1.0f, 1.0f)).c_str()));
    EXPECT_EQ(circles.lights1.size(), 2u);
    EXPECT_EQ(circles.lights2.size(), 1u);
    ASSERT_EQ(circles.open.size(), 3u);
    // The XML holds no value for this delay; 3 is what a load sets by itself.
    EXPECT_FLOAT_EQ(circles.openDelay, 3.0f);
    std::set<float> waits;
    // The waits are random, so one load proves little. Forty loads of six slots give 240 draws,
    // enough for 2, 3 and 4 each to turn up. The set then shows that limits of 2.9 and 4.9 yield
    // whole numbers only, with both 2 and 4 reachable.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(circles.Load(folder.Write("Circles.xml", CirclesText(2.9f, 4.9f, 1.0f, 1.0f)).c_str()));
        for (const auto* list : {&circles.lights1, &circles.lights2, &circles.open})
            for (const TCircleSlot& slot : *list) {
                EXPECT_EQ(slot.state, 1);
                EXPECT_FLOAT_EQ(slot.alpha, 255.0f);
                EXPECT_EQ(slot.animation, -1) << "unknown animations give no instance";
                waits.insert(slot.timer);
            }
    }
    EXPECT_EQ(waits, (std::set<float>{2.0f, 3.0f, 4.0f}));
    EXPECT_FLOAT_EQ(circles.lights1[1].pos.x, 2.0f);
}

TEST_F(CirclesTest, FailedLoadKeepsTheOldSlotsAndRestartsTheDelay) {
    ASSERT_TRUE(circles.Load(folder.Write("Circles.xml", CirclesText(1, 1, 1, 1)).c_str()));
    // Moved off its starting value so that the restart to 3 can be seen.
    circles.openDelay = 0.5f;
    // Three ways to fail: an empty path, a readable file with the wrong root element, and a file
    // that doesn't exist.
    for (const std::string& path :
         {std::string(), folder.Write("other.xml", "<Other/>"), (folder.path / "missing.xml").string()}) {
        EXPECT_FALSE(circles.Load(path.c_str())) << path;
        EXPECT_EQ(circles.open.size(), 3u);
        EXPECT_FLOAT_EQ(circles.openDelay, 3.0f);
    }
}

TEST_F(CirclesTest, LightsBlinkBetweenTheirWaitAndPlayTimes) {
    ASSERT_TRUE(circles.Load(folder.Write("Circles.xml", CirclesText(2.0f, 2.0f, 5.0f, 5.0f)).c_str()));
    // Taken after the load, since loading builds the slots anew.
    TCircleSlot& slot = circles.lights1[0];
    // A tenth of a second at 500 a second takes 50 off the starting 255.
    circles.Update(0.1f, false);
    EXPECT_FLOAT_EQ(slot.alpha, 205.0f) << "dark: alpha falls at 500 a second";
    // Together with the first step this uses up the wait of 2 exactly, so the slot changes state
    // and takes its play time of 5 as the new timer.
    circles.Update(1.9f, false);
    EXPECT_EQ(slot.state, 0);
    EXPECT_FLOAT_EQ(slot.timer, 5.0f);
    // Reaching 50 shows that alpha had stopped at 0: the previous step alone would have taken off
    // 950.
    circles.Update(0.1f, false);
    EXPECT_FLOAT_EQ(slot.alpha, 50.0f);
    circles.Update(4.9f, false);
    EXPECT_EQ(slot.state, 1);
    EXPECT_FLOAT_EQ(slot.timer, 2.0f);
}

TEST_F(CirclesTest, OpenDelayRunsOnlyWithoutDialogs) {
    ASSERT_TRUE(circles.Load(folder.Write("Circles.xml", CirclesText(1, 1, 1, 1)).c_str()));
    // The second argument tells that a dialog is open; the delay then stands still however long
    // the step is.
    circles.Update(2.0f, true);
    EXPECT_FLOAT_EQ(circles.openDelay, 3.0f);
    circles.Update(2.0f, false);
    EXPECT_FLOAT_EQ(circles.openDelay, 1.0f);
}

TEST_F(CirclesTest, OpenPositionsAddTheDeltaAndRefuseOutsideTheList) {
    ASSERT_TRUE(circles.Load(folder.Write("Circles.xml", CirclesText(1, 1, 1, 1)).c_str()));
    // Index, expected result, expected position. The first open position (100, 200) plus the delta
    // (5, -2) gives (105, 198). Index 3 is one past the end.
    const std::vector<std::tuple<int, bool, float, float>> table = {
        {0, true, 105, 198}, {2, true, 505, 598}, {3, false, -1, -1}, {-1, false, -1, -1}};
    for (const auto& [i, ok, x, y] : table) {
        // Starts at -1 so that a refused index can be seen to leave the output untouched.
        qelVector out{-1.0f, -1.0f};
        EXPECT_EQ(circles.GetOpenPosition(i, &out), ok) << i;
        EXPECT_FLOAT_EQ(out.x, x);
        EXPECT_FLOAT_EQ(out.y, y);
    }
    // The argument lists the occupied positions: slot 1 stops being free and is shown, while the
    // others stay free.
    circles.PrepareOpenCircles({1});
    EXPECT_TRUE(circles.open[0].free);
    EXPECT_FALSE(circles.open[1].free);
    EXPECT_TRUE(circles.open[2].free);
    EXPECT_TRUE(circles.open[1].shown);
}

// Stands in for the game and writes every call into one shared list, so the order across the three
// kinds of object is checked as well as the contents.
class RecordingLists : public IGameObjectLists {
public:
    std::vector<std::string> calls;
    void AddActivatedObject(int gameN, const TActivateObj& object) override {
        calls.push_back("activated " + std::to_string(gameN) + " " + object.type);
    }
    void AddIteratedObject(int gameN, const TActivateObj& object, int special) override {
        calls.push_back("iterated " + std::to_string(gameN) + " " + object.type + " " +
                        std::to_string(special));
    }
    void AddAcceptedObject(int gameN, const TActivateObj& object) override {
        calls.push_back("accepted " + std::to_string(gameN) + " " + object.type);
    }
};

TEST(GameObjectListsTest, ListsGoToTheGameInOrderOnce) {
    TGame record;
    record.activated_objects = {{"a", 1, -1}, {"b", 2, -1}};
    record.iterated_objects = {{"c", 3, 7}};
    record.accepted_objects = {{"d", 4, -1}};
    RecordingLists lists;
    ApplyGameObjectLists(&lists, &record);
    EXPECT_EQ(lists.calls,
              (std::vector<std::string>{"activated 1 a", "activated 2 b", "iterated 3 c 7", "accepted 4 d"}));
    // The count stays at 4, so the first call must leave nothing in the record to be handed over
    // again.
    ApplyGameObjectLists(&lists, &record);
    EXPECT_EQ(lists.calls.size(), 4u);
    // A null on either side must simply return; there is nothing to compare, only a crash to rule
    // out.
    ApplyGameObjectLists(nullptr, &record);
    ApplyGameObjectLists(&lists, nullptr);
}

class CountersTest : public EngineTest {
protected:
    // The fonts go before the engine does.
    void TearDown() override {
        counters.Clear();
        EngineTest::TearDown();
    }
    // The file name is fixed, so a second call in the same test overwrites the first file.
    std::string File(const std::string& objects) {
        return folder.Write("GlobalObjectFind.xml", "<Global_Objects>" + objects + "</Global_Objects>");
    }
    static std::string Object(const std::string& name, const std::string& shown, const std::string& font) {
        return "<Object><name>" + name + "</name><name_render>" + shown + "</name_render><font>" + font +
               "</font><pos_x>12.5</pos_x><pos_y>40</pos_y></Object>";
    }
    TempFolder folder;
    CGlobalObjectCounters counters;
};

TEST_F(CountersTest, EntriesNeedNameDisplayNameAndFont) {
    const std::string path = File(Object("coin", "Coins", "font.fnt") + Object("", "Nameless", "font.fnt") +
                                  Object("gem", "", "font.fnt") + Object("star", "Stars", "") +
                                  Object("key", "Schlüssel", "font.fnt"));
    // False here doesn't mean nothing was loaded. Three of the five objects each lack one required
    // text and are skipped, while coin and key are kept in file order.
    EXPECT_FALSE(counters.Load(path.c_str(), ""));
    ASSERT_EQ(counters.entries.size(), 2u);
    EXPECT_EQ(counters.entries[0].name, "coin");
    EXPECT_FLOAT_EQ(counters.entries[0].x, 12.5f);
    EXPECT_FLOAT_EQ(counters.entries[0].y, 40.0f);
    EXPECT_EQ(counters.entries[1].displayName, L"Schlüssel");
    EXPECT_TRUE(counters.Load(File(Object("coin", "Coins", "font.fnt")).c_str(), ""));
    EXPECT_FALSE(counters.Load(nullptr, ""));
    EXPECT_FALSE(counters.Load(folder.Write("other.xml", "<Other/>").c_str(), ""));
    // Unlike the circles, which keep their old slots, a failed load here leaves no entries behind.
    EXPECT_TRUE(counters.entries.empty());
}

TEST_F(CountersTest, CountsComeFromAndGoBackToTheProfileText) {
    const std::string path =
        File(Object("a", "A", "f.fnt") + Object("b", "B", "f.fnt") + Object("c", "C", "f.fnt"));
    // Saved text, expected counts, text written back. A number counts only once its closing bar is
    // there, so "3|5" gives 3 and 0. Numbers beyond the last entry are dropped, and one that is
    // unreadable or too large for an int becomes 0 without disturbing the next.
    const std::vector<std::tuple<std::string, std::vector<int>, std::string>> table = {
        {"3|5", {3, 0, 0}, "3|0|0|"},  {"3|5|", {3, 5, 0}, "3|5|0|"}, {"1|2|3|4|", {1, 2, 3}, "1|2|3|"},
        {"x|7|", {0, 7, 0}, "0|7|0|"}, {"", {0, 0, 0}, "0|0|0|"},     {"99999999999|1|", {0, 1, 0}, "0|1|0|"},
    };
    for (const auto& [text, counts, saved] : table) {
        SCOPED_TRACE(text);
        // The same counters are loaded again for each row, so counts from the previous row must
        // not carry over: the empty text follows 0, 7, 0 and still gives zeros.
        ASSERT_TRUE(counters.Load(path.c_str(), text));
        ASSERT_EQ(counters.entries.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(counters.entries[i].count, counts[i]);
        EXPECT_EQ(counters.CounterText(), saved);
    }
}

TEST_F(CirclesTest, DemoCirclesLoad) {
    // The macro is joined to the path as adjacent string literals, so it has to end with a
    // separator itself.
    ASSERT_TRUE(circles.Load(QEL_DEMO_DATA_DIR "Data/Scripts/Game/Circles.xml"));
    EXPECT_EQ(circles.lights1.size(), 2u);
    EXPECT_EQ(circles.lights2.size(), 2u);
    EXPECT_EQ(circles.open.size(), 3u);
}

TEST_F(CountersTest, DemoCountersLoad) {
    EXPECT_TRUE(counters.Load(QEL_DEMO_DATA_DIR "Data/Scripts/Global_Object/GlobalObjectFind.xml", "2|"));
    // The golden feathers alone: the play screen's money stands where a second counter could.
    ASSERT_EQ(counters.entries.size(), 1u);
    EXPECT_EQ(counters.entries[0].name, "golden_feather");
    EXPECT_EQ(counters.entries[0].count, 2);
}

} // namespace
