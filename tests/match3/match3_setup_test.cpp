// The match-3 game's start and rebuild as tables: the type a start ends in (the level's type, the player's
// stored choice, the types "skip_types" leaves, the gun replaced) with the buttons it leaves usable; the
// stored choice written with the saved game; every type switch and restart starting again from nothing
// found, scored or cleared; and the drawing of the cell backgrounds, the find gauges and the special-bonus
// sprites.
#include "match3_fixture.h"

#include "controller/circles.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_env.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "profiles/player_progress.h"
#include "support/shell_state.h"
#include "world/object_desc.h"

#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace {

const char* const kTypeButtons[5] = {"classic_btn", "group_btn", "spend_btn", "stretch_btn", "gun_btn"};

// Every sprite drawn, with the texture rectangle the sprite had at that moment.
class SpriteLog : public IGuiDrawRecorder {
public:
    struct TDraw {
        const qelSprite* sprite;
        float x, y;
        float ty, th;
    };
    std::vector<TDraw> draws;
    void OnDraw(const TGuiDrawRecord& record) override {
        if (record.kind == TGuiDrawRecord::Sprite && record.sprite)
            draws.push_back({record.sprite, record.x, record.y, record.sprite->ty, record.sprite->height});
    }
};

class Setup : public Match3Test {
protected:
    void SetUp() override {
        Match3Test::SetUp();
        g_GuiManager.Reset();
        MakeProfile(0);
        g_MiniGameSpriteSource = [this](const std::string& name) -> qelSprite* {
            auto it = sprites.find(name);
            return it == sprites.end() ? nullptr : it->second.get();
        };
    }
    void TearDown() override {
        board.reset();
        g_GuiDrawRecorder = nullptr;
        g_MiniGameSpriteSource = nullptr;
        g_profileScreenshotRequest = false;
        sprites.clear();
        g_GuiManager.Reset();
        Match3Test::TearDown();
    }
    // A sprite without a texture under the name: enough for the drawing to be seen.
    qelSprite* Sprite(const std::string& name, float ty = 0.0f, float w = 20.0f, float h = 40.0f) {
        sprites[name] = std::make_unique<qelSprite>(nullptr, 0.0f, ty, w, h);
        return sprites[name].get();
    }
    // A fresh play screen: the five type buttons (check boxes, unless there are none) and the two turn
    // buttons, hidden and disabled until the game sets them.
    void PlayScreen(bool typeButtons) {
        board.reset();
        g_GuiManager.Reset();
        auto add = [](CBaseGui* widget, const char* name) {
            widget->name = name;
            widget->visible = false;
            widget->enabled = false;
            g_GuiManager.layers[2]->controls.push_back(widget);
        };
        if (typeButtons)
            for (const char* name : kTypeButtons)
                add(new CCheckBox, name);
        for (const char* name : {"left_rotate_btn", "right_rotate_btn"})
            add(new CButton, name);
    }
    CBaseGui* Widget(const char* name) { return g_GuiManager.FindWidget(2, name); }
    void InitGame(const std::vector<std::string>& params, LevelSpec spec = LevelSpec()) {
        if (spec.kinds.empty())
            spec.kinds = std::vector<std::string>(6, "111111");
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        board->parameters = params;
        ASSERT_TRUE(board->Init());
    }
    int* Stored() { return board ? board->StoredTypeChoice() : nullptr; }
    int& StoredOfPlayer() {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        return profile->progress.GetInventoryState(profile->progress.player_index).match3_type;
    }
    int ChipCount() const {
        int n = 0;
        for (auto* chip : board->chips)
            n += chip != nullptr;
        return n;
    }

    std::map<std::string, std::unique_ptr<qelSprite>> sprites;
};

