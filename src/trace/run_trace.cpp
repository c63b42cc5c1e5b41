// The progress trace: compares the scene, the controller, the running game and the top dialog with the
// last frame's.
#include "trace/run_trace.h"

#include "controller/game_controller.h"
#include "controller/play_state.h"
#include "dialogs/achievement_popup.h"
#include "dialogs/conversation_dialog.h"
#include "dialogs/global_map_dialog.h"
#include "dialogs/records_dialog.h"
#include "dialogs/tutorial_dialog.h"
#include "games/base_game.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "gui/game_screen.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "gui/notice_board.h"
#include "gui/text.h"
#include "media/sound_manager.h"
#include "media/sprite_effect.h"
#include "profiles/player_progress.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"
#include "support/text_format.h"
#include "support/view_transform.h"
#include "trace/economy_trace.h"
#include "trace/input_script.h"
#include "trace/mini_game_trace.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kUnknown = -1000;

struct TTraceState {
    // The window had the input focus at the last frame.
    bool active = true;
    bool read = false;
    // Whether the main menu's Skip over its intro or outro was shown at the last frame.
    bool menuSkip = false;
    bool on = false;
    int scene = kUnknown;
    int state = kUnknown;
    int stage = kUnknown;
    bool locationLoaded = false;
    std::string dialog;
    std::string notice;
    // What the running game has found, by name.
    std::map<std::string, int> found;
    // The running game's score, finds, misclicks, penalty and hint target.
    int score = kUnknown;
    int misclicks = kUnknown;
    bool penalty = false;
    int finds = kUnknown;
    std::map<std::string, int> listRows;
    // The search list's rows by name and text (rows of a mini-game's list may share an empty name).
    std::set<std::pair<std::string, std::string>> listTexts;
    const CWorldObject* hint = nullptr;
    // The wrong-click marks shown, the item in hand, the current player's inventory (name to count) and
    // the state of every scene object of the running game, by name.
    size_t marks = 0;
    std::string inHand;
    // The two inventory elements the inventory's own hint marks, as last printed ("" when none).
    std::string inventoryHint;
    std::map<std::string, int> inventory;
    // The items flying into the inventory at the last frame, as printed.
    std::vector<std::string> flights;
    std::map<std::string, int> objectStates;
    // The brushes and paints the current player has collected for the palette, as last printed.
    std::string palette;
    // The spots the shown location map marks finished, and those it shows locked, as last printed.
    std::string mapFinished;
    std::string mapLocked;
    // Whether the running game's view scroll was moving at the last frame.
    bool scrolling = false;
    // The picture places of the running game's active hint arrows at the last frame.
    std::vector<std::pair<int, int>> arrows;
    // How the button to the other location views showed at the last frame: hidden, off or on.
    std::string moveButton;
    std::string playing;
    // The running game's zoom in percent at the last frame.
    int zoom = kUnknown;
    // The mixer's volume of the music channel at the last frame.
    int musicVolume = kUnknown;
    // The second music channel (the location's tracks), its sound and the mixer's volume of it at the
    // last frame.
    int locationChannel = 0;
    std::string locationTrack;
    int locationVolume = kUnknown;
    // The channels fading out at the last frame, with the name of each one's sound.
    std::map<int, std::string> fading;
    // How often each sound name had been started at the last frame.
    std::map<std::string, unsigned> soundPlays;
    // Whether each followed window of the play screen was shown, and the conversation's shown line.
    std::map<std::string, bool> windows;
    std::wstring talkLine;
    // The achievement pop-ups open at the last frame, and the achievements the current player held.
    std::set<std::string> popups;
    std::set<std::string> achievements;
};

// Windows of the play screen whose showing the trace follows, the modeless ones included.
const char* const kTracedWindows[] = {"dialog_dialogs", "dialog_dialogs_obj", "hint_obj_dialog",
                                      "tutorial_splash", "find_global_obj_dialog"};
TTraceState g_trace;

void Print(long frame, const std::string& text) {
    std::printf("%s (frame %ld)\n", text.c_str(), frame);
    std::fflush(stdout);
    NoteRunTraceLine(text, frame);
}

