// The match-3 game as the player meets it: its set-up from the game record (parameters, the player's
// stored type, the type buttons, the start circle), the switch to another type and the restart (the old
// board drains, the new one cross-fades in), and the frame: the appear animation, the fly-in, the click
// counter, the level-end reward and the results collapse, the turn of the board, the prompt timer and the
// rule step of the board.
#include "controller/hint_behavior_manager.h"
#include "gui/base_gui.h"
#include "gui/check_box.h"
#include "gui/gui_event_registry.h"
#include "gui/hint_button.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "match3/match3_random.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kTypeButtonNames[5] = {"classic_btn", "group_btn", "spend_btn", "stretch_btn", "gun_btn"};
const char* const kSkipWords[4] = {"classic", "group", "spend", "stretch"};
// Where draining chips leave the picture (a screen point).
const qelVector kExitPoint(512.0f, 1000.0f);

// A decimal integer as the parameters write it: leading blanks, an optional sign, digits; anything else 0.
int ParamNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    size_t digits = i;
    if (digits < text.size() && (text[digits] == '-' || text[digits] == '+'))
        ++digits;
    if (digits >= text.size() || text[digits] < '0' || text[digits] > '9')
        return 0;
    return std::atoi(text.c_str() + i);
}

void OnTypeButtonEvent(void* source, void* userData) {
    static_cast<CMatch3*>(userData)->OnGameTypeButton(static_cast<CBaseGui*>(source));
}

} // namespace

TMatch3Params ReadMatch3Params(const std::function<std::string(const char*)>& param) {
    TMatch3Params p;
    p.win_condition = Match3WinConditionIndex(param("game_accept"));
    p.win_param = ParamNumber(param("game_accept_param"));
    p.game_type = ParamNumber(param("game_type"));
    if (p.game_type < kMatch3Classic || p.game_type > kMatch3Gun)
        p.game_type = kMatch3Classic;
    p.no_spawn = ParamNumber(param("no_spawn"));
    p.click_limit = ParamNumber(param("click_limit"));
    p.bonus_artefact = param("bonus_artefact");
    if (const int v = ParamNumber(param("bonus_score_coeff")); v != 0)
        p.bonus_score_coeff = v;
    if (const int v = ParamNumber(param("one_counter_score")); v != 0)
        p.one_counter_score = v;
    if (const int v = ParamNumber(param("retry_score_coeff")); v != 0)
        p.retry_score_coeff = v;
    p.disable_rotate = ParamNumber(param("disable_rotate")) != 0;
    return p;
}

std::vector<int> OfferedMatch3Types(const std::string& skipTypes, const std::array<bool, 4>& buttonExists) {
    std::vector<int> offered;
    for (int t = 0; t < 4; ++t)
        if (buttonExists[static_cast<size_t>(t)] && skipTypes.find(kSkipWords[t]) == std::string::npos)
            offered.push_back(t);
    return offered;
}

float Match3TurnScale(float left, float total) {
    if (total == 0.0f)
        return 1.0f;
    float p = std::fabs(left) / total * 100.0f;
    if (p < 50.0f)
        p = 100.0f - p;
    return p / 100.0f;
}

int CMatch3::TypeOfButtonName(const std::string& name) {
    for (int t = 0; t < 5; ++t)
        if (name == kTypeButtonNames[t])
            return t;
    return -1;
}

int* CMatch3::StoredTypeChoice() const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return nullptr;
    return &profile->progress.GetInventoryState(profile->progress.player_index).match3_type;
}

