// The helper match board: building, swaps and runs, the fall, locks and lamps, help for the scene and the
// hint (its drawing and its saved cells have files of their own).
#include "minigames/helper_match.h"

#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/hint_button.h"
#include "gui/multi_element.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/game_types.h"
#include "support/draw_helpers.h"
#include "support/match_grid.h"
#include "support/text_format.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Runs a three-in-a-row board whose cleared cells break locks and whose broken locks help the
// scene behind it. LoadDescription fills the settings and BuildBoard the cells; Update then drives
// one state at a time: idle picks and hints, the swap, the clearing of matched cells, the fall,
// and the settled board, which returns to idle or stays solved. FindMatches fills matched, which
// UpdateClearing empties, and fallen gathers the cells whose chips moved. Animations are held as
// ids, -1 for none, and those the cells and the hint still hold are deleted with the board.
constexpr float kHelperInputPause = 0.7f;
constexpr float kDefaultStep = 50.0f;
constexpr float kDefaultHintDelay = 5.0f;
constexpr int kDefaultHintPlays = 5;
constexpr float kDragThreshold = 10.0f;
constexpr float kLampsOutDelay = 0.5f;
const char* const kHelpDialog = "HelperGame_Help_Dialog";

// The decimal number that starts at character i of a text (leading blanks and a sign allowed), or 0.
int NumberAt(const std::string& text, size_t i) {
    return i < text.size() ? std::atoi(text.c_str() + i) : 0;
}

// Takes the id by reference and leaves -1 in it, so a second call on the same slot does nothing.
void DeleteAnim(int& id) {
    if (id != -1)
        g_AnimationManager.DeleteAnimation(&id, false);
    id = -1;
}

// Accepts -1, so the result of a creation that gave no animation can be passed straight in.
void RestartAnim(int id) {
    if (id == -1)
        return;
    g_AnimationManager.RewindAnimation(id);
    g_AnimationManager.PlayAnimation(id, true, true);
}

// The help button's click opens the board's help.
void OnHelperMatchHelpButton(void*, void* userData) {
    // userData is the this pointer that Init registers with the button.
    if (auto* game = static_cast<CGameMatch3FromHidden*>(userData))
        game->ShowHelp();
}

// Steps a chip towards its target; false once it stands there.
bool StepChip(THelperMatchChip& chip, float speed, float dt) {
    return StepPointTowards(chip.drawPosition, chip.target, speed * dt * 333.0f, dt);
}

} // namespace

// ---- cells, hint and lamps ----

void THelperMatchCell::ClearChip() {
    // The ids go first: the fresh chip overwrites them, and their animations could no longer be
    // deleted. Lock level, counts and position belong to the cell and stay.
    for (int n = 0; n < 4; ++n)
        DeleteAnimation(n);
    chip = THelperMatchChip();
    chip.idlePeriod = RandomFloat(30.0f, 60.0f);
}

void THelperMatchCell::SetAnimation(int n, int id) {
    // The slot owns its animation, so the one it held is deleted before the new id goes in.
    DeleteAnimation(n);
    chip.anims[static_cast<size_t>(n)] = id;
}

void THelperMatchCell::RestartAnimation(int n) {
    RestartAnim(chip.anims[static_cast<size_t>(n)]);
}

void THelperMatchCell::StopAnimation(int n) {
    if (chip.anims[static_cast<size_t>(n)] != -1)
        g_AnimationManager.StopAnimation(chip.anims[static_cast<size_t>(n)]);
}

void THelperMatchCell::DeleteAnimation(int n) {
    DeleteAnim(chip.anims[static_cast<size_t>(n)]);
}

void THelperMatchCell::UpdateIdle(float dt) {
    chip.idleTimer += dt;
    // The period is drawn at random from 30 to 60 for a chip, which keeps the chips from playing
    // their idle animation in step.
    if (chip.idleTimer >= chip.idlePeriod) {
        chip.idleTimer = 0.0f;
        RestartAnimation(kChipIdle);
    }
}

// Keeps the animation and playsAllowed, so the same hint object can be shown again for another
// pair.
void THelperMatchHint::Reset() {
    shown = false;
    plays = 0;
    a = b = -1;
    if (anim != -1)
        g_AnimationManager.StopAnimation(anim);
}