// Every sound started since the last frame, by its name in the sound table (a name missing from the table is
// never started). The sound manager counts the starts: a short sound may already have ended and let its
// channel go by the time the frame is traced, the sooner the busier the machine, since the sound device
// plays in real time.
void TraceSounds(long frame) {
    CSoundLockGuard guard;
    const std::map<std::string, unsigned>& plays = g_SoundManager.playsBySound;
    for (auto& [name, known] : g_trace.soundPlays)
        if (plays.count(name) == 0)
            known = 0; // the sound manager was reset
    for (const auto& [name, count] : plays) {
        unsigned& known = g_trace.soundPlays[name];
        if (count > known)
            Print(frame, "sound " + name);
        known = count;
    }
}

// The location's music on the second channel: each track as it starts there and the level the mixer plays
// it at; and every channel handed to the sound manager to fade out, with the level the fade starts from,
// until the fade has stopped it.
void TraceMusicAndFades(long frame) {
    // While a loader thread runs, the second channel is the thread's to set; it is read once the sound
    // manager has taken the thread back, so the track shows at the same frame in every run.
    if (!g_SoundManager.HasMusicThread()) {
        const int channel = g_SoundManager.GetNextMusicChannel();
        const std::string track = channel > 0 ? g_SoundManager.GetSoundNameOfChannel(channel) : std::string();
        if ((channel != g_trace.locationChannel || track != g_trace.locationTrack) && !track.empty())
            Print(frame, "location track " + track);
        g_trace.locationChannel = channel;
        g_trace.locationTrack = track;
        const int volume = channel > 0 ? g_SoundManager.GetChannelVolume(channel) : kUnknown;
        if (volume != g_trace.locationVolume && volume >= 0)
            Print(frame, "location music volume " + std::to_string(volume));
        g_trace.locationVolume = volume;
    }

    std::map<int, std::string> fading;
    for (const auto& entry : g_SoundManager.fadingChannels) {
        // A description that never played hands back channel 0, which the mixer refuses: nothing fades.
        if (entry.first <= 0)
            continue;
        auto known = g_trace.fading.find(entry.first);
        if (known != g_trace.fading.end()) {
            fading.insert(*known);
            continue;
        }
        const std::string name = g_SoundManager.GetSoundNameOfChannel(entry.first);
        fading[entry.first] = name;
        Print(frame, "fade out " + name + " from " + std::to_string(static_cast<int>(entry.second)) +
                         " playing " + (g_SoundManager.IsChannelPlaying(entry.first) ? "yes" : "no"));
    }
    for (const auto& [faded, name] : g_trace.fading)
        if (fading.count(faded) == 0)
            Print(frame, "faded out " + name + " playing " +
                             (g_SoundManager.IsChannelPlaying(faded) ? "yes" : "no"));
    g_trace.fading = std::move(fading);
}

// The search list: each row when it shows, when it greys out and when it leaves the list.
void TraceSearchList(long frame, CBaseGame& game) {
    if (game.listWidget) {
        std::set<std::string> shown;
        std::set<std::pair<std::string, std::string>> texts;
        for (const CListBoxBaseElement& row : game.listWidget->rows) {
            const int look = row.active && row.alpha >= 255.0f ? 1 : 0;
            auto [known, added] = g_trace.listRows.emplace(row.tag, look);
            if (added || known->second != look)
                Print(frame, "list " + row.tag + (look ? "" : " grey"));
            // What the row says, as a row with that text comes.
            std::string text;
            WideToUtf8(row.text, text);
            if (g_trace.listTexts.count({row.tag, text}) == 0)
                Print(frame, "list " + row.tag + " reads " + text);
            texts.emplace(row.tag, text);
            known->second = look;
            shown.insert(row.tag);
        }
        for (auto it = g_trace.listRows.begin(); it != g_trace.listRows.end();)
            if (shown.count(it->first) == 0) {
                Print(frame, "list " + it->first + " gone");
                it = g_trace.listRows.erase(it);
            } else {
                ++it;
            }
        g_trace.listTexts = std::move(texts);
    }
}

// The player's inventory, in every kind of game (a match-3 level's tools come from it): each item as it
// comes, changes its count or goes.
void TraceInventory(long frame) {
    std::map<std::string, int> items;
    if (TProfile* current = g_ProfileManager.GetCurrentProfile())
        for (const TInventoryItem& item :
             current->progress.GetInventoryState(current->progress.player_index).items)
            items[item.name] += item.count;
    for (const auto& [name, count] : items) {
        auto known = g_trace.inventory.find(name);
        if (known == g_trace.inventory.end() || known->second != count)
            Print(frame, "inventory " + name + " " + std::to_string(count));
    }
    for (const auto& [name, count] : g_trace.inventory)
        if (items.count(name) == 0)
            Print(frame, "inventory " + name + " gone");
    g_trace.inventory = std::move(items);
}