TEST_F(Setup, TheStartingTypeFollowsTheStoredChoiceAndTheTypesOnOffer) {
    struct Case {
        const char* label;
        std::vector<std::string> params;
        int stored;                  // the player's choice before the start, -1 for none
        bool typeButtons;            // the play screen has the type buttons
        std::set<int> types;         // every type the start may end in, each reached over the seeds
        std::array<bool, 5> enabled; // classic, group, spend, stretch, gun
    } cases[] = {
        {"the level's type is stored", {"game_type:3"}, -1, true, {3}, {true, true, true, true, true}},
        {"the stored choice wins over the level's type",
         {"game_type:1"},
         2,
         true,
         {2},
         {true, true, true, true, true}},
        {"a skipped stored type gives way to an offered one",
         {"game_type:0", "skip_types:classic,spend"},
         0,
         true,
         {1, 3},
         {false, true, false, true, true}},
        {"a stored gun gives way", {"skip_types:group"}, 4, true, {0, 2, 3}, {true, false, true, true, true}},
        {"the level's gun gives way too",
         {"game_type:4"},
         -1,
         true,
         {0, 1, 2, 3},
         {true, true, true, true, true}},
        {"the gun stays when no other type is offered",
         {"skip_types:classic group spend stretch"},
         4,
         true,
         {4},
         {false, false, false, false, true}},
        {"without type buttons nothing is offered", {"game_type:4"}, -1, false, {4}, {}},
        {"turning disabled leaves the turn buttons shown",
         {"disable_rotate:1"},
         0,
         true,
         {0},
         {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        std::set<int> reached;
        const int seeds = c.types.size() > 1 ? 24 : 1;
        for (int seed = 1; seed <= seeds; ++seed) {
            PlayScreen(c.typeButtons);
            StoredOfPlayer() = c.stored;
            engine->Random_SetSeed(static_cast<uint32_t>(seed));
            InitGame(c.params);
            const int type = board->game_type;
            reached.insert(type);
            EXPECT_EQ(c.types.count(type), 1u) << c.label << ": type " << type;
            ASSERT_NE(Stored(), nullptr);
            EXPECT_EQ(*Stored(), type) << c.label << ": the type played is the one stored";
            // The board is made for the type played: the gun's starts empty.
            EXPECT_EQ(ChipCount(), type == kMatch3Gun ? 0 : board->CellCount()) << c.label;
            // A deal made for another type leaves nothing behind: the game's objects are the board's chips.
            g_worldObjectManager.Update(0.0f);
            EXPECT_EQ(static_cast<int>(g_worldObjectManager.ObjectsOf(board.get()).size()), ChipCount())
                << c.label;
            for (int t = 0; t < 5 && c.typeButtons; ++t) {
                auto* box = static_cast<CCheckBox*>(Widget(kTypeButtons[t]));
                EXPECT_EQ(box->enabled, c.enabled[static_cast<size_t>(t)])
                    << c.label << " " << kTypeButtons[t];
                EXPECT_EQ(box->checked, t == type) << c.label << " " << kTypeButtons[t];
            }
            if (seed > 1)
                continue;
            // In play the turn buttons show in every type but the gun, usable unless turning is disabled.
            ASSERT_TRUE(UntilPlaying(2000)) << c.label;
            Play(2);
            for (const char* name : {"left_rotate_btn", "right_rotate_btn"}) {
                EXPECT_EQ(Widget(name)->visible, type != kMatch3Gun) << c.label << " " << name;
                EXPECT_EQ(Widget(name)->enabled, type != kMatch3Gun && !board->disable_rotate)
                    << c.label << " " << name;
            }
        }
        EXPECT_EQ(reached, c.types) << c.label;
    }
}

TEST_F(Setup, TheStoredChoiceIsWrittenWithTheSavedGame) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    profile->progress.location_name = "Town";
    PlayScreen(true);
    InitGame({"game_type:3"});
    // What the player's saved game holds: the choice in memory is forgotten, then read back.
    auto saved = [&] {
        StoredOfPlayer() = -1;
        EXPECT_TRUE(profile->SaveOrLoadGame(true));
        return StoredOfPlayer();
    };
    EXPECT_EQ(saved(), kMatch3Stretch) << "the start writes the choice it stored";
    struct Step {
        const char* button; // null: a restart
        int type;
    } steps[] = {{"group_btn", kMatch3Group},
                 {nullptr, kMatch3Group},
                 {"gun_btn", kMatch3Gun},
                 {"classic_btn", kMatch3Classic}};
    for (const Step& s : steps) {
        ASSERT_TRUE(UntilPlaying(2000));
        board->OnGameTypeButton(s.button ? Widget(s.button) : nullptr);
        EXPECT_EQ(saved(), s.type) << (s.button ? s.button : "restart");
        EXPECT_EQ(board->game_type, s.type);
    }
}

TEST_F(Setup, EveryRebuildStartsAgainFromNothingFoundScoredOrCleared) {
    struct Case {
        const char* label;
        int from;
        const char* source; // the pressed widget's name, null for a restart
        int to;
    } cases[] = {
        {"another type's button", kMatch3Classic, "group_btn", kMatch3Group},
        {"the gun's button", kMatch3Spend, "gun_btn", kMatch3Gun},
        {"a widget that is no type button", kMatch3Stretch, "button_ok", kMatch3Classic},
        {"a restart", kMatch3Group, nullptr, kMatch3Group},
    };
    LevelSpec spec;
    spec.kinds = {"111111", "144441", "111111", "111111", "111111", "111111"};
    spec.iterations = {"000000", "033330", "000000", "000000", "000000", "000000"};
    for (const Case& c : cases) {
        PlayScreen(true);
        StoredOfPlayer() = c.from;
        InitGame({"game_accept:find_objects"}, spec);
        board->findLists[1] = {{"red", 5}};
        board->BuildFindCounters();
        ASSERT_TRUE(UntilPlaying(2000)) << c.label;
        ASSERT_EQ(board->game_type, c.from) << c.label;
        ASSERT_EQ(board->finds["red"].needed, 5) << c.label;
        // Progress made in the old board, and a save of it taken during play.
        board->saved.current_clicks = 4;
        board->score = 300;
        g_ScoreCounter.points = 300;
        g_ScoreCounter.total = 450;
        for (int column = 1; column <= 4; ++column)
            board->cell_progress[board->CellIndex(column, 1)] = 2;
        for (int i = 0; i < 3; ++i)
            board->CountFoundType("red");
        board->prompt_cells = {0, 0, 1, 0};
        board->prompt_group = {{2, 2, -1, -1}};
        board->prompt_shown = true;
        board->totalTime = 12.0f;
        board->SerializeState();
        const std::vector<CMatch3WorldObject*> before = board->chips;

        CBaseGui other;
        other.name = c.source ? c.source : "";
        CBaseGui* source = !c.source ? nullptr : Widget(c.source) ? Widget(c.source) : &other;
        board->OnGameTypeButton(source);
        EXPECT_EQ(board->game_type, c.to) << c.label;
        EXPECT_EQ(*Stored(), c.to) << c.label;
        EXPECT_EQ(board->board_phase, 1) << c.label;
        EXPECT_EQ(board->old_chips.size(), before.size()) << c.label;
        EXPECT_EQ(board->saved.current_clicks, 0) << c.label;
        EXPECT_EQ(board->score, 0) << c.label;
        EXPECT_EQ(g_ScoreCounter.points, 0) << c.label;
        EXPECT_EQ(g_ScoreCounter.total, 0) << c.label;
        EXPECT_EQ(board->totalTime, 0.0f) << c.label;
        EXPECT_EQ(board->prompt_cells, (TPromptCells{-1, -1, -1, -1})) << c.label;
        EXPECT_TRUE(board->prompt_group.empty()) << c.label;
        EXPECT_FALSE(board->prompt_shown) << c.label;
        EXPECT_EQ(board->finds["red"].found, 0) << c.label;

        // The new board comes in with every layer back and nothing found, also after the counters are
        // built again for it.
        ASSERT_TRUE(UntilPlaying(2000)) << c.label;
        for (int cell = 0; cell < board->CellCount(); ++cell)
            EXPECT_EQ(board->cell_progress[cell], 0) << c.label << " cell " << cell;
        EXPECT_EQ(board->finds["red"].found, 0) << c.label << ": no count comes back from the save";
        EXPECT_EQ(board->finds["red"].needed, 5) << c.label;
        EXPECT_EQ(board->score, 0) << c.label;
        EXPECT_EQ(ChipCount(), c.to == kMatch3Gun ? 0 : board->CellCount()) << c.label;
        for (CMatch3WorldObject* old : before)
            EXPECT_FALSE(g_worldObjectManager.ContainsObject(old)) << c.label;
    }
}

TEST_F(Setup, EachCellShowsTheBackgroundOfItsKindAndTheLayersItHasLeft) {
    struct Case {
        char kind;
        char layers;
        int cleared;          // layers already gone
        const char* expected; // the sprite drawn, empty for none
    } cases[] = {
        {'4', '1', 0, "check1"}, {'4', '3', 0, "check3"}, {'4', '5', 0, "check5"}, {'4', '6', 0, ""},
        {'4', '6', 1, "check5"}, {'4', '3', 2, "check1"}, {'4', '3', 3, "back"},   {'4', '0', 0, "back"},
        {'1', '0', 0, "back"},   {'2', '1', 0, "back"},   {'3', '2', 1, "back"},   {'5', '1', 0, "back"},
        {'8', '2', 0, "back"},   {'6', '0', 0, ""},       {'0', '0', 0, ""},
    };
    LevelSpec spec;
    spec.kinds = {""};
    spec.iterations = {""};
    for (const Case& c : cases) {
        spec.kinds[0] += c.kind;
        spec.iterations[0] += c.layers;
    }
    TWordsDesc d = LevelDesc(spec);
    d.back_counter_spt = "back";
    d.back_counter_check_spt1 = "check1";
    d.back_counter_check_spt2 = "check2";
    d.back_counter_check_spt3 = "check3";
    d.back_counter_check_spt4 = "check4";
    d.back_counter_check_spt5 = "check5";
    std::map<const qelSprite*, std::string> names;
    for (const char* name : {"back", "check1", "check2", "check3", "check4", "check5"})
        names[Sprite(name)] = name;
    ASSERT_TRUE(StartGame(d));
    const int count = static_cast<int>(std::size(cases));
    ASSERT_EQ(board->CellCount(), count);
    for (int cell = 0; cell < count; ++cell)
        board->cell_progress[cell] = cases[cell].cleared;
    // No chips: the backgrounds alone are drawn.
    board->chips.assign(static_cast<size_t>(count), nullptr);

    SpriteLog log;
    g_GuiDrawRecorder = &log;
    board->RenderAfter();
    g_GuiDrawRecorder = nullptr;
    std::vector<std::string> drawn(static_cast<size_t>(count));
    for (const SpriteLog::TDraw& draw : log.draws) {
        int at = -1;
        for (int cell = 0; cell < count; ++cell) {
            qelVector corner;
            ASSERT_TRUE(board->CellCorner(cell, &corner, false));
            if (corner.x == draw.x && corner.y == draw.y)
                at = cell;
        }
        ASSERT_NE(at, -1) << "a background drawn off every cell at " << draw.x << "," << draw.y;
        EXPECT_TRUE(drawn[static_cast<size_t>(at)].empty()) << "two backgrounds on cell " << at;
        drawn[static_cast<size_t>(at)] = names[draw.sprite];
    }
    for (int cell = 0; cell < count; ++cell)
        EXPECT_EQ(drawn[static_cast<size_t>(cell)], cases[cell].expected)
            << "kind " << cases[cell].kind << ", " << cases[cell].layers << " layers, " << cases[cell].cleared
            << " gone";
}

// The start places each find slot of an object to find on the open circle of its index (the circle's point
// moved by the counters' shift); a slot of no such circle, of an object not to be found, of an object
// without a description or without its plain look keeps the place the level gives it. A rebuild of the
// board places them again.
TEST_F(Setup, FindSlotsStandOnTheOpenCirclesOfTheirIndexes) {
    ChipSpec plainless{"blue"};
    plainless.plainLook = false;
    WriteChips({{"red"}, {"green"}, plainless, {"yellow"}});
    g_Circles.desc.Open_Pos = {qelVector(910.0f, 200.0f), qelVector(950.0f, 200.0f)};
    g_Circles.desc.counters_delta = qelVector(0.0f, -6.0f);
    struct Case {
        const char* label;
        const char* object;
        int index;
        qelVector at;
    } cases[] = {
        {"the first circle", "red", 0, qelVector(910.0f, 194.0f)},
        {"the second circle", "green", 1, qelVector(950.0f, 194.0f)},
        {"a second slot of the same object", "red", 1, qelVector(950.0f, 194.0f)},
        {"past the circles", "red", 2, qelVector(2.0f, 3.0f)},
        {"no circle", "green", -1, qelVector(3.0f, 3.0f)},
        {"not to be found", "yellow", 0, qelVector(4.0f, 3.0f)},
        {"no plain look", "blue", 0, qelVector(5.0f, 3.0f)},
        {"no description", "ghost", 0, qelVector(6.0f, 3.0f)},
    };
    LevelSpec spec;
    spec.kinds = std::vector<std::string>(4, "1111");
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        TCellCounterGui slot;
        // A place of its own in the level, that the circle replaces.
        slot.position = i < 3 ? qelVector(1.0f, 1.0f) : cases[i].at;
        slot.counter_type = cases[i].object;
        slot.index = cases[i].index;
        board->level.find_counters_interface_pos.push_back(slot);
    }
    board->parameters = {"game_accept:find_objects", "finds:red#3|green#2|blue#1|ghost#1"};
    ASSERT_TRUE(board->Init());
    ASSERT_EQ(board->finds.size(), 4u);
    for (int round = 0; round < 2; ++round) {
        const std::vector<TCellCounterGui>& slots = board->level.find_counters_interface_pos;
        ASSERT_EQ(slots.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(slots[i].position.x, cases[i].at.x) << cases[i].label << ", round " << round;
            EXPECT_EQ(slots[i].position.y, cases[i].at.y) << cases[i].label << ", round " << round;
        }
        // The level's own places again, then a restart rebuilds the board.
        for (size_t i = 0; i < 3; ++i)
            board->level.find_counters_interface_pos[i].position = qelVector(1.0f, 1.0f);
        board->Restart();
        ASSERT_TRUE(UntilPlaying(2000));
    }
    g_Circles.desc = TCirclesDesc();
}