void THelperMatchLamps::TurnAllOff() {
    std::fill(lit.begin(), lit.end(), false);
}

// Lights the first lamp still out. With three lamps the third call fills the row and starts the
// countdown, after which Update puts them all out.
void THelperMatchLamps::LightNext() {
    if (lit.empty())
        return;
    if (std::all_of(lit.begin(), lit.end(), [](bool on) { return on; }))
        TurnAllOff();
    for (size_t k = 0; k < lit.size(); ++k)
        if (!lit[k]) {
            lit[k] = true;
            if (k + 1 == lit.size()) {
                allLit = true;
                countdown = kLampsOutDelay;
            }
            return;
        }
}

void THelperMatchLamps::Update(float dt) {
    if (!allLit)
        return;
    countdown -= dt;
    if (countdown < 0.0f) {
        TurnAllOff();
        allLit = false;
    }
}

int THelperMatchLamps::LitCount() const {
    return static_cast<int>(std::count(lit.begin(), lit.end(), true));
}

// ---- the board ----

CGameMatch3FromHidden::CGameMatch3FromHidden() {
    hint.playsAllowed = kDefaultHintPlays;
}

CGameMatch3FromHidden::~CGameMatch3FromHidden() {
    SetHintButtonState(0);
    DeleteAnim(hint.anim);
    for (THelperMatchCell& cell : cells) {
        DeleteAnim(cell.lockBreakAnim);
        for (int n = 0; n < 4; ++n)
            cell.DeleteAnimation(n);
    }
    cells.clear();
    if (helpButton) {
        helpButton->SetVisible(false);
        // Takes out what Init registered; left in, a click would call into a destroyed board.
        g_GuiEventRegistry.Unregister(0, 0, helpButton, this, &OnHelperMatchHelpButton);
    }
    if (CBaseGui* button = RightMenuChild("ButtonSwitchToHelperGame"))
        button->SetVisible(true);
    if (CBaseGui* button = RightMenuChild("ButtonSwitchToHelperMatch3"))
        button->SetVisible(true);
    if (CBaseGui* button = RightMenuChild("ButtonSwitchToHiddenGame"))
        button->SetVisible(false);
}

bool CGameMatch3FromHidden::Init() {
    CFieldMiniGame::Init();
    helpButton = RightMenuChild("ButtonHelperGameHelp");
    if (helpButton) {
        // With no point in the description the button keeps the place it has.
        if (!words.points.empty())
            helpButton->SetPosition(words.points.front().x, words.points.front().y);
        helpButton->SetVisible(true);
        g_GuiEventRegistry.Register(0, 0, helpButton, this, &OnHelperMatchHelpButton);
    }
    return true;
}

void CGameMatch3FromHidden::ShowHelp() {
    auto* dialog = dynamic_cast<CXDialog*>(PlayWidget(kHelpDialog));
    if (!dialog)
        return;
    // The picture comes from the dialog's own interface (the resources its layout file names), not from the
    // play screen's.
    CInterface* own = dialog->GetChildInterface();
    qelSprite* picture = own && own->resources ? own->resources->GetSprite("spt_match3") : nullptr;
    CBaseGui* back = dialog->FindChild("MainBackGround");
    CBaseGui* image = dialog->FindChild("MainImage");
    if (picture && back && image) {
        // The picture becomes the widget's only frame and is selected: a widget the layout gave no picture
        // has no frame selected, and would draw nothing.
        image->SetSprite(picture);
        image->currentTrack = 0;
        image->currentFrame = 0;
        // Centres the picture on the background: a background at x 100 that is 600 wide and a
        // picture 400 wide give 100 + 300 - 200 = 200.
        const float x =
            back->position.x + static_cast<float>(back->rect.width) * 0.5f - picture->width * 0.5f;
        const float y =
            back->position.y + static_cast<float>(back->rect.height) * 0.5f - picture->height * 0.5f;
        image->SetPosition(x, y);
    }
    dialog->Open();
}