// Each item flying into the inventory, as it moves: its type, its place (the top left corner of its
// picture at full size, in view pixels) and its scale in percent.
void TraceFlights(long frame, CBaseGame& game) {
    std::vector<std::string> flights;
    for (const auto& flying : game.flyingObjects)
        if (const auto* fly =
                dynamic_cast<const CSpriteEffectCurveFly*>(flying ? flying->effect.get() : nullptr))
            if (fly->mode != 0)
                flights.push_back("flight " + flying->type + " at " +
                                  std::to_string(static_cast<int>(std::lround(fly->position.x))) + " " +
                                  std::to_string(static_cast<int>(std::lround(fly->position.y))) + " scale " +
                                  std::to_string(static_cast<int>(std::lround(fly->currentScale * 100.0f))));
    for (const std::string& line : flights)
        if (std::find(g_trace.flights.begin(), g_trace.flights.end(), line) == g_trace.flights.end())
            Print(frame, line);
    g_trace.flights = std::move(flights);
}

// The combo of every find, each missed click with its run toward the current difficulty's threshold, and
// the misclick penalty with its blocking time.
void TraceFindsAndMisclicks(long frame, CFindObject& find) {
    // A find raises the combo once after scoring with it.
    if (g_trace.finds != kUnknown && find.findSerial > g_trace.finds)
        Print(frame, "combo " + std::to_string(find.combo - 1));
    g_trace.finds = find.findSerial;

    TMisclickPenalty row{};
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const bool known = profile && GetMisclickPenalty(profile->settings.difficulty, row);
    const bool penaltyStarted = find.penaltyRunning && !g_trace.penalty;
    if (g_trace.misclicks != kUnknown && find.misclicks > g_trace.misclicks) {
        // The run is cleared when the penalty starts: then it has reached the threshold.
        const int run = penaltyStarted ? row.threshold : find.misclickRun;
        Print(frame,
              "misclick " + std::to_string(run) + " of " + (known ? std::to_string(row.threshold) : "?"));
    }
    g_trace.misclicks = find.misclicks;
    if (penaltyStarted)
        Print(frame, "penalty " + std::to_string(static_cast<int>(row.time * 1000.0f + 0.5f)) + " ms");
    else if (!find.penaltyRunning && g_trace.penalty)
        Print(frame, "penalty over");
    g_trace.penalty = find.penaltyRunning;
}

// The game's zoom in percent, as it changes after the game's first frame, and the view's scroll.
void TraceZoomAndScroll(long frame, CBaseGame& game, CFindObject& find) {
    const int zoom = static_cast<int>(std::lround(game.zoom * 100.0f));
    if (g_trace.zoom != kUnknown && zoom != g_trace.zoom)
        Print(frame, "zoom " + std::to_string(zoom));
    g_trace.zoom = zoom;

    // The view scroll: where it heads as it starts, where the view stands as it ends.
    const bool scrolling = find.viewScrollState == 1;
    if (scrolling && !g_trace.scrolling)
        Print(frame, "scroll to " + std::to_string(static_cast<int>(find.scrollTarget.x)) + " " +
                         std::to_string(static_cast<int>(find.scrollTarget.y)));
    else if (!scrolling && g_trace.scrolling)
        Print(frame, "view at " + std::to_string(static_cast<int>(g_viewTransform.offsetX)) + " " +
                         std::to_string(static_cast<int>(g_viewTransform.offsetY)));
    g_trace.scrolling = scrolling;
}

