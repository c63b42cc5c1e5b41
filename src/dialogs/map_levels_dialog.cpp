// The level map of the play screen.
#include "dialogs/map_levels_dialog.h"

#include "controller/adventure_game.h"
#include "controller/game_controller.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "games/base_game.h"
#include "games/game_adapter.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/rich_text.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "platform/data_paths.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"
#include "schemas/locations.h"
#include "support/data_xml.h"
#include "support/localization.h"
#include "support/motion.h"
#include "support/view_transform.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Vertical space put after a task line. RenderTaskFrame adds it once while measuring the frame's
// height and once more while placing the lines, so both loops must use the same value or the text
// no longer fits the frame.
constexpr float kTaskLineGap = 5.0f;

// A missing child and an empty one both come back as "". Where the difference matters, the caller
// tests FirstChildElement first: a control without "game" keeps -1, while an empty "game" goes
// through atoi and becomes 0.
std::string LevelChildString(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

// Reads an attribute as a float into value; a missing or unreadable attribute leaves it.
void ReadCoordinate(const TiXmlElement* element, const char* name, float& value) {
    double read = 0.0;
    if (element && element->QueryDoubleAttribute(name, &read) == TIXML_SUCCESS)
        value = static_cast<float>(read);
}

// Gives null without a resource manager or for an empty name, so a layout whose script was not
// loaded still yields controls, just without pictures. Code that draws the result has to check it.
qelSprite* Sprite(qelResourceManager* resources, const std::string& name) {
    return resources && !name.empty() ? resources->GetSprite(name.c_str()) : nullptr;
}

// The control's kind; a missing or unknown word is a plain picture (never hovered as a game or arrow).
int ReadType(const std::string& word) {
    if (word == "Game")
        return TMapLevelCtrl::TypeGame;
    if (word == "Arrow")
        return TMapLevelCtrl::TypeArrow;
    return TMapLevelCtrl::TypeSprite;
}

// Null unless the current scene is the hiding-objects scene. The pointer is borrowed from the
// scene, so fetch it at the moment of use and do not store it.
CGameController* LevelsController() {
    auto* scene = dynamic_cast<CHidingObjectsScene*>(g_SceneManager.GetCurrentScene());
    return scene ? scene->controller.get() : nullptr;
}

// Looked up afresh at each use and null while the button is missing or hidden, so Update and
// Render leave it out then. A non-null result also means that "right_menu" itself exists, which
// Render relies on.
CBaseGui* RightMenuButton() {
    CBaseGui* menu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
    CBaseGui* button = menu ? menu->FindChild("ButtonMenu") : nullptr;
    return button && button->visible ? button : nullptr;
}

// An empty name means that the layout sets no sound for this event.
void PlayMapSound(const std::string& name) {
    if (!name.empty())
        g_SoundManager.PlaySound(name.c_str(), false);
}

// Reads "game|task"; each number -1 when it is not there.
void ReadPair(const std::string& text, int& game, int& task) {
    // sscanf leaves the numbers it does not reach untouched, so both are set beforehand: "7" gives
    // 7 and -1, while "|3" fails at the first number and gives -1 and -1.
    game = -1;
    task = -1;
    std::sscanf(text.c_str(), "%d|%d", &game, &task);
}

} // namespace

CMapLevels::CMapLevels() {
    drawOrder = 50;
}

// The click handler from Init holds this object as its user data and would be called with a
// dangling pointer if it stayed registered. The emitters are held as plain ids, so they have to be
// destroyed by hand.
CMapLevels::~CMapLevels() {
    g_GuiEventRegistry.UnregisterUserData(this);
    ClearLevels();
}

// The controls hold raw pointers to sprites obtained from the resource manager, so they are
// dropped before it is. Close keeps the same order.
void CMapLevels::Release() {
    CXDialog::Release();
    ClearLevels();
    resources.reset();
}

