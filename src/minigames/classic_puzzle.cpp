// The classic jigsaw: cutting, scattering, dragging, turning and placing pieces, and its saved state.
#include "minigames/classic_puzzle.h"

#include "engine/engine_ref.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/check_box.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "minigame_core/puzzle_game.h"
#include "platform/data_paths.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/minigame_saves.h"
#include "support/data_xml.h"
#include "support/draw_helpers.h"
#include "support/pixel_mask.h"
#include "support/texture_pixels.h"
#include "world/sprite_overlap.h"

#include <tinyxml.h>

#include <cmath>

namespace {

// Loads a jigsaw description, cuts its picture into pieces with a colour mask and lets the player
// drag and turn them home. The pieces map owns the sprites, keyed by each piece's offset on the
// board; a key starts in the loose map with a scattered centre and a turn, and moves to the placed
// map when dropped near home. BuildPuzzle must run before any placed keys are restored, because
// PlacePieces looks them up among the cut pieces. Keys placed under other cutting patterns wait in
// otherPatterns, and both they and the current ones go into the save.
constexpr float kQuarterTurn = 1.5707964f;

// A whole data file's bytes, read only inside the data folder; empty when missing or refused.
std::string ReadPicture(const std::string& name) {
    std::string bytes;
    if (name.empty())
        return bytes;
    if (!platform::IsDataPath(name)) {
        MiniGameLog("The jigsaw picture \"" + name + "\" lies outside the data folder; it is not read");
        return bytes;
    }
    // A failed read must not leave partial bytes behind, since callers take an empty string to
    // mean no picture.
    if (!ReadDataBytes(name, bytes))
        bytes.clear();
    return bytes;
}

// A sprite over the whole texture made from the file's bytes; null without bytes or engine.
qelSprite* MakeWholeSprite(const std::string& bytes, bool whiteClear) {
    if (bytes.empty())
        return nullptr;
    EngineRef engine;
    if (!engine)
        return nullptr;
    HTEXTURE texture =
        engine->Texture_CreateFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, nullptr);
    if (!texture)
        return nullptr;
    // White is keyed out for the cut mask, so it can be drawn over the board as an outline.
    if (whiteClear)
        ApplyColorKey(&texture, 1.0f, 1.0f, 1.0f);
    const float w = static_cast<float>(engine->Texture_GetWidth(&texture, true));
    const float h = static_cast<float>(engine->Texture_GetHeight(&texture, true));
    return new qelSprite(texture, 0.0f, 0.0f, w, h);
}

// Frees a sprite together with its texture. The texture goes first, while the sprite still holds
// its handle, and the caller's pointer is nulled so that a second call does nothing.
void FreeSprite(qelSprite*& sprite) {
    if (!sprite)
        return;
    EngineRef engine;
    if (engine)
        engine->Texture_Release(sprite->quad.tex);
    delete sprite;
    sprite = nullptr;
}

TProfile* Profile() {
    return g_ProfileManager.GetCurrentProfile();
}

void SettingsClosed(void*, void* game) {
    static_cast<CClassicPuzzle*>(game)->OnSettingsClosed();
}

// The check boxes "Image", "Picture" and "Cells": a click sets the option and the profile's byte to what the
// box shows, ticked or not (a box fires its click whichever way it turns); the profile file is written each
// time.
struct TOptionBox {
    const char* widget;
    bool CClassicPuzzle::*flag;
    bool TProfileSettings::*setting;
};
const TOptionBox kOptionBoxes[] = {
    {"Image", &CClassicPuzzle::showImage, &TProfileSettings::puzzle_show_image},
    {"Picture", &CClassicPuzzle::showPicture, &TProfileSettings::puzzle_show_picture},
    {"Cells", &CClassicPuzzle::showCells, &TProfileSettings::puzzle_show_cells},
};

template <size_t Index> void SetOption(void* source, void* game) {
    const auto* box = dynamic_cast<CCheckBox*>(static_cast<CBaseGui*>(source));
    // A source that is not a check box counts as switched on.
    const bool on = !box || box->checked;
    static_cast<CClassicPuzzle*>(game)->*kOptionBoxes[Index].flag = on;
    if (TProfile* profile = Profile()) {
        profile->settings.*kOptionBoxes[Index].setting = on;
        profile->WriteProfileFile();
    }
}
// One handler for each row of kOptionBoxes, in the same order: Init registers entry i for box i,
// so a new row needs a new entry here.
const TGuiCallbackFn kOptionClicked[] = {&SetOption<0>, &SetOption<1>, &SetOption<2>};

} // namespace