// Each hint's target, the inventory's own hint on two elements that combine and each hint arrow.
void TraceHints(long frame, CFindObject& find) {
    if (find.hintTarget != g_trace.hint && find.hintTarget)
        Print(frame, "hint " + find.hintTarget->GetName());
    g_trace.hint = find.hintTarget;

    // The inventory's own hint on two elements that combine, as it starts.
    std::string inventoryHint;
    if (auto* strip = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
        if (strip->hintIndexes[0] != -1 && strip->hintIndexes[1] != -1)
            inventoryHint = strip->GetElementName(strip->hintIndexes[0]) + " " +
                            strip->GetElementName(strip->hintIndexes[1]);
    if (!inventoryHint.empty() && inventoryHint != g_trace.inventoryHint)
        Print(frame, "combination hint " + inventoryHint);
    g_trace.inventoryHint = inventoryHint;

    // Each hint arrow as it comes (or comes back) into play, at its place in the picture.
    std::vector<std::pair<int, int>> arrows;
    for (const THintArrow& arrow : find.hintArrows)
        if (arrow.active)
            arrows.emplace_back(static_cast<int>(arrow.position.x), static_cast<int>(arrow.position.y));
    for (const auto& [x, y] : arrows)
        if (std::find(g_trace.arrows.begin(), g_trace.arrows.end(), std::make_pair(x, y)) ==
            g_trace.arrows.end())
            Print(frame, "arrow " + std::to_string(x) + " " + std::to_string(y));
    g_trace.arrows = std::move(arrows);
}

// A new wrong-click mark, where it shows; the item the inventory let go of over the scene.
void TraceMarksAndHand(long frame, CFindObject& find) {
    if (find.wrongClickMarks.size() > g_trace.marks) {
        const auto& mark = find.wrongClickMarks.back();
        Print(frame, "mark " + std::to_string(static_cast<int>(mark.x)) + " " +
                         std::to_string(static_cast<int>(mark.y)));
    }
    g_trace.marks = find.wrongClickMarks.size();
    if (g_inventoryObjectInHand != g_trace.inHand && !g_inventoryObjectInHand.empty())
        Print(frame, "in hand " + g_inventoryObjectInHand);
    g_trace.inHand = g_inventoryObjectInHand;
}

// Every change of a scene object's state, and objects that leave the scene.
void TraceObjectStates(long frame, CBaseGame& game) {
    std::map<std::string, int> states;
    for (auto& [index, field] : g_worldObjectManager.fields)
        if (field.owner == &game)
            for (CWorldObject* o : field.objects)
                states[o->GetName()] = o->state_index;
    for (const auto& [name, state] : states) {
        auto known = g_trace.objectStates.find(name);
        if (known != g_trace.objectStates.end() && known->second != state)
            Print(frame, "state " + name + " " + std::to_string(state));
    }
    g_trace.objectStates = std::move(states);
}

// The palette's brushes and paints as the player collects them, each list in increasing order (the
// things of one scene may arrive in any order).
void TracePalette(long frame) {
    std::string palette;
    if (TProfile* current = g_ProfileManager.GetCurrentProfile()) {
        std::vector<int> brushes = current->progress.palette.palette_list_a;
        std::vector<int> paints = current->progress.palette.palette_list_b;
        std::sort(brushes.begin(), brushes.end());
        std::sort(paints.begin(), paints.end());
        if (!brushes.empty() || !paints.empty()) {
            palette = "palette brushes";
            for (int type : brushes)
                palette += " " + std::to_string(type);
            palette += " paints";
            for (int type : paints)
                palette += " " + std::to_string(type);
        }
    }
    if (palette != g_trace.palette && !palette.empty())
        Print(frame, palette);
    g_trace.palette = palette;
}

// The score after every change, the search list's rows, the inventory, the flights into it and, in a
// hidden-object game, its finds, misclicks, view, hints, marks, object states and the palette.
void TraceGame(long frame, CBaseGame& game) {
    if (game.score != g_trace.score)
        Print(frame, "score " + std::to_string(game.score));
    g_trace.score = game.score;
    TraceSearchList(frame, game);
    TraceInventory(frame);
    TraceFlights(frame, game);
    auto* find = dynamic_cast<CFindObject*>(&game);
    if (!find)
        return;
    TraceFindsAndMisclicks(frame, *find);
    TraceZoomAndScroll(frame, game, *find);
    TraceHints(frame, *find);
    TraceMarksAndHand(frame, *find);
    TraceObjectStates(frame, game);
    TracePalette(frame);
}

// The rows the records table shows as it opens: place, name, score and play time.
void TraceRecords(long frame) {
    auto* records = dynamic_cast<CRecordsDialog*>(g_GuiManager.FindWidget(GUI_LAYER_MAIN_MENU, "records"));
    if (!records)
        return;
    for (std::size_t i = 0; i < records->rows.size() && i < kRecordsShown; ++i) {
        const TRecordsRow& row = records->rows[i];
        std::string name, place, score, time;
        WideToUtf8(row.profile->name, name);
        WideToUtf8(row.placeText, place);
        WideToUtf8(row.scoreText, score);
        WideToUtf8(FormatTimeHms(row.playTime), time);
        Print(frame, "record " + place + " " + name + " " + score + " " + time);
    }
}

// What the level-end window shows as it opens: the level's score, the time bonus, their sum and the time.
void TraceLevelEnd(long frame) {
    CBaseGui* splash = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "exit_splash");
    if (!splash)
        return;
    std::string line = "level end";
    for (const char* name : {"scores", "bonus", "game_score", "time_btn_int"}) {
        auto* text = dynamic_cast<CText*>(splash->FindChild(name));
        std::string shown;
        if (text)
            WideToUtf8(text->text, shown);
        line += std::string(" ") + name + " " + (shown.empty() ? "-" : shown);
    }
    Print(frame, line);
}

