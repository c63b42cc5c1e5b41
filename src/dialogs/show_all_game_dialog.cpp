// The list of the current sub-location's games.
#include "dialogs/show_all_game_dialog.h"

#include "controller/adventure_game.h"
#include "controller/controller_host.h"
#include "controller/game_controller.h"
#include "controller/play_state.h"
#include "engine/qel_font.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "games/base_game.h"
#include "games/game_adapter.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"
#include "schemas/locations.h"
#include "support/text_format.h"
#include "support/view_transform.h"

#include <algorithm>
#include <cwchar>

namespace {

// Gives null when the current scene is not a hiding-objects scene, since the cast then yields
// null. The scene keeps ownership of the controller, so callers test the pointer and do not hold
// on to it.
CGameController* ShowAllController() {
    auto* scene = dynamic_cast<CHidingObjectsScene*>(g_SceneManager.GetCurrentScene());
    return scene ? scene->controller.get() : nullptr;
}

// These words are more than display text: ChooseRightRow searches a row's text for "MiniGame" to
// decide how to start the game. Changing that word here means changing it there too.
const wchar_t* KindWord(int kind) {
    switch (kind) {
    case TShowAllEntry::KindQuest:
        return L"QuestGame";
    case TShowAllEntry::KindHidden:
        return L"HiddenGame";
    case TShowAllEntry::KindMini:
        return L"MiniGame";
    default:
        return L"";
    }
}

// "Quest Game %d(%s)": a location game's row.
std::wstring TopText(int number, const std::wstring& name) {
    wchar_t buffer[512];
    std::swprintf(buffer, std::size(buffer), L"Quest Game %d(%ls)", number, name.c_str());
    return buffer;
}

// "%s %d(%s)": a reached game's row with its kind word (empty for no kind).
std::wstring RowText(const wchar_t* kind, int number, const std::wstring& name) {
    wchar_t buffer[512];
    std::swprintf(buffer, std::size(buffer), L"%ls %d(%ls)", kind, number, name.c_str());
    return buffer;
}

// Looks up a sub-location number of -1 as 0. The result points into g_PlayState's own list, so it
// lasts only as long as that list is left unchanged; null when no entry has the number.
TSubLocation* CurrentSub() {
    const int n = g_PlayState.currentSubLocationN == -1 ? 0 : g_PlayState.currentSubLocationN;
    for (TSubLocation& sub : g_PlayState.currentLocation.Location)
        if (sub.n == n)
            return &sub;
    return nullptr;
}

} // namespace

CShowAllGameDialog::CShowAllGameDialog() {
    drawOrder = 50;
}

CShowAllGameDialog::~CShowAllGameDialog() {
    // The click handler from Init was registered with this dialog as its user data. Removing it
    // here keeps a later click from reaching a destroyed object.
    g_GuiEventRegistry.UnregisterUserData(this);
}

void CShowAllGameDialog::Release() {
    CXDialog::Release();
}