bool CMatch3::Init() {
    CPuzzleGame::Init();
    // The level-accepted trigger the end of the previous game raised is not this level's.
    g_TutorialNotes.levelAccepted = false;
    speed_factor = 1.0f;
    const TMatch3Params p = ReadMatch3Params([this](const char* key) { return GetParam(key); });
    win_condition = p.win_condition;
    win_param = p.win_param;
    game_type = p.game_type;
    if (int* stored = StoredTypeChoice()) {
        if (*stored == -1)
            *stored = game_type;
        else if (*stored >= kMatch3Classic && *stored <= kMatch3Gun)
            game_type = *stored;
    }
    no_spawn = p.no_spawn;
    click_limit = p.click_limit;
    bonus_artefact = p.bonus_artefact;
    bonus_score_coeff = p.bonus_score_coeff;
    one_counter_score = p.one_counter_score;
    retry_score_coeff = p.retry_score_coeff;
    disable_rotate = p.disable_rotate;

    if (CBaseGui* splash = PlayWidget("exit_splash"))
        if (CBaseGui* ok = splash->FindChild("button_ok"))
            ok->SetEnabled(!(record && record->no_active_continue));
    if (arrow_spend_anim == -1) {
        arrow_spend_anim = g_AnimationManager.CreateAnimation("arrow_spend");
        if (arrow_spend_anim != -1)
            g_AnimationManager.PlayAnimation(arrow_spend_anim, true, false, false);
    }
    for (const char* name : {"left_rotate_btn", "right_rotate_btn"})
        if (CBaseGui* button = PlayWidget(name))
            ShowWidget(button, game_type != kMatch3Gun, false);

    // A board restored from a save already stands; a new one is generated.
    if (chips.empty() || std::all_of(chips.begin(), chips.end(), [](auto* c) { return c == nullptr; }))
        FillBoard();
    PlaceChipsAtStart();
    spawn_rows = level.gun_default_strings - 1;

    std::array<bool, 4> exists{};
    for (int t = 0; t < 5; ++t) {
        type_buttons[static_cast<size_t>(t)] = PlayWidget(kTypeButtonNames[t]);
        if (CBaseGui* button = type_buttons[static_cast<size_t>(t)]) {
            g_GuiEventRegistry.Register(0, 0, button, this, &OnTypeButtonEvent);
            ShowWidget(button, true, true);
            if (t < 4)
                exists[static_cast<size_t>(t)] = true;
        }
    }
    // The tools are dragged out of the game's own inventory strip (the second game's come from the
    // toolbar's).
    if (auto* inventory = second_rules ? nullptr : dynamic_cast<CMultiElement*>(PlayWidget("inventory"))) {
        ShowWidget(inventory, true, true);
        inventory->RebuildItems();
    }
    // The level's objects to find come from its "finds" text; a restored game has them already.
    if (finds.empty())
        BuildFindList(GetParam("finds"));
    SetupFindCounters();
    const std::string skip = GetParam("skip_types");
    for (int t = 0; t < 4; ++t)
        if (CBaseGui* button = type_buttons[static_cast<size_t>(t)])
            button->SetEnabled(skip.find(kSkipWords[t]) == std::string::npos);
    const std::vector<int> offered = OfferedMatch3Types(skip, exists);
    if (!offered.empty() && std::find(offered.begin(), offered.end(), game_type) == offered.end()) {
        game_type = offered[static_cast<size_t>(Match3RandomInt(0, static_cast<int>(offered.size()) - 1))];
        if (int* stored = StoredTypeChoice())
            *stored = game_type;
        // The board was generated for the stored type: the gun's starts empty, so it is made again, in
        // place of the first deal.
        DiscardDealtChips();
        FillBoard();
        PlaceChipsAtStart();
    }
    for (int t = 0; t < 5; ++t)
        if (auto* box = dynamic_cast<CCheckBox*>(type_buttons[static_cast<size_t>(t)]))
            box->SetChecked(t == game_type);
    border_sprite = g_worldObjectManager.GetLocationSprite(level.border_spt.c_str());
    dynamic_border_sprite = g_worldObjectManager.GetLocationSprite(level.dynamic_border_spt.c_str());
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->SaveOrLoadGame(false);
    PlayMiniGameSound("level_start");
    RaiseLevelTutorialTriggers();
    g_viewTransform.offsetX = level.start_origin.x;
    g_viewTransform.offsetY = -level.start_origin.y;
    // The ambient emitters stand where the level puts them; the frame starts them when their time comes.
    g_particleManager.DestroyEmitter(back_fx_emitter);
    g_particleManager.DestroyEmitter(back_fx_up_emitter);
    back_fx_emitter = g_particleManager.CreateEmitter(level.back_fx.c_str());
    if (back_fx_emitter != -1)
        g_particleManager.SetEmitterPosition(back_fx_emitter,
                                             qelVector(level.back_fx_pos.x, level.back_fx_pos.y), true);
    back_fx_up_emitter = g_particleManager.CreateEmitter(level.back_fx_up.c_str());
    if (back_fx_up_emitter != -1)
        g_particleManager.SetEmitterPosition(back_fx_up_emitter,
                                             qelVector(level.back_fx_up_pos.x, level.back_fx_up_pos.y), true);
    return true;
}