// The numbers of the spots the shown location map marks finished, and of those it shows locked (not to be
// entered yet), when it marks any.
void TraceMapMarks(long frame) {
    auto* map = dynamic_cast<CGlobalMapHidingDialog*>(
        g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "global_map_dialog"));
    std::string finished, locked;
    if (map && map->visible)
        for (size_t i = 0; i < map->spotStates.size() && i < map->room.location.size(); ++i) {
            std::string n = " ";
            n += std::to_string(map->room.location[i].n);
            if (map->spotStates[i].finished)
                finished += n;
            else if (!map->spotStates[i].enabled)
                locked += n;
        }
    if (finished != g_trace.mapFinished && !finished.empty())
        Print(frame, "map finished" + finished);
    g_trace.mapFinished = finished;
    if (locked != g_trace.mapLocked && !locked.empty())
        Print(frame, "map locked" + locked);
    g_trace.mapLocked = locked;
}

} // namespace

// The followed windows as they show and hide, and each line a conversation shows.
void TraceWindows(long frame) {
    std::wstring line;
    for (const char* name : kTracedWindows) {
        CBaseGui* window = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
        const bool shown = window && window->visible;
        bool& known = g_trace.windows[name];
        if (shown != known)
            Print(frame, (shown ? "shown " : "hidden ") + std::string(name));
        // Which tutorial card opened: its caption.
        if (auto* card = dynamic_cast<CTutorialDialog*>(window);
            card && shown && !known && card->current >= 0 &&
            card->current < static_cast<int>(card->cards.Array.size()))
            Print(frame,
                  "tutorial card " + card->cards.Array[static_cast<size_t>(card->current)].text_caption);
        known = shown;
        if (auto* talk = dynamic_cast<CDialogsDialog*>(window); talk && shown)
            for (const CText* text : {talk->allText, talk->persText})
                if (text && text->visible && !text->text.empty())
                    line = text->text;
    }
    if (line != g_trace.talkLine && !line.empty()) {
        std::string utf8;
        WideToUtf8(line, utf8);
        Print(frame, "talk " + utf8);
    }
    g_trace.talkLine = line;
}

namespace {

// Each achievement pop-up as it opens, with the title it shows and where, and as it closes; each achievement
// as the current player comes to hold it (also when a player who holds it becomes current).
void TraceAchievements(long frame) {
    std::set<std::string> open;
    for (CAchievementDialog* popup : g_AchievementPopupQueue.open) {
        open.insert(popup->name);
        if (g_trace.popups.count(popup->name) != 0)
            continue;
        std::string title;
        if (auto* text = dynamic_cast<CText*>(popup->FindChild("rich_text_name")))
            WideToUtf8(text->text, title);
        Print(frame, "popup " + popup->name + " " + title + " at " +
                         std::to_string(static_cast<int>(popup->position.x)) + " " +
                         std::to_string(static_cast<int>(popup->position.y)));
    }
    for (const std::string& name : g_trace.popups)
        if (open.count(name) == 0)
            Print(frame, "popup " + name + " closed");
    g_trace.popups = std::move(open);

    std::set<std::string> held;
    if (const TProfile* current = g_ProfileManager.GetCurrentProfile())
        for (const auto& [name, value] : current->progress.achievement_values)
            held.insert(name);
    for (const std::string& name : held)
        if (g_trace.achievements.count(name) == 0)
            Print(frame, "achievement " + name);
    g_trace.achievements = std::move(held);
}

} // namespace

