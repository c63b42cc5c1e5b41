// Progress bookkeeping of a game: the prompt and achievement triggers read from the parameters, the
// prompt queue, the award of achievements with the ranking of trophies and the profile's object maps.
#include "games/base_game.h"

#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "media/sound_manager.h"
#include "media/translate_table.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/text_format.h"
#include "world/world_object_manager.h"

#include <cstdlib>

// Holds the scores of the collectable set completed last; finding a part that leaves its set
// incomplete does not touch it.
int g_lastCollectableReward = 0;

// The position of a name in these tables is the trigger kind under which entries are stored, so
// the order must agree with the constants that the Fire methods and ChooseBehaviorAward look up.
const char* const kPromptTriggerNames[3] = {"time", "find", "count"};
const char* const kAchievementTriggerNames[6] = {"end",          "find",      "attentiveness",
                                                 "false_clicks", "finds_all", "speed"};

namespace {

// Cuts the text at each '|'. The result is a set, so repeated tokens collapse and the order of the
// text is lost: "b|a|b" gives "a" and "b".
std::set<std::string> SplitTokens(const std::string& text) {
    std::set<std::string> tokens;
    size_t start = 0;
    // The bound includes the end of the text, so an empty text or a closing '|' still gives one
    // empty token; the loaders drop it because it has no '#' or '%'.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        tokens.insert(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return tokens;
}

template <size_t N> int KindIndex(const char* const (&names)[N], const std::string& kind) {
    for (size_t i = 0; i < N; ++i)
        if (kind == names[i])
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Ranks compete only within one class. 0 marks a name that is no trophy, which AwardAchievement
// takes as exempt from the rank test.
int TrophyClass(const std::string& name) {
    if (name.find("medal") != std::string::npos)
        return 1;
    if (name.find("statue") != std::string::npos)
        return 2;
    if (name.find("wincup") != std::string::npos)
        return 3;
    return 0;
}

// These values become part of the key under which ShowPrompt remembers a prompt, so they must be
// set before it runs: the same prompt name counts as a different prompt under another prefix,
// sub-location or game.
void CBaseGame::SetPromptKey(const std::string& prefix, int subLocation, int game) {
    promptKeyPrefix = prefix;
    promptSubLocation = subLocation;
    promptGame = game;
}

// Replaces all triggers with those of the text, each token having the form kind#key%prompt.
// "find#lamp%hint1" has '#' at 4 and '%' at 9, so key "lamp" of kind "find" leads to "hint1".
void CBaseGame::LoadPromptTriggers(const std::string& text) {
    promptTriggers.clear();
    for (const std::string& token : SplitTokens(text)) {
        size_t percent = token.find('%');
        size_t hash = token.find('#');
        // The key's length is percent - hash - 1, which is only meaningful with '#' before '%'.
        // Tokens out of this form are skipped and the rest still load.
        if (percent == std::string::npos || hash == std::string::npos || hash > percent)
            continue;
        int kind = KindIndex(kPromptTriggerNames, token.substr(0, hash));
        if (kind < 0)
            continue;
        promptTriggers[kind][token.substr(hash + 1, percent - hash - 1)] = token.substr(percent + 1);
    }
}

// Takes the same form as the prompt triggers, with an optional '$' part after the kind:
// "finds_all$lamp#5%medal_a" is stored under the pair ("5", "lamp"). The second half is the object
// type for "finds_all" and a number for "speed"; without '$' it is empty.
void CBaseGame::LoadAchievementTriggers(const std::string& text) {
    achievementTriggers.clear();
    for (const std::string& token : SplitTokens(text)) {
        size_t percent = token.find('%');
        size_t hash = token.find('#');
        if (percent == std::string::npos || hash == std::string::npos || hash > percent)
            continue;
        std::string head = token.substr(0, hash);
        std::string extra;
        size_t dollar = head.find('$');
        if (dollar != std::string::npos) {
            extra = head.substr(dollar + 1);
            head.resize(dollar);
        }
        int kind = KindIndex(kAchievementTriggerNames, head);
        if (kind < 0)
            continue;
        achievementTriggers[kind][{token.substr(hash + 1, percent - hash - 1), extra}] =
            token.substr(percent + 1);
    }
}

// Queues at most one due prompt per call. When two times have passed at once, the second prompt
// waits for the next call.
void CBaseGame::FireTimePrompt(float elapsed) {
    auto kind = promptTriggers.find(PromptTime);
    if (kind == promptTriggers.end())
        return;
    for (auto it = kind->second.begin(); it != kind->second.end(); ++it)
        if (std::atof(it->first.c_str()) <= elapsed) {
            // The name goes into the queue before the entry is erased, since erasing destroys it;
            // the return then keeps the loop from using the dead iterator. Erasing also makes each
            // trigger fire once per load.
            promptQueue.push_back(it->second);
            kind->second.erase(it);
            // The fraction is cut off, so 30.7 is recorded as 30.
            promptedSeconds.insert(static_cast<int>(elapsed));
            return;
        }
}

void CBaseGame::FireFindPrompt(const std::string& name) {
    auto kind = promptTriggers.find(PromptFind);
    if (kind == promptTriggers.end())
        return;
    auto it = kind->second.find(name);
    if (it != kind->second.end()) {
        promptQueue.push_back(it->second);
        kind->second.erase(it);
    }
}

// The number of finds must equal the key as text: 5 finds match "5" but not "05", and a count that
// is skipped over does not fire later.
void CBaseGame::FireCountPrompt(int finds) {
    auto kind = promptTriggers.find(PromptCount);
    if (kind == promptTriggers.end())
        return;
    auto it = kind->second.find(std::to_string(finds));
    if (it != kind->second.end()) {
        promptQueue.push_back(it->second);
        kind->second.erase(it);
    }
}

// Shows a prompt once per profile. With prefix "p", sub-location 2, game 7 and name "hint" the
// remembered key is "p_2_7_hint". Without a profile nothing is remembered and the prompt may show
// again.
void CBaseGame::ShowPrompt(const std::string& name) {
    std::string key =
        FormatString("%s_%d_%d_%s", promptKeyPrefix.c_str(), promptSubLocation, promptGame, name.c_str());
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        // The insertion is test and record in one: it fails when the key is already there, and
        // only a new key causes a save.
        if (!profile->progress.shown_prompts.insert(key).second)
            return;
        profile->SaveGame();
    }
    IGamePresenter* presenter = GetGamePresenter();
    if (!presenter)
        return;
    // Several prompts may share a token; the search goes on until the presenter accepts one.
    for (const TPromt& p : prompts)
        if (p.token == name && presenter->ShowPrompt(p))
            return;
}

// Only picks the name and changes nothing. An empty result means no award, and AwardAchievement
// refuses it, so kinds without a case here are harmless to pass. The "finds_all" kind is worked
// out in FireBehaviorTrigger.
std::string CBaseGame::ChooseBehaviorAward(int kind) const {
    auto entries = achievementTriggers.find(kind);
    if (entries == achievementTriggers.end() || entries->second.empty())
        return std::string();
    const auto& map = entries->second;
    std::string chosen;
    switch (kind) {
    case TriggerEnd:
        if (assistedFinds == 0)
            chosen = map.begin()->second;
        break;
    // Picks the highest threshold reached: with 7 quick finds and thresholds 3, 5 and 10 the award
    // of 5 is chosen. The flag lets the first match win whatever its value, so bestKey needs no
    // special starting number.
    case TriggerAttentiveness: {
        int bestKey = 0;
        bool any = false;
        for (const auto& [key, name] : map) {
            int k = std::atoi(key.first.c_str());
            if (k <= quickFinds && (!any || k > bestKey)) {
                bestKey = k;
                chosen = name;
                any = true;
            }
        }
        break;
    }
    case TriggerFalseClicks:
        if (assistedFinds == 0) {
            int bestKey = 0;
            bool any = false;
            for (const auto& [key, name] : map) {
                int k = std::atoi(key.first.c_str());
                // Here the smallest limit not exceeded wins, the strictest one met: 2 misclicks
                // against limits 1, 3 and 5 give the award of 3. Limits of 100 and more are never
                // chosen.
                if (misclicks <= k && k < 100 && (!any || k < bestKey)) {
                    bestKey = k;
                    chosen = name;
                    any = true;
                }
            }
        }
        break;
    case TriggerSpeed:
        if (assistedFinds == 0) {
            double best = 10000.0;
            for (const auto& [key, name] : map) {
                double d = std::atof(key.first.c_str());
                double e = std::atof(key.second.c_str());
                double t = totalTime;
                // Among the entries that qualify the shortest time limit wins. The test for zero
                // comes before the division; an entry without a '$' part reads as 0 and so is
                // never chosen.
                if (t <= d && d < best && e != 0.0 && t / e * 100.0 <= e) {
                    chosen = name;
                    best = d;
                }
            }
        }
        break;
    default:
        break;
    }
    return chosen;
}

// Tries the award of a kind and tells whether one was given. The kind plus one is the number of
// the achievement window, as windows count from 1.
bool CBaseGame::FireBehaviorTrigger(int kind) {
    if (kind == TriggerFindsAll) {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        auto entries = achievementTriggers.find(kind);
        if (!profile || entries == achievementTriggers.end())
            return false;
        // Thresholds are gathered by object type, so each type is counted once and can earn its
        // own award in the same call.
        std::map<std::string, std::vector<std::pair<int, std::string>>> groups;
        for (const auto& [key, name] : entries->second)
            groups[key.second].emplace_back(std::atoi(key.first.c_str()), name);
        bool any = false;
        for (const auto& [type, list] : groups) {
            // The total joins this game's finds with the profile's counter for the type: 4 here
            // and 6 in the profile make 10.
            int count = 0;
            if (auto it = foundCounts.find(type); it != foundCounts.end())
                count += it->second;
            if (auto it = profile->progress.behavior_counters.find(type);
                it != profile->progress.behavior_counters.end())
                count += it->second;
            std::string name;
            for (const auto& [k, n] : list)
                if (k == count)
                    name = n;
            if (!name.empty())
                any = AwardAchievement(name, kind + 1) || any;
        }
        return any;
    }
    return AwardAchievement(ChooseBehaviorAward(kind), kind + 1);
}

namespace {

// A missing dialog, a missing child or a child that is no CText is passed over, so callers need
// not check the dialog first.
void SetChildText(CBaseGui* dialog, const char* name, const std::wstring& text) {
    if (auto* widget = dialog ? dynamic_cast<CText*>(dialog->FindChild(name)) : nullptr)
        widget->SetText(text);
}

void SetChildSprite(CBaseGui* dialog, const char* name, const std::string& sprite) {
    if (CBaseGui* widget = dialog ? dialog->FindChild(name) : nullptr)
        if (qelSprite* s = g_worldObjectManager.GetLocationSprite(sprite.c_str()))
            widget->SetSprite(s);
}

// The achievement window of a number ("find_global_obj_dialog%d" of the adventure layer): the congratulation,
// the record's description and picture, and its effect. False when the window is missing.
bool ShowAchievementWindow(const TAchievementDesc& achievement, int dialogNumber) {
    CBaseGui* dialog =
        g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, FormatString("find_global_obj_dialog%d", dialogNumber));
    if (!dialog)
        return false;
    SetChildText(dialog, "rich_text_congratulation", g_TranslateTable.GetText("congratulation"));
    SetChildText(dialog, "rich_text_desc", achievement.desc);
    // The position belongs to the sprite, so both change together or not at all.
    if (CBaseGui* picture = dialog->FindChild("Data_Spt"); picture && achievement.sprite) {
        picture->SetSprite(achievement.sprite);
        picture->position = achievement.position;
    }
    if (auto* window = dynamic_cast<CXDialog*>(dialog))
        window->Open();
    else
        dialog->SetVisible(true);
    if (IGamePresenter* presenter = GetGamePresenter())
        presenter->StartFoundWindowEffect(dialog, achievement.particle, achievement.particle_pos);
    return true;
}

} // namespace