bool CGameMatch3FromHidden::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    if (!loaded)
        return false;
    // General fields serve as this board's own settings: step is the chip speed, min_time_limit
    // the idle time before a hint and max_time_limit the number of its plays. Zero selects the
    // default.
    speed = words.step != 0.0f ? words.step : kDefaultStep;
    hintDelay = words.min_time_limit != 0.0f ? words.min_time_limit : kDefaultHintDelay;
    hint.playsAllowed =
        words.max_time_limit != 0.0f ? static_cast<int>(words.max_time_limit) : kDefaultHintPlays;
    backgroundSprite = FindMiniGameSprite(words.dynamic_border_spt);
    // A second load keeps the hint animation it has instead of creating another over its id.
    if (hint.anim == -1 && !words.hint_anim.empty())
        hint.anim = g_AnimationManager.CreateAnimation(words.hint_anim.c_str());
    BuildBoard();
    return loaded;
}

qelVector CGameMatch3FromHidden::MatchOrigin() const {
    return words.Puzzle.field_data.position + words.border_local_position +
           words.dynamic_border_local_position;
}

// Goes from kind number to element in two steps, each with its range check; the -1 of an empty
// cell comes out as null.
const TTemplateElement* CGameMatch3FromHidden::KindElement(int k) const {
    if (k < 0 || k >= static_cast<int>(kinds.size()))
        return nullptr;
    const int e = kinds[static_cast<size_t>(k)];
    return e >= 0 && e < static_cast<int>(elements.size()) ? &elements[static_cast<size_t>(e)] : nullptr;
}

qelSprite* CGameMatch3FromHidden::KindPicture(int k) const {
    const TTemplateElement* kind = KindElement(k);
    return kind && !kind->sprites.empty() ? kind->sprites.front() : nullptr;
}

// Compares pictures rather than kind numbers: if kinds 1 and 3 share a first picture, cells of
// both report 1 and line up together.
int CGameMatch3FromHidden::PictureKind(int cell) const {
    qelSprite* picture = CellPicture(cell);
    if (!picture)
        return -1;
    for (int k = 0; k < static_cast<int>(kinds.size()); ++k)
        if (KindPicture(k) == picture)
            return k;
    return -1;
}

qelSprite* CGameMatch3FromHidden::CellPicture(int cell) const {
    if (cell < 0 || cell >= static_cast<int>(cells.size()))
        return nullptr;
    return KindPicture(cells[static_cast<size_t>(cell)].chip.kindIndex);
}

bool CGameMatch3FromHidden::BuildBoard() {
    // A board that has cells is left as it is, so loading again does not deal new chips.
    if (!cells.empty())
        return false;
    kinds.clear();
    lockElement = -1;
    lamps = THelperMatchLamps();
    for (size_t e = 0; e < elements.size(); ++e) {
        // mutex sorts the elements: 1 is a chip kind, 2 the lock picture, of which the last one
        // read counts, and 3 a lamp.
        if (elements[e].mutex == 1)
            kinds.push_back(static_cast<int>(e));
        else if (elements[e].mutex == 2)
            lockElement = static_cast<int>(e);
        else if (elements[e].mutex == 3)
            lamps.elements.push_back(static_cast<int>(e));
    }
    lamps.lit.assign(lamps.elements.size(), false);
    columns = std::max(words.width, 0);
    rows = std::max(words.height, 0);
    const qelVector origin = MatchOrigin();
    cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (size_t i = 0; i < cells.size(); ++i) {
        THelperMatchCell& cell = cells[i];
        cell.chip.idlePeriod = RandomFloat(30.0f, 60.0f);
        AssignRandomChip(cell);
        // Two characters per cell, a digit and a separator: in "1 0 2" cell 2 reads from character
        // 4 and gets 2. A text that ends early gives 0 for the rest.
        const size_t at = 2 * i;
        cell.lockLevel =
            lockElement != -1 && at < words.matrix_fill.size() ? NumberAt(words.matrix_fill, at) : 0;
        // Cells are numbered row by row: with 6 columns, cell 14 is column 2 of row 2. No cells
        // exist when columns is 0, so the division is never by zero.
        const int column = static_cast<int>(i % static_cast<size_t>(columns));
        const int row = static_cast<int>(i / static_cast<size_t>(columns));
        cell.position = origin + qelVector(static_cast<float>(words.width_segment * column),
                                           static_cast<float>(words.height_segment * row));
        cell.matchesPerLevel = NumberAt(words.iterations_matrix, at);
        cell.chip.drawPosition = cell.position;
    }
    return true;
}