void CMatch3::RaiseLevelTutorialTriggers() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    // The player's first level of pairs and first level of fallen chips each raise their trigger once.
    bool* seen = win_condition == 6   ? &profile->progress.match3_intro_shown
                 : win_condition == 5 ? &profile->progress.match3_type5_intro_shown
                                      : nullptr;
    if (!seen || *seen)
        return;
    *seen = true;
    (win_condition == 6 ? g_TutorialNotes.firstPairGame : g_TutorialNotes.firstFallenGame) = true;
}

void CMatch3::PlaceChipsOnStartCircle() {
    fly_in_homes.clear();
    board_phase = kBoardFlyIn;
    for (CMatch3WorldObject* chip : chips) {
        if (!chip)
            continue;
        const float a = Match3RandomFloat(0.0f, 6.2831855f);
        fly_in_homes.push_back(chip->position);
        chip->SetPosition(std::cos(a) * 512.0f + 512.0f, std::sin(a) * 512.0f + 384.0f);
    }
}

void CMatch3::CollectUsedObjectIds(std::set<int>* ids) {
    if (!ids)
        return;
    ids->clear();
    for (const TCellCounterGui& slot : level.find_counters_interface_pos)
        if (slot.index != -1)
            ids->insert(slot.index);
}

void CMatch3::OnGameTypeButton(CBaseGui* source) {
    int type = game_type;
    if (source) {
        type = TypeOfButtonName(source->name);
        if (type == -1)
            type = kMatch3Classic;
        // The second game rebuilds the board for its current type's button too.
        if (type == game_type && !second_rules)
            return;
    }
    if (!second_rules) {
        board_ready = false;
        restored = false;
    }
    restart_pending = false;
    saved.current_clicks = 0;
    out_of_clicks = false;
    if (int* stored = StoredTypeChoice()) {
        *stored = type;
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            profile->SaveOrLoadGame(false);
    }
    if (gun_chip) {
        DeleteGunChip();
        gun_firing = false;
    }
    selected_chip = nullptr;
    std::fill(saved.objects_matrix.begin(), saved.objects_matrix.end(), -1);
    // Nor do the new board's find counters, built again once the old board has drained, take the counts
    // of a save: the new board starts with nothing found.
    std::fill(saved.counters_finding_int.begin(), saved.counters_finding_int.end(), 0);
    // Chips still on their way out of an earlier switch go now.
    RemoveOldChips();
    old_chips = chips;
    for (CMatch3WorldObject* hidden : hidden_objects)
        if (hidden)
            old_chips.push_back(hidden);
    game_type = type;
    ResetPrompt();
    std::fill(cell_progress.begin(), cell_progress.end(), 0);
    board_phase = kBoardDraining;
    totalTime = 0.0f;
    for (auto& [name, counter] : finds)
        counter.found = 0;
    g_ScoreCounter.points = 0;
    g_ScoreCounter.total = 0;
    score = 0;
    solved = false;
    DealPlayableBoard();
    for (CMatch3WorldObject* chip : chips)
        if (chip)
            chip->alpha = 0.0f;
    for (int t = 0; t < 5; ++t)
        if (auto* box = dynamic_cast<CCheckBox*>(type_buttons[static_cast<size_t>(t)]))
            box->SetChecked(t == game_type);
    PlayMiniGameSound("change_game_type");
}