CClassicPuzzle::~CClassicPuzzle() {
    SetHintButtonState(0);
    FreePuzzle();
    // The registry was given this object as raw user data for its callbacks, so the entries must
    // go before the object does.
    g_GuiEventRegistry.UnregisterUserData(this);
}

bool CClassicPuzzle::Init() {
    CBaseGame::Init();
    bonusScore = GetParamInt("bonus_scores_true");
    if (CBaseGui* settings = PlayWidget("setting_dialog"))
        g_GuiEventRegistry.Register(0, 7, settings, this, &SettingsClosed);
    if (!Profile())
        return false;
    for (size_t i = 0; i < std::size(kOptionBoxes); ++i) {
        CBaseGui* box = PlayWidget(kOptionBoxes[i].widget);
        // A widget that is not found leaves its option at the default and gets no handler.
        if (!box)
            continue;
        ShowWidget(box, true, true);
        if (auto* check = dynamic_cast<CCheckBox*>(box))
            check->SetChecked(true);
        this->*kOptionBoxes[i].flag = true;
        g_GuiEventRegistry.Register(0, 0, box, this, kOptionClicked[i]);
    }
    return true;
}

int CClassicPuzzle::ProfilePattern() {
    const TProfile* profile = Profile();
    return profile ? profile->settings.puzzle_picture_set : 0;
}

bool CClassicPuzzle::LoadInitialState(TGame* record) {
    return record && LoadPuzzle(record->path);
}

bool CClassicPuzzle::SaveState(TSavedGameState& state) {
    return SaveSerializedState(state);
}

bool CClassicPuzzle::LoadSavedState(TSavedGameState* state, bool) {
    if (!state)
        return false;
    // The saved path wins; the game record's path is used only when the save has none.
    const std::string path = state->game_path.empty() && record ? record->path : state->game_path;
    const bool loaded = LoadPuzzle(path);
    // The pieces have to be cut before their saved keys can be placed. The result is ignored on
    // purpose of the return value: a save that restores nothing still counts as loaded, with a
    // fresh scatter.
    if (loaded)
        DeserializeState(state->scene_text);
    return loaded;
}

bool CClassicPuzzle::LoadPuzzle(const std::string& file) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescriptionRoot(file, "Puzzle", document);
    if (!root)
        return false;
    TClassicPuzzleDesc read;
    ReadXmlStruct(*root, read);
    // Every piece is scattered into one of the areas: a description without any cannot be laid out.
    if (read.rects.empty()) {
        MiniGameLog("The jigsaw \"" + file + "\" names no area to scatter its pieces in; it is not loaded");
        return false;
    }
    // The description is taken over only after the checks above, so a refused file leaves the
    // current puzzle untouched. The old sprites must be freed before building, as BuildPuzzle
    // overwrites the pointers without releasing them.
    puzzle = read;
    FreePuzzle();
    return BuildPuzzle();
}

