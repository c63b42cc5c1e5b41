// The match-3 board's effects around play, frame by frame: the Ctrl peek and its recovery in the drawing,
// the divide arrow's cycle, the ambient emitters, the layer-change animations, the restart splash when no
// move is left, the tutorial cards, the hidden objects following their chips through the collapse, and
// the drawing of traps, hints, the gun and wrapped chips, and the game's key answer.
#include "match3_fixture.h"

#include "controller/play_state.h"
#include "dialogs/tutorial_dialog.h"
#include "engine/qel_animation.h"
#include "fixtures/game_screen.h"
#include "gui/button.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/hint_button.h"
#include "gui/multi_element.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "modules/particles/mp_manager.h"
#include "profiles/player_progress.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Where an animation's picture was last drawn: the point its top-left corner (the picture's hot spot) went
// to, its turn and its alpha.
struct TDrawn {
    float x, y, rotation;
    int alpha;
};

// Marks the animation's picture as not drawn since.
void ForgetDraw(int id) {
    qelAnimation* picture = g_AnimationManager.GetCurrentAnimation(id);
    ASSERT_NE(picture, nullptr) << id;
    picture->quad.v[0].x = std::numeric_limits<float>::quiet_NaN();
}

// The last draw of the animation's picture since ForgetDraw, none when it was not drawn.
std::optional<TDrawn> LastDraw(int id) {
    const qelAnimation* picture = g_AnimationManager.GetCurrentAnimation(id);
    if (!picture || std::isnan(picture->quad.v[0].x))
        return std::nullopt;
    const qelVertex* v = picture->quad.v;
    return TDrawn{v[0].x, v[0].y, std::atan2(v[1].y - v[0].y, v[1].x - v[0].x),
                  static_cast<int>(v[0].col >> 24)};
}

class Effects : public Match3Test {
protected:
    void SetUp() override {
        Match3Test::SetUp();
        animations.Declare({"arrow", "flip", "trap", "glow", "gun"});
        g_GuiManager.Reset();
    }
    void TearDown() override {
        board.reset();
        ResetHintButton();
        g_GuiManager.Reset();
        g_GuiGame = nullptr;
        Match3Test::TearDown();
    }
    // A game of the level (plain 6 x 6 unless given), set up as the controller does.
    void InitGame(const std::vector<std::string>& params, LevelSpec spec = LevelSpec(),
                  const std::function<void(TWordsDesc&)>& change = nullptr) {
        if (!g_ProfileManager.GetCurrentProfile())
            MakeProfile(0);
        if (spec.kinds.empty())
            spec.kinds = std::vector<std::string>(6, "111111");
        TWordsDesc d = LevelDesc(spec);
        if (change)
            change(d);
        ASSERT_TRUE(StartGame(d));
        board->parameters = params;
        ASSERT_TRUE(board->Init());
    }
    template <class T> T* AddWidget(const char* name) {
        auto* widget = new T;
        widget->name = name;
        widget->visible = false;
        g_GuiManager.layers[2]->controls.push_back(widget);
        return widget;
    }
    CInterface toolbarChildren;
};