bool CMapLevels::Init() {
    CXDialog::Init();
    // The map is passed as user data because the handler captures nothing; it gets the pointer
    // back by the cast and closes the map as a chosen spot does.
    if (CBaseGui* ok = FindChild("button_ok"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, ok, this,
                                    [](void*, void* self) { static_cast<CMapLevels*>(self)->Close(true); });
    // Serves as a switch: nothing here updates or draws this child. Its presence makes Update and
    // Render pass the play screen's own menu button through.
    menuButton = FindChild("button_menu");
    return true;
}

void CMapLevels::ClearLevels() {
    // The emitters belong to the controls: they go with them, at every load and at closing.
    for (auto& [number, controls] : levels)
        for (TMapLevelCtrl& control : controls)
            if (control.emitter != -1)
                g_particleManager.DestroyEmitter(control.emitter);
    // The two hover pointers point into these vectors, so they must be reset together with them.
    levels.clear();
    hovered = nullptr;
    previousHovered = nullptr;
}

// Open ignores the result. After a failure the page lookups in ShowLevel, UpdateControls and
// Render find nothing and do nothing, so the map opens without spots.
bool CMapLevels::LoadLevels(const char* path) {
    std::string bytes;
    if (!path || !*path || !ReadDataBytes(path, bytes))
        return false;
    TiXmlDocument document;
    const bool parsed = ParseXmlData(bytes, path, document);
    // Clearing waits until the bytes are read, which is why a missing file keeps the old map. From
    // here on it is gone, even if the new document turns out to be unusable.
    ClearLevels();
    const TiXmlElement* root = parsed ? document.RootElement() : nullptr;
    if (!root || root->ValueStr() != "MapLevels")
        return false;

    // ClearLevels has already dropped the controls that used the old sprites, so the old manager
    // can go before the new one is made.
    resources.reset();
    const std::string script = LevelChildString(root, "resources");
    // The script is named by data: it is read only from inside the data root.
    if (!script.empty() && platform::IsDataPath(script))
        resources = std::make_unique<qelResourceManager>(script.c_str());
    qelResourceManager* res = resources.get();

    // Pages take their numbers from their order in the file, starting at 0. An arrow's "layer" and
    // currentLevel use these numbers, so moving a "Level" element changes where arrows lead.
    int number = 0;
    for (const TiXmlElement* level = root->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level"), ++number) {
        // The entry is created even for a page without controls, so an arrow can still lead to an
        // empty page.
        std::vector<TMapLevelCtrl>& controls = levels[number];
        for (const TiXmlElement* ctrl = level->FirstChildElement("ctrl"); ctrl;
             ctrl = ctrl->NextSiblingElement("ctrl")) {
            TMapLevelCtrl control;
            control.type = ReadType(LevelChildString(ctrl, "type"));
            // The presence test keeps the default -1 for a control that names no game; atoi on the
            // missing text would give 0, which could be taken for a game number.
            if (ctrl->FirstChildElement("game"))
                control.game = std::atoi(LevelChildString(ctrl, "game").c_str());
            if (ctrl->FirstChildElement("layer"))
                control.layer = std::atoi(LevelChildString(ctrl, "layer").c_str());
            if (const TiXmlElement* sprite = ctrl->FirstChildElement("sprite")) {
                control.sprite = Sprite(res, LevelChildString(ctrl, "sprite"));
                ReadCoordinate(sprite, "x", control.x);
                ReadCoordinate(sprite, "y", control.y);
            }
            // Creates the emitter but does not start it; ShowLevel does that when the page is
            // shown. The id stays with the control until ClearLevels destroys it, and the offsets
            // count from the control's own position.
            if (const TiXmlElement* particle = ctrl->FirstChildElement("particle")) {
                const std::string effect = LevelChildString(ctrl, "particle");
                if (!effect.empty())
                    control.emitter = g_particleManager.CreateEmitter(effect.c_str());
                ReadCoordinate(particle, "x", control.particleX);
                ReadCoordinate(particle, "y", control.particleY);
            }
            if (const TiXmlElement* mini = ctrl->FirstChildElement("mini_frame")) {
                control.miniFrame = Sprite(res, LevelChildString(ctrl, "mini_frame"));
                ReadCoordinate(mini, "x", control.miniFrameX);
                ReadCoordinate(mini, "y", control.miniFrameY);
            }
            // The order of the pictures matters: their index is the state number, so open comes
            // first, then hover, playing and locked. An empty name adds nothing and moves the
            // later pictures one place down. The coordinates here replace those read from
            // "sprite", since both kinds of picture share one position.
            if (const TiXmlElement* sprites = ctrl->FirstChildElement("sprites")) {
                ReadCoordinate(sprites, "x", control.x);
                ReadCoordinate(sprites, "y", control.y);
                for (const TiXmlElement* s = sprites->FirstChildElement("sprite"); s;
                     s = s->NextSiblingElement("sprite"))
                    if (qelSprite* picture = Sprite(res, s->GetText() ? s->GetText() : ""))
                        control.stateSprites.push_back(picture);
            }
            // Stores a copy, which shares the emitter id with the local one. The local copy must
            // not destroy the emitter when it goes out of scope, so TMapLevelCtrl has no
            // destructor for it.
            controls.push_back(control);
        }
    }

    if (const TiXmlElement* frame = root->FirstChildElement("Frame")) {
        ReadCoordinate(frame, "x", frameX);
        ReadCoordinate(frame, "y", frameY);
        if (res) {
            const std::pair<const char*, qelSprite**> pieces[] = {
                {"frame_top", &frameTop}, {"frame_center", &frameCenter}, {"frame_bottom", &frameBottom}};
            for (const auto& [name, piece] : pieces)
                if (frame->FirstChildElement(name))
                    *piece = Sprite(res, LevelChildString(frame, name));
        }
    }
    // Task texts are read only while the table is empty. ClearLevels does not touch them, so later
    // openings keep the texts already there.
    if (const TiXmlElement* list = root->FirstChildElement("Tasks"); list && tasks.empty())
        for (const TiXmlElement* task = list->FirstChildElement("task"); task;
             task = task->NextSiblingElement("task")) {
            const char* text = task->GetText();
            if (!text || !*text)
                continue;
            // A task without its numbers belongs to no game a spot can name.
            int game = -1, taskNumber = -1;
            task->QueryIntAttribute("game", &game);
            task->QueryIntAttribute("number", &taskNumber);
            AddTask(game, taskNumber, text);
        }
    // The presence tests let a file without an entry keep the earlier sound name, while an empty
    // entry clears it and so silences that event.
    if (const TiXmlElement* sound = root->FirstChildElement("Sound")) {
        if (sound->FirstChildElement("press_arrow"))
            pressSound = LevelChildString(sound, "press_arrow");
        if (sound->FirstChildElement("show_frame"))
            showFrameSound = LevelChildString(sound, "show_frame");
    }
    return true;
}

void CMapLevels::AddTask(int game, int number, const std::string& text) {
    tasks[game].emplace(number, text);
}

// Uses find at both levels, so asking about an unknown task adds no empty entry to the table.
std::string CMapLevels::GetTaskText(int game, int number) const {
    auto g = tasks.find(game);
    if (g == tasks.end())
        return std::string();
    auto t = g->second.find(number);
    return t != g->second.end() ? t->second : std::string();
}

// A game counts as open once texts_by_game has an entry for it, whatever the entry holds. Without
// a profile or a stored state for the sub-location, no game is open.
bool CMapLevels::IsGameOpen(int game) const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return false;
    const TSavedGameState* state = profile->progress.FindGameState(g_PlayState.currentSubLocationN);
    return state && state->texts_by_game.count(game) != 0;
}