void CMatch3::DealPlayableBoard() {
    FillBoard();
    // The second game decides by its own rules when a board has run out of moves.
    if (second_rules)
        return;
    // A board dealt without a move would bring the restart splash straight back. Most deals leave one;
    // a level whose board can never hold a move keeps its last deal.
    constexpr int kMaxDeals = 20;
    for (int deal = 1; deal < kMaxDeals && !HasMoveLeft(); ++deal) {
        DiscardDealtChips();
        FillBoard();
    }
}

void CMatch3::DiscardDealtChips() {
    for (std::vector<CMatch3WorldObject*>* dealt : {&chips, &hidden_objects})
        for (CMatch3WorldObject*& chip : *dealt) {
            if (chip && g_worldObjectManager.ContainsObject(chip))
                g_worldObjectManager.QueueDelete(chip);
            chip = nullptr;
        }
}

// ---- the frame ----

TMiniGameInput CMatch3::FrameInput() const {
    return frame_input ? *frame_input : ReadMiniGameInput();
}

bool CMatch3::UpdateAppearAnimation(float dt) {
    board_alpha = std::min(255.0f, board_alpha + 400.0f * dt);
    if (!appearing)
        return false;
    appear_delay -= dt;
    if (appear_delay > 0.0f) {
        board_scale = 0.0f;
        return true;
    }
    static const float kTargets[4] = {0.8f, 1.1f, 0.95f, 1.0f};
    static const float kSpeeds[4] = {1.4f, 1.2f, 1.1f, 1.1f};
    const int step = std::clamp(appear_phase, 0, 3);
    // A step arrives within a thousandth of its target.
    if (!StepValueTowards(board_scale, kTargets[step], kSpeeds[step], dt) ||
        std::fabs(board_scale - kTargets[step]) <= 0.001f) {
        board_scale = kTargets[step];
        ++appear_phase;
        if (step == 3)
            appearing = false;
    }
    for (CMatch3WorldObject* chip : chips)
        if (chip)
            chip->scale = board_scale;
    return appearing;
}