TEST_F(Effects, TheCtrlPeekFadesTheChipsOutAndTheDrawingBringsThemBack) {
    LevelSpec spec;
    spec.kinds = std::vector<std::string>(8, "11111111");
    spec.alpha = std::vector<std::string>(8, "00000000");
    spec.alpha[0] = "10000000";
    InitGame({"game_accept:scores", "game_accept_param:100000"}, spec);
    ASSERT_TRUE(UntilPlaying());
    board->RenderAfter();
    EXPECT_EQ(board->chips[0]->alpha, 128.0f) << "a chip on an alpha cell shows at half strength";
    EXPECT_EQ(board->chips[1]->alpha, 255.0f);

    input.ctrlHeld = true;
    Play(30, 0.1f);
    board->RenderAfter();
    EXPECT_EQ(board->chip_alpha, 0.0f);
    EXPECT_EQ(board->peek_alpha, 0.0f);
    for (CMatch3WorldObject* chip : board->chips)
        EXPECT_EQ(chip->alpha, 0.0f) << "every chip shows the cell under it";

    // Ctrl up: each cell's drawing moves the peek back by 2 a second, 64 cells make it 128 a second.
    input.ctrlHeld = false;
    Play(1, 0.1f);
    board->RenderAfter();
    EXPECT_NEAR(board->peek_alpha, 12.8f, 0.01f);
    // Each chip takes the peek as its cell's drawing leaves it.
    EXPECT_EQ(board->chips[1]->alpha, 0.0f);
    EXPECT_EQ(board->chips[63]->alpha, 12.0f);
    EXPECT_EQ(board->chip_alpha, board->peek_alpha) << "the button is up: the chips' alpha follows";
    for (int i = 0; i < 30; ++i) {
        Play(1, 0.1f);
        board->RenderAfter();
    }
    EXPECT_EQ(board->peek_alpha, 255.0f);
    EXPECT_EQ(board->chips[1]->alpha, 255.0f);
    EXPECT_EQ(board->chips[0]->alpha, 128.0f);

    // A game that switches the peek off keeps its chips.
    g_GameParams.skip_ctrl_match3 = true;
    input.ctrlHeld = true;
    Play(10, 0.1f);
    EXPECT_EQ(board->chip_alpha, 255.0f);
    EXPECT_EQ(board->chips[1]->alpha, 255.0f);
}

// Outside a peek the chips of the board in play take the peek's full alpha from the drawing too: an alpha
// left on a chip from elsewhere does not stay; a chip on an alpha cell stays at half strength.
TEST_F(Effects, OutsideAPeekTheDrawingGivesEveryChipInPlayThePeeksAlpha) {
    LevelSpec spec;
    spec.alpha = std::vector<std::string>(6, "000000");
    spec.alpha[0] = "100000";
    InitGame({"game_accept:scores", "game_accept_param:100000"}, spec);
    ASSERT_TRUE(UntilPlaying());
    board->RenderAfter();
    ASSERT_EQ(board->peek_alpha, 255.0f) << "no peek under way";
    board->chips[1]->alpha = 40.0f;
    board->chips[0]->alpha = 255.0f;
    board->RenderAfter();
    EXPECT_EQ(board->chips[1]->alpha, 255.0f);
    EXPECT_EQ(board->chips[0]->alpha, 128.0f) << "the chip of the alpha cell";
    // A board that is not in play (the results' drain here) keeps the alphas it is given.
    board->board_phase = 1;
    board->chips[1]->alpha = 40.0f;
    board->RenderAfter();
    EXPECT_EQ(board->chips[1]->alpha, 40.0f);
}

