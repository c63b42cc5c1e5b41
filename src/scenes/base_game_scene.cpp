// The mini-games-mode scene and its session host over the level list, the profile and the mini-games GUI
// layer.
#include "scenes/base_game_scene.h"

#include "controller/location_sequence.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/level_end_values.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "media/translate_table.h"
#include "modules/vfs/vfs_interface.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "scenes/scene_host.h"
#include "scenes/scene_manager.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/motion.h"
#include "support/plugin_modules.h"
#include "support/shell_state.h"
#include "support/text_format.h"
#include "support/view_transform.h"
#include "world/scene_description.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Ties the play session of the mini-games mode to the level list, the current profile and the
// widgets of the mini-games GUI layer. Clicks and row drops reach the free callbacks, which get
// the scene as user data and pass the work to its session or its host. The session acts on the
// game through the host, which also owns the line of pieces and rebuilds "list_comp" from it when
// the line changes. Init loads the GUI layer before it looks up widgets and registers callbacks;
// widgets are fetched by name at each use, and a lookup that finds none is skipped.
CBaseGui* Widget(const char* name) {
    return g_GuiManager.FindWidget(GUI_LAYER_MINI_GAMES, name);
}

// Looks inside "help_dialog" rather than through the whole layer; null when either the dialog or
// the child is absent.
CBaseGui* HelpChild(const char* name) {
    CBaseGui* help = Widget("help_dialog");
    return help ? help->FindChild(name) : nullptr;
}

// Accepts null, so callers can pass a lookup's result straight in.
void Show(CBaseGui* w, bool enabled, bool visible) {
    if (w) {
        w->SetEnabled(enabled);
        w->SetVisible(visible);
    }
}

TProfile* Profile() {
    return g_ProfileManager.GetCurrentProfile();
}

// The scene's callbacks on the mini-games GUI layer; the scene is the user data.
void OnMenuClick(void*, void*) {
    g_SceneManager.ChangeScene(SCENE_MAIN_MENU, false);
    g_SoundManager.PlaySound("menu_btn_press", false);
}
void OnMenuHover(void*, void*) {
    g_SoundManager.PlaySound("menu_btn_rollover", false);
}
void OnSettings(void*, void*) {
    if (auto* dialog = dynamic_cast<CXDialog*>(Widget("setting_dialog")))
        dialog->Open();
}
// The dialog starts on its text page with the prompt button on offer; OnPrompt then turns to the
// picture.
void OnHelp(void*, void* scene) {
    auto* s = static_cast<CBaseGameScene*>(scene);
    if (auto* dialog = dynamic_cast<CXDialog*>(Widget("help_dialog")))
        dialog->Open();
    Show(HelpChild("button_promting"), true, true);
    s->host.SetHelpPage(1);
}
// Hides the button it was called from, so the picture page offers no second prompt until the help
// is opened again.
void OnPrompt(void*, void* scene) {
    Show(HelpChild("button_promting"), false, false);
    static_cast<CBaseGameScene*>(scene)->host.SetHelpPage(0);
}
void OnRefresh(void*, void* scene) {
    static_cast<CBaseGameScene*>(scene)->play.OnRefresh();
}
void OnGo(void*, void* scene) {
    static_cast<CBaseGameScene*>(scene)->play.OnGo();
}
void OnStop(void*, void* scene) {
    static_cast<CBaseGameScene*>(scene)->play.OnStop();
}
void OnNextLevel(void*, void* scene) {
    static_cast<CBaseGameScene*>(scene)->play.NextLevel();
}
void OnNothing(void*, void*) {}
// A row of the piece list dropped: it changes places with the row under the pointer. Rows carry their
// line position plus one (a row value of 0 names none).
void OnPieceDropped(void* source, void* scene) {
    // The event's source is the list itself, and its eventRow is the row that was dragged; without
    // one there is nothing to move.
    auto* list = static_cast<CBaseListBox*>(source);
    if (!list || !list->eventRow)
        return;
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    const int target = list->HitTestRow(x, y);
    // ShowPieces gives the row at position i the value i + 1, so a row of value 3 is piece
    // position 2. A row of value 0 would give -1, which names no piece.
    static_cast<CBaseGameScene*>(scene)->host.DropPiece(static_cast<int>(list->eventRow->value) - 1, target);
}