// Runs in a fixed order: rank test, achievement manager, profile, display, sound. The dialog
// number matters only when achievements are shown in windows instead of being queued.
bool CBaseGame::AwardAchievement(const std::string& name, int dialog) {
    if (name.empty())
        return false;
    // A trophy's rank goes first: one its class already passed is refused before the achievement manager
    // counts it, so a refused award adds neither a count nor points.
    int cls = TrophyClass(name);
    if (cls > 0) {
        // Rank is the order of the names as text, and an equal name blocks too: holding "medal_2"
        // refuses "medal_1" and "medal_2" but lets "medal_3" through. New trophy names must
        // therefore sort by rank within their class.
        auto blocks = [&](const std::string& other) { return TrophyClass(other) == cls && other >= name; };
        for (const std::string& t : awardedTrophies)
            if (blocks(t))
                return false;
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            for (const auto& [t, value] : profile->progress.achievement_values)
                if (blocks(t))
                    return false;
    }
    // The achievement manager decides whether the achievement's condition holds (it counts the award and
    // refuses one the player already holds); the profile then holds it.
    if (!g_AchievementManager.AwardByName(name))
        return false;
    // Names that are no trophies are stored here as well; the class comparison in the rank test
    // passes over them.
    awardedTrophies.insert(name);
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->SetAchievementValue(name, g_AchievementManager.GetAchievementValue(name));
    TAchievementDesc* achievement = g_AchievementManager.FindAchievement(name);
    if (!achievement)
        return false;
    // In this mode the presenter queues the achievement; otherwise its window opens at once.
    if (g_GameParams.achievement_new) {
        if (IGamePresenter* presenter = GetGamePresenter())
            presenter->EnqueueAchievement(*achievement);
    } else if (!ShowAchievementWindow(*achievement, dialog)) {
        return false;
    }
    g_SoundManager.PlaySound("get_achi", false);
    return true;
}