// The alpha the whole board is drawn with: in a game window the lower of its own alpha and the window's
// fade, else the window's fade while the board appears or collapses, else opaque.
TEST(Match3BoardAlpha, FollowsTheWindowsFadeInAWindowAndWhileTheBoardComesAndGoes) {
    const struct {
        bool inWindow, fading;
        float boardAlpha;
        int windowAlpha, expected;
    } cases[] = {{true, false, 255.0f, 90, 90},   {true, false, 60.0f, 200, 60},
                 {true, true, 255.0f, 30, 30},    {false, true, 255.0f, 120, 120},
                 {false, true, 40.0f, 120, 120},  {false, false, 40.0f, 90, 255},
                 {true, false, 255.0f, 255, 255}, {true, false, 300.0f, 400, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(Match3BoardAlpha(c.inWindow, c.fading, c.boardAlpha, c.windowAlpha), c.expected)
            << c.inWindow << " " << c.fading << " " << c.boardAlpha << " " << c.windowAlpha;
}

// A board drawn in a game window fades with it, its bursts too: they are drawn with the board's alpha.
TEST_F(Effects, ABoardInAWindowDrawsItsBurstsWithTheWindowsFade) {
    DeclareEffects({"pop"});
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilPlaying());
    const int burst = g_particleManager.CreateEmitter("pop");
    ASSERT_NE(burst, -1);
    g_particleManager.StartEmitter(burst);
    board->burst_emitters.push_back(burst);
    const bool inWindow = g_MiniGameInWindow;
    const float fade = g_PlayState.windowAlpha;
    for (const auto& [shown, alpha, expected] :
         {std::tuple{true, 100.0f, 100}, std::tuple{true, 255.0f, 255}, std::tuple{false, 100.0f, 255}}) {
        g_MiniGameInWindow = shown;
        g_PlayState.windowAlpha = alpha;
        board->RenderEffects();
        EXPECT_EQ(g_particleManager.LastDrawnEmitter(), burst);
        EXPECT_EQ(g_particleManager.LastDrawnAlphaLimit(), expected) << shown << " " << alpha;
    }
    g_MiniGameInWindow = inWindow;
    g_PlayState.windowAlpha = fade;
}

TEST_F(Effects, TheDivideArrowShowsForItsLifeThenHidesForARandomWhile) {
    InitGame({"game_accept:scores", "game_accept_param:100000"}, LevelSpec(), [](TWordsDesc& d) {
        d.divide_anim_arroy = "arrow";
        d.divide_min_lim = 2.0f;
        d.divide_max_lim = 2.0f;
        d.divide_life_Time = 1.0f;
        d.arroy_pos = qelVector(300.0f, 50.0f);
        d.arroy_rotation = 0.5f;
    });
    ASSERT_NE(board->divide_anim, -1);
    ASSERT_TRUE(UntilPlaying());
    board->divide_delay = 2.0f;
    const float dt = 0.125f;
    struct Step {
        int frames;
        bool shown;
    } steps[] = {{15, false}, {1, true}, {7, true}, {1, false}, {15, false}, {1, true}};
    float alphaBefore = board->divide_alpha;
    for (const Step& s : steps) {
        Play(s.frames, dt);
        EXPECT_EQ(board->divide_shown, s.shown) << s.frames;
        // The arrow fades towards its state at 100 a second.
        if (s.shown) {
            EXPECT_GE(board->divide_alpha, alphaBefore);
        }
        alphaBefore = board->divide_alpha;
    }
    ASSERT_GT(board->divide_alpha, 0.0f);
    ForgetDraw(board->divide_anim);
    board->Render();
    const std::optional<TDrawn> drawn = LastDraw(board->divide_anim);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->x, 300.0f);
    EXPECT_EQ(drawn->y, 50.0f);
    EXPECT_NEAR(drawn->rotation, 0.5f, 1e-5f);
    EXPECT_EQ(drawn->alpha, static_cast<int>(board->divide_alpha));

    // Without the arrow's animation nothing cycles.
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilPlaying());
    Play(100, dt);
    EXPECT_FALSE(board->divide_shown);
    EXPECT_EQ(board->divide_alpha, 0.0f);
}

TEST_F(Effects, TheAmbientEmittersStartWhenTheirTimeComesAndAreDrawnUnderAndOverTheBoard) {
    DeclareEffects({"glow", "rise"});
    InitGame({"game_accept:scores", "game_accept_param:100000"}, LevelSpec(), [](TWordsDesc& d) {
        d.back_fx = "glow";
        d.back_fx_time_on = 1.0f;
        d.back_fx_up = "rise";
        d.back_fx_up_time_on = 3.0f;
    });
    const int low = board->back_fx_emitter, high = board->back_fx_up_emitter;
    ASSERT_NE(low, -1);
    ASSERT_NE(high, -1);
    EXPECT_FALSE(g_particleManager.IsEmitterActive(low));
    Play(9, 0.1f);
    EXPECT_FALSE(g_particleManager.IsEmitterActive(low)) << "not before its time";
    Play(2, 0.1f);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(low));
    EXPECT_FALSE(g_particleManager.IsEmitterActive(high));
    Play(20, 0.1f);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(high));
    // An emitter whose effect ended starts again.
    g_particleManager.StopEmitter(low, true);
    ASSERT_FALSE(g_particleManager.IsEmitterActive(low));
    Play(1, 0.1f);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(low));

    unsigned draws = g_particleManager.EmitterDraws();
    board->RenderAfter();
    EXPECT_EQ(g_particleManager.EmitterDraws(), draws + 1) << "one emitter under the cells";
    EXPECT_EQ(g_particleManager.LastDrawnEmitter(), low) << "the low one under the cells";
    draws = g_particleManager.EmitterDraws();
    board->Render();
    EXPECT_EQ(g_particleManager.EmitterDraws(), draws + 1) << "one emitter over the board";
    EXPECT_EQ(g_particleManager.LastDrawnEmitter(), high) << "the high one over the board";
    // The game destroys both with itself (the fixture refuses a second destruction).
    board.reset();
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(low), nullptr);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(high), nullptr);
}