// A layout that lacks the widget simply gets no callback for it, so Init needs no check of its own
// before each call.
void Register(CBaseGui* widget, int event, void* scene, TGuiCallbackFn fn) {
    if (widget)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, widget, scene, fn);
}

} // namespace

// ---- the session host ----

TMiniGameLevel* CMiniGamesHost::FirstLevel() {
    return g_MiniGameLevelList.First();
}

TMiniGameLevel* CMiniGamesHost::PlayerPlace() {
    TProfile* p = Profile();
    // Without a profile the place is asked for with a null entry, and the level list decides what
    // that means.
    return g_MiniGameLevelList.PlaceOf(p ? p->GetMiniGameEntry() : nullptr);
}

TMiniGameLevel* CMiniGamesHost::NextLevel(TMiniGameLevel* level, int key) {
    return g_MiniGameLevelList.FindNext(level, key);
}

int CMiniGamesHost::IndexOf(TMiniGameLevel* level, bool skipFlagged) {
    return g_MiniGameLevelList.IndexOf(level, skipFlagged);
}

int CMiniGamesHost::UnflaggedCount() {
    // Counts the levels whose flag is 0, walking the whole list on each call.
    return static_cast<int>(std::count_if(g_MiniGameLevelList.levels.begin(),
                                          g_MiniGameLevelList.levels.end(),
                                          [](const TMiniGameLevel& l) { return l.flag == 0; }));
}

// Loads a level's resources and sets up all that shows it: the pieces, the backdrop and the help
// dialog. With layoutPath the world is read from that saved layout instead of the level's own
// scene, which is how a rewind returns to the start of a run.
void CMiniGamesHost::LoadLevel(TMiniGameLevel* level, const std::string* layoutPath) {
    if (!level)
        return;
    // scene_path is lent to the loader for one call only. The copy is put back afterwards, so that
    // a later load without layoutPath reads the level's own scene again.
    const std::string remembered = level->scene_path;
    if (layoutPath)
        level->scene_path = *layoutPath;
    g_MiniGameLevelList.LoadLevelResources(level, true);
    level->scene_path = remembered;
    // The pieces as the level sets them out, or as they stood when the level's last run began.
    pieces.Reset(level->pieces);
    // The saved order belongs to one level, so it is applied only when that same level is reloaded
    // from a layout; otherwise the order set by Reset stands.
    if (layoutPath && runStartLevel == level)
        pieces.SetOrder(runStartOrder);
    ShowPieces();

    // The backdrop: the level's background, else the scene's default picture on its grey texture.
    CScreenBackdrop& backdrop = g_DeferredDraws.backdrop;
    // The level's own picture wins. The grey default needs the scene's resource manager, and
    // without that the backdrop stays as it was.
    if (qelSprite* back = level->GetBackgroundSprite()) {
        backdrop.SetSprites(back, nullptr, 0, nullptr);
    } else if (scene && scene->resources) {
        backdrop.SetSprites(scene->resources->GetSprite("spt_back_default"), nullptr, 0, nullptr);
        HTEXTURE grey = scene->resources->GetTexture("GrayBG");
        backdrop.SetTexture(&grey);
    }

    // The help dialog's texts and picture.
    if (!Widget("help_dialog"))
        return;
    if (auto* text = dynamic_cast<CText*>(HelpChild("rich_text")))
        text->SetText(WidenUtf8(level->help_text));
    if (auto* text = dynamic_cast<CText*>(HelpChild("rich_text_level")))
        text->SetText(WidenUtf8(level->title));
    if (CBaseGui* picture = HelpChild("BackHelp")) {
        // Drops the picture of the level before, so that the new help sprite becomes animation 0,
        // the one SetHelpPage(0) selects.
        picture->ClearAnimations();
        if (qelSprite* help = level->GetHelpSprite()) {
            picture->SetSprite(help);
            picture->SetAnimation(0);
            picture->SetFramesRect(help->tx, help->ty, help->width, help->height);
        }
        // The dialog is left on its text page, with the picture hidden until it is asked for.
        SetHelpPage(1);
    }
}

void CMiniGamesHost::ReleaseLevel(TMiniGameLevel* level) {
    if (level)
        level->ReleaseResources();
}

int CMiniGamesHost::ScoreForLevel(TMiniGameLevel* level) {
    return g_MiniGameLevelList.ScoreForLevel(level);
}

void CMiniGamesHost::AddLevelScore(TMiniGameLevel* level) {
    g_MiniGameLevelList.AddLevelScore(level, g_miniGamesChoice);
}