void TraceRunProgress(long frame, bool focused, const std::string& topDialog) {
    if (!g_trace.read) {
        g_trace.read = true;
        const char* value = std::getenv("QEL_TRACE");
        g_trace.on = value && *value && std::strcmp(value, "0") != 0;
    }
    if (!g_trace.on)
        return;
    if (focused != g_trace.active)
        Print(frame, focused ? "focus gained" : "focus lost");
    g_trace.active = focused;
    const int scene = g_SceneManager.GetCurrentType();
    if (scene != g_trace.scene) {
        Print(frame, "scene " + std::to_string(scene));
        g_trace.scene = scene;
        g_trace.state = g_trace.stage = kUnknown;
        g_trace.locationLoaded = false;
    }
    // The main menu's Skip as it comes over the intro (the menu's controls not yet shown) or the outro.
    const CBaseGui* skip =
        scene == SCENE_MAIN_MENU ? g_GuiManager.FindWidget(GUI_LAYER_MAIN_MENU, "ButtonSkip") : nullptr;
    const bool menuSkip = skip && skip->visible;
    if (menuSkip && !g_trace.menuSkip)
        Print(frame, g_GuiManager.currentLayer == GUI_LAYER_INTRO ? "intro skip shown" : "outro skip shown");
    g_trace.menuSkip = menuSkip;
    auto* adventure = scene == SCENE_ADVENTURE
                          ? dynamic_cast<CHidingObjectsScene*>(g_SceneManager.GetCurrentScene())
                          : nullptr;
    if (adventure && adventure->controller) {
        const CGameController& controller = *adventure->controller;
        if (controller.locationLoaded && !g_trace.locationLoaded)
            Print(frame, "location loaded " + g_PlayState.currentLocation.TechName);
        g_trace.locationLoaded = controller.locationLoaded;
        if (controller.state != g_trace.state)
            Print(frame, "controller state " + std::to_string(controller.state));
        g_trace.state = controller.state;
        if (controller.currentStage != g_trace.stage)
            Print(frame, "controller stage " + std::to_string(controller.currentStage));
        g_trace.stage = controller.currentStage;
        if (CBaseGame* game = g_PlayState.currentGame ? GameOf(g_PlayState.currentGame) : nullptr) {
            for (const auto& [name, count] : game->foundCounts) {
                int& known = g_trace.found[name];
                for (; known < count; ++known)
                    Print(frame, "found " + name);
                known = count;
            }
            TraceGame(frame, *game);
        } else {
            g_trace.found.clear();
            g_trace.listRows.clear();
            g_trace.listTexts.clear();
            g_trace.score = g_trace.misclicks = g_trace.finds = kUnknown;
            g_trace.penalty = false;
            g_trace.hint = nullptr;
            g_trace.marks = 0;
            g_trace.scrolling = false;
            g_trace.zoom = kUnknown;
            g_trace.objectStates.clear();
            g_trace.arrows.clear();
        }
        // The game played and who plays it, as either changes.
        const std::string playing = g_PlayState.currentGame
                                        ? "playing " + std::to_string(g_PlayState.currentSubLocationN) + " " +
                                              std::to_string(g_PlayState.currentGameN) + " player " +
                                              std::to_string(g_PlayState.currentPlayer)
                                        : std::string();
        if (playing != g_trace.playing && !playing.empty())
            Print(frame, playing);
        g_trace.playing = playing;
        // The button to the other location views as it shows, hides, is enabled or disabled.
        if (CBaseGui* button = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "ShowMoveLocation")) {
            const std::string look = !button->visible ? "hidden" : button->enabled ? "on" : "off";
            if (look != g_trace.moveButton)
                Print(frame, "move locations " + look);
            g_trace.moveButton = look;
        }
    }
    const std::string& notice = g_NoticeBoard.Current();
    if (notice != g_trace.notice && !notice.empty()) {
        std::string line = notice;
        for (char& c : line)
            if (c == '\n')
                c = ' ';
        Print(frame, "notice " + line);
    }
    g_trace.notice = notice;
    TraceSounds(frame);
    // What the mixer plays the music at: the level a player hears.
    const int musicChannel = g_SoundManager.GetMusicChannel();
    const int musicVolume = musicChannel > 0 ? g_SoundManager.GetChannelVolume(musicChannel) : kUnknown;
    if (musicVolume != g_trace.musicVolume && musicVolume >= 0)
        Print(frame, "music volume " + std::to_string(musicVolume));
    g_trace.musicVolume = musicVolume;
    TraceMusicAndFades(frame);
    TraceMiniGames(frame, &Print);
    TraceEconomy(frame, &Print);
    TraceWindows(frame);
    TraceAchievements(frame);
    TraceMapMarks(frame);
    const std::string& dialog = topDialog;
    if (dialog != g_trace.dialog) {
        Print(frame, dialog.empty() ? std::string("dialog none") : "dialog " + dialog);
        g_trace.dialog = dialog;
        if (dialog == "records")
            TraceRecords(frame);
        if (dialog == "exit_splash")
            TraceLevelEnd(frame);
    }
}