// Records a found part in the profile and announces either the part or the finished set. A part
// already recorded ends the call, which is also what keeps the reward from being paid twice.
void CBaseGame::OnCollectablePartFound(const TGlobalObject& collectable, const THidingObjectDesc& part) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    std::set<std::string>& found = profile->progress.found_global_objects[collectable.name];
    if (!found.insert(part.name).second)
        return;
    CBaseGui* dialog = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "find_global_obj_dialog");
    SetChildText(dialog, "rich_text_congratulation", g_TranslateTable.GetText("congratulation"));
    // The set already includes the new part: of 5 parts, the fourth find compares 4 with 5 and
    // shows the part, the fifth compares 5 with 5 and completes the collectable.
    if (found.size() < collectable.parts.size()) {
        g_SoundManager.PlaySound("find_global_object", false);
        SetChildText(dialog, "rich_text_desc", WidenUtf8(part.global_desc));
        SetChildSprite(dialog, "Data_Spt", part.sprite_desc);
    } else {
        // The whole set: its reward is paid once.
        g_SoundManager.PlaySound("find_global_object_full", false);
        SetChildText(dialog, "rich_text_desc", WidenUtf8(collectable.desc));
        SetChildSprite(dialog, "Data_Spt", collectable.sprite);
        profile->progress.money += collectable.scores;
        // The total ever earned is kept in the progress's otherwise unused saved integer, so that it
        // survives in the saved game without a change to the file format.
        profile->progress.reserved_number += collectable.scores;
        g_lastCollectableReward = collectable.scores;
        profile->SaveGame();
    }
    if (auto* window = dynamic_cast<CXDialog*>(dialog))
        window->Open();
    profile->SaveGame();
}

// The first object of a game number creates its set, and adding the same type again changes
// nothing.
void CBaseGame::AddActivatedObject(int gameN, const std::string& type) {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->progress.activated_objects[gameN].insert(type);
}

void CBaseGame::AddAcceptedObject(int gameN, const std::string& type) {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->progress.accepted_objects[gameN].insert(type);
}

// Keeps a pair per type: the first number counts the calls with a count of zero or less, the
// second holds the latest positive count. Calls with 0, 0, 5 and 3 give (1, 0), (2, 0), (2, 5) and
// (2, 3).
void CBaseGame::AddIteratedObject(int gameN, const std::string& type, int count) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    auto& map = profile->progress.iterated_objects[gameN];
    auto it = map.find(type);
    if (it == map.end()) {
        map[type] = count <= 0 ? std::make_pair(1, 0) : std::make_pair(0, count);
        return;
    }
    if (count <= 0)
        ++it->second.first;
    else
        it->second.second = count;
}