int CGameMatch3FromHidden::CellAtPoint(const qelVector& point) const {
    if (words.width_segment <= 0 || words.height_segment <= 0)
        return -1;
    const qelVector origin = MatchOrigin();
    const float w = static_cast<float>(words.width_segment);
    const float h = static_cast<float>(words.height_segment);
    // The bounds come before the division, since the cast cuts towards zero and a point just left
    // of the board would land in column 0.
    if (point.x < origin.x || point.y < origin.y || point.x >= origin.x + w * static_cast<float>(columns) ||
        point.y >= origin.y + h * static_cast<float>(rows))
        return -1;
    // With origin (100, 50), cells of 40 by 40 and 6 columns, the point (185, 95) is in row 1,
    // column 2, so cell 8.
    const int index =
        static_cast<int>((point.y - origin.y) / h) * columns + static_cast<int>((point.x - origin.x) / w);
    return index < static_cast<int>(cells.size()) ? index : -1;
}

void CGameMatch3FromHidden::AssignRandomChip(THelperMatchCell& cell) {
    if (kinds.empty())
        return;
    const int k = RandomInt(0, static_cast<int>(kinds.size()) - 1);
    cell.chip.kindIndex = k;
    cell.SetAnimation(kChipIdle, CreateKindAnimation(k, kChipIdle));
}

// Gives -1 when the kind, its animation n or the name is missing; callers take that as nothing to
// play.
int CGameMatch3FromHidden::CreateKindAnimation(int k, int n) const {
    const TTemplateElement* kind = KindElement(k);
    if (!kind || n < 0 || static_cast<int>(kind->Animations.size()) < n + 1 ||
        kind->Animations[static_cast<size_t>(n)].empty())
        return -1;
    return g_AnimationManager.CreateAnimation(kind->Animations[static_cast<size_t>(n)].c_str());
}

// Does more than look: a call raises matchCount and starts the vanishing animation in the matched
// cells, so a second call on the same arrangement would count its runs twice.
bool CGameMatch3FromHidden::FindMatches() {
    matched.clear();
    // Every run of one picture of three or more, along the rows and down the columns, goes into the set.
    auto scan = [this](int first, int count, int stride) {
        // Item k of a line is cell first + k * stride: stride 1 walks along a row, stride columns
        // walks down, so with 6 columns column 2 is cells 2, 8, 14 and on. The set keeps a cell
        // where two runs cross from counting twice.
        ForEachRun(
            count, 3, [&](int k) { return PictureKind(first + k * stride); },
            [&](int start, int length) {
                for (int j = start; j < start + length; ++j)
                    matched.insert(first + j * stride);
            });
    };
    for (int r = 0; r < rows; ++r)
        scan(r * columns, columns, 1);
    for (int c = 0; c < columns; ++c)
        scan(c, rows, columns);
    for (int i : matched) {
        THelperMatchCell& cell = cells[static_cast<size_t>(i)];
        ++cell.matchCount;
        const int vanish = CreateKindAnimation(cell.chip.kindIndex, kChipVanish);
        if (vanish != -1) {
            cell.SetAnimation(kChipVanish, vanish);
            cell.RestartAnimation(kChipVanish);
            if (const TTemplateElement* kind = KindElement(cell.chip.kindIndex); kind && soundOn)
                PlayMiniGameSound(kind->user_sound2);
        }
    }
    return !matched.empty();
}

bool CGameMatch3FromHidden::FindPossibleMove(THelperMatchHint& out) {
    TMatchGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.kind = [this](int cell) { return PictureKind(cell); };
    const std::vector<TMatchSwap> candidates = FindCompletingSwaps(grid);
    if (candidates.empty())
        return false;
    // One of the candidates at random, so the hint does not keep pointing to the first on the
    // board.
    const TMatchSwap& pick =
        candidates[static_cast<size_t>(RandomInt(0, static_cast<int>(candidates.size()) - 1))];
    out.a = pick.cell;
    out.b = pick.partner;
    return true;
}