bool CClassicPuzzle::BuildPuzzle() {
    const std::string picture = ReadPicture(puzzle.Name_Puzzle);
    if (!Profile())
        return false;
    mode = ProfilePattern();
    const std::string* masks[4][2] = {{&puzzle.mask_alghorithm1, &puzzle.mask_blur1},
                                      {&puzzle.mask_alghorithm2, &puzzle.mask_blur2},
                                      {&puzzle.mask_alghorithm3, &puzzle.mask_blur3},
                                      {&puzzle.mask_alghorithm4, &puzzle.mask_blur4}};
    // A pattern number outside 0 to 3 has no masks, which leaves the cut empty and makes the build
    // fail below.
    const bool known = mode >= 0 && mode < 4;
    const std::string cut = known ? ReadPicture(*masks[mode][0]) : std::string();
    const std::string blur = known ? ReadPicture(*masks[mode][1]) : std::string();
    // The cut mask is indispensable; a missing blur mask is passed on as null.
    if (cut.empty() || puzzle.rects.empty())
        return false;
    pictureSprite = MakeWholeSprite(picture, false);
    backSprite = MakeWholeSprite(ReadPicture(puzzle.back), false);
    outlineSprite = MakeWholeSprite(cut, true);
    TRegionSprites regions;
    CutSpritesByColourMask(cut.data(), static_cast<uint32_t>(cut.size()), picture.data(),
                           static_cast<uint32_t>(picture.size()), blur.empty() ? nullptr : blur.data(),
                           static_cast<uint32_t>(blur.size()), regions);
    // From here the cut sprites belong to the pieces map, and FreePuzzle releases them.
    for (auto& [key, sprite] : regions)
        if (sprite)
            pieces[key] = sprite;
    loose.clear();
    EngineRef engine;
    for (const auto& [key, sprite] : pieces) {
        TLoose piece;
        // Rotation counts quarter turns from 1 to 4. Four is a full turn, so the piece looks
        // upright, and it is the only value TryPlacePiece accepts.
        piece.rotation = engine ? engine->Random_NextInt(1, 4) : 4;
        const int last = static_cast<int>(puzzle.rects.size()) - 1;
        const TRECT& area = puzzle.rects[static_cast<size_t>(engine ? engine->Random_NextInt(0, last) : 0)];
        // The point is the piece's centre, so a piece near the edge of an area can stick out by
        // half its size.
        piece.x = static_cast<float>(
            engine ? engine->Random_NextInt(static_cast<int>(area.left), static_cast<int>(area.right))
                   : area.left);
        piece.y = static_cast<float>(
            engine ? engine->Random_NextInt(static_cast<int>(area.top), static_cast<int>(area.bottom))
                   : area.top);
        loose[key] = piece;
    }
    // The pieces kept for this pattern from an earlier visit are in place again.
    auto kept = otherPatterns.find(mode);
    if (kept != otherPatterns.end()) {
        PlacePieces(kept->second);
        // The restored keys now live in the placed map; leaving them here too would make
        // SerializeState write this pattern twice.
        otherPatterns.erase(kept);
    }
    return true;
}

void CClassicPuzzle::FreePuzzle() {
    // Only this map owns the sprites. The placed map holds the same pointers and is merely
    // cleared, or they would be freed twice.
    for (auto& [key, sprite] : pieces)
        FreeSprite(sprite);
    pieces.clear();
    placed.clear();
    loose.clear();
    held = {-1, -1};
    dragState = 0;
    FreeSprite(pictureSprite);
    FreeSprite(outlineSprite);
    FreeSprite(backSprite);
}

void CClassicPuzzle::OnSettingsClosed() {
    // The mode still names the pattern the pieces were cut with, so equality means nothing has to
    // be rebuilt.
    if (ProfilePattern() == mode)
        return;
    // The pieces placed under the pattern left are kept for the player's return to it.
    std::vector<TPairStr>& keep = otherPatterns[mode];
    keep.clear();
    for (const auto& [key, sprite] : placed)
        keep.push_back({key.first, key.second});
    // The lookup above creates an entry even when nothing was placed; dropping it keeps empty
    // patterns out of the save.
    if (keep.empty())
        otherPatterns.erase(mode);
    // Freeing clears the placed map but not otherPatterns, so the keys had to be stored first.
    // BuildPuzzle then reads the new pattern from the profile.
    FreePuzzle();
    BuildPuzzle();
}

// Moves the listed keys from loose to placed and returns how many were found. Keys with no piece
// in the current cut are skipped.
int CClassicPuzzle::PlacePieces(const std::vector<TPairStr>& pairs) {
    int count = 0;
    for (const TPairStr& pair : pairs) {
        const TKey key{pair.first, pair.second};
        auto piece = pieces.find(key);
        if (piece == pieces.end())
            continue;
        placed[key] = piece->second;
        loose.erase(key);
        ++count;
    }
    return count;
}

CClassicPuzzle::TKey CClassicPuzzle::LoosePieceAtPoint(const qelVector& point) {
    // Render draws the loose pieces in map order, so the reverse order finds the topmost one
    // first.
    for (auto it = loose.rbegin(); it != loose.rend(); ++it) {
        qelSprite* sprite = pieces[it->first];
        if (!sprite)
            continue;
        const float a = static_cast<float>(it->second.rotation) * kQuarterTurn;
        const float c = std::cos(a), s = std::sin(a);
        const float hw = -sprite->width / 2.0f, hh = -sprite->height / 2.0f;
        // Finds where the turned piece's own top left corner lies, then turns the point back into
        // the piece's axes. For a 100 by 60 piece centred at (300, 200) with rotation 1, the
        // corner is at (330, 150), and the centre point gives dx -30, dy 50 and so local (50, 30),
        // the middle of the unturned picture.
        const qelVector corner(it->second.x + hw * c - hh * s, it->second.y + hw * s + hh * c);
        const float dx = point.x - corner.x, dy = point.y - corner.y;
        const qelVector local(dx * c + dy * s, -dx * s + dy * c);
        if (TestSpritePixel(sprite, qelVector(local.x + sprite->tx, local.y + sprite->ty), 0.0f, 0.0f, false))
            return it->first;
    }
    // This is the same key that marks an empty hand; callers look it up among the loose pieces and
    // find none.
    return {-1, -1};
}