TEST_F(Effects, LayerChangesPlayOnceOnTheirCellAndGo) {
    InitGame({"game_accept:scores", "game_accept_param:100000"}, LevelSpec(),
             [](TWordsDesc& d) { d.back_translate_1 = "flip"; });
    ASSERT_TRUE(UntilPlaying());
    const int cell = board->CellIndex(2, 1);
    board->StartLayerAnimation(cell);
    ASSERT_EQ(board->layer_anims.size(), 1u);
    const int id = board->layer_anims[0].first;
    ForgetDraw(id);
    board->RenderAfter();
    const std::optional<TDrawn> drawn = LastDraw(id);
    ASSERT_TRUE(drawn);
    qelVector corner;
    ASSERT_TRUE(board->CellCorner(cell, &corner, false));
    EXPECT_EQ(drawn->x, corner.x);
    EXPECT_EQ(drawn->y, corner.y);
    // The test's animations end their pass 0.05 s after the advance that starts it: the change is deleted
    // then.
    Play(2, 0.04f);
    EXPECT_EQ(board->layer_anims.size(), 1u);
    Play(2, 0.04f);
    EXPECT_TRUE(board->layer_anims.empty());
    EXPECT_EQ(g_AnimationManager.GetInstanceEntry(id), nullptr) << "the change's animation is deleted";
}

TEST_F(Effects, TheRestartSplashOpensWhenNoMoveIsLeftButNotInALevelWithAMoveLimit) {
    auto* splash = AddWidget<CXDialog>("restart_splash");
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilPlaying());
    // Diagonal stripes of four kinds: no swap makes a run of three.
    Lay({"rgbyrg", "gbyrgb", "byrgby", "yrgbyr", "rgbyrg", "gbyrgb"});
    board->prompt_delay = 0.0f;
    for (int i = 0; i < 5 && !splash->visible; ++i)
        Play(1);
    EXPECT_TRUE(splash->visible);
    EXPECT_EQ(board->restart_countdown, 15.0f);
    EXPECT_FALSE(board->restart_pending);
    splash->Close(false);

    struct Case {
        const char* what;
        int clickLimit;
        int swapState;
        float countdown;
        bool opens;
    } cases[] = {
        {"no move left", 0, 0, 0.0f, true},
        {"a level with a move limit", 5, 0, 0.0f, false},
        {"a swap on its way", 0, 1, 0.0f, false},
        {"fifteen seconds not yet over", 0, 0, 1.0f, false},
    };
    for (const Case& c : cases) {
        board->click_limit = c.clickLimit;
        board->swap_state = c.swapState;
        board->restart_countdown = c.countdown;
        board->restart_pending = true;
        board->UpdateRestartSplash(0.5f);
        EXPECT_EQ(splash->visible, c.opens) << c.what;
        EXPECT_EQ(board->restart_pending, !c.opens) << c.what;
        if (splash->visible)
            splash->Close(false);
    }
    board->swap_state = 0;
}