bool CGameMatch3FromHidden::DropChips() {
    bool moved = false;
    // From the bottom up, so that the hole a chip leaves is filled by the chip above it in the
    // same pass: what stands above a single hole comes down one row per call.
    for (int i = static_cast<int>(cells.size()) - 1; i >= columns; --i) {
        THelperMatchCell& cell = cells[static_cast<size_t>(i)];
        THelperMatchCell& above = cells[static_cast<size_t>(i - columns)];
        if (CellPicture(i) || above.chip.Empty())
            continue;
        cell.chip.kindIndex = above.chip.kindIndex;
        // The chip is still drawn where it was, and slides from there to its new cell.
        cell.chip.drawPosition = above.chip.drawPosition;
        cell.chip.target = cell.position;
        cell.chip.moving = true;
        above.chip.kindIndex = -1;
        moved = true;
    }
    bool pending = false;
    for (int c = 0; c < columns && rows > 1; ++c) {
        THelperMatchCell& top = cells[static_cast<size_t>(c)];
        const THelperMatchCell& below = cells[static_cast<size_t>(c + columns)];
        if (!top.chip.Empty())
            continue;
        // A new chip waits until the one below has come to rest, then stands in the top cell
        // without sliding in.
        if (!below.chip.moving) {
            AssignRandomChip(top);
            top.chip.drawPosition = top.position;
        }
        // A hole under a new chip still has to fill: the fall goes on.
        if (below.chip.Empty())
            pending = true;
    }
    bool result = moved || pending;
    // Runs are looked for when nothing is left to fall, so chips on their way are not matched.
    if (!result) {
        result = FindMatches();
        if (result)
            state = kClearing;
    }
    // Chips that came to rest and are not about to vanish play their landing.
    for (int i : fallen) {
        THelperMatchCell& cell = cells[static_cast<size_t>(i)];
        if (matched.count(i) || cell.chip.moving || cell.chip.Empty())
            continue;
        const int landing = CreateKindAnimation(cell.chip.kindIndex, kChipLanding);
        if (landing != -1) {
            cell.SetAnimation(kChipLanding, landing);
            cell.RestartAnimation(kChipLanding);
        }
    }
    return result;
}

CFindObject* CGameMatch3FromHidden::SceneGame() const {
    auto* game = dynamic_cast<CFindObject*>(GameOf(g_PlayState.currentGame));
    if (!game || game == this)
        return nullptr;
    // Two sorts of scene can be helped; for others the caller gets null and does nothing.
    const bool inventoryScene = game->record && game->record->game_type == game_type::kRevertXO;
    return game->IsHiddenObjectScene() || inventoryScene ? game : nullptr;
}

// A scene with a list has its next object taken, and the result is false. The other sort has the
// first inventory item used on the first world object that accepts it, and true means that such an
// object was found.
bool CGameMatch3FromHidden::HelpHiddenScene() {
    CFindObject* scene = SceneGame();
    if (!scene)
        return false;
    if (!scene->record || scene->record->game_type != 43) {
        // The scene holds still under the window: once the board has found the last thing of its list,
        // the window closes so that the scene ends its level.
        if (scene->TakeNextListedObject() && g_PlayState.windowOpen && scene->IsListExhausted(false))
            g_MiniGameWindows.RequestWindowClose();
        return false;
    }
    auto* strip = dynamic_cast<CMultiElement*>(GetInventoryWidget());
    if (!strip)
        return false;
    bool used = false;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        const std::string item = strip->GetElementCount() > 0 ? strip->GetElementName(0) : std::string();
        if (!item.empty()) {
            CWorldObject* taker = nullptr;
            for (auto& [index, field] : g_worldObjectManager.fields) {
                for (CWorldObject* o : field.objects)
                    if (o && o->CanCastInventoryObject(item)) {
                        taker = o;
                        break;
                    }
                if (taker)
                    break;
            }
            if (taker) {
                // The object goes through its states to its last; a state that does not move it on ends
                // the walk.
                const TObjectDesc* desc = taker->GetDesc();
                // Without a description last is 0, so an object in its first state is not moved.
                const int last = desc ? static_cast<int>(desc->states.size()) - 1 : 0;
                while (taker->state_index < last) {
                    const int before = taker->state_index;
                    scene->ApplyObjectState(taker);
                    taker->ActivateState();
                    scene->ApplyIteratedObjects();
                    if (taker->state_index <= before)
                        break;
                }
                used = true;
            }
            // The item leaves the inventory whether or not an object took it.
            profile->progress.GetInventoryState(g_PlayState.currentPlayer).items.RemoveItemForced(item);
        }
    }
    strip->RebuildItems();
    return used;
}