void CClassicPuzzle::MoveLoosePiece(const TKey& piece, float dx, float dy) {
    auto it = loose.find(piece);
    if (it == loose.end())
        return;
    // Callers pass the previous mouse position minus the current one, hence the subtraction: a
    // move from x 100 to 110 gives -10 and shifts the piece by +10.
    it->second.x -= dx;
    it->second.y -= dy;
}

void CClassicPuzzle::TryPlacePiece() {
    auto it = loose.find(held);
    if (it == loose.end() || it->second.rotation != 4)
        return;
    qelSprite* sprite = pieces[held];
    // Home is the centre of the piece's slot, to match the loose position. With the board at (50,
    // 40), key (120, 80) and a 60 by 40 piece it is (200, 140); a drop at (212, 156) is exactly 20
    // away and is still refused.
    const qelVector home(puzzle.position.x + static_cast<float>(held.first) + sprite->width / 2.0f,
                         puzzle.position.y + static_cast<float>(held.second) + sprite->height / 2.0f);
    if (std::hypot(it->second.x - home.x, it->second.y - home.y) >= 20.0f)
        return;
    // A key is in either the loose or the placed map, not both, so it leaves one as it enters the
    // other.
    loose.erase(it);
    placed[held] = sprite;
    effectPosition = home;
    effectTimer = puzzle.particle_time;
    g_ScoreCounter.AddPoints(bonusScore, false);
}

void CClassicPuzzle::Update(float dt) {
    // The framework's solved flag and the hint button follow the completion.
    solved = IsCompleted();
    SetHintButtonState(solved ? 0 : 4);
    if (IsAnyDialogOpen())
        return;
    CBaseGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    int notches = input.wheel;
    // A right press counts as one notch backwards, once per press and only when the wheel did not
    // move.
    if (notches == 0 && input.rightHeld && !rightWasHeld)
        notches = -1;
    switch (dragState) {
    case 0:
        // The hand follows the piece under the mouse even with no button down, which lets the
        // wheel turn a piece that is only hovered.
        held = LoosePieceAtPoint(input.mouse);
        if (input.held && loose.count(held))
            dragState = 1;
        break;
    case 1:
        // Dragging starts one update after the grab; a release before that lets go without trying
        // to place the piece.
        if (input.held) {
            dragState = 2;
        } else {
            held = {-1, -1};
            dragState = 0;
        }
        break;
    case 2:
        MoveLoosePiece(held, previousMouse.x - input.mouse.x, previousMouse.y - input.mouse.y);
        if (!input.held)
            dragState = 3;
        break;
    default:
        // Runs in the update after the release. The hand is emptied afterwards, so the rotation
        // step below finds no piece this time.
        TryPlacePiece();
        held = {-1, -1};
        dragState = 0;
        break;
    }
    previousMouse = input.mouse;
    leftWasHeld = input.held;
    rightWasHeld = input.rightHeld;
    effectTimer -= dt;
    auto it = loose.find(held);
    if (it != loose.end() && notches != 0) {
        int& rotation = it->second.rotation;
        // One notch wraps at the ends: a wheel step of 1 takes rotation 1 to 0 and then 4, and a
        // right press takes 4 to 5 and then 1.
        rotation -= notches;
        if (rotation > 4)
            rotation = 1;
        else if (rotation <= 0)
            rotation = 4;
    }
    // Judged again because a piece may have been placed during this update.
    solved = IsCompleted();
    SetHintButtonState(solved ? 0 : 4);
}

