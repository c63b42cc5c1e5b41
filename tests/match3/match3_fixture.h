// Test support for the match-3 board: the world fixture (in-memory data files, a clean object manager)
// with chip descriptions written by the test, sprite animations and sounds of the test's own on the media
// managers (the animations end after a fixed time), emitters of the test's effects on the particle manager
// (no test may destroy an emitter twice), a current profile, a game flow that lets points count, a
// scripted mouse, and levels built from a few text rows.
#pragma once

#include "games/games_fixture.h"
#include "gui/gui_services.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/profile_fixture.h"
#include "profiles/profile_services.h"
#include "schemas/scene_objects.h"
#include "support/view_transform.h"
#include "xmlbind/xmlbind.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tinyxml.h>
#include <vector>

// The sounds the board and its chips play, counted on the sound manager.
inline const std::vector<std::string> kMatch3Sounds = {"swap_counter", "rotate_field", "accepted_counter",
                                                       "over_counter", "select_counter"};

// The sprite animations of the test on the animation manager: each one frame of a 16 x 16 picture held for
// `Length()` seconds, not looped. An instance's pass ends once its frame has been held that long after the
// advance that starts it, and every `Length()` seconds while it is advanced on.
class Match3Animations {
public:
    // Declares the animations of the names not declared yet, beside those declared before (whose instances
    // stay).
    void Declare(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (name.empty() || !declared_.insert(name).second)
                continue;
            const std::string path = "anim/" + name + ".xml";
            MemoryFiles::Files()[path] = "<Animation><Resource path=\"anim/" + name + ".res\"><part><name>" +
                                         name + "</name></part></Resource></Animation>";
            WriteScript(name);
            TAnimationDef definition;
            ASSERT_TRUE(definition.LoadFile(path.c_str())) << name;
            definition.name = name;
            g_AnimationManager.definitions.emplace(name, std::move(definition));
        }
    }
    // The time a frame is held in the animations whose pictures are loaded from now on.
    void SetLength(float seconds) {
        seconds_ = seconds;
        for (const std::string& name : declared_)
            WriteScript(name);
    }
    float Length() const { return seconds_; }

private:
    void WriteScript(const std::string& name) {
        MemoryFiles::Files()["anim/" + name + ".res"] =
            "Animation " + name +
            " { texture = t.png rect = 0,0,16,16 frames = 1 fps = " + std::to_string(1.0f / seconds_) +
            " mode = FORWARD, NOLOOP }\n";
    }
    std::set<std::string> declared_;
    float seconds_ = 0.05f;
};

// A game flow in which the running game always has time left, so points count.
class TimedGameFlow : public QuietGameFlow {
public:
    bool GetCurrentGameRemainingTime(int& seconds) const override {
        seconds = 100;
        return true;
    }
};

// What a chip object's description says about it.
struct ChipSpec {
    std::string name;
    bool artefact = false;
    bool fallen_down = false;
    bool blocked = false;
    bool hard_blocked = false;
    bool wall = false;
    int mutex = 0;
    bool plainLook = true; // has a "base_default" animation
};

// A board level: its rows of cell kinds (one digit per cell, no blanks), and optional rows of the other
// matrices in the same shape.
struct LevelSpec {
    std::vector<std::string> kinds;
    std::vector<std::string> iterations;
    std::vector<std::string> bonus;
    std::vector<std::string> alpha;
    std::vector<std::string> special;
    std::vector<std::string> fill;
    std::vector<std::string> objects = {"red", "green", "blue", "yellow"};
    int cell = 40;
};

// The match-3 game type (14) as the GUI asks for it, its "hand" cursor numbered 5 and the cursors selected
// kept in order; every button allowed.
class CursorGame : public IGuiGame {
public:
    std::vector<int> selected;
    bool IsButtonAllowed(CBaseGui*) override { return true; }
    void NoteButtonPressed(const std::string&) override {}
    void NoteDialogOpened(const std::string&) override {}
    void NoteDialogClosed(const std::string&) override {}
    int CurrentGameType() override { return 14; }
    bool IsSpotDifferenceGame() override { return false; }
    int FindCursor(const char* name) override { return std::string(name) == "hand" ? 5 : -1; }
    void SelectCursor(int index) override { selected.push_back(index); }
    qelSprite* GetLocationSprite(const char*) override { return nullptr; }
    std::string GetWorldObjectName(intptr_t) override { return std::string(); }
    std::string GetWorldObjectTagName(intptr_t) override { return std::string(); }
};