// Also stores the count, which UpdateClearing reads right after a lock level drops.
int CGameMatch3FromHidden::CountLockedCells() {
    lockedCount = static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](const THelperMatchCell& c) { return c.lockLevel > 0; }));
    return lockedCount;
}

bool CGameMatch3FromHidden::HasNoLockedCells() const {
    return std::none_of(cells.begin(), cells.end(),
                        [](const THelperMatchCell& c) { return c.lockLevel > 0; });
}

// sound is a pointer to a member, so one function serves the different sound fields of a kind.
void CGameMatch3FromHidden::PlayKindSound(int cell, const std::string TSpriteStates::*sound) const {
    if (!soundOn || cell < 0 || cell >= static_cast<int>(cells.size()))
        return;
    if (const TTemplateElement* kind = KindElement(cells[static_cast<size_t>(cell)].chip.kindIndex))
        PlayMiniGameSound(kind->*sound);
}

// ---- the frame ----

void CGameMatch3FromHidden::UpdateCellAnimations(float dt) {
    for (THelperMatchCell& cell : cells) {
        cell.UpdateIdle(dt);
        // An idle animation that ends is rewound and waits for UpdateIdle to start it again, while
        // the selected one below loops.
        if (int id = cell.chip.anims[kChipIdle]; id != -1) {
            g_AnimationManager.UpdateAnimation(id, dt);
            if (!g_AnimationManager.IsAnimationPlaying(id)) {
                g_AnimationManager.StopAnimation(id);
                g_AnimationManager.RewindAnimation(id);
            }
        }
        if (int id = cell.chip.anims[kChipSelected]; id != -1) {
            g_AnimationManager.UpdateAnimation(id, dt);
            if (!g_AnimationManager.IsAnimationPlaying(id))
                RestartAnim(id);
        }
        if (cell.lockBreakAnim != -1) {
            g_AnimationManager.UpdateAnimation(cell.lockBreakAnim, dt);
            if (!g_AnimationManager.IsAnimationPlaying(cell.lockBreakAnim))
                DeleteAnim(cell.lockBreakAnim);
        }
        // A reference, unlike the copies above: DeleteAnim has to write -1 into the slot itself.
        if (int& id = cell.chip.anims[kChipLanding]; id != -1) {
            g_AnimationManager.UpdateAnimation(id, dt);
            if (!g_AnimationManager.IsAnimationPlaying(id))
                DeleteAnim(id);
        }
    }
}

void CGameMatch3FromHidden::OnCandidate(int candidate) {
    if (selected == -1) {
        selected = candidate;
        THelperMatchCell& cell = cells[static_cast<size_t>(candidate)];
        cell.SetAnimation(kChipSelected, CreateKindAnimation(cell.chip.kindIndex, kChipSelected));
        cell.RestartAnimation(kChipSelected);
        PlayKindSound(candidate, &TSpriteStates::press_sound);
        return;
    }
    if (second != -1)
        return;
    THelperMatchCell& from = cells[static_cast<size_t>(selected)];
    // A second click on the chosen chip lets it go.
    if (candidate == selected) {
        from.DeleteAnimation(kChipSelected);
        selected = second = -1;
        return;
    }
    THelperMatchCell& to = cells[static_cast<size_t>(candidate)];
    // Column and row are compared because cell numbers mislead at the edges: with 6 columns, 5 and
    // 6 follow each other but are column 5 of row 0 and column 0 of row 1.
    if (AreGridNeighbours(selected % columns, selected / columns, candidate % columns, candidate / columns)) {
        second = candidate;
        state = kSwapping;
        // The chips slide first and stay in their cells; UpdateSwap exchanges them on arrival.
        from.chip.target = to.position;
        to.chip.target = from.position;
        from.chip.moving = to.chip.moving = true;
        from.StopAnimation(kChipIdle);
        to.StopAnimation(kChipIdle);
        from.DeleteAnimation(kChipSelected);
        hint.Reset();
        idleTime = 0.0f;
        PlayKindSound(candidate, &TSpriteStates::user_sound1);
        return;
    }
    // A chip further off becomes the new choice in place of the old one.
    from.DeleteAnimation(kChipSelected);
    selected = candidate;
    to.SetAnimation(kChipSelected, CreateKindAnimation(to.chip.kindIndex, kChipSelected));
    to.RestartAnimation(kChipSelected);
}