void CMiniGamesHost::ResetBonus() {
    g_MiniGameLevelList.ResetBonus();
}

void CMiniGamesHost::SetBonus(int bonus) {
    g_MiniGameLevelList.bonus = bonus;
}

int CMiniGamesHost::Bonus() {
    return g_MiniGameLevelList.bonus;
}

int CMiniGamesHost::RemainingSeconds(TMiniGameLevel* level) {
    // The fraction is cut off: 59.9 seconds left reads as 59, and the last part of a second as 0.
    return level ? static_cast<int>(level->remaining_time) : 0;
}

bool CMiniGamesHost::SpendTime(TMiniGameLevel* level, float dt) {
    if (!level)
        return true;
    level->remaining_time = std::max(0.0f, level->remaining_time - dt);
    return level->remaining_time > 0.0f;
}

std::wstring CMiniGamesHost::Title(TMiniGameLevel* level) {
    return level ? WidenUtf8(level->title) : std::wstring();
}

bool CMiniGamesHost::HasProfile() {
    return Profile() != nullptr;
}

bool CMiniGamesHost::RelaxMode() {
    TProfile* p = Profile();
    return p && p->settings.relax_mode;
}

bool CMiniGamesHost::PlayBack() {
    TProfile* p = Profile();
    return p && p->settings.play_back;
}

int CMiniGamesHost::ProfileScore() {
    TProfile* p = Profile();
    return p ? p->score : 0;
}

// Needs both a profile and a level; with either missing nothing is saved.
void CMiniGamesHost::SaveSession(TMiniGameLevel* level) {
    TProfile* p = Profile();
    if (!p || !level)
        return;
    p->SaveMiniGameSession(&MiniGameEntryName(*level));
}

std::wstring CMiniGamesHost::Translate(const char* key) {
    return g_TranslateTable.GetText(key);
}

void CMiniGamesHost::SetWidget(const char* name, bool enabled, bool visible) {
    // The caption is found by the widget's name plus "_caption", so "ButtonGo" goes with
    // "ButtonGo_caption". It follows visibility only; enabling concerns the button alone.
    Show(Widget(name), enabled, visible);
    // A button's caption is a text of its own beside it, shown and hidden with it.
    if (CBaseGui* caption = Widget((std::string(name) + "_caption").c_str()))
        caption->SetVisible(visible);
}

void CMiniGamesHost::SetButtonState(const char* name, int state) {
    if (auto* button = dynamic_cast<CButton*>(Widget(name)))
        button->SetState(state);
}

void CMiniGamesHost::SetListInput(bool on) {
    // The list takes clicks only while it is enabled.
    if (CBaseGui* list = Widget("list_comp"))
        list->SetEnabled(on);
}

void CMiniGamesHost::ClearList() {
    if (auto* list = dynamic_cast<CBaseListBox*>(Widget("list_comp"))) {
        list->Clear();
        // An update of zero time straight after the clearing lets the list take in its empty state
        // without any time passing.
        list->Update(0.0f);
    }
}

void CMiniGamesHost::SetText(const char* name, const std::wstring& text) {
    if (auto* w = dynamic_cast<CText*>(Widget(name))) {
        // Setting a text also shows its widget, so a caller that wants it hidden must hide it
        // afterwards.
        w->SetVisible(true);
        w->SetText(text);
    }
}

// With open false the dialog isn't opened, yet its prompt button and page are still set, so the
// session can prepare the help in advance.
void CMiniGamesHost::OpenHelp(bool promptShown, bool open) {
    auto* help = dynamic_cast<CXDialog*>(Widget("help_dialog"));
    if (!help)
        return;
    if (open)
        help->Open();
    Show(HelpChild("button_promting"), promptShown, promptShown);
    SetHelpPage(1);
}

// Shows either the two texts or the picture, never both. The page number also serves as the
// picture's animation index.
void CMiniGamesHost::SetHelpPage(int page) {
    for (const char* name : {"rich_text", "rich_text_level"})
        if (CBaseGui* w = HelpChild(name))
            w->SetVisible(page == 1);
    if (CBaseGui* picture = HelpChild("BackHelp")) {
        picture->SetAnimation(page);
        // The frame rectangle is taken from the sprite that is current after SetAnimation, so this
        // must follow the switch.
        if (qelSprite* sprite = picture->GetCurrentSprite())
            picture->SetFramesRect(sprite->tx, sprite->ty, sprite->width, sprite->height);
        picture->SetVisible(page == 0);
    }
}