// Prepares a page but does not select it: callers set currentLevel themselves. A number without a
// page is ignored. Plain pictures keep their state, as only games and arrows depend on progress.
void CMapLevels::ShowLevel(int level) {
    auto found = levels.find(level);
    if (found == levels.end())
        return;
    for (TMapLevelCtrl& control : found->second) {
        // The number of pictures limits the states a control can take. With four, a locked control
        // keeps state 3; with one, 3 >= 1 turns it into open (0), and UpdateControls then lets it
        // react to the pointer.
        const int pictures = static_cast<int>(control.stateSprites.size());
        if (control.type == TMapLevelCtrl::TypeGame || control.type == TMapLevelCtrl::TypeArrow) {
            // An arrow is judged by its own game number, not by the page it leads to. Being played
            // is tested afterwards and overrides both results, for game spots only.
            control.state = IsGameOpen(control.game) ? TMapLevelCtrl::StateOpen : TMapLevelCtrl::StateLocked;
            if (control.type == TMapLevelCtrl::TypeGame && g_PlayState.currentGameDesc &&
                g_PlayState.currentGameDesc->n == control.game)
                control.state = TMapLevelCtrl::StatePlaying;
            // A state without its own picture shows as open.
            if (control.state >= pictures)
                control.state = TMapLevelCtrl::StateOpen;
        }
        if (control.emitter != -1) {
            g_particleManager.SetEmitterPosition(
                control.emitter, qelVector(control.x + control.particleX, control.y + control.particleY),
                true);
            // Emitters of a page that is left are not stopped here; they merely stand still
            // unseen, because UpdateControls and Render walk the current page alone.
            g_particleManager.StartEmitter(control.emitter);
        }
    }
}