// Handles the hint's replays and the idle timer, then turns a drag or a press into one candidate
// cell for OnCandidate, and last offers a hint.
void CGameMatch3FromHidden::UpdateIdleState(float dt, const qelVector& mouse, bool pressed, bool held,
                                            int hovered) {
    if (hint.shown) {
        if (hint.anim != -1) {
            g_AnimationManager.UpdateAnimation(hint.anim, dt);
            if (!g_AnimationManager.IsAnimationPlaying(hint.anim)) {
                ++hint.plays;
                if (hint.plays < hint.playsAllowed) {
                    RestartAnim(hint.anim);
                } else {
                    hint.Reset();
                    idleTime = 0.0f;
                }
            }
        }
    } else {
        idleTime += dt;
    }
    int candidate = -1;
    const qelVector d = mouse - pressPosition;
    // A held chip dragged more than 10 units picks the neighbour on the side of the longer move,
    // as if that cell were clicked.
    if (held && selected != -1 && second == -1 && hovered == selected &&
        std::sqrt(d.x * d.x + d.y * d.y) > kDragThreshold) {
        const THelperMatchCell& from = cells[static_cast<size_t>(selected)];
        const float w = static_cast<float>(words.width_segment);
        const float h = static_cast<float>(words.height_segment);
        qelVector probe;
        // The probe lands in the next cell: from x 100 with cells 40 wide, a drag right gives 100
        // + 20 + 40 = 160, the middle of 140 to 180, and a drag left gives 80. Past the edge
        // CellAtPoint returns -1 and nothing is picked.
        if (std::fabs(d.y) < std::fabs(d.x))
            probe = qelVector(from.position.x + 0.5f * w + (d.x > 0.0f ? w : -w), from.position.y);
        else
            probe = qelVector(from.position.x, from.position.y + 0.5f * h + (d.y > 0.0f ? h : -h));
        candidate = CellAtPoint(probe);
    } else if (pressed) {
        candidate = hovered;
    }
    if (candidate != -1)
        OnCandidate(candidate);
    // The search stands last in the test, so it does not run before a hint is due.
    if (idleTime > hintDelay && !hint.shown && FindPossibleMove(hint)) {
        hint.shown = true;
        RestartAnim(hint.anim);
    }
}

void CGameMatch3FromHidden::UpdateSwap(float dt) {
    if (selected == -1 || second == -1) {
        state = kIdle;
        return;
    }
    idleTime = 0.0f;
    THelperMatchCell& a = cells[static_cast<size_t>(selected)];
    THelperMatchCell& b = cells[static_cast<size_t>(second)];
    // Both are stepped before the test; inside one || the second chip would wait for the first.
    const bool aMoving = StepChip(a.chip, speed, dt);
    const bool bMoving = StepChip(b.chip, speed, dt);
    if (soundOn)
        PlayMiniGameSound(words.user_sound1);
    if (aMoving || bMoving)
        return;
    a.chip.moving = b.chip.moving = false;
    // FindMatches reads the cells, so the exchange has to come before it.
    std::swap(a.chip, b.chip);
    if (FindMatches()) {
        selected = second = -1;
        state = kClearing;
    } else if (swappingBack) {
        swappingBack = false;
        state = kIdle;
        selected = second = -1;
    } else {
        // No run came of it: each chip now belongs to the cell it stands in and is sent back to
        // the other, and the next arrival exchanges them again.
        a.chip.target = b.position;
        b.chip.target = a.position;
        a.chip.moving = b.chip.moving = true;
        swappingBack = true;
        PlayKindSound(selected, &TSpriteStates::user_sound1);
    }
}