class Match3Test : public GamesTest {
protected:
    void SetUp() override {
        GamesTest::SetUp();
        DeclareSounds(kMatch3Sounds);
        SetProfileGameFlow(&flow);
        RegisterMatch3ChipFactory();
        engine->Random_SetSeed(1234);
        g_viewTransform = TViewTransform();
        g_MiniGameInputSource = [this] { return input; };
        WriteChips({{"red"}, {"green"}, {"blue"}, {"yellow"}, {"purple"}});
    }
    void TearDown() override {
        board.reset();
        g_MiniGameInputSource = nullptr;
        SetProfileGameFlow(nullptr);
        SetMatch3ObjectFactory(nullptr);
        game.current = nullptr;
        // The chips go with the objects; a handle destroyed after its emitter names no emitter.
        g_worldObjectManager.Reset();
        EXPECT_EQ(g_particleManager.StaleDestroys(), 0u) << "an emitter was destroyed twice";
        GamesTest::TearDown();
    }

    static std::string ChipXml(const ChipSpec& spec) {
        THidingObjectDesc d;
        d.name = spec.name;
        d.name_desc = spec.name;
        d.type = spec.name;
        d.sprite = "pic.png";
        d.artefact = spec.artefact;
        d.fallen_down = spec.fallen_down;
        d.blocked = spec.blocked;
        d.hard_blocked = spec.hard_blocked;
        d.wall = spec.wall;
        d.mutex = spec.mutex;
        auto bind = [&](const char* state, const std::string& anim) {
            TWorldAnimBind b;
            b.name = state;
            b.states = {anim};
            d.animation_descs.push_back(b);
        };
        if (spec.plainLook)
            bind("base_default", spec.name + "_plain");
        bind("base_block", spec.name + "_block");
        bind("accepted", spec.name + "_accepted");
        bind("blocked_free", spec.name + "_free");
        TiXmlElement root("Object");
        WriteXmlStruct(root, d);
        TiXmlPrinter printer;
        root.Accept(&printer);
        return printer.CStr();
    }
    // Files the chip descriptions as the location's objects, in place of the ones loaded before.
    void WriteChips(const std::vector<ChipSpec>& specs) {
        std::map<std::string, std::string> files;
        for (const ChipSpec& spec : specs) {
            files["chips/" + spec.name + ".xml"] = ChipXml(spec);
            animations.Declare(
                {spec.name + "_plain", spec.name + "_block", spec.name + "_accepted", spec.name + "_free"});
        }
        LoadChipFiles(files);
    }
    void LoadChipFiles(const std::map<std::string, std::string>& files) {
        g_worldObjectManager.UnloadObjectDescs();
        LoadObjects(files);
    }