// The layout is loaded before the page is chosen, as Close emptied it. The map opens on the
// lowest-numbered page that has a spot for the game being played; if there is none, currentLevel
// keeps its value from the last time.
void CMapLevels::Open() {
    CXDialog::Open();
    LoadLevels(kLevelsFile);
    if (g_PlayState.currentGameDesc) {
        bool found = false;
        for (const auto& [number, controls] : levels) {
            for (const TMapLevelCtrl& control : controls)
                if (control.type == TMapLevelCtrl::TypeGame &&
                    control.game == g_PlayState.currentGameDesc->n) {
                    currentLevel = number;
                    found = true;
                    break;
                }
            if (found)
                break;
        }
    }
    ShowLevel(currentLevel);
}

// The argument is ignored and the base class is told true. Emptying the levels here makes closing
// from inside a loop over the controls invalid, which is one more reason for closePending.
void CMapLevels::Close(bool) {
    // Without this, a map closed by another way while a press was pending would shut itself at the
    // first update after its next opening.
    closePending = false;
    CXDialog::Close(true);
    ClearLevels();
    resources.reset();
}

void CMapLevels::CloseAfterChoice() {
    Close(true);
}

void CMapLevels::Update(float dt) {
    CXDialog::Update(dt);
    // Carries out the close requested by a press in an earlier update. It returns at once, since
    // the controls and their sprites are gone by then.
    if (closePending) {
        closePending = false;
        CloseAfterChoice();
        return;
    }
    UpdateControls(dt);
    // The map keeps the play screen's menu button working above itself.
    if (menuButton)
        if (CBaseGui* button = RightMenuButton())
            button->Update(dt);
}