TEST_F(Effects, TutorialCardsOfTheTypeAndOfTheDraggedObjectShowOncePerPlayer) {
    auto* typeCard = AddWidget<CTutorialDialog>("tutorial_splash");
    auto* objectCard = AddWidget<CTutorialDialog>("tutorial_hint_splash");
    for (CTutorialDialog* card : {typeCard, objectCard}) {
        // The card filed under the group type's own number belongs to another game.
        TTutorial other, group, bomb;
        other.game_type = kMatch3Group;
        other.text_caption = "Another game";
        group.game_type = kMatch3TutorialCards + kMatch3Group;
        group.text_caption = "Groups";
        bomb.inventory_obj = "bomb";
        bomb.text_caption = "The bomb";
        card->cards.Array = {other, bomb, group};
        card->backSprites.assign(3, nullptr);
        card->animations.assign(3, -1);
    }
    auto* inventory = AddWidget<CMultiElement>("inventory");
    InitGame({"game_type:1", "game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilPlaying());
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    std::vector<int>& shownTypes = profile->progress.shown_tutorial_splashes;
    // The player has met the other game's card.
    shownTypes = {kMatch3Group};
    board->tutorial_delay = 1.0f;
    Play(24, 0.04f);
    EXPECT_FALSE(typeCard->visible) << "not before the wait is over";
    Play(2, 0.04f);
    EXPECT_TRUE(typeCard->visible);
    EXPECT_EQ(typeCard->current, 2);
    EXPECT_EQ(shownTypes, (std::vector<int>{kMatch3Group, kMatch3TutorialCards + kMatch3Group}));
    typeCard->Close(true);
    Play(10);
    EXPECT_FALSE(typeCard->visible) << "once per player";

    // The object the player takes from the inventory is introduced once.
    TMultiElementItem item;
    item.name = "bomb";
    inventory->elements.push_back(item);
    inventory->SetSelectedIndex(0);
    Play(1);
    EXPECT_TRUE(objectCard->visible);
    EXPECT_EQ(objectCard->current, 1);
    EXPECT_EQ(profile->progress.name_list, std::vector<std::string>{"bomb"});
    objectCard->Close(true);
    Play(5);
    EXPECT_FALSE(objectCard->visible);
    EXPECT_EQ(profile->progress.name_list.size(), 1u);
    // An object without a card is noted all the same, and nothing opens.
    item.name = "rope";
    inventory->elements.push_back(item);
    inventory->SetSelectedIndex(1);
    Play(1);
    EXPECT_FALSE(objectCard->visible);
    EXPECT_EQ(profile->progress.name_list, (std::vector<std::string>{"bomb", "rope"}));

    // A player with the tutorial off meets no card.
    shownTypes.clear();
    profile->progress.tutorial_on = false;
    Play(5);
    EXPECT_FALSE(typeCard->visible);
    EXPECT_TRUE(shownTypes.empty());
}

TEST_F(Effects, ObjectsUnderTheLayersFollowTheirChipsThroughTheCollapse) {
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilPlaying());
    // An object waiting under cell 7's layers.
    CMatch3WorldObject* hidden = board->chips[0];
    board->chips[0] = nullptr;
    board->hidden_objects[7] = hidden;
    hidden->under_layer = true;
    hidden->alpha = 255.0f;
    board->solved = true;
    Play(30, 0.1f);
    ASSERT_TRUE(board->collapsing || board->collapse_delay <= 0.0f);
    CMatch3WorldObject* chip = board->chips[7];
    ASSERT_NE(chip, nullptr);
    EXPECT_NE(chip->position.y, board->CellCentre(7).y) << "the chip drains";
    EXPECT_EQ(hidden->position.x, chip->position.x);
    EXPECT_EQ(hidden->position.y, chip->position.y);
    EXPECT_EQ(hidden->alpha, chip->alpha);
    EXPECT_EQ(hidden->scale, chip->scale);
    EXPECT_LT(hidden->alpha, 255.0f);
}

TEST_F(Effects, AnOpenDialogHoldsTheBoardButNotTheCollapseOfTheResults) {
    auto* dialog = AddWidget<CXDialog>("exit_splash");
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilPlaying());
    board->prompt_delay = 100.0f;
    dialog->Open();
    const float before = board->prompt_delay;
    Play(10, 0.1f);
    EXPECT_EQ(board->prompt_delay, before) << "play stands still under the dialog";
    // The level's end: the results dialog is open while the board drains and collapses.
    board->solved = true;
    Play(60, 0.1f);
    EXPECT_TRUE(board->collapsing);
    EXPECT_EQ(board->board_scale, 0.0f);
    dialog->Close(true);
}