// Besides hooking up the button, measures what Update and Render share. Without the font rowHeight
// stays 0, and without a background picture the area stays 0 by 0; in either case Update ignores
// every press.
bool CShowAllGameDialog::Init() {
    CXDialog::Init();
    blender.ClearAlpha();
    if (CBaseGui* ok = FindChild("button_ok"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, ok, this, [](void*, void* self) {
            static_cast<CShowAllGameDialog*>(self)->CloseWithOk();
        });
    font = g_GuiGlobalResources ? g_GuiGlobalResources->GetFont("fnt_zm_objectslist-active") : nullptr;
    areaWidth = areaHeight = 0.0f;
    if (CBaseGui* back = FindChild("BgBackGround"))
        if (TAnimTrack* track = back->GetCurrentAnimation();
            track && !track->frames.empty() && track->frames[0].sprite) {
            areaWidth = track->frames[0].sprite->width;
            areaHeight = track->frames[0].sprite->height;
        }
    rowHeight = font ? font->height * font->scale : 0.0f;
    leftMargin = 20.0f;
    topMargin = 8.0f;
    return true;
}

void CShowAllGameDialog::CloseWithOk() {
    // Must be set before the call, because Close does nothing while it is false.
    mayClose = true;
    Close(true);
}

void CShowAllGameDialog::Close(bool) {
    // A cancel or Escape never closes the list: only its button or a chosen game do.
    if (mayClose)
        CXDialog::Close(true);
}

void CShowAllGameDialog::Open() {
    CXDialog::Open();
    if (CBaseGui* back = FindChild("BgBackGround"))
        back->alpha = 0;
}

void CShowAllGameDialog::BuildList() {
    games.clear();
    if (TSubLocation* sub = CurrentSub())
        BuildListOf(*sub);
}

// Works in two passes. The first makes an entry for each game with Location set, holding its
// sub-games and itself; the second fills in names and kinds and drops repeats. Example: games 1
// and 3 have Location, 2 has only sub_game, and 1 lists 2 and 3 without mini windows. The left
// rows are 1 and 3; under 1 stand 1 as a quest and 2 as hidden, while 3 is dropped.
void CShowAllGameDialog::BuildListOf(const TSubLocation& sub) {
    games.clear();
    leftRows.clear();
    for (const TGame& record : sub.Games) {
        if (!record.Location)
            continue;
        TShowAllEntry top;
        top.number = record.n;
        top.kind = TShowAllEntry::KindQuest;
        top.text = TopText(record.n, WidenUtf8(record.game_name));
        for (const TSubGameDesc& subGame : record.subgames) {
            TShowAllEntry entry;
            entry.number = subGame.game;
            entry.kind = subGame.mini_window ? TShowAllEntry::KindMini : TShowAllEntry::KindNone;
            top.subEntries[subGame.game] = entry;
        }
        TShowAllEntry self;
        self.number = record.n;
        self.kind = TShowAllEntry::KindQuest;
        // Written after the sub-games, so if a game lists its own number among them, this quest
        // entry replaces that one.
        top.subEntries[record.n] = self;
        games[record.n] = top;
    }
    // A sub-entry is looked up when its number lies within the sub-location's numbers (not above the
    // highest); a number past them names a game elsewhere and is neither looked up nor reported.
    int highest = -1;
    for (const TGame& record : sub.Games)
        highest = std::max(highest, record.n);
    int row = 0;
    for (auto& [n, top] : games) {
        // The header has no increment because erasing already yields the next entry; the kept
        // entries advance at the end of the body.
        for (auto it = top.subEntries.begin(); it != top.subEntries.end();) {
            const int s = it->first;
            TShowAllEntry& entry = it->second;
            // With a highest number of 7, a mini-game numbered 9 skips this block, keeps its empty
            // name and shows as "MiniGame 9()".
            if (s <= highest) {
                const TGame* record = sub.FindGame(s);
                if (!record) {
                    const std::string text = "Can't find game with n=" + std::to_string(s);
                    if (IControllerHost* host = GetControllerHost())
                        host->ShowError(text, "Error");
                    else
                        gui::WriteLog(text);
                } else {
                    if (entry.text.empty())
                        entry.text = WidenUtf8(record->game_name);
                    // The order of the two tests matters: an entry without a kind whose record is
                    // a sub_game becomes hidden and stays, even if that record also has Location.
                    // Otherwise a game with Location is dropped here, since it has a left row of
                    // its own.
                    if (entry.kind == TShowAllEntry::KindNone && record->sub_game)
                        entry.kind = TShowAllEntry::KindHidden;
                    else if (record->Location && s != top.number) {
                        it = top.subEntries.erase(it);
                        continue;
                    }
                }
            }
            ++it;
        }
        // Rows are numbered from 0 without gaps, so the row that Update computes from the
        // pointer's height can serve directly as the key.
        leftRows[row++] = TShowAllRow{top.number, top.text};
    }
}

// Goes from the row to its game number and from there to the entry in games, then rebuilds the
// right column from its sub-entries. A row past the end returns false and leaves the right column
// as it was.
bool CShowAllGameDialog::ChooseLeftRow(int row) {
    auto left = leftRows.find(row);
    if (left == leftRows.end())
        return false;
    auto top = games.find(left->second.number);
    if (top == games.end())
        return false;
    rightRows.clear();
    int index = 0;
    for (const auto& [s, entry] : top->second.subEntries)
        rightRows[index++] = TShowAllRow{s, RowText(KindWord(entry.kind), s, entry.text)};
    return true;
}

// Returns true once the dialog has been told to close for the chosen game. A row without the
// mini-game word only leaves its number with the running game as a request; a mini-game is opened
// through the controller.
bool CShowAllGameDialog::ChooseRightRow(int row) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    auto right = rightRows.find(row);
    if (!profile || right == rightRows.end())
        return false;
    const int n = right->second.number;
    if (right->second.text.find(L"MiniGame") == std::wstring::npos) {
        CBaseGame* game = GameOf(g_PlayState.currentGame);
        if (!game)
            return false;
        CloseWithOk();
        game->requestedNextGame = n;
        return true;
    }
    // A mini-game starts afresh: its saved state in this sub-location is dropped first.
    if (TSavedGameState* state = profile->progress.FindGameState(g_PlayState.currentSubLocationN)) {
        state->texts_by_game.erase(n);
        state->texts_after_progress_by_game.erase(n);
        state->counters_a.erase(n);
        state->counters_b.erase(n);
        state->counters_c.erase(n);
        state->counters_d.erase(n);
        state->points_by_game.erase(n);
    }
    TSubLocation* sub = CurrentSub();
    if (!sub)
        return false;
    // The first record that lists the number supplies the description, which need not be the game
    // chosen on the left. The controller receives a pointer into the current location's data, not
    // a copy.
    for (const TGame& record : sub->Games)
        for (const TSubGameDesc& subGame : record.subgames)
            if (subGame.game == n) {
                CloseWithOk();
                if (CGameController* controller = ShowAllController())
                    controller->OpenMiniGameWindow(n, &subGame, false);
                return true;
            }
    return false;
}