// Runs over several updates: wait for the vanishing animations, empty the matched cells, and on
// the update after that start the fall.
void CGameMatch3FromHidden::UpdateClearing(float dt) {
    if (!matched.empty()) {
        bool vanishing = false;
        for (int i : matched) {
            const int id = cells[static_cast<size_t>(i)].chip.anims[kChipVanish];
            if (id != -1) {
                g_AnimationManager.UpdateAnimation(id, dt);
                vanishing = vanishing || g_AnimationManager.IsAnimationPlaying(id);
            }
        }
        if (vanishing)
            return;
        const TTemplateElement* lock =
            lockElement != -1 ? &elements[static_cast<size_t>(lockElement)] : nullptr;
        for (int i : matched) {
            THelperMatchCell& cell = cells[static_cast<size_t>(i)];
            // With matchesPerLevel 2 the first match clears the chip and leaves the lock; the
            // second brings matchCount to 2, lowers the lock by one level and starts the count
            // again.
            const bool levelDrops = cell.matchCount >= cell.matchesPerLevel;
            if (levelDrops && cell.lockLevel != 0 && lock) {
                DeleteAnim(cell.lockBreakAnim);
                if (!lock->dialog.empty())
                    cell.lockBreakAnim = g_AnimationManager.CreateAnimation(lock->dialog.c_str());
                RestartAnim(cell.lockBreakAnim);
                if (soundOn)
                    PlayMiniGameSound(lock->user_sound1);
            }
            cell.ClearChip();
            if (!levelDrops)
                continue;
            cell.matchCount = 0;
            const int level = cell.lockLevel;
            cell.lockLevel = std::max(level - 1, 0);
            if (level != 0) {
                CountLockedCells();
                lamps.LightNext();
                // Tested after the level has dropped. The last lock gives 0, which divides evenly,
                // so it brings help as well.
                if (lockedCount % kHelperMatchLocksPerHelp == 0)
                    HelpHiddenScene();
            }
        }
        matched.clear();
        return;
    }
    // Set before the call, because DropChips may itself move on to kClearing.
    state = kFalling;
    DropChips();
}

void CGameMatch3FromHidden::UpdateFalling(float dt) {
    idleTime = 0.0f;
    bool anyMoving = false;
    for (size_t i = 0; i < cells.size(); ++i) {
        THelperMatchChip& chip = cells[i].chip;
        if (!chip.moving)
            continue;
        anyMoving = true;
        // Remembers the cell past the chip's stop; DropChips needs it to start the landing
        // animation.
        fallen.insert(static_cast<int>(i));
        if (!StepChip(chip, speed, dt))
            chip.moving = false;
    }
    if (anyMoving)
        return;
    // True means another row to fall or a new run to clear; in both cases the board is not settled
    // yet.
    if (DropChips()) {
        fallen.clear();
        return;
    }
    for (int i : fallen) {
        THelperMatchCell& cell = cells[static_cast<size_t>(i)];
        // DropChips may have started this landing just now.
        if (cell.chip.anims[kChipLanding] != -1)
            continue;
        const int landing = CreateKindAnimation(cell.chip.kindIndex, kChipLanding);
        if (landing != -1) {
            cell.SetAnimation(kChipLanding, landing);
            cell.RestartAnimation(kChipLanding);
        }
    }
    fallen.clear();
    state = kSettled;
    // The locks are tested here, once the falls and the runs they made are done.
    solved = HasNoLockedCells();
}

void CGameMatch3FromHidden::Update(float dt) {
    const bool dialogOpen = IsAnyDialogOpen();
    if (!dialogOpen) {
        if (!PastStartGuard(dt, kHelperInputPause))
            return;
        // The board stands still while its help is on show.
        if (CBaseGui* help = PlayWidget(kHelpDialog); help && help->visible)
            return;
        lamps.Update(dt);
        const TMiniGameInput input = ReadMiniGameInput();
        const int hovered = CellAtPoint(input.mouse);
        hoveredCell = hovered;
        // The sound belongs to entering a cell, not to resting on it.
        if (hovered != lastHovered) {
            lastHovered = hovered;
            if (hovered != -1)
                PlayKindSound(hovered, &TSpriteStates::user_sound_rotate);
        }
        // Set before the states run, since UpdateIdleState measures the drag from it.
        if (input.pressed && hovered != -1)
            pressPosition = input.mouse;
        UpdateCellAnimations(dt);
        switch (state) {
        case kIdle:
            UpdateIdleState(dt, input.mouse, input.pressed, input.held, hovered);
            break;
        case kSwapping:
            UpdateSwap(dt);
            break;
        case kClearing:
            UpdateClearing(dt);
            break;
        case kFalling:
            UpdateFalling(dt);
            break;
        default:
            break;
        }
    }
    // An unsolved board takes clicks again; a solved one stays in kSettled, for which the switch
    // does nothing.
    if (state == kSettled && !solved)
        state = kIdle;
    ShowHintForSolved();
}