    static std::string Matrix(const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows)
            for (char c : row) {
                if (!text.empty())
                    text += ' ';
                text += c;
            }
        return text;
    }
    static std::vector<std::string> Same(const std::vector<std::string>& shape, char c) {
        std::vector<std::string> out = shape;
        for (std::string& row : out)
            for (char& ch : row)
                ch = c;
        return out;
    }
    TWordsDesc LevelDesc(const LevelSpec& spec) {
        TWordsDesc d;
        d.width = spec.kinds.empty() ? 0 : static_cast<int>(spec.kinds[0].size());
        d.height = static_cast<int>(spec.kinds.size());
        d.width_segment = spec.cell;
        d.height_segment = spec.cell;
        d.Puzzle.field_data.position = qelVector(100.0f, 100.0f);
        d.words = Matrix(spec.kinds);
        d.iterations_matrix = Matrix(spec.iterations.empty() ? Same(spec.kinds, '0') : spec.iterations);
        d.bonus_matrix = Matrix(spec.bonus.empty() ? Same(spec.kinds, '0') : spec.bonus);
        d.alpha_matrix = Matrix(spec.alpha.empty() ? Same(spec.kinds, '0') : spec.alpha);
        d.spec_obj_matrix = Matrix(spec.special.empty() ? Same(spec.kinds, '0') : spec.special);
        d.matrix_fill = spec.fill.empty() ? std::string() : Matrix(spec.fill);
        d.random_objects = spec.objects;
        d.min_time_limit = 5.0f;
        d.max_time_limit = 5.0f;
        d.prompt_time_min_limit = 4.0f;
        d.prompt_time_max_limit = 4.0f;
        return d;
    }
    // Writes the level as a data file and returns its name.
    std::string WriteLevel(const TWordsDesc& d, const std::string& name = "levels/board.xml") {
        TiXmlElement root("TWordsDesc");
        WriteXmlStruct(root, d);
        TiXmlPrinter printer;
        root.Accept(&printer);
        Files()[name] = printer.CStr();
        return name;
    }
    // The game the test plays: the first match-3 game unless the test makes another.
    virtual std::unique_ptr<CMatch3> MakeGame() { return std::make_unique<CMatch3>(); }
    // A new game on the level, made current; false when the level does not load.
    bool StartGame(const TWordsDesc& d, int type = kMatch3Classic) {
        board = MakeGame();
        game.current = board.get();
        board->game_type = type;
        record.path = WriteLevel(d);
        board->SetSceneRecord(&record);
        return board->LoadInitialState(&record);
    }
    // Puts chips of the given colours (one letter per cell: r g b y p q for the level's objects in order,
    // '.' for none) on the board.
    void Lay(const std::vector<std::string>& rows) {
        const std::string letters = "rgbypq";
        board->chips.assign(board->cells.size(), nullptr);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                const size_t colour = letters.find(rows[r][c]);
                if (colour == std::string::npos)
                    continue;
                const int cell = board->CellIndex(c, r);
                ASSERT_GE(cell, 0);
                const std::string name = board->level.random_objects[colour];
                ASSERT_NE(board->CreateChip(cell, name), nullptr) << name;
            }
        // The manager lists its live objects at its update.
        g_worldObjectManager.Update(0.0f);
    }
    // The current player plays at the difficulty (a player is made the first time).
    void Difficulty(int difficulty) {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (!profile)
            profile = MakeProfile(difficulty);
        ASSERT_NE(profile, nullptr);
        profile->settings.difficulty = difficulty;
    }
    // The board's chips as letters, row by row ('.' empty, '*' accepted and waiting to go).
    std::vector<std::string> Board() const {
        std::vector<std::string> out;
        for (int r = 0; r < board->rows; ++r) {
            std::string row;
            for (int c = 0; c < board->columns; ++c) {
                const CMatch3WorldObject* chip = board->ChipAtCell(board->CellIndex(c, r));
                row += !chip                          ? '.'
                       : chip->state == kChipAccepted ? '*'
                       : chip->colour >= 0            ? "rgbypq"[chip->colour]
                                                      : '?';
            }
            out.push_back(row);
        }
        return out;
    }
    // One frame of play: the rules of the frame in its order (pairs, dropped chips, the board's runs, the
    // board's step), then the world objects' update.
    void Frame(bool held = false, float dt = 1.0f / 30.0f) {
        input.pressed = held && !wasHeld;
        input.released = !held && wasHeld;
        input.held = held;
        wasHeld = held;
        board->CancelPairsOrRiseChips();
        board->DropFallenObjects(dt);
        board->ResolveAutomaticRuns(held);
        board->StepBoard(dt);
        g_worldObjectManager.Update(dt);
    }
    // Frames until the board is settled (at most `limit`); true when it settled.
    bool Settle(int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            Frame(false);
            if (board->IsSettled() && !AnyAccepted())
                return true;
        }
        return false;
    }
    bool AnyAccepted() const {
        for (const CMatch3WorldObject* chip : board->chips)
            if (chip && chip->state == kChipAccepted)
                return true;
        return false;
    }
    qelVector CentreOf(int column, int row) const { return board->CellCentre(board->CellIndex(column, row)); }
    void Mouse(const qelVector& at) { input.mouse = at; }
    // Presses on one cell and drags to another, then releases and lets the frames run.
    void DragSwap(int c1, int r1, int c2, int r2) {
        Mouse(CentreOf(c1, r1));
        Frame(false);
        Frame(true);
        Frame(true);
        Mouse(CentreOf(c2, r2));
        Frame(true);
        Frame(true);
        Frame(false);
        Frame(false);
    }

    // Frames of the game's own update, then the world objects'.
    void Play(int frames, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < frames; ++i) {
            board->Update(dt);
            g_worldObjectManager.Update(dt);
        }
    }
    // Frames until the board stands in play (phase 0), at most `limit`.
    bool UntilPlaying(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (board->board_phase == 0 && !board->appearing)
                return true;
            Play(1);
        }
        return false;
    }

    // How often the sound was played since the test last forgot the sounds played.
    int SoundsPlayed(const std::string& name) {
        return static_cast<int>(Plays(name)) - static_cast<int>(soundsBefore[name]);
    }
    void ForgetSounds() { soundsBefore = g_SoundManager.playsBySound; }

    Match3Animations animations;
    std::map<std::string, unsigned> soundsBefore;
    TimedGameFlow flow;
    TMiniGameInput input;
    bool wasHeld = false;
    TGame record;
    std::unique_ptr<CMatch3> board;
};