void CClassicPuzzle::Render() {
    CFieldMiniGame::Render();
    const int alpha = MiniWindowAlpha();
    const uint32_t colour = MiniWindowColour(alpha);
    if (backSprite)
        DrawSpriteEx(backSprite, puzzle.position.x + puzzle.back_delta.x,
                     puzzle.position.y + puzzle.back_delta.y, 0.0f, 1.0f, 1.0f, &colour);
    if (showImage && pictureSprite) {
        // The smaller of the two alphas is used, so the guide picture stays faint yet fades along
        // with the window.
        const uint32_t faint = MiniWindowColour(std::min(puzzle.alpha_back, alpha));
        DrawSpriteEx(pictureSprite, puzzle.position.x - 1.0f, puzzle.position.y - 1.0f, 0.0f, 1.0f, 1.0f,
                     &faint);
    }
    if (showCells && outlineSprite)
        DrawSpriteEx(outlineSprite, puzzle.position.x - 1.0f, puzzle.position.y - 1.0f, 0.0f, 1.0f, 1.0f,
                     nullptr);
    // Placed pieces are drawn at their top left corner, straight from the key, and before the
    // loose ones so that a dragged piece passes over them.
    for (const auto& [key, sprite] : placed)
        DrawSpriteEx(sprite, puzzle.position.x + static_cast<float>(key.first),
                     puzzle.position.y + static_cast<float>(key.second), 0.0f, 1.0f, 1.0f, &colour);
    const TProfile* profile = Profile();
    const bool turned = profile ? profile->settings.puzzle_reserved : true;
    for (auto& [key, piece] : loose) {
        // With turning switched off, the stored rotation itself is reset here at each draw, which
        // undoes turns made in Update and leaves pieces fit to be placed. Without a profile,
        // turning is allowed.
        if (!turned)
            piece.rotation = 4;
        qelSprite* sprite = pieces[key];
        const float hotX = sprite->hotX, hotY = sprite->hotY;
        // The hot spot moves to the centre for this draw only, so the piece turns about the point
        // that LoosePieceAtPoint and TryPlacePiece treat as its position. It is restored because
        // the same sprite is drawn from its corner once placed.
        sprite->hotX = sprite->width / 2.0f;
        sprite->hotY = sprite->height / 2.0f;
        DrawSpriteEx(sprite, piece.x, piece.y, static_cast<float>(piece.rotation) * kQuarterTurn, 1.0f, 1.0f,
                     &colour);
        sprite->hotX = hotX;
        sprite->hotY = hotY;
    }
    if (showPicture && pictureSprite)
        DrawSpriteEx(pictureSprite, puzzle.position_mini.x, puzzle.position_mini.y, 0.0f, puzzle.scale_mini,
                     puzzle.scale_mini, &colour);
}

std::string CClassicPuzzle::SerializeState() {
    TJigsawSave record;
    record.mode = mode;
    // Only the keys of placed pieces are written; positions and turns of loose pieces are not, so
    // those are scattered anew after a load.
    for (const auto& [key, sprite] : placed)
        record.vector.push_back({key.first, key.second});
    for (const auto& [pattern, pairs] : otherPatterns)
        record.other_patterns.push_back({pattern, pairs});
    return SerializeRecord(record);
}

// The pieces placed under the profile's pattern come back; those of the other patterns are kept. A save
// without pieces for the profile's pattern leaves the fresh scatter and answers false.
bool CClassicPuzzle::DeserializeState(const std::string& text) {
    if (!Profile())
        return false;
    TJigsawSave record;
    if (!DeserializeRecord(text, record, "a jigsaw"))
        return false;
    const int pattern = ProfilePattern();
    otherPatterns.clear();
    const std::vector<TPairStr>* mine = nullptr;
    if (record.mode == pattern)
        mine = &record.vector;
    else if (!record.vector.empty())
        otherPatterns[record.mode] = record.vector;
    // Sorts the saved patterns by the profile's choice. With a save made in pattern 1 that also
    // lists 0 and 2, and a profile set to 2, the list for 2 is placed while those for 1 and 0 are
    // kept.
    for (const TPairStrExVec& other : record.other_patterns) {
        if (other.mode == pattern)
            mine = &other.vector;
        else if (other.mode != record.mode)
            otherPatterns[other.mode] = other.vector;
    }
    mode = pattern;
    if (!mine)
        return false;
    // The keys are matched against the pieces already cut, which is why LoadSavedState builds the
    // puzzle for the profile's pattern first.
    PlacePieces(*mine);
    return true;
}