void CMiniGamesHost::OpenPartMap(int part, bool beginsPart) {
    auto* map = dynamic_cast<CXDialog*>(Widget("global_map_dialog"));
    if (!map)
        return;
    // The dialog takes its properties as strings and gets them before it opens: part 2 at its
    // beginning is sent as "2" and "1".
    map->SetProperty("part", std::to_string(part).c_str());
    map->SetProperty("first_of_part", beginsPart ? "1" : "0");
    map->Open();
}

// Returns false when the layer has no splash, so the caller knows that no dialog will come to lead
// on to the next level.
bool CMiniGamesHost::ShowExitSplash(int score, int bonus, float seconds) {
    auto* splash = dynamic_cast<CXDialog*>(Widget("exit_splash"));
    if (!splash)
        return false;
    // The level's score, the bonus of its run's time left and the time the level was played.
    if (auto* values = dynamic_cast<ILevelEndValues*>(splash)) {
        // The bonus goes first here, the reverse of this method's own parameters. Both values are
        // set before Open.
        values->SetLevelEndScores(bonus, score);
        values->SetLevelEndTime(seconds);
    }
    splash->Open();
    return true;
}

bool CMiniGamesHost::IsDialogOpen() {
    return !g_GuiManager.openDialogs.empty();
}

// Writes the world to path and keeps the order of the pieces beside it in memory. LoadLevel needs
// the two together, with the level they belong to, to restore the start of a run.
void CMiniGamesHost::SaveLayout(const std::string& path) {
    SaveSceneDescription(path.c_str());
    runStartOrder = pieces.Order();
    runStartLevel = g_currentMiniGameLevel;
}

void CMiniGamesHost::ClearFreeAnimations() {
    g_AnimationManager.ClearFreeInstances();
}

void CMiniGamesHost::FreeParticleEntries() {
    g_particleResources.FreeEntries();
}

void CMiniGamesHost::ChangeToMainMenu() {
    g_SceneManager.ChangeScene(SCENE_MAIN_MENU, false);
}

void CMiniGamesHost::BeginRun() {
    pieces.Begin();
}

// The list is rebuilt only when the count of arrived pieces has changed, not on each frame. The
// outcome of the advance is handed on as it is.
int CMiniGamesHost::AdvanceRun(float dt) {
    const int before = pieces.Arrived();
    const int outcome = pieces.Advance(dt);
    if (pieces.Arrived() != before)
        ShowPieces();
    return outcome;
}

// A refused swap leaves the line as it was, so the list isn't rebuilt.
void CMiniGamesHost::DropPiece(int draggedRow, int targetRow) {
    if (pieces.Swap(draggedRow, targetRow))
        ShowPieces();
}

void CMiniGamesHost::ShowPieces() {
    auto* list = dynamic_cast<CBaseListBox*>(Widget("list_comp"));
    if (!list)
        return;
    // Rebuilt from scratch, so the row values always match the present positions, which
    // OnPieceDropped relies on.
    list->Clear();
    for (int i = 0; i < pieces.Count(); ++i)
        list->AddRow(pieces.RowText(i), i + 1, nullptr);
}

// ---- the scene ----

CBaseGameScene::CBaseGameScene() : host(this), play(&host, MiniGamesLayoutPath(GetGameFolder().string())) {}

CBaseGameScene::~CBaseGameScene() = default;