TEST_F(Setup, GaugesFillFromTheBottomAndSpecialBonusSpritesNeedTheirPoint) {
    LevelSpec spec;
    spec.kinds = {"111"};
    TWordsDesc d = LevelDesc(spec);
    TCellCounterGui slot;
    slot.position = qelVector(300.0f, 40.0f);
    slot.counter_type = "red";
    d.find_counters_interface_pos = {slot};
    TBonusesSpecArray rule;
    rule.no_active_cell_spt = "mark";
    d.bonus_special_array = {rule};
    ASSERT_TRUE(StartGame(d));
    TObjectDesc* red = g_worldObjectManager.GetDesc("red");
    ASSERT_NE(red, nullptr);
    qelSprite* gauge = red->left_gui_back_ptr = Sprite("gauge");
    // The fill's picture is 40 high, 10 down its texture.
    qelSprite* fill = red->left_gui_norm_ptr = Sprite("fill", 10.0f);
    qelSprite* mark = Sprite("mark");
    g_GameParams.inventory_elements_shift = {qelVector(10.0f, 700.0f), qelVector(60.0f, 700.0f)};
    SpriteLog log;

    struct Gauge {
        int found, needed;
        float shown; // height of the fill shown, 0 for no fill drawn
    } gauges[] = {{0, 4, 0.0f},  {1, 4, 10.0f}, {3, 4, 30.0f}, {4, 4, 40.0f},
                  {9, 4, 40.0f}, {0, 0, 0.0f},  {3, 0, 0.0f}};
    board->level.bonus_special_array[0].no_active_cell_index = -1;
    for (const Gauge& g : gauges) {
        board->finds["red"] = {g.found, g.needed};
        log.draws.clear();
        g_GuiDrawRecorder = &log;
        board->RenderEffects();
        g_GuiDrawRecorder = nullptr;
        const std::string label = std::to_string(g.found) + "/" + std::to_string(g.needed);
        ASSERT_FALSE(log.draws.empty()) << label;
        EXPECT_EQ(log.draws[0].sprite, gauge) << label;
        EXPECT_EQ(log.draws[0].x, 300.0f) << label;
        EXPECT_EQ(log.draws[0].y, 40.0f) << label;
        if (g.shown == 0.0f) {
            EXPECT_EQ(log.draws.size(), 1u) << label << ": an empty gauge draws no fill";
        } else {
            ASSERT_EQ(log.draws.size(), 2u) << label;
            EXPECT_EQ(log.draws[1].sprite, fill) << label;
            // The fill's lower part is shown where it stands in the gauge.
            EXPECT_EQ(log.draws[1].th, g.shown) << label;
            EXPECT_EQ(log.draws[1].ty, 10.0f + 40.0f - g.shown) << label;
            EXPECT_EQ(log.draws[1].y, 40.0f + 40.0f - g.shown) << label;
            EXPECT_EQ(log.draws[1].x, 300.0f) << label;
        }
        EXPECT_EQ(fill->ty, 10.0f) << label << ": the fill's rectangle is given back";
        EXPECT_EQ(fill->height, 40.0f) << label;
    }

    board->finds.clear();
    struct Mark {
        int index;
        bool drawn;
        float x;
    } marks[] = {
        {0, true, 10.0f}, {1, true, 60.0f}, {2, false, 0.0f}, {-1, false, 0.0f}, {1000, false, 0.0f}};
    for (const Mark& m : marks) {
        board->level.bonus_special_array[0].no_active_cell_index = m.index;
        log.draws.clear();
        g_GuiDrawRecorder = &log;
        board->RenderEffects();
        g_GuiDrawRecorder = nullptr;
        if (!m.drawn) {
            EXPECT_TRUE(log.draws.empty()) << "index " << m.index;
            continue;
        }
        ASSERT_EQ(log.draws.size(), 1u) << "index " << m.index;
        EXPECT_EQ(log.draws[0].sprite, mark);
        EXPECT_EQ(log.draws[0].x, m.x) << "index " << m.index;
        EXPECT_EQ(log.draws[0].y, 700.0f) << "index " << m.index;
    }
}

} // namespace