void CShowAllGameDialog::Update(float dt) {
    CXDialog::Update(dt);
    blender.Update(dt);
    if (!g_GuiManager.Mouse().pressed)
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    const CBaseGui* back = FindChild("BgBackGround");
    const qelVector origin = position + (back ? back->position : qelVector());
    const float x = mx - origin.x, y = my - origin.y;
    // The right and bottom edges are outside. The rowHeight test also protects the division below
    // when there is no font.
    if (x < 0.0f || y < 0.0f || x >= areaWidth || y >= areaHeight || rowHeight <= 0.0f)
        return;
    // With rows 20 high, a press 45 below the top gives 45 / 20 = 2.25, so row 2. In an area 400
    // wide, x = 199 picks the left column and x = 200 the right.
    const int row = static_cast<int>(y / rowHeight);
    if (x < areaWidth / 2.0f)
        ChooseLeftRow(row);
    else
        ChooseRightRow(row);
}

void CShowAllGameDialog::Render() {
    if (CBaseGui* back = FindChild("BgBackGround")) {
        // The background's position is relative to the dialog, so it is shifted for this one draw
        // and then put back. Without that it would drift further each frame and take the rows'
        // origin with it.
        const qelVector saved = back->position;
        back->position = back->position + position;
        back->Render();
        back->position = saved;
    }
    if (font) {
        float mx = 0.0f, my = 0.0f;
        g_GuiManager.Mouse().GetPointer(&mx, &my);
        const CBaseGui* back = FindChild("BgBackGround");
        const qelVector origin = position + (back ? back->position : qelVector());
        // The test against the top edge is needed because the cast truncates towards zero: a
        // pointer 5 above rows 20 high would give -0.25 and light up row 0. The division matches
        // the one in Update, so the highlighted row is the one a press picks.
        const int hoverRow =
            rowHeight > 0.0f && my >= origin.y ? static_cast<int>((my - origin.y) / rowHeight) : -1;
        const int hoverColumn = mx - origin.x < areaWidth / 2.0f ? 0 : 1;
        const float scale = font->scale;
        const auto drawRows = [&](const std::map<int, TShowAllRow>& rows, int column, float x) {
            for (const auto& [i, row] : rows) {
                // Computed from the saved scale, so the enlargement does not build up from row to
                // row. Row spacing uses the height measured in Init and does not move when a row
                // grows.
                font->scale = scale + (i == hoverRow && column == hoverColumn ? 0.1f : 0.0f);
                gui::DrawText(font, origin.x + x, origin.y + rowHeight * static_cast<float>(i) + topMargin, 0,
                              row.text.c_str());
            }
        };
        drawRows(leftRows, 0, leftMargin);
        drawRows(rightRows, 1, areaWidth / 2.0f + leftMargin);
        // The font comes from the global resources, so its scale is restored for whoever draws
        // with it next.
        font->scale = scale;
    }
    CXDialog::Render();
    // Drawn last, so it lies over the rows and the dialog's other parts.
    blender.Render();
}