// Finds the hovered spot anew at each call. Where game spots overlap, the later one in the file
// wins the frame, matching the drawing order, but the first one that accepts a press ends the
// loop.
void CMapLevels::UpdateControls(float dt) {
    hovered = nullptr;
    auto found = levels.find(currentLevel);
    if (found == levels.end())
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    const bool held = g_GuiManager.Mouse().Down();
    for (TMapLevelCtrl& control : found->second) {
        // Controls that are locked or have no state pictures are not tested against the pointer,
        // so they can be neither highlighted nor pressed.
        if (!control.stateSprites.empty() && control.state != TMapLevelCtrl::StateLocked) {
            // The first picture serves as the hit shape in every state, so a hover picture of
            // another outline cannot make the highlight flicker at the edges.
            const qelSprite* first = control.stateSprites.front();
            // Turns the pointer into a pixel of the picture, whose hot spot lies on the control's
            // position. With the map at 100, the control at 50 and hotX 10, the left edge is at
            // 140, and a pointer at 150 gives 10.
            const float px = mx - (position.x + control.x - first->hotX);
            const float py = my - (position.y + control.y - first->hotY);
            if (gui::TestSpritePixelAt(first, px, py, false)) {
                // The spot being played keeps its picture under the pointer. With a single picture
                // the hover state would point past the list, and Render would draw nothing.
                if (control.state != TMapLevelCtrl::StatePlaying)
                    control.state = control.stateSprites.size() == 1 ? TMapLevelCtrl::StateOpen
                                                                     : TMapLevelCtrl::StateHover;
                // Only game spots open the task frame; arrows and plain pictures just change their
                // picture.
                if (control.type == TMapLevelCtrl::TypeGame)
                    hovered = &control;
                if (held) {
                    // A press the map acts on is not a click on the scene under it.
                    if (control.type == TMapLevelCtrl::TypeArrow && levels.count(control.layer)) {
                        g_GuiManager.Input().click.Take(EClickOwner::Dialog, name);
                        PlayMapSound(pressSound);
                        currentLevel = control.layer;
                        // The loop still walks the page being left, so the new page is prepared
                        // and the function ends here.
                        ShowLevel(currentLevel);
                        return;
                    }
                    // The wish for another game is stored on the running game, so without one a
                    // press does nothing. Neither does a press on the game already running.
                    CBaseGame* game = GameOf(g_PlayState.currentGame);
                    if (control.type == TMapLevelCtrl::TypeGame && control.game != -1 && game &&
                        game->GetGameNumber() != control.game) {
                        g_GuiManager.Input().click.Take(EClickOwner::Dialog, name);
                        // Outside the hiding-objects scene there is no controller; the rest of the
                        // switch still goes ahead.
                        if (CGameController* controller = LevelsController())
                            controller->CloseMiniGameWindow();
                        PlayMapSound(pressSound);
                        game->requestedNextGame = control.game;
                        g_PlayState.skipSwitchFade = true;
                        // The map closes with the next frame, so that the room under it does not take the
                        // press as a click of its own in this one.
                        closePending = true;
                        return;
                    }
                }
            } else if (control.state != TMapLevelCtrl::StatePlaying) {
                control.state = TMapLevelCtrl::StateOpen;
            }
        }
        // Stands outside the pointer test, so that locked spots and controls without state
        // pictures keep their effects moving.
        if (control.emitter != -1)
            g_particleManager.UpdateEmitter(dt, control.emitter);
    }
}

void CMapLevels::Render() {
    const int a = alpha;
    // White with the dialog's alpha in the top byte: an alpha of 128 gives 0x80FFFFFF, so the
    // sprites fade along with the dialog.
    const uint32_t colour = 0x00FFFFFFu | (static_cast<uint32_t>(a & 0xFF) << 24);
    if (CBaseGui* back = FindChild("BackGround")) {
        back->alpha = a;
        // The background's position is relative to the map. It is shifted for this one call and
        // put back, or the offset would add up with each frame.
        const qelVector saved = back->position;
        back->position = back->position + position;
        back->Render();
        back->position = saved;
    }
    if (auto found = levels.find(currentLevel); found != levels.end())
        for (TMapLevelCtrl& control : found->second) {
            const float x = position.x + control.x, y = position.y + control.y;
            if (control.sprite)
                gui::DrawSpriteEx(control.sprite, x, y, 0.0f, 1.0f, 1.0f, &colour);
            // The range check matters for plain pictures, which stay in state 0 without having any
            // state pictures.
            if (control.state >= 0 && control.state < static_cast<int>(control.stateSprites.size()) &&
                control.stateSprites[control.state])
                gui::DrawSpriteEx(control.stateSprites[control.state], x, y, 0.0f, 1.0f, 1.0f, &colour);
            if (control.emitter != -1)
                g_particleManager.RenderEmitter(control.emitter, &a, false);
        }
    // Drawn after all the spots, so that the frame lies over them.
    RenderTaskFrame(colour);
    // Has to follow RenderTaskFrame, which compares the two pointers to notice a new spot. Passing
    // over empty ground sets this to null, so returning to the same spot starts the frame again.
    previousHovered = hovered;
    CXDialog::Render();
    if (menuButton)
        if (CBaseGui* button = RightMenuButton()) {
            // Needed for its position, which the button's own is relative to; the button is moved
            // for this call and then put back.
            CBaseGui* menu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
            const qelVector saved = button->position;
            button->position = button->position + menu->position;
            button->Render();
            button->position = saved;
        }
}