// Returns false at once if the base can't take the script; the layer, the session and the
// callbacks are then left alone.
bool CBaseGameScene::Init(const char* resourceScript) {
    if (!CBaseScene::Init(resourceScript))
        return false;
    // The busy cursor of the data root; the platform has no animated cursors, so only its place is kept.
    busyCursorPath = MiniGamesCursorPath();
    if (g_sceneServices.gui)
        g_sceneServices.gui->LoadLayer(GUI_LAYER_MINI_GAMES);
    else
        g_GuiManager.LoadLayer(GUI_LAYER_MINI_GAMES);

    CScreenBackdrop& backdrop = g_DeferredDraws.backdrop;
    backdrop.SetSprites(resources->GetSprite("spt_back_default"), nullptr, 0, nullptr);
    HTEXTURE grey = resources->GetTexture("GrayBG");
    backdrop.SetTexture(&grey);

    LoadSceneDescription(kMiniGamesWorldLayout, nullptr, nullptr);

    if (auto* pause = dynamic_cast<CButton*>(Widget("ButtonPause"))) {
        // There is nothing to pause yet, so the button starts disabled and in state 2.
        pause->SetEnabled(false);
        pause->SetState(2);
    }
    host.SetListInput(true);

    Register(Widget("ButtonMenu"), GUI_EVENT_CLICK, this, &OnMenuClick);
    Register(Widget("ButtonMenu"), GUI_EVENT_HOVER, this, &OnMenuHover);
    Register(Widget("ButtonSettings"), GUI_EVENT_CLICK, this, &OnSettings);

    // The session's buttons.
    CBaseGui* prompt = HelpChild("button_promting");
    Show(prompt, false, false);
    Register(prompt, GUI_EVENT_CLICK, this, &OnPrompt);
    Register(Widget("ButtonHelp"), GUI_EVENT_CLICK, this, &OnHelp);
    Register(Widget("ButtonRefresh"), GUI_EVENT_CLICK, this, &OnRefresh);
    Register(Widget("ButtonGo"), GUI_EVENT_CLICK, this, &OnGo);
    Register(Widget("ButtonStop"), GUI_EVENT_CLICK, this, &OnStop);
    Register(Widget("list_comp"), GUI_EVENT_ROW_DROPPED, this, &OnPieceDropped);
    // The session starts once the layer is loaded and its buttons are bound, since it reaches the
    // widgets through the host.
    play.Start();
    Register(Widget("exit_splash"), GUI_EVENT_DIALOG_OK, this, &OnNextLevel);
    Register(Widget("exit_splash"), GUI_EVENT_DIALOG_CANCEL, this, &OnNothing);

    // The dimming picture comes from the global resource manager, not from the scene's own;
    // without it RenderMiddle leaves out the dimming.
    dimSprite = g_pResourceManager ? g_pResourceManager->GetSprite("spt_brown") : nullptr;
    g_CursorSet.SelectCursor(0);
    // Allows Release to do its work again when the scene is set up once more after an earlier
    // release.
    released = false;
    return true;
}

void CBaseGameScene::Update(float dt, TFrameInput& /*input*/) {
    // An open dialog holds the whole mode still: the session gets no update, so neither its clock
    // nor its run moves on.
    if (!g_GuiManager.openDialogs.empty())
        return;
    if (IVfsModule* vfs = GetVfsInterface())
        if (CBaseGui* edit = Widget("edit_mode"))
            edit->SetVisible(!vfs->IsPackedDataActive());
    play.Update(dt);
}

void CBaseGameScene::RenderMiddle() {
    // The level's backdrop (its own picture, or the scene's grey one) under everything the level draws. The
    // mode runs no game of the controller, whose backdrop alpha stays at its start: the picture is drawn
    // whole.
    if (qelSprite* back = g_DeferredDraws.backdrop.mainSprite) {
        uint32_t opaque = 0xFFFFFFFFu;
        DrawSpriteEx(back, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &opaque);
    }
    // The deferred draws are left out while the run is rewound.
    if (play.state != CMiniGameSession::StateRewinding)
        g_DeferredDraws.FlushIfEnabled();
    play.Render();
    // The dimming rises towards dimTarget during a rewind and sinks back to 0 in any other state,
    // so it fades both ways.
    const float target = play.state == CMiniGameSession::StateRewinding ? dimTarget : 0.0f;
    MoveValueTowards(dimAlpha, target, 500.0f);
    if (dimSprite) {
        // Keeps the sprite's own colour and replaces its alpha. At the full 76.8 the cast gives
        // 76, or 0x4C, so the colour becomes 0x4C followed by the sprite's red, green and blue.
        const uint32_t rgb = dimSprite->quad.v[0].col & 0x00FFFFFFu;
        const uint32_t colour = (static_cast<uint32_t>(static_cast<int>(dimAlpha)) << 24) | rgb;
        DrawSpriteEx(dimSprite, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &colour);
    }
}

// The released flag makes the teardown run once per Init, however often this is called.
void CBaseGameScene::Release() {
    if (!released) {
        CBaseScene::Release();
        play.Release();
        released = true;
    }
    // Outside the guard, so each call forgets the chosen level and the mode's next visit starts
    // without an old choice.
    g_miniGamesChoice = -1;
    g_miniGamesChosenLevel = nullptr;
}