void CMatch3::UpdateEffectAnimations(float dt) {
    std::set<int> ended;
    for (const TEffectAnim& effect : effect_anims) {
        if (effect.animation == -1)
            continue;
        g_AnimationManager.UpdateAnimation(effect.animation, dt);
        if (g_AnimationManager.passEnded)
            ended.insert(effect.animation);
    }
    for (size_t i = 0; i < effect_anims.size();) {
        if (ended.count(effect_anims[i].animation)) {
            g_AnimationManager.DeleteAnimation(&effect_anims[i].animation, true);
            effect_anims.erase(effect_anims.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void CMatch3::ApplyPendingClears() {
    if (!effect_anims.empty())
        return;
    for (const auto& [chip, cell] : pending_chip_clears)
        if (!chip || g_worldObjectManager.ContainsObject(chip)) {
            ClearCell(cell, false);
            AddScore(one_counter_score);
        }
    pending_chip_clears.clear();
    for (int cell : pending_layer_clears)
        if (IsInside(cell) && HasLayersToClear(cell)) {
            StartLayerAnimation(cell);
            ++cell_progress[static_cast<size_t>(cell)];
        }
    pending_layer_clears.clear();
}

void CMatch3::UpdateClickTexts() {
    const bool shown = click_limit > 0;
    if (auto* text = dynamic_cast<CText*>(PlayWidget("clicks_text"))) {
        char line[32];
        std::snprintf(line, sizeof line, "%d", std::max(click_limit - saved.current_clicks, 0));
        text->SetText(line);
        ShowWidget(text, shown, shown);
    }
    if (CBaseGui* second = PlayWidget("clicks_text2"))
        ShowWidget(second, shown, shown);
}

void CMatch3::UpdateLevelEnd(float dt) {
    if (!InResults()) {
        level_end_delay = 1.5f;
        return;
    }
    level_end_delay -= dt;
    if (!artefact_given && level_end_delay < 0.0f) {
        if (!bonus_artefact.empty()) {
            PlayMiniGameSound("end_level_artefact");
            const qelVector from(Origin().x - 0.5f * CellWidth(), Origin().y - 0.5f * CellHeight());
            FlyObjectToInventory(bonus_artefact, this, &from, 0, false, nullptr, 0, false, true);
        }
        artefact_given = true;
    }
}

bool CMatch3::UpdateFlyIn(float dt) {
    bool home = true;
    size_t k = 0;
    for (CMatch3WorldObject* chip : chips) {
        if (!chip)
            continue;
        if (k >= fly_in_homes.size())
            break;
        const qelVector target = fly_in_homes[k++];
        qelVector at = chip->position;
        StepPointTowards(at, target, 666.0f, dt);
        chip->SetPosition(at.x, at.y);
        int cell = -1;
        chip->alpha = ChipAtPoint(at, &cell) ? 255.0f : 0.0f;
        if ((at - target).Length() > 10.0f)
            home = false;
    }
    if (home) {
        k = 0;
        for (CMatch3WorldObject* chip : chips)
            if (chip && k < fly_in_homes.size()) {
                const qelVector target = fly_in_homes[k++];
                chip->SetPosition(target.x, target.y);
                chip->alpha = 255.0f;
            }
    }
    return home;
}

bool CMatch3::DrainChips(float maxDistance, bool oldBoard, bool fade, float dt) {
    qelVector exit;
    g_viewTransform.ScreenToView(&exit, &kExitPoint);
    bool near = true;
    for (CMatch3WorldObject* chip : oldBoard ? old_chips : chips) {
        if (!chip || !g_worldObjectManager.ContainsObject(chip))
            continue;
        qelVector at = chip->position;
        StepPointTowards(at, exit, 666.0f * drain_speed, dt);
        chip->SetPosition(at.x, at.y);
        if (fade)
            StepValueTowards(chip->alpha, 0.0f, 400.0f, dt);
        if ((at - exit).Length() > maxDistance)
            near = false;
    }
    return near;
}

void CMatch3::PlaceNewChipsOnOld() {
    BuildFindCounters();
    SetupFindCounters();
    for (size_t i = 0; i < chips.size() && i < old_chips.size(); ++i)
        if (chips[i] && old_chips[i] && g_worldObjectManager.ContainsObject(old_chips[i]))
            chips[i]->SetPosition(old_chips[i]->position.x, old_chips[i]->position.y);
}

bool CMatch3::CrossFadeChips(float dt) {
    bool done = true;
    for (CMatch3WorldObject* chip : old_chips)
        if (chip && g_worldObjectManager.ContainsObject(chip) &&
            StepValueTowards(chip->alpha, 0.0f, 500.0f, dt))
            done = false;
    for (CMatch3WorldObject* chip : chips)
        if (chip && StepValueTowards(chip->alpha, 255.0f, 500.0f, dt))
            done = false;
    return done;
}

void CMatch3::RemoveOldChips() {
    for (CMatch3WorldObject*& chip : old_chips) {
        if (chip && g_worldObjectManager.ContainsObject(chip))
            g_worldObjectManager.QueueDelete(chip);
        chip = nullptr;
    }
    old_chips.clear();
}

bool CMatch3::UpdateResultsCollapse(float dt) {
    if (!InResults())
        return false;
    if (!in_results_last)
        collapse_delay = 1.2f;
    else
        collapse_delay -= dt;
    in_results_last = true;
    if (collapse_delay > 0.0f)
        return false;
    if (!DrainChips(200.0f, false, true, dt)) {
        collapse_hold = 0.5f;
    } else {
        collapse_hold -= dt;
        if (collapse_hold < 0.0f) {
            StepValueTowards(board_scale, 0.0f, 2.6f, dt);
            collapsing = true;
            StepValueTowards(board_alpha, 0.0f, 800.0f, dt);
        }
    }
    return true;
}

void CMatch3::UpdateRotationButtons() {
    const bool turning = std::fabs(board_angle - target_angle) >= 0.1f;
    for (const char* name : {"left_rotate_btn", "right_rotate_btn"})
        if (CBaseGui* button = PlayWidget(name)) {
            const bool visible = game_type != kMatch3Gun && no_spawn == 0;
            ShowWidget(button, visible, visible && !disable_rotate && !turning && IsIdle());
        }
}

void CMatch3::UpdatePrompt(float dt) {
    prompt_delay -= dt;
    if (!prompt_shown && prompt_delay <= 0.0f && IsIdle()) {
        prompt_life = level.prompt_life_time;
        FindMoveHint();
        prompt_shown = true;
    } else if (prompt_shown) {
        restart_pending = false;
        prompt_life -= dt;
        if (prompt_life <= 0.0f || !IsIdle())
            ResetPrompt();
    }
}

void CMatch3::UpdateTypeButtons() {
    // The type buttons take input only while the board is played.
    const std::string skip = GetParam("skip_types");
    for (int t = 0; t < 5; ++t)
        if (CBaseGui* button = type_buttons[static_cast<size_t>(t)])
            button->SetEnabled(board_phase == kBoardPlay && !InResults() &&
                               (t == kMatch3Gun || skip.find(kSkipWords[t]) == std::string::npos));
}

bool CMatch3::UpdateRebuild(float dt) {
    switch (board_phase) {
    case kBoardDraining:
        if (DrainChips(500.0f, true, false, dt) || drain_speed == 0.0f) {
            PlaceNewChipsOnOld();
            board_phase = kBoardCrossFading;
        }
        return true;
    case kBoardCrossFading:
        DrainChips(0.0f, true, false, dt);
        for (size_t i = 0; i < chips.size() && i < old_chips.size(); ++i)
            if (chips[i] && old_chips[i] && g_worldObjectManager.ContainsObject(old_chips[i]))
                chips[i]->SetPosition(old_chips[i]->position.x, old_chips[i]->position.y);
        if (CrossFadeChips(dt)) {
            RemoveOldChips();
            drain_speed = 2.0f;
            board_phase = kBoardSettling;
        }
        return true;
    case kBoardSettling:
        if (!MoveChipsHome(dt)) {
            board_ready = true;
            board_phase = kBoardPlay;
        }
        return true;
    default:
        return false;
    }
}

bool CMatch3::SettleShuffledChips(float dt) {
    if (!stop_chip_emitters)
        return false;
    if (MoveChipsHome(dt))
        return true;
    for (CMatch3WorldObject* chip : chips)
        if (chip)
            chip->StopParticle();
    stop_chip_emitters = false;
    return true;
}

// ---- the frame step, shared by both games; the hooks below it are where the second game differs ----

void CMatch3::Update(float dt) {
    if (FrameHeldByDialog())
        return;
    CBaseGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    const TFrameInputScope scope(this, input);
    UpdateBoardEffects(dt);
    UpdateFrameWidgets(dt);
    if (UpdateAppearAnimation(dt))
        return;
    UpdateLevelEnd(dt);
    if (UpdateBoardPhase(dt))
        return;
    if (UpdateLevelProgress(dt))
        return;
    // The peek walks the chips: those the object manager removed since the last pass (a tool's burst, a
    // frame that ended early) are forgotten first.
    ForgetDeadChips();
    PeekBeforeTools(dt, input.ctrlHeld);
    if (ResolveUsedTool(dt, input.held))
        return;
    ForgetDeadChips();
    // While the tutorial's balloon shows, the chips only go home.
    if (CBaseGui* balloon = PlayWidget("hint_splash"); balloon && balloon->visible) {
        MoveChipsHome(dt);
        return;
    }
    PlayBoardFrame(dt, input);
}

void CMatch3::UpdateFrameWidgets(float dt) {
    UpdateTypeButtons();
    if (arrow_spend_anim != -1)
        g_AnimationManager.UpdateAnimation(arrow_spend_anim, dt);
    UpdateClickTexts();
}

bool CMatch3::UpdateBoardPhase(float dt) {
    if (board_phase == kBoardFlyIn) {
        if (UpdateFlyIn(dt)) {
            board_phase = kBoardPlay;
            fly_in_homes.clear();
            board_ready = true;
        }
        return true;
    }
    return UpdateRebuild(dt);
}

bool CMatch3::UpdateLevelProgress(float dt) {
    drain_speed = 1.0f;
    tutorial_delay -= dt;
    if (tutorial_delay <= 0.0f) {
        ShowGameTypeTutorial();
        ShowInventoryTutorial();
    }
    UpdateRestartSplash(dt);
    if (UpdateResultsCollapse(dt)) {
        SyncHiddenObjects();
        return true;
    }
    in_results_last = InResults();
    if (click_limit > 0 && saved.current_clicks >= click_limit)
        out_of_clicks = true;
    UpdateLayerAnimations(dt);
    // Chips shuffled by a tool settle before anything else is played.
    return SettleShuffledChips(dt);
}

bool CMatch3::ResolveUsedTool(float dt, bool held) {
    // A tool that was used (or a board to look at again) ends the frame once nothing waits to be resolved
    // or moves.
    const bool used = UseBonusTool();
    if ((used && ToolResolvesNow()) || recheck_board) {
        if (!FindMatches() && !MoveChipsHome(dt)) {
            recheck_board = false;
            AfterBoardRecheck(dt, held);
            return true;
        }
    }
    // A shuffle ends its frame, and the release that dropped the tool is spent here: it is not also taken
    // as a move on the board once the chips have settled.
    if (stop_chip_emitters) {
        mouse_was_held = held;
        return true;
    }
    return false;
}

void CMatch3::PlayBoardFrame(float dt, const TMiniGameInput& input) {
    UpdateRotationButtons();
    CancelPairsOrRiseChips();
    CountSpawnPeriod(dt);
    DropFallenObjects(dt);
    // The board shrinks to half size in the middle of a quarter turn and grows back.
    board_scale = rotation_left == 0.0f ? 1.0f : Match3TurnScale(target_angle - board_angle, rotation_left);
    if (game_type == kMatch3Gun)
        UpdateGun(dt);
    StepValueTowards(board_angle, target_angle, 3.33f, dt);
    UpdatePrompt(dt);
    UpdateBoardAnimations(dt);
    ResolveAutomaticRuns(input.held);
    for (CMatch3WorldObject* chip : chips)
        if (chip)
            chip->scale = board_scale;
    UpdateCtrlPeek(dt, input.ctrlHeld);
    const bool turning = board_angle != target_angle;
    StepBoard(dt);
    // The frame of a turn ends with the board's step.
    if (turning)
        return;
    FinishFrame(dt);
}

// An open dialog holds the board, except the level's results: its board drains and collapses under the
// results dialog.
bool CMatch3::FrameHeldByDialog() {
    return IsAnyDialogOpen() && !InResults();
}

void CMatch3::UpdateBoardEffects(float dt) {
    // The board has no hint of the play screen's kind: its own prompt shows the moves.
    ShowHintButton(false, false);
    last_dt = dt;
    UpdateBackEffects(dt);
    UpdateEffectAnimations(dt);
    AdoptUncoveredObjects();
    ApplyPendingClears();
}

void CMatch3::PeekBeforeTools(float dt, bool ctrl) {
    // The chips come back to full alpha after the tools' and the switch's fades, unless Ctrl is held.
    UpdateCtrlPeek(dt, ctrl);
}

bool CMatch3::ToolResolvesNow() const {
    return swap_state == 0;
}

void CMatch3::AfterBoardRecheck(float dt, bool held) {
    // The looked-at board goes on with a search for falls at once.
    if (cascade_state == 0)
        cascade_state = 3;
    UpdateCascade(dt);
    mouse_was_held = held;
}

void CMatch3::CountSpawnPeriod(float dt) {
    // Each spawn period the gun board is owed one more row, unless a shot or a rise is under way.
    spawn_period -= dt;
    if (spawn_period <= 0.0f && !gun_firing && !chips_rising) {
        spawn_rows = 1;
        spawn_period = level.time_spawn_period;
    }
}

void CMatch3::FinishFrame(float dt) {
    for (size_t i = 0; i < burst_emitters.size(); ++i) {
        if (g_particleManager.IsEmitterActive(burst_emitters[i])) {
            g_particleManager.UpdateEmitter(dt, burst_emitters[i]);
        } else {
            g_particleManager.DestroyEmitter(burst_emitters[i]);
            burst_emitters.erase(burst_emitters.begin() + static_cast<long>(i));
            break;
        }
    }
    RemoveStackedObjects();
}