TEST_F(Effects, ThePlayScreensHintButtonIsHiddenWhileTheBoardPlaysAndComesBackAfter) {
    auto* toolbar = AddWidget<CToolbarPanel>("toolbar_panel");
    toolbarChildren.controls.push_back(new CButton);
    toolbarChildren.controls.back()->name = "ButtonHint";
    toolbar->AttachChildInterface(98, &toolbarChildren);
    BindHintButton();
    CButton* hint = GetHintButton();
    ASSERT_NE(hint, nullptr);
    ShowHintButton(true, true);
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    Play(1);
    EXPECT_FALSE(hint->visible);
    EXPECT_FALSE(hint->enabled);
    board.reset();
    EXPECT_TRUE(hint->visible);
    EXPECT_TRUE(hint->enabled);
}

TEST_F(Effects, TrapsHintsAndTheGunAreDrawnWhereTheyBelong) {
    LevelSpec spec;
    spec.kinds = {"1811", "1111", "1111"};
    spec.iterations = {"0200", "0000", "0000"};
    InitGame({"game_accept:scores", "game_accept_param:100000"}, spec, [](TWordsDesc& d) {
        d.trap_anim = "trap";
        d.hint_anim = "glow";
        d.gun_anim = "gun";
        d.gun_delta_pos = qelVector(0.0f, 40.0f);
        d.gun_delta_pos_kernel = qelVector(0.0f, -10.0f);
    });
    ASSERT_TRUE(UntilPlaying());
    const int trapCell = board->CellIndex(1, 0);
    ForgetDraw(board->trap_anim);
    board->Render();
    std::optional<TDrawn> trap = LastDraw(board->trap_anim);
    ASSERT_TRUE(trap);
    EXPECT_EQ(trap->x, board->CellCentre(trapCell).x);
    EXPECT_EQ(trap->alpha, 255);
    // Without layers the trap is gone.
    board->cell_progress[trapCell] = 2;
    ForgetDraw(board->trap_anim);
    board->Render();
    EXPECT_FALSE(LastDraw(board->trap_anim));

    // The hint shows on the hinted cells only while the prompt is shown: on each of the two, the later
    // drawn last.
    board->prompt_cells = {0, 1, 1, 1};
    board->prompt_shown = false;
    ForgetDraw(board->hint_anim);
    board->RenderAfter();
    EXPECT_FALSE(LastDraw(board->hint_anim));
    board->prompt_shown = true;
    for (const auto& [cells, last] : std::vector<std::pair<TPromptCells, int>>{
             {{0, 1, 1, 1}, board->CellIndex(1, 1)}, {{0, 1, 0, 1}, board->CellIndex(0, 1)}}) {
        board->prompt_cells = cells;
        ForgetDraw(board->hint_anim);
        board->RenderAfter();
        const std::optional<TDrawn> hint = LastDraw(board->hint_anim);
        ASSERT_TRUE(hint) << last;
        qelVector corner;
        ASSERT_TRUE(board->CellCorner(last, &corner, false));
        EXPECT_EQ(hint->x, corner.x) << last;
        EXPECT_EQ(hint->y, corner.y) << last;
    }

    // The gun stands under the bottom-row cell nearest the mouse, kept within the row.
    board->game_type = kMatch3Gun;
    const float bottom = board->CellCentre(board->CellIndex(0, 2)).y;
    struct Case {
        float mouseX;
        int column;
    } cases[] = {{0.0f, 0}, {100.0f, 0}, {185.0f, 2}, {219.0f, 2}, {900.0f, 3}};
    for (const Case& c : cases) {
        const qelVector at = board->GunPosition(c.mouseX);
        EXPECT_EQ(at.x, board->CellCentre(board->CellIndex(c.column, 2)).x) << c.mouseX;
        EXPECT_EQ(at.y, bottom + 40.0f) << c.mouseX;
    }
    board->SpawnGunChip();
    ASSERT_NE(board->gun_chip, nullptr);
    Mouse(qelVector(900.0f, 300.0f));
    ForgetDraw(board->gun_anim);
    board->Render();
    const std::optional<TDrawn> gun = LastDraw(board->gun_anim);
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->x, board->CellCentre(board->CellIndex(3, 2)).x);
    EXPECT_EQ(board->gun_chip->position.y, bottom + 30.0f) << "the waiting chip sits in the gun";
}