// Grows the frame from its centre, with frameProgress running from 0 to 1, and adds the task lines
// once it is full. All three frame pieces are required; the miniature is optional.
void CMapLevels::RenderTaskFrame(uint32_t colour) {
    auto* text = dynamic_cast<CRichText*>(FindChild("text_task"));
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!frameTop || !frameCenter || !frameBottom || !hovered || !text || !profile)
        return;
    const float w = frameTop->width, t = frameTop->height, c = frameCenter->height;
    if (hovered != previousHovered) {
        frameProgress = 0.0f;
        PlayMapSound(showFrameSound);
    }
    // The progress is stepped in percent. The text below waits for exactly 1, so the step has to
    // land on 100 itself and not just near it.
    float q = frameProgress * 100.0f;
    if (q != 100.0f)
        MoveFloatTowards(&q, 100.0f, 400.0f);
    frameProgress = q / 100.0f;

    const bool showTasks = profile->settings.active_task_indication;
    struct TLine {
        std::wstring text;
        float height;
    };
    std::vector<TLine> lines;
    float h = text->position.y;
    if (showTasks)
        if (auto set = profile->progress.game_pairs.find(hovered->game);
            set != profile->progress.game_pairs.end())
            for (int number : set->second) {
                const std::string key = GetTaskText(hovered->game, number);
                std::wstring line = g_Localization.GetText(key.c_str());
                text->SetText(line);
                float lw = 0.0f, lh = 0.0f;
                text->GetTextExtent(&lw, &lh);
                h += lh + kTaskLineGap;
                lines.push_back({line, lh});
            }

    const float ax = position.x + hovered->x + frameX, ay = position.y + hovered->y + frameY;
    // The frame stands above its anchor and is pushed down if it would pass the top of the screen.
    // With ay 60 and h 80, shift is 20 and pivotY is 60 - 40 + 20 = 40, so the full frame spans 0
    // to 80.
    const float shift = h - ay > 0.0f ? h - ay : 0.0f;
    const float pivotX = ax + w / 2.0f, pivotY = ay - h / 2.0f + shift;
    const float p = frameProgress;
    const float left = pivotX - p * w / 2.0f;
    // The centre piece begins below the top piece and is stretched over the remaining height. With
    // h 80, t 30 and c 10 the full scale is 50 / 10 = 5. A centre without height skips the
    // division.
    gui::DrawSpriteEx(frameCenter, left, pivotY + p * (t - h / 2.0f), 0.0f, p,
                      c != 0.0f ? p * std::fabs(h - t) / c : p, &colour);
    gui::DrawSpriteEx(frameTop, left, pivotY - p * h / 2.0f, 0.0f, p, p, &colour);
    gui::DrawSpriteEx(frameBottom, left, pivotY + p * h / 2.0f, 0.0f, p, p, &colour);
    // The offset counts from the frame's top left corner and is scaled too, so the miniature keeps
    // its place while the frame grows.
    if (hovered->miniFrame)
        gui::DrawSpriteEx(hovered->miniFrame, left + p * hovered->miniFrameX,
                          pivotY - p * h / 2.0f + p * hovered->miniFrameY, 0.0f, p, p, &colour);

    if (frameProgress != 1.0f || !showTasks)
        return;
    // The control's own position is the text's offset inside the frame, and the next call reads it
    // again for h, so it must be restored after the lines are drawn.
    const qelVector saved = text->position;
    float y = ay - h + shift + saved.y;
    for (const TLine& line : lines) {
        text->SetText(line.text);
        text->position = qelVector(ax + saved.x, y);
        text->Render();
        y += line.height + kTaskLineGap;
    }
    text->position = saved;
}

// Feeds the list RenderTaskFrame shows: "12|3" puts task 3 into the set of game 12, creating that
// set when needed.
void AddProfileGamePair(const std::string& text) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (text.empty() || !profile)
        return;
    int game = -1, task = -1;
    ReadPair(text, game, task);
    profile->progress.game_pairs[game].insert(task);
}

// Uses find, so that taking a task from an unknown game does not create an entry for it.
void RemoveProfileGamePair(const std::string& text) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (text.empty() || !profile)
        return;
    int game = -1, task = -1;
    ReadPair(text, game, task);
    if (auto found = profile->progress.game_pairs.find(game); found != profile->progress.game_pairs.end())
        found->second.erase(task);
}