TEST_F(Effects, AChipLeavingTheDraggedLineIsDrawnAtBothEndsThenWholeAgain) {
    InitGame({"game_type:3", "game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilPlaying());
    // The top row is dragged to the right: its last chip has gone 10 units past its cell's middle.
    board->drag_state = 1;
    board->drag_axis = 1;
    board->drag_line_cells.clear();
    board->drag_line_chips.clear();
    for (int c = 0; c < 6; ++c) {
        board->drag_line_cells.push_back(board->CellIndex(c, 0));
        board->drag_line_chips.push_back(board->chips[board->CellIndex(c, 0)]);
    }
    CMatch3WorldObject* last = board->drag_line_chips.back();
    CMatch3WorldObject* first = board->drag_line_chips.front();
    const qelVector home = board->CellCentre(board->CellIndex(5, 0));
    last->SetPosition(home.x + 10.0f, home.y);
    board->Render();
    EXPECT_TRUE(last->drawn_by_board) << "the board drew it in two parts";
    EXPECT_FALSE(last->draw_effect);
    EXPECT_EQ(last->position.x, home.x + 10.0f) << "the chip stays where the drag put it";
    EXPECT_FALSE(first->drawn_by_board);
    // The objects' drawing skips it once; when it no longer wraps the board draws it whole once.
    last->Render();
    EXPECT_TRUE(last->was_drawn_by_board);
    last->SetPosition(home.x, home.y);
    board->Render();
    EXPECT_FALSE(last->drawn_by_board);
    EXPECT_FALSE(last->was_drawn_by_board);
    EXPECT_TRUE(last->draw_effect);
    // A chip short of the line's end is left to the objects' drawing.
    board->drag_state = 0;
}

TEST_F(Effects, TheKeysAnswerForTheScrollArrowsAndTheRightButton) {
    struct Case {
        bool left, onEdge, right, busy;
    } cases[] = {
        {false, false, false, false}, {true, false, false, false}, {true, true, false, true},
        {false, true, false, false},  {false, false, true, true},  {true, true, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Match3KeysBusy(c.left, c.onEdge, c.right), c.busy) << c.left << c.onEdge << c.right;

    CursorGame cursors;
    g_GuiGame = &cursors;
    InitGame({"game_accept:scores", "game_accept_param:100000"}, LevelSpec(),
             [](TWordsDesc& d) { d.cursor = "hand"; });
    // Without arrow sprites the mouse is never on an arrow: the left button alone is not busy.
    input.held = true;
    EXPECT_FALSE(board->IsMouseOnScrollEdge());
    EXPECT_FALSE(board->HandleKeys());
    input.held = false;
    input.rightHeld = true;
    EXPECT_TRUE(board->HandleKeys());
    EXPECT_EQ(cursors.selected, std::vector<int>{5});
    EXPECT_EQ(board->cursor_index, 5);
    // A level without a cursor answers all the same and leaves the cursor alone.
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    EXPECT_TRUE(board->HandleKeys());
    EXPECT_EQ(cursors.selected.size(), 1u);
    input.rightHeld = false;
    EXPECT_FALSE(board->HandleKeys());
}

} // namespace
